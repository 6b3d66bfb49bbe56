// Every report of the export list over the sample site, as JSON and as the HTML file, compared byte
// for byte with the stored output. Speed work on the loader and the report builders must leave
// these results exactly as they are.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "cli/cli_runner.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

const std::string kSamples = TARNBECK_SOURCE_DIR "/data/samples/";
const std::string kSnapshots = TARNBECK_SOURCE_DIR "/tests/snapshots/";
const std::string kAnalyze = "analyze --domain tarnbeck-demo.example --locale C --report all ";

// A "YYYY-MM-DD hh:mm:ss" time, d standing for a digit.
constexpr std::string_view kTimeShape = "dddd-dd-dd dd:dd:dd";

// Whether text holds a time of kTimeShape at position at.
bool IsTimeAt(const std::string& text, size_t at) {
  if (at + kTimeShape.size() > text.size()) return false;
  for (size_t i = 0; i < kTimeShape.size(); ++i) {
    const char c = text[at + i];
    if (kTimeShape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != kTimeShape[i]) return false;
  }
  return true;
}

// The General report shows when it was made: that time becomes "<now>".
std::string MaskReportTime(std::string text) {
  const size_t at = text.find("Report generated on");
  if (at == std::string::npos) return text;
  for (size_t i = at; i < std::min(text.size(), at + 200); ++i)
    if (IsTimeAt(text, i)) text.replace(i, kTimeShape.size(), "<now>");
  return text;
}

// The first line where two texts differ, for a readable failure.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  size_t line = 1;
  size_t start = 0;
  for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    if (actual[i] != expected[i]) {
      const size_t end = expected.find('\n', i);
      return "line " + std::to_string(line) + ": expected\n" + expected.substr(start, end - start) + "\ngot\n" +
             actual.substr(start, actual.find('\n', i) - start);
    }
    if (expected[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
}

// With TARNBECK_UPDATE_SNAPSHOTS=1 the stored output is replaced by this run's (then check the
// change with git diff tests/snapshots before committing it).
void ExpectSnapshot(const std::string& actual, const std::string& snapshotName) {
  const char* update = std::getenv("TARNBECK_UPDATE_SNAPSHOTS");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream(kSnapshots + snapshotName, std::ios::binary) << MaskReportTime(actual);
    GTEST_SKIP() << snapshotName << " written anew";
  }
  const std::string expected = test::ReadFile(kSnapshots + snapshotName);
  ASSERT_FALSE(expected.empty()) << snapshotName;
  EXPECT_TRUE(MaskReportTime(actual) == expected)
      << snapshotName << ", " << FirstDifference(MaskReportTime(actual), expected);
}

TEST(ReportSnapshot, EveryReportOfTheSampleSiteStaysTheSame) {
  test::TTempDir home;
  const std::string logs =
      "'" + kSamples + "access-week1.log.gz' '" + kSamples + "access-week2.log' '" + kSamples + "ex-week3.log'";

  const test::Result json = test::RunCli(home.Dir(), kAnalyze + "--format json " + logs);
  ASSERT_EQ(json.ExitCode, 0) << json.Output;
  ExpectSnapshot(json.Output, "sample-reports.json");

  const std::string html = home.Dir() + "/all.html";
  const test::Result written = test::RunCli(home.Dir(), kAnalyze + "--format html -o '" + html + "' " + logs);
  ASSERT_EQ(written.ExitCode, 0) << written.Output;
  ExpectSnapshot(test::ReadFile(html), "sample-reports.html");
}

}  // namespace
}  // namespace tarnbeck
