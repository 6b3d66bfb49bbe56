// A report built away from the grid on show: a new grid with the look of the window's grid, its
// chart and the HTML view's document, ready to be swapped in. Runs on any thread; it touches
// nothing but the analyzer it is given.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "app/report_catalog.h"
#include "grid/chart_model.h"
#include "grid/report_document.h"
#include "grid/vr_tree.h"
#include "store/settings.h"

namespace tarnbeck {

struct TBuiltReport {
  const TReportAction* Action = nullptr;
  std::unique_ptr<TVrTree> Grid;
  std::unique_ptr<TChartModel> Chart;
  std::string Html;  // the HTML view's document; empty for a report that writes none
  std::string CaptionLine;
  uint8_t ReportCode = 0;
  bool Cancelled = false;
  std::string Error;  // the message of a failure
  long long Ms = 0;   // build time
};

// The context of a report built now with the settings' period and referrer rule.
TReportContext ReportContext(const TMainSettings& settings, std::stop_token stop, std::string page = {},
                             const TFilterData* filter = nullptr);

// look: formats, locale, options and colours of the new grid.
TBuiltReport BuildReport(const TReportAction& action, const TVrTree& look, TLogAnalyzer& analyzer,
                         const TReportContext& context);

// One export of reports into one document, on any thread.
struct TExportRequest {
  std::vector<const TReportAction*> Actions;
  TExportMode Mode = kExportHtml;
  std::string Path;
  std::string CreditAddress;  // the HTML file's credit link; empty: none
};

// What an export leaves: its failure, and the General report that it runs again at its end.
struct TExportOutcome {
  bool Cancelled = false;
  std::string Error;
  TBuiltReport General;
};

// Runs the export through the engine; onStatus gets "Writing <caption line>..." before each report
// (on the export's thread). context.Stop ends it part way, leaving the file as it was.
TExportOutcome RunExport(const TExportRequest& request, const TVrTree& look, TLogAnalyzer& analyzer,
                         const TReportContext& context, std::function<void(const std::string&)> onStatus);

}  // namespace tarnbeck
