/*
 * Takes one catalog entry from declaration to finished report. RunReport does it all on one
 * thread, loading the tables between declaring the columns and filling the rows. BuildReportRows
 * and CompleteReport split the same path in two, without the loading.
 */
#include "app/run_report.h"

#include "base/error.h"
#include "core/analyze_log.h"

namespace tarnbeck {
namespace {

// Titles the report, clears the grid and declares the columns.
void BeginReportRows(const TReportAction& action, TReportFrame& frame, const TReportContext& context) {
  // Thrown before the frame is touched, so the grid keeps what it showed.
  if (!action.Available())
    throw TarnbeckError(std::string("The report \"") + action.Caption + "\" is not available yet.");
  frame.CaptionLine = std::string("  ") + action.Caption;
  // A site tree node's report is titled with the node's path.
  if (action.Tag == kTagSiteNode) frame.CaptionLine = "  " + context.Page;
  frame.BeginReport(action.ReportCode);
  for (const TReportColumn& column : action.Columns) frame.AddColumn(column.Caption, column.Width, column.Kind);
}

void FillReportRows(const TReportAction& action, TReportFrame& frame, const TLogAnalyzer& analyzer,
                    const TReportContext& context) {
  ThrowIfStopped(context.Stop);
  action.Build(frame, analyzer, context);
  // Catches a stop asked for while the builder ran, before the rows are sorted or written.
  ThrowIfStopped(context.Stop);
  if (action.Framed && action.SortColumn >= 0 && !action.SortAfterOutput)
    frame.Grid.SortRows(action.SortColumn, kVrSortDown);
}

}  // namespace

void RunReport(const TReportAction& action, TReportFrame& frame, TLogAnalyzer& analyzer,
               const TReportContext& context) {
  BeginReportRows(action, frame, context);
  analyzer.Tables.Load(action.Tables, analyzer.Settings().ReportTargets);
  FillReportRows(action, frame, analyzer, context);
  CompleteReport(action, frame);
}

void BuildReportRows(const TReportAction& action, TReportFrame& frame, const TLogAnalyzer& analyzer,
                     const TReportContext& context) {
  BeginReportRows(action, frame, context);
  FillReportRows(action, frame, analyzer, context);
}

void CompleteReport(const TReportAction& action, TReportFrame& frame) {
  // An unframed report gets no FinishReport here, so ending the update that BeginReport opened is
  // left to its own steps.
  if (!action.Framed) return;
  frame.FinishReport();
  // FinishReport has already written the rows in the builder's order; this sort changes only the
  // grid, and the chart below reads it sorted.
  if (action.SortColumn >= 0 && action.SortAfterOutput) frame.Grid.SortRows(action.SortColumn, kVrSortDown);
  if (action.AfterFinish != nullptr) action.AfterFinish(frame);
  const int* columns = action.Chart.Columns;
  if (action.Chart.Feed == TChartFeed::Series) frame.ShowSeriesChart(columns[0], columns[1], columns[2], columns[3]);
  if (action.Chart.Feed == TChartFeed::Pie) frame.ShowPieChart(columns[0], columns[1]);
}

}  // namespace tarnbeck
