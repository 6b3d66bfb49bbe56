#include "cli/options.h"

#include <charconv>

namespace tarnbeck::cli {

std::string TArgs::Value(const std::string& option) {
  if (Done()) throw UsageError(option + " needs a value");
  return Take();
}

int TArgs::IntValue(const std::string& option, int min, int max) {
  const std::string text = Value(option);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
    throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not \"" + text + "\"");
  return value;
}

std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    const std::string item = text.substr(start, end - start);
    if (!item.empty()) items.push_back(item);
    if (end == std::string::npos) return items;
    start = end + 1;
  }
}

}  // namespace tarnbeck::cli
