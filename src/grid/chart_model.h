// The chart a report feeds: three series drawn over the report's rows and a pie. The desktop
// program draws it; the engine only writes into it.
#pragma once

#include <string>
#include <vector>

#include "grid/vr_tree.h"

namespace tarnbeck {

struct TChartPoint {
  double Value = 0;
  std::string Label;
};

struct TChartSeries {
  explicit TChartSeries(std::string title) : Title(std::move(title)) {}

  std::string Title;
  bool Active = false;
  std::vector<TChartPoint> Points;

  void Clear() { Points.clear(); }
  void Add(double value, std::string label) { Points.push_back({value, std::move(label)}); }
};

class TChartModel {
 public:
  static constexpr const char* kOtherSlice = "Other (< 2%)";

  TChartSeries Series1{"Failed"};  // line
  TChartSeries Series2{"Hits"};    // bars
  TChartSeries Series3{"Users"};   // line
  TChartSeries Series4{"Pie"};     // pie
  std::string Title;
  bool LegendVisible = true;
  bool AxesVisible = false;
  bool View3D = false;
  bool Orthogonal = false;
  bool BackWalls = false;
  int PieRadiusX = 230;
  int PieRadiusY = 230;

  // The pie as drawn: slices under 2 percent of the total merged into one "Other (< 2%)" slice,
  // which comes last.
  std::vector<TChartPoint> PieSlices() const;
};

// Up to kChartRows top-level rows of the grid as points of the failed, hits and users series,
// labelled by labelColumn (a column < 0 leaves its series off). The pie is switched off.
constexpr int kChartRows = 25;
void FillSeriesChart(const TVrTree& grid, TChartModel& chart, int labelColumn, int failedColumn, int usersColumn,
                     int hitsColumn);
// One pie slice per top-level row: the value and the label with the value (a percent column as
// "label (12.50%)", others as "label (12)"). The three series are switched off.
void FillPieChart(const TVrTree& grid, TChartModel& chart, int labelColumn, int valueColumn);

}  // namespace tarnbeck
