#include "ui/qt_locale.h"

namespace tarnbeck {
namespace {

// Separators are single bytes: a character outside ASCII becomes fallback (a blank for the
// no-break spaces many locales group digits with).
char SeparatorByte(const QString& separator, char fallback) {
  if (separator.size() == 1 && separator.front().unicode() < 128) return static_cast<char>(separator.front().unicode());
  return separator.trimmed().isEmpty() ? ' ' : fallback;
}

// How many times the character at position i repeats from there.
qsizetype RunLength(const QString& text, qsizetype i) {
  qsizetype n = 1;
  while (i + n < text.size() && text[i + n] == text[i]) ++n;
  return n;
}

const char* FieldPattern(QChar letter, qsizetype count, bool twelveHour) {
  switch (letter.unicode()) {
    case 'y':
      return count >= 3 ? "%Y" : "%y";
    case 'M':
      return count >= 4 ? "%B" : count == 3 ? "%b" : "%m";
    case 'd':
      return count >= 4 ? "%A" : count == 3 ? "%a" : "%d";
    case 'H':
      return "%H";
    case 'h':
      return twelveHour ? "%I" : "%H";
    case 'm':
      return "%M";
    case 's':
      return "%S";
    case 'A':
    case 'a':
      return "%p";
    default:
      return nullptr;
  }
}

// Removes a separator (blank, dot) left at the end after a field that was left out.
void TrimTrailingSeparator(std::string& pattern) {
  while (!pattern.empty() && (pattern.back() == ' ' || pattern.back() == '.')) pattern.pop_back();
}

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

std::string StrftimePattern(const QString& qtFormat) {
  const bool twelveHour = qtFormat.contains(u'A') || qtFormat.contains(u'a');
  std::string pattern;
  for (qsizetype i = 0; i < qtFormat.size();) {
    const QChar c = qtFormat[i];
    if (c == u'\'') {  // quoted text; '' is a quote
      const qsizetype end = qtFormat.indexOf(u'\'', i + 1);
      const QString literal = end < 0 ? qtFormat.mid(i + 1) : qtFormat.mid(i + 1, end - i - 1);
      pattern += literal.isEmpty() ? "'" : Utf8(literal);
      i = end < 0 ? qtFormat.size() : end + 1;
      continue;
    }
    const qsizetype count = RunLength(qtFormat, i);
    i += count;
    if (c == u't' || c == u'z') {
      TrimTrailingSeparator(pattern);
    } else if (c == u'A' || c == u'a') {
      pattern += "%p";
      if (count == 1 && i < qtFormat.size() && (qtFormat[i] == u'P' || qtFormat[i] == u'p')) ++i;
    } else if (const char* field = FieldPattern(c, count, twelveHour)) {
      pattern += field;
    } else {
      const std::string text = Utf8(QString(count, c));
      for (const char byte : text) pattern += byte == '%' ? std::string("%%") : std::string(1, byte);
    }
  }
  return pattern;
}

Locale LocaleFromQt(const QLocale& qtLocale) {
  Locale locale = Locale::System();
  locale.ShortDateFormat = StrftimePattern(qtLocale.dateFormat(QLocale::ShortFormat));
  // The short year form hides the century in every report date: the long year reads better.
  if (locale.ShortDateFormat.find("%Y") == std::string::npos) {
    if (const size_t year = locale.ShortDateFormat.find("%y"); year != std::string::npos)
      locale.ShortDateFormat[year + 1] = 'Y';
  }
  locale.LongTimeFormat = StrftimePattern(qtLocale.timeFormat(QLocale::LongFormat));
  locale.DecimalSeparator = SeparatorByte(qtLocale.decimalPoint(), '.');
  locale.ThousandSeparator = SeparatorByte(qtLocale.groupSeparator(), ',');
  const QString timeFormat = qtLocale.timeFormat(QLocale::ShortFormat);
  for (const QChar c : timeFormat) {
    if (!c.isLetter() && !c.isSpace()) {
      locale.TimeSeparator = SeparatorByte(QString(c), ':');
      break;
    }
  }
  locale.TimeAM = Utf8(qtLocale.amText());
  locale.TimePM = Utf8(qtLocale.pmText());
  for (int day = 0; day < 7; ++day) {
    const int qtDay = day == 0 ? 7 : day;  // Qt counts from Monday = 1, Sunday = 7
    locale.ShortDayNames[static_cast<size_t>(day)] = Utf8(qtLocale.dayName(qtDay, QLocale::ShortFormat));
    locale.LongDayNames[static_cast<size_t>(day)] = Utf8(qtLocale.dayName(qtDay, QLocale::LongFormat));
  }
  for (int month = 0; month < 12; ++month) {
    locale.ShortMonthNames[static_cast<size_t>(month)] = Utf8(qtLocale.monthName(month + 1, QLocale::ShortFormat));
    locale.LongMonthNames[static_cast<size_t>(month)] = Utf8(qtLocale.monthName(month + 1, QLocale::LongFormat));
  }
  // The currency text around the amount, as the locale writes 1 (with its decimals).
  const QString sample = qtLocale.toCurrencyString(1.0);
  const qsizetype first = sample.indexOf(u'1');
  qsizetype last = sample.size() - 1;
  while (last > first && !sample[last].isDigit()) --last;
  if (first >= 0) {
    locale.CurrencyPrefix = Utf8(sample.left(first));
    locale.CurrencySuffix = Utf8(sample.mid(last + 1));
  }
  return locale;
}

}  // namespace tarnbeck
