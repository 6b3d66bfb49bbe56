// The typed keys of the settings file "Tarnbeck.ini" in the program's folder, and the one-time record
// of where the program is installed. A missing file, key or bad value reads as the key's default.
#pragma once

#include <array>
#include <string>

namespace tarnbeck {

constexpr const char* kSettingsFileName = "Tarnbeck.ini";
constexpr size_t kLogDataColumns = 10;
using TLogDataWidths = std::array<int, kLogDataColumns>;
constexpr TLogDataWidths kDefaultLogDataWidths{100, 50, 70, 100, 200, 50, 50, 150, 150, 50};

// The "Network" section: where the telnet script connects and the limits of every network step.
// Out-of-range values read as the default.
struct TNetworkSettings {
  int TelnetPort = 23;         // "TelnetPort", 1..65535
  int LowSpeedBytes = 1024;    // "LowSpeedBytes", 1..1048576: a download slower than this many bytes a
  int LowSpeedSeconds = 30;    // "LowSpeedSeconds", 1..3600: second for this long fails; also the connect time-out
  int TransferTimeout = 3600;  // "TransferTimeout", 1..86400: seconds one download may take
  int TelnetStepTimeout = 60;  // "TelnetStepTimeout", 1..3600: seconds from a command to the next prompt
  int WhoIsTimeout = 30;       // "WhoIsTimeout", 1..600: seconds one who-is query may take
  int MaxDownloadMB = 4096;    // "MaxDownloadMB", 0..1048576: the largest download; 0 no limit but the disk's
};

// What the main window keeps of the settings.
struct TMainSettings {
  int PanelLeftWidth = 221;
  int TrackHeight = 71;  // 0 hides the track panel
  int StopBuildTree = 5000;
  int LastDaysToShow = 31;
  bool ExcludeSearshFromRef = true;
  bool NotIncludeSingleTracking = true;
  TLogDataWidths LogDataWidths = kDefaultLogDataWidths;
  int TimeZone = -100;  // 0 file times as they are, -100 the files' own offset, else an offset in hours
  TNetworkSettings Network;
};

enum class TTimeZoneChoice { FileTimes, FileOffset, FixedOffset };

// The values the options dialog offers for a setting. A value read from the file outside them reads
// as the default, like a missing one; the dialog and the command line offer the same ranges.
struct TSettingRange {
  int Min;
  int Max;
  bool Holds(int value) const { return value >= Min && value <= Max; }
};
constexpr TSettingRange kStopBuildTreeRange{0, 999999};
constexpr TSettingRange kLastDaysToShowRange{10, 9999};
// "TimeZone" is 0 (the times as written), kTimeZoneFileOffset (the zone written in each line) or an
// hour offset in kTimeZoneHoursRange.
constexpr int kTimeZoneFileOffset = -100;
constexpr TSettingRange kTimeZoneHoursRange{-12, 12};
inline bool IsTimeZoneSetting(int value) { return value == kTimeZoneFileOffset || kTimeZoneHoursRange.Holds(value); }

// What the options dialog shows and writes.
struct TOptionSettings {
  int StopBuildTree = 5000;
  int LastDaysToShow = 30;
  bool ExcludeSearshFromRef = true;
  bool NotIncludeSingleTracking = true;
  TTimeZoneChoice TimeZoneChoice = TTimeZoneChoice::FileOffset;
  int TimeZoneHours = 0;  // shown beside "Specify offset:"
};

// The settings file of a program folder.
std::string SettingsPath(const std::string& folder);

// Each "LogData" width falls back to the width now in the main window's table.
TMainSettings ReadSettings(const std::string& folder, const TLogDataWidths& currentWidths = kDefaultLogDataWidths);
// The panel sizes and the log data column widths. Throws TarnbeckError when the file cannot be written.
void WriteViewSettings(const std::string& folder, int panelLeftWidth, int trackHeight, const TLogDataWidths& widths);

TNetworkSettings ReadNetworkSettings(const std::string& folder);

TOptionSettings ReadOptionSettings(const std::string& folder);
// The "TimeZone" value of the dialog's choice.
int TimeZoneSetting(const TOptionSettings& options);
void WriteOptionSettings(const std::string& folder, const TOptionSettings& options);
// Writes one of those settings by its key ("StopBuildTree", "LastDaysToShow", "ExcludeSearshFromRef",
// "NotIncludeSingleTracking" or "TimeZone"; a switch as 0 or 1) and leaves the others as the file
// holds them. Throws TarnbeckError for another key.
void WriteOptionSetting(const std::string& folder, const std::string& key, int value);

// The address the HTML export's credit line links to ("Export", "ProductURL"); empty: no link.
std::string ReadProductUrl(const std::string& folder);

// Position of the report chosen last in the selection dialog's list; -1 none.
int ReadLastReport(const std::string& folder);
void WriteLastReport(const std::string& folder, int position);

// Writes the program's path to "program-path" in configFolder unless that file already exists, so it
// keeps the place of the first start. Failures are ignored: nothing in the program depends on it.
void RegisterProgramPath(const std::string& configFolder, const std::string& programPath);

}  // namespace tarnbeck
