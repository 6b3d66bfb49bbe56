/*
 * Adds up the sizes and date range of a report's local log files and words them for display. The
 * value of R then carries the case to the size text: a plain total, a negated total for compressed
 * files, or -1 when all three lists are empty.
 */
#include "app/report_summary.h"

#include <algorithm>

#include "core/diverse.h"
#include "core/file_list.h"
#include "store/memo_codec.h"

namespace tarnbeck {
namespace {

bool EndsWithLower(std::string_view path, const std::string& suffix) {
  const std::string text = LowerCase(path);
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

TReportSummary SummarizeReportFiles(const std::string& logFiles, const std::string& ftpFiles,
                                    const std::string& webFiles, const Locale& locale) {
  TReportSummary summary;
  double total = 0;
  // Starts above any date in use, so that std::min takes the time of the first dated file.
  double first = 999999999.0;
  double last = 0;
  bool compressed = false;
  if (!logFiles.empty()) {
    const std::vector<std::string> lines = ReadMemoLines(logFiles);
    for (const TLogFileData& file : BuildLogFileList(lines)) {
      total += static_cast<double>(file.Size);
      // A compressed file is not examined: it has no times, and a wildcard line may hold it.
      if (file.FormatCode == kFormatUnexamined) compressed = true;
      if (file.FirstTime > 0) first = std::min(first, file.FirstTime);
      last = std::max(last, file.LastTime);
    }
    // The names are checked as well, but only on lines flagged '1': "1old.GZ" marks the report
    // compressed, "0old.gz" does not.
    for (const std::string& line : lines)
      if (!line.empty() && line[0] == '1' && (EndsWithLower(line, ".gz") || EndsWithLower(line, ".zip")))
        compressed = true;
  }
  summary.R = total;
  if (compressed) {
    summary.DateText = "(Compressed files)";
    summary.R = -total;
  } else if (total < 1) {
    summary.DateText = "(No local files)";
  } else if (last <= 0) {
    summary.DateText = "(No log lines found)";  // no file has a dated line
  } else {
    summary.DateText = ShortDateText(locale, first) + " - " + ShortDateText(locale, last);
  }
  if (logFiles.empty() && ftpFiles.empty() && webFiles.empty()) summary.R = -1;

  if (summary.R > 0 || summary.R < -1) {
    summary.SizeText = FormatByteSize(summary.R > 0 ? summary.R : -summary.R, locale);
  } else if (summary.R == -1) {
    summary.SizeText = "0 bytes";
    summary.DateText = "(No files selected)";
  } else {
    summary.SizeText = "??? bytes";
  }
  return summary;
}

}  // namespace tarnbeck
