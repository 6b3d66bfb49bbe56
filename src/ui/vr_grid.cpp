/*
 * Shows a TVrTree through a QTreeView that knows just a flat list: a branch that opens or closes
 * reaches it as model rows inserted or removed, and indentation is left to the cell painter. Keys,
 * clicks and requests change the tree first, and SyncCurrent then brings the view into line; a
 * selection made by Qt itself goes the other way through FollowView, with syncing_ keeping the two
 * from answering each other. UpdateViewState writes the scroll position and the rows and columns
 * in view back to the tree, where MoveByKey reads them. SetTree has to connect header and model
 * before UpdateLayout, which sizes sections that the model must report first.
 */
#include "ui/vr_grid.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "base/error.h"
#include "ui/text_decode.h"
#include "ui/vr_cell_painter.h"
#include "ui/vr_grid_header.h"
#include "ui/vr_grid_model.h"

namespace tarnbeck {
namespace {

constexpr int kRowPadding = 5;           // row height over the font's character height
constexpr double kReportDigitWidth = 5;  // the font the reports' column widths are counted in

// Rows are painted by the grid; the delegate only gives their height.
class TRowHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Has to agree with RowHeight(), by which UpdateViewState divides to count the rows in view.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {0, option.fontMetrics.height() + kRowPadding};
  }
};

QColor ToQColor(TVrColor color) { return {color.R, color.G, color.B}; }

}  // namespace

TVrGrid::TVrGrid(QWidget* parent)
    : QTreeView(parent), model_(new TVrGridModel(this)), header_(new TVrGridHeader(this)) {
  setHeader(header_);
  setModel(model_);
  setItemDelegate(new TRowHeightDelegate(this));
  // The height depends on the font alone, so the view may measure one row and use it for the rest.
  setUniformRowHeights(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // Qt's own indentation would shift the first column away from where OnExpandButton and drawRow
  // compute it.
  setIndentation(0);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Scrolling by item makes the vertical bar's value the index of the first row in view, which
  // ScrollToRow and UpdateViewState rely on.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Here the bar's value is a pixel offset, so ScrollToColumn can set it to a section's position.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  header_->setTextElideMode(Qt::ElideRight);
  connect(header_, &QHeaderView::sectionClicked, this, &TVrGrid::TitleClicked);
  // Widths decide which columns are in view, so the view state is counted again when one changes.
  connect(header_, &QHeaderView::sectionResized, this, [this] { UpdateViewState(); });
}

// The tree is not owned and may outlive the grid, so it must not keep a pointer to it.
TVrGrid::~TVrGrid() {
  if (tree_ != nullptr) tree_->SetView(nullptr);
}

// The old tree is released before the new one takes the grid as its view. Null is allowed and
// leaves an empty grid, since the model then reports no rows or columns.
void TVrGrid::SetTree(TVrTree* tree) {
  if (tree_ != nullptr) tree_->SetView(nullptr);
  tree_ = tree;
  header_->SetTree(tree);
  if (tree_ != nullptr) tree_->SetView(this);
  model_->SetTree(tree);
  ApplyFont();
  UpdateLayout();
}

// SetTree still calls SetView on the departing tree, so the tree has to send this while that call
// works.
void TVrGrid::TreeDestroyed() { SetTree(nullptr); }

void TVrGrid::ApplyFont() {
  // Digits 8 pixels wide give a factor of 1.6, so a report width of 50 takes 80 pixels. The header
  // raises factors below 1 to 1.
  header_->SetWidthScale(QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')) / kReportDigitWidth);
  if (tree_ != nullptr) tree_->DefaultRowHeight = RowHeight();
}

void TVrGrid::changeEvent(QEvent* event) {
  QTreeView::changeEvent(event);
  if (event->type() == QEvent::FontChange) ApplyFont();
}

int TVrGrid::RowHeight() const { return fontMetrics().height() + kRowPadding; }

// Repaints without resetting the model; a changed set of rows or columns needs UpdateLayout.
void TVrGrid::Invalidate() {
  viewport()->update();
  header_->viewport()->update();
  // Rows come and go while a branch opens or closes: the selection is set once they are in place.
  if (!syncing_) SyncCurrent();
}

// The model reset gives the header its sections before ApplyColumns sizes them, and doItemsLayout
// then fits the scroll bars' ranges to the new rows before a position is set.
void TVrGrid::UpdateLayout() {
  model_->Reload();
  ApplyColumns();
  doItemsLayout();
  if (tree_ != nullptr) {
    ScrollToRow(tree_->ViewState.TopRow);
    ScrollToColumn(tree_->ViewState.LeftCol);
  }
  SyncCurrent();
  UpdateViewState();
}

void TVrGrid::InvalidateRow(int visibleIndex) { model_->RowChanged(visibleIndex); }

void TVrGrid::ApplyColumns() {
  if (tree_ == nullptr) return;
  const TVrColumns& columns = tree_->Columns();
  header_->ApplyWidths();
  // The header has one arrow; if several columns carry a sort state, the last of them gets it.
  int sorted = -1;
  for (int c = 0; c < columns.Count(); ++c)
    if (columns.Items(c).SortState != 0) sorted = c;
  header_->setSectionsClickable(tree_->Options.Has(vtoSortOnTitleClick));
  header_->setSortIndicatorShown(sorted >= 0);
  if (sorted >= 0)
    header_->setSortIndicator(
        sorted, columns.Items(sorted).SortState == kVrSortDown ? Qt::DescendingOrder : Qt::AscendingOrder);
  setHorizontalScrollBarPolicy(tree_->Options.Has(vtoHorizScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(tree_->Options.Has(vtoVertScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TVrGrid::TitleClicked(int col) {
  if (tree_ == nullptr || !tree_->Options.Has(vtoSortOnTitleClick)) return;
  try {
    tree_->TitleSort(col);
  } catch (const TarnbeckError& error) {
    // QHeaderView may have turned its arrow on the click already, so the columns are read again to
    // show the order the tree really has.
    ApplyColumns();
    QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), DecodeText(error.what()));
    return;
  }
  ApplyColumns();  // a grid without rows changes its arrow only
}

// The index goes to the tree unchecked (Up on the first row passes -1), and SyncCurrent reads back
// the row the tree settled on.
void TVrGrid::SelectRow(int visibleIndex) {
  if (tree_ == nullptr) return;
  tree_->SelectRow(visibleIndex);
  SyncCurrent();
  viewport()->update();
}

void TVrGrid::SyncCurrent() {
  if (tree_ == nullptr || tree_->SelectedRow() == nullptr) return;
  const QModelIndex index = model_->index(tree_->SelectedIndex(), 0);
  if (currentIndex() == index) return;
  syncing_ = true;
  // This call runs currentChanged and selectionChanged before it returns; without syncing_ set,
  // FollowView would send the selection back to the tree.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  syncing_ = false;
}

// A row chosen in the view (mouse, type-ahead, a screen reader) becomes the tree's selection.
void TVrGrid::FollowView(const QModelIndex& index) {
  // A row the tree has already selected is ignored, so the two handlers that lead here for one
  // click cause a single SelectRow.
  if (syncing_ || tree_ == nullptr || !index.isValid() || index.row() == tree_->SelectedIndex()) return;
  tree_->SelectRow(index.row());
  viewport()->update();
}

void TVrGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  FollowView(current);
}

void TVrGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTreeView::selectionChanged(selected, deselected);
  // With single selection of whole rows, the first index is enough to name the row.
  if (!selected.isEmpty()) FollowView(selected.indexes().first());
}

void TVrGrid::ToggleRow(int visibleIndex) {
  if (tree_ == nullptr || visibleIndex < 0 || visibleIndex >= tree_->Rows().VisibleCount()) return;
  if (!tree_->Rows().Visible(visibleIndex).HasChildren()) return;
  const int before = tree_->Rows().VisibleCount();
  // Taken before the toggle, because the numbers of the rows below the branch change with it.
  int selected = tree_->SelectedIndex();
  // The model tells the view which rows came or went; Invalidate holds back until they are in.
  syncing_ = true;
  // When rows are removed Qt moves its current row off them, and FollowView must not take that for
  // a choice by the user.
  model_->ToggleExpanded(visibleIndex);
  syncing_ = false;
  // Negative on closing. If row 2 closes over 3 rows, change is -3: a selection on rows 3 to 5
  // falls back to row 2, and one on row 7 becomes row 4.
  const int change = tree_->Rows().VisibleCount() - before;
  if (selected > visibleIndex) {
    if (change < 0 && selected <= visibleIndex - change)
      selected = visibleIndex;  // the selected row was inside the branch just closed
    else
      selected += change;
  }
  SelectRow(selected);
}

bool TVrGrid::OnExpandButton(const QModelIndex& index, int x) const {
  if (tree_ == nullptr || !index.isValid() || index.column() != 0 || !tree_->Rows().HasSubRows()) return false;
  const TVrRow& row = model_->RowAt(index.row());
  // The section's viewport position takes in horizontal scrolling. With an indent of 16, the
  // button of a level 2 row covers 32 to 47 pixels from the column's left edge.
  const int left = header_->sectionViewportPosition(0) + ExpandButtonLeft(row);
  return row.HasChildren() && x >= left && x < left + kVrIndent;
}

bool TVrGrid::ToggleCheckBox(const QModelIndex& index) {
  if (tree_ == nullptr || !index.isValid() || !tree_->Options.Has(vtoEditing)) return false;
  TVrRow& row = model_->RowAt(index.row());
  if (row.GetKind(index.column()) != kVrCheckBox) return false;
  row.SetChecked(index.column(), !row.GetChecked(index.column()));
  // The handler runs after the flip and so reads the new state; the row is repainted after it,
  // which also shows what the handler changed in the row.
  if (tree_->OnCellEdited) tree_->OnCellEdited(*tree_, row, index.column());
  model_->RowChanged(index.row());
  return true;
}

void TVrGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const QModelIndex index = indexAt(pos);
  // A press on the expand button stops here and does not select its row.
  if (event->button() == Qt::LeftButton && OnExpandButton(index, pos.x())) {
    setFocus(Qt::MouseFocusReason);
    ToggleRow(index.row());
    event->accept();
    return;
  }
  // The press still goes on to the view, so a click on a check box also selects its row.
  if (event->button() == Qt::LeftButton) ToggleCheckBox(index);
  QTreeView::mousePressEvent(event);
}

void TVrGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const QModelIndex index = indexAt(pos);
  // A quick second click on an expand button is another click on it, not a double click on the row.
  if (event->button() == Qt::LeftButton && OnExpandButton(index, pos.x())) {
    ToggleRow(index.row());
    event->accept();
    return;
  }
  QTreeView::mouseDoubleClickEvent(event);
}

void TVrGrid::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Shift is let through because "+" needs it on many keyboards, and keys of the numeric pad carry
  // their own modifier.
  const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (plain) MoveByKey(key);
      // Accepted even when nothing moves, or QTreeView or a parent widget could act on the key.
      event->accept();
      return;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
      if (plain) ExpandByKey(key == Qt::Key_Plus);
      event->accept();
      return;
    default:
      QTreeView::keyPressEvent(event);
  }
}

void TVrGrid::ExpandByKey(bool expand) {
  const TVrRow* row = tree_ == nullptr ? nullptr : tree_->SelectedRow();
  if (row == nullptr) return;
  // For "-" on a closed level 2 row, the loop climbs past rows of level 2 or deeper to the level 1
  // row above. From a top-level row it runs to -1, and nothing happens.
  int target = tree_->SelectedIndex();
  // "-" on a row without open sub-rows closes the branch it belongs to.
  if (!expand && !(row->Expanded && row->HasChildren()))
    while (target >= 0 && tree_->Rows().Visible(target).Level() >= row->Level()) --target;
  // "+" on a row without sub-rows can pass this test; ToggleRow then leaves the row alone.
  if (target >= 0 && tree_->Rows().Visible(target).Expanded != expand) ToggleRow(target);
}

void TVrGrid::MoveByKey(int key) {
  if (tree_ == nullptr) return;
  const TVrViewState& view = tree_->ViewState;
  if (key == Qt::Key_Left || key == Qt::Key_Right) {
    const int count = tree_->Columns().Count();
    int col = view.LeftCol;
    // Hidden columns take no room: stepping onto one would not move the view.
    do col += key == Qt::Key_Left ? -1 : 1;
    while (col >= 0 && col < count && header_->sectionSize(col) == 0);
    // ColsInView counts columns whose right edge is in view. With 5 columns and 3 in view, Right
    // still works from column 1 (1 + 3 < 5) but not from column 2.
    const bool moreRight = view.LeftCol + view.ColsInView < count;
    if (col >= 0 && col < count && (key == Qt::Key_Left || moreRight)) ScrollToColumn(col);
    return;
  }
  const int count = tree_->Rows().VisibleCount();
  if (count == 0) return;
  // A viewport lower than one row gives 0, and paging by 0 would not move.
  const int fit = std::max(view.RowsInView, 1);
  const int selected = tree_->SelectedIndex();
  // Copied before SelectRow: making a row current can scroll the view, and UpdateViewState then
  // rewrites view.TopRow.
  int top = view.TopRow;
  switch (key) {
    case Qt::Key_PageUp:
      if (selected == 0) return;
      SelectRow(std::max(selected - fit, 0));
      top = std::max(top - fit, 0);
      break;
    case Qt::Key_PageDown:
      if (selected == count - 1) return;
      SelectRow(std::min(selected + fit, count - 1));
      // Keeps the last page full: with 30 rows, 10 in view and top 15, the target 25 is cut to 20.
      // With 4 rows, 4 - 10 is raised to 0.
      top = std::max(std::min(top + fit, count - fit), 0);
      break;
    case Qt::Key_Home:
      if (selected == 0) return;
      SelectRow(0);
      top = 0;
      break;
    case Qt::Key_End:
      if (selected == count - 1) return;
      SelectRow(count - 1);
      top = std::max(count - fit, 0);
      break;
    default: {  // Up, Down: one row, scrolling only when it leaves the rows in view
      SelectRow(selected + (key == Qt::Key_Up ? -1 : 1));
      // Read back because the tree decides where the selection lands. With top 5 and 10 rows in
      // view, a step onto row 15 makes the top 6.
      const int now = tree_->SelectedIndex();
      if (now < top) top = now;
      if (now >= top + fit) top = now - fit + 1;
    }
  }
  // Comes after SelectRow, so it overrides any scrolling that the selection caused.
  ScrollToRow(top);
}

void TVrGrid::ScrollToRow(int top) {
  // The bar clamps the value and sends no scroll event when it stays the same, hence the explicit
  // update that follows.
  verticalScrollBar()->setValue(top);
  UpdateViewState();
}

void TVrGrid::ScrollToColumn(int col) {
  if (col >= 0 && col < header_->count()) horizontalScrollBar()->setValue(header_->sectionPosition(col));
  UpdateViewState();
}

void TVrGrid::scrollContentsBy(int dx, int dy) {
  QTreeView::scrollContentsBy(dx, dy);
  UpdateViewState();
}

void TVrGrid::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  UpdateViewState();
}

void TVrGrid::UpdateViewState() {
  if (tree_ == nullptr) return;
  TVrViewState& view = tree_->ViewState;
  view.TopRow = verticalScrollBar()->value();
  // Whole rows: a viewport of 95 pixels with rows of 20 counts 4.
  view.RowsInView = viewport()->height() / RowHeight();
  // logicalIndexAt gives -1 where there is no section, as in an empty grid.
  view.LeftCol = std::max(header_->logicalIndexAt(0), 0);
  view.ColsInView = 0;
  // A column cut off on the right ends the count, while one cut off on the left still counts, as
  // do hidden ones passed on the way. A first column wider than the viewport gives 0.
  for (int c = view.LeftCol; c < header_->count(); ++c) {
    if (header_->sectionViewportPosition(c) + header_->sectionSize(c) > viewport()->width()) break;
    ++view.ColsInView;
  }
}

void TVrGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The tree can lose rows before the view hears of it; an index past its list is skipped.
  if (tree_ == nullptr || index.row() >= tree_->Rows().VisibleCount()) return;
  const TVrRow& row = model_->RowAt(index.row());
  TVrCellPaint cell;
  cell.Selected = index.row() == tree_->SelectedIndex();
  cell.Font = font();
  cell.Background = tree_->Color ? ToQColor(*tree_->Color) : palette().color(QPalette::Base);
  cell.Text = palette().color(QPalette::Text);
  // A spanning cell runs to the right edge of the last column in view.
  const int spanRight = std::min(header_->length() - header_->offset(), viewport()->width()) - 1;
  // A row may have fewer cells than the grid has columns.
  const int columns = std::min(header_->count(), row.CellCount());
  for (int c = 0; c < columns; ++c) {
    const int width = header_->sectionSize(c);
    // Cells are painted from left to right, so a covered cell painted here would draw over a
    // spanning cell to its left.
    if (width == 0 || row.GetKind(c) == kVrCovered) continue;
    QRect rect(header_->sectionViewportPosition(c), option.rect.top(), width, option.rect.height());
    const TVrFormat* format = tree_->Formats().Find(row.GetCellFormat(c));
    if (format != nullptr && format->SpanRow) rect.setRight(std::max(rect.right(), spanRight));
    // Tested after the widening, so a spanning cell whose own column is scrolled off to the left
    // is still painted where it reaches into view.
    if (rect.right() < 0 || rect.left() >= viewport()->width()) continue;
    cell.Rect = rect;
    cell.TreeColumn = c == 0 && tree_->Rows().HasSubRows();
    PaintCell(*painter, *this, row, c, cell);
  }
}

}  // namespace tarnbeck
