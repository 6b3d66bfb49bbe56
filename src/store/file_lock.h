// An exclusive lock for changing one of the store's small files (the password file, the settings
// file): whoever reads the file to change it holds the lock until the new content is in place, so that
// two programs changing it at once take turns and neither writes back what it read before the
// other's change. The lock is an flock on "<file>.lock" beside the file, as the file itself is
// replaced by every change.
#pragma once

#include <string>

namespace tarnbeck {

class TFileLock {
 public:
  // Waits until no other program holds the lock of the file at path. Throws TarnbeckError when the
  // lock file cannot be opened.
  explicit TFileLock(const std::string& path);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int fd_;
};

}  // namespace tarnbeck
