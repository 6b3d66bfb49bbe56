// The files the program keeps for itself in its folder (store, settings, tables, host-name cache,
// password file, temporary files), which a download must never replace, and the folder downloads
// go to when a report names none.
#pragma once

#include <string>
#include <string_view>

namespace tarnbeck {

// The name of one of the program's own files, compared without regard to case (the file systems of
// other systems ignore it), with what the store and the locked rewrites put beside them ("-journal",
// ".lock"); also any temporary name holding ".~" and the download folder's own name.
bool IsProgramFileName(std::string_view name);

// "downloads/" in the program's folder: where a report's downloads go when it names no folder.
std::string DownloadsFolderPath(const std::string& programFolder);
// The same, created with mode 0700 when missing. Throws TarnbeckError
// when it cannot be created.
std::string CreateDownloadsFolder(const std::string& programFolder);

}  // namespace tarnbeck
