// The program's folder: settings, tables, report store, host-name cache and temporary files.
#pragma once

#include <string>

namespace tarnbeck {

// $TARNBECK_HOME when set; else the executable's folder when it is writable and holds the tables;
// else ~/.local/share/tarnbeck. A folder that does not exist yet is created with mode 0700. Always
// ends with "/".
std::string ProgramFolder(const std::string& executablePath);

// The program's folder for a run that starts work in it: the temporary files that runs which have
// ended left there (a run killed while it loaded) are removed first; those of running ones stay.
std::string ProgramFolderForRun(const std::string& executablePath);

// The folder of what ships with the program (tables/, help/, samples/), ending with "/":
// <prefix>/share/tarnbeck/ for a program installed in <prefix>/bin/, else the data/ folder of the
// sources it was built from (a build tree).
std::string ShippedDataFolder(const std::string& executablePath);

}  // namespace tarnbeck
