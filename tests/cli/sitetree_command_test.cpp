// The site tree of a stored report through tarnbeck-cli: built, stored, shown with hit counts.
#include <gtest/gtest.h>

#include "cli/cli_runner.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::Combined;
using test::Result;
using test::RunCli;

class SiteTreeCommand : public test::CliFixture {
 protected:
  // The log has a fixed name, so a test can write access.log again after the report is stored and
  // the report then reads the new text.
  void AddSite(const std::string& log) {
    Ok("reports add Site --domain site.example --log '" + logs.Write("access.log", log) + "'");
  }
};

// Five good and two failed requests of one page.
std::string DocsLog() {
  std::string log;
  for (const char* clock : {"10:00:00", "10:01:00", "10:02:00", "10:03:00", "10:04:00"})
    log += Combined("a", clock, "/docs/index.html");
  // The page is requested seven times in all, but the trees expect a count of 5, as the two
  // requests with status 404 do not count.
  return log + Combined("a", "10:05:00", "/docs/index.html", 404) + Combined("a", "10:06:00", "/docs/index.html", 404);
}

TEST_F(SiteTreeCommand, BuildStoresTheTreeThatShowPrintsWithHitCounts) {
  AddSite(DocsLog());
  const std::string printed = "site.example\n  docs\n    index.html  5\n";
  EXPECT_EQ(Ok("sitetree build Site"), printed);
  EXPECT_EQ(Ok("sitetree show Site"), printed);

  // Show reads the stored tree: a page added to the log since gets no node, only counts change.
  logs.Write("access.log", DocsLog() + Combined("a", "10:07:00", "/docs/index.html") +
                               Combined("a", "10:08:00", "/new.html") + Combined("a", "10:09:00", "/new.html"));
  // The added request of index.html raises its count from 5 to 6. /new.html is missing although it
  // was requested twice, because the stored tree has no node for it.
  EXPECT_EQ(Ok("sitetree show Site"), "site.example\n  docs\n    index.html  6\n");

  // The Day Span report of the same page has to arrive at the same 6, so the tree and the reports
  // agree on which requests count.
  const std::string daySpan = Ok("open Site --report actDaySpan --page /docs/index.html --format csv");
  EXPECT_NE(daySpan.find("\r\nTotal,6,"), std::string::npos) << daySpan;
}

TEST_F(SiteTreeCommand, BuildUsesStopBuildTreeAndSortsSiblings) {
  // The expected order is folders first, then files by extension and then by name without regard
  // to case: x.gif, A.htm, b.htm. The request of /docs/ makes a folder node that shows no count.
  AddSite(Combined("a", "10:00:00", "/b.htm") + Combined("a", "10:01:00", "/A.htm") +
          Combined("a", "10:02:00", "/x.gif") + Combined("a", "10:03:00", "/docs/"));
  EXPECT_EQ(Ok("sitetree build Site"), "site.example\n  docs\n  x.gif  1\n  A.htm  1\n  b.htm  1\n");
  // With the limit at 0 the files get no nodes, and only the folder is left.
  Ok("options StopBuildTree 0");
  EXPECT_EQ(Ok("sitetree build Site"), "site.example\n  docs\n");
}

TEST_F(SiteTreeCommand, LogsWithoutStatusAreTakenAsSuccessful) {
  // One request without a status brings the notice and counts as successful. The line that does
  // have a status is still judged by it, so e.html gets no node.
  AddSite(Combined("a", "10:00:00", "/a.html", 0) + Combined("a", "10:01:00", "/e.html", 404));
  EXPECT_EQ(Ok("sitetree build Site"),
            "Request status is missing.\nBuilding site tree assuming all requests is OK.\nsite.example\n  a.html  1\n");
}

TEST_F(SiteTreeCommand, ShowWithoutAStoredTreeShowsTheRootOnly) {
  // The log has requests of /docs/index.html, but without stored nodes there is nothing to show
  // their counts on.
  AddSite(DocsLog());
  EXPECT_EQ(Ok("sitetree show Site"),
            "No site tree is stored; tarnbeck-cli sitetree build \"Site\" builds it.\nsite.example\n");
}

TEST_F(SiteTreeCommand, ErrorsAndExitCodes) {
  AddSite(DocsLog());
  // A wrong form of the command gives 2; a well-formed command for an unknown report gives 1.
  ExpectErrors({
      {"sitetree", 2, "sitetree needs build or show"},
      {"sitetree grow Site", 2, "not \"grow\""},
      {"sitetree build", 2, "needs a report name"},
      {"sitetree show Site Other", 2, "takes one report name"},
      {"sitetree build Nobody", 1, "Can not find report \"Nobody\""},
  });
}

}  // namespace
}  // namespace tarnbeck
