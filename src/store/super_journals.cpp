#include "store/super_journals.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/error.h"
#include "store/atomic_file.h"

namespace tarnbeck {
namespace {

// A path in one spelling, whether or not the file exists.
std::filesystem::path SamePath(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path same = std::filesystem::weakly_canonical(path, error);
  return error ? path : same;
}

// True when the super-journal lists (each name ending with a NUL) a journal that may exist and is
// not of a held database, or when it cannot be read: then it stays.
bool MayBeNeeded(const std::filesystem::path& superJournal, const std::vector<std::filesystem::path>& heldJournals) {
  std::optional<std::string> content;
  try {
    content = ReadWholeFile(superJournal.string());
  } catch (const TarnbeckError&) {
    return true;
  }
  if (!content) return false;  // removed meanwhile
  std::string_view names = *content;
  while (!names.empty()) {
    const size_t end = names.find('\0');
    const std::string journal(names.substr(0, end));
    struct stat status {};
    if (!journal.empty() &&
        std::find(heldJournals.begin(), heldJournals.end(), SamePath(journal)) == heldJournals.end() &&
        (lstat(journal.c_str(), &status) == 0 || errno != ENOENT))
      return true;
    if (end == std::string_view::npos) break;
    names.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

int RemoveStaleSuperJournals(const std::string& database, const std::vector<std::string>& heldDatabases) {
  std::vector<std::filesystem::path> heldJournals;
  for (const std::string& held : heldDatabases) heldJournals.push_back(SamePath(held + "-journal"));
  const std::filesystem::path path(database);
  const std::string prefix = path.filename().string() + "-mj";
  int removed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
    if (!entry.path().filename().string().starts_with(prefix) || !entry.is_regular_file(error)) continue;
    if (!MayBeNeeded(entry.path(), heldJournals) && std::filesystem::remove(entry.path(), error)) ++removed;
  }
  return removed;
}

}  // namespace tarnbeck
