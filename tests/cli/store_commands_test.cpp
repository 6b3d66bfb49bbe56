// The report definitions and settings through tarnbeck-cli, as a user drives them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <set>
#include <sstream>
#include <vector>

#include "app/report_catalog.h"
#include "cli/cli_runner.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::Result;
using test::RunCli;

using StoreCommands = test::CliFixture;

TEST_F(StoreCommands, ReportLifeCycle) {
  // The single quotes keep the shell from expanding *.log, so the pattern itself reaches the
  // program and is what show prints.
  Ok("reports add Shop --domain shop.example --log '" + logs.Path("*.log") + "' --target order.htm --period days:7");
  std::string shown = Ok("reports show Shop");
  // The command sets no default page, so index.html is the value a new report starts with.
  for (const char* part :
       {"Domain: shop.example\n", "Default page: index.html\n", "Period: last 7 days\n", "  order.htm\n", "/*.log\n"})
    EXPECT_NE(shown.find(part), std::string::npos) << part << " in\n" << shown;

  // The report is found by its old name and renamed in the same step, so from here on the old name
  // must fail and the new one must show the new values.
  Ok("reports edit Shop --name Store --domain store.example --period from:2026-01-01:to:2026-01-31");
  EXPECT_EQ(Cli("reports show Shop").ExitCode, 1);
  shown = Ok("reports show Store");
  EXPECT_NE(shown.find("Period: from 2026-01-01 to 2026-01-31\n"), std::string::npos) << shown;

  // The first copy has no number and the second starts at 2, counted by the names already taken.
  EXPECT_EQ(Ok("reports copy Store"), "Copy of Store\n");
  EXPECT_EQ(Ok("reports copy Store"), "Copy (2) of Store\n");
  const std::string list = Ok("reports list");
  // The names differ first after "Copy ", where "(" sorts before "o". Neither name is part of the
  // other, so the two searches cannot hit the same line.
  EXPECT_LT(list.find("Copy (2) of Store"), list.find("Copy of Store")) << "listed in name order\n" << list;
  EXPECT_NE(list.find("(No local files)"), std::string::npos) << list;

  Ok("reports delete 'Copy of Store'");
  // "Copy (2) of Store" is still listed but does not contain the deleted name, so this search is
  // not misled by it.
  EXPECT_EQ(Ok("reports list").find("Copy of Store"), std::string::npos);
}

// A reader of the listings: the JSON and the CSV parse, and hold the same rows with the same fields
// in the same order (true and false are "yes" and "no" in CSV). Prints the number of rows.
constexpr const char* kListingCheck = R"(
import csv, json, sys
rows = json.load(open(sys.argv[1]))
table = list(csv.reader(open(sys.argv[2], newline='')))
assert len(table) == len(rows) + 1, (len(table), len(rows))
for record, line in zip(rows, table[1:]):
    assert len(line) == len(record) == len(table[0]), (line, record)
    for value, cell in zip(record.values(), line):
        if isinstance(value, bool): value = 'yes' if value else 'no'
        assert cell == str(value), (cell, value)
print(len(rows))
)";

TEST_F(StoreCommands, ListingsAsJsonAndCsv) {
  // A comma and double quotes in the name force quoting in CSV and escapes in JSON, where a
  // listing that joins plain text would break.
  Ok("reports add 'Shop, \"north\"' --domain shop.example");
  Ok("reports add Blog --domain blog.example --log '" + logs.Write("a.log", test::Combined("10.0.0.1", "10:00:00")) +
     "'");
  // The program's listings are parsed by Python's own json and csv modules, so that errors common
  // to writer and test do not cancel out.
  logs.Write("check.py", kListingCheck);
  // The number of catalog rows is taken from ReportCatalog(), so a new report needs no change
  // here.
  const struct {
    std::string Command;
    std::string Rows;
    std::string Field;  // a field as JSON writes it
  } cases[] = {
      {"reports list", "2", "\"name\": \"Shop, \\\"north\\\"\", \"domain\": \"shop.example\""},
      {"catalog", std::to_string(ReportCatalog().size()), "\"code\": 1, \"available\": true"},
  };
  for (const auto& c : cases) {
    for (const char* format : {"json", "csv"}) {
      // Standard output goes to a file named after the format, json or csv, which the checks after
      // this loop read. They need both files, so they stand outside it.
      const Result result = Cli(c.Command + " --format=" + format, {.StdoutPath = logs.Path(format)});
      ASSERT_EQ(result.ExitCode, 0) << c.Command << " " << format << "\n" << result.Output;
    }
    // "--report takes" is prose; a line of it in the file would make it invalid as JSON.
    EXPECT_EQ(test::ReadFile(logs.Path("json")).find("--report takes"), std::string::npos);
    EXPECT_NE(test::ReadFile(logs.Path("json")).find(c.Field), std::string::npos) << test::ReadFile(logs.Path("json"));
    // The script takes the JSON file first and the CSV file second.
    const Result check = test::RunShell("/usr/bin/python3 " + logs.Path("check.py") + " " + logs.Path("json") + " " +
                                        logs.Path("csv") + " 2>&1");
    EXPECT_EQ(check.ExitCode, 0) << c.Command << "\n" << check.Output;
    // The script prints the number of JSON rows once its checks have passed, so this also catches
    // two listings that agree but are both short.
    EXPECT_EQ(check.Output, c.Rows + "\n") << c.Command;
  }
  ExpectErrors({{"reports list --format xml", 2, "--format takes text, csv or json"},
                {"catalog --format", 2, "--format"},
                {"catalog extra", 2, "unknown option extra"}});
}

// A log given by a relative path is stored absolute, so that the report opens it from anywhere.
TEST_F(StoreCommands, LogPathsAreStoredAbsolute) {
  // The first path is relative and has a detour: logs/.. cancels out, and the working folder of
  // the test is put in front. The second is absolute already and must come back unchanged.
  Ok("reports add Shop --domain shop.example --log logs/../access.log --log /var/log/x.log");
  const std::string shown = Ok("reports show Shop");
  EXPECT_NE(shown.find("  [x] " + (std::filesystem::current_path() / "access.log").string() + "\n"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("  [x] /var/log/x.log\n"), std::string::npos) << shown;
}

TEST_F(StoreCommands, ValidationMessages) {
  ExpectErrors({
      {"reports add A", 1, "Domain Name is missing"},
      {"reports add '' --domain a.example", 1, "Report Name is missing"},
      {"reports add '  ' --domain a.example", 1, "Report Name is missing"},
      {"reports add A --domain www.a.example", 1, "Invalid Domain Name"},
      {"reports add A --domain ww.a.example", 1, "Invalid Domain Name"},
      {"reports show Nobody", 1, "No report named \"Nobody\""},
      {"reports add A --domain a.example --period weeks:3", 2, "--period takes"},
      {"filters add Nobody --domain x", 1, "No report named"},
      {"options LastDaysToShow 5", 2, "from 10 to 9999"},
      {"options Colour 5", 2, "unknown option key"},
  });
  Ok("reports add A --domain a.example");
  // The second add differs from the first in its domain alone. Finding a.example afterwards shows
  // that the refused command did not replace the stored report.
  const Result duplicate = Cli("reports add A --domain b.example");
  EXPECT_EQ(duplicate.ExitCode, 1);
  EXPECT_NE(duplicate.Output.find("\"A\""), std::string::npos) << duplicate.Output;
  EXPECT_NE(Ok("reports show A").find("Domain: a.example"), std::string::npos) << "nothing half-written";
}

TEST_F(StoreCommands, FiltersApplyWhenTheReportOpens) {
  // Of the four lines, the include filter keeps the three of proxy.aol.com. The exclude filter for
  // /b drops one of these, and the one for /c is disabled, so /a.html and /c.html are left: 2
  // hits.
  logs.Write("a.log", test::Combined("proxy.aol.com", "10:00:00", "/a.html") +
                          test::Combined("proxy.aol.com", "10:00:01", "/b.html") +
                          test::Combined("1.2.3.4", "10:00:02", "/a.html") +
                          test::Combined("proxy.aol.com", "10:00:03", "/c.html"));
  Ok("reports add Aol --domain aol.example --log '" + logs.Path("a.log") + "'");
  Ok("filters add Aol --include --domain aol.com");
  Ok("filters add Aol --exclude --request /b");
  Ok("filters add Aol --exclude --request /c");
  Ok("filters disable Aol 3");
  EXPECT_EQ(Ok("filters list Aol"), "1 [x] include Domain\n2 [x] exclude Request\n3 [ ] exclude Request\n");
  const std::string opened = Ok("open Aol --locale C --format csv");
  EXPECT_NE(opened.find("   Hits,2\r\n"), std::string::npos) << opened;

  // The edit takes the domain away and sets a status in its place, so the filter's kind in the
  // list changes from Domain to Status.
  Ok("filters edit Aol 1 --no-domain --status-from 404");
  // 21 is the length of the first line with its line break, so the other two filters are left out
  // of the comparison.
  EXPECT_EQ(Ok("filters list Aol").substr(0, 21), "1 [x] include Status\n");
  Ok("filters remove Aol 1");
  EXPECT_NE(Ok("open Aol --format csv").find("   Hits,3\r\n"), std::string::npos);
  // Two filters are left, so number 9 names none of them and the command fails.
  EXPECT_EQ(Cli("filters remove Aol 9").ExitCode, 1);
}

TEST_F(StoreCommands, ControlBytesInNamesReachTheTerminalVisible) {
  // The shell's printf turns the octal escapes into real ESC and BEL bytes, so the program gets
  // them in its arguments. They are stored as given and made visible when printed.
  Ok("reports add \"$(printf 'Evil\\033]0;owned\\007!')\" --domain \"$(printf 'a.example\\033[31m')\"");
  const std::string list = Ok("reports list");
  EXPECT_NE(list.find("Evil\\x1b]0;owned\\x07!"), std::string::npos) << list;
  EXPECT_NE(list.find("a.example\\x1b[31m"), std::string::npos) << list;
  const Result missing = Cli("reports show \"$(printf 'No\\033[2J\\rone')\"");
  EXPECT_EQ(missing.ExitCode, 1);
  // "\x0done" is the escape \x0d followed by the "one" of the name. An error message goes through
  // the same treatment as a listing.
  EXPECT_NE(missing.Output.find("No report named \"No\\x1b[2J\\x0done\""), std::string::npos) << missing.Output;
  // The listing and the message end their lines with "\n" alone, so a "\r" in either could only
  // come from a name.
  for (const std::string& output : {list, missing.Output})
    EXPECT_EQ(output.find_first_of("\x1b\x07\r"), std::string::npos) << output;
}

// A name is refused rather than stored cut, which could then not be found by the name given.
TEST_F(StoreCommands, LongNamesAreRefused) {
  // This is the longest name accepted, 30 bytes; the "x" added below makes it 31. The prefix "Copy
  // of " takes 8 bytes, so the copy at the end keeps 22 of the 30 letters.
  const std::string longest(30, 'n');
  for (const std::string& command :
       {"reports add " + longest + "x --domain a.example", "reports edit A --name " + longest + "x"}) {
    // The report to rename is made just before the edit, so the edit fails for the length of the
    // new name and not for a missing report.
    if (command.starts_with("reports edit")) Ok("reports add A --domain a.example");
    const Result refused = Cli(command);
    EXPECT_EQ(refused.ExitCode, 1) << command;
    EXPECT_NE(refused.Output.find("is too long: a name has at most 30 bytes"), std::string::npos) << refused.Output;
  }
  // Neither the refused add nor the refused edit may leave a shortened name behind, so not even
  // the start of it is searched for in vain.
  EXPECT_EQ(Ok("reports list").find("nnnnn"), std::string::npos);
  // A name of exactly 30 bytes is stored whole: show finds it by the full name.
  Ok("reports add " + longest + " --domain a.example");
  Ok("reports show " + longest);
  // Copies of a long name are cut to a name of their own.
  EXPECT_EQ(Ok("reports copy " + longest), "Copy of nnnnnnnnnnnnnnnnnnnnnn\n");
}

// The commands that only read may run where the program's folder cannot be written.
TEST_F(StoreCommands, ReadingCommandsNeedNoWriteAccess) {
  // Everything that writes to the program's folder has to come before the chmod below.
  logs.Write("a.log", test::Combined("10.0.0.1", "10:00:00"));
  Ok("reports add Shop --domain shop.example --log '" + logs.Path("a.log") + "'");
  Ok("filters add Shop --exclude --request /b");
  Ok("track add Shop other.example");
  ASSERT_EQ(chmod(home.Dir().c_str(), 0555), 0);
  // Root may write to a folder whatever its mode, so under root the commands would prove nothing
  // without this option.
  const test::RunOptions unprivileged{.Unprivileged = true};
  for (const char* command : {"reports list", "reports show Shop", "filters list Shop", "track list Shop",
                              "sitetree show Shop", "open Shop --format csv"}) {
    const Result result = Cli(command, unprivileged);
    EXPECT_EQ(result.ExitCode, 0) << command << "\n" << result.Output;
  }
  // This is the counter-check: if the add succeeded, the folder would be writable and the
  // successes above would mean nothing.
  EXPECT_NE(Cli("reports add Other --domain other.example", unprivileged).ExitCode, 0) << "the folder is read-only";
  // Files can only be deleted from a folder that is writable, so the mode goes back before the
  // folder is cleaned up. The checks between the two chmod calls are EXPECT, not ASSERT, as an
  // ASSERT would return before this line.
  chmod(home.Dir().c_str(), 0755);
}

// Every copy made at once gets a name of its own.
TEST_F(StoreCommands, CopiesMadeAtOnceGetNamesOfTheirOwn) {
  Ok("reports add Shop --domain shop.example");
  // std::launch::async gives every copy a thread of its own. Under the default policy a call may
  // be put off until get(), and the copies would then run one after another.
  std::vector<std::future<Result>> copies;
  for (int i = 0; i < 16; ++i)
    copies.push_back(std::async(std::launch::async, [&] { return Cli("reports copy Shop"); }));
  std::set<std::string> names;
  for (auto& copy : copies) {
    const Result result = copy.get();
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    names.insert(result.Output);
  }
  // The set keeps equal outputs once, so 16 entries mean that no two commands reported the same
  // name.
  EXPECT_EQ(names.size(), 16u);
  // The first copy has no number and the others run from 2 to 16, so this name exists only if the
  // numbering has no gaps.
  EXPECT_NE(Ok("reports list").find("Copy (16) of Shop"), std::string::npos);
}

// What cannot reach standard output makes the command fail.
TEST_F(StoreCommands, AFullDiskIsAFailure) {
  logs.Write("a.log", test::Combined("10.0.0.1", "10:00:00"));
  Ok("reports add Shop --domain shop.example --log '" + logs.Path("a.log") + "'");
  // The first three entries are spelled out as std::string because the list of a range-based for
  // needs elements of one type, and the last one is a std::string already.
  for (const std::string& command : {std::string("reports list"), std::string("catalog"),
                                     std::string("open Shop --format csv"), "analyze " + logs.Path("a.log")}) {
    // /dev/full is a Linux device on which every write fails as if the disk were full.
    const Result result = Cli(command, {.StdoutPath = "/dev/full"});
    EXPECT_EQ(result.ExitCode, 1) << command << "\n" << result.Output;
    EXPECT_NE(result.Output.find("Cannot write to standard output"), std::string::npos) << command << "\n"
                                                                                        << result.Output;
  }
}

// Each line: key, value, default, range and meaning.
TEST_F(StoreCommands, OptionsRoundTrip) {
  // The home folder is new, so value and default are the same in these lines. The "\n" put before
  // each line ties the key to the start of a line.
  const std::string before = Ok("options");
  for (const char* line : {"StopBuildTree                5000     5000  0-999999         lines after",
                           "LastDaysToShow                 30       30  10-9999          days the Day Span",
                           "ExcludeSearshFromRef            1        1  0 or 1           1: search engines",
                           "NotIncludeSingleTracking        1        1  0 or 1           ",
                           "TimeZone                     -100     -100  -100, 0, -12-12  "})
    EXPECT_NE(before.find(std::string("\n") + line), std::string::npos) << line << " in\n" << before;
  Ok("options LastDaysToShow 60");
  Ok("options TimeZone 0");
  Ok("options ExcludeSearshFromRef 0");
  // After the change the first column holds the new value and the second still the default, as in
  // 60 and 30 for LastDaysToShow.
  const std::string after = Ok("options");
  for (const char* line :
       {"\nLastDaysToShow                 60       30", "\nExcludeSearshFromRef            0        1",
        "\nTimeZone                        0     -100"})
    EXPECT_NE(after.find(line), std::string::npos) << line << " in\n" << after;
  // The refused values lie just outside their ranges: 9 below 10, 13 above 12 and 2 above 1.
  ExpectErrors({{"options LastDaysToShow 9", 2, "LastDaysToShow takes a whole number from 10 to 9999"},
                {"options TimeZone 13", 2, "TimeZone takes"},
                {"options ExcludeSearshFromRef 2", 2, "from 0 to 1"}});
  EXPECT_EQ(Ok("options"), after) << "a value refused is not written";
}

// Every line but the one with the time of the run.
std::string WithoutRunTime(const std::string& json) {
  // The loop ends each kept line with "\n", even where the text had none at its end. Compare its
  // result only with another text that went through it.
  std::string kept;
  std::istringstream lines(json);
  for (std::string line; std::getline(lines, line);)
    if (line.find("Report generated on") == std::string::npos) kept += line + "\n";
  return kept;
}

// analyze of a log and open of a stored report of the same log give the same reports under the
// same settings, and a flag of either overrides a setting for the run.
TEST_F(StoreCommands, AnalyzeHonoursTheSettingsAsOpenDoes) {
  const std::string log = TARNBECK_SOURCE_DIR "/data/samples/access-week2.log";
  // These three values differ from the defaults, so an analyze that ignored the settings would not
  // match open.
  Ok("options ExcludeSearshFromRef 0");
  Ok("options LastDaysToShow 12");
  Ok("options TimeZone 3");
  Ok("reports add site --domain tarnbeck-demo.example --log " + log);
  const std::string json = " --report all --format json --locale C";
  const std::string opened = WithoutRunTime(Ok("open site" + json));
  const std::string analyzed = WithoutRunTime(Ok("analyze --domain tarnbeck-demo.example" + json + " " + log));
  // Two outputs that are both nearly empty would be equal too, so the size is checked first.
  EXPECT_GT(opened.size(), 10000u);
  // With EXPECT_EQ a failure would print both of these long texts; the comparison inside
  // EXPECT_TRUE prints just the message.
  EXPECT_TRUE(opened == analyzed) << "open and analyze differ";

  // The flags contradict all three settings made above: search engines 1 against 0, days 31
  // against 12, time zone -100 against 3.
  const std::string excluding = " --exclude-search-referrers --last-days 31 --timezone -100";
  const std::string openedExcluding = WithoutRunTime(Ok("open site" + json + excluding));
  // Without this check the comparison below would also pass if both commands ignored the flags.
  EXPECT_TRUE(openedExcluding != opened) << "the flags change the reports";
  EXPECT_TRUE(openedExcluding ==
              WithoutRunTime(Ok("analyze --domain tarnbeck-demo.example" + json + excluding + " " + log)));
  // The settings now take the values the flags had. The same open without flags must then give the
  // output it gave with them.
  Ok("options ExcludeSearshFromRef 1");
  Ok("options LastDaysToShow 31");
  Ok("options TimeZone -100");
  EXPECT_TRUE(openedExcluding == WithoutRunTime(Ok("open site" + json))) << "the flags are the settings for the run";
}

}  // namespace
}  // namespace tarnbeck
