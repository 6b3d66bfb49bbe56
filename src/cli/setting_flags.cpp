/*
 * Reads the flags that override the program's settings for one run and lays them over the settings
 * file. Flags not given stay empty and leave the file's value in force; the file is only read
 * here.
 */
#include "cli/setting_flags.h"

namespace tarnbeck::cli {

bool TakeSettingFlag(const std::string& option, TArgs& args, TSettingFlags& flags) {
  if (option == "--timezone") {
    // The range reaches down to the special value -100, so it also admits numbers such as -50,
    // which the next check refuses.
    const int zone = args.IntValue(option, kTimeZoneFileOffset, kTimeZoneHoursRange.Max);
    if (!IsTimeZoneSetting(zone))
      throw UsageError("--timezone takes -100 (the zone of each line), 0 (the time as written) or -12 to 12 hours");
    flags.TimeZone = zone;
  } else if (option == "--last-days") {
    flags.LastDaysToShow = args.IntValue(option, kLastDaysToShowRange.Min, kLastDaysToShowRange.Max);
  } else if (option == "--exclude-search-referrers" || option == "--include-search-referrers") {
    flags.ExcludeSearchReferrers = option == "--exclude-search-referrers";
  } else {
    return false;
  }
  return true;
}

TMainSettings SettingsForRun(const std::string& programFolder, const TSettingFlags& flags) {
  TMainSettings settings = ReadSettings(programFolder);
  // Tests whether the flag was given, not its value, so --timezone 0 overrides the file too.
  if (flags.TimeZone) settings.TimeZone = *flags.TimeZone;
  if (flags.LastDaysToShow) settings.LastDaysToShow = *flags.LastDaysToShow;
  if (flags.ExcludeSearchReferrers) settings.ExcludeSearshFromRef = *flags.ExcludeSearchReferrers;
  return settings;
}

}  // namespace tarnbeck::cli
