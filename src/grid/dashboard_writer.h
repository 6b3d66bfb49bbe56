// The HTML dashboard: one self-contained HTML5 page (UTF-8, no script, no external resource) with
// the headline figures, a table of contents by category and a section per report, each with its
// chart (inline SVG) and its table. Every text taken from a grid is HTML-escaped as in the other
// HTML documents: it comes from log files and must never become markup.
#pragma once

#include <string>
#include <vector>

#include "grid/chart_model.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

// Rows of a report's table shown at once; the rest wait behind a <details> element.
constexpr int kDashboardShownRows = 10;
// Rows of a report's table written at most (sub-rows count), so that the page stays small enough to
// publish or mail; the section says when a report has more.
constexpr int kDashboardRowLimit = 1000;
// Bars of a top list's chart.
constexpr int kDashboardBars = 10;

// The headline cards and the title, as texts ready to show.
struct TDashboardHeadline {
  std::string Site;    // the site's domain; empty when none is known
  std::string Period;  // first to last day of the log
  std::string Hits;
  std::string Visits;
  std::string Data;  // data transferred
  std::string Failed;
};

enum class TDashboardChart : uint8_t {
  None,
  Series,  // a time report: hits as bars, failed and users as lines (Series1 to Series3)
  Bars,    // a top list: its first slices (Series4) as horizontal bars
};

// What the page needs of a report besides its grid and caption line.
struct TDashboardSection {
  std::string Id;        // unique in the page: the section's anchor
  std::string Category;  // the table of contents' group; empty for a report outside every category
  TDashboardChart ChartKind = TDashboardChart::None;
  const TChartModel* Chart = nullptr;  // filled for ChartKind; null: no chart
};

// Collects the reports of one export, then gives the whole page: the table of contents comes
// before the sections, so the page is put together at the end.
class TDashboardPage {
 public:
  // creditAddress: the product page the footer's credit line links to; not an http, https or ftp
  // address: no link.
  explicit TDashboardPage(std::string creditAddress = {}) : creditAddress_(std::move(creditAddress)) {}

  void AddReport(const TVrTree& grid, const std::string& captionLine, const TDashboardSection& section);
  // The page: head, title, headline cards, table of contents, the sections in the order added.
  std::string Page(const TDashboardHeadline& headline) const;

 private:
  struct TEntry {
    std::string Id;
    std::string Title;
  };
  struct TGroup {
    std::string Category;
    std::vector<TEntry> Entries;
  };

  std::string creditAddress_;
  std::vector<TGroup> groups_;  // in the order their first report came
  std::string sections_;
};

}  // namespace tarnbeck
