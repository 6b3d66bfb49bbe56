// The list-valued texts of a report definition: one entry per line, CR LF or LF separated.
#pragma once

#include <string>
#include <vector>

namespace tarnbeck {

std::vector<std::string> MemoLines(const std::string& memo);
std::string JoinMemoLines(const std::vector<std::string>& lines);  // CR LF between lines

}  // namespace tarnbeck
