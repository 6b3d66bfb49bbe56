// Runs the tarnbeck-cli binary as a user would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::Result;
using test::RunCli;

TEST(AnalyzeCommand, PrintsTheFileListAndTheGeneralReport) {
  test::TTempDir dir;
  const std::string log =
      dir.Write("a.log", test::Combined("a", "10:00:00", "/a", 304) + test::Combined("a", "10:10:00", "/b", 404) +
                             test::Combined("b", "11:00:00", "/c.gif", 206));
  const Result result = RunCli(dir.Dir(), "analyze --locale C --exclude-ext png " + log);
  ASSERT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("  " + log + "  NCSA  "), std::string::npos) << result.Output;
  for (const char* line : {"Loaded 3 requests in 2 visits", "\n  General\n", "\n* Access\n",
                           "   Hits                     3\n", "   Total Visiting Users     2\n",
                           "   First Hit                2000-10-10 10:00:00\n", "   Log spans a period of    1 day\n",
                           "   Total Data Transferred   300 bytes\n", "   Hits Cached by Client    1 (33.33%)\n",
                           "   Incomplete Downloads     1 (33.33%)\n", "   Failed Requests          1 (33.33%)\n"})
    EXPECT_NE(result.Output.find(line), std::string::npos) << line << " in\n" << result.Output;

  const Result excluded = RunCli(dir.Dir(), "analyze --format csv --exclude-ext gif,jpg --period days:1 " + log);
  EXPECT_NE(excluded.Output.find("Item,Value\r\n"), std::string::npos) << excluded.Output;
  EXPECT_NE(excluded.Output.find("   Hits,2\r\n"), std::string::npos) << excluded.Output;
  EXPECT_EQ(excluded.Output.find("Loaded"), std::string::npos) << "csv holds the reports only";
}

TEST(AnalyzeCommand, CatalogListsEveryAction) {
  test::TTempDir dir;
  const Result result = RunCli(dir.Dir(), "catalog");
  ASSERT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("actGeneral                                   General                        1  yes"),
            std::string::npos)
      << result.Output;
  EXPECT_NE(result.Output.find("actSpiders"), std::string::npos);
  size_t lines = 0;
  for (const char c : result.Output) lines += c == '\n';
  EXPECT_EQ(lines, 33u);
}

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
      {"analyze --format xml x.log", 2, "--format takes"},
      {"analyze --locale de x.log", 2, "--locale takes"},
  };
  for (const auto& c : cases) {
    const Result result = RunCli(dir.Dir(), c.Args);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Args << "\n" << result.Output;
    EXPECT_NE(result.Output.find(c.Message), std::string::npos) << c.Args << "\n" << result.Output;
  }
  const Result folder = RunCli(dir.Dir(), "analyze " + dir.Dir());
  EXPECT_EQ(folder.ExitCode, 1);
  EXPECT_NE(folder.Output.find("is not a log file"), std::string::npos) << folder.Output;
}

TEST(AnalyzeCommand, UnreadableFileIsAnError) {
  test::TTempDir dir;
  const std::string log = dir.Write("a.log", test::Combined("a", "10:00:00"));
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
  const std::string logs = TARNBECK_SOURCE_DIR "/data/samples/*";
  const std::string common = "analyze --report actGeneral --locale C --domain www.tarnbeck-demo.example ";
  const Result json = RunCli(dir.Dir(), common + "--format json " + logs);
  const Result csv = RunCli(dir.Dir(), common + "--format csv " + logs);
  const Result text = RunCli(dir.Dir(), common + "--format text " + logs);
  ASSERT_EQ(json.ExitCode, 0) << json.Output;
  ASSERT_EQ(csv.ExitCode, 0) << csv.Output;
  ASSERT_EQ(text.ExitCode, 0) << text.Output;

  std::vector<std::pair<std::string, std::string>> rows;  // item and value, from the CSV
  std::istringstream lines(csv.Output);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "Item,Value\r");
  while (std::getline(lines, line)) {
    line.pop_back();  // the CR of the CRLF
    const size_t comma = line.find(',');
    rows.emplace_back(line.substr(0, comma), line.substr(comma + 1));
  }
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
    if (i == 1) continue;  // the time of the run
    const std::string cells = "\"text\": \"" + rows[i].first + "\"}, {\"kind\": 10, \"value\": \"" + rows[i].second +
                              "\", \"text\": \"" + rows[i].second + "\"}";
    EXPECT_NE(json.Output.find(cells), std::string::npos) << cells;
    if (rows[i].second.empty()) continue;  // a heading row
    const size_t at = text.Output.find(rows[i].first + " ");
    ASSERT_NE(at, std::string::npos) << rows[i].first;
    EXPECT_EQ(text.Output.substr(text.Output.find(' ' + rows[i].second + '\n', at), rows[i].second.size() + 2),
              ' ' + rows[i].second + '\n');
  }
  EXPECT_EQ(rows[6].second, "6950");
}

}  // namespace
}  // namespace tarnbeck
