/*
 * Chooses the folder the program keeps its files in and finds the data shipped with it.
 * ProgramFolder tries the environment override, then the executable's own folder, then the user's
 * home; the first and the last go through EnsureFolder, which creates the folder and copies in
 * missing tables from ShippedDataFolder. ProgramFolderForRun adds the removal of old temporary
 * files.
 */
#include "app/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "base/private_folder.h"
#include "base/temp_file.h"

namespace tarnbeck {
namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Gives a new program folder the shipped classification tables; tables already there (perhaps
// edited by the user) are kept.
void SeedTables(const std::filesystem::path& folder, const std::string& executablePath) {
  const std::filesystem::path tables = ShippedDataFolder(executablePath) + "tables";
  std::error_code error;
  // With the error code passed, a missing tables folder gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(tables, error)) {
    const std::filesystem::path target = folder / entry.path().filename();
    // The test runs whenever EnsureFolder does, so a table the user deleted comes back at the next
    // start while an edited one stays.
    if (entry.is_regular_file() && !std::filesystem::exists(target))
      std::filesystem::copy_file(entry.path(), target, error);
  }
}

std::string EnsureFolder(const std::filesystem::path& folder, const std::string& executablePath) {
  // Made for the owner only: the store and the settings name servers, users and log folders.
  if (const std::error_code error = CreatePrivateFolder(folder))
    throw TarnbeckError("Cannot create the folder \"" + folder.string() + "\". " + error.message());
  SeedTables(folder, executablePath);
  return WithSlash(folder.string());
}

}  // namespace

std::string ProgramFolder(const std::string& executablePath) {
  if (const char* home = std::getenv("TARNBECK_HOME"); home != nullptr && *home != '\0')
    return EnsureFolder(home, executablePath);

  std::error_code error;
  const std::filesystem::path exeFolder = std::filesystem::canonical(executablePath, error).parent_path();
  // The error is tested first, as a path that cannot be resolved leaves exeFolder empty. This
  // folder is returned as it stands, without creation or seeding.
  if (!error && std::filesystem::exists(exeFolder / "SearchEngines.txt") && access(exeFolder.c_str(), W_OK) == 0)
    return WithSlash(exeFolder.string());

  const char* userHome = std::getenv("HOME");
  if (userHome == nullptr || *userHome == '\0')
    throw TarnbeckError("Neither TARNBECK_HOME nor HOME is set: no folder for the program's files.");
  return EnsureFolder(std::filesystem::path(userHome) / ".local/share/tarnbeck", executablePath);
}

std::string ProgramFolderForRun(const std::string& executablePath) {
  const std::string folder = ProgramFolder(executablePath);
  RemoveTemporaryFiles(folder);
  return folder;
}

std::string ShippedDataFolder(const std::string& executablePath) {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::canonical(executablePath, error);
  if (!error) {
    // Two steps up from the executable give the prefix: /usr/bin/prog leads to
    // /usr/share/tarnbeck.
    const std::filesystem::path installed = exe.parent_path().parent_path() / "share/tarnbeck";
    if (std::filesystem::exists(installed / "tables/SearchEngines.txt", error)) return WithSlash(installed.string());
  }
  return WithSlash(TARNBECK_SOURCE_DATA);
}

}  // namespace tarnbeck
