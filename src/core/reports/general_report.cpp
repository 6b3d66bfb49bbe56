/*
 * Turns the analyzer's totals and stored requests into two grids, a fixed summary and a day by day
 * table of one page, and draws a chart from the second. DaySpanRange works out whole-day bounds of
 * the kind BuildDaySpan expects. BuildDaySpan lays out its day rows first, sums the matching
 * requests in arrays beside the grid, and only then writes the figures, followed by the total and
 * average rows. FeedDaySpanChart reads that finished grid, not the requests, and depends on its
 * row order and cell kinds.
 */
#include "core/reports/general_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/diverse.h"
#include "core/reports/visit_conventions.h"

namespace tarnbeck {
namespace {

// For 5 of 200 the share is 5 / 200 * 100 = 2.5, written with two decimals in brackets after the
// count.
std::string CountAndShare(const Locale& locale, int32_t count, int32_t total) {
  return std::to_string(count) + " (" + FixedText(locale, SafeDiv(count, total) * 100, 2) + "%)";
}

// The values are grid columns and also indexes into the ten-element sums of BuildDaySpan, whose
// loops run from kHits to kOnly. A new column needs those arrays enlarged, and its place in the
// order decides whether it is totalled.
enum TDaySpanColumn { kDate, kHits, kUsers, kFailed, kBandwidth, kTotalTime, kTimePerUser, kEntry, kExit, kOnly };

}  // namespace

void BuildGeneral(const TLogAnalyzer& analyzer, TVrTree& grid, TDateTime now) {
  const Locale& locale = grid.GetLocale();
  // Times count in days, so this is a fraction: 36 hours of log give 1.5. The averages below
  // divide by it, not by the rounded day count.
  const double span = analyzer.LastTime - analyzer.FirstTime;
  // An empty store has only the placeholder times of the loader: it spans no day and has no hit.
  const bool empty = analyzer.RequestCount == 0;
  int days = 0;
  // A span of 1.5 shows as 2 days, and a log of a few hours as 1.
  if (!empty && analyzer.LastTime > 0 && analyzer.FirstTime > 0) days = static_cast<int>(WholeDays(span)) + 1;
  const auto bytes = [&](double value) { return FormatByteSize(value, locale); };
  const double total = analyzer.TotalBytes;

  struct Item {
    const char* Text;
    std::string Value;
    bool Heading;
  };
  // The leading blanks of a text indent it below its heading. A month is taken as 30 average days:
  // 600 MB over a span of 1.5 make 400 MB per day and 12000 MB per month.
  const Item items[] = {
      {"Time", "", true},
      {"   Report generated on", DateTimeText(locale, now), false},
      {"   Log spans a period of", std::to_string(days) + (days == 1 ? " day" : " days"), false},
      {"   First Hit", empty || analyzer.FirstTime >= kNoFirstTime ? "---" : DateTimeText(locale, analyzer.FirstTime),
       false},
      {"   Last Hit", !empty && analyzer.LastTime > 0 ? DateTimeText(locale, analyzer.LastTime) : "---", false},
      {"Access", "", true},
      {"   Hits", std::to_string(analyzer.RequestCount), false},
      {"   Total Visiting Users", std::to_string(analyzer.NextVisit), false},
      {"   Total Data Transferred", bytes(total), false},
      {"   Hits Cached by Client", CountAndShare(locale, analyzer.NotModifiedCount, analyzer.RequestCount), false},
      {"   Incomplete Downloads", CountAndShare(locale, analyzer.PartialCount, analyzer.RequestCount), false},
      {"   Failed Requests", CountAndShare(locale, analyzer.ClientErrorCount, analyzer.RequestCount), false},
      {"Average", "", true},
      {"   Data Transfer per Month", bytes(SafeDiv(total, span) * 30), false},
      {"   Data Transfer per Day", bytes(SafeDiv(total, span)), false},
      {"   Data Transfer per Hit", bytes(SafeDiv(total, analyzer.RequestCount)), false},
      {"   Data Transfer per User", bytes(SafeDiv(total, analyzer.NextVisit)), false},
      {"   Hits per Day", NumberText(locale, SafeDiv(analyzer.RequestCount, span), 2), false},
      {"   Hits per User", NumberText(locale, SafeDiv(analyzer.RequestCount, analyzer.NextVisit), 2), false},
      {"   Visitors per Day", NumberText(locale, SafeDiv(analyzer.NextVisit, span), 2), false},
  };
  for (const Item& item : items) {
    TVrRow& row = grid.Rows().Add();
    row.SetText(kGeneralItem, item.Text);
    row.SetText(kGeneralValue, item.Value);
    row.Heading = item.Heading ? 1 : 0;
  }
}

// Both ends count as days: with LastTime 45000.5 and 7 days to show, the range is 44993 to 45000,
// which is eight days.
void DaySpanRange(const TLogAnalyzer& analyzer, int lastDaysToShow, double& firstDay, double& lastDay) {
  lastDay = WholeDays(analyzer.LastTime);
  firstDay = WholeDays(analyzer.LastTime - lastDaysToShow);
  // A difference of 365 is 366 days with both ends. With 400 days to show, a last day of 45000
  // starts at 44635 instead of 44600.
  if (lastDay - firstDay > 365) firstDay = lastDay - 365;
}

void BuildDaySpan(const TLogAnalyzer& analyzer, TVrTree& grid, double firstDay, const std::string& page,
                  double lastDay) {
  if (page.empty()) return;
  // One row per day plus the separator: 44993 to 45000 gives 7 + 2 = 9 rows, the ninth dated 44992
  // until it is emptied.
  const int dayRows = static_cast<int>(lastDay - firstDay) + 2;
  for (int i = 0; i < dayRows; ++i) {
    TVrRow& row = grid.Rows().Add();
    const double day = lastDay - i;
    row.SetFloat(kDate, day);
    // The parity of the date decides, not that of the row, so a day keeps its format whichever day
    // the list starts with.
    if (static_cast<int64_t>(day) % 2 != 0) row.SetCellFormat(-1, 1);
  }

  // Per day row: the columns' numbers, the bandwidth in bytes.
  std::vector<std::array<double, 10>> sums(static_cast<size_t>(dayRows), std::array<double, 10>{});
  const TLogRequestArray& requests = analyzer.Requests;
  TUserTracker users;
  for (size_t i = 0; i < requests.size(); ++i) {
    const TLogRequest& request = requests[i];
    // The upper bound is the midnight after lastDay, so the whole last day is in. Both time bounds
    // also keep the index into sums within its rows.
    if (request.Status >= 400 || request.Time < firstDay || request.Time >= lastDay + 1) continue;
    if (analyzer.UrlPool.Get(request.Url) != page) continue;
    // Row 0 is the newest day. The oldest request lands in row lastDay - firstDay, so the
    // separator's sums stay zero and add nothing to the totals.
    std::array<double, 10>& day = sums[static_cast<size_t>(lastDay - WholeDays(request.Time))];
    if ((request.Status < 400 && request.Bytes > 0) || request.Status == 304)
      day[kHits] += 1;
    else
      day[kFailed] += 1;
    day[kBandwidth] += request.Bytes;
    // The tracker is asked only about requests that passed the page test, so a visit's requests
    // for other pages do not use up its turn.
    if (users.NewUser(request.Visit)) day[kUsers] += 1;
    day[kTotalTime] += TimeSpent(requests, i);
    const bool entry = IsEntryRequest(requests, i);
    const bool exit = IsExitRequest(requests, i);
    day[kEntry] += entry;
    day[kExit] += exit;
    // A request that is both entry and exit counts in all three columns.
    day[kOnly] += entry && exit;
  }

  std::array<double, 10> total{};
  double mostUsers = 0;
  for (int i = 0; i < dayRows; ++i) {
    std::array<double, 10>& day = sums[static_cast<size_t>(i)];
    // Exits are taken out of the divisor: a total time of 300 with 10 users and 4 exits gives 300
    // / 6 = 50.
    day[kTimePerUser] = SafeDiv(day[kTotalTime], day[kUsers] - day[kExit]);
    for (int c = kHits; c <= kOnly; ++c) total[c] += day[c];
    mostUsers = std::max(mostUsers, day[kUsers]);
    TVrRow& row = grid.Rows().Items(i);
    for (const int c : {kHits, kUsers, kFailed, kEntry, kExit, kOnly}) row.SetInteger(c, static_cast<int32_t>(day[c]));
    row.SetFloat(kTotalTime, day[kTotalTime]);
    row.SetFloat(kTimePerUser, day[kTimePerUser]);
    row.SetCellKind(kBandwidth, kVrText);
    row.SetText(kBandwidth, FormatByteSize(day[kBandwidth], grid.GetLocale()));
  }
  // This needs a second pass, as the highest user count is known only after all days are summed.
  // Days that tie are all marked, and none is when no day had a user.
  for (int i = 0; i < dayRows; ++i) {
    TVrRow& row = grid.Rows().Items(i);
    row.Heading = mostUsers > 0 && sums[static_cast<size_t>(i)][kUsers] == mostUsers ? 1 : 0;
  }
  // Emptying the date cell too is what ends the loop of FeedDaySpanChart before the total and
  // average rows.
  TVrRow& separator = grid.Rows().Items(dayRows - 1);
  for (int c = 0; c < separator.CellCount(); ++c) separator.SetCellKind(c, kVrEmpty);

  TVrRow& totalRow = grid.Rows().Add();
  totalRow.SetCellKind(kDate, kVrText);
  totalRow.SetText(kDate, "Total");
  for (const int c : {kHits, kUsers, kFailed, kEntry, kExit, kOnly})
    totalRow.SetInteger(c, static_cast<int32_t>(std::lround(total[c])));
  totalRow.SetCellKind(kBandwidth, kVrText);
  totalRow.SetText(kBandwidth, FormatByteSize(total[kBandwidth], grid.GetLocale()));
  totalRow.SetFloat(kTotalTime, total[kTotalTime]);
  totalRow.SetFloat(kTimePerUser, total[kTimePerUser]);

  // The separator is not counted here: 44993 to 45000 are 8 days, although there are 9 rows above
  // the total.
  const double days = lastDay + 1 - firstDay;
  TVrRow& average = grid.Rows().Add();
  average.SetCellKind(kDate, kVrText);
  average.SetText(kDate, "Average");
  for (int c = kHits; c <= kOnly; ++c) {
    if (c == kBandwidth) {
      average.SetCellKind(c, kVrText);
      average.SetText(c, FormatByteSize(total[c] / days, grid.GetLocale()));
      continue;
    }
    // An averaged count can be a fraction, as 20 hits over 8 days are 2.5, so these cells cannot
    // stay whole numbers.
    if (c != kTotalTime && c != kTimePerUser) average.SetCellKind(c, kVrNumber2);
    average.SetFloat(c, total[c] / days);
  }
}

void FeedDaySpanChart(const TVrTree& grid, TChartModel& chart, const std::string& title) {
  // Clearing first keeps the points of an earlier feed from staying in front of the new ones.
  for (TChartSeries* series : {&chart.Series1, &chart.Series2, &chart.Series3}) {
    series->Clear();
    series->Active = true;
  }
  chart.Series4.Active = false;
  for (int i = 0; i < grid.Rows().Count(); ++i) {
    const TVrRow& row = grid.Rows().Items(i);
    // The separator's date cell is no longer a date, so only day rows become points.
    if (row.GetKind(kDate) != kVrDate) break;
    const std::string label = std::to_string(DecodeDate(row.GetDate(kDate)).Day);
    chart.Series3.Add(row.GetInteger(kUsers), label);
    chart.Series2.Add(row.GetInteger(kHits), label);
    chart.Series1.Add(row.GetInteger(kFailed), label);
  }
  chart.LegendVisible = true;
  chart.Title = title;
  chart.Orthogonal = true;
  chart.BackWalls = true;
  chart.AxesVisible = true;
  chart.View3D = false;
}

}  // namespace tarnbeck
