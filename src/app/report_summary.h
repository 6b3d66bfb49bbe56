// What the report list shows of a report's local log files: their total size and date range.
#pragma once

#include <string>

#include "base/locale.h"

namespace tarnbeck {

struct TReportSummary {
  // The total size of the local files; negative for compressed files; -1 when the report names
  // no file at all (local, FTP or HTTP).
  double R = -1;
  std::string DateText;
  std::string SizeText;  // as the list shows it for R
};

// memos are the report's "LogFiles", "FTPFiles" and "WEBFiles" texts, one flagged line each.
TReportSummary SummarizeReportFiles(const std::string& logFiles, const std::string& ftpFiles,
                                    const std::string& webFiles, const Locale& locale);

}  // namespace tarnbeck
