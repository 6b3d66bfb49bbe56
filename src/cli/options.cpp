/*
 * Reads command-line arguments one at a time and parses the values that several commands share:
 * numbers, days, periods, lists and quoted argument strings. TArgs keeps a position and, for an
 * option written as --name=value, the joined value: Take returns the name and stores the rest, and
 * Value or IntValue must fetch it before the next Take. Text that does not parse raises a
 * UsageError, except in ParseDay, which returns false so that its caller can word the message.
 */
#include "cli/options.h"

#include <charconv>

#include "base/date_time.h"

namespace tarnbeck::cli {

std::string TArgs::Take() {
  // A joined value still held here was not wanted by its option: after "--tracking=yes" the next
  // Take reports that --tracking takes no value.
  if (attached_) throw UsageError(attachedTo_ + " takes no value");
  // There is no bounds check, so the caller must see that Done() is false first.
  std::string arg = args_[next_++];
  // Splits at the first equals sign only: "--filter=--domain=x" gives "--filter" and "--domain=x".
  // Arguments without two leading dashes stay whole.
  const size_t equals = arg.find('=');
  if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
    attached_ = arg.substr(equals + 1);
    arg.resize(equals);
    attachedTo_ = arg;
  }
  return arg;
}

std::string TArgs::Value(const std::string& option) {
  // Tests whether a value is present, not its length, so "--domain=" yields an empty text instead
  // of taking the next argument.
  if (attached_) {
    std::string value = std::move(*attached_);
    // Moving the text out leaves the optional filled; without the reset the next Take would throw.
    attached_.reset();
    return value;
  }
  if (next_ >= args_.size()) throw UsageError(option + " needs a value");
  return args_[next_++];
}

int TArgs::IntValue(const std::string& option, int min, int max) {
  const std::string text = Value(option);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "80x" parses as 80 but stops at the x. A number too
  // large for int comes back as an error.
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
    throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not \"" + text + "\"");
  return value;
}

bool ParseDay(const std::string& text, double& day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  try {
    return TryEncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)), day);
  } catch (const std::exception&) {
    return false;
  }
}

TReportPeriod ParsePeriod(const std::string& text) {
  TReportPeriod period;
  const auto count = [&](const std::string& value) {
    try {
      size_t used = 0;
      const int n = std::stoi(value, &used);
      if (used == value.size() && n >= 0) return n;
    } catch (const std::exception&) {
    }
    // Stands outside the try block, so the handler above cannot swallow it.
    throw UsageError("--period: \"" + value + "\" is not a whole number");
  };
  if (text == "all") return period;
  if (text.rfind("hours:", 0) == 0) {
    period.DateSelection = kDatesLastHours;
    period.LastHoures = count(text.substr(6));
    return period;
  }
  if (text.rfind("days:", 0) == 0) {
    period.DateSelection = kDatesLastDays;
    period.LastDays = count(text.substr(5));
    return period;
  }
  // 29 is 5 for "from:", 10 for a day, 4 for ":to:" and 10 for the other day. The size is tested
  // first because substr throws when it starts beyond the end.
  if (text.size() == 29 && text.rfind("from:", 0) == 0 && text.substr(15, 4) == ":to:" &&
      ParseDay(text.substr(5, 10), period.FromDate) && ParseDay(text.substr(19, 10), period.ToDate)) {
    period.DateSelection = kDatesFromTo;
    return period;
  }
  throw UsageError("--period takes all, hours:N, days:N or from:YYYY-MM-DD:to:YYYY-MM-DD, not \"" + text + "\"");
}

std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    const std::string item = text.substr(start, end - start);
    // Empty items are dropped: "gif,,jpg," gives gif and jpg, and an empty text gives an empty
    // list.
    if (!item.empty()) items.push_back(item);
    if (end == std::string::npos) return items;
    start = end + 1;
  }
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from the word's text so that a quoted empty argument counts: --domain "" gives two
  // words, the second one empty.
  bool inWord = false;
  char quote = 0;
  for (const char c : text) {
    if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        word += c;
    } else if (c == '"' || c == '\'') {
      // The quote does not end the word, so --domain="a b" stays one argument. Inside quotes the
      // other kind of quote is an ordinary character.
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quote != 0) throw UsageError("unbalanced quote in \"" + text + "\"");
  // The last word has no blank after it to push it.
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace tarnbeck::cli
