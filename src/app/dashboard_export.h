// What the HTML dashboard takes from a loaded report besides the grids: the headline figures of the
// load and, for each report, its anchor, category and chart.
#pragma once

#include "app/report_catalog.h"
#include "grid/chart_model.h"
#include "grid/dashboard_writer.h"

namespace tarnbeck {

class TLogAnalyzer;

// The site, the period of the log (first to last day) and the load totals.
TDashboardHeadline DashboardHeadline(const TLogAnalyzer& analyzer, const Locale& locale);

// The action's section: its name as the anchor, its category, and for a report with a graph its
// chart fed from the finished grid into chart (the feed of the report's Graph view).
TDashboardSection DashboardSection(const TReportAction& action, const TVrTree& grid, TChartModel& chart);

}  // namespace tarnbeck
