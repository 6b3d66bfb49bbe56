#include "ui/report_build.h"

#include <chrono>

#include "app/export_reports.h"
#include "app/run_report.h"
#include "base/date_time.h"
#include "base/error.h"
#include "grid/html_writer.h"

namespace tarnbeck {
namespace {

// The report as written when it is finished, before any sort that the written output leaves out.
class TViewDocument : public TReportOutput {
 public:
  explicit TViewDocument(std::string& html) : html_(html) {}
  void WriteReport(const TVrTree& grid, const std::string& captionLine) override {
    html_ = HtmlViewDocument(grid, captionLine);
  }

 private:
  std::string& html_;
};

TBuiltReport NewReport(const TReportAction& action, const TVrTree& look) {
  TBuiltReport built;
  built.Action = &action;
  built.Grid = std::make_unique<TVrTree>();
  built.Grid->CopyLook(look);
  built.Chart = std::make_unique<TChartModel>();
  return built;
}

}  // namespace

TReportContext ReportContext(const TMainSettings& settings, std::stop_token stop, std::string page,
                             const TFilterData* filter) {
  return {Now(), settings.LastDaysToShow, std::move(page), settings.ExcludeSearshFromRef, filter, std::move(stop)};
}

TBuiltReport BuildReport(const TReportAction& action, const TVrTree& look, TLogAnalyzer& analyzer,
                         const TReportContext& context) {
  const auto start = std::chrono::steady_clock::now();
  TBuiltReport built = NewReport(action, look);
  TReportFrame frame(*built.Grid, *built.Chart);
  TViewDocument document(built.Html);
  frame.Output = &document;
  try {
    RunReport(action, frame, analyzer, context);
  } catch (const TCancelled&) {
    built.Cancelled = true;
  } catch (const std::exception& error) {
    built.Error = error.what();
  }
  built.ReportCode = frame.ReportCode;
  built.CaptionLine = frame.CaptionLine;
  built.Ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return built;
}

TExportOutcome RunExport(const TExportRequest& request, const TVrTree& look, TLogAnalyzer& analyzer,
                         const TReportContext& context, std::function<void(const std::string&)> onStatus) {
  TExportOutcome outcome;
  outcome.General = NewReport(*FindReportAction("actGeneral"), look);
  TBuiltReport& general = outcome.General;
  TReportFrame frame(*general.Grid, *general.Chart);
  TViewDocument view(general.Html);
  frame.Output = &view;  // where the General report goes once the export has ended
  TReportDocument document(request.CreditAddress);
  document.OnStatus = std::move(onStatus);
  try {
    ExportReports(frame, analyzer, context, document, request.Actions, request.Mode, request.Path);
  } catch (const TCancelled&) {
    outcome.Cancelled = true;
  } catch (const std::exception& error) {
    outcome.Error = error.what();
  }
  general.ReportCode = frame.ReportCode;
  general.CaptionLine = frame.CaptionLine;
  return outcome;
}

}  // namespace tarnbeck
