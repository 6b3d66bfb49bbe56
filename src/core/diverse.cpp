/*
 * Formats byte counts, guards divisions, numbers weeks, and searches and splits text. The searches
 * turn the library's 0-based positions into 1-based ones. Trim and SplitTokenView return slices of
 * the caller's buffer without copying, so that buffer must outlive the results; SplitToken wraps
 * the same walk for callers that own strings.
 */
#include "core/diverse.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace tarnbeck {

// The unit is chosen before rounding: 1536 bytes are shown as 1.5 kb with two decimals, while
// 1023.6 rounds to "1024 bytes".
std::string FormatByteSize(double bytes, const Locale& locale) {
  if (bytes < 1024) return std::to_string(static_cast<int64_t>(std::nearbyint(bytes))) + " bytes";
  if (bytes < 1048576) return FixedText(locale, bytes / 1024, 2) + " kb";
  if (bytes >= 1073741824) return FixedText(locale, bytes / 1073741824, 2) + " Gb";
  return FixedText(locale, bytes / 1048576, 2) + " Mb";
}

double SafeDiv(double x, double y) {
  if (y == 0) return 0;
  const double result = x / y;
  // Also turns an overflowing quotient such as 1e300 / 1e-300, or a NaN, into 0.
  return std::isfinite(result) ? result : 0;
}

int WeekNumber(TDateTime date) {
  const TDateParts parts = DecodeDate(date);
  double january1 = 0;
  TryEncodeDate(parts.Year, 1, 1, january1);
  // Indexed by the weekday of 1 January, 1 = Sunday .. 7 = Saturday.
  static constexpr int kOffset[8] = {0, 6, 7, 8, 9, 10, 4, 5};
  const int64_t days = static_cast<int64_t>(WholeDays(date)) - static_cast<int64_t>(january1);
  // If 1 January is a Friday the offset is 4: the first three days give 0 and so week 53, and
  // Monday the 4th gives (3 + 4) / 7 = 1.
  const int week = static_cast<int>((days + kOffset[DayOfWeek(january1)]) / 7);
  return week == 0 ? 53 : week;
}

int FindSubString(std::string_view sub, std::string_view text) {
  if (text.size() > sub.size() && !sub.empty()) {
    const size_t pos = text.find(sub);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos) + 1;
  }
  // Reached when sub is empty or at least as long as text, so an empty sub matches only an empty
  // text.
  return sub == text ? 1 : -1;
}

int CharPos(char c, std::string_view text) {
  const size_t pos = text.find(c);
  return pos == std::string_view::npos ? -1 : static_cast<int>(pos) + 1;
}

// An n below 1 counts as 1. The second "." of "a.b.c" is at position 4.
int CharPosNth(char c, int n, std::string_view text) {
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == c && ++seen >= (n < 1 ? 1 : n)) return static_cast<int>(i) + 1;
  return -1;
}

int CharPosNthFromEnd(char c, int n, std::string_view text) {
  int seen = 0;
  for (size_t i = text.size(); i-- > 0;)
    if (text[i] == c && ++seen >= (n < 1 ? 1 : n)) return static_cast<int>(i) + 1;
  return -1;
}

int LastCharPos(char c, std::string_view text) { return CharPosNthFromEnd(c, 1, text); }

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string LowerExtension(std::string_view path) {
  return LowerCase(std::filesystem::path(path).extension().string());
}

std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

// " a , b,c" returns "a" and leaves "b,c". Both "a" and "a," leave an empty text.
std::string_view SplitTokenView(char separator, std::string_view& text) {
  const std::string_view trimmed = Trim(text);
  const size_t pos = trimmed.find(separator);
  if (pos == std::string_view::npos) {
    text = {};
    return trimmed;
  }
  text = Trim(trimmed.substr(pos + 1));
  return Trim(trimmed.substr(0, pos));
}

void SplitToken(char separator, std::string& text, std::string& token) {
  std::string_view rest = text;
  const std::string_view first = SplitTokenView(separator, rest);
  // The token is copied first because it is a view into text, which the next line overwrites.
  token = std::string(first);
  text = std::string(rest);
}

}  // namespace tarnbeck
