/*
 * Checks the reports on entry, exit and most visited pages and on failed requests. Each test loads
 * a small log through the fixture, runs a report by its action name and compares the grid's rows
 * as text. Load comes before Run, and one loaded log can serve several reports, each of which
 * refills the grid.
 */
#include "core/reports/page_reports.h"

#include <gtest/gtest.h>

#include "core/report_fixture.h"

namespace tarnbeck {
namespace {

using test::Line;

// The extension list written in the constructor makes .htm and .html files count as pages, so
// images drop out of the page reports. Row joins the cells with "|", so an empty cell shows as two
// bars in a row or a bar at the start.
class PageReports : public test::ReportFixture {
 protected:
  PageReports() { dir.Write("WebPageExts.txt", "htm\r\nhtml\r\n"); }
  std::string Row(int row) const {
    std::string text;
    for (int c = 0; c < grid.Columns().Count(); ++c) text += (c > 0 ? "|" : "") + Text(row, c);
    return text;
  }
};

// Visit a: an image, then pages; visit b: one page twice; visit c: only a missing page; visit d: pages
// with a 304 at the end.
std::string Visits() {
  return Line("a", "10", "10:00:00", "/logo.gif", 200, 1) + Line("a", "10", "10:00:01", "/a.html", 200, 1) +
         Line("a", "10", "10:00:02", "/b.html", 200, 1) + Line("a", "10", "10:00:03", "/x.gif", 200, 1) +
         Line("b", "10", "11:00:00", "/b.html", 200, 1) + Line("b", "10", "11:00:01", "/b.html", 200, 1) +
         Line("c", "10", "12:00:00", "/gone.html", 404, 0) + Line("d", "10", "13:00:00", "/a.html", 200, 1) +
         Line("d", "10", "13:00:01", "/dir/", 304, 0);
}

TEST_F(PageReports, EntryExitAndMostVisited) {
  Load(Visits());
  // Visit a enters at /a.html because the logo before it is no page, d enters there too and b at
  // /b.html. Visit c adds nothing, as its only page was not found.
  Run("actPageTopEntry");
  ASSERT_EQ(grid.Rows().Count(), 2);
  EXPECT_EQ(Row(0), "/a.html|2");
  EXPECT_EQ(Row(1), "/b.html|1");
  // The trailing /x.gif is skipped, so a leaves from /b.html like b; d leaves from /dir/, which
  // counts as a page without an extension.
  Run("actPageTopExit");
  ASSERT_EQ(grid.Rows().Count(), 2);
  EXPECT_EQ(Row(0), "/b.html|2");
  EXPECT_EQ(Row(1), "/dir/|1");
  // Requests are counted here, not visits: /b.html has one from a and two from b.
  Run("actPageMostVisited");
  ASSERT_EQ(grid.Rows().Count(), 3);
  EXPECT_EQ(Row(0), "/b.html|3");
  EXPECT_EQ(Row(1), "/a.html|2");
  EXPECT_EQ(Row(2), "/dir/|1") << "a 304 counts as a visit of the page";
}

TEST_F(PageReports, OneRequestVisitIsEntryAndExit) {
  Load(Line("a", "10", "10:00:00", "/only.htm", 200, 1));
  Run("actPageTopEntry");
  EXPECT_EQ(Row(0), "/only.htm|1");
  Run("actPageTopExit");
  EXPECT_EQ(Row(0), "/only.htm|1");
}

TEST_F(PageReports, MissingFilesAndTheirReferrers) {
  const auto missing = [](const std::string& host, const std::string& page, const std::string& referrer) {
    return host + " - - [10/Oct/2000:10:00:00 +0000] \"GET " + page + " HTTP/1.1\" 404 0 \"" + referrer + "\" \"UA\"\n";
  };
  Load(missing("a", "/old.html", "http://blog.example/") + missing("b", "/old.html", "http://blog.example/") +
       missing("c", "/old.html", "http://forum.example/") + missing("d", "/favicon.ico", "-") +
       missing("e", "/favicon.ico", "-") + missing("f", "/favicon.ico", "-") + missing("h", "/favicon.ico", "-") +
       missing("g", "/x", "http://r/"));
  Run("actError404");
  // Three distinct missing URLs; extensions do not matter here, so /favicon.ico and /x are listed
  // as well.
  ASSERT_EQ(grid.Rows().Count(), 3);
  EXPECT_EQ(Row(0), "/favicon.ico|4");
  EXPECT_EQ(Row(1), "/old.html|3");
  Run("actError404ref");
  // /favicon.ico leads the plain list but is absent here, since all four of its requests came
  // without a referrer.
  ASSERT_EQ(grid.Rows().Count(), 5) << "two pages with referrers and three (page, referrer) pairs";
  // A heading row carries the page and its total, 2 + 1 = 3, with the referrer cell empty; the
  // rows below it leave the page cell empty instead.
  EXPECT_EQ(Row(0), "/old.html||3");
  EXPECT_EQ(grid.Rows().Items(0).Heading, 1);
  EXPECT_EQ(Row(1), "|http://blog.example/|2");
  EXPECT_EQ(Row(2), "|http://forum.example/|1");
  EXPECT_EQ(grid.Rows().Items(1).Heading, 0);
  EXPECT_EQ(Row(3), "/x||1");
}

// Rows are grouped by page and status and sorted by count, so /p.html gets 500 with 3 before 403
// with 2, although a 403 came first in the log. The 200, 304 and 404 lines are left out, and a 307
// is listed without a known description.
TEST_F(PageReports, OtherErrors) {
  Load(Line("a", "10", "10:00:00", "/p.html", 403, 0) + Line("a", "10", "10:00:01", "/p.html", 500, 0) +
       Line("a", "10", "10:00:02", "/p.html", 500, 0) + Line("a", "10", "10:00:02", "/p.html", 500, 0) +
       Line("a", "10", "10:00:02", "/p.html", 403, 0) + Line("a", "10", "10:00:03", "/t", 307, 0) +
       Line("a", "10", "10:00:04", "/p.html", 304, 0) + Line("a", "10", "10:00:05", "/q", 404, 0) +
       Line("a", "10", "10:00:06", "/q", 200, 0));
  Run("actError");
  ASSERT_EQ(grid.Rows().Count(), 3);
  EXPECT_EQ(Row(0), "/p.html|500|3|Server Error");
  EXPECT_EQ(Row(1), "/p.html|403|2|Forbidden");
  EXPECT_EQ(Row(2), "/t|307|1|[Unknown]");
}

}  // namespace
}  // namespace tarnbeck
