// Passwords of the reports' FTP and HTTP downloads and the telnet commands that answer a password
// prompt, kept apart from the report definitions so that "reports.dat" never holds one. The per-user
// file below is the backend until the desktop program brings the keyring one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "store/store_access.h"

namespace tarnbeck {

// Telnet: the script's password answers in script order, one per line.
enum class TCredentialKind { Ftp, Web, Telnet };

// Passwords of one report by kind.
using TPasswords = std::vector<std::pair<TCredentialKind, std::string>>;

class TCredentialStore {
 public:
  virtual ~TCredentialStore() = default;
  // Stores the report's passwords of the kinds given, all in one change; an empty password removes
  // the entry.
  virtual void Set(int64_t reportId, const TPasswords& passwords) = 0;
  void Set(int64_t reportId, TCredentialKind kind, const std::string& password) { Set(reportId, {{kind, password}}); }
  // The empty text when there is none.
  virtual std::string Get(int64_t reportId, TCredentialKind kind) const = 0;
  // Forgets every password of the report.
  virtual void Remove(int64_t reportId) = 0;
};

// A file readable by its owner only (mode 0600), one entry per line: report ID, "ftp", "web" or "telnet",
// the password with "\\", tab, CR and LF escaped. Every call reads the file afresh; every change
// reads, changes and rewrites it atomically under the file's lock (store/file_lock.h).
class TFileCredentialStore : public TCredentialStore {
 public:
  // Creates the file (and its folder, mode 0700) when missing, narrows a wider mode of an existing
  // file to 0600 and removes the temporary copies that writers which have ended left beside it.
  // Throws TarnbeckError when the path is not a regular file of ours. ReadOnly creates and changes
  // nothing (a missing file holds no password), and Set and Remove then throw.
  explicit TFileCredentialStore(std::string path, TStoreAccess access = TStoreAccess::ReadWrite);

  using TCredentialStore::Set;
  void Set(int64_t reportId, const TPasswords& passwords) override;
  std::string Get(int64_t reportId, TCredentialKind kind) const override;
  void Remove(int64_t reportId) override;

 private:
  void RequireWritable() const;

  std::string path_;
  TStoreAccess access_;
};

}  // namespace tarnbeck
