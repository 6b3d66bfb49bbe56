// Time-period reports: the whole store spread over weekdays, hours, days, weeks or months.
#pragma once

#include <string>
#include <vector>

#include "core/analyze_log.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

// The columns of every time-period report.
enum TPeriodColumn {
  kPeriodLabel,
  kPeriodHits,
  kPeriodHitsPercent,
  kPeriodUsers,
  kPeriodUsersPercent,
  kPeriodHitsPerUser,
  kPeriodTotalTime,
  kPeriodTimePerUser,
  kPeriodBandwidth,
  kPeriodBandwidthPerUser
};

// The per-slot figures of a time-period report.
struct PeriodTotals {
  int32_t Hits = 0;
  int32_t Users = 0;
  double Time = 0;  // days
  double Bytes = 0;
};

void BuildWeekdayReport(const TLogAnalyzer& analyzer, TVrTree& grid);
void BuildHourReport(const TLogAnalyzer& analyzer, TVrTree& grid);
// The daily, weekly and monthly reports run from the first request to the last day of the period or
// of the requests, but go back no further than these days, however far the dates of a log lie
// apart. Each returns how many earlier days of the requests it left out for that (0: none).
constexpr double kMostCalendarDays = 3653;  // ten years

// A row per day.
int BuildDailyReport(const TLogAnalyzer& analyzer, TVrTree& grid);
// A log longer than a year gets a row per week (month) and year instead of folded week numbers
// (months), so that no request is left without a row.
int BuildWeeklyReport(const TLogAnalyzer& analyzer, TVrTree& grid);
int BuildMonthlyReport(const TLogAnalyzer& analyzer, TVrTree& grid);
// What a calendar report's caption adds when it left out earlier days.
std::string CalendarCutNote(const Locale& locale, int leftOutDays);

// One row per slot record, labelled in order.
void FillPeriodRows(TVrTree& grid, const std::vector<PeriodTotals>& totals, const std::vector<std::string>& labels,
                    const TLogAnalyzer& analyzer);

}  // namespace tarnbeck
