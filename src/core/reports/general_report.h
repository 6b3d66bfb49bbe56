// The General report (the summary shown first) and the Day Span report (one page, day by day).
#pragma once

#include <string>

#include "base/date_time.h"
#include "core/analyze_log.h"
#include "grid/chart_model.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

enum TGeneralColumn { kGeneralItem, kGeneralValue };

// Fills the 20 rows of item and value text; now is the "report generated on" time.
void BuildGeneral(const TLogAnalyzer& analyzer, TVrTree& grid, TDateTime now);

// Day rows from lastDay down to firstDay - 1 (the last one emptied as a separator), then "Total"
// and "Average", for the requests of one page. Nothing is built for an empty page.
void BuildDaySpan(const TLogAnalyzer& analyzer, TVrTree& grid, double firstDay, const std::string& page,
                  double lastDay);
// The first and last day of the Day Span report: back lastDaysToShow days, at most 366 days in all.
void DaySpanRange(const TLogAnalyzer& analyzer, int lastDaysToShow, double& firstDay, double& lastDay);
// Users, hits and failed of each day row, newest first, labelled with the day of the month.
void FeedDaySpanChart(const TVrTree& grid, TChartModel& chart, const std::string& title);

}  // namespace tarnbeck
