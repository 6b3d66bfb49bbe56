/*
 * Picks the path of the password file from the environment and opens the report store together
 * with the credentials it uses.
 */
#include "app/program_store.h"

#include <cstdlib>

#include "base/error.h"

namespace tarnbeck {

std::string CredentialFilePath(const std::string& programFolder) {
  if (const char* home = std::getenv("TARNBECK_HOME"); home != nullptr && *home != '\0')
    return programFolder + kCredentialFileName;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0')
    return std::string(config) + "/tarnbeck/" + kCredentialFileName;
  const char* userHome = std::getenv("HOME");
  if (userHome == nullptr || *userHome == '\0') throw TarnbeckError("HOME is not set: no place for the password file.");
  return std::string(userHome) + "/.config/tarnbeck/" + kCredentialFileName;
}

// credentials_ is declared before store_ in the class, so it is already constructed when store_
// receives it; keep that order.
TProgramStore::TProgramStore(const std::string& programFolder, TStoreAccess access)
    : credentials_(CredentialFilePath(programFolder), access), store_(programFolder, credentials_) {
  // Must come before Open, so that a new folder has tables to open.
  CreateDbTables(programFolder);
  store_.Open(access);
}

}  // namespace tarnbeck
