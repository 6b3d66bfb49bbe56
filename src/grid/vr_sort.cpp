// Sorting the rows of the report grid.
#include <algorithm>
#include <string>
#include <vector>

#include "base/error.h"
#include "grid/vr_tree.h"

namespace tarnbeck {
namespace {

// Quicksort with the middle key as pivot, recursion on the left part and a loop on the right.
// Rows with equal keys end in whatever order this procedure leaves them, so it stays exactly as
// it is for reports to keep their order. keys[k] belongs to rows[k] and moves with it.
template <typename Key, typename Before>
void QuickSort(TVrRowArray& rows, std::vector<Key>& keys, int left, int right, const Before& before) {
  const auto key = [&keys](int k) -> const Key& { return keys[static_cast<size_t>(k)]; };
  int i = left;
  do {
    i = left;
    int j = right;
    const Key pivot = key((left + right) / 2);
    do {
      while (before(key(i), pivot)) ++i;
      while (before(pivot, key(j))) --j;
      if (i <= j) {
        std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
        std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (left < j) QuickSort(rows, keys, left, j, before);
    left = i;
  } while (i < right);
}

}  // namespace

bool TVrTree::SortRange(TVrRowArray& rows, int left, int right, int col, int direction) {
  if (right <= left) return false;
  if (OnBeforeSort) {
    const TBeforeSortEvent handler = OnBeforeSort;  // the handler may replace itself
    handler(*this, col, left, right);
    // Whatever the handler made of the range, it stays inside the array.
    left = std::max(left, 0);
    right = std::min(right, static_cast<int>(rows.size()) - 1);
    if (right <= left) return false;
  }
  if (col < 0 || col >= columns_.Count()) throw TarnbeckError("Column index out of range");
  const TVrCellKind kind = columns_.Items(col).Kind;
  const bool down = direction != kVrSortUp;
  if (IsNumericKind(kind)) {
    std::vector<double> keys(rows.size());
    for (int k = left; k <= right; ++k) keys[static_cast<size_t>(k)] = rows[static_cast<size_t>(k)]->GetFloat(col);
    if (down)
      QuickSort(rows, keys, left, right, [](double a, double b) { return a > b; });
    else
      QuickSort(rows, keys, left, right, [](double a, double b) { return a < b; });
  } else if (kind == kVrText) {
    std::vector<std::string> keys(rows.size());
    for (int k = left; k <= right; ++k) keys[static_cast<size_t>(k)] = rows[static_cast<size_t>(k)]->GetText(col);
    const TextCollator collator(locale_);
    if (down)
      QuickSort(rows, keys, left, right,
                [&collator](const std::string& a, const std::string& b) { return collator.Compare(a, b) < 0; });
    else
      QuickSort(rows, keys, left, right,
                [&collator](const std::string& a, const std::string& b) { return collator.Compare(a, b) > 0; });
  } else {
    throw TarnbeckError("Bad column type in sort");
  }
  return true;
}

void TVrTree::SortRows(int col, int direction) {
  if (!SortRange(rows_.items_, 0, rows_.Count() - 1, col, direction) || Updating()) return;
  // The list on show follows the new order at once.
  rows_.RebuildVisible();
  RequestInvalidate();
}

void TVrTree::SortTree(TVrRowArray& rows, int col, int direction) {
  for (const auto& row : rows)
    if (row->HasChildren()) SortTree(*row->children_, col, direction);
  // Deeper levels keep the order their builder gave them.
  if (!rows.empty() && rows.front()->Level() <= 2)
    SortRange(rows, 0, static_cast<int>(rows.size()) - 1, col, direction);
}

void TVrTree::TitleSort(int col) {
  if (col < 0 || col >= columns_.Count()) throw TarnbeckError("Column index out of range");
  TVrColumn& column = columns_.Items(col);
  if (column.SortState == 0) {
    for (int c = 0; c < columns_.Count(); ++c) columns_.Items(c).SortState = 0;
    column.SortState = kVrSortDown;
  } else {
    column.SortState = column.SortState == kVrSortDown ? kVrSortUp : kVrSortDown;
  }
  if (rows_.Count() == 0) return;
  BeginUpdate();
  try {
    SortTree(rows_.items_, col, column.SortState);
  } catch (...) {
    EndUpdate();  // the grid paints again; the error still reaches the user
    throw;
  }
  EndUpdate();
}

}  // namespace tarnbeck
