/*
 * Translates colours, cell formats, currency and date patterns into what an Excel workbook uses.
 * Currency symbols and the loose text of date patterns go through ExcelLiteral, so that Excel does
 * not read them as format codes, and FixedFormatTexts gathers the finished texts in a fixed order.
 * Apart from the list in TCellFormats nothing is kept between calls, so after a change of locale
 * the texts have to be built again.
 */
#include "grid/xls_format.h"

#include <array>

namespace tarnbeck {
namespace {

// The colour ordinal standing at each palette index; a colour takes the first index it stands at.
constexpr std::array<uint8_t, 65> kColorAtIndex{56, 63, 58, 59, 60, 61, 62, 63, 0,  39, 16, 27, 13, 26, 24, 28, 8,
                                                11, 5,  10, 22, 12, 31, 15, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
                                                50, 51, 52, 53, 54, 55, 29, 36, 35, 34, 37, 32, 38, 33, 21, 20, 18,
                                                25, 17, 9,  14, 23, 4,  19, 3,  2,  1,  30, 6,  7,  64};

// xc57 stands nowhere in the table: 63 fills its place at index 1, beside 56 and 58 to 62 at the
// indexes 0 and 2 to 6, so index 1 is where it belongs.
constexpr int kMissingColorIndex = 1;

// A literal text inside a number format: runs of characters that are not plain are quoted.
std::string ExcelLiteral(std::string_view text, std::string_view plain) {
  // With "$" as the plain set, US$ becomes "US"$ with the dollar outside the quotes. A quote mark
  // cannot stand inside a quoted run, so it closes the run and gets a backslash: a"b becomes
  // "a"\""b". The bytes of a multi-byte character are not plain either and stay together in one
  // run.
  std::string out;
  bool quoted = false;
  for (const char c : text) {
    const bool inQuotes = c != '"' && plain.find(c) == std::string_view::npos;
    if (inQuotes != quoted) {
      out += '"';
      quoted = inQuotes;
    }
    if (c == '"') out += '\\';
    out += c;
  }
  if (quoted) out += '"';
  return out;
}

std::string Trimmed(const std::string& text) {
  // Only the ordinary space is cut, and a text of nothing but spaces gives an empty one.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string PositiveSection(const std::string& s, const std::string& n, int pattern) {
  switch (pattern) {
    case 0:
      return s + " " + n;
    case 1:
      return n + " " + s;
    case 2:
      return s + "  " + n;
    case 3:
      return n + "  " + s;
    default:
      return s;
  }
}

// Empty for a pattern without a negative section (above 15).
std::string NegativeSection(const std::string& s, const std::string& n, int pattern) {
  // s arrives already quoted, while Excel shows the minus sign, brackets and spaces added here
  // without quotes.
  switch (pattern) {
    case 0:
      return "(" + s + n + ")";
    case 1:
      return "-" + s + n;
    case 2:
      return s + "-" + n;
    case 3:
      return s + n + "-";
    case 4:
      return "(" + n + s + ")";
    case 5:
      return "-" + n + s;
    case 6:
      return n + "-" + s;
    case 7:
      return n + s + "-";
    case 8:
      return "-" + n + " " + s;
    case 9:
      return "-" + s + " " + n;
    case 10:
      return n + " " + s + "-";
    case 11:
      return s + " " + n + "-";
    case 12:
      return s + " -" + n;
    case 13:
      return n + "- " + s;
    case 14:
      return "(" + s + " " + n + ")";
    case 15:
      return "(" + n + " " + s + ")";
    default:
      return {};
  }
}

}  // namespace

int ExcelColorIndex(TExcelColor color) {
  for (size_t i = 0; i < kColorAtIndex.size(); ++i)
    if (kColorAtIndex[i] == color) return static_cast<int>(i);
  return kMissingColorIndex;
}

TCellFormat& TCellFormats::Add() {
  auto format = std::make_unique<TCellFormat>();
  // The number is the count before the append, so the first format is "Format 0". Each format is
  // allocated on its own, so the returned reference survives later calls.
  format->Name = "Format " + std::to_string(items_.size());
  items_.push_back(std::move(format));
  return *items_.back();
}

TCurrencyFormat TCurrencyFormat::FromLocale(const Locale& locale) {
  const std::string prefix = Trimmed(locale.CurrencyPrefix);
  // The prefix wins when both are set. A suffix of " kr" gives the symbol kr with the number
  // before it, in patterns 1 and 8.
  if (!prefix.empty() || locale.CurrencySuffix.empty()) return {prefix, 0, 1};
  return {Trimmed(locale.CurrencySuffix), 1, 8};
}

int FormatIndexOf(TTextFormat format, int cellFormatIndex) {
  if (format == tfGeneral) return 0;
  // Fixed formats of values 1 to 9 get 50 to 58, as many numbers as FixedFormatTexts has texts;
  // user formats follow from 59, so index 2 gives 61.
  if (format == tfUser) return 59 + cellFormatIndex;
  return 49 + format;
}

std::string CurrencyFormatText(const TCurrencyFormat& currency, bool twoDecimals) {
  const std::string s = ExcelLiteral(currency.Symbol, "$");
  const std::string n = twoDecimals ? "#,##0.00" : "#,##0";
  const std::string negative = NegativeSection(s, n, currency.NegativePattern);
  const std::string positive = PositiveSection(s, n, currency.PositivePattern);
  // Excel uses the part after the semicolon for negative numbers and adds no minus sign there, so
  // the section has to bring its own. Symbol kr with patterns 1 and 8 gives #,##0 "kr";-#,##0
  // "kr".
  return negative.empty() ? positive : positive + ";" + negative;
}

std::string ExcelDateTimeFormat(std::string_view pattern) {
  std::string out;
  std::string literal;
  auto code = [&](const char* text) {
    // The text collected so far goes out before the code, which keeps the order: "%H h %M" becomes
    // hh "h" mm.
    out += ExcelLiteral(literal, " -/:.,");
    literal.clear();
    out += text;
  };
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A lone % at the end has no letter to go with and counts as text.
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      literal += pattern[i];
      continue;
    }
    switch (pattern[++i]) {
      case 'Y':
        code("yyyy");
        break;
      case 'y':
        code("yy");
        break;
      case 'm':
        code("mm");
        break;
      case 'd':
        code("dd");
        break;
      case 'e':
        code("d");
        break;
      case 'H':
      case 'I':
        // Both hour forms share one code, because in Excel it is the AM/PM code that switches to
        // twelve hours.
        code("hh");
        break;
      case 'M':
        // The same code as for the month: Excel reads it as minutes next to hours or seconds.
        code("mm");
        break;
      case 'S':
        code("ss");
        break;
      case 'p':
        code("AM/PM");
        break;
      case 'a':
        code("ddd");
        break;
      case 'A':
        code("dddd");
        break;
      case 'b':
        code("mmm");
        break;
      case 'B':
        code("mmmm");
        break;
      case '%':
        // It is quoted later, since a bare % would make Excel multiply the value by 100.
        literal += '%';
        break;
      default:
        break;  // no Excel counterpart
    }
  }
  return out + ExcelLiteral(literal, " -/:.,");
}

std::string ShortTimePattern(std::string_view longTimePattern) {
  std::string pattern(longTimePattern);
  const size_t seconds = pattern.find("%S");
  if (seconds == std::string::npos) return pattern;
  // The character before the seconds goes with them unless it is the letter of another code:
  // "%H:%M:%S" becomes "%H:%M", and "%H%M%S" becomes "%H%M".
  const bool separatorBefore = seconds >= 1 && !(seconds >= 2 && pattern[seconds - 2] == '%');
  const size_t first = separatorBefore ? seconds - 1 : seconds;
  return pattern.erase(first, seconds + 2 - first);
}

std::vector<std::string> FixedFormatTexts(const Locale& locale, const TCurrencyFormat& currency) {
  // The texts carry no key, so a caller can tell them apart only by position; a new one in the
  // middle would shift those after it.
  return {"0.00",
          "#,##0",
          "#,##0.00",
          "0.00%",
          CurrencyFormatText(currency, false),
          CurrencyFormatText(currency, true),
          ExcelDateTimeFormat(locale.ShortDateFormat),
          ExcelDateTimeFormat(ShortTimePattern(locale.LongTimeFormat)),
          "@"};
}

}  // namespace tarnbeck
