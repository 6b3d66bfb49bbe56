// A report built away from the grid on show: a new grid with the look of the window's grid, its
// chart and the HTML view's document, ready to be swapped in. Runs on any thread; it touches
// nothing but the analyzer it is given.
#pragma once

#include <memory>
#include <string>

#include "app/report_catalog.h"
#include "grid/chart_model.h"
#include "grid/vr_tree.h"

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

// look: formats, locale, options and colours of the new grid.
TBuiltReport BuildReport(const TReportAction& action, const TVrTree& look, TLogAnalyzer& analyzer,
                         const TReportContext& context);

}  // namespace tarnbeck
