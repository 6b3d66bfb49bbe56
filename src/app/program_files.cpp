/*
 * Decides whether a file name belongs to the program itself, and names or creates the folder that
 * downloads go to.
 */
#include "app/program_files.h"

#include "app/program_store.h"
#include "base/error.h"
#include "base/private_folder.h"
#include "core/classification_tables.h"
#include "core/diverse.h"
#include "core/host_name_cache.h"
#include "store/report_store.h"
#include "store/settings.h"

namespace tarnbeck {
namespace {

constexpr const char* kDownloadsFolder = "downloads";

const char* const kProgramFiles[] = {
    kReportsFileName,  kFiltersFileName,    kSettingsFileName, kHostNameCacheFile, kCredentialFileName,
    kTopDomainFile,    "SearchEngines.txt", "Spiders.txt",     "UserAgents.txt",   "OperatingSystems.txt",
    "WebPageExts.txt", "GlobalExclude.txt", kDownloadsFolder,
};

}  // namespace

bool IsProgramFileName(std::string_view name) {
  const std::string lower = LowerCase(name);
  if (lower.find(".~") != std::string::npos) return true;
  for (const char* own : kProgramFiles) {
    const std::string ownLower = LowerCase(own);
    // A match needs the whole own name followed by the end, "." or "-": "spiders.txt.lock" and
    // "downloads-old" match, "spiders.txt2" does not, so a name that merely begins alike stays
    // free.
    if (lower.starts_with(ownLower) &&
        (lower.size() == ownLower.size() || lower[ownLower.size()] == '.' || lower[ownLower.size()] == '-'))
      return true;
  }
  return false;
}

// The parts are joined without a separator, so programFolder must end with "/", as the result of
// ProgramFolder does.
std::string DownloadsFolderPath(const std::string& programFolder) { return programFolder + kDownloadsFolder + "/"; }

std::string CreateDownloadsFolder(const std::string& programFolder) {
  const std::string folder = DownloadsFolderPath(programFolder);
  if (const std::error_code error = CreatePrivateFolder(folder))
    throw TarnbeckError("Cannot create the download folder \"" + folder + "\". " + error.message());
  return folder;
}

}  // namespace tarnbeck
