#include "app/run_report.h"

#include "base/error.h"

namespace tarnbeck {

void RunReport(const TReportAction& action, TReportFrame& frame, TReportContext& context) {
  BuildReportRows(action, frame, context);
  CompleteReport(action, frame);
}

void BuildReportRows(const TReportAction& action, TReportFrame& frame, TReportContext& context) {
  if (!action.Available()) throw TarnbeckError(std::string("The report \"") + action.Caption + "\" is not available yet.");
  frame.CaptionLine = std::string("  ") + action.Caption;
  // A site tree node's report is titled with the node's path.
  if (action.Tag == kTagSiteNode) frame.CaptionLine = "  " + context.Page;
  frame.BeginReport(action.ReportCode);
  for (const TReportColumn& column : action.Columns) frame.AddColumn(column.Caption, column.Width, column.Kind);
  ThrowIfStopped(context.Stop);
  action.Build(frame, context);
  ThrowIfStopped(context.Stop);
  if (action.Framed && action.SortColumn >= 0 && !action.SortAfterOutput) frame.Grid.SortRows(action.SortColumn, kVrSortDown);
}

void CompleteReport(const TReportAction& action, TReportFrame& frame) {
  if (!action.Framed) return;
  frame.FinishReport();
  if (action.SortColumn >= 0 && action.SortAfterOutput) frame.Grid.SortRows(action.SortColumn, kVrSortDown);
  if (action.AfterFinish != nullptr) action.AfterFinish(frame);
  const int* columns = action.ChartColumns;
  if (action.Chart == TChartFeed::Series) frame.ShowSeriesChart(columns[0], columns[1], columns[2], columns[3]);
  if (action.Chart == TChartFeed::Pie) frame.ShowPieChart(columns[0], columns[1]);
}

}  // namespace tarnbeck
