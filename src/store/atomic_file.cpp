/*
 * Reads a file whole and replaces a file's content in one step. The replacement goes through a
 * temporary file in the order create, set mode, write, flush, close, rename; the first error is
 * kept and skips the steps after it, except the close. SymbolicLinkError only builds the
 * exception, and its caller throws it.
 */
#include "store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/error.h"
#include "base/temp_file.h"

namespace tarnbeck {
namespace {

[[noreturn]] void FailRead(const std::string& path, int error) {
  throw TarnbeckError("Cannot read the file \"" + path + "\": " + std::strerror(error));
}

[[noreturn]] void FailWrite(const std::string& path, int error) {
  throw TarnbeckError("Cannot write the file \"" + path + "\": " + std::strerror(error));
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    FailRead(path, errno);
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, as close may change errno.
      const int error = errno;
      close(fd);
      FailRead(path, error);
    }
    content.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  // An empty file gives an empty string, which is not the same as the nothing of a missing one.
  return content;
}

void WriteFileAtomically(const std::string& path, std::string_view content, mode_t mode) {
  const std::filesystem::path target(path);
  // A rename works only within one file system, so the temporary file goes into the target's
  // folder: "a/b.dat" gives "a/" and "b.dat", a bare "b.dat" an empty folder.
  const TTempFile temporary(target.has_parent_path() ? target.parent_path().string() + "/" : "",
                            target.filename().string());
  const char* name = temporary.Path().c_str();
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(name, kFlags, 0600);
  // Only an ended process that had this process's id can have left a file of that name.
  if (fd < 0 && errno == EEXIST && unlink(name) == 0) fd = open(name, kFlags, 0600);
  if (fd < 0) FailWrite(path, errno);
  // Until here the file is open to its owner only. fchmod sets the mode exactly, whereas the umask
  // would narrow one given to open.
  int error = fchmod(fd, mode) == 0 ? 0 : errno;
  for (size_t written = 0; error == 0 && written < content.size();) {
    const ssize_t n = write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) written += static_cast<size_t>(n);
  }
  // Flushed before the rename, or a crash could leave path naming a file whose data never reached
  // the disk.
  if (error == 0 && fsync(fd) != 0) error = errno;
  // Closes after an error too, but never replaces an earlier error by its own.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(name, path.c_str()) != 0) error = errno;
  if (error != 0) FailWrite(path, error);  // the temporary file goes with its object
}

TarnbeckError SymbolicLinkError(std::string_view what, const std::string& path) {
  return TarnbeckError(std::string(what) + " \"" + path +
                       "\" is a symbolic link; Tarnbeck does not follow it. Replace it with a regular file.");
}

}  // namespace tarnbeck
