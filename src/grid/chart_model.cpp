/*
 * Turns the top-level rows of a report grid into chart points and prepares the pie for drawing.
 * The two fill functions switch each other's series off through Active: FillSeriesChart feeds
 * Series1 to Series3, FillPieChart feeds Series4. PieSlices then reads Series4 and leaves it
 * unchanged.
 */
#include "grid/chart_model.h"

#include <cstdio>
#include <utility>

namespace tarnbeck {
namespace {

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::vector<TChartPoint> TChartModel::PieSlices() const {
  double total = 0;
  for (const TChartPoint& point : Series4.Points) total += point.Value;
  std::vector<TChartPoint> slices;
  TChartPoint other{0, kOtherSlice};
  bool anyOther = false;
  for (const TChartPoint& point : Series4.Points) {
    // Values of 970, 15 and 15 give a total of 1000; the last two have a share of 0.015 each and
    // become one slice of 30. A share of exactly 0.02 stays on its own. With a total of 0 there is
    // no division and the points stay as they are.
    if (total > 0 && point.Value / total < 0.02) {
      other.Value += point.Value;
      anyOther = true;
    } else {
      slices.push_back(point);
    }
  }
  if (anyOther) slices.push_back(other);
  return slices;
}

void FillSeriesChart(const TVrTree& grid, TChartModel& chart, int labelColumn, int failedColumn, int usersColumn,
                     int hitsColumn) {
  chart.Series4.Active = false;
  // These pairs alone decide which column feeds which series. Their order differs from that of the
  // parameters, where users come before hits.
  const std::pair<TChartSeries*, int> feeds[] = {
      {&chart.Series1, failedColumn}, {&chart.Series2, hitsColumn}, {&chart.Series3, usersColumn}};
  for (const auto& [series, column] : feeds) {
    series->Clear();
    series->Active = column >= 0;
  }
  const TVrRows& rows = grid.Rows();
  for (int i = 0; i < rows.Count() && i < kChartRows; ++i) {
    const TVrRow& row = rows.Items(i);
    const std::string label = row.GetText(labelColumn);
    for (const auto& [series, column] : feeds)
      if (column >= 0) series->Add(row.GetFloat(column), label);
  }
}

void FillPieChart(const TVrTree& grid, TChartModel& chart, int labelColumn, int valueColumn) {
  for (TChartSeries* series : {&chart.Series1, &chart.Series2, &chart.Series3}) {
    series->Clear();
    series->Active = false;
  }
  chart.Series4.Clear();
  chart.Series4.Active = true;
  const TVrRows& rows = grid.Rows();
  const bool percent = grid.Columns().Items(valueColumn).Kind == kVrPercent;
  for (int i = 0; i < rows.Count(); ++i) {
    const TVrRow& row = rows.Items(i);
    const double value = row.GetFloat(valueColumn);
    // A percent cell holds a fraction: 0.125 becomes the value 12.5 and the label ending "
    // (12.50%)".
    if (percent)
      chart.Series4.Add(value * 100, row.GetText(labelColumn) + Printf(" (%.2f%%)", value * 100));
    else
      chart.Series4.Add(value, row.GetText(labelColumn) + Printf(" (%.0f)", value));
  }
}

}  // namespace tarnbeck
