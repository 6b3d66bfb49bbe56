// Passwords of the reports' FTP and HTTP downloads and the telnet commands that answer a password
// prompt, kept apart from the report definitions so that "reports.dat" never holds one. The per-user
// file below is the backend until the desktop program brings the keyring one.
#pragma once

#include <cstdint>
#include <string>

#include "store/store_access.h"

namespace tarnbeck {

// Telnet: the script's password answers in script order, one per line.
enum class TCredentialKind { Ftp, Web, Telnet };

class TCredentialStore {
 public:
  virtual ~TCredentialStore() = default;
  // An empty password removes the entry.
  virtual void Set(int64_t reportId, TCredentialKind kind, const std::string& password) = 0;
  // The empty text when there is none.
  virtual std::string Get(int64_t reportId, TCredentialKind kind) const = 0;
  // Forgets every password of the report.
  virtual void Remove(int64_t reportId) = 0;
};

// A file readable by its owner only (mode 0600), one entry per line: report ID, "ftp", "web" or "telnet",
// the password with "\\", tab, CR and LF escaped. Every call reads the file afresh; every change
// rewrites it atomically.
class TFileCredentialStore : public TCredentialStore {
 public:
  // Creates the file (and its folder, mode 0700) when missing and narrows a wider mode of an
  // existing file to 0600. Throws TarnbeckError when the path is not a regular file of ours.
  // ReadOnly creates and changes nothing (a missing file holds no password), and Set and Remove
  // then throw.
  explicit TFileCredentialStore(std::string path, TStoreAccess access = TStoreAccess::ReadWrite);

  void Set(int64_t reportId, TCredentialKind kind, const std::string& password) override;
  std::string Get(int64_t reportId, TCredentialKind kind) const override;
  void Remove(int64_t reportId) override;

 private:
  void RequireWritable() const;

  std::string path_;
  TStoreAccess access_;
};

}  // namespace tarnbeck
