// The Graph view: a report's chart, drawn with Qt Charts from the engine's chart model. Failed
// and Users are lines with square points, Hits are bars with their values on top, the pie merges
// slices under 2 percent into one "Other (< 2%)" slice. Point labels stand under the bars even
// without axes; "axes on" adds the value scale and the axis lines. 3D gives the bars a rounded
// shading and the pie a thickness.
#pragma once

#include <QChartView>
#include <QImage>

#include "grid/chart_model.h"

namespace tarnbeck {

// Replaces everything the chart shows by the model's active series, title, legend and axes.
void BuildChart(QChart& chart, const TChartModel& model);

// Sets the category labels at a slant when the widest of them does not fit its share of the
// plot's width, and straight again when it does.
void FitCategoryLabels(QChart& chart);

// The chart as the model describes it, laid out at layoutSize (in screen pixels, which sets the
// size of its texts) and drawn scaled into target, as vector drawing where the painter allows it.
void RenderChart(QPainter& painter, const QRectF& target, const TChartModel& model, QSizeF layoutSize);

// The chart as the model describes it, drawn into an image of that size.
QImage RenderChartImage(const TChartModel& model, QSize size);

class TChartView : public QChartView {
  Q_OBJECT

 public:
  explicit TChartView(QWidget* parent = nullptr);
  // Draws the model as it is now; the view keeps no link to it.
  void ShowChart(const TChartModel& model);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace tarnbeck
