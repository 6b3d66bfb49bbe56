/*
 * Presents the tree's visible-row list to Qt as a flat table, reading texts, check states and
 * captions from the tree on demand. The model keeps no rows of its own, so changes to the list
 * have to be announced: ToggleExpanded brackets one branch with insert or remove calls, RowChanged
 * reports one row, and Reload resets everything.
 */
#include "ui/vr_grid_model.h"

#include "grid/vr_markup.h"
#include "ui/text_decode.h"
#include "ui/vr_cell_painter.h"

namespace tarnbeck {
namespace {

// How many rows of a branch are on show below its root when the root is expanded.
int ShownBelow(const TVrRow& row) {
  int count = 0;
  for (int i = 0; i < row.ChildCount(); ++i) {
    const TVrRow& child = row.Child(i);
    // Three children, one of them expanded over two rows of its own, give 5; a collapsed child
    // counts as 1 whatever is below it.
    count += 1 + (child.Expanded ? ShownBelow(child) : 0);
  }
  return count;
}

}  // namespace

QString CellReadText(const TVrRow& row, int col) {
  if (row.GetKind(col) != kVrMarkup) return DecodeText(row.GetDisplayText(col));
  const std::string raw = row.GetText(col);
  std::string plain;
  for (const TVrMarkupPiece& piece : ParseMarkup(raw, row.Tree().GetLocale().DecimalSeparator)) {
    // Pieces other than plain text get a space before them, so that a screen reader does not run
    // them into the preceding word.
    if (!plain.empty() && piece.Kind != TVrMarkupPiece::kText) plain += ' ';
    plain += piece.Text;
  }
  // The encoding is judged by the whole raw text, not by what is left once the markup is removed.
  return DecodeTextAs(plain, IsValidUtf8(raw));
}

void TVrGridModel::SetTree(TVrTree* tree) {
  beginResetModel();
  tree_ = tree;
  endResetModel();
}

int TVrGridModel::rowCount(const QModelIndex& parent) const {
  return tree_ == nullptr || parent.isValid() ? 0 : tree_->Rows().VisibleCount();
}

int TVrGridModel::columnCount(const QModelIndex& parent) const {
  return tree_ == nullptr || parent.isValid() ? 0 : tree_->Columns().Count();
}

QVariant TVrGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TVrRow& row = RowAt(index.row());
  const int col = index.column();
  // Rows can have fewer cells than there are columns; the rest read as empty.
  if (col >= row.CellCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return CellReadText(row, col);
    case Qt::CheckStateRole:
      if (row.GetKind(col) != kVrCheckBox) return {};
      return row.GetChecked(col) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(CellAlignment(tree_->Columns().Items(col).Alignment));
    case Qt::AccessibleDescriptionRole:
      if (col != 0 || !row.HasChildren()) return {};
      return row.Expanded ? tr("expanded, %n sub-rows", nullptr, row.ChildCount())
                          : tr("collapsed, %n sub-rows", nullptr, row.ChildCount());
    default:
      return {};
  }
}

QVariant TVrGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const TVrColumn& column = tree_->Columns().Items(section);
  switch (role) {
    case Qt::DisplayRole:
      return DecodeText(column.Caption);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(CellAlignment(column.Alignment));
    default:
      return {};
  }
}

void TVrGridModel::Reload() {
  beginResetModel();
  endResetModel();
}

void TVrGridModel::ToggleExpanded(int visibleIndex) {
  TVrRow& row = RowAt(visibleIndex);
  // Counted from the children, so it gives the same number whether the row is open or closed.
  const int shown = ShownBelow(row);
  // Qt's insert and remove calls need at least one row, so here the flag just flips.
  if (shown == 0) {
    row.Expanded = !row.Expanded;
    return;
  }
  // Row 4 with 3 rows on show below it announces rows 5 to 7.
  if (row.Expanded)
    beginRemoveRows({}, visibleIndex + 1, visibleIndex + shown);
  else
    beginInsertRows({}, visibleIndex + 1, visibleIndex + shown);
  // Flag and visible-row list have to change between the begin and end calls, as Qt expects the
  // row count to differ by the announced number when the end call comes.
  const bool expanding = !row.Expanded;
  row.Expanded = expanding;
  // The same count keeps every row and rebuilds the visible-row list from the Expanded flags.
  tree_->Rows().SetCount(tree_->Rows().Count());
  if (expanding)
    endInsertRows();
  else
    endRemoveRows();
}

void TVrGridModel::RowChanged(int visibleIndex) {
  if (visibleIndex < 0 || visibleIndex >= rowCount()) return;
  emit dataChanged(index(visibleIndex, 0), index(visibleIndex, columnCount() - 1));
}

}  // namespace tarnbeck
