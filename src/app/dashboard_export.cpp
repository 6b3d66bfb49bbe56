/*
 * Turns a loaded analyzer into the headline texts of the dashboard, and a finished report grid
 * into the section that goes with it. The headline only formats totals the analyzer already holds,
 * so it has to be made after the load. A section does not own its chart but points to the caller's
 * model, which must outlive it and is filled anew by the next report that has one.
 */
#include "app/dashboard_export.h"

#include "core/analyze_log.h"
#include "core/diverse.h"

namespace tarnbeck {

TDashboardHeadline DashboardHeadline(const TLogAnalyzer& analyzer, const Locale& locale) {
  TDashboardHeadline headline;
  headline.Site = analyzer.Settings().Domain;
  if (analyzer.FirstTime < kNoFirstTime && analyzer.LastTime > 0)
    headline.Period = ShortDateText(locale, analyzer.FirstTime) + " \xE2\x80\x93 " +  // en dash
                      ShortDateText(locale, analyzer.LastTime);
  else
    headline.Period = "no requests";
  headline.Hits = NumberText(locale, analyzer.RequestCount, 0);
  headline.Visits = NumberText(locale, analyzer.NextVisit, 0);
  headline.Data = FormatByteSize(analyzer.TotalBytes, locale);
  headline.Failed = NumberText(locale, analyzer.ClientErrorCount, 0);
  return headline;
}

TDashboardSection DashboardSection(const TReportAction& action, const TVrTree& grid, TChartModel& chart) {
  TDashboardSection section{.Id = action.Name, .Category = action.Category.Name};
  // Without a graph, chart is left untouched and the section carries no pointer to it.
  if (!action.Graph) return section;
  const int* columns = action.Chart.Columns;
  if (action.Chart.Feed == TChartFeed::Series) {
    FillSeriesChart(grid, chart, columns[0], columns[1], columns[2], columns[3]);
    section.ChartKind = TDashboardChart::Series;
    section.Chart = &chart;
  } else if (action.Chart.Feed == TChartFeed::Pie) {
    FillPieChart(grid, chart, columns[0], columns[1]);
    section.ChartKind = TDashboardChart::Bars;
    section.Chart = &chart;
  }
  return section;
}

}  // namespace tarnbeck
