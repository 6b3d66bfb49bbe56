/*
 * Sends each report of an export to the writer of the chosen format and looks after the output
 * behind it. BeginExport opens the target and sets the mode, WriteReport and EndExport branch on
 * that mode, and AbortExport brings every path back to the view mode. HTML and RTF reach the file
 * report by report, while the dashboard is collected in memory and written at the end.
 */
#include "grid/report_document.h"

#include "base/error.h"
#include "grid/html_writer.h"
#include "grid/rtf_writer.h"
#include "grid/xls_sheet.h"

namespace tarnbeck {

TReportDocument::~TReportDocument() { AbortExport(); }

void TReportDocument::BeginExport(TExportMode mode, const std::string& path, int reportCount, const Locale& locale) {
  // Drops an export still running, so the new one starts with empty members and a report count of
  // zero.
  AbortExport();
  switch (mode) {
    case kExportView:
      return;
    case kExportHtml:
      file_.emplace(path);
      AppendHtmlFileStart(htmlText_);
      break;
    case kExportRtf:
      file_.emplace(path);
      file_->Write(kRtfFilePrologue);
      break;
    case kExportExcel:
      // One sheet per report of the export, named "Sheet1" on.
      workbook_ = std::make_unique<TXLSWrite>();
      // A count of zero or less still gives one sheet.
      SetUpReportWorkbook(*workbook_, path, reportCount > 0 ? reportCount : 1, locale);
      workbook_->OpenFile();
      break;
    case kExportDashboard:
      file_.emplace(path);
      dashboard_.emplace(creditAddress_);
      break;
  }
  // Set last: if opening throws, the mode is still kExportView.
  mode_ = mode;
}

void TReportDocument::WriteReport(const TVrTree& grid, const std::string& captionLine,
                                  const TDashboardSection* section) {
  switch (mode_) {
    case kExportView:
      viewHtml_ = HtmlViewDocument(grid, captionLine);
      return;
    case kExportHtml:
      Status("Writing " + captionLine + "...");
      AppendHtmlFileReport(htmlText_, grid, captionLine, [this](std::string& html) { WriteHtml(html); });
      // Writes what the table's last spill left, with the lines that follow the table.
      WriteHtml(htmlText_);
      break;
    case kExportRtf:
      Status("Writing " + captionLine + "...");
      // Breaks go between reports only: three reports get two.
      if (reportsWritten_ > 0) file_->Write(kRtfPageBreak);
      file_->Write(RtfReportBody(grid, captionLine));
      break;
    case kExportExcel:
      Status("Writing " + captionLine + "...");
      WriteSheet(*workbook_, grid, captionLine);
      // Stays on the last sheet: with three sheets, indexes 0 and 1 move on and 2 does not.
      if (workbook_->CurrSheetIndex() + 1 < static_cast<int>(workbook_->Sheets.size())) workbook_->NextSheet();
      break;
    case kExportDashboard:
      Status("Writing " + captionLine + "...");
      if (section != nullptr) {
        dashboard_->AddReport(grid, captionLine, *section);
      } else {
        TDashboardSection plain;
        // The count rises only after the report is added, so the first one gets "report-1".
        plain.Id = "report-" + std::to_string(reportsWritten_ + 1);
        dashboard_->AddReport(grid, captionLine, plain);
      }
      break;
  }
  ++reportsWritten_;
}

void TReportDocument::EndExport() {
  // Its destructor resets the document on every way out, also when a write or commit throws, so
  // the commits must come before the function returns.
  struct Reset {
    TReportDocument& document;
    ~Reset() { document.AbortExport(); }
  } reset{*this};
  Status("");
  if (mode_ == kExportHtml) {
    AppendHtmlFileEnd(htmlText_, creditAddress_);
    WriteHtml(htmlText_);
    file_->Commit();
  } else if (mode_ == kExportRtf) {
    file_->Write(kRtfClosing);
    file_->Commit();
  } else if (mode_ == kExportExcel) {
    workbook_->CloseFile();  // sheets not written are added empty
  } else if (mode_ == kExportDashboard) {
    file_->Write(dashboard_->Page(Headline));
    file_->Commit();
  }
}

void TReportDocument::AbortExport() {
  file_.reset();  // removes what was written
  // Must come before the reset below, which gives up the pointer.
  if (workbook_) workbook_->DiscardFile();
  workbook_.reset();
  dashboard_.reset();
  htmlText_.clear();
  reportsWritten_ = 0;
  // viewHtml_ is left alone, so the last view stays readable after an export.
  mode_ = kExportView;
}

void TReportDocument::WriteHtml(std::string& html) {
  file_->Write(html);
  // Emptying the text is what WriteHtmlTable expects of its spill callback.
  html.clear();
}

void TReportDocument::Status(const std::string& text) {
  if (OnStatus) OnStatus(text);
}

}  // namespace tarnbeck
