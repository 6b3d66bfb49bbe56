/*
 * Runs the general and the day-by-day report over small logs and compares grid cells, row marks
 * and chart points with values worked out by hand. Each test calls Load to fill the store and then
 * Run with an action name, adding a page and a range where needed. The results are read afterwards
 * from the fixture's grid, frame and chart. Several tests share the log built by TwoDays, so a
 * changed line there shifts expected values in more than one place.
 */
#include "core/reports/general_report.h"

#include <gtest/gtest.h>

#include "app/report_catalog.h"
#include "app/report_frame.h"
#include "app/run_report.h"
#include "core/analyze_log.h"
#include "core/report_fixture.h"

namespace tarnbeck {
namespace {

using test::At;
using test::Line;
using Reports = test::ReportFixture;

// Twelve requests of six visits over two days, worked out by hand below.
std::string TwoDays() {
  // The bytes add up to 3900. Visit d runs past midnight, from 23:50 to 00:10, and still counts
  // once, which is why there are six. The status decides the counter in the general report: 304 is
  // cached by the client (3), 206 is incomplete (1) and 404 is failed (2), while 302 falls in none
  // of these.
  return Line("a", "10", "10:00:00", "/a.html", 200, 1000) + Line("a", "10", "10:01:00", "/b.html", 304, 0) +
         Line("a", "10", "10:02:00", "/c.gif", 304, 0) + Line("b", "10", "11:00:00", "/a.html", 200, 2048) +
         Line("b", "10", "11:05:00", "/x", 404, 100) + Line("c", "10", "12:00:00", "/a.html", 206, 500) +
         Line("c", "10", "12:01:00", "/a.html", 304, 0) + Line("d", "10", "23:50:00", "/a.html", 200, 100) +
         Line("d", "11", "00:10:00", "/a.html", 200, 100) + Line("e", "11", "09:00:00", "/a.html", 302, 0) +
         Line("e", "11", "09:01:00", "/a.html", 200, 52) + Line("f", "11", "12:00:00", "/a.html", 404, 0);
}

TEST_F(Reports, GeneralReport) {
  Load(TwoDays());
  Run("actGeneral");
  // The averages divide by the exact span, not by the 2 days shown: from 10:00 to 12:00 the next
  // day is 26 hours, or 1.0833 days, so 12 hits give 11.08 and 3900 bytes give 3600 a day. A month
  // counts as 30 days: 108000 bytes, or 105.47 kb. The generation time is a constant here, so the
  // fixture has to supply a fixed clock.
  const char* expected[20][2] = {{"Time", ""},
                                 {"   Report generated on", "2000-12-24 18:30:00"},
                                 {"   Log spans a period of", "2 days"},
                                 {"   First Hit", "2000-10-10 10:00:00"},
                                 {"   Last Hit", "2000-10-11 12:00:00"},
                                 {"Access", ""},
                                 {"   Hits", "12"},
                                 {"   Total Visiting Users", "6"},
                                 {"   Total Data Transferred", "3.81 kb"},
                                 {"   Hits Cached by Client", "3 (25.00%)"},
                                 {"   Incomplete Downloads", "1 (8.33%)"},
                                 {"   Failed Requests", "2 (16.67%)"},
                                 {"Average", ""},
                                 {"   Data Transfer per Month", "105.47 kb"},
                                 {"   Data Transfer per Day", "3.52 kb"},
                                 {"   Data Transfer per Hit", "325 bytes"},
                                 {"   Data Transfer per User", "650 bytes"},
                                 {"   Hits per Day", "11.08"},
                                 {"   Hits per User", "2.00"},
                                 {"   Visitors per Day", "5.54"}};
  ASSERT_EQ(grid.Rows().Count(), 20);
  EXPECT_EQ(frame.ReportCode, 1);
  for (int row = 0; row < 20; ++row) {
    EXPECT_EQ(Text(row, 0), expected[row][0]) << row;
    EXPECT_EQ(Text(row, 1), expected[row][1]) << row;
    EXPECT_EQ(grid.Rows().Items(row).Heading, row == 0 || row == 5 || row == 12) << row;
  }
  // Alternate rows shaded; the headings' item cells bold on screen.
  EXPECT_EQ(grid.Rows().Items(1).GetCellFormat(1), kFormatShaded);
  EXPECT_EQ(grid.Rows().Items(2).GetCellFormat(1), -1);
  EXPECT_EQ(grid.Rows().Items(0).GetCellFormat(0), kFormatBold);
  // Row 5 is both a heading and an odd row, so it takes the format that combines bold and shading;
  // rows 0 and 12 are even and only bold.
  EXPECT_EQ(grid.Rows().Items(5).GetCellFormat(0), kFormatBoldShaded);
  EXPECT_EQ(grid.Rows().Items(12).GetCellFormat(0), kFormatBold);
}

TEST_F(Reports, GeneralReportOfAnEmptyStore) {
  Load("");
  Run("actGeneral");
  EXPECT_EQ(Text(2, 1), "0 days") << "nothing loaded spans no day";
  EXPECT_EQ(Text(3, 1), "---");
  EXPECT_EQ(Text(4, 1), "---") << "no placeholder date for the last hit";
  EXPECT_EQ(Text(6, 1), "0");
  // With no hits the share has a zero divisor and still has to print as 0.00%.
  EXPECT_EQ(Text(9, 1), "0 (0.00%)");
  EXPECT_EQ(Text(16, 1), "0 bytes");
}

TEST_F(Reports, DaySpanCountsOnePageDayByDay) {
  Load(TwoDays());
  Run("actDaySpan", "/a.html");
  EXPECT_EQ(frame.CaptionLine, "  /a.html");
  EXPECT_EQ(frame.ReportCode, 2);
  // 32 day rows (the 11th back to 31 days before it), the separator, "Total" and "Average".
  ASSERT_EQ(grid.Rows().Count(), 35);
  // On the 11th the page gets four requests but 2 hits: the 302 and the 404 are left out. Visit d
  // counts as a user on the 10th, where it began, so only e remains for the 11th. The 0:27:00 sums
  // the gaps to each visit's next request: 1, 5, 1 and 20 minutes. Columns 7 and 8 count visits
  // that begin and end on the page. The average divides by all 32 days, empty ones included: 7
  // hits give 0.22, and 1680 seconds give 0:00:52.
  const struct {
    int Row;
    std::vector<std::string> Cells;  // columns 0 to 9
  } rows[] = {
      {0, {"2000-10-11", "2", "1", "1", "152 bytes", "0:01:00", "", "1", "2", "0"}},
      {1, {"2000-10-10", "5", "4", "0", "3.56 kb", "0:27:00", "0:09:00", "4", "1", "0"}},
      {2, {"2000-10-09", "0", "0", "0", "0 bytes", "0:00:00", "0:00:00", "0", "0", "0"}},
      {33, {"Total", "7", "5", "1", "3.71 kb", "0:28:00", "", "5", "3", "0"}},
      {34, {"Average", "0.22", "0.16", "0.03", "119 bytes", "0:00:52", "", "0.16", "0.09", "0.00"}},
  };
  for (const auto& expected : rows) {
    for (int c = 0; c < 10; ++c) {
      if (expected.Cells[c].empty()) continue;  // a value not pinned here
      EXPECT_EQ(Text(expected.Row, c), expected.Cells[c]) << expected.Row << "," << c;
    }
  }
  EXPECT_EQ(grid.Rows().Items(32).GetKind(0), kVrEmpty);
  EXPECT_EQ(grid.Rows().Items(1).Heading, 1) << "the day with the most users";
  EXPECT_EQ(grid.Rows().Items(0).Heading, 0);
  // This number is not the day of the month, since the shaded row is the 10th.
  EXPECT_EQ(grid.Rows().Items(1).GetCellFormat(0), kFormatShaded) << "odd day number";
  EXPECT_EQ(grid.Rows().Items(0).GetCellFormat(0), -1);
  // The chart runs over the day rows, newest first, labelled with the day of the month.
  ASSERT_EQ(chart.Series3.Points.size(), 32u);
  EXPECT_EQ(chart.Series3.Points[0].Label, "11");
  // Point 1 is the 10th, with its 5 hits.
  EXPECT_EQ(chart.Series2.Points[1].Value, 5);
  EXPECT_EQ(chart.Series1.Points[0].Value, 1);
  EXPECT_FALSE(chart.Series4.Active);
}

TEST_F(Reports, DaySpanMarksEveryBusiestDay) {
  Load(Line("a", "10", "10:00:00", "/p", 200, 1) + Line("b", "11", "10:00:00", "/p", 200, 1) +
       Line("c", "11", "10:00:00", "/q", 200, 1));
  // Both days have one user on /p, so they tie and both are marked. Visit c asked for /q alone;
  // counting it would leave the 11th as the only busiest day.
  Run("actDaySpan", "/p");
  EXPECT_EQ(grid.Rows().Items(0).Heading, 1);
  EXPECT_EQ(grid.Rows().Items(1).Heading, 1);
  EXPECT_EQ(grid.Rows().Items(2).Heading, 0);
}

TEST_F(Reports, DaySpanRangeIsCappedAt366Days) {
  Load(TwoDays());
  Run("actDaySpan", "/a.html", 400);
  // A range of 400 is cut to 366 day rows; the separator and the two summary rows come on top.
  EXPECT_EQ(grid.Rows().Count(), 366 + 1 + 2);
}

TEST_F(Reports, DaySpanOfAOneRequestStoreAndOfAnUnknownPage) {
  Load(Line("a", "10", "10:00:00", "/a.html", 200, 10));
  Run("actDaySpan", "/a.html");
  const int total = grid.Rows().Count() - 2;
  // The sole request is the first and the last of its visit and also the whole of it, so columns 7
  // to 9 each show 1. Joining the texts checks all three at once.
  EXPECT_EQ(Text(total, 7) + Text(total, 8) + Text(total, 9), "111");
  Run("actDaySpan", "/none.html");
  EXPECT_EQ(Text(grid.Rows().Count() - 2, 1), "0");
  // For an unknown page the days all tie at 0 users, yet none may be marked as busiest.
  for (int row = 0; row < grid.Rows().Count() - 2; ++row) EXPECT_EQ(grid.Rows().Items(row).Heading, 0);
}

}  // namespace
}  // namespace tarnbeck
