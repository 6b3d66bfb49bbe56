#include "base/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/error.h"
#include "base/file_beside.h"

namespace tarnbeck {
namespace {

[[noreturn]] void FileError(const std::string& action, const std::string& path, int error) {
  throw TarnbeckError("Cannot " + action + " file \"" + path + "\": " + std::strerror(error));
}

// The regular file that path names, following symbolic links, or path itself when nothing is
// there yet (found is then zeroed); empty when path names something else (a device, a pipe, a
// link to either, a link that leads nowhere), which is written through. A link whose resolved name
// is not the file it opens (/dev/stdout on a deleted file) is written through too.
std::string RegularTarget(const std::string& path, struct stat& found) {
  found = {};
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? path : std::string();
  if (S_ISREG(info.st_mode)) {
    found = info;
    return path;
  }
  if (!S_ISLNK(info.st_mode) || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  struct stat realInfo {};
  if (!real || stat(real.get(), &realInfo) != 0 || realInfo.st_dev != info.st_dev || realInfo.st_ino != info.st_ino)
    return {};
  found = info;
  return real.get();
}

// The replaced file's owner where this user may give it (root may; others only a group of theirs),
// then its mode, which a change of owner may have cut.
void TakeOwnerAndMode(int fd, const struct stat& replaced) {
  if (fchown(fd, replaced.st_uid, replaced.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
  (void)!fchmod(fd, replaced.st_mode & 07777);
}

// 0, or the error that stopped the write.
int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

TOutputFile::TOutputFile(const std::string& path) : path_(path) {
  replacedPath_ = RegularTarget(path, replaced_);
  if (replacedPath_.empty()) {
    file_.reset(std::fopen(path_.c_str(), "wb"));
    if (!file_) FileError("create", path_, errno);
    return;
  }
  // What replaces a file is for this run's eyes only until it is complete; a new file gets the
  // mode that creating it in place would give.
  const int fd = CreateFileBeside(replacedPath_, replaced_.st_nlink > 0 ? 0600 : 0666, partialPath_);
  if (fd < 0) FileError("create", path_, errno);
  file_.reset(fdopen(fd, "wb"));
  if (!file_) {
    const int error = errno;
    close(fd);
    FileError("create", path_, error);
  }
}

TOutputFile::~TOutputFile() {
  file_.reset();
  if (!partialPath_.empty()) unlink(partialPath_.c_str());
}

void TOutputFile::Write(std::string_view bytes) {
  if (!file_) FileError("write", path_, EBADF);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) FileError("write", path_, errno);
}

void TOutputFile::Commit() {
  if (!file_) FileError("write", path_, EBADF);
  if (std::fflush(file_.get()) != 0) FileError("write", path_, errno);
  const bool hardLinked = replaced_.st_nlink > 1;
  if (hardLinked) Rewrite();
  if (replaced_.st_nlink == 1) TakeOwnerAndMode(fileno(file_.get()), replaced_);
  if (std::fclose(file_.release()) != 0) FileError("write", path_, errno);
  if (partialPath_.empty()) return;
  if (hardLinked) {
    unlink(partialPath_.c_str());
  } else if (std::rename(partialPath_.c_str(), replacedPath_.c_str()) != 0) {
    if (errno != ENOENT) FileError("replace", path_, errno);
    throw TarnbeckError("Cannot replace file \"" + path_ + "\": another program removed the complete file \"" +
                        partialPath_ + "\" written beside it");
  }
  partialPath_.clear();
}

// A rename would leave the other hard links with the old content: the complete output is copied
// over the file's own content instead, if it is still the file that was found.
void TOutputFile::Rewrite() {
  const int target = open(replacedPath_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (target < 0) FileError("write", path_, errno);
  struct stat now {};
  if (fstat(target, &now) != 0 || now.st_dev != replaced_.st_dev || now.st_ino != replaced_.st_ino) {
    close(target);
    throw TarnbeckError("Cannot write file \"" + path_ + "\": another program replaced it while the output was made");
  }
  const int from = fileno(file_.get());
  char buffer[64 * 1024];
  int error = ftruncate(target, 0) == 0 ? 0 : errno;
  off_t offset = 0;
  while (error == 0) {
    const ssize_t n = pread(from, buffer, sizeof buffer, offset);
    if (n == 0) break;
    if (n < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    error = WriteAll(target, buffer, static_cast<size_t>(n));
    offset += n;
  }
  if (close(target) != 0 && error == 0) error = errno;
  if (error != 0) FileError("write", path_, error);
}

}  // namespace tarnbeck
