// The chart as a printed page: a title line at the top and below it the chart, drawn as vector
// graphics filling the rest of the printable area.
#pragma once

#include <QPageLayout>
#include <QString>

#include "grid/chart_model.h"

class QPagedPaintDevice;
class QPainter;

namespace tarnbeck {

class TImageReport {
 public:
  explicit TImageReport(const TChartModel& chart) : chart_(chart) {}

  // Landscape for the main window.
  QPageLayout::Orientation Orientation = QPageLayout::Landscape;

  // Paints the one page on the device, whose page layout is already set.
  void Paint(QPagedPaintDevice& device, QPainter& painter, const QString& title) const;

 private:
  const TChartModel& chart_;
};

}  // namespace tarnbeck
