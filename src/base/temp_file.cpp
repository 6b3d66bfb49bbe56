/*
 * Makes file names that carry this process's id and reads that id back when leftovers are swept.
 * Both sweeps walk the folder through RemoveIf and differ in the test they pass: one spares just
 * the files of other running processes, the other wants a matching stem and an owner that has
 * ended.
 */
#include "base/temp_file.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tarnbeck {
namespace {

// Atomic, so that objects made on several threads at once still get different numbers.
std::atomic<unsigned> gNextNumber{0};

// The process id written in a temporary file's name ("stem.<pid>-<n>.~xx"), 0 when it has none.
pid_t OwnerOf(const std::string& name) {
  const size_t tilde = name.rfind(".~");
  // At 0, tilde - 1 would wrap round and the next search would cover the whole name.
  if (tilde == std::string::npos || tilde == 0) return 0;
  const size_t dot = name.rfind('.', tilde - 1);
  if (dot == std::string::npos) return 0;
  // For "log.412-3.~xx" the digits between this dot and dash give 412.
  const size_t dash = name.find('-', dot);
  if (dash == std::string::npos || dash > tilde) return 0;
  long pid = 0;
  const auto [end, error] = std::from_chars(name.data() + dot + 1, name.data() + dash, pid);
  if (error != std::errc() || end != name.data() + dash || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

bool IsRunningOther(pid_t pid) {
  if (pid == 0 || pid == getpid()) return false;
  // Signal 0 tests for the process without disturbing it; EPERM means it exists but belongs to
  // another user.
  return kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the temporary files ("*.~*") in folder whose names pass the test; returns how many.
template <typename Test>
int RemoveIf(const std::string& folder, Test remove) {
  int removed = 0;
  std::error_code error;
  // A folder that cannot be opened gives an empty range, so the count is 0.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".~") == std::string::npos || !entry.is_regular_file(error) || !remove(name)) continue;
    if (std::filesystem::remove(entry.path(), error)) ++removed;
  }
  return removed;
}

}  // namespace

TTempFile::TTempFile(const std::string& folder, std::string_view stem)
    : path_(folder + std::string(stem) + "." + std::to_string(getpid()) + "-" + std::to_string(gNextNumber++) +
            ".~xx") {}

TTempFile::~TTempFile() { std::remove(path_.c_str()); }

int RemoveTemporaryFiles(const std::string& folder) {
  return RemoveIf(folder, [](const std::string& name) { return !IsRunningOther(OwnerOf(name)); });
}

int RemoveEndedProcessFiles(const std::string& folder, std::string_view stem) {
  const std::string prefix = std::string(stem) + ".";
  return RemoveIf(folder, [&prefix](const std::string& name) {
    const pid_t owner = OwnerOf(name);
    // The getpid() test is needed because IsRunningOther is false for this process too.
    return name.starts_with(prefix) && owner != 0 && owner != getpid() && !IsRunningOther(owner);
  });
}

}  // namespace tarnbeck
