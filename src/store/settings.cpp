/*
 * Loads and saves the program's settings in an INI file and records once where the program is
 * installed. The reading functions open the file anew on each call through OpenForReading and
 * return defaults when that gives nothing. The writing functions pass their change to Update,
 * which loads, alters and saves the file under one lock and lets errors reach the caller. No
 * settings are kept in memory between calls.
 */
#include "store/settings.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <optional>

#include "base/error.h"
#include "store/atomic_file.h"
#include "store/file_lock.h"
#include "store/ini_file.h"

namespace tarnbeck {
namespace {

constexpr const char* kView = "View";
constexpr const char* kLog = "Log";
constexpr const char* kReports = "Reports";
constexpr const char* kColWidths = "ColWidths";
constexpr const char* kNetwork = "Network";
// Also lies inside kTimeZoneHoursRange, so code that tells the choices apart must test for 0
// before it treats a value as an hour offset.
constexpr int kFileTimes = 0;

std::string LogDataKey(size_t column) { return "LogData" + std::to_string(column); }

// A value outside the range gives defaultValue, not the nearest end: a LastDaysToShow of 5 under
// 10..9999 is not raised to 10.
int ReadInRange(const IniFile& ini, const char* section, const char* key, TSettingRange range, int defaultValue) {
  return ini.ReadInteger(section, key, defaultValue, range.Min, range.Max);
}

// The accepted values are -100 and -12..12, which one minimum and maximum cannot express, so the
// check follows the read: 5 stays 5, while 13 or -50 becomes -100.
int ReadTimeZone(const IniFile& ini) {
  const int value = ini.ReadInteger(kReports, "TimeZone", kTimeZoneFileOffset);
  return IsTimeZoneSetting(value) ? value : kTimeZoneFileOffset;
}

// An unreadable settings file gives the defaults, like a missing one.
std::optional<IniFile> OpenForReading(const std::string& folder) {
  try {
    return IniFile(SettingsPath(folder));
  } catch (const TarnbeckError&) {
    return std::nullopt;
  }
}

TNetworkSettings NetworkSettings(const IniFile& ini) {
  TNetworkSettings network;
  // value serves as both default and destination, so the defaults come from the initializers in
  // TNetworkSettings: a TelnetPort of 70000 leaves 23.
  const auto read = [&](const char* key, int& value, int minimum, int maximum) {
    value = ini.ReadInteger(kNetwork, key, value, minimum, maximum);
  };
  read("TelnetPort", network.TelnetPort, 1, 65535);
  read("LowSpeedBytes", network.LowSpeedBytes, 1, 1024 * 1024);
  read("LowSpeedSeconds", network.LowSpeedSeconds, 1, 3600);
  read("TransferTimeout", network.TransferTimeout, 1, 86400);
  read("TelnetStepTimeout", network.TelnetStepTimeout, 1, 3600);
  read("WhoIsTimeout", network.WhoIsTimeout, 1, 600);
  read("MaxDownloadMB", network.MaxDownloadMB, 0, 1024 * 1024);
  return network;
}

// Reads, changes and writes back the file under its lock, so that a change another program makes
// meanwhile is neither lost nor undone.
template <typename Change>
void Update(const std::string& folder, Change change) {
  const std::string path = SettingsPath(folder);
  // Taken before the file is loaded and, being declared before ini, released after it is gone; an
  // exception from change or Save frees it too.
  const TFileLock lock(path);
  // A failure is not caught here, unlike in OpenForReading: going on from an empty set of keys
  // would let Save replace an unreadable file and lose its other settings.
  IniFile ini(path);
  change(ini);
  ini.Save();
}

// The keys of the options dialog with their sections, in the order of OptionValues.
struct TOptionKey {
  const char* Section;
  const char* Key;
};
// The array in OptionValues takes its length from this table but not its order. A key added
// without a value there still compiles and is written as 0, so change both together.
constexpr TOptionKey kOptionKeys[] = {{kLog, "StopBuildTree"},
                                      {kReports, "LastDaysToShow"},
                                      {kReports, "ExcludeSearshFromRef"},
                                      {kReports, "NotIncludeSingleTracking"},
                                      {kReports, "TimeZone"}};

std::array<int, std::size(kOptionKeys)> OptionValues(const TOptionSettings& options) {
  return {options.StopBuildTree, options.LastDaysToShow, options.ExcludeSearshFromRef ? 1 : 0,
          options.NotIncludeSingleTracking ? 1 : 0, TimeZoneSetting(options)};
}

}  // namespace

std::string SettingsPath(const std::string& folder) {
  return (std::filesystem::path(folder) / kSettingsFileName).string();
}

TMainSettings ReadSettings(const std::string& folder, const TLogDataWidths& currentWidths) {
  TMainSettings settings;
  // Set before the file is opened, so that the early return below also keeps the caller's widths
  // instead of the built-in ones.
  settings.LogDataWidths = currentWidths;
  const std::optional<IniFile> ini = OpenForReading(folder);
  if (!ini) return settings;
  settings.PanelLeftWidth = ini->ReadInteger(kView, "PanelLeftWidth", settings.PanelLeftWidth);
  settings.TrackHeight = ini->ReadInteger(kView, "TrackHeight", settings.TrackHeight);
  settings.StopBuildTree = ReadInRange(*ini, kLog, "StopBuildTree", kStopBuildTreeRange, settings.StopBuildTree);
  settings.LastDaysToShow =
      ReadInRange(*ini, kReports, "LastDaysToShow", kLastDaysToShowRange, settings.LastDaysToShow);
  settings.ExcludeSearshFromRef = ini->ReadBool(kReports, "ExcludeSearshFromRef", settings.ExcludeSearshFromRef);
  settings.NotIncludeSingleTracking =
      ini->ReadBool(kReports, "NotIncludeSingleTracking", settings.NotIncludeSingleTracking);
  for (size_t column = 0; column < kLogDataColumns; ++column)
    settings.LogDataWidths[column] = ini->ReadInteger(kColWidths, LogDataKey(column), currentWidths[column]);
  settings.TimeZone = ReadTimeZone(*ini);
  settings.Network = NetworkSettings(*ini);
  return settings;
}

TNetworkSettings ReadNetworkSettings(const std::string& folder) {
  const std::optional<IniFile> ini = OpenForReading(folder);
  return ini ? NetworkSettings(*ini) : TNetworkSettings{};
}

void WriteViewSettings(const std::string& folder, int panelLeftWidth, int trackHeight, const TLogDataWidths& widths) {
  Update(folder, [&](IniFile& ini) {
    ini.WriteInteger(kView, "PanelLeftWidth", panelLeftWidth);
    ini.WriteInteger(kView, "TrackHeight", trackHeight);
    for (size_t column = 0; column < kLogDataColumns; ++column)
      ini.WriteInteger(kColWidths, LogDataKey(column), widths[column]);
  });
}

TOptionSettings ReadOptionSettings(const std::string& folder) {
  TOptionSettings options;
  const std::optional<IniFile> ini = OpenForReading(folder);
  if (!ini) return options;
  options.StopBuildTree = ReadInRange(*ini, kLog, "StopBuildTree", kStopBuildTreeRange, options.StopBuildTree);
  options.LastDaysToShow = ReadInRange(*ini, kReports, "LastDaysToShow", kLastDaysToShowRange, options.LastDaysToShow);
  options.ExcludeSearshFromRef = ini->ReadBool(kReports, "ExcludeSearshFromRef", options.ExcludeSearshFromRef);
  options.NotIncludeSingleTracking =
      ini->ReadBool(kReports, "NotIncludeSingleTracking", options.NotIncludeSingleTracking);
  // 0 is tested first because it is also a valid hour count. A stored 0 gives FileTimes, -100
  // gives FileOffset, and -5 gives FixedOffset with TimeZoneHours -5.
  const int timeZone = ReadTimeZone(*ini);
  options.TimeZoneChoice = timeZone == kFileTimes            ? TTimeZoneChoice::FileTimes
                           : timeZone == kTimeZoneFileOffset ? TTimeZoneChoice::FileOffset
                                                             : TTimeZoneChoice::FixedOffset;
  // The hour count only means something beside "Specify offset:"; the other choices show 0.
  options.TimeZoneHours = options.TimeZoneChoice == TTimeZoneChoice::FixedOffset ? timeZone : 0;
  return options;
}

// Reverses the split made in ReadOptionSettings. TimeZoneHours counts only with FixedOffset:
// FileOffset with 5 hours still gives -100.
int TimeZoneSetting(const TOptionSettings& options) {
  return options.TimeZoneChoice == TTimeZoneChoice::FileTimes    ? kFileTimes
         : options.TimeZoneChoice == TTimeZoneChoice::FileOffset ? kTimeZoneFileOffset
                                                                 : options.TimeZoneHours;
}

void WriteOptionSettings(const std::string& folder, const TOptionSettings& options) {
  const auto values = OptionValues(options);
  Update(folder, [&](IniFile& ini) {
    for (size_t i = 0; i < values.size(); ++i) ini.WriteInteger(kOptionKeys[i].Section, kOptionKeys[i].Key, values[i]);
  });
}

void WriteOptionSetting(const std::string& folder, const std::string& key, int value) {
  // Compares the text of the keys, case included, since key is a std::string. The search comes
  // before Update, so an unknown key takes no lock and leaves the file untouched.
  const auto* option = std::find_if(std::begin(kOptionKeys), std::end(kOptionKeys),
                                    [&](const TOptionKey& known) { return key == known.Key; });
  if (option == std::end(kOptionKeys)) throw TarnbeckError("There is no setting \"" + key + "\".");
  Update(folder, [&](IniFile& ini) { ini.WriteInteger(option->Section, option->Key, value); });
}

std::string ReadProductUrl(const std::string& folder) {
  const std::optional<IniFile> ini = OpenForReading(folder);
  return ini ? ini->ReadString("Export", "ProductURL", "") : "";
}

int ReadLastReport(const std::string& folder) {
  const std::optional<IniFile> ini = OpenForReading(folder);
  return ini ? ini->ReadInteger(kReports, "Last", -1) : -1;
}

void WriteLastReport(const std::string& folder, int position) {
  Update(folder, [&](IniFile& ini) { ini.WriteInteger(kReports, "Last", position); });
}

void RegisterProgramPath(const std::string& configFolder, const std::string& programPath) {
  try {
    const std::filesystem::path record = std::filesystem::path(configFolder) / "program-path";
    std::error_code error;
    // An error while looking counts like an existing record: without knowing that the file is
    // absent, nothing is written.
    if (std::filesystem::exists(record, error) || error) return;
    // The call also returns false when the folder already exists, so error is tested rather than
    // the result.
    std::filesystem::create_directories(configFolder, error);
    // Since an existing record is not rewritten, a half-written one would stay for good; hence the
    // atomic write.
    if (!error) WriteFileAtomically(record.string(), programPath + "\n", 0644);
  } catch (const std::exception&) {
    // Only another program may read the record; a start-up never fails for it.
  }
}

}  // namespace tarnbeck
