// Command-line arguments: a cursor over argv with the checks every command shares.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/analyze_log.h"

namespace tarnbeck::cli {

// Bad usage: the command prints the message and its usage and exits with code 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// An option's value is its next argument or, written --option=value, the text after "=".
class TArgs {
 public:
  explicit TArgs(std::vector<std::string> args) : args_(std::move(args)) {}
  bool Done() const { return next_ >= args_.size() && !attached_; }
  const std::string& Peek() const { return args_[next_]; }
  // The next argument; of --option=value the --option. Throws UsageError when the option taken
  // before had a value attached that it did not use.
  std::string Take();
  // The value of the option just taken.
  std::string Value(const std::string& option);
  int IntValue(const std::string& option, int min, int max);

 private:
  std::vector<std::string> args_;
  size_t next_ = 0;
  std::optional<std::string> attached_;  // the value of --option=value, until it is used
  std::string attachedTo_;
};

std::vector<std::string> SplitList(const std::string& text, char separator);
// Words separated by blanks; single or double quotes keep blanks inside a word.
std::vector<std::string> SplitArguments(const std::string& text);
// all, hours:N, days:N or from:YYYY-MM-DD:to:YYYY-MM-DD.
TReportPeriod ParsePeriod(const std::string& text);
// YYYY-MM-DD as a day number; false when it is no date.
bool ParseDay(const std::string& text, double& day);

}  // namespace tarnbeck::cli
