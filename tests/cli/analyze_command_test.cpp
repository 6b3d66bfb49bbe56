// Runs the tarnbeck-cli binary as a user would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::Result;
using test::RunCli;

// Three requests, one for each of the statuses the report classes apart: 304 counts as cached by
// the client, 404 as failed and 206 as incomplete, so each figure is 1 of 3, or 33.33%. The two
// requests of host a lie ten minutes apart and form one visit; with that of host b this gives 2
// visits and 2 users.
TEST(AnalyzeCommand, PrintsTheFileListAndTheGeneralReport) {
  test::TTempDir dir;
  const std::string log =
      dir.Write("a.log", test::Combined("a", "10:00:00", "/a", 304) + test::Combined("a", "10:10:00", "/b", 404) +
                             test::Combined("b", "11:00:00", "/c.gif", 206));
  // No target ends in png, so the exclusion must leave all three requests in. The C locale fixes
  // how numbers and dates are written, which the exact strings below rely on.
  const Result result = RunCli(dir.Dir(), "analyze --locale C --exclude-ext png " + log);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("  " + log + "  NCSA  "), std::string::npos) << result.Output;
  for (const char* line : {"Loaded 3 requests in 2 visits", "\nGeneral\n", "\n* Access\n",
                           "   Hits                     3\n", "   Total Visiting Users     2\n",
                           "   First Hit                2000-10-10 10:00:00\n", "   Log spans a period of    1 day\n",
                           "   Total Data Transferred   300 bytes\n", "   Hits Cached by Client    1 (33.33%)\n",
                           "   Incomplete Downloads     1 (33.33%)\n", "   Failed Requests          1 (33.33%)\n"})
    EXPECT_NE(result.Output.find(line), std::string::npos) << line << " in\n" << result.Output;

  // Here gif does match, so /c.gif drops out and 2 hits remain. The log is dated 2000, so these
  // hits also show that days:1 is not counted back from the day of the run.
  const Result excluded = RunCli(dir.Dir(), "analyze --format csv --exclude-ext gif,jpg --period days:1 " + log);
  EXPECT_NE(excluded.Output.find("Item,Value\r\n"), std::string::npos) << excluded.Output;
  EXPECT_NE(excluded.Output.find("   Hits,2\r\n"), std::string::npos) << excluded.Output;
  // RunCli merges standard error into Output, so this holds the summary out of both streams, not
  // just out of the CSV.
  EXPECT_EQ(excluded.Output.find("Loaded"), std::string::npos) << "csv holds the reports only";
}

TEST(AnalyzeCommand, CatalogListsEveryAction) {
  test::TTempDir dir;
  const Result result = RunCli(dir.Dir(), "catalog");
  ASSERT_EQ(result.ExitCode, 0);
  // The whole line is compared, column padding included, so a change of a column width in the
  // catalog fails here.
  EXPECT_NE(
      result.Output.find("actGeneral                                     General                         1  yes        "
                         "General\n"),
      std::string::npos)
      << result.Output;
  EXPECT_NE(result.Output.find("  Referring/Domains\n"), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find("actSpiders"), std::string::npos);
  // Counting line feeds pins the size of the whole catalog; adding or removing an action or a
  // heading changes the 34.
  size_t lines = 0;
  for (const char c : result.Output) lines += c == '\n';
  EXPECT_EQ(lines, 34u);
}

// Exit code 2 stands for a command line that is wrong in itself, 1 for a correct one whose work
// fails. The test never creates x.log, so the cases that name it also show that options are
// checked before the log is looked for: a missing log would give 1.
TEST(AnalyzeCommand, ErrorsAndExitCodes) {
  test::TTempDir dir;
  const struct {
    const char* Args;
    int ExitCode;
    const char* Message;
  } cases[] = {
      {"", 2, "usage:"},
      {"analyze", 2, "no log file given"},
      {"analyze --period weeks:2 x.log", 2, "--period takes"},
      {"analyze --timezone 13 x.log", 2, "--timezone"},
      {"analyze --bogus x.log", 2, "unknown option --bogus"},
      {"frobnicate", 2, "unknown command"},
      {"analyze /nonexistent/access.log", 1, "no log file matches \"/nonexistent/access.log\""},
      {"analyze --report actNothing x.log", 2, "unknown report \"actNothing\""},
      {"analyze --period weeks:2 x.log", 2, "\nsee tarnbeck-cli analyze --help\n"},
      {"analyze --format xml x.log", 2, "--format takes"},
      {"analyze --locale de x.log", 2, "--locale takes"},
  };
  for (const auto& c : cases) {
    const Result result = RunCli(dir.Dir(), c.Args);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Args << "\n" << result.Output;
    EXPECT_NE(result.Output.find(c.Message), std::string::npos) << c.Args << "\n" << result.Output;
  }
  // The program folder itself serves as the argument: a path that exists but is a folder is a
  // failure of the run, not of usage.
  const Result folder = RunCli(dir.Dir(), "analyze " + dir.Dir());
  EXPECT_EQ(folder.ExitCode, 1);
  EXPECT_NE(folder.Output.find("is not a log file"), std::string::npos) << folder.Output;

  // A path the program cannot reach (here a symbolic link to itself; a folder of another user is the
  // same to the program) is told as such, for the log and for -o.
  std::filesystem::create_symlink("loop", dir.Path("loop"));
  // Resolving the link never ends, so the system reports its own error for it, and the message
  // must carry that text rather than claim that no file matches.
  const Result log = RunCli(dir.Dir(), "analyze " + dir.Path("loop/access.log"));
  EXPECT_EQ(log.ExitCode, 1);
  EXPECT_NE(log.Output.find("cannot reach \"" + dir.Path("loop/access.log") + "\": Too many levels of symbolic links"),
            std::string::npos)
      << log.Output;
  // The log has to be a good one here, so that the only thing that can fail is the path given to
  // -o.
  const std::string sample = TARNBECK_SOURCE_DIR "/data/samples/access-week2.log";
  const Result output = RunCli(dir.Dir(), "analyze -o " + dir.Path("loop/report.html") + " " + sample);
  EXPECT_EQ(output.ExitCode, 1);
  // The wording is left open; what counts is that the failure is handled as an ordinary error and
  // does not surface as an internal one.
  EXPECT_EQ(output.Output.find("internal error"), std::string::npos) << output.Output;
}

TEST(AnalyzeCommand, UnreadableFileIsAnError) {
  test::TTempDir dir;
  const std::string log = dir.Write("a.log", test::Combined("a", "10:00:00"));
  // File modes do not hold root back, so chmod 0 would leave the log readable and the expected
  // error would not come.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  chmod(log.c_str(), 0);
  const Result result = RunCli(dir.Dir(), "analyze " + log);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("Cannot open file"), std::string::npos) << result.Output;
}

}  // namespace
}  // namespace tarnbeck

namespace tarnbeck {
namespace {

using test::Result;
using test::RunCli;

// The General report of the sample site gives the same figures as text, CSV and JSON.
TEST(AnalyzeCommand, SampleSiteGeneralReportInAllFormats) {
  test::TTempDir dir;
  // The star reaches the shell unquoted through RunCli, so the shell expands it and the program
  // receives one argument for each sample file.
  const std::string logs = TARNBECK_SOURCE_DIR "/data/samples/*";
  const std::string common = "analyze --report actGeneral --locale C --domain www.tarnbeck-demo.example ";
  const Result json = RunCli(dir.Dir(), common + "--format json " + logs);
  const Result csv = RunCli(dir.Dir(), common + "--format csv " + logs);
  const Result text = RunCli(dir.Dir(), common + "--format text " + logs);
  // The three runs must succeed before their outputs are compared; otherwise an error text would
  // be parsed as a table.
  ASSERT_EQ(json.ExitCode, 0) << json.Output;
  ASSERT_EQ(csv.ExitCode, 0) << csv.Output;
  ASSERT_EQ(text.ExitCode, 0) << text.Output;

  std::vector<std::pair<std::string, std::string>> rows;  // item and value, from the CSV
  std::istringstream lines(csv.Output);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "Item,Value\r");
  // getline removes only the LF, so each line still holds its CR and is not empty when pop_back
  // runs.
  while (std::getline(lines, line)) {
    line.pop_back();  // the CR of the CRLF
    // The split is at the first comma only. No item contains one, so whatever follows, further
    // commas included, stays in the value.
    const size_t comma = line.find(',');
    rows.emplace_back(line.substr(0, comma), line.substr(comma + 1));
  }
  // The loop below indexes rows and items up to 19, so a different count has to stop the test
  // here.
  ASSERT_EQ(rows.size(), 20u);
  const char* items[] = {"Time",
                         "   Report generated on",
                         "   Log spans a period of",
                         "   First Hit",
                         "   Last Hit",
                         "Access",
                         "   Hits",
                         "   Total Visiting Users",
                         "   Total Data Transferred",
                         "   Hits Cached by Client",
                         "   Incomplete Downloads",
                         "   Failed Requests",
                         "Average",
                         "   Data Transfer per Month",
                         "   Data Transfer per Day",
                         "   Data Transfer per Hit",
                         "   Data Transfer per User",
                         "   Hits per Day",
                         "   Hits per User",
                         "   Visitors per Day"};
  EXPECT_NE(json.Output.find("[\n{\"action\": \"actGeneral\", \"caption\": \"General\", \"code\": 1"),
            std::string::npos);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(rows[i].first, items[i]);
    // Three separate runs can fall into different seconds, so the values in this row need not
    // agree between the formats.
    if (i == 1) continue;  // the time of the run
    // The item and its value are matched as neighbouring cells in one string, so a right value
    // beside the wrong item does not pass.
    const std::string cells = "\"text\": \"" + rows[i].first + "\"}, {\"kind\": 10, \"value\": \"" + rows[i].second +
                              "\", \"text\": \"" + rows[i].second + "\"}";
    EXPECT_NE(json.Output.find(cells), std::string::npos) << cells;
    // The rows Time, Access and Average have no value, which leaves nothing to look for at the end
    // of a text line.
    if (rows[i].second.empty()) continue;  // a heading row
    // The search for the value starts from the item's position, so an equal figure higher up in
    // the report is not taken for it.
    const size_t at = text.Output.find(rows[i].first + " ");
    ASSERT_NE(at, std::string::npos) << rows[i].first;
    // The value must stand between a space and the line end. Without the space, 50 would also be
    // found at the end of 6950.
    EXPECT_EQ(text.Output.substr(text.Output.find(' ' + rows[i].second + '\n', at), rows[i].second.size() + 2),
              ' ' + rows[i].second + '\n');
  }
  // Row 6 is Hits. The loop proves only that the formats agree; this fixed figure also fails if
  // they are all wrong in the same way.
  EXPECT_EQ(rows[6].second, "6950");
}

}  // namespace
}  // namespace tarnbeck

namespace tarnbeck {
namespace {

// Characters, not bytes: the cut mark is one character of three bytes.
size_t Characters(const std::string& line) {
  // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so masking with 0xC0
  // gives 0x80 and they are skipped. A letter followed by the cut mark E2 80 A6 is four bytes and
  // counts as 2.
  size_t count = 0;
  for (const char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// A line feed at the end adds no empty last entry, while empty lines in between are kept, so
// indexes match the printed lines. "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // CSV lines end in CR LF
    lines.push_back(line);
  }
  return lines;
}

// Narrow or wide, every number of the table is there as the CSV has it; only the texts are cut.
TEST(AnalyzeCommand, TextTablesFitTheWidthAndKeepEveryNumber) {
  test::TTempDir dir;
  const std::string common = "analyze --report actRefURL --locale C " TARNBECK_SOURCE_DIR "/data/samples/* ";
  const Result csv = RunCli(dir.Dir(), common + "--format csv");
  ASSERT_EQ(csv.ExitCode, 0) << csv.Output;
  std::vector<std::vector<std::string>> rows;  // the three numbers of each row
  for (const std::string& line : Lines(csv.Output)) {
    std::vector<std::string> fields;
    std::istringstream in(line.substr(line.find_last_of('"') == std::string::npos ? 0 : line.find_last_of('"')));
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    rows.push_back({fields.end() - 3, fields.end()});
  }
  rows.erase(rows.begin());  // the column captions
  // Guards against a table so short that the comparison below would prove little.
  ASSERT_GT(rows.size(), 20u);

  // Width 0 stands for no limit: the length check is skipped for it and nothing may be cut.
  for (const int width : {50, 80, 100, 0}) {
    const Result text = RunCli(dir.Dir(), common + "--width " + std::to_string(width));
    ASSERT_EQ(text.ExitCode, 0) << text.Output;
    const std::vector<std::string> lines = Lines(text.Output);
    // The data rows begin three lines below the caption. If the caption is not found, the index
    // equals lines.size(), and the next assertion fails before any line is read out of range.
    const size_t caption = std::find(lines.begin(), lines.end(), "Referring - URL") - lines.begin();
    ASSERT_LT(caption + 3 + rows.size(), lines.size() + 1) << text.Output;
    bool cut = false;
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string& line = lines[caption + 3 + i];
      if (width > 0) {
        EXPECT_LE(Characters(line), static_cast<size_t>(width)) << line;
      }
      cut = cut || line.find("\xe2\x80\xa6") != std::string::npos;
      std::istringstream in(line);
      std::vector<std::string> words;
      for (std::string word; in >> word;) {
        // The text table groups thousands and the CSV does not, so 1,234 has to become 1234 before
        // the two are compared.
        word.erase(std::remove(word.begin(), word.end(), ','), word.end());
        words.push_back(word);
      }
      // Only the last three words are compared, because the text before them may be cut or contain
      // spaces of its own.
      EXPECT_EQ(std::vector<std::string>(words.end() - 3, words.end()), rows[i]) << line;
    }
    // Each limited width must shorten at least one row, which shows that the widths tried are
    // narrow enough to test the cutting at all.
    EXPECT_EQ(cut, width > 0) << "width " << width;
  }
}

}  // namespace
}  // namespace tarnbeck

namespace tarnbeck {
namespace {

// A log from a pipe, plain or gzip, gives the reports of the same log read as a file; its format
// is found as for a file.
TEST(AnalyzeCommand, ReadsLogsFromAPipe) {
  // The second case pipes the gzip file as it is and the third compresses a plain log on the way,
  // so compressed input is tried through both "-" and /dev/stdin.
  test::TTempDir dir;
  const std::string samples = TARNBECK_SOURCE_DIR "/data/samples/";
  const std::string report = "analyze --report actVisitBrowser --format csv ";
  const struct {
    const char* Feed;  // the command whose output is piped in
    const char* Log;   // the argument naming the pipe
    const char* File;  // the same log as a file
  } cases[] = {
      {"cat", "-", "access-week2.log"},
      {"cat", "-", "access-week1.log.gz"},
      {"gzip -c", "/dev/stdin", "ex-week3.log"},
  };
  for (const auto& c : cases) {
    const Result file = RunCli(dir.Dir(), report + samples + c.File);
    test::RunOptions piped;
    piped.StdinFrom = std::string(c.Feed) + " '" + samples + c.File + "'";
    // Same arguments as for the file except for the name of the log. CSV output leaves out the
    // file list, so the two outputs can be compared byte for byte.
    const Result pipe = RunCli(dir.Dir(), report + c.Log, piped);
    EXPECT_EQ(pipe.ExitCode, 0) << c.Feed << " " << c.File << "\n" << pipe.Output;
    // Two empty or very short outputs would also be equal; this makes sure there is a report to
    // compare.
    EXPECT_GT(file.Output.size(), 100u) << file.Output;
    EXPECT_EQ(pipe.Output, file.Output) << c.Feed << " " << c.File;
  }
  // The text format does print the file list, so this run shows the name given to the stream and
  // the format found for it.
  const Result text = RunCli(dir.Dir(), "analyze -", {.StdinFrom = "cat '" + samples + "ex-week3.log'"});
  EXPECT_NE(text.Output.find("  (standard input)  W3C  "), std::string::npos) << text.Output;
  // The runs above used this directory as their program folder, and none of them may leave a
  // temporary copy behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Dir()))
    EXPECT_EQ(entry.path().string().find(".~"), std::string::npos) << "the copy of the stream stays: " << entry.path();
}

}  // namespace
}  // namespace tarnbeck

namespace tarnbeck {
namespace {

// The actions of a JSON output, in order.
std::vector<std::string> Actions(const std::string& json) {
  std::vector<std::string> actions;
  const std::string key = "{\"action\": \"";
  // Each hit is read up to the next quote, so {"action": "actGeneral" yields actGeneral. The
  // search resumes one character after the hit, which keeps the order of the output and the
  // repeats in it.
  for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
    const size_t start = at + key.size();
    actions.push_back(json.substr(start, json.find('"', start) - start));
  }
  return actions;
}

TEST(AnalyzeCommand, ReportsByActionCaptionOrCategory) {
  test::TTempDir dir;
  const std::string log = dir.Write("a.log", test::Combined("a", "10:00:00"));
  // A report can be named by its action, its caption or category and caption, in any letter case.
  // The single quotes are for the shell, which would otherwise split the names at their spaces. In
  // a list, the order asked for is the order of the output.
  const struct {
    const char* Names;
    std::vector<std::string> Actions;
  } cases[] = {
      {"actRefDomains", {"actRefDomains"}},
      {"'Referring Domains'", {"actRefDomains"}},
      {"visitors/domains", {"actVisitDomains"}},
      {"'REFERRING - DOMAINS'", {"actRefDomains"}},
      {"browser", {"actVisitBrowser"}},
      {"'Weekday, actGeneral,hour of day'", {"actPopularDay", "actGeneral", "actPopularHour"}},
  };
  for (const auto& c : cases) {
    const Result result = RunCli(dir.Dir(), std::string("analyze --format json --report ") + c.Names + " " + log);
    EXPECT_EQ(result.ExitCode, 0) << c.Names << "\n" << result.Output;
    EXPECT_EQ(Actions(result.Output), c.Actions) << c.Names;
  }
  const struct {
    const char* Names;
    const char* Message;
  } errors[] = {
      {"browsr", "unknown report \"browsr\"; did you mean \"Visitors/Browser\"?"},
      {"refering/domain", "did you mean \"Referring/Domains\"?"},
      {"xyz", "unknown report \"xyz\" (tarnbeck-cli catalog lists the names)"},
      {"Domains", "\"Domains\" names more than one report: \"Visitors/Domains\", \"Referring/Domains\""},
      {"'Browser,'", ""},
      {"actLogData", "The report \"Log Data\" is not available yet."},
  };
  for (const auto& e : errors) {
    const Result result = RunCli(dir.Dir(), std::string("analyze --report ") + e.Names + " " + log);
    // An empty message marks a name that must be accepted, here a list with a trailing comma;
    // find("") then matches any output.
    const bool accepted = std::string(e.Message).empty();
    // The start of the message tells the two failures apart: one beginning with "The" is about a
    // known report that cannot be produced and exits with 1, the others are usage errors with 2.
    const bool usage = !accepted && std::string(e.Message).rfind("The", 0) != 0;
    EXPECT_EQ(result.ExitCode, accepted ? 0 : usage ? 2 : 1) << e.Names;
    EXPECT_NE(result.Output.find(e.Message), std::string::npos) << e.Names << "\n" << result.Output;
    if (!accepted) {
      // One line, and for a usage error the hint where to read more.
      EXPECT_EQ(std::count(result.Output.begin(), result.Output.end(), '\n'), usage ? 2 : 1) << result.Output;
    }
  }
}

// A CSV of several tables names each on a line of its own, the two "Domains" tables apart; a CSV
// of one table is that table alone.
TEST(AnalyzeCommand, CsvOfSeveralReportsNamesEachTable) {
  test::TTempDir dir;
  const std::string log = dir.Write("a.log", test::Combined("a", "10:00:00"));
  const std::vector<std::string> lines = Lines(
      RunCli(dir.Dir(), "analyze --format csv --report general,visitors/domains,referring/domains " + log).Output);
  std::vector<std::string> named;  // each naming line and the column captions under it
  // A naming line is paired with the line after it, so the loop stops one short of the end to keep
  // i + 1 in range.
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].rfind("# ", 0) == 0) named.push_back(lines[i] + " | " + lines[i + 1]);
  EXPECT_EQ(named, (std::vector<std::string>{"# General | Item,Value",
                                             "# Visitors - Domains | Domain,Hits,Hits %,Users,Users %",
                                             "# Referring - Domains | Domain name,Hits,Users,Targets"}));
  // Nothing may come before the first name, neither a summary nor an empty line.
  EXPECT_EQ(lines.front(), "# General");

  const Result single = RunCli(dir.Dir(), "analyze --format csv --report browser " + log);
  // rfind with position 0 can match only at the very start, so this is a test for the prefix.
  EXPECT_EQ(single.Output.rfind("Browser,Hits,", 0), 0u) << single.Output;
  EXPECT_EQ(single.Output.find("\n#"), std::string::npos) << single.Output;
}

// The filtered list stops at 1000 rows and says so, with the number of matches in all; the CSV
// stays the table alone and the note goes to standard error.
TEST(AnalyzeCommand, FilteredListTellsWhereItWasCut) {
  test::TTempDir dir;
  std::string lines;
  // One request a second from 10:00:00, each from its own host; the last, i = 1199, falls at
  // 10:19:59. Even numbers ask for /even and odd ones for /odd, 600 each.
  for (int i = 0; i < 1200; ++i) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", 10 + i / 3600, i / 60 % 60, i % 60);
    lines += test::Combined("h" + std::to_string(i), clock, i % 2 == 0 ? "/even" : "/odd");
  }
  const std::string log = dir.Write("a.log", lines);
  const std::string note = "The list stops at 1,000 rows: 1,000 of 1,200 matching rows shown.\n";
  const std::string all = "analyze --locale C --filter '--request /' ";
  EXPECT_NE(RunCli(dir.Dir(), all + log).Output.find(note), std::string::npos);
  // StdoutPath sends the table to a file while standard error stays in Output, so the note can be
  // compared alone and must be the only thing written there.
  const Result csv = RunCli(dir.Dir(), all + "--format csv " + log, {.StdoutPath = dir.Path("out.csv")});
  EXPECT_EQ(csv.Output, note);
  // 1000 rows and the line of column captions.
  EXPECT_EQ(Lines(test::ReadFile(dir.Path("out.csv"))).size(), 1001u);
  const Result some = RunCli(dir.Dir(), "analyze --locale C --filter '--request /even' " + log);
  EXPECT_EQ(some.Output.find("The list stops"), std::string::npos) << "600 matches fit";
}

// The summary accounts for every line read; -v shows the first lines left out and why.
TEST(AnalyzeCommand, SummaryCountsTheLinesLeftOut) {
  test::TTempDir dir;
  // One line for each outcome counted here: garbage is malformed, /a.gif is excluded by extension
  // and two requests remain. That makes 4 read, 1 + 1 left out and 2 loaded.
  const std::string log = dir.Write("a.log", "garbage\n" + test::Combined("a", "10:00:00", "/a.gif") +
                                                 test::Combined("a", "10:00:01") + test::Combined("b", "10:00:02"));
  const std::string counts =
      "Read 4 lines, skipped 1 malformed, 1 excluded (extension or filter), 0 outside the period\n";
  const Result plain = RunCli(dir.Dir(), "analyze --exclude-ext gif " + log);
  // Joining the two strings also requires the counts to stand directly before the line of loaded
  // requests.
  EXPECT_NE(plain.Output.find(counts + "Loaded 2 requests"), std::string::npos) << plain.Output;
  EXPECT_EQ(plain.Output.find("First lines skipped"), std::string::npos) << plain.Output;
  const Result verbose = RunCli(dir.Dir(), "analyze -v --exclude-ext gif " + log);
  EXPECT_NE(verbose.Output.find("First lines skipped:\n  malformed: garbage\n  excluded by extension: a - - [10/Oct"),
            std::string::npos)
      << verbose.Output;
}

// Byte counts above what a request holds are cut; the summary says how many lines had one, and -v
// shows the first of them. Without one, the summary says nothing of it.
TEST(AnalyzeCommand, SummaryCountsTheByteCountsCut) {
  test::TTempDir dir;
  // Written out by hand for its byte count: 5000000000 is above 2147483647, the largest value of a
  // signed 32-bit integer.
  const std::string huge = "b - - [10/Oct/2000:10:00:01 +0000] \"GET /big.iso HTTP/1.1\" 200 5000000000 \"-\" \"UA\"";
  const std::string log = dir.Write("a.log", test::Combined("a", "10:00:00") + huge + "\n" + huge + "\n");
  const std::string note = "2 lines had a byte count above 2147483647 bytes, counted as 2147483647\n";
  const Result plain = RunCli(dir.Dir(), "analyze " + log);
  // The two lines are cut in their byte count only, not dropped, so all 3 requests are still
  // loaded.
  EXPECT_NE(plain.Output.find(" outside the period\n" + note + "Loaded 3 requests"), std::string::npos) << plain.Output;
  EXPECT_EQ(plain.Output.find("First lines with a byte count"), std::string::npos) << plain.Output;
  const Result verbose = RunCli(dir.Dir(), "analyze -v " + log);
  EXPECT_NE(verbose.Output.find("First lines with a byte count above 2147483647:\n  " + huge + "\n  " + huge + "\n"),
            std::string::npos)
      << verbose.Output;
  const Result none = RunCli(dir.Dir(), "analyze " + dir.Write("b.log", test::Combined("a", "10:00:00")));
  EXPECT_EQ(none.Output.find("byte count"), std::string::npos) << none.Output;
}

// A file of which not one line parses is no log: exit 1 rather than empty reports.
TEST(AnalyzeCommand, NothingRecognisedIsAnError) {
  test::TTempDir dir;
  const std::string text = dir.Write("notes.log", "shopping list\nmilk\n");
  // One plain text and one binary file, so neither readable words nor raw bytes may pass for a
  // log.
  for (const std::string& file : {text, std::string("/bin/ls")}) {
    const Result result = RunCli(dir.Dir(), "analyze " + file);
    EXPECT_EQ(result.ExitCode, 1) << file;
    // The whole output is compared, which rules out a summary or an empty report beside the
    // message.
    EXPECT_EQ(result.Output, "tarnbeck-cli analyze: no log lines recognised in " + file + "\n");
  }
  const std::string log = dir.Write("a.log", test::Combined("a", "10:00:00"));
  // The check is over the files together: a single recognised line in one of them is enough for
  // success.
  EXPECT_EQ(RunCli(dir.Dir(), "analyze " + text + " " + log).ExitCode, 0) << "one file of log lines is enough";
  const std::string old = dir.Write("old.log", test::Combined("a", "10:00:00"));
  // The request is from 2000 and the period lies in 2020, so nothing is loaded, yet the line did
  // parse. Recognition therefore has to be judged before the period is applied.
  EXPECT_EQ(RunCli(dir.Dir(), "analyze --period from:2020-01-01:to:2020-01-02 " + old).ExitCode, 0)
      << "lines outside the period were recognised";
}

// The same for a stored report: its files give no reports and the command fails.
TEST(AnalyzeCommand, OpenOfFilesWithoutLogLinesIsAnErrorToo) {
  test::TTempDir dir;
  const std::string text = dir.Write("notes.log", "shopping list\nmilk\n");
  // Both commands run with the same program folder, which is how open finds the report stored
  // here. Adding it succeeds although its log holds no log lines; the failure comes only on
  // opening.
  ASSERT_EQ(RunCli(dir.Dir(), "reports add Notes --domain example.com --log '" + text + "'").ExitCode, 0);
  const Result result = RunCli(dir.Dir(), "open Notes");
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  EXPECT_EQ(result.Output, "tarnbeck-cli open: no log lines recognised in " + text + "\n");
}

TEST(AnalyzeCommand, CommandHelpPrintsItsUsage) {
  test::TTempDir dir;
  for (const char* command : {"analyze", "open", "reports", "catalog"}) {
    // Help that was asked for is a success with exit code 0, unlike the usage text printed for an
    // empty command line, which exits with 2.
    const Result result = RunCli(dir.Dir(), std::string(command) + " --help");
    EXPECT_EQ(result.ExitCode, 0) << command;
    EXPECT_EQ(result.Output.rfind(std::string("usage: tarnbeck-cli ") + command, 0), 0u) << result.Output;
  }
}

}  // namespace
}  // namespace tarnbeck

namespace tarnbeck {
namespace {

TEST(AnalyzeCommand, CommonConventions) {
  test::TTempDir dir;
  // The leading space lets the path be appended straight after the options.
  const std::string log = " " TARNBECK_SOURCE_DIR "/data/samples/ex-week3.log";
  const Result version = RunCli(dir.Dir(), "--version");
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Output.rfind("tarnbeck-cli ", 0), 0u) << version.Output;

  // An option takes its value after an equals sign or as the next argument, and both spellings
  // must give the same output.
  EXPECT_EQ(RunCli(dir.Dir(), "analyze --report=browser --format=csv --width=40" + log).Output,
            RunCli(dir.Dir(), "analyze --report browser --format csv --width 40" + log).Output);
  // A switch without a value must refuse one rather than ignore it, since =0 would otherwise seem
  // to turn it off.
  const Result stray = RunCli(dir.Dir(), "analyze --exclude-search-referrers=1" + log);
  EXPECT_EQ(stray.ExitCode, 2);
  EXPECT_NE(stray.Output.find("--exclude-search-referrers takes no value"), std::string::npos) << stray.Output;

  // The -o file's extension chooses the format; --format wins over it.
  const struct {
    const char* File;
    const char* Format;
    const char* Start;
  } files[] = {
      {"r.json", "", "[\n{\"action\""},
      {"r.CSV", "", "Item,Value\r\n"},
      {"r.html", "", "<HTML>"},
      {"r.rtf", "", "{\\rtf1"},
      {"r.txt", "", "Files:\n"},
      {"r.out", "", "Files:\n"},
      {"r.json", "--format csv ", "Item,Value\r\n"},
  };
  // r.CSV shows that letter case does not matter, and r.out that an unknown extension falls back
  // to text. The last case sets --format against a .json name and must get CSV.
  for (const auto& f : files) {
    const std::string path = dir.Dir() + "/" + f.File;
    const Result result = RunCli(dir.Dir(), std::string("analyze ") + f.Format + "-o " + path + log);
    EXPECT_EQ(result.ExitCode, 0) << f.File << "\n" << result.Output;
    EXPECT_EQ(test::ReadFile(path).rfind(f.Start, 0), 0u) << f.File << "\n" << test::ReadFile(path).substr(0, 80);
  }
  // A document goes to standard output when that is a pipe or a file.
  const Result html = RunCli(dir.Dir(), "analyze --format html" + log);
  EXPECT_EQ(html.ExitCode, 0) << html.Output;
  EXPECT_EQ(html.Output.rfind("<HTML>", 0), 0u) << html.Output.substr(0, 80);

  // A folder as the output path passes the option parser and fails only as a run, hence exit code
  // 1 and not 2.
  const Result folder = RunCli(dir.Dir(), "analyze -o " + dir.Dir() + log);
  EXPECT_EQ(folder.ExitCode, 1);
  EXPECT_NE(folder.Output.find("-o names the folder"), std::string::npos) << folder.Output;
}

}  // namespace
}  // namespace tarnbeck
