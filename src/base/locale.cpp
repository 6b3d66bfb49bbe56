/*
 * Turns dates, times and numbers into text by the patterns, names and separators of a Locale,
 * compares texts by its collation, and fills a Locale from the environment. Date texts go through
 * FormatPattern; NumberText and CurrencyText share GroupedNumber, which rounds and groups digits
 * held as a string. System and TextCollator open locale handles of their own and leave the
 * process-wide locale unchanged.
 */
#include "base/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarnbeck {
namespace {

// snprintf pads with blanks, which are then overwritten up to the first digit: 5 in width 2
// becomes "05", or stays " 5" when fill is a blank. A value wider than width is printed whole.
void AppendNumber(std::string& out, int value, int width, char fill) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  for (char* p = text; *p == ' ' && fill != ' '; ++p) *p = fill;
  out += text;
}

// An empty text counts as missing, since some locales define no AM and PM texts or no thousands
// separator.
std::string LangInfo(locale_t loc, nl_item item, const std::string& fallback) {
  const char* text = nl_langinfo_l(item, loc);
  return text != nullptr && *text != '\0' ? std::string(text) : fallback;
}

std::string NonFiniteText(double value) {
  // Tested first, because a NaN compares false with 0 and would come out as "INF".
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// The digits of a finite, non-negative value, first rounded to 15 significant digits (as the value
// is meant, not as binary holds it: 1.005 stays 1.005) and then to `decimals` places.
struct RoundedDigits {
  std::string Whole;
  std::string Fraction;
  bool IsZero() const {
    return Whole.find_first_not_of('0') == std::string::npos && Fraction.find_first_not_of('0') == std::string::npos;
  }
};

// Rounds on decimal text, so binary noise cannot tip a half. For 1.005 and 2 decimals the digits
// are "1005" and zeros, point is 1 and keep is 3; the digit at 3 is '5', so "100" becomes "101",
// split into "1" and "01". The value must be finite and not negative, as both callers of
// GroupedNumber ensure.
RoundedDigits RoundDigits(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.14e", value);  // d.dddddddddddddde+x
  std::string digits(1, text[0]);
  // Skips text[1], the radix character, whatever the process locale makes it. With the first digit
  // this gives 15.
  digits.append(text + 2, 14);
  int point = std::atoi(std::strchr(text, 'e') + 1) + 1;  // digits before the decimal point
  // Small values get leading zeros so that one digit stands before the point: 0.05 has exponent
  // -2, point is -1, and two zeros make "005...", read as 0.05.
  if (point < 1) {
    digits.insert(0, static_cast<size_t>(1 - point), '0');
    point = 1;
  }
  const size_t keep = static_cast<size_t>(point + decimals);
  if (keep < digits.size()) {
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    // Carries through trailing nines. 9.99 at 1 decimal keeps "99", which turns to "00"; k reaches
    // 0, a '1' goes in front and point moves to 2, giving "10" and "0".
    size_t k = keep;
    while (roundUp && k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (roundUp && k == 0) {
      digits.insert(0, 1, '1');
      ++point;
    } else if (roundUp) {
      ++digits[k - 1];
    }
  } else {
    // Places beyond the 15 digits are filled with zeros.
    digits.append(keep - digits.size(), '0');
  }
  RoundedDigits result{digits.substr(0, static_cast<size_t>(point)), digits.substr(static_cast<size_t>(point))};
  const size_t first = result.Whole.find_first_not_of('0');
  // Leaves at least one digit, so zero still prints as "0".
  result.Whole.erase(0, first == std::string::npos ? result.Whole.size() - 1 : first);
  return result;
}

// The unsigned body of NumberText; negative tells whether a minus sign belongs in front.
std::string GroupedNumber(const Locale& locale, double value, int decimals, bool& negative) {
  decimals = decimals < 0 ? 0 : decimals > 18 ? 18 : decimals;
  const RoundedDigits digits = RoundDigits(std::fabs(value), decimals);
  // A value that rounds to zero loses its sign: -0.004 at 2 decimals gives "0.00".
  negative = value < 0 && !digits.IsZero();
  std::string out;
  for (size_t i = 0; i < digits.Whole.size(); ++i) {
    // A separator goes in where the digits still to come are a multiple of three: with 7 digits at
    // i = 1 and i = 4, as in 1,234,567. A '\0' separator turns grouping off.
    if (i > 0 && (digits.Whole.size() - i) % 3 == 0 && locale.ThousandSeparator != '\0')
      out += locale.ThousandSeparator;
    out += digits.Whole[i];
  }
  if (decimals > 0) out += locale.DecimalSeparator + digits.Fraction;
  return out;
}

}  // namespace

// Expands strftime-style letters from the Locale's own names, not the C library's. The combined
// forms call it again with fixed patterns made of simple letters, so the recursion goes one level
// deep.
std::string FormatPattern(const Locale& locale, const std::string& pattern, TDateTime value) {
  const TDateParts date = DecodeDate(value);
  const TTimeParts time = DecodeTime(value);
  // The day name arrays start with Sunday at 0.
  const int dow = DayOfWeek(value) - 1;
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A '%' that ends the pattern is copied as it is, which also keeps the ++i below inside the
    // string.
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    switch (pattern[++i]) {
      case 'Y':
        AppendNumber(out, date.Year, 4, '0');
        break;
      case 'y':
        AppendNumber(out, date.Year % 100, 2, '0');
        break;
      case 'm':
        AppendNumber(out, date.Month, 2, '0');
        break;
      case 'd':
        AppendNumber(out, date.Day, 2, '0');
        break;
      case 'e':
        AppendNumber(out, date.Day, 2, ' ');
        break;
      case 'H':
        AppendNumber(out, time.Hour, 2, '0');
        break;
      case 'I':
        // Hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12 + 1 = 1.
        AppendNumber(out, (time.Hour + 11) % 12 + 1, 2, '0');
        break;
      case 'M':
        AppendNumber(out, time.Minute, 2, '0');
        break;
      case 'S':
        AppendNumber(out, time.Second, 2, '0');
        break;
      case 'p':
        out += time.Hour < 12 ? locale.TimeAM : locale.TimePM;
        break;
      case 'a':
        out += locale.ShortDayNames[dow];
        break;
      case 'A':
        out += locale.LongDayNames[dow];
        break;
      case 'b':
      case 'h':
        out += locale.ShortMonthNames[date.Month - 1];
        break;
      case 'B':
        out += locale.LongMonthNames[date.Month - 1];
        break;
      case 'D':
        out += FormatPattern(locale, "%m/%d/%y", value);
        break;
      case 'T':
        out += FormatPattern(locale, "%H:%M:%S", value);
        break;
      case 'R':
        out += FormatPattern(locale, "%H:%M", value);
        break;
      case 'r':
        out += FormatPattern(locale, "%I:%M:%S %p", value);
        break;
      case 'F':
        out += FormatPattern(locale, "%Y-%m-%d", value);
        break;
      case '%':
        out += '%';
        break;
      default:
        // An unknown letter comes out as written, with its '%'.
        out += '%';
        out += pattern[i];
        break;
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
  // Midnight prints the date alone. The test uses the rounded time, so a value a fraction of a
  // millisecond before midnight prints as the next day's date without a time.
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

std::string NumberText(const Locale& locale, double value, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  bool negative = false;
  const std::string body = GroupedNumber(locale, value, decimals, negative);
  return negative ? "-" + body : body;
}

std::string CurrencyText(const Locale& locale, double value, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  bool negative = false;
  // The call sets negative, so the body has to be built before the sign is chosen. The minus goes
  // in front of the currency prefix.
  const std::string body =
      locale.CurrencyPrefix + GroupedNumber(locale, value, decimals, negative) + locale.CurrencySuffix;
  return negative ? "-" + body : body;
}

std::string GeneralText(const Locale& locale, double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  char text[32];
  // 15 significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
  std::snprintf(text, sizeof text, "%.15g", value);
  std::string out(text);
  for (char& c : out)
    if (c == '.') c = locale.DecimalSeparator;
  return out;
}

struct TextCollator::Impl {
  // Zero means plain byte order. newlocale also returns zero for a name it does not know, so such
  // a collation falls back to the same order.
  locale_t Collation = static_cast<locale_t>(0);
};

TextCollator::TextCollator(const Locale& locale) : impl_(std::make_unique<Impl>()) {
  if (!locale.Collation.empty())
    impl_->Collation = newlocale(LC_COLLATE_MASK, locale.Collation.c_str(), static_cast<locale_t>(0));
}

TextCollator::~TextCollator() {
  if (impl_->Collation != static_cast<locale_t>(0)) freelocale(impl_->Collation);
}

int TextCollator::Compare(const std::string& a, const std::string& b) const {
  if (impl_->Collation == static_cast<locale_t>(0)) return a.compare(b);
  return strcoll_l(a.c_str(), b.c_str(), impl_->Collation);
}

namespace {

// The locale name the C library takes from the environment for a category.
std::string EnvironmentLocale(const char* category) {
  // The C library's precedence: LC_ALL overrides the category, and LANG comes last. A variable set
  // but empty counts as unset.
  for (const char* variable : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// rfind from position 0 tests for a prefix, so "C.UTF-8" counts as plain.
bool IsPlainC(const std::string& name) { return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0; }

}  // namespace

Locale Locale::System() {
  Locale result;
  // The C library's own C locale has no useful date form or thousands separator: keep ours.
  if (IsPlainC(EnvironmentLocale("LC_TIME")) && IsPlainC(EnvironmentLocale("LC_NUMERIC"))) return result;
  const std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> loc(
      newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0)), &freelocale);
  // newlocale fails when the environment names a locale that is not installed; the defaults then
  // stand.
  if (!loc) return result;
  result.ShortDateFormat = LangInfo(loc.get(), D_FMT, result.ShortDateFormat);
  result.LongTimeFormat = LangInfo(loc.get(), T_FMT, result.LongTimeFormat);
  // The character that follows the hours in the long time form.
  const size_t hours = result.LongTimeFormat.find("%H");
  // "%H:%M:%S" yields ':'. A form without "%H", such as "%T", or with another conversion right
  // after it keeps the default separator.
  if (hours != std::string::npos && hours + 2 < result.LongTimeFormat.size() && result.LongTimeFormat[hours + 2] != '%')
    result.TimeSeparator = result.LongTimeFormat[hours + 2];
  const std::string radix = LangInfo(loc.get(), RADIXCHAR, ".");
  const std::string thousands = LangInfo(loc.get(), THOUSEP, ",");
  result.DecimalSeparator = radix[0];
  if (thousands.size() == 1) result.ThousandSeparator = thousands[0];
  // The separator is a single char, so a longer UTF-8 sequence cannot be stored in it.
  if (thousands.size() > 1) result.ThousandSeparator = ' ';  // a multi-byte space
  result.TimeAM = LangInfo(loc.get(), AM_STR, result.TimeAM);
  result.TimePM = LangInfo(loc.get(), PM_STR, result.TimePM);
  for (int i = 0; i < 7; ++i) {
    // ABDAY_1 and DAY_1 stand for Sunday, the order in which FormatPattern indexes the names.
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
