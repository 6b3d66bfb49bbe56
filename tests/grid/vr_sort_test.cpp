/*
 * Checks the two ways a TVrTree orders its rows: SortRows takes a column and a direction and
 * reorders the top-level rows, while TitleSort also steps the column's SortState, sorts sub-rows
 * and selects the first row. Typically a test declares its columns, fills the rows, sorts, and
 * compares the text forms of a column with the expected order. Columns come first because
 * DeclareColumns clears the rows as well. One direction means opposite orders for the two kinds:
 * kVrSortDown runs numbers from large to small but texts from a to z.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "grid/vr_test_support.h"
#include "grid/vr_tree.h"

namespace tarnbeck {
namespace {

using namespace test;

using Texts = std::vector<std::string>;

// Rows of an integer and a text column, added under the lock.
void AddRows(TVrTree& grid, const std::vector<int>& numbers, const Texts& texts) {
  grid.BeginUpdate();
  for (size_t i = 0; i < numbers.size(); ++i) {
    TVrRow& row = grid.Rows().Add();
    row.SetInteger(0, numbers[i]);
    row.SetText(1, texts[i]);
  }
  // The end of the lock selects the first row and raises OnSelectedRowChange, so a test that
  // counts events attaches its handler after this call.
  grid.EndUpdate();
}

// Direction 3 gives the same order as kVrSortDown. Texts compare by byte value, so "B" (66) and
// "C" (67) come before "a" (97).
TEST(VrSort, NumbersAndTextsSortByDirection) {
  const struct {
    int Col;
    int Direction;
    Texts Order;
  } cases[] = {
      {0, kVrSortDown, {"5", "4", "3", "2", "1"}}, {0, kVrSortUp, {"1", "2", "3", "4", "5"}},
      {0, 3, {"5", "4", "3", "2", "1"}},           {1, kVrSortDown, {"B", "C", "a", "b", "c"}},  // case counts
      {1, kVrSortUp, {"c", "b", "a", "C", "B"}},
  };
  // The C collation, named or not, and one that is not installed all give byte order.
  for (const char* collation : {"", "C", "xx_NO_SUCH.locale"}) {
    for (const auto& k : cases) {
      TVrTree grid;
      Locale locale = Locale::C();
      locale.Collation = collation;
      grid.SetLocale(locale);
      DeclareColumns(grid, {kVrInteger, kVrText});
      AddRows(grid, {3, 1, 5, 2, 4}, {"b", "C", "a", "B", "c"});
      grid.SortRows(k.Col, k.Direction);
      EXPECT_EQ(ColumnTexts(grid, k.Col), k.Order) << collation << " " << k.Col << " " << k.Direction;
    }
  }
}

// As texts, "100.00" would come before "9.50"; by value 9.5 is the smallest. Durations and dates
// count in days, so 1.5 reads 36:00:00 and 90 / 86400.0 reads 0:01:30.
TEST(VrSort, NumericColumnsSortByValueNotByText) {
  const struct {
    TVrCellKind Kind;
    std::vector<double> Values;
    Texts Ascending;
  } cases[] = {
      {kVrNumber2, {10.25, 100, 9.5}, {"9.50", "10.25", "100.00"}},
      {kVrDuration, {1.5, 90 / 86400.0, 5 / 86400.0}, {"0:00:05", "0:01:30", "36:00:00"}},
      {kVrDate, {36900, 36809, 36810}, {"2000-10-10", "2000-10-11", "2001-01-09"}},
  };
  for (const auto& k : cases) {
    TVrTree grid;
    DeclareColumns(grid, {k.Kind});
    grid.BeginUpdate();
    for (const double value : k.Values) grid.Rows().Add().SetFloat(0, value);
    // The lock is still held here and holds back the refresh of the visible list; ColumnTexts
    // reads Rows().Items and so sees the new order anyway.
    grid.SortRows(0, kVrSortUp);
    EXPECT_EQ(ColumnTexts(grid, 0), k.Ascending) << int(k.Kind);
  }
}

TEST(VrSort, ColumnsWithoutAnOrderRaiseAndKeepTheRows) {
  // These are the kinds from 0 to 20 without 10 and the right-aligned kinds 2 to 8 and 13 to 16.
  for (const int kind : {0, 1, 9, 11, 12, 17, 18, 19, 20}) {
    TVrTree grid;
    DeclareColumns(grid, {kVrInteger, static_cast<TVrCellKind>(kind)});
    grid.BeginUpdate();
    for (const int n : {1, 3, 2}) grid.Rows().Add().SetInteger(0, n);
    EXPECT_EQ(ErrorOf([&] { grid.SortRows(1, kVrSortDown); }), "Bad column type in sort") << kind;
    EXPECT_EQ(ColumnTexts(grid, 0), (Texts{"1", "3", "2"})) << kind;
  }
}

TEST(VrSort, EqualKeysEndAsTheQuicksortLeavesThem) {
  // Three equal keys: the one pass swaps the outer two, unlike a stable sort.
  for (const int direction : {kVrSortDown, kVrSortUp}) {
    TVrTree grid;
    DeclareColumns(grid, {kVrInteger, kVrText});
    // The texts tell the three equal rows apart. Both directions must give c, b, a, so another
    // sort algorithm can fail here without misplacing a key.
    AddRows(grid, {7, 7, 7}, {"a", "b", "c"});
    grid.SortRows(0, direction);
    EXPECT_EQ(ColumnTexts(grid, 1), (Texts{"c", "b", "a"})) << direction;
  }
}

TEST(VrSort, ManyRowsWithManyTiesEndInOrder) {
  std::mt19937 random(42);
  std::vector<int> numbers(5000);
  Texts texts(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) {
    // 5000 rows share 50 numbers, about 100 rows to each, and at most 260 texts, so many equal
    // keys are certain.
    numbers[i] = static_cast<int>(random() % 50);
    texts[i] = std::string(1, static_cast<char>('a' + random() % 26)) + std::to_string(random() % 10);
  }
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger, kVrText});
  AddRows(grid, numbers, texts);

  grid.SortRows(0, kVrSortDown);
  std::vector<int> sorted;
  for (int i = 0; i < grid.Rows().Count(); ++i) sorted.push_back(grid.Rows().Items(i).GetInteger(0));
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  EXPECT_EQ(sorted, numbers);

  grid.SortRows(1, kVrSortDown);
  // std::sort puts strings in rising byte order, which for a text column is kVrSortDown.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(ColumnTexts(grid, 1), texts);
}

TEST(VrSort, BeforeSortSeesTheRangeAndMayNarrowIt) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger, kVrText});
  AddRows(grid, {5, 4, 3, 2, 1}, {"", "", "", "", ""});
  std::vector<int> seen;
  grid.OnBeforeSort = [&](TVrTree&, int col, int& row1, int& row2) {
    seen = {col, row1, row2};
    // The handler's references set the range that is sorted, both ends included: of 5, 4, 3, 2, 1
    // the rows 1 to 3 hold 4, 3, 2 and become 2, 3, 4.
    row1 = 1;
    row2 = 3;
  };
  grid.SortRows(0, kVrSortUp);
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 4}));
  EXPECT_EQ(ColumnTexts(grid, 0), (Texts{"5", "2", "3", "4", "1"}));
  // A range beyond the rows is kept to the rows.
  grid.OnBeforeSort = [](TVrTree&, int, int& row1, int& row2) {
    row1 = -10;
    row2 = 99;
  };
  grid.SortRows(0, kVrSortUp);
  EXPECT_EQ(ColumnTexts(grid, 0), (Texts{"1", "2", "3", "4", "5"}));
  // One row: nothing to sort, no event.
  seen.clear();
  grid.OnBeforeSort = [&](TVrTree&, int col, int&, int&) { seen = {col}; };
  grid.Rows().SetCount(1);
  grid.SortRows(0, kVrSortDown);
  EXPECT_TRUE(seen.empty());
}

TEST(VrSort, SortRowsLeavesSubRowsAndArrowsAndShowsTheNewOrder) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger});
  grid.BeginUpdate();
  for (const int n : {1, 3, 2}) grid.Rows().Add().SetInteger(0, n);
  TVrRow& first = grid.Rows().Items(0);
  // These sub-rows would turn from 1, 2 to 2, 1 if SortRows went below the top level.
  for (const int n : {1, 2}) grid.Rows().AddChild(first).SetInteger(0, n);
  first.Expand(999);
  grid.EndUpdate();
  TRecordingView view(grid);
  grid.SortRows(0, kVrSortDown);
  EXPECT_EQ(VisibleTexts(grid, 0), (Texts{"3", "2", "1", "1", "2"}));
  EXPECT_EQ(view.Invalidates, 1);
  EXPECT_EQ(grid.Columns().Items(0).SortState, 0);
  grid.BeginUpdate();
  // With the lock held the sort asks for no repaint, so the count stays at 1.
  grid.SortRows(0, kVrSortUp);
  EXPECT_EQ(view.Invalidates, 1);
}

TEST(VrSort, TitleClicksStepTheArrowAndSort) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger, kVrText});
  AddRows(grid, {3, 1, 2}, {"b", "c", "a"});
  int events = 0;
  grid.OnSelectedRowChange = [&](TVrTree&, TVrRow&) { ++events; };
  const struct {
    int Col;
    int State0;
    int State1;
    Texts Order;
  } clicks[] = {
      {0, 1, 0, {"3", "2", "1"}}, {0, 2, 0, {"1", "2", "3"}}, {0, 1, 0, {"3", "2", "1"}},
      {1, 0, 1, {"a", "b", "c"}}, {1, 0, 2, {"c", "b", "a"}},
  };
  // The clicks act on one grid, so the cases depend on their order: column 0 steps from 0 to 1, 2
  // and 1 again, then the click on column 1 clears it and starts its own arrow at 1.
  for (const auto& k : clicks) {
    events = 0;
    grid.SelectRow(2);
    events = 0;
    grid.TitleSort(k.Col);
    EXPECT_EQ(grid.Columns().Items(0).SortState, k.State0);
    EXPECT_EQ(grid.Columns().Items(1).SortState, k.State1);
    EXPECT_EQ(VisibleTexts(grid, k.Col), k.Order);
    EXPECT_EQ(grid.SelectedIndex(), 0);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(grid.Updating());
  }
}

TEST(VrSort, TitleSortSortsSubRowsDownToLevelTwo) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger});
  grid.BeginUpdate();
  // Each level below the top holds 1, 3, 2; the row 3 of it has the next level.
  const auto addLevel = [&grid](TVrRow& parent) -> TVrRow& {
    TVrRow* middle = nullptr;
    for (const int n : {1, 3, 2}) {
      TVrRow& child = grid.Rows().AddChild(parent);
      child.SetInteger(0, n);
      if (n == 3) middle = &child;
    }
    return *middle;
  };
  grid.Rows().Add().SetInteger(0, 1);
  grid.Rows().Add().SetInteger(0, 2);
  // The references are used again after the sort, so sorting must move rows within their lists
  // without moving the row objects.
  TVrRow& level1 = addLevel(grid.Rows().Items(0));
  TVrRow& level2 = addLevel(level1);
  addLevel(level2);
  grid.EndUpdate();
  grid.TitleSort(0);
  EXPECT_EQ(ColumnTexts(grid, 0), (Texts{"2", "1"}));
  EXPECT_EQ(ChildTexts(grid.Rows().Items(1), 0), (Texts{"3", "2", "1"}));
  EXPECT_EQ(ChildTexts(level1, 0), (Texts{"3", "2", "1"}));
  EXPECT_EQ(ChildTexts(level2, 0), (Texts{"1", "3", "2"}));  // level 3 keeps its order
}

TEST(VrSort, AFailedTitleSortStillEndsTheUpdate) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger, kVrMarkup});
  AddRows(grid, {1, 3, 2}, {"x", "y", "z"});
  TRecordingView view(grid);
  int events = 0;
  grid.OnSelectedRowChange = [&](TVrTree&, TVrRow&) { ++events; };
  EXPECT_EQ(ErrorOf([&] { grid.TitleSort(1); }), "Bad column type in sort");
  // The arrow steps before the sort raises and stays stepped; the lock, the event and the repaint
  // are still settled on the way out.
  EXPECT_EQ(grid.Columns().Items(1).SortState, 1);
  EXPECT_FALSE(grid.Updating());
  EXPECT_EQ(events, 1);
  EXPECT_EQ(view.Invalidates, 1);
  EXPECT_EQ(VisibleTexts(grid, 0), (Texts{"1", "3", "2"}));
}

TEST(VrSort, TitleSortWithoutRowsOnlyStepsTheArrow) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger, kVrText});
  // Starts with an arrow on the other column, to show that it is cleared even with nothing to
  // sort. With no row to select, no event follows.
  grid.Columns().Items(1).SortState = 2;
  int events = 0;
  grid.OnSelectedRowChange = [&](TVrTree&, TVrRow&) { ++events; };
  grid.TitleSort(0);
  EXPECT_EQ(grid.Columns().Items(0).SortState, 1);
  EXPECT_EQ(grid.Columns().Items(1).SortState, 0);
  EXPECT_EQ(events, 0);
}

TEST(VrSort, AColumnOutsideTheGridIsAnError) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger, kVrText});
  AddRows(grid, {1, 2}, {"a", "b"});
  EXPECT_EQ(ErrorOf([&] { grid.SortRows(2, kVrSortDown); }), "Column index out of range");
  EXPECT_EQ(ErrorOf([&] { grid.TitleSort(-1); }), "Column index out of range");
}

}  // namespace
}  // namespace tarnbeck
