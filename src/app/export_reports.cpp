#include "app/export_reports.h"

#include <optional>

#include "app/dashboard_export.h"
#include "app/reports_ahead.h"
#include "app/run_report.h"
#include "base/error.h"
#include "core/reports/frozen_tables.h"

namespace tarnbeck {
namespace {

// FinishReport hands each finished report to the document; a dashboard also gets the section of
// the action whose turn it is.
class TDocumentOutput : public TReportOutput {
 public:
  explicit TDocumentOutput(TReportDocument& document) : document_(document) {}
  void WriteReport(const TVrTree& grid, const std::string& captionLine) override {
    if (document_.ExportMode() != kExportDashboard || Current == nullptr) {
      document_.WriteReport(grid, captionLine);
      return;
    }
    const TDashboardSection section = DashboardSection(*Current, grid, chart_);
    document_.WriteReport(grid, captionLine, &section);
  }

  const TReportAction* Current = nullptr;  // the action of the report being written

 private:
  TReportDocument& document_;
  TChartModel chart_;  // the dashboard section's chart, fed anew for each report
};

// Freezes the tables so that the reports marked BuildAhead can be built on a second thread. When a
// table cannot be read, every report runs in its turn, and the one that needs the table fails.
bool FreezeForBuildingAhead(TLogAnalyzer& analyzer, std::optional<TFrozenTables>& frozen) {
  try {
    frozen.emplace(analyzer);
    return true;
  } catch (const TarnbeckError&) {
    return false;
  }
}

}  // namespace

void ExportReports(TReportFrame& frame, TLogAnalyzer& analyzer, const TReportContext& context,
                   TReportDocument& document, const std::vector<const TReportAction*>& actions, TExportMode mode,
                   const std::string& path) {
  TDocumentOutput output(document);
  TReportOutput* const previous = frame.Output;
  frame.Output = &output;
  // Back to the HTML view and the General report on every way out, a stopped export's too.
  struct Restore {
    TReportFrame& frame;
    TLogAnalyzer& analyzer;
    TReportContext context;  // without the export's stop: the General report runs again after it
    TReportDocument& document;
    TReportOutput* previous;
    ~Restore() {
      document.AbortExport();
      frame.Output = previous;
      context.Stop = {};
      try {
        RunReport(*FindReportAction("actGeneral"), frame, analyzer, context);
      } catch (...) {
        // The export's own failure is the one to report.
      }
    }
  } restore{frame, analyzer, context, document, previous};

  int count = 0;
  for (const TReportAction* action : actions) count += action->Available() ? 1 : 0;
  if (mode == kExportDashboard) document.Headline = DashboardHeadline(analyzer, frame.Grid.GetLocale());
  document.BeginExport(mode, path, count, frame.Grid.GetLocale());
  std::optional<TFrozenTables> frozen;
  std::optional<TReportsAhead> ahead;
  if (FreezeForBuildingAhead(analyzer, frozen)) ahead.emplace(actions, frame.Grid, analyzer, context);
  for (size_t i = 0; i < actions.size(); ++i) {
    ThrowIfStopped(context.Stop);
    output.Current = actions[i];
    if (!actions[i]->Available() || (ahead && ahead->Complete(i, frame))) continue;
    RunReport(*actions[i], frame, analyzer, context);
  }
  ahead.reset();
  frozen.reset();
  document.EndExport();
}

}  // namespace tarnbeck
