#include "base/private_folder.h"

#include <sys/stat.h>

#include <cerrno>

namespace tarnbeck {

std::error_code CreatePrivateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return {};
  const std::filesystem::path leaf = folder.has_filename() ? folder : folder.parent_path();
  if (leaf.has_parent_path()) {
    std::filesystem::create_directories(leaf.parent_path(), error);
    if (error) return error;
  }
  // mkdir gives the mode at once, so the folder is never open to others for a moment.
  if (mkdir(leaf.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
  if (!std::filesystem::is_directory(leaf, error))
    return error ? error : std::make_error_code(std::errc::not_a_directory);
  return {};
}

}  // namespace tarnbeck
