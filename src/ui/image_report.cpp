/*
 * Prints a chart on one page by splitting the printable area into a title strip and the picture
 * below it, both in device pixels.
 */
#include "ui/image_report.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

#include "ui/chart_view.h"

namespace tarnbeck {
namespace {

constexpr double kTitleLineMm = 5;
constexpr double kScreenDpi = 96;  // the chart's texts are sized as on the screen

}  // namespace

void TImageReport::Paint(QPagedPaintDevice& device, QPainter& painter, const QString& title) const {
  const double dpi = device.logicalDpiX();
  const QRectF page = device.pageLayout().paintRectPixels(static_cast<int>(dpi));
  // Millimetres to pixels: at 254 dpi the 5 mm strip is 50 pixels high.
  const QRectF titleLine(0, 0, page.width(), kTitleLineMm / 25.4 * dpi);
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(10);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(titleLine, Qt::AlignCenter, title);
  const QRectF picture(0, titleLine.bottom(), page.width(), page.height() - titleLine.height());
  // The last argument is the picture's size in screen pixels: 9600 pixels at 1200 dpi become 768,
  // which keeps the chart's texts in proportion to the paper.
  RenderChart(painter, picture, chart_, picture.size() * (kScreenDpi / dpi));
}

}  // namespace tarnbeck
