#include "cli/stream_logs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/error.h"
#include "core/file_list.h"
#include "core/report_logs.h"

namespace tarnbeck::cli {
namespace {

constexpr uint64_t kMegabyte = 1024 * 1024;

// The log as a user would name it in a message.
std::string Named(const std::string& log) { return log == "-" ? "standard input" : "\"" + log + "\""; }

bool IsDevice(const struct stat& info) { return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode); }

// A device may never end (/dev/zero) and holds no log: only the terminal that standard input is,
// where a user may type or paste lines, is read.
void RefuseDevice(const std::string& log) {
  struct stat info {};
  if ((log == "-" ? fstat(STDIN_FILENO, &info) : stat(log.c_str(), &info)) != 0 || !IsDevice(info)) return;
  struct stat input {};
  const bool inputTerminal = isatty(STDIN_FILENO) && fstat(STDIN_FILENO, &input) == 0 && S_ISCHR(info.st_mode) &&
                             input.st_rdev == info.st_rdev;
  if (!inputTerminal) throw TarnbeckError(Named(log) + " is a device, not a log file");
}

}  // namespace

bool IsStreamLog(const std::string& log) {
  if (log == "-") return true;
  struct stat info {};
  return stat(log.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || IsDevice(info));
}

bool TStreamLogs::Copy(const std::string& log, std::stop_token stop, TLogFileData& file) {
  RefuseDevice(log);
  const std::string source = log == "-" ? "/dev/stdin" : log;
  copies_.push_back(std::make_unique<TTempFile>(folder_, "stdin"));
  names_.push_back(log == "-" ? "(standard input)" : log);
  const std::string& copy = copies_.back()->Path();
  // Data that does not start as gzip data is copied as it is; either way the copy may take only
  // so much of the disk.
  try {
    if (!DecompressGzip(source, copy, stop)) return false;
  } catch (const TInflateLimitError& error) {
    throw TarnbeckError(Named(log) + " is larger than the space left for its copy (" +
                        std::to_string(error.Limit / kMegabyte) + " MB): make room in the program's folder \"" +
                        folder_ + "\", or name the log files instead");
  }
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
