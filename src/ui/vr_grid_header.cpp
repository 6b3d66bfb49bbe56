/*
 * Sizes columns by its own divider handling instead of Qt's, treating a width of 0 as hidden so
 * that hidden columns can be pulled open again. A press on a divider starts a drag that lasts
 * while sizing_ is not -1, moves go through DragTo, and presses elsewhere go on to QHeaderView as
 * title clicks. New widths pass through SetColumnWidth, which keeps tree and screen in step across
 * the font's scale.
 */
#include "ui/vr_grid_header.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace tarnbeck {
namespace {

// How far from a divider the mouse may be to grab it.
constexpr int kGrabLeft = 5;
constexpr int kGrabRight = 7;
constexpr int kGrabRightHidden = 10;
// Dragging left past a column's left edge hides it and goes on with the column to its left, down
// to this column.
constexpr int kFirstColumnToHide = 2;

int MouseX(const QMouseEvent* event) { return event->position().toPoint().x(); }

}  // namespace

TVrGridHeader::TVrGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionResizeMode(QHeaderView::Fixed);  // the dividers are handled here
  // Qt's own minimum would keep a drag from reaching 0, the width that means hidden.
  setMinimumSectionSize(0);
  setStretchLastSection(false);
  setHighlightSections(false);
  setSectionsMovable(false);  // column indexes are the grid's
  setMouseTracking(true);
}

int TVrGridHeader::DividerAt(int x) const {
  const bool hiddenSizable = tree_ == nullptr || tree_->Options.Has(vtoMouseSizeHiddenCols);
  int found = -1;
  for (int col = 0; col < count(); ++col) {
    const int width = sectionSize(col);
    const int right = sectionViewportPosition(col) + width;
    if (right < 0) continue;  // scrolled out on the left
    const bool hidden = width == 0;
    if ((!hidden || hiddenSizable) && x >= right - kGrabLeft && x <= right + (hidden ? kGrabRightHidden : kGrabRight))
      found = col;
    // A hidden column shares its right edge with the visible one before it. With that edge at 100,
    // x = 98 stops at the visible column, while x = 103 goes on and the hidden one, if sizable,
    // takes over.
    if (right >= x) break;
  }
  return found;
}

void TVrGridHeader::mousePressEvent(QMouseEvent* event) {
  const int divider = event->button() == Qt::LeftButton ? DividerAt(MouseX(event)) : -1;
  if (divider < 0) {
    QHeaderView::mousePressEvent(event);
    return;
  }
  // The press is not passed to QHeaderView, so grabbing a divider does not count as a title click.
  sizing_ = divider;
  sizingLeft_ = sectionViewportPosition(divider);
  event->accept();
}

void TVrGridHeader::mouseMoveEvent(QMouseEvent* event) {
  if (sizing_ >= 0) {
    DragTo(MouseX(event));
    event->accept();
    return;
  }
  QHeaderView::mouseMoveEvent(event);
  if (DividerAt(MouseX(event)) >= 0)
    setCursor(Qt::SplitHCursor);
  else
    unsetCursor();
}

void TVrGridHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (sizing_ < 0) {
    QHeaderView::mouseReleaseEvent(event);
    return;
  }
  sizing_ = -1;
  event->accept();
}

void TVrGridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  const int divider = event->button() == Qt::LeftButton ? DividerAt(MouseX(event)) : -1;
  if (divider < 0) {
    QHeaderView::mouseDoubleClickEvent(event);
    return;
  }
  sizing_ = -1;
  SetColumnWidth(divider, static_cast<int>(std::lround(kVrDefaultColWidth * widthScale_)));
  event->accept();
}

void TVrGridHeader::DragTo(int x) {
  // With column 3 starting at 120 and column 2 at 70, a drag to 90 hides column 3 and makes column
  // 2 20 pixels wide. Dragging back widens column 2; column 3 stays hidden.
  while (x <= sizingLeft_ && sizing_ >= kFirstColumnToHide) {
    SetColumnWidth(sizing_, 0);
    --sizing_;
    sizingLeft_ = sectionViewportPosition(sizing_);
  }
  SetColumnWidth(sizing_, std::max(0, x - sizingLeft_));
}

// Rounding loses a little: at a scale of 1.6, 100 pixels are stored as 63, which ApplyWidths turns
// into 101.
void TVrGridHeader::SetColumnWidth(int col, int width) {
  if (tree_ != nullptr && col < tree_->Columns().Count())
    tree_->Columns().Items(col).Width = static_cast<int>(std::lround(width / widthScale_));
  resizeSection(col, width);
}

void TVrGridHeader::SetWidthScale(double scale) {
  widthScale_ = std::max(scale, 1.0);
  ApplyWidths();
}

void TVrGridHeader::ApplyWidths() {
  if (tree_ == nullptr) return;
  const TVrColumns& columns = tree_->Columns();
  // The header's sections follow the model, so until its reset there may be fewer of them than
  // tree columns.
  for (int c = 0; c < columns.Count() && c < count(); ++c)
    resizeSection(c, static_cast<int>(std::lround(columns.Items(c).Width * widthScale_)));
}

}  // namespace tarnbeck
