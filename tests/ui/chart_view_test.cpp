/*
 * Builds small chart models and checks the Qt charts made from them: series names, axes, legend,
 * pie slices and drawn pixels. A model reaches the screen objects by three routes: BuildChart
 * fills a bare QChart, ShowChart fills the chart of a TChartView, and RenderChartImage paints an
 * image without a view in the test. Checks that depend on layout show the view and wait until it
 * is exposed. The test class is declared in this source file, so the moc output has to be included
 * at its end.
 */
#include "ui/chart_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QTextDocumentFragment>
#include <QtTest>

#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// Three series over the same three days, with values 10, 20 and 30. Series2 lies 100 higher, so a
// value tells which series a bar came from. The title's leading spaces are there to be trimmed.
TChartModel WeekdayChart() {
  TChartModel model;
  model.Title = "  Weekday";
  const char* days[] = {"Mon", "Tue", "Wed"};
  for (TChartSeries* series : {&model.Series1, &model.Series2, &model.Series3}) {
    series->Active = true;
    for (int i = 0; i < 3; ++i) series->Add(10.0 * (i + 1) + (series == &model.Series2 ? 100 : 0), days[i]);
  }
  return model;
}

// Only Series4 is filled, the one drawn as a pie; slices are named from "slice 1" on.
TChartModel PieChart(std::initializer_list<double> values) {
  TChartModel model;
  model.Series4.Active = true;
  int i = 0;
  for (const double value : values) model.Series4.Add(value, "slice " + std::to_string(++i));
  return model;
}

// Bar titles sit on the sets inside a QBarSeries, so those are listed in drawing order; any other
// series gives its own name.
QStringList SeriesNames(const QChart& chart) {
  QStringList names;
  for (const QAbstractSeries* series : chart.series()) {
    if (const auto* bars = qobject_cast<const QBarSeries*>(series))
      for (const QBarSet* set : bars->barSets()) names << set->label();
    else
      names << series->name();
  }
  return names;
}

// The pie whose labels show: the 3D view draws darker copies beneath it.
const QPieSeries* ShownPie(const QChart& chart) {
  // Stays null when no pie shows its labels, so callers must check before using it. A pie without
  // slices would break the call to first().
  const QPieSeries* shown = nullptr;
  for (QAbstractSeries* series : chart.series())
    if (auto* pie = qobject_cast<QPieSeries*>(series); pie != nullptr && pie->slices().first()->isLabelVisible())
      shown = pie;
  return shown;
}

class ChartViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Labels stand straight while the widest fits its share of the width, and slant when it does not.
  void CategoryLabelsSlantOnlyWhenTheyDoNotFit() {
    TChartModel model;
    model.Series2.Active = true;
    // Seven names share the width: about 171 pixels each at 1200, but only 37 at 260, too little
    // for "Wednesday".
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
      model.Series2.Add(100, day);
    TChartView view;
    view.ShowChart(model);
    // Looks the axis up on every call, because a kept pointer would dangle if the chart were
    // rebuilt.
    auto labelsAngle = [&view] { return view.chart()->axes(Qt::Horizontal).first()->labelsAngle(); };
    view.resize(1200, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The angle may change only once the event loop has handled the resize, so the check is
    // retried instead of made once.
    QTRY_COMPARE(labelsAngle(), 0);
    view.resize(260, 500);
    QTRY_COMPARE(labelsAngle(), -45);
    view.resize(1200, 500);
    QTRY_COMPARE(labelsAngle(), 0);
    // Names that do not fit are to be slanted, not cut short.
    QVERIFY(!qobject_cast<QBarCategoryAxis*>(view.chart()->axes(Qt::Horizontal).first())->truncateLabels());
  }

  void ShowsTheActiveSeriesWithTheirTitles() {
    TChartModel model = WeekdayChart();
    QChart chart;
    BuildChart(chart, model);
    // Drawing order is not model order: Series2 comes first as "Hits", then Series1 as "Failed"
    // and Series3 as "Users".
    QCOMPARE(SeriesNames(chart), (QStringList{"Hits", "Failed", "Users"}));
    QCOMPARE(chart.title(), QStringLiteral("Weekday"));
    QVERIFY(chart.legend()->isVisible());
    const auto* bars = qobject_cast<const QBarSeries*>(chart.series().first());
    QVERIFY(bars->isLabelsVisible());  // value marks
    // The first set is Series2, whose third day is 10 * 3 + 100 = 130.
    QCOMPARE(bars->barSets().first()->at(2), 130.0);
    // Axes off: the labels under the bars stay, the value scale goes.
    const QList<QAbstractAxis*> vertical = chart.axes(Qt::Vertical);
    QCOMPARE(vertical.size(), 1);
    QVERIFY(!vertical.first()->isVisible());
    QVERIFY(chart.axes(Qt::Horizontal).first()->labelsVisible());

    // A series switched off is neither drawn nor listed, and keeps its points; the chart is rebuilt
    // from the model each time.
    model.Series1.Active = false;
    model.AxesVisible = true;
    model.LegendVisible = false;
    // The same chart is filled again, so the earlier series must be removed first; otherwise the
    // old names would be listed along with the new.
    BuildChart(chart, model);
    QCOMPARE(SeriesNames(chart), (QStringList{"Hits", "Users"}));
    QCOMPARE(model.Series1.Points.size(), size_t{3});
    QVERIFY(chart.axes(Qt::Vertical).first()->isVisible());
    QVERIFY(!chart.legend()->isVisible());
  }

  void PieMergesSmallSlicesIntoOther() {
    for (const bool view3D : {false, true}) {
      // The values add up to 100, so the last slice is 1%, below the 2% limit. Even a single small
      // slice is renamed, and the count stays at 3.
      TChartModel model = PieChart({50, 49, 1});
      model.View3D = view3D;
      TChartView view;
      view.ShowChart(model);
      view.show();
      QVERIFY(QTest::qWaitForWindowExposed(&view));
      const QChart& chart = *view.chart();
      const QPieSeries* pie = ShownPie(chart);
      QVERIFY(pie != nullptr);
      QCOMPARE(pie->count(), 3);
      // Qt Charts reads labels as HTML.
      QCOMPARE(QTextDocumentFragment::fromHtml(pie->slices().at(2)->label()).toPlainText(),
               QStringLiteral("Other (< 2%)"));
      QCOMPARE(pie->slices().at(2)->value(), 1.0);
      // Only the pie itself has legend entries: one per slice.
      int shownMarkers = 0;
      for (const QLegendMarker* marker : chart.legend()->markers()) shownMarkers += marker->isVisible() ? 1 : 0;
      QCOMPARE(shownMarkers, 3);
      // A flat pie is one series alone; the 3D view must add at least one more.
      QCOMPARE(chart.series().size() > 1, view3D);
    }
  }

  void RendersIntoAnImageOfTheRequestedSize() {
    for (const TChartModel& model : {WeekdayChart(), PieChart({30, 20, 50})}) {
      const QImage image = RenderChartImage(model, QSize(640, 400));
      QCOMPARE(image.size(), QSize(640, 400));
      // Something besides the white background was drawn, in colour.
      int coloured = 0;
      // Every second pixel in both directions is enough: 320 * 200 = 64000 samples.
      for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
          const QColor c = image.pixelColor(x, y);
          // White, black and grey have equal channels and a spread of 0, so text and grid lines in
          // those shades do not count as colour.
          if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60) ++coloured;
        }
      QVERIFY2(coloured > 1000, qPrintable(QString::number(coloured)));
    }
  }
};

}  // namespace

// Returns what qExec returns, 0 when every check passed. A QApplication must exist by then, since
// the tests create widgets.
int RunChartViewTests(int argc, char** argv) {
  ChartViewTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "chart_view_test.moc"
