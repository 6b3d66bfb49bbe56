/*
 * Puts a settings file, or none, into a fresh temporary folder and checks what the store's readers
 * make of it. The functions under test share no object: values pass from a writer to a reader only
 * through the folder, so a read has to come after the write it checks. The main window's copy
 * (TMainSettings) and the dialog's copy (TOptionSettings) are read from the same file by separate
 * functions and do not agree on every default. A value that is unreadable or out of range is
 * expected to fall back to its default without an error.
 */
#include "store/settings.h"

#include <gtest/gtest.h>

#include "store/atomic_file.h"
#include "store/ini_file.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

TEST(Settings, NoFileGivesTheDefaults) {
  test::TTempDir dir;
  const TMainSettings main = ReadSettings(dir.Dir());
  EXPECT_EQ(main.PanelLeftWidth, 221);
  EXPECT_EQ(main.TrackHeight, 71);
  EXPECT_EQ(main.StopBuildTree, 5000);
  EXPECT_EQ(main.LastDaysToShow, 31);
  EXPECT_TRUE(main.ExcludeSearshFromRef);
  EXPECT_TRUE(main.NotIncludeSingleTracking);
  EXPECT_EQ(main.TimeZone, -100);
  EXPECT_EQ(main.LogDataWidths, (TLogDataWidths{100, 50, 70, 100, 200, 50, 50, 150, 150, 50}));
  // With nothing stored the reader answers -1, which cannot be mistaken for a stored report such
  // as the 4 used further down.
  EXPECT_EQ(ReadLastReport(dir.Dir()), -1);

  const TOptionSettings options = ReadOptionSettings(dir.Dir());
  // The dialog starts from 30 where the main window above starts from 31. The two defaults are
  // separate on purpose of these checks, so merging them into one constant breaks a test.
  EXPECT_EQ(options.LastDaysToShow, 30);
  EXPECT_EQ(options.TimeZoneChoice, TTimeZoneChoice::FileOffset);
}

TEST(Settings, ProductUrlForTheCreditLink) {
  test::TTempDir dir;
  EXPECT_EQ(ReadProductUrl(dir.Dir()), "") << "no file: no link";
  // The CRLF line ends matter too: a carriage return left on the value would make the comparison
  // fail.
  dir.Write(kSettingsFileName, "[export]\r\nproducturl=https://tarnbeck.example/\r\n");
  EXPECT_EQ(ReadProductUrl(dir.Dir()), "https://tarnbeck.example/") << "names compared without case";
}

TEST(Settings, BadValuesReadAsDefaults) {
  test::TTempDir dir;
  dir.Write(kSettingsFileName, "[view]\nPanelLeftWidth=abc\nTrackHeight=0\n[ColWidths]\nLogData1=wide\n");
  // The caller may pass the widths in use as fallbacks. Column 1 reads as 50 when there is no
  // file, so a result of 66 can only come from this argument.
  TLogDataWidths current = kDefaultLogDataWidths;
  current[1] = 66;
  const TMainSettings main = ReadSettings(dir.Dir(), current);
  EXPECT_EQ(main.PanelLeftWidth, 221);
  // Zero is a readable number and is kept; only text such as "abc" falls back.
  EXPECT_EQ(main.TrackHeight, 0);
  EXPECT_EQ(main.LogDataWidths[1], 66);  // the width now in the table, not the shipped default
}

// A value outside what the options dialog offers reads as the default, in the main window's copy
// and in the dialog alike.
TEST(Settings, OutOfRangeValuesReadAsDefaults) {
  // Each row sets one key and expects the defaults for the others, so a refused value must not
  // disturb its neighbours. Several rows sit at an edge: -12 is taken as a time zone and -13 is
  // not, and 1000000 is refused for StopBuildTree while 999999 is stored and read back in the next
  // test.
  const struct {
    const char* Lines;
    int StopBuildTree, LastDaysToShow, DialogLastDaysToShow, TimeZone;
  } cases[] = {
      {"[Reports]\nTimeZone=2147483647\n", 5000, 31, 30, -100},
      {"[Reports]\nTimeZone=13\n", 5000, 31, 30, -100},
      {"[Reports]\nTimeZone=-13\n", 5000, 31, 30, -100},
      {"[Reports]\nTimeZone=-99\n", 5000, 31, 30, -100},
      {"[Reports]\nTimeZone=-12\n", 5000, 31, 30, -12},
      {"[Reports]\nLastDaysToShow=2147483647\n", 5000, 31, 30, -100},
      {"[Reports]\nLastDaysToShow=9\n", 5000, 31, 30, -100},
      {"[Reports]\nLastDaysToShow=9999\n", 5000, 9999, 9999, -100},
      {"[Log]\nStopBuildTree=-1\n", 5000, 31, 30, -100},
      {"[Log]\nStopBuildTree=1000000\n", 5000, 31, 30, -100},
      {"[Log]\nStopBuildTree=0\n", 0, 31, 30, -100},
  };
  for (const auto& c : cases) {
    test::TTempDir dir;
    dir.Write(kSettingsFileName, c.Lines);
    const TMainSettings main = ReadSettings(dir.Dir());
    EXPECT_EQ(main.StopBuildTree, c.StopBuildTree) << c.Lines;
    EXPECT_EQ(main.LastDaysToShow, c.LastDaysToShow) << c.Lines;
    EXPECT_EQ(main.TimeZone, c.TimeZone) << c.Lines;
    const TOptionSettings options = ReadOptionSettings(dir.Dir());
    EXPECT_EQ(options.StopBuildTree, c.StopBuildTree) << c.Lines;
    EXPECT_EQ(options.LastDaysToShow, c.DialogLastDaysToShow) << c.Lines;
    // The dialog keeps the zone as a choice plus hours. TimeZoneSetting turns the pair back into
    // the stored number, so a refused 13 has to come out as -100 here as well.
    EXPECT_EQ(TimeZoneSetting(options), c.TimeZone) << c.Lines;
  }
}

TEST(Settings, OptionsWrittenOnceAreReadAsWritten) {
  test::TTempDir dir;
  // Saving the dialog untouched is not neutral: its defaults are written out, and the main window
  // then reads 30 instead of the 31 it uses without a file.
  WriteOptionSettings(dir.Dir(), ReadOptionSettings(dir.Dir()));
  EXPECT_EQ(ReadSettings(dir.Dir()).LastDaysToShow, 30);

  TOptionSettings changed;
  changed.StopBuildTree = 999999;
  // Both flags are true by default, so only false can show that they were really stored.
  changed.ExcludeSearshFromRef = false;
  changed.NotIncludeSingleTracking = false;
  WriteOptionSettings(dir.Dir(), changed);
  const TMainSettings main = ReadSettings(dir.Dir());
  EXPECT_EQ(main.StopBuildTree, 999999);
  EXPECT_FALSE(main.ExcludeSearshFromRef);
  EXPECT_FALSE(main.NotIncludeSingleTracking);
}

TEST(Settings, TimeZoneChoices) {
  // Stored is the text in the file, Choice and Hours are what the dialog makes of it, and Written
  // is the number found after a save. Hours count only for FixedOffset; the other two choices
  // carry 0.
  const struct {
    std::string Stored;
    TTimeZoneChoice Choice;
    int Hours;
    int Written;
  } cases[] = {
      {"2", TTimeZoneChoice::FixedOffset, 2, 2},   {"-5", TTimeZoneChoice::FixedOffset, -5, -5},
      {"0", TTimeZoneChoice::FileTimes, 0, 0},     {"-100", TTimeZoneChoice::FileOffset, 0, -100},
      {"x", TTimeZoneChoice::FileOffset, 0, -100},
  };
  for (const auto& c : cases) {
    test::TTempDir dir;
    dir.Write(kSettingsFileName, "[Reports]\nTimeZone=" + c.Stored + "\n");
    const TOptionSettings options = ReadOptionSettings(dir.Dir());
    EXPECT_EQ(options.TimeZoneChoice, c.Choice) << c.Stored;
    EXPECT_EQ(options.TimeZoneHours, c.Hours) << c.Stored;
    // Reading and saving must not change a valid value: "-5" becomes FixedOffset with -5 hours and
    // is written as -5. The unreadable "x" is not preserved; it reads as FileOffset and is saved
    // as -100.
    WriteOptionSettings(dir.Dir(), options);
    EXPECT_EQ(ReadSettings(dir.Dir()).TimeZone, c.Written) << c.Stored;
  }
}

TEST(Settings, ViewSettingsAndLastReport) {
  test::TTempDir dir;
  TLogDataWidths widths = kDefaultLogDataWidths;
  widths[2] = 90;
  WriteViewSettings(dir.Dir(), 300, 0, widths);
  // Both writers run before anything is read, so this one must leave the view values written just
  // before it intact.
  WriteLastReport(dir.Dir(), 4);
  const IniFile ini(SettingsPath(dir.Dir()));
  // Reads the raw key to pin its name on disk: widths[2] is LogData2, counted from zero. A round
  // trip alone would still pass if reader and writer both changed the name.
  EXPECT_EQ(ini.ReadString("ColWidths", "LogData2", ""), "90");
  const TMainSettings main = ReadSettings(dir.Dir());
  EXPECT_EQ(main.PanelLeftWidth, 300);
  EXPECT_EQ(main.TrackHeight, 0);
  EXPECT_EQ(main.LogDataWidths, widths);
  EXPECT_EQ(ReadLastReport(dir.Dir()), 4);
}

TEST(Settings, NetworkLimitsOutOfRangeReadAsTheirDefaults) {
  test::TTempDir dir;
  const TNetworkSettings defaults = ReadNetworkSettings(dir.Dir());
  EXPECT_EQ(defaults.TelnetPort, 23);
  EXPECT_EQ(defaults.LowSpeedBytes, 1024);
  EXPECT_EQ(defaults.LowSpeedSeconds, 30);
  EXPECT_EQ(defaults.TransferTimeout, 3600);
  EXPECT_EQ(defaults.TelnetStepTimeout, 60);
  EXPECT_EQ(defaults.WhoIsTimeout, 30);
  EXPECT_EQ(defaults.MaxDownloadMB, 4096) << "a download that never ends stops at 4 GB";

  const struct {
    const char* Key;
    // A pointer to member lets one loop check a different field per row, both in TNetworkSettings
    // and in the copy inside TMainSettings.
    int TNetworkSettings::*Field;
    const char* Inside;   // read as written
    const char* Outside;  // read as the default
  } cases[] = {
      {"TelnetPort", &TNetworkSettings::TelnetPort, "65535", "65536"},
      {"LowSpeedBytes", &TNetworkSettings::LowSpeedBytes, "1", "0"},
      {"LowSpeedSeconds", &TNetworkSettings::LowSpeedSeconds, "3600", "2147483647"},
      {"TransferTimeout", &TNetworkSettings::TransferTimeout, "1", "-5"},
      {"TelnetStepTimeout", &TNetworkSettings::TelnetStepTimeout, "3600", "3601"},
      {"WhoIsTimeout", &TNetworkSettings::WhoIsTimeout, "600", "0"},
      {"MaxDownloadMB", &TNetworkSettings::MaxDownloadMB, "0", "-1"},
  };
  for (const auto& c : cases) {
    for (const char* value : {c.Inside, c.Outside}) {
      // Write replaces the whole file, so one folder serves all rows and the file holds just the
      // key being tested.
      dir.Write(kSettingsFileName, std::string("[network]\n") + c.Key + "=" + value + "\n");
      // This compares pointers, not text: value equals c.Inside only on the first pass. TelnetPort
      // thus expects 65535 for "65535", then the default 23 for "65536".
      const int expected = value == c.Inside ? std::stoi(value) : defaults.*c.Field;
      EXPECT_EQ(ReadNetworkSettings(dir.Dir()).*c.Field, expected) << c.Key << "=" << value;
      EXPECT_EQ(ReadSettings(dir.Dir()).Network.*c.Field, expected) << c.Key << "=" << value;
    }
  }
}

TEST(Settings, ProgramPathIsRecordedOnce) {
  test::TTempDir dir;
  // Path only joins names, so the config folder does not exist yet and this call has to create it.
  RegisterProgramPath(dir.Path("config"), "/opt/tarnbeck/tarnbeck");
  RegisterProgramPath(dir.Path("config"), "/home/user/tarnbeck");
  EXPECT_EQ(*ReadWholeFile(dir.Path("config/program-path")), "/opt/tarnbeck/tarnbeck\n");
  // A folder that cannot be made is no reason to fail a start.
  dir.Write("plain-file", "");
  // A folder cannot be created beneath an ordinary file whatever rights the user has, so this
  // fails for root too, which a read-only folder would not.
  EXPECT_NO_THROW(RegisterProgramPath(dir.Path("plain-file/config"), "/opt/tarnbeck/tarnbeck"));
}

}  // namespace
}  // namespace tarnbeck
