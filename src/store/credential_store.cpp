/*
 * Keeps passwords as lines of a text file and rewrites the whole file for a change. The
 * constructor prepares and checks the file and keeps no descriptor; afterwards Set, Get and Remove
 * parse it through Load. Set and Remove take the lock before Load and hold it past Save, as a list
 * loaded earlier could undo another program's change. Get needs no lock, because Save puts the new
 * file in place by a rename and a reader sees one state or the other.
 */
#include "store/credential_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/private_folder.h"
#include "base/temp_file.h"
#include "store/atomic_file.h"
#include "store/file_lock.h"
#include "store/memo_codec.h"

namespace tarnbeck {
namespace {

constexpr mode_t kOwnerOnly = 0600;
// Begins with "#", so Load passes over it and Save can write it anew each time.
constexpr std::string_view kHeader = "# Tarnbeck passwords: report ID, kind, password\n";

struct TEntry {
  int64_t ReportId = 0;
  std::string Kind;  // kept as text so that kinds of a later version survive a rewrite
  std::string Password;
};

// These names stand in the file: with a changed one, entries already stored would no longer be
// found.
std::string KindName(TCredentialKind kind) {
  switch (kind) {
    case TCredentialKind::Ftp:
      return "ftp";
    case TCredentialKind::Web:
      return "web";
    case TCredentialKind::Telnet:
      return "telnet";
  }
  return "";
}

// A raw tab or line break would split the entry. The backslash is escaped as well, so that a
// password holding a backslash and a "t" does not come back as a tab.
std::string Escape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\n':
        escaped += "\\n";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Reverses Escape. A code other than t, r and n stands for itself, which covers the doubled
// backslash, and a single backslash at the end is kept.
std::string Unescape(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
      continue;
    }
    // Stepping over the code keeps it from starting another escape: two backslashes and a "t" give
    // one backslash and a "t", not a tab.
    const char code = text[++i];
    plain += code == 't' ? '\t' : code == 'r' ? '\r' : code == 'n' ? '\n' : code;
  }
  return plain;
}

// The first two tabs part ID, kind and password: 7, tab, ftp, tab, abc gives report 7, kind "ftp"
// and password "abc".
std::optional<TEntry> ParseEntry(std::string_view line) {
  const size_t firstTab = line.find('\t');
  // Without a first tab the second is not searched for, as npos + 1 wraps to 0 and would start
  // again at the front.
  const size_t secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
  if (secondTab == std::string_view::npos) return std::nullopt;
  TEntry entry;
  const auto [end, error] = std::from_chars(line.data(), line.data() + firstTab, entry.ReportId);
  // The number must fill its field: from_chars reads the 7 of "7x" but stops before the tab, so
  // the line is refused.
  if (error != std::errc() || end != line.data() + firstTab) return std::nullopt;
  entry.Kind = std::string(line.substr(firstTab + 1, secondTab - firstTab - 1));
  entry.Password = Unescape(line.substr(secondTab + 1));
  return entry;
}

// A missing file counts as one without entries. Comments and lines that do not parse are left out,
// and so are not in what the next Save writes.
std::vector<TEntry> Load(const std::string& path) {
  std::vector<TEntry> entries;
  const std::optional<std::string> content = ReadWholeFile(path);
  if (!content) return entries;
  for (const std::string& line : ReadMemoLines(*content)) {
    if (line.empty() || line[0] == '#') continue;
    if (std::optional<TEntry> entry = ParseEntry(line)) entries.push_back(std::move(*entry));
  }
  return entries;
}

// The kind needs no Escape: it comes from KindName or from between two tabs of a parsed line, so
// it holds no tab.
void Save(const std::string& path, const std::vector<TEntry>& entries) {
  std::string content(kHeader);
  for (const TEntry& entry : entries)
    content += std::to_string(entry.ReportId) + '\t' + entry.Kind + '\t' + Escape(entry.Password) + '\n';
  WriteFileAtomically(path, content, kOwnerOnly);
}

// Sets, changes or (for an empty password) removes one entry; false when it is as asked already.
bool SetEntry(std::vector<TEntry>& entries, int64_t reportId, const std::string& kind, const std::string& password) {
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const TEntry& e) { return e.ReportId == reportId && e.Kind == kind; });
  if (password.empty()) {
    if (found == entries.end()) return false;
    entries.erase(found);
  } else if (found != entries.end()) {
    // The same password again is no change, which spares the caller a rewrite.
    if (found->Password == password) return false;
    found->Password = password;
  } else {
    entries.push_back({reportId, kind, password});
  }
  return true;
}

[[noreturn]] void FailOpen(const std::string& path, const std::string& reason) {
  throw TarnbeckError("Cannot use the password file \"" + path + "\": " + reason);
}

}  // namespace

TFileCredentialStore::TFileCredentialStore(std::string path, TStoreAccess access)
    : path_(std::move(path)), access_(access) {
  const bool writable = access_ == TStoreAccess::ReadWrite;
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  // A bare file name has no folder part, so there is nothing to create.
  if (writable && !folder.empty())
    if (const std::error_code error = CreatePrivateFolder(folder)) FailOpen(path_, error.message());
  // One descriptor for create, check and narrowing, so the file checked is the file changed.
  const int fd = open(path_.c_str(), (writable ? O_RDWR | O_CREAT : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
  if (fd < 0 && !writable && errno == ENOENT) return;
  // O_NOFOLLOW makes open fail with ELOOP when the path's last part is a symbolic link.
  if (fd < 0 && errno == ELOOP) throw SymbolicLinkError("The password file", path_);
  if (fd < 0) FailOpen(path_, std::strerror(errno));
  struct stat status {};
  // The first check that fails fills this text, so that the descriptor is closed in one place
  // before the throw.
  std::string problem;
  if (fstat(fd, &status) != 0)
    problem = std::strerror(errno);
  else if (!S_ISREG(status.st_mode))
    problem = "not a regular file";
  else if (status.st_uid != geteuid())
    problem = "owned by another user";
  else if (writable && (status.st_mode & 0777) != kOwnerOnly && fchmod(fd, kOwnerOnly) != 0)
    problem = std::strerror(errno);
  close(fd);
  // Thrown before the clean-up below, so that nothing is removed beside a refused file.
  if (!problem.empty()) FailOpen(path_, problem);
  // A copy left by a crash holds passwords too.
  if (writable) RemoveEndedProcessFiles(folder.string(), std::filesystem::path(path_).filename().string());
}

void TFileCredentialStore::RequireWritable() const {
  if (access_ == TStoreAccess::ReadOnly)
    throw TarnbeckError("The password file \"" + path_ + "\" is open for reading only.");
}

void TFileCredentialStore::Set(int64_t reportId, const TPasswords& passwords) {
  // Comes before the lock, which would create a lock file even for a read-only store.
  RequireWritable();
  const TFileLock lock(path_);
  std::vector<TEntry> entries = Load(path_);
  bool changed = false;
  // The |= calls SetEntry for each pair, where a || would stop calling it after the first change.
  for (const auto& [kind, password] : passwords) changed |= SetEntry(entries, reportId, KindName(kind), password);
  if (changed) Save(path_, entries);
}

std::string TFileCredentialStore::Get(int64_t reportId, TCredentialKind kind) const {
  const std::string kindName = KindName(kind);
  for (const TEntry& entry : Load(path_))
    if (entry.ReportId == reportId && entry.Kind == kindName) return entry.Password;
  return {};
}

void TFileCredentialStore::Remove(int64_t reportId) {
  RequireWritable();
  const TFileLock lock(path_);
  std::vector<TEntry> entries = Load(path_);
  // A report without entries causes no rewrite.
  if (std::erase_if(entries, [&](const TEntry& e) { return e.ReportId == reportId; }) > 0) Save(path_, entries);
}

}  // namespace tarnbeck
