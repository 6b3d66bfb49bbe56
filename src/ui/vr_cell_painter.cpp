/*
 * Paints one grid cell in layers: background, grid lines, the expand button of a tree column, then
 * the content according to its kind. PaintCell is the way in and hands markup and check boxes to
 * helpers that get only the area left for the content. The painter is the shared state: PaintCell
 * saves it first and restores it last, so the pen, font and clipping set in between do not reach
 * the next cell.
 */
#include "ui/vr_cell_painter.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

#include "grid/vr_markup.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

constexpr int kLeftPad = 2;   // text from a cell's left edge
constexpr int kRightPad = 4;  // text from a cell's right edge

QColor ToQColor(TVrColor color) { return {color.R, color.G, color.B}; }

// Family and size stay those of the grid. A format that has a font decides all three styles, so it
// can also turn off a bold that the grid font has.
QFont CellFont(const QFont& gridFont, const TVrFormat* format) {
  if (format == nullptr || !format->Font) return gridFont;
  QFont font = gridFont;
  font.setBold(format->Font->Bold);
  font.setItalic(format->Font->Italic);
  font.setUnderline(format->Font->Underline);
  return font;
}

void PaintExpandButton(QPainter& painter, const QWidget& widget, const QRect& zone, bool expanded) {
  QStyleOption option;
  option.initFrom(&widget);
  option.rect = zone;
  // The children flag makes the style draw an expand mark, and the open flag added below selects
  // its expanded form.
  option.state = QStyle::State_Children | QStyle::State_Item | QStyle::State_Enabled;
  if (expanded) option.state |= QStyle::State_Open;
  widget.style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, &widget);
}

void PaintCheckBox(QPainter& painter, const QWidget& widget, const QRect& area, bool checked) {
  QStyleOptionButton option;
  option.initFrom(&widget);
  const int size = widget.style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, &widget);
  // The box is a square of the style's indicator width, moved to the middle of the area whatever
  // the column's alignment.
  option.rect = QRect(0, 0, size, size);
  option.rect.moveCenter(area.center());
  option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
  widget.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &widget);
}

// Marked-up text: pieces drawn left to right in their own style, \n starting a new line.
void PaintMarkup(QPainter& painter, const TVrRow& row, int col, const QRect& area, const QColor& textColor) {
  const std::string raw = row.GetText(col);
  // Decided once on the whole text: a single piece could look valid on its own and be decoded
  // differently from its neighbours.
  const bool utf8 = IsValidUtf8(raw);
  const QFont baseFont = painter.font();
  const int lineHeight = QFontMetrics(baseFont).height();
  const int xWidth = QFontMetrics(baseFont).horizontalAdvance(QLatin1Char('x'));
  int x = area.left();
  // With an area 20 high and lines of 14, the first line starts 3 pixels down. A line higher than
  // the area starts at the top instead of above it.
  int y = area.top() + std::max(area.height() - lineHeight, 0) / 2;  // the first line sits as plain texts do
  for (const TVrMarkupPiece& piece : ParseMarkup(raw, row.Tree().GetLocale().DecimalSeparator)) {
    if (piece.Kind == TVrMarkupPiece::kNewLine) {
      x = area.left();
      y += lineHeight;
      continue;
    }
    QFont font = baseFont;
    // Bold from the cell's font is kept for each piece, while italic and underline come from the
    // piece alone.
    font.setBold(piece.Bold || baseFont.bold());
    font.setItalic(piece.Italic);
    font.setUnderline(piece.Underline);
    painter.setFont(font);
    painter.setPen(piece.Color ? ToQColor(*piece.Color) : textColor);
    const QString text = DecodeTextAs(piece.Text, utf8);
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (piece.Kind == TVrMarkupPiece::kText) {
      painter.drawText(QRect(x, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
      // Only running text moves x. Placed text leaves it alone, so text after it continues where
      // the last running piece ended.
      x += width;
      continue;
    }
    // Placed text: at a column counted in widths of "x", or against the right edge.
    const int at = piece.Column == kVrMarkupRightEdge ? area.right() - 2 : area.left() + piece.Column * xWidth;
    int left = at;
    // For a text 40 wide placed at 100, C starts it at 80, R at 60 and any other letter at 100.
    if (piece.Align == 'C') left = at - width / 2;
    if (piece.Align == 'R') left = at - width;
    painter.drawText(QRect(left, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  painter.setFont(baseFont);
}

}  // namespace

Qt::Alignment CellAlignment(TVrAlignment alignment) {
  switch (alignment) {
    case kVrAlignRight:
      return Qt::AlignRight | Qt::AlignVCenter;
    case kVrAlignCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

void PaintCell(QPainter& painter, const QWidget& widget, const TVrRow& row, int col, const TVrCellPaint& cell) {
  const TVrTree& tree = row.Tree();
  const TVrFormat* format = tree.Formats().Find(row.GetCellFormat(col));
  QColor background = format != nullptr && format->Color ? ToQColor(*format->Color) : cell.Background;
  // Selection wins over the format's colour, which in turn wins over the background the caller
  // passed.
  if (cell.Selected) background = kVrSelectedColor;

  painter.save();
  painter.setClipRect(cell.Rect);
  // The last pixel column and row hold the grid lines.
  const QRect inner = cell.Rect.adjusted(0, 0, -1, -1);
  painter.fillRect(inner, background);
  const QColor lineColor = ToQColor(tree.LineColor);
  if (tree.Options.Has(vtoHorizLines)) {
    painter.setPen(lineColor);
    painter.drawLine(cell.Rect.bottomLeft(), cell.Rect.bottomRight());
  }
  // The fill above leaves out the last pixel column, so without vertical lines it is drawn in the
  // background colour to leave no gap.
  painter.setPen(tree.Options.Has(vtoVertLines) ? lineColor : background);
  // Stops one pixel short when there is a horizontal line, which would otherwise be overdrawn in
  // its last pixel.
  painter.drawLine(cell.Rect.topRight(), cell.Rect.bottomRight() - QPoint(0, tree.Options.Has(vtoHorizLines) ? 1 : 0));

  QRect content = inner;
  if (cell.TreeColumn) {
    const int buttonLeft = inner.left() + ExpandButtonLeft(row);
    if (row.HasChildren())
      PaintExpandButton(painter, widget, QRect(buttonLeft, inner.top(), kVrIndent, inner.height()), row.Expanded);
    // Rows without children leave the same room for the button, so their text lines up with that
    // of rows that have one.
    content.setLeft(buttonLeft + kVrIndent);
  }

  // Set before the content is drawn because both the markup pieces and the shortening of plain
  // text measure with the painter's font.
  painter.setFont(CellFont(cell.Font, format));
  painter.setPen(cell.Text);
  const TVrColumn& column = tree.Columns().Items(col);
  switch (row.GetKind(col)) {
    case kVrMarkup:
      PaintMarkup(painter, row, col, content.adjusted(kLeftPad, 0, 0, 0), cell.Text);
      break;
    case kVrCheckBox:
      PaintCheckBox(painter, widget, content, row.GetChecked(col));
      break;
    default: {
      const std::string display = row.GetDisplayText(col);
      if (display.empty()) break;
      // Text gets 6 pixels less than the content area, so 94 of 100, and a longer text ends in an
      // ellipsis.
      const QRect area = content.adjusted(kLeftPad, 0, -kRightPad, 0);
      const QString text = painter.fontMetrics().elidedText(DecodeText(display), Qt::ElideRight, area.width());
      painter.drawText(area, CellAlignment(column.Alignment), text);
    }
  }
  painter.restore();
}

}  // namespace tarnbeck
