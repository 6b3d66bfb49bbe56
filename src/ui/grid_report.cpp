/*
 * Paints a grid page by page in device pixels, with lengths scaled from 1/96 inch. Paint first
 * turns the visible columns into slots holding a left edge, a width and an alignment, which the
 * header and every row then share. It measures its fonts, then walks the visible rows with a
 * running y, closing a page with its footer and opening the next whenever a row would reach into
 * the footer band. The painter's font is set again before each kind of text, because header, rows
 * and footer use the same painter.
 */
#include "ui/grid_report.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <vector>

#include "base/date_time.h"
#include "base/error.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

// Lengths on the page are in units of 1/96 inch, the screen pixel the grid's widths are in.
constexpr double kUnitsPerInch = 96;
constexpr double kHeaderRule = 3;
constexpr double kTextPadding = 2;

// The band colour of a row with sub-rows, by its level; deeper levels keep the last one.
QColor GroupColor(int level) {
  static const QColor colors[] = {{128, 128, 128}, {164, 164, 164}, {200, 200, 200}, {220, 220, 220}};
  // Level 5, for instance, takes index 3, the lightest grey.
  return colors[std::min(level, 3)];
}

QFont PrintFont(double points, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

Qt::Alignment SlotAlignment(TVrAlignment alignment) {
  switch (alignment) {
    case kVrAlignRight:
      return Qt::AlignRight;
    case kVrAlignCenter:
      return Qt::AlignHCenter;
    case kVrAlignLeft:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

TVrGridReport::TVrGridReport(const TVrTree& grid) : grid_(grid) {
  // Columns of zero width count here too, although Paint leaves them out.
  if (grid.Columns().Count() > kMaxPrintColumns)
    throw TarnbeckError("Max " + std::to_string(kMaxPrintColumns) + " columns in Grid");
}

void TVrGridReport::Paint(QPagedPaintDevice& device, QPainter& painter, const QString& title) const {
  // Device pixels per unit: a 1200 dpi device gives 12.5, so the header rule of 3 units is 37.5
  // pixels thick.
  const double unit = device.logicalDpiX() / kUnitsPerInch;
  const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
  const double pageWidth = page.width();
  const double pageHeight = page.height();

  // Each visible column takes its share of the printable width; labels stand 1 unit apart.
  const TVrColumns& columns = grid_.Columns();
  double totalWidth = 0;
  // A negative width counts as 0, so that it cannot reduce the total the shares are taken from.
  for (int c = 0; c < columns.Count(); ++c) totalWidth += std::max(columns.Items(c).Width, 0);
  std::vector<TSlot> labels;
  double left = 0;
  // The test of totalWidth prevents a division by zero: when no column has a width, there are no
  // slots and the rows are painted as bare bands.
  for (int c = 0; c < columns.Count() && totalWidth > 0; ++c) {
    const TVrColumn& column = columns.Items(c);
    if (column.Width <= 0) continue;
    // Widths 100 and 300 on a page 4000 pixels wide give shares of 1000 and 3000. With a unit of
    // 12.5 the first slot is 987.5 wide and the second starts at 1000. The grid's last column
    // gives up no gap, so it can reach the right edge.
    double width = pageWidth * column.Width / totalWidth;
    if (c != columns.Count() - 1) width -= unit;
    labels.push_back({c, left, width, SlotAlignment(column.Alignment)});
    left += width + unit;
  }

  const QFont titleFont = PrintFont(18, true);
  const QFont headerFont = PrintFont(9, true);
  const QFont detailFont = PrintFont(9, false);
  const QFont footerFont = PrintFont(8, false);
  // The metrics are taken for the device, since the screen's would give heights in the wrong
  // pixels.
  const double titleHeight = QFontMetricsF(titleFont, &device).height() * 1.5;
  const double headerHeight = QFontMetricsF(headerFont, &device).height() * 1.3;
  const double detailHeight = QFontMetricsF(detailFont, &device).height() + 2 * kTextPadding * unit;
  const double footerHeight = QFontMetricsF(footerFont, &device).height() * 1.3;
  // Rows must end at or above this line; the footer fills the space below it.
  const double bottom = pageHeight - footerHeight;
  const double padding = kTextPadding * unit;
  const QString date = DecodeText(ShortDateText(grid_.GetLocale(), Now()));
  // Width 0 makes a cosmetic pen, one device pixel wide at whatever resolution.
  const QPen rule(Qt::black, 0);

  auto cellText = [](std::string text, Qt::Alignment alignment) {
    if (alignment == Qt::AlignRight) text += ' ';
    return DecodeText(text);
  };
  auto paintHeader = [&](double top) {
    painter.setFont(headerFont);
    for (const TSlot& slot : labels)
      painter.drawText(QRectF(slot.Left + padding, top, slot.Width - 2 * padding, headerHeight),
                       slot.Alignment | Qt::AlignVCenter, cellText(columns.Items(slot.Column).Caption, slot.Alignment));
    // The rule lies in the lowest 3 units of the header's own height, so the first row can start
    // at the returned y without covering it.
    painter.fillRect(QRectF(0, top + headerHeight - kHeaderRule * unit, pageWidth, kHeaderRule * unit), Qt::black);
    return top + headerHeight;
  };
  int pageNumber = 1;
  // Reads pageNumber by reference and so prints its value at the time of the call; it has to run
  // before the number is raised.
  auto paintFooter = [&] {
    painter.setFont(footerFont);
    const QRectF band(0, bottom, pageWidth, footerHeight);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, date);
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1").arg(pageNumber));
  };

  painter.setFont(titleFont);
  painter.drawText(QRectF(0, 0, pageWidth, titleHeight), Qt::AlignCenter, title);
  double y = paintHeader(titleHeight);
  const TVrRows& rows = grid_.Rows();
  for (int r = 0; r < rows.VisibleCount(); ++r) {
    // A row that ends exactly at the bottom still fits. Otherwise the order matters: the footer
    // belongs to the old page, newPage comes next, and only then do the number and the header
    // follow. The new header starts at 0 because later pages have no title.
    if (y + detailHeight > bottom) {
      paintFooter();
      device.newPage();
      ++pageNumber;
      y = paintHeader(0);
    }
    const TVrRow& row = rows.Visible(r);
    // The band goes down before the texts and lines, which it would otherwise cover.
    painter.fillRect(QRectF(0, y, pageWidth, detailHeight), row.HasChildren() ? GroupColor(row.Level()) : Qt::white);
    for (const TSlot& slot : labels) {
      // Starting from the plain detail font keeps one cell's style from carrying over to the next.
      // A format contributes bold, italic and underline alone, so the size stays the one that
      // detailHeight was measured for.
      QFont font = detailFont;
      const TVrFormat* format = grid_.Formats().Find(row.GetCellFormat(slot.Column));
      if (format != nullptr && format->Font) {
        font.setBold(format->Font->Bold);
        font.setItalic(format->Font->Italic);
        font.setUnderline(format->Font->Underline);
      }
      painter.setFont(font);
      const QRectF label(slot.Left, y, slot.Width, detailHeight);
      painter.drawText(label.adjusted(padding, 0, -padding, 0), slot.Alignment | Qt::AlignVCenter,
                       cellText(row.GetText(slot.Column), slot.Alignment));
      painter.setPen(rule);
      painter.drawLine(label.topRight(), label.bottomRight());
      // Other columns have the right-hand line of the slot before them; the first one has to draw
      // its own left edge.
      if (slot.Column == 0) painter.drawLine(label.topLeft(), label.bottomLeft());
    }
    y += detailHeight;
  }
  // Closes the last page, which the loop leaves open. A grid without rows still gives one page
  // with title, header and footer.
  paintFooter();
}

}  // namespace tarnbeck
