// Command-line arguments: a cursor over argv with the checks every command shares.
#pragma once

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

class TArgs {
 public:
  explicit TArgs(std::vector<std::string> args) : args_(std::move(args)) {}
  bool Done() const { return next_ >= args_.size(); }
  const std::string& Peek() const { return args_[next_]; }
  std::string Take() { return args_[next_++]; }
  // The value of the option just taken (its next argument).
  std::string Value(const std::string& option);
  int IntValue(const std::string& option, int min, int max);

 private:
  std::vector<std::string> args_;
  size_t next_ = 0;
};

std::vector<std::string> SplitList(const std::string& text, char separator);
// Words separated by blanks; single or double quotes keep blanks inside a word.
std::vector<std::string> SplitArguments(const std::string& text);
// all, hours:N, days:N or from:YYYY-MM-DD:to:YYYY-MM-DD.
TReportPeriod ParsePeriod(const std::string& text);
// YYYY-MM-DD as a day number; false when it is no date.
bool ParseDay(const std::string& text, double& day);

}  // namespace tarnbeck::cli
