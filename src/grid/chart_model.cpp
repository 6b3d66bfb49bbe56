#include "grid/chart_model.h"

namespace tarnbeck {

std::vector<TChartPoint> TChartModel::PieSlices() const {
  double total = 0;
  for (const TChartPoint& point : Series4.Points) total += point.Value;
  std::vector<TChartPoint> slices;
  TChartPoint other{0, kOtherSlice};
  bool anyOther = false;
  for (const TChartPoint& point : Series4.Points) {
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

}  // namespace tarnbeck
