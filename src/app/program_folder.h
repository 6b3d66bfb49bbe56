// The program's folder: settings, tables, report store, host-name cache and temporary files.
#pragma once

#include <string>

namespace tarnbeck {

// $TARNBECK_HOME when set; else the executable's folder when it is writable and holds the tables;
// else ~/.local/share/tarnbeck, created on first use. Always ends with "/".
std::string ProgramFolder(const std::string& executablePath);

}  // namespace tarnbeck
