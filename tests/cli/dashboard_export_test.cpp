// tarnbeck-cli --format dashboard over a log with hostile texts, read back with html5lib and set
// against the JSON output of the same reports.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_runner.h"
#include "grid/dashboard_check.h"

namespace tarnbeck {
namespace {

std::string Line(const std::string& host, const std::string& clock, const std::string& target, int status,
                 const std::string& referrer, const std::string& agent) {
  return host + " - - [10/Oct/2000:" + clock + " +0000] \"GET " + target + " HTTP/1.1\" " + std::to_string(status) +
         " 1000 \"" + referrer + "\" \"" + agent + "\"\n";
}

// The texts of the log below as the check script prints them in a row (JSON strings).
constexpr const char* kHostileCells[] = {
    R"("/p?q=<b>&y='z'")",
    R"("http://evil.example/<script>alert('r')</script>?a=1&b=2")",
    R"("evil.example")",
};

class DashboardExport : public test::CliFixture {};

TEST_F(DashboardExport, EveryReportHasItsSectionWithTheRowsOfTheJsonOutput) {
  const std::string agent = "Mozilla/5.0 <img src=x onerror=alert(1)> & 'agent'";
  const std::string referrer = "http://evil.example/<script>alert('r')</script>?a=1&b=2";
  std::string log;
  for (int i = 0; i < 12; ++i) {
    const std::string clock = (i < 10 ? "1" : "2") + std::to_string(i % 10) + ":00:00";
    log += Line("10.0.0." + std::to_string(i), clock, "/page" + std::to_string(i) + ".html", 200, "-", "Agent");
  }
  log += Line("<script>alert(1)</script>", "12:30:00", "/p?q=<b>&y='z'", 200, referrer, agent);
  log += Line("<script>alert(1)</script>", "12:31:00", "/missing\"&<x>", 404, referrer, agent);
  const std::string path = logs.Write("hostile.log", log);
  const std::string page = logs.Path("site.html");
  const std::string json = logs.Path("site.json");

  Ok("analyze --locale C --domain '<b>site</b>' --report all --format dashboard -o '" + page + "' " + path);
  Ok("analyze --locale C --domain '<b>site</b>' --report all --format json -o '" + json + "' " + path);
  const test::DashboardCheck check = test::CheckDashboard(page, json);
  ASSERT_EQ(check.ExitCode, 0) << testing::PrintToString(check.Lines);
  for (const char* fault : {"parse-error:", "external:", "script:", "missing:", "extra:"})
    EXPECT_EQ(check.With(fault), std::vector<std::string>{}) << fault;
  // Page Referring is written with its rows as built, as in the HTML, RTF and Excel exports; the
  // JSON output sorts them first.
  EXPECT_EQ(check.With("mismatch:").size(), check.With("mismatch: actRefPageReferring").size())
      << testing::PrintToString(check.With("mismatch:"));
  EXPECT_GE(check.With("compared:").size(), 25u);
  EXPECT_EQ(check.With("title:"),
            std::vector<std::string>{"title: <b>site</b> \xE2\x80\x93 statistics, 2000-10-10 \xE2\x80\x93 2000-10-10"});
  for (const char* cell : kHostileCells) {
    bool found = false;
    for (const std::string& row : check.With("row:")) found = found || row.find(cell) != std::string::npos;
    EXPECT_TRUE(found) << cell << " in " << testing::PrintToString(check.With("row:"));
  }
}

// Without -o the page goes to standard output, which is no terminal here; a format name is checked.
TEST_F(DashboardExport, GoesToStandardOutputWithoutAFile) {
  const std::string path = logs.Write("a.log", Line("a", "10:00:00", "/a.html", 200, "-", "Agent"));
  const test::Result page = Cli("analyze --format dashboard " + path);
  EXPECT_EQ(page.ExitCode, 0);
  EXPECT_EQ(page.Output.rfind("<!DOCTYPE html>", 0), 0u) << page.Output.substr(0, 200);
  ExpectErrors({{("analyze --format board " + path).c_str(), 2, "html, rtf, xls or dashboard"}});
}

}  // namespace
}  // namespace tarnbeck
