#include "grid/report_document.h"

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "grid/html_writer.h"
#include "grid/rtf_writer.h"

namespace tarnbeck {
namespace {

[[noreturn]] void FileError(const std::string& action, const std::string& path) {
  throw TarnbeckError("Cannot " + action + " file \"" + path + "\": " + std::strerror(errno));
}

}  // namespace

TReportDocument::~TReportDocument() = default;

void TReportDocument::BeginExport(TExportMode mode, const std::string& path) {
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
      // The workbook export opens a TXLSWrite here (BIFF5, one sheet per chosen
      // report) and writes each grid as the current sheet in WriteReport.
      throw TarnbeckError("The Excel export is not available yet.");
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
    case kExportExcel: break;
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
  }
}

void TReportDocument::AbortExport() {
  rtfFile_.reset();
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
