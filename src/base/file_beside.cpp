/*
 * Makes a new file next to a given one by trying random suffixes until a name is free or the
 * attempts are used up.
 */
#include "base/file_beside.h"

#include <fcntl.h>

#include <cerrno>
#include <random>

namespace tarnbeck {
namespace {

constexpr int kAttempts = 100;
constexpr int kSuffixLength = 6;

}  // namespace

int CreateFileBeside(const std::string& path, mode_t mode, std::string& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  // Both bounds are included and sizeof counts the closing zero: 63 - 2 = 61 is the last of 62
  // characters.
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    name = path + ".";
    for (int i = 0; i < kSuffixLength; ++i) name += kLetters[pick(random)];
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // Only a taken name is worth another try.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno is still EEXIST
}

}  // namespace tarnbeck
