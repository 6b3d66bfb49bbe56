// The locale-dependent texts of the program: date and time forms, separators and names.
// Patterns use strftime's letters (%Y %y %m %d %e %H %I %M %S %p %a %A %b %B %%).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "base/date_time.h"

namespace tarnbeck {

struct Locale {
  std::string ShortDateFormat = "%Y-%m-%d";
  std::string LongTimeFormat = "%H:%M:%S";
  char DecimalSeparator = '.';
  char TimeSeparator = ':';
  char ThousandSeparator = ',';
  std::string TimeAM = "AM";
  std::string TimePM = "PM";
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  // Currency amounts: the symbol's text before and after the number.
  std::string CurrencyPrefix = "$";
  std::string CurrencySuffix{};
  // Name of a C-library locale whose collation orders texts; empty: byte order.
  std::string Collation{};

  // The fixed C locale: yyyy-mm-dd, HH:MM:SS, "." and ",", English names.
  static Locale C() { return Locale{}; }
  // The environment's locale (LC_ALL / LC_TIME / LC_NUMERIC), read through the C library.
  static Locale System();
};

std::string FormatPattern(const Locale& locale, const std::string& pattern, TDateTime value);
std::string ShortDateText(const Locale& locale, TDateTime value);
std::string LongTimeText(const Locale& locale, TDateTime value);
// Short date, a blank and the long time; the time is left out at exactly midnight.
std::string DateTimeText(const Locale& locale, TDateTime value);
// printf("%.*f") with the locale's decimal separator.
std::string FixedText(const Locale& locale, double value, int decimals);
// The value rounded to 15 significant digits, then to `decimals` places (at most 18; halves away
// from zero), with thousands separators: 1234567.125 and 2 give "1,234,567.13".
std::string NumberText(const Locale& locale, double value, int decimals);
// NumberText between the currency prefix and suffix, a minus sign in front of them.
std::string CurrencyText(const Locale& locale, double value, int decimals);
// The shortest form of up to 15 significant digits: "0.1", "1234.5", "1e+20".
std::string GeneralText(const Locale& locale, double value);

// Compares texts in the order of Locale::Collation, case not ignored; byte order when that is
// empty or not installed. Built once for a run of many comparisons.
class TextCollator {
 public:
  explicit TextCollator(const Locale& locale);
  ~TextCollator();
  TextCollator(const TextCollator&) = delete;
  TextCollator& operator=(const TextCollator&) = delete;
  // Below 0, 0 or above 0 as a is ordered before, with or after b.
  int Compare(const std::string& a, const std::string& b) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnbeck
