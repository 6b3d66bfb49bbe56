// The locale-dependent texts of the program: date and time forms, separators and names.
// Patterns use strftime's letters (%Y %y %m %d %e %H %I %M %S %p %a %A %b %B %%).
#pragma once

#include <array>
#include <string>

#include "base/date_time.h"

namespace tarnbeck {

struct Locale {
  std::string ShortDateFormat = "%Y-%m-%d";
  std::string LongTimeFormat = "%H:%M:%S";
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  std::string TimeAM = "AM";
  std::string TimePM = "PM";
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};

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

}  // namespace tarnbeck
