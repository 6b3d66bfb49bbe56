/*
 * Checks tracking of referring sites and the filtered list of log requests. For tracking, a loaded
 * store is parked in a file and loaded back, either cut down to the visits that tracked sites sent
 * or whole again. A parked file has to belong to the current load and be complete, and a refused
 * one must leave the store untouched. The list tests fill a grid whose columns are first taken
 * from the report's action.
 */
#include "core/tracking.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "core/report_fixture.h"
#include "core/reports/log_data.h"

namespace tarnbeck {
namespace {

// Day, status, size and agent are fixed, so tests vary just the visitor, time, target and
// referrer. Passing "-" as the request gives a line without a usable method.
std::string Hit(const std::string& host, const std::string& clock, const std::string& target,
                const std::string& referrer = "-", const std::string& request = "GET") {
  return host + " - - [10/Oct/2000:" + clock + " +0000] \"" + request + " " + target + " HTTP/1.1\" 200 1 \"" +
         referrer + "\" \"UA\"\n";
}

class Tracking : public test::ReportFixture {
 protected:
  // Host a: a plain request, then one from the partner, then two more, one 40 minutes later;
  // host b comes from a page that names both tracked sites; host c from the partner, alone.
  void LoadVisits() {
    // Seven requests in four visits: the 40-minute gap splits host a into two, and b and c have
    // one each. The counts of 7 and 4 expected below come from here.
    Load(Hit("a", "10:00:00", "/1") + Hit("a", "10:01:00", "/2", "http://partner.example/ad") +
         Hit("a", "10:20:00", "/3") + Hit("a", "11:00:00", "/4") +
         Hit("b", "10:00:00", "/1", "http://partner.example/?via=promo.example") + Hit("b", "10:05:00", "/2") +
         Hit("c", "12:00:00", "/1", "http://partner.example/"));
  }
  // Gives the targets in store order, looked up in the URL pool, so a test sees which requests
  // were kept and not just how many.
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const TLogRequest& request : analyzer.Requests) targets.emplace_back(analyzer.UrlPool.Get(request.Url));
    return targets;
  }
};

TEST_F(Tracking, CountsEverySiteInEveryReferrer) {
  LoadVisits();
  // Host b's referrer names two of the sites and adds one to each: partner.example gets 3, from a,
  // b and c, and promo.example gets 1.
  TTrackDataArray sites = {{"partner.example", 0}, {"promo.example", 0}, {"nowhere.example", 0}};
  CountTrackHits(analyzer, sites);
  EXPECT_EQ(sites[0].Count, 3);
  EXPECT_EQ(sites[1].Count, 1);
  EXPECT_EQ(sites[2].Count, 0);
}

TEST_F(Tracking, SwitchingOnKeepsTheRunsOfTrackedReferrals) {
  LoadVisits();
  const double firstTime = analyzer.FirstTime;
  const double lastTime = analyzer.LastTime;
  const std::string parked = dir.Path("loglines.~xx");
  // The store is parked whole, and each LoadStore below starts from this file again. A narrower
  // load therefore loses nothing for the next one.
  analyzer.SaveStore(parked);
  const std::vector<std::string> sites = {"partner.example", "promo.example"};
  analyzer.LoadStore(parked, &sites);
  // a: from its referred request, until the 40-minute gap; b: one run; c: a single hit, dropped.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"/2", "/3", "/1", "/2"}));
  // Two requests of a and two of b, in two visits. The visits are numbered afresh, since NextVisit
  // falls from 4 to 2.
  EXPECT_EQ(analyzer.RequestCount, 4);
  EXPECT_EQ(analyzer.NextVisit, 2);
  EXPECT_EQ(analyzer.FirstTime, firstTime) << "the period stays as loaded";
  EXPECT_EQ(analyzer.LastTime, lastTime);

  // With single hits allowed, host c's lone request is kept as well, which makes 4 + 1 = 5.
  test::ChangeSettings(analyzer, [](TLoadSettings& settings) { settings.SkipSingleHitTracking = false; });
  analyzer.LoadStore(parked, &sites);
  EXPECT_EQ(analyzer.RequestCount, 5) << "with single hits kept, c counts";

  const std::vector<std::string> none = {"nowhere.example"};
  analyzer.LoadStore(parked, &none);
  EXPECT_EQ(analyzer.RequestCount, 0);
  // A null list means no filter at all, while a list whose sites match nothing empties the store.
  analyzer.LoadStore(parked, nullptr);
  EXPECT_EQ(analyzer.RequestCount, 7) << "switching off restores every request";
  EXPECT_EQ(analyzer.NextVisit, 4);
}

TEST_F(Tracking, AParkedStoreOfAnotherLoadOrCutShortIsRefused) {
  LoadVisits();
  const std::string earlier = dir.Path("earlier.~xx");
  analyzer.SaveStore(earlier);  // the same requests, but parked by a load that is gone
  // Loading the same log again gives equal requests but a new load. The earlier file must be
  // refused for that reason alone, as its contents would otherwise fit.
  LoadVisits();
  const std::string own = dir.Path("own.~xx");
  analyzer.SaveStore(own);
  const std::string whole = test::ReadFile(own);
  TLogRequest bogus{};
  // An index far beyond the few URLs loaded here. If the record were accepted, looking up its URL
  // would reach outside the pool.
  bogus.Url = 999999;

  const struct {
    const char* Name;
    std::string Path;
  } cases[] = {
      {"raw records without a header",
       dir.Write("raw.~xx", std::string(reinterpret_cast<const char*>(&bogus), sizeof bogus))},
      {"another load's file", earlier},
      {"a cut file", dir.Write("cut.~xx", whole.substr(0, whole.size() - 1))},
      {"a file with a record too many", dir.Write("long.~xx", whole + std::string(sizeof(TLogRequest), '\0'))},
      {"a missing file", dir.Path("missing.~xx")},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(analyzer.LoadStore(c.Path, nullptr), TarnbeckError) << c.Name;
    // Checked after each refusal: a file has to be verified before anything in the store is
    // replaced.
    EXPECT_EQ(analyzer.RequestCount, 7) << c.Name << ": the store stays as it was";
  }
  // The intact file of this load still works, so the refusals came from the files and not from a
  // store that had stopped loading.
  analyzer.LoadStore(own, nullptr);
  EXPECT_EQ(analyzer.RequestCount, 7);
}

TEST_F(Tracking, FilteredLogList) {
  Load(Hit("a", "10:00:00", "/x") + Hit("a", "10:01:00", "/match") + Hit("a", "10:02:00", "/y") +
       Hit("b", "10:00:00", "/z", "-", "-"));
  TFilterData filter;
  filter.Filters = kFilterRequest;
  filter.Request = "/match";
  grid.Columns().Clear();
  for (const TReportColumn& column : FindReportAction("actFilterLogData")->Columns)
    grid.Columns().Add(column.Caption, column.Kind);
  EXPECT_EQ(BuildFilteredLogList(analyzer, grid, filter), 1u);
  ASSERT_EQ(grid.Rows().Count(), 1);
  EXPECT_EQ(Text(0, 4), "GET /match");
  EXPECT_EQ(Text(0, 3), "2000-10-10 10:01:00");
  EXPECT_EQ(grid.Rows().Items(0).GetCellFormat(0), 1) << "even rows shaded";

  grid.Rows().Clear();
  // The match now brings the later requests of its visit: /y follows /match, while /x came before
  // it and is left out. The return value counts both.
  filter.TrackUser = true;
  EXPECT_EQ(BuildFilteredLogList(analyzer, grid, filter), 2u);
  ASSERT_EQ(grid.Rows().Count(), 2) << "the rest of the visit, not its earlier requests";
  EXPECT_EQ(Text(1, 4), "GET /y");

  grid.Rows().Clear();
  filter.Filters = kFilterHourOfDay;
  filter.HourOfDay = 10;
  filter.TrackUser = false;
  BuildFilteredLogList(analyzer, grid, filter);
  EXPECT_EQ(Text(3, 4), "??? ");
}

TEST_F(Tracking, FilteredLogListStopsAt1000Rows) {
  std::string log;
  for (int i = 0; i < 1200; ++i) {
    char clock[16];
    // Visitor i comes i seconds after 10:00:00, so the last, 1199, comes at 10:19:59. Each has a
    // host of its own, which makes 1200 visits of two requests.
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", 10 + i / 3600, i / 60 % 60, i % 60);
    log += Hit("h" + std::to_string(i), clock, "/p") + Hit("h" + std::to_string(i), clock, "/rest");
  }
  Load(log);
  grid.Columns().Clear();
  for (const TReportColumn& column : FindReportAction("actFilterLogData")->Columns)
    grid.Columns().Add(column.Caption, column.Kind);
  TFilterData filter;
  filter.Filters = kFilterRequest;
  filter.Request = "/p";
  filter.TrackUser = true;
  // 500 matches with their visits' second request make 1000 rows; the 501st match's visit is cut.
  // Every match and its visit's request count: 2400 rows without the limit.
  EXPECT_EQ(BuildFilteredLogList(analyzer, grid, filter), 2400u);
  EXPECT_EQ(grid.Rows().Count(), 1001);
  // Matches fall on even rows, so row 1000 holds the 501st match, and its /rest request has no row
  // after it.
  EXPECT_EQ(Text(1000, 4), "GET /p");
}

}  // namespace
}  // namespace tarnbeck
