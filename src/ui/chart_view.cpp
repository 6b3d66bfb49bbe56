/*
 * Turns a chart model into Qt Charts objects, for the screen as well as for printing and images.
 * BuildChart clears the chart, then adds either a pie or bars and lines that share one pair of
 * axes. TChartView does this on its own chart, while RenderChart uses a temporary scene and paints
 * that. The slant of the category labels depends on the laid-out plot width, so FitCategoryLabels
 * has to follow the layout and runs again on each resize.
 */
#include "ui/chart_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QTextDocumentFragment>
#include <QValueAxis>
#include <algorithm>

#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

const QColor kFailedColor{220, 40, 40};
const QColor kHitsColor{46, 160, 67};
const QColor kUsersColor{230, 180, 0};  // yellow that still reads on white
const QColor kPieColor{40, 90, 200};
const QColor kTitleColor{20, 50, 150};
// Pie slices take these in turn, the series colour first.
const QColor kSliceColors[] = {kPieColor,      {230, 120, 30}, {46, 160, 67},   {200, 50, 60},   {140, 90, 190},
                               {30, 170, 190}, {220, 180, 0},  {120, 120, 120}, {240, 120, 170}, {100, 160, 40}};
// Relative to the largest pie that fits; the rest leaves room for the labels outside it.
constexpr double kPieSize = 0.6;
constexpr double kThinSlice = 0.06;  // of the pie
constexpr int kPieDepthLayers = 10;
// With 10 layers the lowest copy lies 0.04 of the height below the top face.
constexpr double kPieDepthStep = 0.004;  // of the chart's height, per layer

// Qt Charts reads its texts as HTML: log texts are escaped so that they show as they are.
QString ChartText(const std::string& text) { return DecodeText(text).toHtmlEscaped(); }

QImage SquareMarker(const QColor& color) {
  QImage marker(16, 16, QImage::Format_ARGB32_Premultiplied);
  marker.fill(color);
  QPainter painter(&marker);
  // The pen is 2 pixels wide and centred on the outline, so the rectangle is drawn 1 pixel inside
  // the edge to keep the whole border in the image.
  painter.setPen(QPen(color.darker(140), 2));
  painter.drawRect(marker.rect().adjusted(1, 1, -1, -1));
  return marker;
}

QBrush BarBrush(const QColor& color, bool view3D) {
  if (!view3D) return color;
  // Light from the left: the bar reads as rounded.
  QLinearGradient gradient(0, 0, 1, 0);
  // The coordinates 0 to 1 then span each bar, so every bar gets the full gradient whatever its
  // width.
  gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
  gradient.setColorAt(0, color.lighter(150));
  gradient.setColorAt(0.45, color);
  gradient.setColorAt(1, color.darker(160));
  return gradient;
}

// The face and the depth layers of a pie both come from here with the same slices in the same
// order, so their angles and colours line up. A shaded copy is darker and has no labels.
QPieSeries* NewPie(const std::vector<TChartPoint>& slices, double verticalPosition, bool shade) {
  auto* pie = new QPieSeries;
  pie->setName(QStringLiteral("Pie"));
  pie->setPieSize(kPieSize);
  pie->setVerticalPosition(verticalPosition);
  double total = 0;
  for (const TChartPoint& point : slices) total += point.Value;
  int index = 0;
  bool longArm = false;
  for (const TChartPoint& point : slices) {
    QPieSlice* slice = pie->append(ChartText(point.Label), point.Value);
    // Labels of neighbouring thin slices would overlap: their arms are long and short in turn.
    if (total > 0 && point.Value / total < kThinSlice) {
      // Only thin slices flip the flag: shares of 3%, 50% and 4% give the first an arm of 0.4 and
      // the last one of 0.15.
      longArm = !longArm;
      slice->setLabelArmLengthFactor(longArm ? 0.4 : 0.15);
    }
    // The colours repeat after ten, so the eleventh slice (index 10) has the first colour again.
    const QColor color = kSliceColors[index++ % std::size(kSliceColors)];
    slice->setBrush(shade ? color.darker(150) : color);
    slice->setPen(QPen(shade ? color.darker(170) : Qt::white, 1));
    slice->setLabelVisible(!shade);
    slice->setLabelPosition(QPieSlice::LabelOutside);
  }
  return pie;
}

void AddPie(QChart& chart, const TChartModel& model) {
  const std::vector<TChartPoint> slices = model.PieSlices();
  if (model.View3D) {
    // The pie's thickness: darker copies stacked below it, drawn first.
    for (int layer = kPieDepthLayers; layer > 0; --layer) {
      // Layer 10 is centred at 0.54 and layer 1 at 0.504, just below the face at 0.5.
      QPieSeries* depth = NewPie(slices, 0.5 + layer * kPieDepthStep, true);
      chart.addSeries(depth);
      // The legend has markers for a series only once it is in the chart. Without hiding them each
      // slice would be listed again for every layer.
      for (QLegendMarker* marker : chart.legend()->markers(depth)) marker->setVisible(false);
    }
  }
  chart.addSeries(NewPie(slices, 0.5, false));
}

void AddLine(QChart& chart, const TChartSeries& series, const QColor& color, QAbstractAxis* x, QAbstractAxis* y) {
  auto* line = new QLineSeries;
  line->setName(ChartText(series.Title));
  line->setPen(QPen(color, 2));
  line->setPointsVisible(true);
  line->setMarkerSize(7);
  line->setLightMarker(SquareMarker(color));
  // The x value is the point's index, which is where the category axis centres its category of
  // that number, so point 0 stands over the first label.
  for (size_t i = 0; i < series.Points.size(); ++i) line->append(static_cast<double>(i), series.Points[i].Value);
  // A series can be attached only to axes of the chart it belongs to, so it is added first.
  chart.addSeries(line);
  line->attachAxis(x);
  line->attachAxis(y);
}

void AddSeriesChart(QChart& chart, const TChartModel& model) {
  const TChartSeries* labelled = nullptr;
  double top = 0;
  // Series2 leads the list, so its labels name the categories when it is active; otherwise those
  // of Series1, then Series3. The highest value is taken over all active series because they share
  // the y axis.
  for (const TChartSeries* series : {&model.Series2, &model.Series1, &model.Series3}) {
    if (!series->Active) continue;
    if (labelled == nullptr) labelled = series;
    for (const TChartPoint& point : series->Points) top = std::max(top, point.Value);
  }
  // With no active series the chart is left without axes, showing only its title.
  if (labelled == nullptr) return;

  auto* x = new QBarCategoryAxis;
  for (const TChartPoint& point : labelled->Points) x->append(ChartText(point.Label));
  x->setTruncateLabels(false);  // FitCategoryLabels slants them where they do not fit side by side
  x->setGridLineVisible(false);
  x->setLineVisible(model.AxesVisible);
  auto* y = new QValueAxis;
  // A highest value of 50 gives a scale up to 56. When every value is 0 the scale ends at 1, since
  // a range from 0 to 0 would have no height.
  y->setRange(0, top > 0 ? top * 1.12 : 1);  // room for the value marks above the highest bar
  y->setLabelFormat(QStringLiteral("%.0f"));
  y->setVisible(model.AxesVisible);
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);

  if (model.Series2.Active) {
    auto* hits = new QBarSet(ChartText(model.Series2.Title));
    hits->setBrush(BarBrush(kHitsColor, model.View3D));
    hits->setPen(QPen(kHitsColor.darker(130), 1));
    hits->setLabelColor(Qt::black);
    for (const TChartPoint& point : model.Series2.Points) hits->append(point.Value);
    auto* bars = new QBarSeries;
    bars->append(hits);
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    bars->setLabelsFormat(QStringLiteral("@value"));
    chart.addSeries(bars);
    bars->attachAxis(x);
    bars->attachAxis(y);
  }
  if (model.Series1.Active) AddLine(chart, model.Series1, kFailedColor, x, y);
  if (model.Series3.Active) AddLine(chart, model.Series3, kUsersColor, x, y);
}

}  // namespace

// Reads the plot's current width, so the chart must have been laid out before the call.
void FitCategoryLabels(QChart& chart) {
  for (QAbstractAxis* axis : chart.axes(Qt::Horizontal)) {
    auto* categories = qobject_cast<QBarCategoryAxis*>(axis);
    if (categories == nullptr || categories->count() == 0) continue;
    // The categories hold escaped text, so each is turned back into plain text before it is
    // measured; otherwise "&amp;" would count as five characters instead of one.
    const QFontMetrics metrics(categories->labelsFont());
    int widest = 0;
    for (const QString& label : categories->categories())
      widest = std::max(widest, metrics.horizontalAdvance(QTextDocumentFragment::fromHtml(label).toPlainText()));
    const double room = chart.plotArea().width() / categories->count();
    // One average character serves as the gap between labels. In a plot 600 wide with 12
    // categories each has 50: a widest label of 46 plus a gap of 7 makes 53, so the labels slant.
    const int angle = widest + metrics.averageCharWidth() > room ? -45 : 0;
    if (categories->labelsAngle() != angle) categories->setLabelsAngle(angle);
  }
}

void BuildChart(QChart& chart, const TChartModel& model) {
  chart.removeAllSeries();
  for (QAbstractAxis* axis : chart.axes()) {
    // Removing the series leaves the axes in place, and removeAxis hands the axis to the caller,
    // so it is deleted here. Otherwise each rebuild would add another pair.
    chart.removeAxis(axis);
    delete axis;
  }
  // A chart rendered right after it is built must already show its final state.
  chart.setAnimationOptions(QChart::NoAnimation);
  chart.setBackgroundBrush(Qt::white);
  chart.setPlotAreaBackgroundVisible(false);
  QFont titleFont = chart.titleFont();
  titleFont.setBold(true);
  // Taken from the default font, not from the chart's present title font, which would grow by 1.3
  // with each rebuild.
  titleFont.setPointSizeF(QFont().pointSizeF() * 1.3);
  chart.setTitleFont(titleFont);
  chart.setTitleBrush(kTitleColor);
  chart.setTitle(ChartText(model.Title).trimmed());
  chart.legend()->setAlignment(Qt::AlignBottom);
  chart.legend()->setVisible(model.LegendVisible);
  // An active Series4 makes the chart a pie, and the other series are then not drawn.
  if (model.Series4.Active)
    AddPie(chart, model);
  else
    AddSeriesChart(chart, model);
}

void RenderChart(QPainter& painter, const QRectF& target, const TChartModel& model, QSizeF layoutSize) {
  QGraphicsScene scene;
  auto* chart = new QChart;  // owned by the scene
  scene.addItem(chart);
  BuildChart(*chart, model);
  chart->setGeometry(QRectF(QPointF(0, 0), layoutSize));
  // A chart that is not shown gets no layout pass from an event loop, so it is forced here to give
  // FitCategoryLabels a valid plot width. The second pass makes room for labels that were slanted.
  chart->layout()->activate();
  FitCategoryLabels(*chart);
  chart->layout()->activate();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  scene.render(&painter, target, chart->geometry());
}

QImage RenderChartImage(const TChartModel& model, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The layout size equals the image size, so the chart is drawn unscaled.
  RenderChart(painter, QRectF(image.rect()), model, QSizeF(size));
  return image;
}

TChartView::TChartView(QWidget* parent) : QChartView(new QChart, parent) {
  setRenderHint(QPainter::Antialiasing);
  setRubberBand(QChartView::NoRubberBand);
  chart()->legend()->setAlignment(Qt::AlignBottom);
}

void TChartView::ShowChart(const TChartModel& model) {
  BuildChart(*chart(), model);
  FitCategoryLabels(*chart());
}

void TChartView::resizeEvent(QResizeEvent* event) {
  // The base class resizes the chart first; the labels are then fitted to the new plot width.
  QChartView::resizeEvent(event);
  FitCategoryLabels(*chart());
}

}  // namespace tarnbeck
