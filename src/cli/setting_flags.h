// The program's settings as analyze and open use them: read from the settings file, with the
// command's flags overriding them for the run.
#pragma once

#include <optional>
#include <string>

#include "cli/options.h"
#include "store/settings.h"

namespace tarnbeck::cli {

struct TSettingFlags {
  std::optional<int> TimeZone;                 // --timezone
  std::optional<int> LastDaysToShow;           // --last-days
  std::optional<bool> ExcludeSearchReferrers;  // --exclude-search-referrers / --include-search-referrers
};

// Takes the option when it is one of these (its value from args); false otherwise.
bool TakeSettingFlag(const std::string& option, TArgs& args, TSettingFlags& flags);

// The settings of the program's folder with the flags given put over them.
TMainSettings SettingsForRun(const std::string& programFolder, const TSettingFlags& flags);

}  // namespace tarnbeck::cli
