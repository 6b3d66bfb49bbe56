// TVrTree: the report grid. Every report is one of these: builders declare its columns and fill
// rows of typed cells (sub-rows too), the list view paints it, the exporters read it back.
// No window code: where an operation would repaint, it asks an optional TVrTreeView.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/locale.h"
#include "grid/vr_arena.h"
#include "grid/vr_cell.h"
#include "grid/vr_format.h"

namespace tarnbeck {

class TVrRow;
class TVrTree;

constexpr int kVrDefaultColWidth = 64;  // new columns; also a double-clicked column divider

// Sort directions, also a column's SortState (0: unsorted).
constexpr int kVrSortDown = 1;  // numbers largest first, texts from A
constexpr int kVrSortUp = 2;    // numbers smallest first, texts from Z

enum TVrAlignment : uint8_t { kVrAlignLeft = 1, kVrAlignRight = 2, kVrAlignCenter = 3 };

// Behaviour switches, bit 0 first.
enum TVrTreeOption : uint8_t {
  vtoHorizLines,           // lines between rows
  vtoVertLines,            // lines between cells in LineColor (else in the cell's background)
  vtoHorizScroll,          // horizontal scroll bar allowed
  vtoVertScroll,           // vertical scroll bar allowed
  vtoMouseSizeHiddenCols,  // a hidden column can be widened again by dragging
  vtoEditing,              // a click on a check-box cell toggles it
  vtoSortOnTitleClick,     // a click on a column title runs TitleSort
};

class TVrTreeOptions {
 public:
  TVrTreeOptions(std::initializer_list<TVrTreeOption> options = {});
  bool Has(TVrTreeOption option) const { return (bits_ >> option & 1) != 0; }
  void Include(TVrTreeOption option) { bits_ |= static_cast<uint8_t>(1u << option); }
  void Exclude(TVrTreeOption option) { bits_ &= static_cast<uint8_t>(~(1u << option)); }
  uint8_t Bits() const { return bits_; }

 private:
  uint8_t bits_ = 0;
};

struct TVrColumn {
  int Width = kVrDefaultColWidth;  // pixels; 0 hides the column on screen (exports keep it)
  TVrCellKind Kind = kVrText;      // for new cells; also decides the sort and the alignment in HTML
  std::string Caption;
  TVrAlignment Alignment = kVrAlignLeft;
  int16_t DefaultFormat = -1;  // format index copied into new cells
  int SortState = 0;           // 0, kVrSortDown or kVrSortUp: the arrow shown; only TitleSort changes it

  // Also aligns right for kinds 2 to 8, 13, 14 and 16; otherwise the alignment stays.
  void SetKind(TVrCellKind kind);
};

class TVrColumns {
 public:
  explicit TVrColumns(TVrTree& tree) : tree_(tree) {}
  // Width 64, right-aligned for numeric kinds; every row, sub-rows included, gets a cell of the new
  // kind. The caller then sets Width.
  TVrColumn& Add(std::string caption, TVrCellKind kind);
  // Rows keep their cells: callers clear the rows first.
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  // index: 0 to Count() - 1.
  TVrColumn& Items(int index) { return *items_[Checked(index)]; }
  const TVrColumn& Items(int index) const { return *items_[Checked(index)]; }

 private:
  size_t Checked(int index) const {
    assert(index >= 0 && index < Count());
    return static_cast<size_t>(index);
  }

  TVrTree& tree_;
  std::vector<std::unique_ptr<TVrColumn>> items_;
};

// Rows live in their grid's arena: dropping one runs its destructor, and the memory comes back
// when the grid's rows are cleared.
struct TVrRowDestroy {
  void operator()(TVrRow* row) const;
};
using TVrRowPtr = std::unique_ptr<TVrRow, TVrRowDestroy>;
using TVrRowArray = std::vector<TVrRowPtr>;

// One row: a cell per column and its sub-rows. Created by TVrRows; freed with its parent or grid.
// Cell accessors but Cell throw TarnbeckError ("Column index out of range (n)", "Cell index out of
// range") when c is not a cell index, and then change nothing.
class TVrRow {
 public:
  // A cell per column of the grid, each with the column's kind and default format.
  TVrRow(TVrTree& tree, int level);
  TVrRow(const TVrRow&) = delete;
  TVrRow& operator=(const TVrRow&) = delete;

  int32_t ImageIndex = -1;  // image drawn before the first cell; -1 none
  int32_t Heading = 0;      // 1 on heading and group rows (exports set them in bold)
  uint8_t Height;           // pixels; 0 hides the row
  bool Expanded = false;    // sub-rows are on show only while set

 private:
  // Here, where they fill the gap before the pointers: a grid has up to hundreds of thousands of rows.
  uint8_t level_;
  uint16_t cellCount_ = 0;

 public:
  TVrTree& Tree() const { return *tree_; }
  int Level() const { return level_; }  // 0 for a top-level row
  int CellCount() const { return cellCount_; }
  // The cell itself; c: 0 to CellCount() - 1.
  const TVrCell& Cell(int c) const {
    assert(c >= 0 && c < CellCount());
    return cells_[static_cast<size_t>(c)];
  }

  // Setters must match the cell's kind (SetCellKind first to change it). SetText, SetInteger and
  // SetFloat repaint the row when it is in view and the grid is not locked.
  void SetText(int c, std::string_view text);  // kinds 10, 11
  void SetText(int c, TVrCellText text);       // a text this row's grid keeps (TVrTree::KeepText)
  void SetInteger(int c, int32_t value);       // kinds 2, 12
  void IncInteger(int c);
  void SetFloat(int c, double value);         // float kinds
  void StoreFloat(int c, double value);       // as SetFloat, never repaints
  void SetCellKind(int c, TVrCellKind kind);  // value back to 0; the format stays
  void SetChecked(int c, bool checked);
  // Cells first to last: first < 0 counts as 0, last < 0 or past the cells as the last cell; a
  // first past the cells formats nothing.
  void SetFormat(int16_t format, int first, int last);
  void SetCellFormat(int c, int16_t format);  // c < 0: every cell

  std::string GetText(int c) const;         // the text form
  std::string GetDisplayText(int c) const;  // what the list view paints
  int32_t GetInteger(int c) const;
  double GetFloat(int c) const;  // kind 2 gives its integer
  double GetDate(int c) const;   // whole-day part
  double GetTime(int c) const;   // fraction-of-day part
  double GetDateTime(int c) const;
  TVrCellKind GetKind(int c) const;
  int16_t GetCellFormat(int c) const;
  bool GetChecked(int c) const;

  bool HasChildren() const { return children_ && !children_->empty(); }
  int ChildCount() const { return children_ ? static_cast<int>(children_->size()) : 0; }
  // index: 0 to ChildCount() - 1.
  TVrRow& Child(int index) const {
    assert(index >= 0 && index < ChildCount());
    return *(*children_)[static_cast<size_t>(index)];
  }
  // Expands this row and every row with sub-rows down to maxLevel (999: the whole branch).
  void Expand(int maxLevel);
  // Collapses this row and every row of its branch.
  void Collapse();

 private:
  friend class TVrColumns;
  friend class TVrRows;
  friend class TVrTree;
  TVrCell& At(int c, const char* message);
  const TVrCell& At(int c, const char* message) const;
  void CollapseBranch();
  void ExpandBranch(int maxLevel);
  void AddCell(TVrCellKind kind);  // a new last cell, when a column is added
  // The sub-rows: an empty list for a row without any.
  const TVrRowArray& Children() const;

  TVrTree* tree_;
  TVrCell* cells_;                         // in the grid's arena
  std::unique_ptr<TVrRowArray> children_;  // made by the first AddChild: most rows have none
};

// The rows of a grid: the top-level rows, the visible-row list (the rows on show, in display
// order) and the update lock.
class TVrRows {
 public:
  explicit TVrRows(TVrTree& tree) : tree_(tree) {}
  // A top-level row. Not locked: the grid is refreshed as by EndUpdate.
  TVrRow& Add();
  // A sub-row; it is on show only once its parent is expanded.
  TVrRow& AddChild(TVrRow& parent);
  // Frees rows from the end or appends new ones; n < 0 counts as 0.
  void SetCount(int n);
  // Frees every row and every cell text of the grid (the arena's memory) and resets the view
  // position; the selected index stays.
  void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  TVrRow& Items(int index) const;  // "Index out of range (1)"
  int VisibleCount() const { return static_cast<int>(visible_.size()); }
  TVrRow& Visible(int index) const;  // "Index out of range (4)"
  // Set by the first AddChild until Clear: the first column shows expand buttons.
  bool HasSubRows() const { return hasSubRows_; }

 private:
  friend class TVrColumns;
  friend class TVrTree;
  friend class TVrRow;
  void RebuildVisible();
  TVrRowPtr NewRow(int level);

  TVrTree& tree_;
  TVrRowArray items_;
  std::vector<TVrRow*> visible_;
  bool locked_ = false;
  bool hasSubRows_ = false;
};

// What the desktop view keeps in the grid: its scroll position and how much fits.
struct TVrViewState {
  int LeftCol = 0;  // first column in view
  int TopRow = 0;   // index into the visible-row list of the first row in view
  int ColsInView = 0;
  int RowsInView = 0;
};

// The window that shows a grid. Requests only: they never change the grid's data.
class TVrTreeView {
 public:
  virtual ~TVrTreeView() = default;
  virtual void Invalidate() = 0;                     // repaint everything
  virtual void UpdateLayout() = 0;                   // recompute column positions, scroll ranges, rows in view
  virtual void InvalidateRow(int visibleIndex) = 0;  // repaint one row in view
  virtual void TreeDestroyed() = 0;                  // the tree is going: forget it
};

using TTabChangeEvent = std::function<void(TVrTree& sender, int newTab, bool& allowChange)>;
using TClickImageEvent = std::function<void(TVrTree& sender, int x, int y, TVrRow& row)>;
using TRowEvent = std::function<void(TVrTree& sender, TVrRow& row)>;
using TCellEvent = std::function<void(TVrTree& sender, TVrRow& row, int col)>;
// The handler may narrow the range row1..row2 about to be sorted.
using TBeforeSortEvent = std::function<void(TVrTree& sender, int col, int& row1, int& row2)>;

class TVrTree {
 public:
  // Ten text columns "Col 1" to "Col 10" (the first 80 wide) that every user clears first.
  TVrTree();
  ~TVrTree();  // tells its view, which may live on
  TVrTree(const TVrTree&) = delete;
  TVrTree& operator=(const TVrTree&) = delete;

  TVrColumns& Columns() { return columns_; }
  const TVrColumns& Columns() const { return columns_; }
  TVrRows& Rows() { return rows_; }
  const TVrRows& Rows() const { return rows_; }
  TVrFormats& Formats() { return formats_; }
  const TVrFormats& Formats() const { return formats_; }

  // Plain properties, read by the view.
  TVrTreeOptions Options{vtoHorizLines, vtoVertLines, vtoHorizScroll, vtoVertScroll, vtoMouseSizeHiddenCols};
  TVrColor LineColor = kVrSilver;
  bool ZerosAsBlank = false;      // numeric and date cells holding 0 are painted empty
  std::optional<TVrColor> Color;  // cell background without a format colour; none: the window colour
  TVrFont Font;
  bool HasTabSet = false;
  bool HelpCursorOverImage = true;
  int FixedRowHeight = 18;    // title row
  int DefaultRowHeight = 16;  // new rows; the view sets the font's character height + 5
  TVrViewState ViewState;

  // Row-number column width; 0 none, negative values stored as 0.
  int FixedColWidth() const { return fixedColWidth_; }
  void SetFixedColWidth(int width) { fixedColWidth_ = width < 0 ? 0 : width; }
  // Dates, times and numbers in cell texts; the C locale by default.
  const Locale& GetLocale() const { return locale_; }
  void SetLocale(const Locale& locale) { locale_ = locale; }
  // Not owned; null (the default) when no window shows the grid.
  void SetView(TVrTreeView* view) { view_ = view; }
  // A text for cells of this grid to share (TVrRow::SetText), kept until Rows().Clear().
  TVrCellText KeepText(std::string_view text) { return arena_.Keep(text); }

  TTabChangeEvent OnTabChange;
  TClickImageEvent OnClickImage;
  TRowEvent OnSelectedRowChange;
  TCellEvent OnCellEdited;
  TBeforeSortEvent OnBeforeSort;

  // Takes the other grid's look: options, colours, font, row heights, row-number column, locale and
  // formats. Rows, columns, view state, view and events stay.
  void CopyLook(const TVrTree& other);

  // The update lock, one flag: while it is set nothing is refreshed, repainted or selected.
  void BeginUpdate() { rows_.locked_ = true; }
  // Clears the lock, rebuilds the visible-row list and the layout and selects the first row.
  void EndUpdate();
  bool Updating() const { return rows_.locked_; }

  // Sorts the top-level rows by column col in a direction kVrSortDown or kVrSortUp (3 counts as
  // kVrSortDown). Numeric columns and text columns sort; others raise "Bad column type in sort".
  void SortRows(int col, int direction);
  // A click on a column title: steps the column's SortState and sorts by it, sub-rows down to
  // level 2 included.
  void TitleSort(int col);
  // The first top-level row whose text form in col is text (exact, case-sensitive), or null.
  TVrRow* FindRow(int col, std::string_view text) const;

  int SelectedIndex() const { return selectedIndex_; }
  TVrRow* SelectedRow() const;  // null when the index is outside the visible-row list
  // Clamps index to the visible-row list, stores it and fires OnSelectedRowChange (also when the
  // index did not change) unless locked or already inside that handler.
  void SelectRow(int index);

 private:
  friend class TVrColumns;
  friend class TVrRows;
  friend class TVrRow;
  void RequestLayout();      // layout and repaint, unless locked
  void RequestInvalidate();  // repaint, unless locked
  void RowChanged(const TVrRow& row);
  bool SortRange(TVrRowArray& rows, int left, int right, int col, int direction);  // false: nothing to sort
  void SortTree(TVrRowArray& rows, int col, int direction);

  TVrArena arena_;  // before the rows, which go first
  TVrColumns columns_{*this};
  TVrRows rows_{*this};
  TVrFormats formats_;
  Locale locale_ = Locale::C();
  TVrTreeView* view_ = nullptr;
  int fixedColWidth_ = 0;
  int selectedIndex_ = 0;
  bool inSelectionHandler_ = false;
};

}  // namespace tarnbeck
