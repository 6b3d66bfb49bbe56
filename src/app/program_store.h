// The report definition store of the program's folder, with the credential store beside it.
#pragma once

#include <string>

#include "store/credential_store.h"
#include "store/report_store.h"

namespace tarnbeck {

constexpr const char* kCredentialFileName = "credentials";

// The per-user password file: in the program's folder when TARNBECK_HOME names it (a portable or
// test setup), else in ~/.config/tarnbeck.
std::string CredentialFilePath(const std::string& programFolder);

class TProgramStore {
 public:
  // Creates the two tables when they are missing and opens them; ReadOnly opens them, and the
  // password file, for reading only.
  explicit TProgramStore(const std::string& programFolder, TStoreAccess access = TStoreAccess::ReadWrite);

  TDM1& Store() { return store_; }

 private:
  TFileCredentialStore credentials_;
  TDM1 store_;
};

}  // namespace tarnbeck
