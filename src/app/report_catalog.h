// The report catalog: every report action of the program as one row of data. The report tree, the
// export list, the dispatch and the command line all read it.
#pragma once

#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/filter_data.h"
#include "core/classification_tables.h"
#include "grid/vr_cell.h"

namespace tarnbeck {

class TLogAnalyzer;
class TReportFrame;

// What a builder needs besides the frame and the analyzer.
struct TReportContext {
  TDateTime Now = 0;
  int LastDaysToShow = 31;
  std::string Page;  // the Day Span report's page
  bool ExcludeSearchFromReferrers = true;
  const TFilterData* Filter = nullptr;  // the filtered log list's filter
  std::stop_token Stop{};               // asked between the steps of a report and between the reports of an export
};

struct TReportColumn {
  const char* Caption;
  int Width;
  TVrCellKind Kind;
};

// A category node of the report tree.
struct TReportCategory {
  const char* Name;  // "" for none: the report is a top-level node
  int Order;         // the report tree shows the categories by it, from 1; 0 for none

  // By the texts: the same literal may sit at two addresses (one per translation unit).
  bool operator==(const TReportCategory& other) const {
    return Order == other.Order && std::string_view(Name) == std::string_view(other.Name);
  }
};
inline constexpr TReportCategory kNoCategory{"", 0};

// Where an action is placed: a report tree node, the site tree root, every site tree node, or none.
constexpr int kTagTreeNode = 100;
constexpr int kTagSiteRoot = -100;
constexpr int kTagSiteNode = -999;
constexpr int kTagNoNode = 0;

enum class TChartFeed : uint8_t { None, Series, Pie, Custom };

// What a report feeds the chart with once it is finished.
struct TReportChart {
  TChartFeed Feed = TChartFeed::None;
  // Series: label, failed, users, hits columns (-1 leaves a series off); Pie: label and value columns.
  int Columns[4] = {-1, -1, -1, -1};
};

// Fills the grid after the columns are declared; reads the analyzer only.
using TReportBuild = void (*)(TReportFrame& frame, const TLogAnalyzer& analyzer, const TReportContext& context);

struct TReportAction {
  // The action and where the main window shows it.
  const char* Name;
  const char* Caption;
  TReportCategory Category = kNoCategory;
  int Tag = kTagTreeNode;
  const char* Icon = nullptr;  // a freedesktop icon-theme name for its report tree node
  bool Graph = false;          // the Graph view is offered while it runs

  // The report: its code, its columns and how its rows are built, sorted and charted.
  uint8_t ReportCode = 0;  // 0: no report of its own
  std::vector<TReportColumn> Columns = {};
  TReportBuild Build = nullptr;  // null: not yet available
  TTableSet Tables = kNoTables;  // reloaded from their files before each build, so that edits show
  int SortColumn = -1;           // top-level rows sorted by it, largest first
  bool SortAfterOutput = false;  // the written output keeps the rows unsorted
  TReportChart Chart = {};
  // False for a report that is not shaded nor written to the output (it runs its own steps).
  bool Framed = true;
  // Runs after the report is finished (on-screen touches that the written output does not get).
  void (*AfterFinish)(TReportFrame& frame) = nullptr;

  // How an export runs it.
  // Few rows (one per table row, calendar period, target or domain) and a builder that does not
  // feed the frame's chart: an export builds it ahead of its turn on a second thread.
  bool BuildAhead = false;
  // Work the report shares with others (a walk over the whole store): an export does it first, on
  // its second thread, so that the reports find it done. Null: none.
  void (*Prepare)(const TLogAnalyzer& analyzer, const TReportContext& context) = nullptr;

  bool Available() const { return Build != nullptr; }
};

// All actions, in the order of the main window's action list.
const std::vector<TReportAction>& ReportCatalog();
const TReportAction* FindReportAction(std::string_view name);
// The categories of the report tree, in its order.
std::span<const TReportCategory> ReportCategories();
// The reports of the export list: General, then every report that has a category, in catalog order.
std::vector<const TReportAction*> ExportList();

}  // namespace tarnbeck
