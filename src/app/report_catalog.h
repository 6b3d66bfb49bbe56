// The report catalog: every report action of the program as one row of data. The report tree, the
// export list, the dispatch and the command line all read it.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/filter_data.h"
#include "grid/vr_cell.h"

namespace tarnbeck {

class TLogAnalyzer;
class TReportFrame;

// What a builder needs besides the frame.
struct TReportContext {
  TLogAnalyzer& Analyzer;  // builders reload the tables they classify with
  TDateTime Now = 0;
  int LastDaysToShow = 31;
  std::string Page;  // the Day Span report's page
  bool ExcludeSearchFromReferrers = true;
  const TFilterData* Filter = nullptr;  // the filtered log list's filter
  std::stop_token Stop{};  // asked between the steps of a report and between the reports of an export
};

struct TReportColumn {
  const char* Caption;
  int Width;
  TVrCellKind Kind;
};

enum class TChartFeed : uint8_t { None, Series, Pie, Custom };

// Where an action is placed: a report tree node, the site tree root, every site tree node, or none.
constexpr int kTagTreeNode = 100;
constexpr int kTagSiteRoot = -100;
constexpr int kTagSiteNode = -999;
constexpr int kTagNoNode = 0;

struct TReportAction {
  const char* Name;
  const char* Caption;
  const char* Category;  // "" for none
  int Tag;
  bool Graph;          // the Graph view is offered while it runs
  uint8_t ReportCode;  // 0: no report of its own
  std::vector<TReportColumn> Columns;
  // Fills the grid after the columns are declared. Null: not yet available.
  void (*Build)(TReportFrame& frame, TReportContext& context) = nullptr;
  int SortColumn = -1;  // top-level rows sorted by it, largest first
  bool SortAfterOutput = false;  // the written output keeps the rows unsorted
  TChartFeed Chart = TChartFeed::None;
  // Series: label, failed, users, hits columns; Pie: label and value columns.
  int ChartColumns[4] = {-1, -1, -1, -1};
  // False for a report that is not shaded nor written to the output (it runs its own steps).
  bool Framed = true;
  // Few rows (one per table row, calendar period, target or domain) and a builder that reads only
  // the analyzer and the context, not the frame's chart: an export builds it ahead of its turn on
  // a second thread.
  bool BuildAhead = false;
  // Work the report shares with others (a walk over the whole store): an export does it first, on
  // its second thread, so that the reports find it done. Null: none.
  void (*Prepare)(TReportContext& context) = nullptr;
  // Runs after the report is finished (on-screen touches that the written output does not get).
  void (*AfterFinish)(TReportFrame& frame) = nullptr;

  bool Available() const { return Build != nullptr; }
};

// All actions, in the order of the main window's action list.
const std::vector<TReportAction>& ReportCatalog();
const TReportAction* FindReportAction(std::string_view name);
// The reports of the export list: General, then every report that has a category, in catalog order.
std::vector<const TReportAction*> ExportList();

}  // namespace tarnbeck
