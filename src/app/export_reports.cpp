#include "app/export_reports.h"

#include "app/run_report.h"

namespace tarnbeck {
namespace {

// FinishReport hands each finished report to the document.
class TDocumentOutput : public TReportOutput {
 public:
  explicit TDocumentOutput(TReportDocument& document) : document_(document) {}
  void WriteReport(const TVrTree& grid, const std::string& captionLine) override {
    document_.WriteReport(grid, captionLine);
  }

 private:
  TReportDocument& document_;
};

}  // namespace

void ExportReports(TReportFrame& frame, TReportContext& context, TReportDocument& document,
                   const std::vector<const TReportAction*>& actions, TExportMode mode, const std::string& path) {
  TDocumentOutput output(document);
  TReportOutput* const previous = frame.Output;
  frame.Output = &output;
  // Back to the HTML view and the General report on every way out.
  struct Restore {
    TReportFrame& frame;
    TReportContext& context;
    TReportDocument& document;
    TReportOutput* previous;
    ~Restore() {
      document.AbortExport();
      frame.Output = previous;
      try {
        RunReport(*FindReportAction("actGeneral"), frame, context);
      } catch (...) {
        // The export's own failure is the one to report.
      }
    }
  } restore{frame, context, document, previous};

  int count = 0;
  for (const TReportAction* action : actions) count += action->Available() ? 1 : 0;
  document.BeginExport(mode, path, count, frame.Grid.GetLocale());
  for (const TReportAction* action : actions)
    if (action->Available()) RunReport(*action, frame, context);
  document.EndExport();
}

}  // namespace tarnbeck
