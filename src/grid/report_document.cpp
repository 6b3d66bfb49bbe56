#include "grid/report_document.h"

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "grid/html_writer.h"
#include "grid/rtf_writer.h"
#include "grid/xls_sheet.h"

namespace tarnbeck {
namespace {

[[noreturn]] void FileError(const std::string& action, const std::string& path) {
  throw TarnbeckError("Cannot " + action + " file \"" + path + "\": " + std::strerror(errno));
}

}  // namespace

TReportDocument::~TReportDocument() = default;

void TReportDocument::BeginExport(TExportMode mode, const std::string& path, int reportCount, const Locale& locale) {
  AbortExport();
  switch (mode) {
    case kExportView: return;
    case kExportHtml:
      htmlLines_ = HtmlFileStart();
      path_ = path;
      break;
    case kExportRtf:
      rtfFile_.reset(std::fopen(path.c_str(), "wb"));
      if (!rtfFile_) FileError("create", path);
      path_ = path;
      WriteRtf(kRtfFilePrologue);
      break;
    case kExportExcel:
      // One sheet per report of the export, named "Sheet1" on.
      workbook_ = std::make_unique<TXLSWrite>();
      SetUpReportWorkbook(*workbook_, path, reportCount > 0 ? reportCount : 1, locale);
      workbook_->OpenFile();
      path_ = path;
      break;
  }
  mode_ = mode;
}

void TReportDocument::WriteReport(const TVrTree& grid, const std::string& captionLine) {
  switch (mode_) {
    case kExportView: viewLines_ = HtmlViewLines(grid, captionLine); return;
    case kExportHtml:
      Status("Writing " + captionLine + "...");
      AppendHtmlFileReport(htmlLines_, grid, captionLine);
      break;
    case kExportRtf:
      Status("Writing " + captionLine + "...");
      if (reportsWritten_ > 0) WriteRtf(kRtfPageBreak);
      WriteRtf(RtfReportBody(grid, captionLine));
      break;
    case kExportExcel:
      Status("Writing " + captionLine + "...");
      WriteSheet(*workbook_, grid, captionLine);
      if (workbook_->CurrSheetIndex() + 1 < static_cast<int>(workbook_->Sheets.size())) workbook_->NextSheet();
      break;
  }
  ++reportsWritten_;
}

void TReportDocument::EndExport() {
  struct Reset {
    TReportDocument& document;
    ~Reset() { document.AbortExport(); }
  } reset{*this};
  Status("");
  if (mode_ == kExportHtml) {
    AppendHtmlFileEnd(htmlLines_, creditAddress_);
    const std::string text = JoinHtmlLines(htmlLines_);
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path_.c_str(), "wb"));
    if (!file) FileError("create", path_);
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) FileError("write", path_);
  } else if (mode_ == kExportRtf) {
    WriteRtf(kRtfClosing);
    if (std::fclose(rtfFile_.release()) != 0) FileError("write", path_);
  } else if (mode_ == kExportExcel) {
    workbook_->CloseFile();  // sheets not written are added empty
  }
}

void TReportDocument::AbortExport() {
  rtfFile_.reset();
  workbook_.reset();  // closes what was written
  htmlLines_.clear();
  path_.clear();
  reportsWritten_ = 0;
  mode_ = kExportView;
}

void TReportDocument::WriteRtf(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), rtfFile_.get()) != bytes.size()) FileError("write", path_);
}

void TReportDocument::Status(const std::string& text) {
  if (OnStatus) OnStatus(text);
}

}  // namespace tarnbeck
