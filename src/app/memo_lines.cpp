/*
 * Splits a memo into lines and joins them again; empty lines in the middle survive both ways.
 */
#include "app/memo_lines.h"

namespace tarnbeck {

std::vector<std::string> MemoLines(const std::string& memo) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < memo.size()) {
    size_t end = memo.find_first_of("\r\n", start);
    if (end == std::string::npos) end = memo.size();
    lines.push_back(memo.substr(start, end - start));
    // CR LF counts as one break, so "a\r\n\r\nb\r\n" gives "a", "" and "b", with no entry after
    // the final break.
    if (end < memo.size() && memo[end] == '\r' && end + 1 < memo.size() && memo[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string JoinMemoLines(const std::vector<std::string>& lines) {
  std::string memo;
  for (size_t i = 0; i < lines.size(); ++i) memo += (i > 0 ? "\r\n" : "") + lines[i];
  return memo;
}

}  // namespace tarnbeck
