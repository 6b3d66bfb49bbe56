// The dashboard's charts as inline SVG drawn from the chart model: no script, no external resource.
// Every label is HTML-escaped. The colours come from the page's style sheet by class name (bar,
// failed, users, grid), so the charts follow its light and dark themes.
#pragma once

#include <string>
#include <vector>

#include "grid/chart_model.h"

namespace tarnbeck {

// The three series of a time report over the same labels: hits as bars, failed requests and users
// as lines, each active series in the legend under the chart. Empty when no series has a point.
std::string SeriesChartSvg(const TChartModel& chart);

// A top list as horizontal bars, one per point in the order given, each labelled above its bar.
// Empty when there is no point.
std::string BarChartSvg(const std::vector<TChartPoint>& points);

}  // namespace tarnbeck
