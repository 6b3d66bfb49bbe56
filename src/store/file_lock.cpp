/*
 * Takes an flock in the constructor and keeps the descriptor open, so that the lock lasts as long
 * as the object.
 */
#include "store/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "store/atomic_file.h"

namespace tarnbeck {

TFileLock::TFileLock(const std::string& path) {
  const std::string lockPath = path + ".lock";
  fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0 && errno == ELOOP) throw SymbolicLinkError("The lock file", lockPath);
  int error = fd_ < 0 ? errno : 0;
  // Blocks until the lock is free; a signal only starts the wait again.
  while (error == 0 && flock(fd_, LOCK_EX) != 0)
    if (errno != EINTR) error = errno;
  if (error == 0) return;
  // A constructor that throws gets no destructor call, so the descriptor is closed here.
  if (fd_ >= 0) close(fd_);
  throw TarnbeckError("Cannot lock the file \"" + path + "\": " + std::strerror(error));
}

TFileLock::~TFileLock() { close(fd_); }  // closing releases the lock

}  // namespace tarnbeck
