// Logs that come as a stream: "-" for standard input, or a path that names a pipe or the terminal of
// standard input (/dev/stdin, a <(...) substitution). A stream can be read once only, so it is
// copied to a temporary file, unpacked on the way when it starts as gzip data, and then read as a
// log file. A copy may take as much of the disk as a decompressed log; other devices are refused.
#pragma once

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "base/temp_file.h"
#include "core/log_request.h"

namespace tarnbeck::cli {

// Whether the log argument names a stream (or a device) rather than files.
bool IsStreamLog(const std::string& log);

class TStreamLogs {
 public:
  // folder: where the copies go (with a trailing separator); they are removed with this object.
  explicit TStreamLogs(std::string folder) : folder_(std::move(folder)) {}

  // The stream copied and examined as a log file; false when stop ended the copy. Throws
  // TarnbeckError when it is a device other than the terminal of standard input, when it cannot be
  // read, and when the copy cannot be written or would take more than the disk's free space allows.
  bool Copy(const std::string& log, std::stop_token stop, TLogFileData& file);

  // The files as a user named them: a copy is shown by its stream's argument.
  TLogFileDataParam Shown(TLogFileDataParam files) const;

 private:
  std::string folder_;
  std::vector<std::unique_ptr<TTempFile>> copies_;
  std::vector<std::string> names_;  // the argument of each copy
};

}  // namespace tarnbeck::cli
