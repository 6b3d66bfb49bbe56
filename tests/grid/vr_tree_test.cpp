/*
 * Checks a TVrTree apart from sorting: its columns, the typed cells of its rows, the visible-row
 * list, the selection and the update lock. A new grid has ten text columns, so tests that need
 * other kinds call DeclareColumns first, which clears rows and columns. Between BeginUpdate and
 * EndUpdate changes gather without selection events or repaints; EndUpdate then refreshes the
 * visible list, selects the first row and asks the view for one layout and one repaint. Adding a
 * row outside the lock does all this at once, so a TRecordingView is attached after the setup
 * where only later calls should count.
 */
#include "grid/vr_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "grid/vr_test_support.h"

namespace tarnbeck {
namespace {

using namespace test;

// Top-level rows of one integer column holding 1..count, added under the lock.
void AddNumberedRows(TVrTree& grid, int count) {
  grid.BeginUpdate();
  // The row at index i - 1 holds i, which is how later tests tell rows apart; column 0 must be an
  // integer column.
  for (int i = 1; i <= count; ++i) grid.Rows().Add().SetInteger(0, i);
  grid.EndUpdate();
}

TEST(VrTree, NewGridHasTenTextColumnsAndTheDefaultSwitches) {
  TVrTree grid;
  ASSERT_EQ(grid.Columns().Count(), 10);
  EXPECT_EQ(grid.Columns().Items(0).Caption, "Col 1");
  EXPECT_EQ(grid.Columns().Items(0).Width, 80);
  EXPECT_EQ(grid.Columns().Items(9).Caption, "Col 10");
  EXPECT_EQ(grid.Columns().Items(9).Width, 64);
  EXPECT_EQ(grid.Columns().Items(9).Kind, kVrText);
  EXPECT_EQ(grid.Options.Bits(), 0x1F);  // lines, scroll bars and resizing hidden columns
  grid.SetFixedColWidth(-5);
  EXPECT_EQ(grid.FixedColWidth(), 0);
}

TEST(VrColumns, NumericKindsAreAlignedRight) {
  for (int k = 0; k <= 20; ++k) {
    const auto kind = static_cast<TVrCellKind>(k);
    const bool numeric = (k >= 2 && k <= 8) || (k >= 13 && k <= 16);
    TVrTree grid;
    // Add appends an eleventh column to the new grid, so Items(0) below is still a default text
    // column on which SetKind can be tried.
    EXPECT_EQ(grid.Columns().Add("x", kind).Alignment, numeric ? kVrAlignRight : kVrAlignLeft) << k;
    // SetKind aligns right for the same kinds but durations, and leaves the rest alone.
    TVrColumn& column = grid.Columns().Items(0);
    column.Alignment = kVrAlignCenter;
    column.SetKind(kind);
    EXPECT_EQ(column.Kind, kind);
    EXPECT_EQ(column.Alignment, numeric && k != 15 ? kVrAlignRight : kVrAlignCenter) << k;
  }
}

TEST(VrColumns, AddGivesEveryRowACellOfTheNewKind) {
  TVrTree grid;
  DeclareColumns(grid, {kVrText});
  grid.Columns().Items(0).DefaultFormat = 2;
  grid.BeginUpdate();
  TVrRow& top = grid.Rows().Add();
  TVrRow& child = grid.Rows().AddChild(top);
  TVrRow& grandChild = grid.Rows().AddChild(child);
  child.SetText(0, "kept");
  // DefaultFormat is set after Add has given the existing rows their new cell, so those cells hold
  // -1 and rows added later start with 1. Column 0 had its default before the first row was added,
  // hence the 2 in all three rows.
  grid.Columns().Add("n", kVrInteger).DefaultFormat = 1;
  EXPECT_EQ(child.GetText(0), "kept");
  for (const TVrRow* row : {&top, &child, &grandChild}) {
    ASSERT_EQ(row->CellCount(), 2);
    EXPECT_EQ(row->GetCellFormat(0), 2);
    EXPECT_EQ(row->GetKind(1), kVrInteger);
    EXPECT_EQ(row->GetCellFormat(1), -1);
  }
  EXPECT_EQ(child.Level(), 1);
  EXPECT_EQ(grandChild.Level(), 2);
  EXPECT_EQ(grid.Rows().Add().GetCellFormat(1), 1);  // new rows take the default format
}

TEST(VrRow, CellsKeepWhatTheSettersStore) {
  TVrTree grid;
  DeclareColumns(grid, {kVrText, kVrInteger, kVrDateTime, kVrCheckBox, kVrNumber2});
  TVrRow& row = grid.Rows().Add();
  EXPECT_EQ(row.Height, 16);
  EXPECT_EQ(row.ImageIndex, -1);
  row.SetText(0, "first");
  row.SetText(0, "second");
  EXPECT_EQ(row.GetText(0), "second");
  row.SetInteger(1, 41);
  row.IncInteger(1);
  EXPECT_EQ(row.GetInteger(1), 42);
  EXPECT_EQ(row.GetFloat(1), 42.0);
  row.SetInteger(1, INT32_MAX);
  // Incrementing the largest integer wraps round to the smallest and raises nothing.
  row.IncInteger(1);
  EXPECT_EQ(row.GetInteger(1), INT32_MIN);
  // The whole part is the date and the fraction the time of day: 36809.75 gives 36809 and 0.75,
  // which is 18:00.
  row.SetFloat(2, 36809.75);
  EXPECT_EQ(row.GetDate(2), 36809);
  EXPECT_EQ(row.GetTime(2), 0.75);
  EXPECT_EQ(row.GetDateTime(2), 36809.75);
  row.SetChecked(3, true);
  EXPECT_TRUE(row.GetChecked(3));
  EXPECT_EQ(row.GetText(3), "True");
  row.StoreFloat(4, 2.5);
  EXPECT_EQ(row.GetFloat(4), 2.5);
}

// A cell holds a text or a float in the same place: a setter of the other kind must not spoil it.
TEST(VrRow, ACellKeepsTheValueOfItsKindWhateverTheOtherSettersDo) {
  TVrTree grid;
  DeclareColumns(grid, {kVrText, kVrDateTime, kVrText});
  TVrRow& row = grid.Rows().Add();
  row.SetText(0, "a text");
  // On a text cell both float setters do nothing and the float getters give 0, instead of reading
  // the stored text as a number.
  row.SetFloat(0, 1.5);
  row.StoreFloat(0, 2.5);
  EXPECT_EQ(row.GetText(0), "a text");
  EXPECT_EQ(row.GetFloat(0), 0);
  EXPECT_EQ(row.GetDateTime(0), 0);
  row.SetFloat(1, 36809.75);
  row.SetText(1, "not a date");
  EXPECT_EQ(row.GetDateTime(1), 36809.75);
  // One kept text, shown by cells of several rows.
  const TVrCellText shared = grid.KeepText("shared");
  row.SetText(2, shared);
  // The first row is read again after this Add, so adding rows must not move the row objects
  // already there.
  grid.Rows().Add().SetText(2, shared);
  EXPECT_EQ(grid.Rows().Items(1).GetText(2), "shared");
  EXPECT_EQ(row.GetText(2), "shared");
}

TEST(VrRow, SetCellKindClearsTheValueAndKeepsTheFormat) {
  TVrTree grid;
  DeclareColumns(grid, {kVrText});
  TVrRow& row = grid.Rows().Add();
  row.SetText(0, "x");
  row.SetCellFormat(0, 1);
  // A change of kind starts the cell from the new kind's empty value: "x" becomes 0, and going
  // back to text gives an empty text and not "x".
  row.SetCellKind(0, kVrInteger);
  EXPECT_EQ(row.GetKind(0), kVrInteger);
  EXPECT_EQ(row.GetText(0), "0");
  EXPECT_EQ(row.GetCellFormat(0), 1);
  row.SetCellKind(0, kVrText);
  EXPECT_EQ(row.GetText(0), "");
}

TEST(VrRow, RangeErrorsCarryTheirMessages) {
  TVrTree grid;  // rows of ten cells
  TVrRow& row = grid.Rows().Add();
  const struct {
    const char* Name;
    std::function<void(int)> Call;
    const char* Message;
  } cases[] = {
      {"SetText", [&](int c) { row.SetText(c, "x"); }, "Column index out of range (8)"},
      {"SetInteger", [&](int c) { row.SetInteger(c, 1); }, "Column index out of range (7)"},
      {"IncInteger", [&](int c) { row.IncInteger(c); }, "Column index out of range (3)"},
      {"SetFloat", [&](int c) { row.SetFloat(c, 1); }, "Column index out of range (6)"},
      {"StoreFloat", [&](int c) { row.StoreFloat(c, 1); }, "Cell index out of range"},
      {"SetCellKind", [&](int c) { row.SetCellKind(c, kVrText); }, "Column index out of range"},
      {"SetChecked", [&](int c) { row.SetChecked(c, true); }, "Cell index out of range"},
      {"GetText", [&](int c) { row.GetText(c); }, "Column index out of range (4)"},
      {"GetInteger", [&](int c) { row.GetInteger(c); }, "Column index out of range (2)"},
      {"GetFloat", [&](int c) { row.GetFloat(c); }, "Column index out of range (1)"},
      {"GetDate", [&](int c) { row.GetDate(c); }, "Cell index out of range"},
      {"GetTime", [&](int c) { row.GetTime(c); }, "Cell index out of range"},
      {"GetDateTime", [&](int c) { row.GetDateTime(c); }, "Cell index out of range"},
      {"GetCellFormat", [&](int c) { row.GetCellFormat(c); }, "Cell index out of range"},
      {"GetChecked", [&](int c) { row.GetChecked(c); }, "Cell index out of range"},
      {"GetDisplayText", [&](int c) { row.GetDisplayText(c); }, "Cell index out of range"},
  };
  // Each call is tried with the first index beyond either end of the ten cells. Where a message in
  // the table ends in a number, that number differs from method to method and tells which one
  // raised it.
  for (const auto& k : cases)
    for (const int c : {-1, 10}) EXPECT_EQ(ErrorOf([&] { k.Call(c); }), k.Message) << k.Name << " " << c;
  // SetCellFormat stays out of the table because it accepts -1, which sets the format of the whole
  // row. GetKind stays out because its message holds the index itself.
  EXPECT_EQ(ErrorOf([&] { row.SetCellFormat(10, 1); }), "Cell index out of range");
  EXPECT_EQ(ErrorOf([&] { row.GetKind(12); }), "Column index out of range [12](5)");
  EXPECT_EQ(ErrorOf([&] { grid.Rows().Items(1); }), "Index out of range (1)");
  EXPECT_EQ(ErrorOf([&] { grid.Rows().Items(-1); }), "Index out of range (1)");
  EXPECT_EQ(ErrorOf([&] { grid.Rows().Visible(1); }), "Index out of range (4)");
  EXPECT_EQ(ErrorOf([&] { grid.Formats().Items(0); }), "Format index out of range");
  grid.Formats().Add();
  EXPECT_EQ(ErrorOf([&] { grid.Formats().Items(0); }), "no error");
  EXPECT_EQ(ErrorOf([&] { grid.Formats().Items(1); }), "Format index out of range");
}

TEST(VrRow, SetFormatClampsItsRange) {
  const struct {
    int First;
    int Last;
    const char* Formatted;  // one digit per cell: 1 where format 1 was set
  } cases[] = {
      {-1, -1, "1111111111"}, {5, -1, "0000011111"},  {2, 4, "0011100000"},  {-3, 1, "1100000000"},
      {4, 2, "0000000000"},   {50, -1, "0000000000"}, {8, 50, "0000000011"},
  };
  for (const auto& k : cases) {
    TVrTree grid;
    TVrRow& row = grid.Rows().Add();
    // A negative first cell counts as 0, a last cell of -1 or beyond the end counts as 9, and a
    // first cell after the last sets nothing. So -3..1 sets cells 0 and 1, 8..50 sets 8 and 9, and
    // 4..2 sets none.
    row.SetFormat(1, k.First, k.Last);
    std::string formatted;
    for (int c = 0; c < row.CellCount(); ++c) formatted += row.GetCellFormat(c) == 1 ? '1' : '0';
    EXPECT_EQ(formatted, k.Formatted) << k.First << ".." << k.Last;
  }
  TVrTree grid;
  TVrRow& row = grid.Rows().Add();
  row.SetCellFormat(-1, 2);
  EXPECT_EQ(row.GetCellFormat(0), 2);
  EXPECT_EQ(row.GetCellFormat(9), 2);
}

TEST(VrRow, DisplayTextFollowsTheGridsFormatsLocaleAndZerosAsBlank) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger, kVrNumber2});
  TVrRow& row = grid.Rows().Add();
  row.SetFloat(1, 1234.5);
  grid.ZerosAsBlank = true;
  EXPECT_EQ(row.GetDisplayText(0), "");
  EXPECT_EQ(row.GetText(0), "0");  // exports still read the 0
  // This first format only fills index 0, so that cell format 1 below picks the one with Precision
  // 1 and shows 1,234.5.
  grid.Formats().Add();
  grid.Formats().Add().Precision = 1;
  row.SetCellFormat(1, 1);
  EXPECT_EQ(row.GetDisplayText(1), "1,234.5");
  row.SetCellFormat(1, 7);  // no such format: the kind's own form
  EXPECT_EQ(row.GetDisplayText(1), "1,234.50");
  Locale german = Locale::C();
  german.DecimalSeparator = ',';
  german.ThousandSeparator = '.';
  grid.SetLocale(german);
  EXPECT_EQ(row.GetText(1), "1.234,50");
}

TEST(VrTree, AddingRowsOutsideTheLockRefreshesAndSelectsTheFirstRow) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger});
  TRecordingView view(grid);
  std::vector<const TVrRow*> selected;
  grid.OnSelectedRowChange = [&](TVrTree& sender, TVrRow& row) {
    EXPECT_TRUE(sender.Updating());
    selected.push_back(&row);
  };
  // Each Add outside the lock selects the first row again, even after SelectRow(1), so the events
  // run first, first, second, first. SelectRow adds no layout and no full repaint, which leaves
  // both counts at 3.
  TVrRow& first = grid.Rows().Add();
  TVrRow& second = grid.Rows().Add();
  grid.SelectRow(1);
  grid.Rows().Add();
  EXPECT_EQ(selected, (std::vector<const TVrRow*>{&first, &first, &second, &first}));
  EXPECT_EQ(grid.SelectedIndex(), 0);
  EXPECT_EQ(grid.Rows().VisibleCount(), 3);
  EXPECT_EQ(view.Layouts, 3);
  EXPECT_EQ(view.Invalidates, 3);
  EXPECT_FALSE(grid.Updating());
}

TEST(VrTree, TheLockHoldsBackRefreshSelectionAndRepaintUntilEndUpdate) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger});
  TRecordingView view(grid);
  int events = 0;
  grid.OnSelectedRowChange = [&](TVrTree&, TVrRow&) { ++events; };
  grid.BeginUpdate();
  grid.BeginUpdate();
  for (int i = 0; i < 3; ++i) grid.Rows().Add().SetInteger(0, i);
  grid.Columns().Add("t", kVrText);
  grid.Rows().SetCount(4);
  grid.Rows().Items(0).Expand(999);
  // This selection does not outlast the lock: EndUpdate selects row 0 and raises one event for it.
  grid.SelectRow(1);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(view.Layouts + view.Invalidates + static_cast<int>(view.Rows.size()), 0);
  grid.ViewState.TopRow = -3;
  grid.EndUpdate();  // one EndUpdate ends both BeginUpdate calls
  EXPECT_FALSE(grid.Updating());
  EXPECT_EQ(grid.ViewState.TopRow, 0);
  EXPECT_EQ(grid.Rows().VisibleCount(), 4);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(grid.SelectedRow(), &grid.Rows().Items(0));
  EXPECT_EQ(view.Layouts, 1);
  EXPECT_EQ(view.Invalidates, 1);
}

TEST(VrTree, SelectRowClampsAndFiresEvenWithoutAChange) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger});
  AddNumberedRows(grid, 3);
  std::vector<int> events;
  grid.OnSelectedRowChange = [&](TVrTree&, TVrRow& row) { events.push_back(row.GetInteger(0)); };
  const struct {
    int Index;
    int Selected;
  } cases[] = {{-5, 0}, {1, 1}, {1, 1}, {99, 2}};
  // Index 1 comes twice to show that choosing the selected row again still raises the event. The
  // indexes -5 and 99 end at rows 0 and 2.
  for (const auto& k : cases) {
    events.clear();
    grid.SelectRow(k.Index);
    EXPECT_EQ(grid.SelectedIndex(), k.Selected) << k.Index;
    EXPECT_EQ(events, std::vector<int>{k.Selected + 1}) << k.Index;
  }
  // A handler that selects again is not called again.
  int calls = 0;
  grid.OnSelectedRowChange = [&](TVrTree& sender, TVrRow&) {
    ++calls;
    // The selection made inside the handler takes effect but raises no further event, which would
    // otherwise recurse without end. So the index ends at 0 while calls stays at 1.
    sender.SelectRow(0);
  };
  grid.SelectRow(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(grid.SelectedIndex(), 0);
  EXPECT_FALSE(grid.Updating());
  grid.Rows().Clear();
  grid.SelectRow(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(grid.SelectedRow(), nullptr);
}

TEST(VrRow, SettersRepaintOnlyRowsInView) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger, kVrNumber2, kVrText});
  AddNumberedRows(grid, 10);
  TRecordingView view(grid);
  grid.ViewState.TopRow = 2;
  grid.ViewState.RowsInView = 3;  // rows 2 to 4 in view, 5 partly
  for (int i = 0; i < 10; ++i) {
    TVrRow& row = grid.Rows().Items(i);
    // For a row in view the five calls below ask for three repaints in all, so the setters do not
    // all repaint. Row 5 counts because 2 + 3 = 5 is the row shown in part.
    const std::vector<int> expected = i >= 2 && i <= 5 ? std::vector<int>{i, i, i} : std::vector<int>{};
    view.Rows.clear();
    row.SetInteger(0, 7);
    row.SetFloat(1, 7);
    row.SetText(2, "x");
    row.StoreFloat(1, 8);
    row.IncInteger(0);
    EXPECT_EQ(view.Rows, expected) << i;
  }
  view.Rows.clear();
  grid.BeginUpdate();
  grid.Rows().Items(3).SetInteger(0, 1);
  EXPECT_TRUE(view.Rows.empty());
}

TEST(VrRows, SubRowsShowOnlyUnderExpandedParents) {
  TVrTree grid;
  DeclareColumns(grid, {kVrText});
  grid.BeginUpdate();
  // The tree is R with sub-rows A and B, A with A1, and A1 with A1a; S stands beside R.
  TVrRow& r = grid.Rows().Add();
  r.SetText(0, "R");
  TVrRow& a = grid.Rows().AddChild(r);
  a.SetText(0, "A");
  TVrRow& a1 = grid.Rows().AddChild(a);
  a1.SetText(0, "A1");
  grid.Rows().AddChild(a1).SetText(0, "A1a");
  grid.Rows().AddChild(r).SetText(0, "B");
  grid.Rows().Add().SetText(0, "S");
  grid.EndUpdate();
  EXPECT_TRUE(grid.Rows().HasSubRows());
  EXPECT_EQ(VisibleTexts(grid, 0), (std::vector<std::string>{"R", "S"}));
  TRecordingView view(grid);

  r.Expand(999);
  EXPECT_EQ(VisibleTexts(grid, 0), (std::vector<std::string>{"R", "A", "A1", "A1a", "B", "S"}));
  EXPECT_EQ(view.Layouts, 1);
  EXPECT_EQ(view.Invalidates, 1);
  // R at level 0 and A at level 1 open; A1 at level 2 stays shut and hides A1a, although the call
  // before had opened it.
  r.Expand(1);  // starts from collapsed: rows below level 1 stay shut
  EXPECT_EQ(VisibleTexts(grid, 0), (std::vector<std::string>{"R", "A", "A1", "B", "S"}));
  // Collapse shuts the rows below as well, which is why A is no longer expanded.
  r.Collapse();
  EXPECT_EQ(VisibleTexts(grid, 0), (std::vector<std::string>{"R", "S"}));
  EXPECT_FALSE(a.Expanded);
  a.Expand(999);  // its parent is still shut
  EXPECT_EQ(VisibleTexts(grid, 0), (std::vector<std::string>{"R", "S"}));
  // S is shut, so its new sub-row adds nothing to the visible list.
  grid.Rows().AddChild(grid.Rows().Items(1)).SetText(0, "S1");
  EXPECT_EQ(grid.Rows().VisibleCount(), 2);
}

TEST(VrRows, SetCountKeepsOrFreesRowsFromTheEnd) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger});
  AddNumberedRows(grid, 3);
  grid.Rows().SetCount(5);
  EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<std::string>{"1", "2", "3", "0", "0"}));
  EXPECT_EQ(grid.Rows().Items(4).Height, 16);
  EXPECT_EQ(grid.Rows().VisibleCount(), 5);
  grid.Rows().SetCount(2);
  EXPECT_EQ(ColumnTexts(grid, 0), (std::vector<std::string>{"1", "2"}));
  grid.Rows().SetCount(-1);
  EXPECT_EQ(grid.Rows().Count(), 0);
  EXPECT_EQ(grid.Rows().VisibleCount(), 0);
  // Under the lock the list still lets go of the rows that are freed.
  AddNumberedRows(grid, 3);
  grid.BeginUpdate();
  // The list built by AddNumberedRows has three entries; two of them would refer to freed rows
  // until EndUpdate if it were not cut at once.
  grid.Rows().SetCount(1);
  ASSERT_EQ(grid.Rows().VisibleCount(), 1);
  EXPECT_EQ(&grid.Rows().Visible(0), &grid.Rows().Items(0));
}

TEST(VrRows, ClearFreesEveryRowAndResetsTheViewPosition) {
  TVrTree grid;
  DeclareColumns(grid, {kVrInteger});
  AddNumberedRows(grid, 3);
  grid.Rows().AddChild(grid.Rows().Items(0));
  grid.SelectRow(1);
  grid.ViewState = {3, 4, 5, 6};
  TRecordingView view(grid);
  grid.Rows().Clear();
  EXPECT_EQ(grid.Rows().Count(), 0);
  EXPECT_EQ(grid.Rows().VisibleCount(), 0);
  EXPECT_FALSE(grid.Rows().HasSubRows());
  EXPECT_EQ(grid.ViewState.LeftCol, 0);
  EXPECT_EQ(grid.ViewState.TopRow, 0);
  EXPECT_EQ(grid.ViewState.ColsInView, 5);
  EXPECT_EQ(grid.ViewState.RowsInView, 0);
  // The selected index stays at 1 with no rows left, so code that needs the row must test
  // SelectedRow for null and not rely on the index. Of the four view values checked above, Clear
  // leaves only ColsInView as it was.
  EXPECT_EQ(grid.SelectedIndex(), 1);
  EXPECT_EQ(grid.SelectedRow(), nullptr);
  EXPECT_EQ(view.Layouts + view.Invalidates, 0);
}

TEST(VrTree, FindRowMatchesTheTextFormExactly) {
  TVrTree grid;
  DeclareColumns(grid, {kVrText, kVrInteger});
  grid.BeginUpdate();
  for (const char* name : {"Apple", "apple", "Apple"}) {
    TVrRow& row = grid.Rows().Add();
    row.SetText(0, name);
    // Count already includes the new row, so the rows are numbered 1 to 3 and column 1 tells the
    // two Apple rows apart.
    row.SetInteger(1, grid.Rows().Count());
  }
  TVrRow& child = grid.Rows().AddChild(grid.Rows().Items(0));
  child.SetText(0, "Pear");
  grid.EndUpdate();
  // Of two equal rows the first wins. FindRow compares text forms, so "3" finds the integer 3 in
  // column 1.
  EXPECT_EQ(grid.FindRow(0, "Apple"), &grid.Rows().Items(0));
  EXPECT_EQ(grid.FindRow(0, "apple"), &grid.Rows().Items(1));
  EXPECT_EQ(grid.FindRow(1, "3"), &grid.Rows().Items(2));
  EXPECT_EQ(grid.FindRow(0, "APPLE"), nullptr);
  EXPECT_EQ(grid.FindRow(0, "Pear"), nullptr);  // top-level rows only
}

}  // namespace
}  // namespace tarnbeck
