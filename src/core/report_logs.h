// Loading all log files of a report, gzip files through a decompressed temporary copy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/analyze_log.h"
#include "core/log_request.h"

namespace tarnbeck {

// What a face shows while a report's logs load. Every call comes from the loading thread.
class TLoadObserver {
 public:
  virtual ~TLoadObserver() = default;
  virtual void Status(const std::string& text) { (void)text; }       // the status line
  virtual void FileText(const std::string& text) { (void)text; }     // the progress dialog's text
  virtual void Warning(const std::string& text) { (void)text; }      // a warning box, then go on
  virtual TProgressSink* Progress() { return nullptr; }              // the dialog's progress bar
  virtual void FileDone() {}                                         // the dialog closes
};

// The temporary file a gzip log is decompressed to: the file name up to its first "." plus ".~xx",
// in the program's folder.
std::string DecompressedName(const std::string& dataDir, const std::string& gzipPath);
// The most a decompressed log may take in a folder: nine tenths of its free space less 64 MB, so that
// a small file of zeros cannot fill the disk. No limit when the free space cannot be learnt.
uint64_t InflateLimit(const std::string& folder);
// Decompresses a gzip file; throws TarnbeckError when it cannot be read or written, or when its
// content would be larger than maxBytes (by default the InflateLimit of the target's folder). A
// failure leaves no target file behind.
void DecompressGzip(const std::string& gzipPath, const std::string& targetPath,
                    std::optional<uint64_t> maxBytes = std::nullopt);

// Resets the analyzer, loads every file in order (stopping after a cancelled one) and finishes the
// load. Returns the load time in milliseconds. A file that cannot be read ends the load with its
// error; the requests read so far stay in the store.
long long LoadReportLogs(TLogAnalyzer& analyzer, const TLogFileDataParam& files, TLoadObserver& observer);

}  // namespace tarnbeck
