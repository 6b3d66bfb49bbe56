// Loading all log files of a report, gzip files through a decompressed temporary copy.
#pragma once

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
// Decompresses a gzip file; throws TarnbeckError when it cannot be read or written.
void DecompressGzip(const std::string& gzipPath, const std::string& targetPath);

// Resets the analyzer, loads every file in order (stopping after a cancelled one) and finishes the
// load. Returns the load time in milliseconds. A file that cannot be read ends the load with its
// error; the requests read so far stay in the store.
long long LoadReportLogs(TLogAnalyzer& analyzer, const TLogFileDataParam& files, TLoadObserver& observer);

}  // namespace tarnbeck
