/*
 * Reads and writes the typed cells of one report row and opens or closes its branch. The cells lie
 * in one block of the grid's arena, and an index is checked before a cell is touched, by At or in
 * GetKind itself, while SetFormat clamps its range instead. SetText, SetInteger and SetFloat
 * finish by telling the grid, which decides about repainting; the other setters ask for nothing.
 * Expand and Collapse first set flags through the branch and then have the grid rebuild its
 * visible-row list from them.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "base/date_time.h"
#include "base/error.h"
#include "grid/vr_tree.h"

namespace tarnbeck {
namespace {

constexpr const char* kCellRange = "Cell index out of range";

// A text cell keeps its text where a float would go, so a float setter leaves it alone.
void PutFloat(TVrCell& cell, double value) {
  if (!IsTextKind(cell.Kind)) cell.Float = value;
}

// What a float setter stored: nothing for a text cell.
double StoredFloat(const TVrCell& cell) { return IsTextKind(cell.Kind) ? 0 : cell.Float; }

// Room for count cells, not yet made.
TVrCell* NewCells(TVrArena& arena, int count) {
  // cellCount_ has 16 bits, so 65535 cells pass and 65536 throw, before any memory is taken.
  if (count > UINT16_MAX) throw TarnbeckError("Too many columns");
  return static_cast<TVrCell*>(arena.Allocate(sizeof(TVrCell) * static_cast<size_t>(count), alignof(TVrCell)));
}

}  // namespace

static_assert(std::is_trivially_destructible_v<TVrCell>, "the arena never destroys cells");

void TVrRowDestroy::operator()(TVrRow* row) const { row->~TVrRow(); }

// Height is one byte: a default of 300 becomes 255, and a negative one becomes 0, which hides the
// row.
TVrRow::TVrRow(TVrTree& tree, int level)
    : Height(static_cast<uint8_t>(std::clamp(tree.DefaultRowHeight, 0, 255))),
      level_(static_cast<uint8_t>(level)),
      cellCount_(static_cast<uint16_t>(tree.Columns().Count())),
      tree_(&tree),
      cells_(NewCells(tree.arena_, tree.Columns().Count())) {
  const TVrColumns& columns = tree.Columns();
  for (int c = 0; c < columns.Count(); ++c)
    new (&cells_[c]) TVrCell(columns.Items(c).Kind, columns.Items(c).DefaultFormat);
}

void TVrRow::AddCell(TVrCellKind kind) {
  // The block cannot grow in place, so the cells move to one that is a cell longer. The members
  // change only once it is filled, so a throw from NewCells leaves the row as it was. A reference
  // got from Cell earlier still points into the old block.
  TVrCell* const cells = NewCells(tree_->arena_, cellCount_ + 1);
  std::uninitialized_copy_n(cells_, cellCount_, cells);
  new (&cells[cellCount_]) TVrCell(kind, -1);
  cells_ = cells;  // the old cells stay in the arena until the rows are cleared
  ++cellCount_;
}

TVrCell& TVrRow::At(int c, const char* message) { return const_cast<TVrCell&>(std::as_const(*this).At(c, message)); }

const TVrCell& TVrRow::At(int c, const char* message) const {
  if (c < 0 || c >= CellCount()) throw TarnbeckError(message);
  return cells_[static_cast<size_t>(c)];
}

void TVrRow::SetText(int c, std::string_view text) { SetText(c, tree_->KeepText(text)); }

void TVrRow::SetText(int c, TVrCellText text) {
  TVrCell& cell = At(c, "Column index out of range (8)");
  // Text and number share their place, so a text put into a float cell would wreck its number.
  if (!IsFloatKind(cell.Kind)) cell.Text = text;
  tree_->RowChanged(*this);
}

void TVrRow::SetInteger(int c, int32_t value) {
  At(c, "Column index out of range (7)").Integer = value;
  tree_->RowChanged(*this);
}

void TVrRow::IncInteger(int c) {
  int32_t& value = At(c, "Column index out of range (3)").Integer;
  // The sum is made unsigned because signed overflow is undefined: 2147483647 becomes -2147483648.
  value = static_cast<int32_t>(static_cast<uint32_t>(value) + 1u);  // wraps as a 32-bit counter
}

void TVrRow::SetFloat(int c, double value) {
  PutFloat(At(c, "Column index out of range (6)"), value);
  tree_->RowChanged(*this);
}

void TVrRow::StoreFloat(int c, double value) { PutFloat(At(c, kCellRange), value); }

void TVrRow::SetCellKind(int c, TVrCellKind kind) {
  TVrCell& cell = At(c, "Column index out of range");
  cell.Integer = 0;
  cell.Float = 0;  // and no text
  cell.Kind = kind;
}

void TVrRow::SetChecked(int c, bool checked) { At(c, kCellRange).Checked = checked ? 1 : 0; }

void TVrRow::SetFormat(int16_t format, int first, int last) {
  const int lastCell = CellCount() - 1;
  first = std::max(first, 0);
  // With 5 cells, first 1 and last -1 format cells 1 to 4; first 7 sets last to 4, so the loop
  // never starts.
  if (last < 0 || last > lastCell || first > lastCell) last = lastCell;
  for (int c = first; c <= last; ++c) cells_[static_cast<size_t>(c)].Format = format;
}

void TVrRow::SetCellFormat(int c, int16_t format) {
  if (c < 0)
    SetFormat(format, 0, -1);
  else
    At(c, kCellRange).Format = format;
}

std::string TVrRow::GetText(int c) const {
  return CellText(At(c, "Column index out of range (4)"), tree_->GetLocale());
}

std::string TVrRow::GetDisplayText(int c) const {
  const TVrCell& cell = At(c, kCellRange);
  const TVrFormat* format = tree_->Formats().Find(cell.Format);
  return CellDisplayText(cell, tree_->GetLocale(), format != nullptr ? format->Precision : -1, tree_->ZerosAsBlank);
}

int32_t TVrRow::GetInteger(int c) const { return At(c, "Column index out of range (2)").Integer; }

double TVrRow::GetFloat(int c) const {
  const TVrCell& cell = At(c, "Column index out of range (1)");
  // An integer cell has its value in the other field, and a double holds 32 bits exactly. Text
  // cells give 0, so their text is never read as a number.
  if (cell.Kind == kVrInteger) return cell.Integer;
  return IsFloatKind(cell.Kind) ? cell.Float : 0;
}

double TVrRow::GetDate(int c) const { return WholeDays(StoredFloat(At(c, kCellRange))); }

double TVrRow::GetTime(int c) const {
  const double value = StoredFloat(At(c, kCellRange));
  return value - WholeDays(value);
}

double TVrRow::GetDateTime(int c) const { return StoredFloat(At(c, kCellRange)); }

TVrCellKind TVrRow::GetKind(int c) const {
  if (c < 0 || c >= CellCount()) throw TarnbeckError("Column index out of range [" + std::to_string(c) + "](5)");
  return cells_[static_cast<size_t>(c)].Kind;
}

int16_t TVrRow::GetCellFormat(int c) const { return At(c, kCellRange).Format; }

bool TVrRow::GetChecked(int c) const { return At(c, kCellRange).Checked != 0; }

const TVrRowArray& TVrRow::Children() const {
  static const TVrRowArray none;
  return children_ ? *children_ : none;
}

void TVrRow::CollapseBranch() {
  Expanded = false;
  for (const auto& child : Children())
    if (child->HasChildren()) child->CollapseBranch();
}

void TVrRow::ExpandBranch(int maxLevel) {
  // Closing the branch first shuts whatever was open below maxLevel. For a level-0 row and
  // maxLevel 1, the row and its level-1 children with sub-rows open, but 1 < 1 ends the recursion,
  // so level-2 rows show and stay closed.
  CollapseBranch();
  Expanded = true;
  for (const auto& child : Children()) {
    if (!child->HasChildren()) continue;
    child->Expanded = true;
    if (child->Level() < maxLevel) child->ExpandBranch(maxLevel);
  }
}

void TVrRow::Expand(int maxLevel) {
  ExpandBranch(maxLevel);
  // The list is rebuilt even under the update lock, where RequestLayout does nothing and EndUpdate
  // makes up for it.
  tree_->rows_.RebuildVisible();
  tree_->RequestLayout();
}

void TVrRow::Collapse() {
  CollapseBranch();
  tree_->rows_.RebuildVisible();
  tree_->RequestLayout();
}

}  // namespace tarnbeck
