/*
 * Converts between calendar fields and day counts held in a double. Encoding checks its ranges
 * first; DecodeDate and DecodeTime both round to whole milliseconds and go on in integers, so they
 * agree on the day of a value just before midnight.
 */
#include "base/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace tarnbeck {
namespace {

// 1899-12-30 as a count of days since 1970-01-01.
constexpr int64_t kEpochOffsetDays = -25569;

int64_t DaysFromCivil(int year, int month, int day) {
  using namespace std::chrono;
  return sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                  std::chrono::day{static_cast<unsigned>(day)}}
      .time_since_epoch()
      .count();
}

}  // namespace

bool TryEncodeDate(int year, int month, int day, double& result) {
  using namespace std::chrono;
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                           std::chrono::day{static_cast<unsigned>(day)}};
  // Catches days within 1..31 that their month lacks, such as 30 February.
  if (!ymd.ok()) return false;
  // 1970-01-01 counts 0 days, and 0 + 25569 gives day 25569.
  result = static_cast<double>(DaysFromCivil(year, month, day) - kEpochOffsetDays);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, double& result) {
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 || millisecond < 0 ||
      millisecond >= 1000)
    return false;
  // 06:00 makes 21600000 ms, which is 0.25 of a day.
  result = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMsPerDay;
  return true;
}

TDateParts DecodeDate(TDateTime value) {
  using namespace std::chrono;
  // Round to the millisecond first, so that 23:59:59.9999 belongs to the next day as it prints.
  const int64_t ms = static_cast<int64_t>(std::llround(value * kMsPerDay));
  // Division truncates towards zero, so negative values are rounded away from it to get the day
  // they fall in: -1 ms gives -(86400000 / 86400000) = -1, the day before day 0.
  const int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
  const year_month_day ymd{sys_days{std::chrono::days{days + kEpochOffsetDays}}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TTimeParts DecodeTime(TDateTime value) {
  int64_t ms = static_cast<int64_t>(std::llround(value * kMsPerDay)) % 86400000;
  // The remainder of a negative value is negative. Adding a day counts it from midnight, to match
  // DecodeDate: -0.25 becomes 64800000 ms, 18:00 of day -1.
  if (ms < 0) ms += 86400000;
  TTimeParts parts;
  parts.Millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  parts.Second = static_cast<int>(ms % 60);
  ms /= 60;
  parts.Minute = static_cast<int>(ms % 60);
  parts.Hour = static_cast<int>(ms / 60);
  return parts;
}

int DayOfWeek(TDateTime value) {
  // Day 0 (1899-12-30) was a Saturday.
  const int64_t days = static_cast<int64_t>(std::floor(value));
  // Day 0 gives 6, returned as 7 for Saturday; day 1 gives 0, returned as 1 for Sunday. Before day
  // 0 the remainder can be negative, hence the correction below.
  int64_t dow = (days + 6) % 7;  // 0 = Sunday
  if (dow < 0) dow += 7;
  return static_cast<int>(dow) + 1;
}

int64_t SpanToMs(double days) { return static_cast<int64_t>(std::llround(days * kMsPerDay)); }

TDateTime Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  double date = 0;
  double time = 0;
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  // tm_sec can be 60 in a leap second. TryEncodeTime would refuse that and leave the time at
  // midnight.
  TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, 0, time);
  return date + time;
}

TDateTime Today() { return WholeDays(Now()); }

}  // namespace tarnbeck
