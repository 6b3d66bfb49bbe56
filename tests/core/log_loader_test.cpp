/*
 * Drives the log analyzer with small logs written to a temporary folder and checks what it stores:
 * requests, totals, visit numbers, skipped lines and pooled texts. The period, the filters and the
 * excluded extensions take effect while a file loads, so a test sets them before loading. Loads
 * add up in the fixture's one analyzer until Reset, which tests with several cases call before
 * each load. Until FinishLoad the requests stand in load order; after it they are ordered by
 * visit, then time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stop_token>
#include <string>
#include <tuple>
#include <vector>

#include "base/error.h"
#include "core/analyze_log.h"
#include "core/line_reader.h"
#include "core/line_splitter.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::At;
using test::Combined;

// googletest builds a new fixture for each test, so no requests or settings pass from one test to
// another. The temporary folder also serves as the analyzer's program folder, where
// GlobalExclude.txt is looked for.
class LogLoader : public ::testing::Test {
 protected:
  LogLoader() : analyzer(dir.Dir(), {.DefaultPage = "index.html", .StandardBiasMinutes = 0}) {}
  // Neither resets before nor finishes after the load: a second call adds to the first, and a test
  // that needs the final order calls FinishLoad itself.
  void Load(const std::string& content, const std::string& name = "access.log") {
    analyzer.LoadFile(dir.Write(name, content), kFormatNcsa);
  }
  // A request holds only an index into the pool, so the text has to be fetched from there.
  std::string Host(size_t i) const { return std::string(analyzer.HostPool.Get(analyzer.Requests[i].Host)); }
  std::vector<int> Visits() const {
    std::vector<int> visits;
    for (const TLogRequest& request : analyzer.Requests) visits.push_back(request.Visit);
    return visits;
  }

  // Must stay declared before analyzer: members are built in the order of declaration, and the
  // constructor hands dir.Dir() to the analyzer.
  test::TTempDir dir;
  TLogAnalyzer analyzer;
};

TEST_F(LogLoader, VisitsSplitAtGapsOfMoreThan30Minutes) {
  // The gaps between the lines of "a" are 20:00, 30:00 and 30:01 minutes. Only the last is over
  // the limit, so its first three lines are visit 0, "b" is visit 1 and the line of 11:20:01 opens
  // visit 2.
  Load(Combined("a", "10:00:00") + Combined("b", "10:10:00") + Combined("a", "10:20:00") + Combined("a", "10:50:00") +
       Combined("a", "11:20:01"));
  analyzer.FinishLoad();
  ASSERT_EQ(analyzer.RequestCount, 5);
  EXPECT_EQ(analyzer.NextVisit, 3);
  // Grouped by visit, by time within a visit: a(0) a(0) b(1) a(2) a(3); an exact 30-minute gap continues.
  EXPECT_EQ(Visits(), (std::vector<int>{0, 0, 0, 1, 2}));
  EXPECT_EQ(Host(3), "b");
}

TEST_F(LogLoader, StoreIsOrderedByVisitThenTime) {
  // Visits are numbered by their first line in the file, not by time: "a" gets 0 although "b" has
  // the earliest request. Lines that step back in time stay in the visit of their host.
  Load(Combined("a", "10:05:00") + Combined("b", "10:00:00") + Combined("a", "10:01:00") + Combined("b", "09:59:00") +
       Combined("a", "10:00:00"));
  analyzer.FinishLoad();
  ASSERT_EQ(analyzer.RequestCount, 5);
  EXPECT_EQ(Visits(), (std::vector<int>{0, 0, 0, 1, 1}));
  for (size_t i = 1; i < 5; ++i) {
    // Times are compared only within a visit. From the last request of "a" to the first of "b"
    // they fall from 10:05 to 09:59.
    if (analyzer.Requests[i].Visit == analyzer.Requests[i - 1].Visit) {
      EXPECT_LE(analyzer.Requests[i - 1].Time, analyzer.Requests[i].Time) << i;
    }
  }
  // Compared in whole milliseconds because times are fractions of a day in floating point. The
  // earliest time comes from the fourth line loaded, so FirstTime is a true minimum.
  EXPECT_EQ(SpanToMs(analyzer.FirstTime), SpanToMs(At(2000, 10, 10, 9, 59)));
}

// Many interleaved visits, some lines out of time order and some at the same time: the store ends
// ordered by visit, then time, and equal keys keep the order they were loaded in.
TEST_F(LogLoader, LargeStoreIsOrderedStably) {
  constexpr size_t kCount = 50000;
  // Fills the store directly, without a log file, so RequestCount has to be set by hand before
  // FinishLoad.
  analyzer.Requests.Resize(kCount);
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t range) {
    // A fixed seed and wrapping unsigned arithmetic give the same data on each run. The shift
    // drops the lowest bits, which repeat after very few steps in a generator of this kind.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (size_t i = 0; i < kCount; ++i) {
    TLogRequest& request = analyzer.Requests[i];
    request.Visit = static_cast<int32_t>(next(3000));
    // Four neighbours share a base time and each is moved back by 0 to 7. Request 8 has base 1002
    // and may land at 995, before request 4, whose time is at least 994 and at most 1001.
    request.Time = 1000 + static_cast<double>(i / 4) - static_cast<double>(next(8));  // ties and reversals
    request.Bytes = static_cast<int32_t>(i);                                          // the load order
  }
  analyzer.RequestCount = static_cast<int32_t>(kCount);
  analyzer.FinishLoad();
  ASSERT_EQ(analyzer.Requests.size(), kCount);
  std::vector<bool> seen(kCount, false);
  for (size_t i = 0; i < kCount; ++i) {
    const TLogRequest& request = analyzer.Requests[i];
    seen[static_cast<size_t>(request.Bytes)] = true;
    if (i == 0) continue;
    const TLogRequest& before = analyzer.Requests[i - 1];
    // With the load number as the last part of the key, a strict "less than" also proves
    // stability: two requests of equal visit and time must still be in load order.
    const auto key = [](const TLogRequest& r) { return std::make_tuple(r.Visit, r.Time, r.Bytes); };
    ASSERT_LT(key(before), key(request)) << "position " << i;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(kCount)) << "every record once";
}

TEST_F(LogLoader, SmallStoreIsStillOrderedByTimeWithinAVisit) {
  Load(Combined("a", "10:05:00") + Combined("a", "10:00:00"));
  analyzer.FinishLoad();
  EXPECT_LT(analyzer.Requests[0].Time, analyzer.Requests[1].Time);
}

TEST_F(LogLoader, VisitsDoNotContinueIntoTheNextFile) {
  Load(Combined("h", "23:40:00") + Combined("h", "23:50:00"), "first.log");
  // Only 15 minutes after the last line of "h", which would continue the visit within one file.
  // The new file starts a new one, so the count is two visits of "h" and one of "x".
  Load(Combined("h", "00:05:00", "/a.html", 200, "11") + Combined("x", "00:06:00", "/a.html", 200, "11"), "second.log");
  analyzer.FinishLoad();
  EXPECT_EQ(analyzer.NextVisit, 3);
}

// The purge that runs while NextVisit is a multiple of 100 drops trackers idle for over 30 minutes,
// so a later line with an earlier time of that host starts a new visit.
TEST_F(LogLoader, PurgeAtEveryHundredthVisitChangesOutOfOrderLogs) {
  // "late" takes visit 0 and the others take one each. With 98 of them NextVisit is 99 at the last
  // line and nothing is purged; with 99 it is 100, and "late", an hour behind, has lost its
  // tracker.
  for (const int others : {98, 99}) {
    std::string log = Combined("late", "10:00:00");
    for (int i = 0; i < others; ++i) log += Combined("h" + std::to_string(i), "11:00:00");
    log += Combined("late", "10:10:00");
    // Visit numbers have to start at 0 again here, or the second round could not expect visit 100.
    analyzer.Reset();
    Load(log);
    // Read without FinishLoad, while the last request stored is still the last line of the log.
    // Ordering by visit would move it next to the first line.
    const int lastVisit = analyzer.Requests[static_cast<size_t>(analyzer.RequestCount) - 1].Visit;
    if (others == 99)
      EXPECT_EQ(lastVisit, 100) << "tracker purged at visit 100";
    else
      EXPECT_EQ(lastVisit, 0) << "no purge yet: the visit continues";
  }
}

TEST_F(LogLoader, TotalsAndStatusCounters) {
  Load(Combined("a", "10:00:00", "/a", 304) + Combined("a", "10:00:01", "/a", 206) +
       Combined("a", "10:00:02", "/a", 404) + Combined("a", "10:00:03", "/a", 499) +
       Combined("a", "10:00:04", "/a", 500) + "garbage line\n\n");
  EXPECT_EQ(analyzer.RequestCount, 5);
  EXPECT_EQ(analyzer.NotModifiedCount, 1);
  EXPECT_EQ(analyzer.PartialCount, 1);
  // 404 and 499 count and 500 does not, so the range ends below 500. Failed requests are still
  // stored and counted in RequestCount.
  EXPECT_EQ(analyzer.ClientErrorCount, 2);
  EXPECT_EQ(analyzer.TotalBytes, 500);
  EXPECT_EQ(analyzer.Requests.size(), 5u) << "trimmed to the requests after the file";
  EXPECT_EQ(analyzer.Capacity, 5);
}

TEST_F(LogLoader, EmptyStoreSentinels) {
  Load("not a log line\n");
  EXPECT_EQ(analyzer.RequestCount, 0);
  // With nothing stored these two hold fixed values instead of real times, so RequestCount is what
  // tells an empty store.
  EXPECT_EQ(analyzer.FirstTime, 100000.0);
  EXPECT_EQ(analyzer.LastTime, 100030.0);
  // Finishing an empty store must work and give out no visit.
  analyzer.FinishLoad();
  EXPECT_EQ(analyzer.NextVisit, 0);
}

TEST_F(LogLoader, ResetKeepsHostsOnly) {
  Load(Combined("a", "10:00:00"));
  const int32_t host = analyzer.Requests[0].Host;
  const int32_t agent = analyzer.Requests[0].Agent;
  analyzer.Reset();
  EXPECT_EQ(analyzer.RequestCount, 0);
  EXPECT_EQ(analyzer.FirstTime, 100000.0);
  EXPECT_EQ(analyzer.HostPool.Get(host), "a");
  // After the reset an index above 0 still names a home slot, which now reads as empty, while a
  // negative one points into the overflow list, which has no entries left. Which of the two the
  // agent got depends on its hash.
  if (agent > 0)
    EXPECT_EQ(analyzer.AgentPool.Get(agent), "");
  else
    EXPECT_THROW(analyzer.AgentPool.Get(agent), std::out_of_range);
}

// Adds a log spread over several days and a way to set the period. Each host is named after its
// day, h10 to h13, so the hosts that remain show which days were kept.
class Periods : public LogLoader {
 protected:
  // Four days of lines, one at noon each day, the newest at 12:00 on the 13th.
  std::string FourDays() {
    std::string log;
    for (int day = 10; day <= 13; ++day)
      log += Combined("h" + std::to_string(day), "12:00:00", "/a", 200, std::to_string(day));
    return log;
  }
  // Changes the period alone and leaves the other settings as they were. Call it before Load; it
  // has no effect on requests already stored.
  void UsePeriod(const TReportPeriod& period) {
    test::ChangeSettings(analyzer, [&](TLoadSettings& settings) { settings.Period = period; });
  }
};

TEST_F(Periods, TheFourKinds) {
  // An empty period keeps all four lines. The from-to case ends at 00:00 of the 12th and still
  // keeps noon of that day, because the end date counts as a whole day. Two days back from noon on
  // the 13th reaches noon on the 11th, which makes three lines.
  const struct {
    TReportPeriod Period;
    int Requests;
  } cases[] = {
      {{}, 4},
      {{.DateSelection = kDatesFromTo, .FromDate = At(2000, 10, 11, 9), .ToDate = At(2000, 10, 12)}, 2},
      {{.DateSelection = kDatesLastHours, .LastHoures = 24}, 2},  // the 12th at noon is exactly 24 hours back
      {{.DateSelection = kDatesLastDays, .LastDays = 2}, 3},
  };
  for (const auto& c : cases) {
    analyzer.Reset();
    UsePeriod(c.Period);
    Load(FourDays());
    EXPECT_EQ(analyzer.RequestCount, c.Requests) << "DateSelection " << int(c.Period.DateSelection);
  }
}

// Every line read is stored or counted under one reason; the first lines of each reason are kept
// as samples, and a second file adds to the counts until the next Reset.
TEST_F(Periods, LinesLeftOutAreCountedByReason) {
  TFilterData excludeHost;
  excludeHost.Exclude = true;
  excludeHost.Filters = kFilterDomain;
  excludeHost.Domain = "blocked";
  test::ChangeSettings(analyzer, [&](TLoadSettings& settings) {
    settings.Period = {.DateSelection = kDatesLastDays, .LastDays = 2};
    settings.ExcludeOverride = std::vector<std::string>{"gif"};
    settings.ReportFilters = {excludeHost};
  });
  // Two ways to be malformed: no log format at all, and a proper layout with an impossible date.
  const std::string malformed = "not a log line\n1.2.3.4 - - [99/Xyz/2000:10:00:00 +0000] \"GET / HTTP/1.0\" 200 1\n";
  // The gif line and the blocked line are dated the 13th, inside the period, so each can only be
  // left out for its own reason.
  const std::string log = malformed + Combined("h", "12:00:00", "/a.gif", 200, "13") +
                          Combined("blocked", "12:00:00", "/a", 200, "13") + FourDays();
  Load(log);
  EXPECT_EQ(analyzer.LinesRead, 8);
  EXPECT_EQ(analyzer.RequestCount, 3);
  // The first slot belongs to kept lines and stays 0. The five lines counted here and the three
  // stored make up the eight read.
  EXPECT_EQ(analyzer.SkippedLines, (std::array<int64_t, kLineSkipReasons>{0, 2, 1, 1, 1}));
  std::vector<std::pair<TLineSkip, std::string>> samples;
  for (const TLogAnalyzer::TSkippedLine& line : analyzer.SkippedSamples)
    samples.emplace_back(line.Reason, line.Text.substr(0, 9));
  EXPECT_EQ(samples, (std::vector<std::pair<TLineSkip, std::string>>{{kLineMalformed, "not a log"},
                                                                     {kLineMalformed, "1.2.3.4 -"},
                                                                     {kLineExcluded, "h - - [13"},
                                                                     {kLineFiltered, "blocked -"},
                                                                     {kLineOutsidePeriod, "h10 - - ["}}));

  // Adds 8 + 2 + 2 = 12 lines, of which 6 are malformed, which brings the totals to 20 and 8.
  Load(log + malformed + malformed, "second.log");
  EXPECT_EQ(analyzer.LinesRead, 20);
  EXPECT_EQ(analyzer.SkippedLines[kLineMalformed], 8);
  EXPECT_EQ(std::count_if(analyzer.SkippedSamples.begin(), analyzer.SkippedSamples.end(),
                          [](const auto& line) { return line.Reason == kLineMalformed; }),
            3)
      << "three samples a reason at most";
  // Three malformed samples, where the limit applies, and two for each of the other three reasons.
  EXPECT_EQ(analyzer.SkippedSamples.size(), 9u);
  analyzer.Reset();
  EXPECT_EQ(analyzer.LinesRead, 0);
  EXPECT_EQ(analyzer.SkippedLines, (std::array<int64_t, kLineSkipReasons>{}));
  EXPECT_TRUE(analyzer.SkippedSamples.empty());
}

TEST_F(Periods, LinesOnTheEdgesAreKept) {
  // The last second of the 10th and the first of the 11th; the newest line's time less six hours
  // or one day, and a second before it.
  const std::string midnight = Combined("a", "23:59:59", "/a", 200, "10") + Combined("b", "00:00:00", "/a", 200, "11");
  const std::string sixHours = Combined("a", "05:59:59") + Combined("b", "06:00:00") + Combined("c", "12:00:00");
  const std::string oneDay = Combined("a", "11:59:59", "/a", 200, "09") + Combined("b", "12:00:00", "/a", 200, "09") +
                             Combined("c", "12:00:00");
  // In the first row ToDate is 00:00 of the 10th, earlier than FromDate, and yet 23:59:59 is kept:
  // the end reaches to the last second of its day. Six hours back from 12:00:00 is 06:00:00, which
  // is kept, while 05:59:59 is not.
  const struct {
    TReportPeriod Period;
    const std::string& Log;
    std::vector<std::string> Hosts;
  } cases[] = {
      {{.DateSelection = kDatesFromTo, .FromDate = At(2000, 10, 10, 12), .ToDate = At(2000, 10, 10)}, midnight, {"a"}},
      {{.DateSelection = kDatesFromTo, .FromDate = At(2000, 10, 11), .ToDate = At(2000, 10, 11, 12)}, midnight, {"b"}},
      {{.DateSelection = kDatesLastHours, .LastHoures = 6}, sixHours, {"b", "c"}},
      {{.DateSelection = kDatesLastDays, .LastDays = 1}, oneDay, {"b", "c"}},
  };
  for (const auto& c : cases) {
    analyzer.Reset();
    UsePeriod(c.Period);
    Load(c.Log);
    std::vector<std::string> hosts;
    for (int32_t i = 0; i < analyzer.RequestCount; ++i) hosts.push_back(Host(static_cast<size_t>(i)));
    EXPECT_EQ(hosts, c.Hosts) << "DateSelection " << int(c.Period.DateSelection);
  }
}

TEST_F(Periods, FromToLeavesLastTimeAtThePeriodsLastDay) {
  UsePeriod({.DateSelection = kDatesFromTo, .FromDate = At(2000, 10, 11), .ToDate = At(2000, 10, 12, 18)});
  Load(FourDays());
  // The time of day of ToDate is cut off. LastTime is therefore 00:00 of the 12th, which is
  // earlier than the newest request kept, at noon.
  EXPECT_EQ(analyzer.LastTime, At(2000, 10, 12));
}

TEST_F(Periods, ASingleLineFileGetsNoPeriod) {
  // The period lies in 2001 and the line in 2000, so the line would be dropped if the period were
  // applied.
  UsePeriod({.DateSelection = kDatesFromTo, .FromDate = At(2001, 1, 1), .ToDate = At(2001, 1, 2)});
  Load(Combined("a", "10:00:00"));
  EXPECT_EQ(analyzer.RequestCount, 1);
}

TEST_F(Periods, TrailingBlankLinesDoNotHideTheLastLine) {
  UsePeriod({.DateSelection = kDatesLastHours, .LastHoures = 1});
  // The newest time has to come from the line of h13. The hour before it holds no other line,
  // since h12 is a full day back.
  Load(FourDays() + "\n\n\n");
  EXPECT_EQ(analyzer.RequestCount, 1);
}

TEST_F(Periods, LastLineOfALongFileIsFoundInItsTail) {
  std::string log;
  // Puts the newest line far from the start of the file. The old lines are more than three days
  // back and all fall outside the period.
  for (int i = 0; i < 500; ++i) log += Combined("old", "01:00:00", "/a", 200, "10");
  log += Combined("new", "12:00:00", "/a", 200, "13");
  UsePeriod({.DateSelection = kDatesLastDays, .LastDays = 1});
  Load(log);
  EXPECT_EQ(analyzer.RequestCount, 1);
  EXPECT_EQ(analyzer.LastTime, At(2000, 10, 13, 12));
}

// The newest line is read whole from the file's tail, however long, up to the limit; one too long to
// read whole is passed over for the line before it.
TEST_F(Periods, TheNewestLineIsReadWholeFromTheTail) {
  // The limit of 64 KiB, 65,536 bytes, lies between the two target lengths, so the first line can
  // be read whole and the second cannot.
  const struct {
    size_t TargetLength;
    std::vector<std::string> Hosts;
  } cases[] = {
      {60'000, {"h13", "h14"}},  // a day back from the 14th
      {70'000, {"h12", "h13"}},  // a day back from the 13th; the line of the 14th is malformed
  };
  // Set once for both cases: Reset drops the requests but keeps the settings.
  UsePeriod({.DateSelection = kDatesLastDays, .LastDays = 1});
  for (const auto& c : cases) {
    analyzer.Reset();
    Load(FourDays() + Combined("h14", "12:00:00", "/" + std::string(c.TargetLength, 'a'), 200, "14"));
    std::vector<std::string> hosts;
    for (int32_t i = 0; i < analyzer.RequestCount; ++i) hosts.push_back(Host(static_cast<size_t>(i)));
    EXPECT_EQ(hosts, c.Hosts) << c.TargetLength;
  }
}

TEST_F(Periods, W3CLogsGetTheirPeriodToo) {
  // The file ends in a directive, which is not a request and must be passed over to find the
  // newest time, 12:00. Two hours back from there keeps 11:00 and drops the 10th.
  const std::string path = dir.Write("ex.log",
                                     "#Fields: date time c-ip cs-uri-stem sc-status\n"
                                     "2000-10-10 12:00:00 a /a 200\n"
                                     "2000-10-13 11:00:00 b /b 200\n"
                                     "2000-10-13 12:00:00 c /c 200\n"
                                     "#End\n");
  UsePeriod({.DateSelection = kDatesLastHours, .LastHoures = 2});
  analyzer.LoadFile(path, kFormatW3C);
  EXPECT_EQ(analyzer.RequestCount, 2);
}

TEST_F(LogLoader, GlobalExclusionFromTheProgramFolder) {
  // Written after the fixture has built the analyzer, so the list has to be read when a file is
  // loaded, not in the constructor.
  dir.Write("GlobalExclude.txt", "gif\r\npng\r\n");
  Load(Combined("a", "10:00:00", "/img/logo.gif") + Combined("a", "10:00:01", "/img/logo.GIF") +
       Combined("a", "10:00:02", "/release.old/logo.gif") + Combined("a", "10:00:03", "/x.png?v=1") +
       Combined("a", "10:00:04", "/x.png?v=1.gif") + Combined("a", "10:00:05", "/page.html"));
  // The extension runs from the first dot to the last "?": gif and png are dropped, GIF and
  // "old/logo.gif" are not extensions on the list.
  EXPECT_EQ(analyzer.RequestCount, 3);
}

TEST_F(LogLoader, ExcludeOverrideReplacesTheFile) {
  // The file still excludes gif, and /a.gif is kept all the same: the override is used instead of
  // the file's list, not added to it.
  dir.Write("GlobalExclude.txt", "gif\n");
  test::ChangeSettings(analyzer,
                       [](TLoadSettings& settings) { settings.ExcludeOverride = std::vector<std::string>{"css"}; });
  Load(Combined("a", "10:00:00", "/a.gif") + Combined("a", "10:00:01", "/a.css"));
  EXPECT_EQ(analyzer.RequestCount, 1);
  EXPECT_EQ(analyzer.UrlPool.Get(analyzer.Requests[0].Url), "/a.gif");
}

TEST_F(LogLoader, FiltersAtLoadTime) {
  TFilterData includeHost;
  includeHost.Filters = kFilterDomain;
  includeHost.Domain = "aol.com";
  TFilterData excludeTarget;
  excludeTarget.Exclude = true;
  excludeTarget.Filters = kFilterRequest;
  excludeTarget.Request = "/b";
  test::ChangeSettings(analyzer, [&](TLoadSettings& settings) {
    // A line has to match the including filter and must not match the excluding one. The first
    // line passes both, the second fails on "/b" and the third on its host, of which "aol.com"
    // only has to be a part.
    settings.ReportFilters = {includeHost, excludeTarget};
  });
  Load(Combined("proxy.aol.com", "10:00:00", "/a") + Combined("proxy.aol.com", "10:00:01", "/b") +
       Combined("1.2.3.4", "10:00:02", "/a"));
  ASSERT_EQ(analyzer.RequestCount, 1);
  EXPECT_EQ(Host(0), "proxy.aol.com");
  EXPECT_EQ(analyzer.UrlPool.Get(analyzer.Requests[0].Url), "/a");
}

TEST_F(LogLoader, FilterCriteria) {
  Load(Combined("h", "08:30:00", "/a", 404) + Combined("h", "12:00:00", "/a", 415) +
       Combined("h", "17:30:00", "/a", 200));
  // Takes the filter by value, so that PrepareFilter works on a copy and the test can go on
  // changing its own filter between calls.
  auto count = [&](TFilterData filter) {
    PrepareFilter(filter);
    int n = 0;
    for (const TLogRequest& request : analyzer.Requests) n += analyzer.FilterMatches(filter, request);
    return n;
  };
  TFilterData status;
  status.Filters = kFilterStatus;
  status.StatusFrom = 404;
  EXPECT_EQ(count(status), 1) << "exact status when the upper bound is <ANY>";
  status.StatusFrom = 400;
  // Both bounds now apply and the upper one is included: 404 and 415 match, 200 does not.
  status.StatusTo = 415;
  EXPECT_EQ(count(status), 2);
  TFilterData time;
  time.Filters = kFilterDate;
  EXPECT_EQ(count(time), 3) << "day-0 bounds 00:00:00 to 23:59:59 keep everything";
  // Fractions of a day without a date are compared with the time of day alone. 08:00 to 17:00
  // keeps 08:30 and 12:00 and leaves out 17:30.
  time.DateFrom = 8.0 / 24;
  time.DateTo = 17.0 / 24;
  EXPECT_EQ(count(time), 2);
  TFilterData none;
  // A filter without criteria matches every request, and Exclude turns the result round, so the
  // same filter then matches none.
  EXPECT_EQ(count(none), 3);
  none.Exclude = true;
  EXPECT_EQ(count(none), 0);
}

// Records the calls, so that the number of steps and the last position can be checked after the
// load.
class CountingProgress : public TProgressSink {
 public:
  void SetMax(int value) override { max = value; }
  void SetPosition(int value) override { positions.push_back(value); }
  int max = 0;
  std::vector<int> positions;
};

TEST_F(LogLoader, ProgressHasAtMost25Steps) {
  std::string log;
  for (int i = 0; i < 2000; ++i) log += Combined("h" + std::to_string(i % 50), "10:00:00");
  CountingProgress progress;
  analyzer.BindProgress(&progress);
  Load(log);
  EXPECT_EQ(progress.max, 25);
  // Leaves room for two calls beyond the 25 steps.
  EXPECT_LE(progress.positions.size(), 27u);
  EXPECT_EQ(progress.positions.back(), 25);
}

TEST_F(LogLoader, AStopEndsTheBodyLoopAtTheNextLine) {
  class StopAtFirstStep : public TProgressSink {
   public:
    void SetMax(int) override {}
    void SetPosition(int position) override {
      // With 25 steps over 1000 equal lines, step 1 comes after about 40 of them, which is why the
      // test expects fewer than 100 requests.
      if (position == 1) source.request_stop();
    }
    std::stop_source source;
  } stopper;
  std::string log;
  for (int i = 0; i < 1000; ++i) log += Combined("h", "10:00:00");
  analyzer.BindProgress(&stopper);
  const std::string path = dir.Write("stopped.log", log);
  analyzer.LoadFile(path, kFormatNcsa, stopper.source.get_token());
  // A stop is no error: LoadFile returns normally, the requests read so far stay stored, and
  // Cancelled tells that the file was not finished.
  EXPECT_TRUE(analyzer.Cancelled());
  EXPECT_GT(analyzer.RequestCount, 0);
  EXPECT_LT(analyzer.RequestCount, 100);
  // A stop source cannot be taken back once stopped, so the next load runs without this sink and
  // without its token.
  analyzer.BindProgress(nullptr);
  Load(Combined("h", "10:00:00"), "next.log");
  EXPECT_FALSE(analyzer.Cancelled()) << "the next file starts afresh";
}

TEST_F(LogLoader, HostileInputNeverCrashes) {
  std::string garbage;
  // 7919 is odd, so the bytes run through all 256 values, with NUL, CR and LF among them.
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>((i * 7919) % 256);
  // The proper line at the end shows that the loader gets through the garbage and the line of 20
  // million brackets and still reads what follows.
  Load(garbage + "\n" + std::string(20'000'000, '[') + "\n" + Combined("a", "10:00:00"));
  EXPECT_EQ(analyzer.RequestCount, 1);
  // An empty file is accepted quietly, while a missing one throws.
  Load("", "empty.log");
  EXPECT_THROW(analyzer.LoadFile(dir.Path("missing.log"), kFormatNcsa), TarnbeckError);
}

// The formats' lines for the tests of long lines: a short one, and one of a host "big" with a long
// target and referrer, padded to the length asked for.
struct TLongLineFormat {
  uint8_t Code;
  // Empty for NCSA. A W3C log needs its #Fields line first, because that names the columns of the
  // lines below.
  std::string Header;
  std::string Short;
  // A plain function pointer, so the lambdas in the table below cannot capture anything.
  std::string (*Long)(size_t length);
};

std::string Padded(const std::string& head, const std::string& tail, size_t length) {
  // The tail must hold one "|", which is not written out, and length must not be below the fixed
  // text, or the unsigned difference wraps. A head of 10, a tail of 5 and a length of 20 give a
  // fill of 6: three "q" and three "r". An odd byte goes to the "r" part.
  const size_t fill = length - head.size() - (tail.size() - 1);  // the "|" marks where the second fill goes
  return head + std::string(fill / 2, 'q') + tail.substr(0, tail.find('|')) + std::string(fill - fill / 2, 'r') +
         tail.substr(tail.find('|') + 1);
}

const TLongLineFormat kLongLineFormats[] = {
    {kFormatNcsa, "", Combined("a", "10:00:00"),
     [](size_t length) {
       // The "q" fill lengthens the target and the "r" fill the referrer, so both fields are long
       // at once.
       return Padded("big - - [10/Oct/2000:13:55:36 +0000] \"GET /search?q=",
                     " HTTP/1.1\" 200 1234 \"http://r.example/?|\" \"UA\"", length);
     }},
    {kFormatW3C, "#Fields: date time c-ip cs-method cs-uri-stem sc-status sc-bytes cs(Referer) cs(User-Agent)\n",
     "2000-10-10 10:00:00 a GET /a.html 200 100 - Agent\n",
     [](size_t length) {
       return Padded("2000-10-10 13:55:36 big GET /search/", " 200 1234 http://r.example/?| UA", length);
     }},
};

// A line of up to 64 KiB is parsed whole, in either format and wherever the reader's buffers break it.
TEST_F(LogLoader, LinesUpTo64KiBAreParsedWhole) {
  constexpr size_t kLongest = 64 * 1024;
  for (const TLongLineFormat& format : kLongLineFormats) {
    const std::string line = format.Long(kLongest);
    ASSERT_EQ(line.size(), kLongest);
    // Blank lines, which the loader passes over, move the long line across the first buffer's end.
    for (const size_t blanks :
         {size_t{0}, TLineSplitter::kReadBytes - kLongest / 2, TLineSplitter::kReadBytes - kLongest - 50}) {
      analyzer.Reset();
      // Without blanks the long line lies near the start of the buffer. The other two counts put
      // the buffer's end near the middle of the line and near its end.
      const std::string path = dir.Write(
          "long.log", format.Header + format.Short + std::string(blanks, '\n') + line + "\r\n" + format.Short);
      analyzer.LoadFile(path, format.Code);
      const std::string name = "format " + std::to_string(format.Code) + ", " + std::to_string(blanks) + " blanks";
      ASSERT_EQ(analyzer.RequestCount, 3) << name;
      EXPECT_EQ(analyzer.SkippedLines[kLineMalformed], 0) << name;
      // The requests are still in load order, so index 1 is the long line between the two short
      // ones.
      const TLogRequest& request = analyzer.Requests[1];
      EXPECT_EQ(Host(1), "big") << name;
      EXPECT_EQ(SpanToMs(request.Time), SpanToMs(At(2000, 10, 10, 13, 55, 36))) << name;
      EXPECT_EQ(request.Status, 200) << name;
      EXPECT_EQ(request.Bytes, 1234) << name;
      const size_t target = line.find(" /search") + 1;
      EXPECT_EQ(analyzer.UrlPool.Get(request.Url), line.substr(target, line.find(' ', target) - target)) << name;
      const size_t referrer = line.find("http://r.example/");
      // The referrer ends at a quote in the NCSA line and at a space in the W3C line, so the
      // search stops at either.
      EXPECT_EQ(analyzer.ReferrerPool.Get(request.Referrer),
                line.substr(referrer, line.find_first_of(" \"", referrer) - referrer))
          << name;
      EXPECT_EQ(analyzer.AgentPool.Get(request.Agent), "UA") << name;
    }
  }
}

// A line longer than the limit is one malformed line however long it is: nothing of its rest is
// read as a line of its own, not even the whole requests written into it.
TEST_F(LogLoader, ALineTooLongIsOneMalformedLine) {
  for (const TLongLineFormat& format : kLongLineFormats) {
    std::string forged = format.Long(200);
    // The new host name has the same length, so only the name tells a forged request from the real
    // one.
    forged.replace(forged.find("big"), 3, "bad");
    std::string line = format.Long(10'000'000);
    // The first copy starts at byte 80,000, past the limit of 65,536, and twelve more follow at
    // steps of 800,000. Each replaces as many bytes as it brings, so the line keeps its length.
    for (size_t at = 80'000; at + forged.size() < line.size(); at += 800'000) line.replace(at, forged.size(), forged);
    analyzer.Reset();
    analyzer.LoadFile(dir.Write("long.log", format.Header + format.Short + line + "\n" + format.Short), format.Code);
    const std::string name = "format " + std::to_string(format.Code);
    // The two short lines and the long one. The #Fields line of the W3C log is not counted.
    EXPECT_EQ(analyzer.LinesRead, 3) << name;
    EXPECT_EQ(analyzer.RequestCount, 2) << name;
    EXPECT_EQ(analyzer.SkippedLines[kLineMalformed], 1) << name;
    ASSERT_EQ(analyzer.SkippedSamples.size(), 1u) << name;
    EXPECT_EQ(analyzer.SkippedSamples[0].Text, line.substr(0, TLogAnalyzer::kSkippedSampleBytes)) << name;
  }
}

// A byte count above what a request holds is cut to its most. The lines stored so are counted and
// the first of them kept as samples, until the next Reset; a line left out is not counted.
TEST_F(LogLoader, ByteCountsCutAreCounted) {
  TFilterData excludeHost;
  excludeHost.Exclude = true;
  excludeHost.Filters = kFilterDomain;
  excludeHost.Domain = "blocked";
  test::ChangeSettings(analyzer, [&](TLoadSettings& settings) { settings.ReportFilters = {excludeHost}; });
  // Takes the byte count as text, so that a number too large for an integer type can be written.
  const auto line = [](const std::string& host, const std::string& bytes) {
    return host + " - - [10/Oct/2000:12:00:00 +0000] \"GET /a HTTP/1.1\" 200 " + bytes + " \"-\" \"UA\"";
  };
  // 2147483647 is the largest count that fits and is not cut; one more is. The count with 23
  // digits is beyond 64 bits and has to end at the same maximum instead of wrapping round.
  Load(line("a", "2147483647") + "\n" + line("b", "2147483648") + "\n" + line("blocked", "9999999999") + "\n" +
       line("c", "99999999999999999999999") + "\n");
  EXPECT_EQ(analyzer.RequestCount, 3);
  // Three requests at the maximum: "a" holds exactly that value and the other two were cut to it.
  // The sum is beyond 32 bits, hence the floating-point factor.
  EXPECT_EQ(analyzer.TotalBytes, 3.0 * kMostRequestBytes);
  EXPECT_EQ(analyzer.BytesCutLines, 2);
  EXPECT_EQ(analyzer.BytesCutSamples,
            (std::vector<std::string>{line("b", "2147483648"), line("c", "99999999999999999999999")}));

  Load(line("d", "3000000000") + "\n" + line("e", "4000000000") + "\n", "second.log");
  // The count goes on to 4 across files while the samples stop at three, so "e" is counted but not
  // kept.
  EXPECT_EQ(analyzer.BytesCutLines, 4);
  EXPECT_EQ(analyzer.BytesCutSamples.size(), 3u) << "three samples at most";
  analyzer.Reset();
  EXPECT_EQ(analyzer.BytesCutLines, 0);
  EXPECT_TRUE(analyzer.BytesCutSamples.empty());
}

TEST_F(LogLoader, RequestFieldTexts) {
  Load(
      "1.2.3.4 - bob [10/Oct/2000:13:55:36 +0000] \"-\" 408 - \"http://r.example/\" \"UA\"\n"
      "1.2.3.4 - bob [11/Oct/2000:00:00:00 +0000] \"POST /f HTTP/1.1\" 200 12 \"-\" \"UA\"\n");
  const char* expected[2][10] = {
      {"1.2.3.4", "-", "bob", "2000-10-10 13:55:36", "??? ", "408", "0", "http://r.example/", "UA", "0"},
      {"1.2.3.4", "-", "bob", "2000-10-11", "POST /f", "200", "12", "", "UA", "1"}};
  for (size_t row = 0; row < 2; ++row)
    for (int column = 0; column < 10; ++column)
      EXPECT_EQ(analyzer.RequestFieldText(column, row), expected[row][column]) << row << "," << column;
}

}  // namespace
}  // namespace tarnbeck
