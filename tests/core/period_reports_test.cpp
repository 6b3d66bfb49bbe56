#include "core/reports/period_reports.h"

#include <gtest/gtest.h>

#include "core/file_list.h"
#include "core/report_fixture.h"
#include "core/report_logs.h"

namespace tarnbeck {
namespace {

using test::At;
using test::Line;
using PeriodReports = test::ReportFixture;

std::string Dated(const std::string& host, const std::string& date, const std::string& clock) {
  return host + " - - [" + date + ":" + clock + " +0000] \"GET /a.html HTTP/1.1\" 200 100 \"-\" \"UA\"\n";
}

TEST_F(PeriodReports, VisitOverMidnightCountsItsUserOnTheFirstDay) {
  // 8 October 2000 was a Sunday.
  Load(Line("a", "08", "23:50:00", "/a.html", 200, 10) + Line("a", "09", "00:20:00", "/b.html", 200, 10));
  Run("actPopularDay");
  ASSERT_EQ(grid.Rows().Count(), 7);
  EXPECT_EQ(Text(0, 0), "Sunday");
  EXPECT_EQ(Text(0, 1) + "/" + Text(0, 3), "1/1");
  EXPECT_EQ(Text(1, 1) + "/" + Text(1, 3), "1/0");
  EXPECT_EQ(Text(0, 4), "100.00%") << "a single visit";
  EXPECT_EQ(Text(0, 6), "0:30:00") << "time spent goes to the slot of the request that starts the interval";
  EXPECT_EQ(Text(1, 6), "0:00:00");
  EXPECT_EQ(Text(1, 7), "0:00:00") << "no users: time per user 0";
  EXPECT_EQ(Text(1, 9), "0 bytes");
  ASSERT_EQ(chart.Series3.Points.size(), 7u);
  EXPECT_EQ(chart.Series2.Points[1].Value, 1);
  EXPECT_FALSE(chart.Series1.Active);
}

TEST_F(PeriodReports, ExactHourLandsInItsOwnSlot) {
  Load(Line("a", "10", "13:00:00", "/a.html", 200, 1) + Line("b", "10", "23:59:59", "/a.html", 200, 1));
  Run("actPopularHour");
  ASSERT_EQ(grid.Rows().Count(), 24);
  EXPECT_EQ(Text(13, 0), "13:00-14:00");
  EXPECT_EQ(Text(13, 1), "1");
  EXPECT_EQ(Text(12, 1), "0");
  EXPECT_EQ(Text(23, 0), "23:00-24:00");
  EXPECT_EQ(Text(23, 1), "1");
}

TEST_F(PeriodReports, DailyRowsFromFirstToLastDay) {
  Load(Line("a", "10", "10:00:00", "/a.html", 200, 1) + Line("b", "12", "10:00:00", "/a.html", 200, 1));
  Run("actTimeDay");
  ASSERT_EQ(grid.Rows().Count(), 3);
  EXPECT_EQ(Text(0, 0), "2000-10-10");
  EXPECT_EQ(Text(1, 1), "0");
  EXPECT_EQ(Text(2, 2), "50.00%");
}

TEST_F(PeriodReports, WeeksAcrossTheTurnOfTheYear) {
  Load(Dated("a", "28/Dec/1998", "10:00:00") + Dated("b", "01/Jan/1999", "10:00:00") +
       Dated("c", "05/Jan/1999", "10:00:00"));
  Run("actTimeWeek");
  ASSERT_EQ(grid.Rows().Count(), 2);
  EXPECT_EQ(Text(0, 0), "w53");
  EXPECT_EQ(Text(0, 1), "2");
  EXPECT_EQ(Text(1, 0), "w1");
}

TEST_F(PeriodReports, MonthsFromNovemberToFebruary) {
  Load(Dated("a", "15/Nov/2000", "10:00:00") + Dated("b", "15/Feb/2001", "10:00:00"));
  Run("actTimeMonth");
  ASSERT_EQ(grid.Rows().Count(), 4);
  EXPECT_EQ(Text(0, 0) + "," + Text(1, 0) + "," + Text(2, 0) + "," + Text(3, 0), "November,December,January,February");
}

TEST_F(PeriodReports, LogsLongerThanAYearGetARowPerMonthAndYear) {
  Load(Dated("a", "15/Jan/2000", "10:00:00") + Dated("b", "15/Jun/2000", "10:00:00") +
       Dated("c", "15/Jan/2001", "10:00:00") + Dated("d", "15/Mar/2001", "10:00:00"));
  Run("actTimeMonth");
  ASSERT_EQ(grid.Rows().Count(), 15);
  EXPECT_EQ(Text(0, 0), "January 2000");
  EXPECT_EQ(Text(5, 0) + " " + Text(5, 1), "June 2000 1");
  EXPECT_EQ(Text(14, 0), "March 2001");
  Run("actTimeWeek");
  int hits = 0;
  for (int row = 0; row < grid.Rows().Count(); ++row) hits += grid.Rows().Items(row).GetInteger(1);
  EXPECT_EQ(hits, 4);
  EXPECT_EQ(Text(0, 0), "w2 2000");
}

// Hits in the rows of the report on show, and the sum of their shares.
std::pair<int, double> CountedHits(const TVrTree& grid) {
  int hits = 0;
  double share = 0;
  for (int row = 0; row < grid.Rows().Count(); ++row) {
    hits += grid.Rows().Items(row).GetInteger(1);
    share += grid.Rows().Items(row).GetFloat(2);
  }
  return {hits, share};
}

// A line of 10 October 2020 and one with a far or unreadable date: a date the day count cannot
// hold (from day 100000, 14 October 2173, on) drops its line, and the daily, weekly and monthly
// reports keep to the newest ten years however far apart the dates of the log lie, and say so in
// their caption. Day Span's setting of days to show leaves them alone.
TEST_F(PeriodReports, FarDatesKeepTheCalendarReportsSmall) {
  const struct {
    const char* Date;
    int LastDaysToShow;
    int Loaded;
    int DailyRows, WeeklyRows, MonthlyRows;
    int Counted;  // hits in the rows of each of the three reports
    const char* Caption;
  } cases[] = {
      {"31/Dec/9999:23:59:59 +0000", 31, 1, 1, 1, 1, 1, ""},
      {"14/Oct/2173:00:00:00 +0000", 31, 1, 1, 1, 1, 1, ""},
      {"13/Oct/2173:23:30:00 -0100", 31, 1, 1, 1, 1, 1, ""},  // the line's zone takes it to day 100000
      {"01/Jan/0001:00:00:00 +0000", 31, 1, 1, 1, 1, 1, ""},
      // ten years back: from 14 October 2163
      {"13/Oct/2173:23:59:59 +0000", 31, 2, 3653, 532, 121, 1,
       " (the newest 3,653 days; 52,233 earlier days not shown)"},
      {"13/Oct/2173:23:59:59 +0000", 9999, 2, 3653, 532, 121, 1,
       " (the newest 3,653 days; 52,233 earlier days not shown)"},
      {"10/Oct/2021:10:00:00 +0000", 9999, 2, 366, 53, 13, 2, ""},
      {"10/Oct/2021:10:00:00 +0000", 0, 2, 366, 53, 13, 2, ""},
  };
  for (const auto& c : cases) {
    Load(Dated("a", "10/Oct/2020", "10:00:00") + "b - - [" + c.Date + "] \"GET /a.html HTTP/1.1\" 200 1\n");
    ASSERT_EQ(analyzer.RequestCount, c.Loaded) << c.Date;
    const struct {
      const char* Action;
      const char* Caption;
      int Rows;
    } reports[] = {{"actTimeDay", "  Daily Access", c.DailyRows},
                   {"actTimeWeek", "  Weekly Access", c.WeeklyRows},
                   {"actTimeMonth", "  Monthly Access", c.MonthlyRows}};
    for (const auto& report : reports) {
      Run(report.Action, "", c.LastDaysToShow);
      EXPECT_EQ(grid.Rows().Count(), report.Rows) << c.Date << " " << report.Action;
      EXPECT_EQ(CountedHits(grid).first, c.Counted) << c.Date << " " << report.Action;
      EXPECT_EQ(frame.CaptionLine, std::string(report.Caption) + c.Caption) << c.Date << " " << report.Action;
    }
  }
}

// Daily Access has a row for every day of the log, however few days Day Span shows.
TEST_F(PeriodReports, DailyRowsCoverEveryDayOfALongLog) {
  Load(Dated("a", "01/Jan/2001", "10:00:00") + Dated("b", "31/Mar/2001", "10:00:00"));
  for (const int lastDaysToShow : {0, 31, 9999}) {
    Run("actTimeDay", "", lastDaysToShow);
    ASSERT_EQ(grid.Rows().Count(), 90) << lastDaysToShow;
    EXPECT_EQ(Text(0, 0) + " " + Text(89, 0), "2001-01-01 2001-03-31");
    EXPECT_EQ(CountedHits(grid).first, 2);
  }
}

// A one-line file is read without the report's period, so its request may lie after the period's
// last day; it still gets the row of its day, week and month.
TEST_F(PeriodReports, RequestsAfterThePeriodsLastDayKeepTheirRows) {
  const struct {
    const char* Late;  // the one-line file's date
    int DailyRows, WeeklyRows, MonthlyRows;
  } cases[] = {
      {"12/Oct/2000", 8, 2, 1},   // the week and month of the period's last day
      {"02/Nov/2000", 29, 5, 2},  // a later week and month
  };
  for (const auto& c : cases) {
    analyzer.Reset();
    test::ChangeSettings(analyzer, [](TLoadSettings& settings) {
      settings.Period = {kDatesFromTo, At(2000, 10, 1), At(2000, 10, 10)};
    });
    analyzer.LoadFile(dir.Write("late.log", Dated("c", c.Late, "10:00:00")), kFormatNcsa);
    const std::string period = Dated("a", "05/Oct/2000", "10:00:00") + Dated("b", "10/Oct/2000", "10:00:00");
    analyzer.LoadFile(dir.Write("access.log", period), kFormatNcsa);
    analyzer.FinishLoad();
    ASSERT_EQ(analyzer.RequestCount, 3) << c.Late;
    ASSERT_EQ(WholeDays(analyzer.LastTime), At(2000, 10, 10)) << c.Late;
    const struct {
      const char* Action;
      int Rows;
    } reports[] = {{"actTimeDay", c.DailyRows}, {"actTimeWeek", c.WeeklyRows}, {"actTimeMonth", c.MonthlyRows}};
    for (const auto& report : reports) {
      Run(report.Action);
      EXPECT_EQ(grid.Rows().Count(), report.Rows) << c.Late << " " << report.Action;
      const auto [hits, share] = CountedHits(grid);
      EXPECT_EQ(hits, 3) << c.Late << " " << report.Action;
      EXPECT_NEAR(share, 1.0, 1e-9) << c.Late << " " << report.Action;
    }
  }
}

TEST_F(PeriodReports, TotalTimeOverADayReadsAsDaysAndClock) {
  std::string log;
  for (int minutes = 0; minutes <= 60 * 60; minutes += 25) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:00", minutes / 60 % 24, minutes % 60);
    log += Line("a", std::to_string(10 + minutes / 60 / 24), clock, "/a.html", 200, 1);
  }
  Load(log);
  Run("actTimeMonth");
  EXPECT_EQ(Text(0, 6), "2d 12:00:00");
  EXPECT_EQ(grid.Rows().Items(0).GetKind(6), kVrText);
}

// On the sample site every request lands in exactly one slot of each report.
TEST_F(PeriodReports, SampleSiteSharesSumToTheWhole) {
  TLoadObserver quiet;
  LoadReportLogs(analyzer, BuildLogFileList({"1" TARNBECK_SOURCE_DIR "/data/samples/*"}), quiet);
  ASSERT_GT(analyzer.RequestCount, 5000);
  for (const char* action : {"actPopularDay", "actPopularHour", "actTimeDay", "actTimeWeek", "actTimeMonth"}) {
    Run(action);
    const auto [hits, share] = CountedHits(grid);
    EXPECT_EQ(hits, analyzer.RequestCount) << action;
    EXPECT_NEAR(share, 1.0, 1e-9) << action;
  }
}

}  // namespace
}  // namespace tarnbeck
