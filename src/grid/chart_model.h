// The chart a report feeds: three series drawn over the report's rows and a pie. The desktop
// program draws it; the engine only writes into it.
#pragma once

#include <string>
#include <vector>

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

}  // namespace tarnbeck
