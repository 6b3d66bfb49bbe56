// Folders that hold what only their owner should read: the program's folder, its download folder and
// the folder of the password file.
#pragma once

#include <filesystem>
#include <system_error>

namespace tarnbeck {

// Creates the folder, with any missing parents, when it does not exist; the folder itself is made
// with mode 0700, parents with the usual mode. An existing folder is left as it is.
std::error_code CreatePrivateFolder(const std::filesystem::path& folder);

}  // namespace tarnbeck
