/*
 * Keeps the grid's columns, rows, visible-row list and selection in step. The rows form a tree,
 * and RebuildVisible derives from it the flat list that selection and row repaints index into.
 * While the lock is set, requests to the view and the selection event are dropped, not queued, so
 * BeginUpdate has to be followed by EndUpdate, which refreshes everything at once. The lock is a
 * flag and not a counter: one EndUpdate ends any number of BeginUpdate calls.
 */
#include "grid/vr_tree.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/error.h"

namespace tarnbeck {

TVrTreeOptions::TVrTreeOptions(std::initializer_list<TVrTreeOption> options) {
  for (const TVrTreeOption option : options) Include(option);
}

void TVrColumn::SetKind(TVrCellKind kind) {
  Kind = kind;
  // Cells already made keep their old kind, and a change from a numeric kind to text does not turn
  // the alignment back to left.
  if (IsNumericKind(kind) && kind != kVrDuration) Alignment = kVrAlignRight;
}

TVrColumn& TVrColumns::Add(std::string caption, TVrCellKind kind) {
  auto column = std::make_unique<TVrColumn>();
  column->Kind = kind;
  column->Caption = std::move(caption);
  column->Alignment = IsNumericKind(kind) ? kVrAlignRight : kVrAlignLeft;
  // The lambda takes itself as an argument because it cannot name itself. It also enters collapsed
  // rows: a row left out would be a cell short, and its accessors would throw for the new column.
  const auto widen = [kind](const auto& self, const TVrRowArray& rows) -> void {
    for (const auto& row : rows) {
      row->AddCell(kind);
      self(self, row->Children());
    }
  };
  widen(widen, tree_.rows_.items_);
  TVrColumn& added = *items_.emplace_back(std::move(column));
  tree_.RequestLayout();
  return added;
}

TVrRowPtr TVrRows::NewRow(int level) {
  // The row is built in place in arena memory, so it must never meet a plain delete; the pointer's
  // deleter runs just the destructor.
  void* const place = tree_.arena_.Allocate(sizeof(TVrRow), alignof(TVrRow));
  return TVrRowPtr(new (place) TVrRow(tree_, level));
}

TVrRow& TVrRows::Add() {
  TVrRow& row = *items_.emplace_back(NewRow(0));
  // Without the lock each Add rebuilds the whole list and selects the first row again, so take the
  // lock before adding many rows.
  if (!locked_) tree_.EndUpdate();
  return row;
}

TVrRow& TVrRows::AddChild(TVrRow& parent) {
  hasSubRows_ = true;
  if (!parent.children_) parent.children_ = std::make_unique<TVrRowArray>();
  return *parent.children_->emplace_back(NewRow(parent.Level() + 1));
}

void TVrRows::SetCount(int n) {
  const size_t count = static_cast<size_t>(std::max(n, 0));
  const bool freeing = count < items_.size();
  while (items_.size() > count) items_.pop_back();
  while (items_.size() < count) items_.push_back(NewRow(0));
  // Even under the lock the list must not keep rows that are gone.
  if (!locked_ || freeing) RebuildVisible();
  tree_.RequestInvalidate();
}

void TVrRows::Clear() {
  // The order matters: visible_ points into the rows, and the rows' destructors run in arena
  // memory, so the arena is cleared after both.
  visible_.clear();
  items_.clear();
  tree_.arena_.Clear();
  hasSubRows_ = false;
  tree_.ViewState.LeftCol = 0;
  tree_.ViewState.TopRow = 0;
  tree_.ViewState.RowsInView = 0;
}

TVrRow& TVrRows::Items(int index) const {
  if (index < 0 || index >= Count()) throw TarnbeckError("Index out of range (1)");
  return *items_[static_cast<size_t>(index)];
}

TVrRow& TVrRows::Visible(int index) const {
  if (index < 0 || index >= VisibleCount()) throw TarnbeckError("Index out of range (4)");
  return *visible_[static_cast<size_t>(index)];
}

void TVrRows::RebuildVisible() {
  visible_.clear();
  const auto walk = [this](const auto& self, const TVrRowArray& rows) -> void {
    for (const auto& row : rows) {
      visible_.push_back(row.get());
      // A parent comes before its sub-rows. A closed row hides its whole branch, even where rows
      // further down are expanded.
      if (row->Expanded) self(self, row->Children());
    }
  };
  walk(walk, items_);
}

TVrTree::TVrTree() {
  for (int i = 1; i <= 10; ++i)
    columns_.Add("Col " + std::to_string(i), kVrText).Width = i == 1 ? 80 : kVrDefaultColWidth;
}

TVrTree::~TVrTree() {
  if (view_ != nullptr) view_->TreeDestroyed();
}

void TVrTree::CopyLook(const TVrTree& other) {
  Options = other.Options;
  LineColor = other.LineColor;
  ZerosAsBlank = other.ZerosAsBlank;
  Color = other.Color;
  Font = other.Font;
  HasTabSet = other.HasTabSet;
  HelpCursorOverImage = other.HelpCursorOverImage;
  FixedRowHeight = other.FixedRowHeight;
  DefaultRowHeight = other.DefaultRowHeight;
  fixedColWidth_ = other.fixedColWidth_;
  locale_ = other.locale_;
  formats_.CopyFrom(other.formats_);
}

void TVrTree::EndUpdate() {
  rows_.locked_ = false;
  if (ViewState.TopRow < 0 && rows_.Count() > 0) ViewState.TopRow = 0;
  // The layout needs the new list, and SelectRow needs the lock off to fire its event. The repaint
  // comes last to show what the handler changed, and view_ is tested again because the handler may
  // have replaced it.
  rows_.RebuildVisible();
  if (view_ != nullptr) view_->UpdateLayout();
  SelectRow(0);
  if (view_ != nullptr) view_->Invalidate();
}

TVrRow* TVrTree::FindRow(int col, std::string_view text) const {
  for (const auto& row : rows_.items_)
    if (row->GetText(col) == text) return row.get();
  return nullptr;
}

TVrRow* TVrTree::SelectedRow() const {
  return selectedIndex_ >= 0 && selectedIndex_ < rows_.VisibleCount()
             ? rows_.visible_[static_cast<size_t>(selectedIndex_)]
             : nullptr;
}

void TVrTree::SelectRow(int index) {
  // With 5 rows on show, 9 becomes 4 and -3 becomes 0. An empty list gives -1, for which
  // SelectedRow returns null.
  selectedIndex_ = std::min(std::max(index, 0), rows_.VisibleCount() - 1);
  TVrRow* row = SelectedRow();
  if (row == nullptr || rows_.Count() == 0 || Updating() || inSelectionHandler_ || !OnSelectedRowChange) return;
  // The handler runs under the lock, so that what it changes does not select again.
  struct Unlock {
    TVrTree& Tree;
    ~Unlock() {
      Tree.rows_.locked_ = false;
      Tree.inSelectionHandler_ = false;
    }
  } unlock{*this};
  // Both flags are needed: a handler that calls EndUpdate clears the lock, and the SelectRow in
  // there would fire the handler again. They are set after the guard exists, so a throwing handler
  // resets them too.
  rows_.locked_ = true;
  inSelectionHandler_ = true;
  const TRowEvent handler = OnSelectedRowChange;  // the handler may replace itself
  handler(*this, *row);
}

void TVrTree::RequestLayout() {
  if (view_ == nullptr || Updating()) return;
  view_->UpdateLayout();
  view_->Invalidate();
}

void TVrTree::RequestInvalidate() {
  if (view_ != nullptr && !Updating()) view_->Invalidate();
}

void TVrTree::RowChanged(const TVrRow& row) {
  if (view_ == nullptr || Updating()) return;
  // The rows in view, and the one partly shown below them.
  const int first = std::max(ViewState.TopRow, 0);
  // TopRow 10 with 20 rows in view searches rows 10 to 30, so a change elsewhere in a long grid
  // costs no full search.
  const int last = std::min(ViewState.TopRow + ViewState.RowsInView, rows_.VisibleCount() - 1);
  for (int i = first; i <= last; ++i) {
    if (rows_.visible_[static_cast<size_t>(i)] == &row) {
      view_->InvalidateRow(i);
      return;
    }
  }
}

}  // namespace tarnbeck
