#include "cli/stream_logs.h"

#include <filesystem>

#include "core/file_list.h"
#include "core/report_logs.h"

namespace tarnbeck::cli {

bool IsStreamLog(const std::string& log) {
  if (log == "-") return true;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(log, error);
  return !error && (std::filesystem::is_fifo(status) || std::filesystem::is_character_file(status));
}

bool TStreamLogs::Copy(const std::string& log, std::stop_token stop, TLogFileData& file) {
  const std::string source = log == "-" ? "/dev/stdin" : log;
  copies_.push_back(std::make_unique<TTempFile>(folder_, "stdin"));
  names_.push_back(log == "-" ? "(standard input)" : log);
  const std::string& copy = copies_.back()->Path();
  // Data that does not start as gzip data is copied as it is.
  if (!DecompressGzip(source, copy, stop)) return false;
  file = TLogFileData{copy};
  file.Size = std::filesystem::file_size(copy);
  ExamineLogFile(file);
  return true;
}

TLogFileDataParam TStreamLogs::Shown(TLogFileDataParam files) const {
  for (TLogFileData& file : files)
    for (size_t i = 0; i < copies_.size(); ++i)
      if (file.FileName == copies_[i]->Path()) file.FileName = names_[i];
  return files;
}

}  // namespace tarnbeck::cli
