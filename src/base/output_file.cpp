#include "base/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/error.h"

namespace tarnbeck {
namespace {

[[noreturn]] void FileError(const std::string& action, const std::string& path, int error) {
  throw TarnbeckError("Cannot " + action + " file \"" + path + "\": " + std::strerror(error));
}

// The regular file that path names, following symbolic links, or path itself when nothing is
// there yet; empty when path names something else (a device, a pipe, a link to either, a link
// that leads nowhere), which is written through. A link whose resolved name is not the file it
// opens (/dev/stdout on a deleted file) is written through too.
std::string RegularTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? path : std::string();
  if (S_ISREG(info.st_mode)) return path;
  if (!S_ISLNK(info.st_mode) || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  struct stat realInfo {};
  if (!real || stat(real.get(), &realInfo) != 0 || realInfo.st_dev != info.st_dev || realInfo.st_ino != info.st_ino)
    return {};
  return real.get();
}

}  // namespace

TOutputFile::TOutputFile(const std::string& path) : path_(path), replacedPath_(RegularTarget(path)) {
  if (!replacedPath_.empty()) partialPath_ = replacedPath_ + ".partial";
  const std::string& opened = partialPath_.empty() ? path_ : partialPath_;
  file_.reset(std::fopen(opened.c_str(), "wb"));
  if (!file_) FileError("create", path_, errno);
}

TOutputFile::~TOutputFile() {
  file_.reset();
  if (!partialPath_.empty()) std::remove(partialPath_.c_str());
}

void TOutputFile::Write(std::string_view bytes) {
  if (!file_) FileError("write", path_, EBADF);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) FileError("write", path_, errno);
}

void TOutputFile::Commit() {
  if (!file_) FileError("write", path_, EBADF);
  if (std::fclose(file_.release()) != 0) FileError("write", path_, errno);
  if (partialPath_.empty()) return;
  if (std::rename(partialPath_.c_str(), replacedPath_.c_str()) != 0) FileError("replace", path_, errno);
  partialPath_.clear();
}

}  // namespace tarnbeck
