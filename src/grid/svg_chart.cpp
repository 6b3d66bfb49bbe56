/*
 * Builds the charts as SVG text appended to one string from back to front, so that later shapes
 * lie over earlier ones. A time chart first takes the largest point count and the largest value of
 * its active series. From these come one slot width and one value-to-y mapping, shared by grid,
 * bars, lines and labels so that they stay aligned. A top list needs only its largest value, as
 * its bars are percentages of the available width. Texts from the model pass through the HTML
 * escaping before they enter the markup.
 */
#include "grid/svg_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "grid/html_writer.h"

namespace tarnbeck {
namespace {

// The drawing area of the time chart, in the units of its view box.
constexpr double kWidth = 640;
// The margins below leave a plot of 640 - 56 - 8 = 576 by 280 - 12 - 70 = 198 units.
constexpr double kHeight = 280;
constexpr double kLeft = 56;    // room for the value axis
constexpr double kBottom = 70;  // room for the slanted labels
constexpr double kTop = 12;
constexpr double kRight = 8;
// Intervals, not lines: the loop counts from 0 up to and including this number, so five lines are
// drawn.
constexpr int kGridLines = 4;
// The top list: one row of label and bar each.
constexpr double kBarRowHeight = 34;
constexpr double kBarHeight = 12;

// A coordinate or value in the form SVG reads: locale-independent, one decimal at most.
std::string Number(double value) {
  char text[32];
  const double rounded = std::round(value * 10) / 10;
  // 12.04 rounds to 12 and is written "12", 12.06 becomes "12.1".
  const auto [end, error] = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed,
                                          rounded == std::floor(rounded) ? 0 : 1);
  // A huge value in fixed notation can outgrow the 32 characters; "0" keeps the attribute a valid
  // number.
  return error == std::errc() ? std::string(text, end) : "0";
}

// The smallest of 1, 2 or 5 times a power of ten at or above value, so that the axis reads round.
double RoundScale(double value) {
  // Zero has no logarithm, and a scale of 0 would make the caller's yOf divide by zero.
  if (value <= 0) return 1;
  // For 340 the power is 100 and the steps try 100, 200 and 500, so the axis ends at 500; 700
  // needs the step of 10 and gives 1000.
  const double power = std::pow(10, std::floor(std::log10(value)));
  for (const double step : {1.0, 2.0, 5.0, 10.0})
    if (step * power >= value) return step * power;
  return 10 * power;
}

void AppendText(std::string& svg, std::string_view text) { AppendHtmlEscaped(svg, text); }

// A <title> child: the label and the value, shown as a tooltip.
void AppendTooltip(std::string& svg, const TChartSeries& series, const TChartPoint& point) {
  svg += "<title>";
  AppendText(svg, point.Label);
  svg += " \xE2\x80\x93 ";  // en dash
  AppendText(svg, series.Title);
  svg += ": " + Number(point.Value) + "</title>";
}

// Draws one polyline, then a circle per point, because only a shape of its own can carry that
// point's tooltip. A point sits in the middle of its slot, at i + 0.5 steps, where its bar and
// label are centred too. step and yOf must be the ones the rest of the chart uses.
void AppendLine(std::string& svg, const TChartSeries& series, const char* cssClass, double step, const auto& yOf) {
  svg += "<polyline class=\"" + std::string(cssClass) + "\" points=\"";
  for (size_t i = 0; i < series.Points.size(); ++i)
    svg += (i > 0 ? " " : "") + Number(kLeft + step * (static_cast<double>(i) + 0.5)) + "," +
           Number(yOf(series.Points[i].Value));
  svg += "\"/>";
  for (size_t i = 0; i < series.Points.size(); ++i) {
    svg += "<circle class=\"" + std::string(cssClass) + "\" r=\"3\" cx=\"" +
           Number(kLeft + step * (static_cast<double>(i) + 0.5)) + "\" cy=\"" + Number(yOf(series.Points[i].Value)) +
           "\">";
    AppendTooltip(svg, series, series.Points[i]);
    svg += "</circle>";
  }
}

}  // namespace

std::string SeriesChartSvg(const TChartModel& chart) {
  struct Drawn {
    const TChartSeries& Series;
    const char* CssClass;
  };
  // This order is also the legend's, and the class names tie each legend key to its marks.
  const Drawn drawn[] = {{chart.Series2, "bar"}, {chart.Series1, "failed"}, {chart.Series3, "users"}};
  size_t count = 0;
  double largest = 0;
  for (const Drawn& d : drawn) {
    // An inactive series affects neither the slot count nor the scale.
    if (!d.Series.Active) continue;
    count = std::max(count, d.Series.Points.size());
    for (const TChartPoint& point : d.Series.Points) largest = std::max(largest, point.Value);
  }
  // Past this point count is at least 1, which the division for step and the search for labels
  // rely on.
  if (count == 0) return {};

  const double scale = RoundScale(largest);
  const double plotHeight = kHeight - kTop - kBottom;
  // Twelve points get 576 / 12 = 48 units each; a shorter series simply ends early.
  const double step = (kWidth - kLeft - kRight) / static_cast<double>(count);
  // SVG's y grows downwards, so the full scale lies at kTop and 0 at the bottom of the plot. At
  // scale 500 the value 250 gives 12 + 198 * 0.5 = 111. Negative values are held on the base line.
  const auto yOf = [&](double value) { return kTop + plotHeight * (1 - std::max(0.0, value) / scale); };

  std::string svg = "<figure class=\"chart\"><svg viewBox=\"0 0 " + Number(kWidth) + " " + Number(kHeight) +
                    "\" role=\"img\" preserveAspectRatio=\"xMidYMid meet\">";
  for (int i = 0; i <= kGridLines; ++i) {
    const double value = scale * i / kGridLines;
    const std::string y = Number(yOf(value));
    svg += "<line class=\"grid\" x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kWidth - kRight) + "\" y1=\"" + y +
           "\" y2=\"" + y + "\"/><text class=\"axis\" text-anchor=\"end\" x=\"" + Number(kLeft - 6) + "\" y=\"" + y +
           "\" dy=\"4\">" + Number(value) + "</text>";
  }
  // count came from an active series, so the loop finds at least one match; if several match, the
  // last in drawn supplies the labels.
  const TChartSeries* labels = nullptr;
  for (const Drawn& d : drawn)
    if (d.Series.Active && d.Series.Points.size() == count) labels = &d.Series;
  if (chart.Series2.Active) {
    for (size_t i = 0; i < chart.Series2.Points.size(); ++i) {
      const TChartPoint& point = chart.Series2.Points[i];
      const double top = yOf(point.Value);
      // 15% of the slot stays free on either side, which centres the bar under the line's point.
      svg += "<rect class=\"bar\" x=\"" + Number(kLeft + step * static_cast<double>(i) + step * 0.15) + "\" width=\"" +
             Number(step * 0.7) + "\" y=\"" + Number(top) + "\" height=\"" + Number(kTop + plotHeight - top) + "\">";
      AppendTooltip(svg, chart.Series2, point);
      svg += "</rect>";
    }
  }
  if (chart.Series1.Active) AppendLine(svg, chart.Series1, "failed", step, yOf);
  if (chart.Series3.Active) AppendLine(svg, chart.Series3, "users", step, yOf);
  for (size_t i = 0; i < labels->Points.size(); ++i) {
    const std::string x = Number(kLeft + step * (static_cast<double>(i) + 0.5));
    const std::string y = Number(kTop + plotHeight + 12);
    // The text ends at the point it is turned about, so a label runs from its slot down to the
    // left, into the room kBottom leaves.
    svg += "<text class=\"axis\" text-anchor=\"end\" transform=\"rotate(-40 " + x + " " + y + ")\" x=\"" + x +
           "\" y=\"" + y + "\">";
    AppendText(svg, labels->Points[i].Label);
    svg += "</text>";
  }
  svg += "</svg><figcaption class=\"legend\">";
  for (const Drawn& d : drawn) {
    if (!d.Series.Active) continue;
    svg += "<span class=\"key " + std::string(d.CssClass) + "\">";
    AppendText(svg, d.Series.Title);
    svg += "</span>";
  }
  svg += "</figcaption></figure>";
  return svg;
}

std::string BarChartSvg(const std::vector<TChartPoint>& points) {
  if (points.empty()) return {};
  double largest = 0;
  for (const TChartPoint& point : points) largest = std::max(largest, point.Value);
  // Without a positive value the shares become 0 instead of a division by zero.
  if (largest <= 0) largest = 1;
  // No view box: the labels keep their size at every width, the bars take a share of it.
  const double height = kBarRowHeight * static_cast<double>(points.size());
  std::string svg =
      "<figure class=\"chart\"><svg class=\"bars\" width=\"100%\" height=\"" + Number(height) + "\" role=\"img\">";
  for (size_t i = 0; i < points.size(); ++i) {
    const double y = kBarRowHeight * static_cast<double>(i);
    // With 80 as the largest value, 20 gives 25 percent. The width below is at least 0.5 percent,
    // so that a zero still shows a sliver.
    const double share = 100 * std::max(0.0, points[i].Value) / largest;
    // Within the row's 34 units the label's base line is at 14 and the bar runs from 18 to 30.
    svg += "<text class=\"label\" x=\"0\" y=\"" + Number(y + 14) + "\">";
    AppendText(svg, points[i].Label);
    svg += "</text><rect class=\"bar\" x=\"0\" y=\"" + Number(y + 18) + "\" height=\"" + Number(kBarHeight) +
           "\" width=\"" + Number(std::max(0.5, share)) + "%\"><title>";
    AppendText(svg, points[i].Label);
    svg += "</title></rect>";
  }
  svg += "</svg></figure>";
  return svg;
}

}  // namespace tarnbeck
