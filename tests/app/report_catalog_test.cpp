/*
 * Checks the table of report actions for consistency. Fixed counts and a few positions pin the
 * catalog and the export list, then the categories must be numbered without gaps, and last a loop
 * holds each row against the rules between its fields. Small helpers decide whether a column
 * index, a cell kind or an icon name is acceptable.
 */
#include "app/report_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace tarnbeck {
namespace {

TEST(ReportCatalog, ActionListAndExportList) {
  const std::vector<TReportAction>& catalog = ReportCatalog();
  // The size is asserted, not expected, because the subscripts up to 31 rely on it.
  ASSERT_EQ(catalog.size(), 32u);
  EXPECT_STREQ(catalog[0].Name, "actGeneral");
  EXPECT_STREQ(catalog[31].Name, "actBuildSiteTree");
  EXPECT_EQ(FindReportAction("actSpiders")->ReportCode, 25);
  EXPECT_EQ(FindReportAction("actNothing"), nullptr);
  const std::vector<const TReportAction*> exports = ExportList();
  ASSERT_EQ(exports.size(), 28u);
  EXPECT_STREQ(exports[1]->Name, "actVisitTopDomain");
  EXPECT_STREQ(exports[27]->Name, "actError");
}

bool IsNumeric(TVrCellKind kind) {
  return kind == kVrInteger || kind == kVrFloat || kind == kVrNumber2 || kind == kVrPercent || kind == kVrDuration;
}

// A column of the action's own, or -1 where allowed.
bool ColumnOrNone(const TReportAction& action, int column, bool allowNone) {
  // With three columns 0 to 2 pass and 3 fails; -1 passes only when allowNone is set. The sign is
  // tested before the cast, which would turn a negative number into a huge one.
  return (allowNone && column == -1) || (column >= 0 && static_cast<size_t>(column) < action.Columns.size());
}

bool IsIconName(const std::string& name) {
  // front and back need a character, so the empty name is turned away first. dialog-error passes;
  // -error and Dialog do not.
  if (name.empty() || name.front() == '-' || name.back() == '-') return false;
  for (const char c : name)
    if (!(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9') && c != '-') return false;
  return true;
}

TEST(ReportCatalog, CategoriesAreNumberedInTreeOrder) {
  std::set<std::string> names;
  int order = 0;
  for (const TReportCategory& category : ReportCategories()) {
    // The counter rises before the comparison, so the numbers must run 1, 2, 3 without a gap, and
    // the last one, 6, is also the count of categories.
    EXPECT_EQ(category.Order, ++order) << category.Name;
    EXPECT_TRUE(names.insert(category.Name).second) << category.Name;
    EXPECT_NE(std::string(category.Name), "");
  }
  EXPECT_EQ(order, 6);
}

TEST(ReportCatalog, EveryRowHoldsTogether) {
  const auto categories = ReportCategories();
  std::set<std::string> names;
  std::set<int> categoriesSeen;
  // Starts below the first order, 1. Rows without a category leave it alone, so orders 1, 1, 2
  // pass with such rows between them while 1, 2, 1 fails.
  int lastTreeCategory = 0;
  for (const TReportAction& action : ReportCatalog()) {
    SCOPED_TRACE(action.Name);
    EXPECT_TRUE(names.insert(action.Name).second) << "names are unique";
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(std::string(action.Name).rfind("act", 0), 0u);
    EXPECT_NE(std::string(action.Caption), "");
    // A null pointer must end the test here, since the next line makes a std::string of it.
    ASSERT_NE(action.Icon, nullptr);
    EXPECT_TRUE(IsIconName(action.Icon)) << action.Icon;

    // Every category is a known one; the tree meets each category in one run, in its order.
    const bool known = action.Category == kNoCategory ||
                       std::find(categories.begin(), categories.end(), action.Category) != categories.end();
    EXPECT_TRUE(known) << action.Category.Name;
    EXPECT_TRUE(action.Tag == kTagTreeNode || action.Tag == kTagSiteRoot || action.Tag == kTagSiteNode ||
                action.Tag == kTagNoNode);
    if (action.Category != kNoCategory) {
      EXPECT_EQ(action.Tag, kTagTreeNode) << "only report tree nodes sit under a category";
      EXPECT_GE(action.Category.Order, lastTreeCategory) << "categories in tree order";
      lastTreeCategory = action.Category.Order;
      categoriesSeen.insert(action.Category.Order);
    }

    // What only a report that can be built may carry.
    if (!action.Available()) {
      EXPECT_FALSE(action.BuildAhead);
      EXPECT_EQ(action.Prepare, nullptr);
      EXPECT_EQ(action.AfterFinish, nullptr);
      EXPECT_EQ(action.Tables, kNoTables);
      EXPECT_EQ(action.SortColumn, -1);
      EXPECT_EQ(action.Chart.Feed, TChartFeed::None);
      continue;
    }
    EXPECT_GT(action.ReportCode, 0);
    EXPECT_FALSE(action.Columns.empty());
    EXPECT_EQ(action.Tables & ~kAllTables, 0);

    // Sort and chart columns lie inside the columns and hold numbers where a number is read.
    EXPECT_TRUE(ColumnOrNone(action, action.SortColumn, true)) << action.SortColumn;
    if (action.SortColumn >= 0) {
      EXPECT_TRUE(IsNumeric(action.Columns[static_cast<size_t>(action.SortColumn)].Kind));
    }
    // Reads as an implication: sorting after output requires a sort column.
    EXPECT_TRUE(!action.SortAfterOutput || action.SortColumn >= 0);
    const int* chart = action.Chart.Columns;
    switch (action.Chart.Feed) {
      // Slot 0 must name a column of any kind; slots 1 to 3 may be -1, otherwise they must name
      // numeric columns.
      case TChartFeed::Series:
        EXPECT_TRUE(ColumnOrNone(action, chart[0], false));
        for (int i = 1; i < 4; ++i) {
          EXPECT_TRUE(ColumnOrNone(action, chart[i], true)) << i;
          if (chart[i] >= 0) {
            EXPECT_TRUE(IsNumeric(action.Columns[static_cast<size_t>(chart[i])].Kind)) << i;
          }
        }
        break;
      case TChartFeed::Pie:
        EXPECT_TRUE(ColumnOrNone(action, chart[0], false));
        ASSERT_TRUE(ColumnOrNone(action, chart[1], false));
        EXPECT_TRUE(IsNumeric(action.Columns[static_cast<size_t>(chart[1])].Kind));
        EXPECT_EQ(chart[2], -1);
        EXPECT_EQ(chart[3], -1);
        break;
      case TChartFeed::None:
      case TChartFeed::Custom:
        for (int i = 0; i < 4; ++i) EXPECT_EQ(chart[i], -1) << i;
        break;
    }
    EXPECT_TRUE(!action.Graph || action.Chart.Feed != TChartFeed::None) << "a Graph view needs a chart";

    // A report built ahead is written by the frame and feeds the chart only when it is written.
    if (action.BuildAhead) {
      EXPECT_TRUE(action.Framed);
      EXPECT_NE(action.Chart.Feed, TChartFeed::Custom);
    }
    if (!action.Framed) {
      EXPECT_EQ(action.SortColumn, -1) << "an unframed report is never sorted";
      EXPECT_EQ(action.AfterFinish, nullptr);
    }
  }
  // The set holds distinct orders, so equal sizes mean that no category is left without a row.
  EXPECT_EQ(categoriesSeen.size(), categories.size()) << "every category has a report";
}

}  // namespace
}  // namespace tarnbeck
