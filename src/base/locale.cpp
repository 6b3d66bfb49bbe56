#include "base/locale.h"

#include <langinfo.h>

#include <locale.h>
#include <cstdio>
#include <memory>

namespace tarnbeck {
namespace {

void AppendNumber(std::string& out, int value, int width, char fill) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  for (char* p = text; *p == ' ' && fill != ' '; ++p) *p = fill;
  out += text;
}

std::string LangInfo(locale_t loc, nl_item item, const std::string& fallback) {
  const char* text = nl_langinfo_l(item, loc);
  return text != nullptr && *text != '\0' ? std::string(text) : fallback;
}

}  // namespace

std::string FormatPattern(const Locale& locale, const std::string& pattern, TDateTime value) {
  const TDateParts date = DecodeDate(value);
  const TTimeParts time = DecodeTime(value);
  const int dow = DayOfWeek(value) - 1;
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    switch (pattern[++i]) {
      case 'Y': AppendNumber(out, date.Year, 4, '0'); break;
      case 'y': AppendNumber(out, date.Year % 100, 2, '0'); break;
      case 'm': AppendNumber(out, date.Month, 2, '0'); break;
      case 'd': AppendNumber(out, date.Day, 2, '0'); break;
      case 'e': AppendNumber(out, date.Day, 2, ' '); break;
      case 'H': AppendNumber(out, time.Hour, 2, '0'); break;
      case 'I': AppendNumber(out, (time.Hour + 11) % 12 + 1, 2, '0'); break;
      case 'M': AppendNumber(out, time.Minute, 2, '0'); break;
      case 'S': AppendNumber(out, time.Second, 2, '0'); break;
      case 'p': out += time.Hour < 12 ? locale.TimeAM : locale.TimePM; break;
      case 'a': out += locale.ShortDayNames[dow]; break;
      case 'A': out += locale.LongDayNames[dow]; break;
      case 'b': case 'h': out += locale.ShortMonthNames[date.Month - 1]; break;
      case 'B': out += locale.LongMonthNames[date.Month - 1]; break;
      case 'D': out += FormatPattern(locale, "%m/%d/%y", value); break;
      case 'T': out += FormatPattern(locale, "%H:%M:%S", value); break;
      case 'R': out += FormatPattern(locale, "%H:%M", value); break;
      case 'r': out += FormatPattern(locale, "%I:%M:%S %p", value); break;
      case 'F': out += FormatPattern(locale, "%Y-%m-%d", value); break;
      case '%': out += '%'; break;
      default: out += '%'; out += pattern[i]; break;
    }
  }
  return out;
}

std::string ShortDateText(const Locale& locale, TDateTime value) {
  return FormatPattern(locale, locale.ShortDateFormat, value);
}

std::string LongTimeText(const Locale& locale, TDateTime value) {
  return FormatPattern(locale, locale.LongTimeFormat, value);
}

std::string DateTimeText(const Locale& locale, TDateTime value) {
  std::string text = ShortDateText(locale, value);
  const TTimeParts time = DecodeTime(value);
  if (time.Hour != 0 || time.Minute != 0 || time.Second != 0 || time.Millisecond != 0)
    text += ' ' + LongTimeText(locale, value);
  return text;
}

std::string FixedText(const Locale& locale, double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out(text);
  for (char& c : out)
    if (c == '.') c = locale.DecimalSeparator;
  return out;
}

Locale Locale::System() {
  Locale result;
  const std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> loc(
      newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0)), &freelocale);
  if (!loc) return result;
  result.ShortDateFormat = LangInfo(loc.get(), D_FMT, result.ShortDateFormat);
  result.LongTimeFormat = LangInfo(loc.get(), T_FMT, result.LongTimeFormat);
  const std::string radix = LangInfo(loc.get(), RADIXCHAR, ".");
  const std::string thousands = LangInfo(loc.get(), THOUSEP, ",");
  result.DecimalSeparator = radix[0];
  result.ThousandSeparator = thousands.size() == 1 ? thousands[0] : ' ';
  result.TimeAM = LangInfo(loc.get(), AM_STR, result.TimeAM);
  result.TimePM = LangInfo(loc.get(), PM_STR, result.TimePM);
  for (int i = 0; i < 7; ++i) {
    result.ShortDayNames[i] = LangInfo(loc.get(), ABDAY_1 + i, result.ShortDayNames[i]);
    result.LongDayNames[i] = LangInfo(loc.get(), DAY_1 + i, result.LongDayNames[i]);
  }
  for (int i = 0; i < 12; ++i) {
    result.ShortMonthNames[i] = LangInfo(loc.get(), ABMON_1 + i, result.ShortMonthNames[i]);
    result.LongMonthNames[i] = LangInfo(loc.get(), MON_1 + i, result.LongMonthNames[i]);
  }
  return result;
}

}  // namespace tarnbeck
