// Loading all log files of a report, gzip files through a decompressed temporary copy.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "base/error.h"
#include "core/analyze_log.h"
#include "core/log_request.h"

namespace tarnbeck {

// What a face shows while a report's logs load. Every call comes from the loading thread.
class TLoadObserver {
 public:
  virtual ~TLoadObserver() = default;
  virtual void Status(const std::string& text) { (void)text; }    // the status line
  virtual void FileText(const std::string& text) { (void)text; }  // the progress dialog's text
  virtual void Warning(const std::string& text) { (void)text; }   // a warning box, then go on
  virtual TProgressSink* Progress() { return nullptr; }           // the dialog's progress bar
  virtual void FileDone() {}                                      // the dialog closes
};

// The stem of the temporary file a gzip log is decompressed to: its file name up to the first ".".
std::string DecompressedStem(const std::string& gzipPath);

// The error of a decompression whose content would be larger than its limit.
class TInflateLimitError : public TarnbeckError {
 public:
  TInflateLimitError(uint64_t limit, const std::string& message) : TarnbeckError(message), Limit(limit) {}
  uint64_t Limit;
};

// Decompresses a gzip file, looking at stop before each megabyte it writes; false when it was
// stopped. Throws TarnbeckError when it cannot be read or written, TInflateLimitError when its
// content would be larger than maxBytes (by default SpaceToFill of the target's folder, so that a
// small file of zeros cannot fill the disk). A failure or a stop leaves no target file behind.
bool DecompressGzip(const std::string& gzipPath, const std::string& targetPath, std::stop_token stop = {},
                    std::optional<uint64_t> maxBytes = std::nullopt);

// Resets the analyzer, loads every file in order and finishes the load. Returns the load time in
// milliseconds. A stop ends the load at the next line, gzip megabyte or file: the requests read so
// far stay and are sorted, and analyzer.Cancelled() tells (also for a stop before the load
// began). A file that cannot be read ends the load with its error; the requests read so far stay
// in the store. Decompressed copies are removed as soon as they are read.
long long LoadReportLogs(TLogAnalyzer& analyzer, const TLogFileDataParam& files, TLoadObserver& observer,
                         std::stop_token stop = {});

}  // namespace tarnbeck
