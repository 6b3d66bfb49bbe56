// The document the reports of one export go into: the HTML view between exports, an HTML file, an
// RTF file, an Excel workbook or an HTML dashboard while an export runs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/locale.h"
#include "base/output_file.h"
#include "grid/dashboard_writer.h"
#include "grid/vr_tree.h"
#include "grid/xls_write.h"

namespace tarnbeck {

// The current output target of WriteReport.
enum TExportMode : uint8_t {
  kExportView = 0,       // the HTML view, between exports
  kExportHtml = 1,       // one HTML file, written as the export goes (output_file.h), put in place by EndExport
  kExportRtf = 2,        // one RTF file, written as the export goes (output_file.h), put in place by EndExport
  kExportExcel = 3,      // one Excel workbook (TXLSWrite, xls_write.h)
  kExportDashboard = 4,  // one HTML dashboard page (dashboard_writer.h), written whole by EndExport
};

// The document the reports of one export go into, one after the other. Outside
// an export (kExportView) each WriteReport replaces the HTML view's document.
class TReportDocument {
 public:
  // creditAddress: the product page the HTML file's credit line links to;
  // empty: no link.
  explicit TReportDocument(std::string creditAddress = {}) : creditAddress_(std::move(creditAddress)) {}
  ~TReportDocument();
  TReportDocument(const TReportDocument&) = delete;
  TReportDocument& operator=(const TReportDocument&) = delete;

  TExportMode ExportMode() const { return mode_; }

  // Opens the document of mode: the HTML file, the RTF file (with its prologue) or the workbook.
  // Each is a TOutputFile, so that a regular file keeps what it holds until the export ends well.
  // kExportView ends an export as AbortExport.
  // reportCount and locale matter for the Excel workbook (its sheets, its date forms).
  void BeginExport(TExportMode mode, const std::string& path, int reportCount = 1, const Locale& locale = Locale::C());
  // Appends the grid as it now stands under captionLine; in kExportView builds
  // ViewHtml. section: what the dashboard shows besides the grid (its anchor, category and chart);
  // the other documents do not read it, and without it a dashboard section has no category or chart.
  void WriteReport(const TVrTree& grid, const std::string& captionLine, const TDashboardSection* section = nullptr);
  // Closes the document: ends the HTML file, the RTF file or the workbook and moves it to its path.
  // The mode is back to kExportView afterwards, also when that fails.
  void EndExport();
  // Leaves a failed or stopped export: nothing of it is written, and a regular file at its path
  // keeps what it held.
  void AbortExport();

  // The dashboard's title and headline cards, read when the export ends.
  TDashboardHeadline Headline;

  // The HTML view's document of the last report written outside an export.
  const std::string& ViewHtml() const { return viewHtml_; }

  // The status bar's text: "Writing <caption line>..." per exported report,
  // empty at the end.
  std::function<void(const std::string& text)> OnStatus;

 private:
  // Writes the HTML text to the file and empties it.
  void WriteHtml(std::string& html);
  void Status(const std::string& text);

  std::string creditAddress_;
  TExportMode mode_ = kExportView;
  std::string viewHtml_;
  std::string htmlText_;             // one report's HTML before it goes to the file
  std::optional<TOutputFile> file_;  // the HTML or RTF file
  std::unique_ptr<TXLSWrite> workbook_;
  std::optional<TDashboardPage> dashboard_;
  int reportsWritten_ = 0;
};

}  // namespace tarnbeck
