#include "core/reports/period_reports.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/diverse.h"
#include "core/reports/visit_conventions.h"

namespace tarnbeck {
namespace {

// Spreads the store over slots; a slot below 0 or beyond the records drops the request.
std::vector<PeriodTotals> CountSlots(const TLogAnalyzer& analyzer, size_t slots,
                                     const std::function<int(double time)>& slotOf) {
  std::vector<PeriodTotals> totals(slots);
  const TLogRequestArray& requests = analyzer.Requests;
  TUserTracker users;
  for (size_t i = 0; i < requests.size(); ++i) {
    const TLogRequest& request = requests[i];
    const int slot = slotOf(request.Time);
    const bool newUser = users.NewUser(request.Visit);  // every request moves the tracker
    if (slot < 0 || static_cast<size_t>(slot) >= slots) continue;
    PeriodTotals& total = totals[static_cast<size_t>(slot)];
    ++total.Hits;
    total.Bytes += request.Bytes;
    total.Time += TimeSpent(requests, i);
    if (newUser) ++total.Users;
  }
  return totals;
}

std::string TotalTimeText(double days) {
  const TTimeParts parts = DecodeTime(days);
  char text[64];
  std::snprintf(text, sizeof text, "%lldd %d:%.2d:%.2d", static_cast<long long>(days), parts.Hour, parts.Minute,
                parts.Second);
  return text;
}

// The days a calendar report covers: from the first request to the last day of the period, or to
// a later request (a file too short for a period of its own is read whole), but no more than the
// newest kMostCalendarDays, so that a report's rows follow its requests, not the span of their dates.
struct TDayRange {
  double First = 0;
  double Last = 0;
  int LeftOut = 0;  // earlier days of the requests that the range does not reach
};

TDayRange CoveredDays(const TLogAnalyzer& analyzer) {
  double lastTime = analyzer.LastTime;
  for (const TLogRequest& request : analyzer.Requests) lastTime = std::max(lastTime, request.Time);
  TDayRange days;
  days.Last = WholeDays(lastTime);
  const double firstDay = WholeDays(analyzer.FirstTime);
  days.First = std::max(firstDay, days.Last - kMostCalendarDays + 1);
  days.LeftOut = static_cast<int>(std::max(0.0, days.First - firstDay));
  return days;
}

// Calendar slots for the weekly and monthly reports: the slot of every covered day, and the label
// of every slot.
struct TCalendarSlots {
  double FirstDay = 0;
  std::vector<int> SlotOfDay;
  std::vector<std::string> Labels;

  int SlotOf(double time) const {
    const double day = WholeDays(time) - FirstDay;
    return day < 0 || day >= static_cast<double>(SlotOfDay.size()) ? -1 : SlotOfDay[static_cast<size_t>(day)];
  }
};

// folded(day) is the slot of the folded layout (week number or month counted from the first);
// it is kept while it runs forward through the days, otherwise every (year, key) gets a row.
TCalendarSlots CalendarSlots(TDayRange days, const std::function<int(double day)>& folded, int foldedRows,
                             const std::function<std::string(int slot)>& foldedLabel,
                             const std::function<int(double day)>& key,
                             const std::function<std::string(int key, int year)>& yearLabel) {
  TCalendarSlots slots;
  slots.FirstDay = days.First;
  if (days.Last < days.First) return slots;
  bool forward = true;
  for (double day = days.First; day <= days.Last; ++day) {
    const int slot = folded(day);
    if (slot >= foldedRows || (!slots.SlotOfDay.empty() && slot < slots.SlotOfDay.back())) forward = false;
    slots.SlotOfDay.push_back(slot);
  }
  if (forward) {
    for (int i = 0; i < foldedRows; ++i) slots.Labels.push_back(foldedLabel(i));
    return slots;
  }
  slots.SlotOfDay.clear();
  int lastKey = -1;
  int lastYear = -1;
  for (double day = days.First; day <= days.Last; ++day) {
    const int dayKey = key(day);
    const int year = DecodeDate(day).Year;
    if (dayKey != lastKey || year != lastYear) {
      slots.Labels.push_back(yearLabel(dayKey, year));
      lastKey = dayKey;
      lastYear = year;
    }
    slots.SlotOfDay.push_back(static_cast<int>(slots.Labels.size()) - 1);
  }
  return slots;
}

}  // namespace

std::string CalendarCutNote(const Locale& locale, int leftOutDays) {
  return " (the newest " + NumberText(locale, kMostCalendarDays, 0) + " days; " + NumberText(locale, leftOutDays, 0) +
         " earlier days not shown)";
}

void FillPeriodRows(TVrTree& grid, const std::vector<PeriodTotals>& totals, const std::vector<std::string>& labels,
                    const TLogAnalyzer& analyzer) {
  const Locale& locale = grid.GetLocale();
  for (size_t i = 0; i < totals.size(); ++i) {
    const PeriodTotals& total = totals[i];
    TVrRow& row = grid.Rows().Add();
    row.SetText(kPeriodLabel, labels[i]);
    row.SetInteger(kPeriodHits, total.Hits);
    row.SetFloat(kPeriodHitsPercent, SafeDiv(total.Hits, analyzer.RequestCount));
    row.SetInteger(kPeriodUsers, total.Users);
    row.SetFloat(kPeriodUsersPercent, SafeDiv(total.Users, analyzer.NextVisit));
    row.SetFloat(kPeriodHitsPerUser, SafeDiv(total.Hits, total.Users));
    if (total.Time > 1.0) {
      row.SetCellKind(kPeriodTotalTime, kVrText);
      row.SetText(kPeriodTotalTime, TotalTimeText(total.Time));
    } else {
      row.SetFloat(kPeriodTotalTime, total.Time);
    }
    row.SetFloat(kPeriodTimePerUser, SafeDiv(total.Time, total.Users));
    row.SetCellKind(kPeriodBandwidth, kVrText);
    row.SetText(kPeriodBandwidth, FormatByteSize(total.Bytes, locale));
    row.SetCellKind(kPeriodBandwidthPerUser, kVrText);
    row.SetText(kPeriodBandwidthPerUser, FormatByteSize(SafeDiv(total.Bytes, total.Users), locale));
  }
}

void BuildWeekdayReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  const auto totals = CountSlots(analyzer, 7, [](double time) { return DayOfWeek(time) - 1; });
  const auto& names = grid.GetLocale().LongDayNames;
  FillPeriodRows(grid, totals, std::vector<std::string>(names.begin(), names.end()), analyzer);
}

void BuildHourReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  // A shade below 1/24, so that a time exactly on the hour lands in that hour.
  const auto totals =
      CountSlots(analyzer, 24, [](double time) { return static_cast<int>((time - WholeDays(time)) / 0.041666666); });
  const char separator = grid.GetLocale().TimeSeparator;
  std::vector<std::string> labels;
  for (int i = 0; i < 24; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2d%c00-%.2d%c00", i, separator, i + 1, separator);
    labels.push_back(text);
  }
  FillPeriodRows(grid, totals, labels, analyzer);
}

int BuildDailyReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  const TDayRange days = CoveredDays(analyzer);
  if (days.Last < days.First) return 0;
  const auto totals = CountSlots(analyzer, static_cast<size_t>(days.Last - days.First) + 1,
                                 [&](double time) { return static_cast<int>(WholeDays(time) - days.First); });
  std::vector<std::string> labels;
  for (size_t i = 0; i < totals.size(); ++i) labels.push_back(ShortDateText(grid.GetLocale(), days.First + i));
  FillPeriodRows(grid, totals, labels, analyzer);
  return days.LeftOut;
}

int BuildWeeklyReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  const TDayRange days = CoveredDays(analyzer);
  const int w0 = WeekNumber(days.First);
  const auto folded = [w0](double day) {
    const int slot = WeekNumber(day) - w0;
    return slot < 0 ? slot + 53 : slot;
  };
  const TCalendarSlots slots = CalendarSlots(
      days, folded, folded(days.Last) + 1,
      [w0](int i) { return "w" + std::to_string(w0 + i >= 54 ? w0 + i - 53 : w0 + i); },
      [](double day) { return WeekNumber(day); },
      [](int week, int year) { return "w" + std::to_string(week) + " " + std::to_string(year); });
  const auto totals = CountSlots(analyzer, slots.Labels.size(), [&](double time) { return slots.SlotOf(time); });
  FillPeriodRows(grid, totals, slots.Labels, analyzer);
  return days.LeftOut;
}

int BuildMonthlyReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  const TDayRange days = CoveredDays(analyzer);
  const int m0 = DecodeDate(days.First).Month;
  const auto folded = [m0](double day) {
    const int slot = DecodeDate(day).Month - m0;
    return slot < 0 ? slot + 12 : slot;
  };
  const auto& names = grid.GetLocale().LongMonthNames;
  const TCalendarSlots slots = CalendarSlots(
      days, folded, folded(days.Last) + 1, [&](int i) { return names[static_cast<size_t>((m0 + i - 1) % 12)]; },
      [](double day) { return DecodeDate(day).Month; },
      [&](int month, int year) { return names[static_cast<size_t>(month - 1)] + " " + std::to_string(year); });
  const auto totals = CountSlots(analyzer, slots.Labels.size(), [&](double time) { return slots.SlotOf(time); });
  FillPeriodRows(grid, totals, slots.Labels, analyzer);
  return days.LeftOut;
}

}  // namespace tarnbeck
