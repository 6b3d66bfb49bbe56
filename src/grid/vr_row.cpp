#include <algorithm>
#include <utility>

#include "base/date_time.h"
#include "base/error.h"
#include "grid/vr_tree.h"

namespace tarnbeck {
namespace {

constexpr const char* kCellRange = "Cell index out of range";

}  // namespace

TVrRow::TVrRow(TVrTree& tree, int level)
    : Height(static_cast<uint8_t>(std::clamp(tree.DefaultRowHeight, 0, 255))),
      tree_(&tree),
      level_(static_cast<uint8_t>(level)) {
  const TVrColumns& columns = tree.Columns();
  cells_.reserve(static_cast<size_t>(columns.Count()));
  for (int c = 0; c < columns.Count(); ++c) cells_.emplace_back(columns.Items(c).Kind, columns.Items(c).DefaultFormat);
}

TVrCell& TVrRow::At(int c, const char* message) { return const_cast<TVrCell&>(std::as_const(*this).At(c, message)); }

const TVrCell& TVrRow::At(int c, const char* message) const {
  if (c < 0 || c >= CellCount()) throw TarnbeckError(message);
  return cells_[static_cast<size_t>(c)];
}

void TVrRow::SetText(int c, std::string_view text) {
  TVrCell& cell = At(c, "Column index out of range (8)");
  cell.Text = TVrCellText(text);
  tree_->RowChanged(*this);
}

void TVrRow::SetInteger(int c, int32_t value) {
  At(c, "Column index out of range (7)").Integer = value;
  tree_->RowChanged(*this);
}

void TVrRow::IncInteger(int c) {
  int32_t& value = At(c, "Column index out of range (3)").Integer;
  value = static_cast<int32_t>(static_cast<uint32_t>(value) + 1u);  // wraps as a 32-bit counter
}

void TVrRow::SetFloat(int c, double value) {
  At(c, "Column index out of range (6)").Float = value;
  tree_->RowChanged(*this);
}

void TVrRow::StoreFloat(int c, double value) { At(c, kCellRange).Float = value; }

void TVrRow::SetCellKind(int c, TVrCellKind kind) {
  TVrCell& cell = At(c, "Column index out of range");
  cell.Text = {};
  cell.Integer = 0;
  cell.Float = 0;
  cell.Kind = kind;
}

void TVrRow::SetChecked(int c, bool checked) { At(c, kCellRange).Checked = checked ? 1 : 0; }

void TVrRow::SetFormat(int16_t format, int first, int last) {
  const int lastCell = CellCount() - 1;
  first = std::max(first, 0);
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
  if (cell.Kind == kVrInteger) return cell.Integer;
  return IsFloatKind(cell.Kind) ? cell.Float : 0;
}

double TVrRow::GetDate(int c) const { return WholeDays(At(c, kCellRange).Float); }

double TVrRow::GetTime(int c) const {
  const double value = At(c, kCellRange).Float;
  return value - WholeDays(value);
}

double TVrRow::GetDateTime(int c) const { return At(c, kCellRange).Float; }

TVrCellKind TVrRow::GetKind(int c) const {
  if (c < 0 || c >= CellCount()) throw TarnbeckError("Column index out of range [" + std::to_string(c) + "](5)");
  return cells_[static_cast<size_t>(c)].Kind;
}

int16_t TVrRow::GetCellFormat(int c) const { return At(c, kCellRange).Format; }

bool TVrRow::GetChecked(int c) const { return At(c, kCellRange).Checked != 0; }

void TVrRow::CollapseBranch() {
  Expanded = false;
  for (const auto& child : children_)
    if (child->HasChildren()) child->CollapseBranch();
}

void TVrRow::ExpandBranch(int maxLevel) {
  CollapseBranch();
  Expanded = true;
  for (const auto& child : children_) {
    if (!child->HasChildren()) continue;
    child->Expanded = true;
    if (child->Level() < maxLevel) child->ExpandBranch(maxLevel);
  }
}

void TVrRow::Expand(int maxLevel) {
  ExpandBranch(maxLevel);
  tree_->rows_.RebuildVisible();
  tree_->RequestLayout();
}

void TVrRow::Collapse() {
  CollapseBranch();
  tree_->rows_.RebuildVisible();
  tree_->RequestLayout();
}

}  // namespace tarnbeck
