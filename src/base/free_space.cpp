#include "base/free_space.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace tarnbeck {
namespace {

// What a write leaves free of a file system: a tenth of its free space, and 64 MB more.
constexpr uint64_t kKeepFreeShare = 10;
constexpr uint64_t kKeepFreeBytes = 64ull * 1024 * 1024;

uint64_t SpaceToFill(int status, const struct statvfs& space) {
  if (status != 0) return std::numeric_limits<uint64_t>::max();
  const uint64_t free = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
  const uint64_t usable = free - free / kKeepFreeShare;
  return usable > kKeepFreeBytes ? usable - kKeepFreeBytes : 0;
}

}  // namespace

uint64_t SpaceToFill(const std::string& path) {
  struct statvfs space {};
  const int status = statvfs(path.c_str(), &space);
  return SpaceToFill(status, space);
}

uint64_t SpaceToFillOf(int fd) {
  struct statvfs space {};
  const int status = fstatvfs(fd, &space);
  return SpaceToFill(status, space);
}

std::string WriteErrorText(int error) { return error == ENOSPC ? "the disk is full" : std::strerror(error); }

}  // namespace tarnbeck
