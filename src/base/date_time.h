// Date-time values: day counts since 1899-12-30, the fraction being the time of day.
#pragma once

#include <cstdint>

namespace tarnbeck {

using TDateTime = double;

constexpr double kMsPerDay = 86400000.0;

struct TDateParts {
  int Year = 0;
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31
};

struct TTimeParts {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// Day number of a calendar date; false when the date does not exist (year 1..9999).
bool TryEncodeDate(int year, int month, int day, double& result);
// Fraction of a day; false unless hour < 24, minute < 60, second < 60, ms < 1000 (none negative).
bool TryEncodeTime(int hour, int minute, int second, int millisecond, double& result);

TDateParts DecodeDate(TDateTime value);
// Time of day rounded to whole milliseconds.
TTimeParts DecodeTime(TDateTime value);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);
// Whole days (truncated towards zero, as the day part of a date-time).
inline double WholeDays(TDateTime value) { return static_cast<double>(static_cast<int64_t>(value)); }
// Rounds a span of days to whole milliseconds, so that exact clock differences compare exactly.
int64_t SpanToMs(double days);

// Today's date (local time, no time of day) and the current date-time.
TDateTime Today();
TDateTime Now();

// Which requests a report's period keeps. The values are the ones a stored report's DateSelection
// holds.
enum TDateSelection : uint8_t { kDatesAll = 0, kDatesFromTo = 1, kDatesLastHours = 2, kDatesLastDays = 3 };

}  // namespace tarnbeck
