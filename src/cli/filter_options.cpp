/*
 * Turns a run of command-line options into changes of an existing filter. Each option is looked up
 * first in two tables, which pair a criterion's name with its bit in Filters, and then in a chain
 * of branches for the criteria whose values need parsing. Options are applied in the order given,
 * so a later one overrides an earlier one, and whatever is not named keeps its setting. Wrong
 * values and unknown names end in a UsageError, with the options before them already applied.
 */
#include "cli/filter_options.h"

#include <cstdio>

#include "base/date_time.h"

namespace tarnbeck::cli {
namespace {

// YYYY-MM-DD, YYYY-MM-DD HH:MM:SS or HH:MM:SS (a time of day 0).
double ParseDateTime(const std::string& option, const std::string& text) {
  double date = 0;
  double time = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  char tail = 0;
  // The %c must find nothing: a count of 3 means that the text ended after the seconds, while a
  // further character would make it 4.
  const bool timeOnly =
      text.size() == 8 && std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &hour, &minute, &second, &tail) == 3;
  if (timeOnly && TryEncodeTime(hour, minute, second, 0, time)) return time;
  // A date and time is the sum of both parts: the first 10 characters give the day, a blank stands
  // at index 10 and the time starts at index 11, 19 characters in all.
  if (text.size() >= 10 && ParseDay(text.substr(0, 10), date)) {
    if (text.size() == 10) return date;
    if (text.size() == 19 && text[10] == ' ' &&
        std::sscanf(text.c_str() + 11, "%2d:%2d:%2d%c", &hour, &minute, &second, &tail) == 3 &&
        TryEncodeTime(hour, minute, second, 0, time))
      return date + time;
  }
  throw UsageError(option + " takes YYYY-MM-DD, \"YYYY-MM-DD HH:MM:SS\" or HH:MM:SS, not \"" + text + "\"");
}

uint8_t MethodCode(const std::string& text) {
  static const char* const kMethods[] = {"GET", "PUT", "HEAD", "POST"};
  // The code is the place in the list plus one, so GET is 1 and POST is 4. The comparison is
  // case-sensitive: "get" is refused.
  for (uint8_t i = 0; i < 4; ++i)
    if (text == kMethods[i]) return static_cast<uint8_t>(i + 1);
  throw UsageError("--method takes GET, PUT, HEAD or POST, not \"" + text + "\"");
}

// Field is a pointer to member, so that one loop can fill whichever text of the filter the option
// names.
struct TextCriterion {
  const char* Option;
  int32_t Bit;
  std::string TFilterData::*Field;
};

constexpr TextCriterion kTextCriteria[] = {
    {"domain", kFilterDomain, &TFilterData::Domain},        {"user", kFilterUserName, &TFilterData::UserName},
    {"referrer", kFilterReferrer, &TFilterData::Referrer},  {"request", kFilterRequest, &TFilterData::Request},
    {"op-system", kFilterOpSystem, &TFilterData::OpSystem}, {"browser", kFilterBrowser, &TFilterData::Browser},
};

// These rows serve the no- forms alone; the values differ in type and range and are set by the
// branches of ApplyFilterOptions.
constexpr struct {
  const char* Option;
  int32_t Bit;
} kOtherCriteria[] = {{"date", kFilterDate},
                      {"weekday", kFilterDayOfWeek},
                      {"hour", kFilterHourOfDay},
                      {"status", kFilterStatus},
                      {"method", kFilterRequestType}};

}  // namespace

void ApplyFilterOptions(TArgs& args, TFilterData& filter) {
  while (!args.Done()) {
    const std::string option = args.Take();
    const std::string name = option.rfind("--", 0) == 0 ? option.substr(2) : option;
    bool known = false;
    for (const TextCriterion& criterion : kTextCriteria) {
      if (name == criterion.Option) {
        filter.*criterion.Field = args.Value(option);
        filter.Filters |= criterion.Bit;
        known = true;
      } else if (name == std::string("no-") + criterion.Option) {
        // Clears the bit and leaves the stored text as it was.
        filter.Filters &= ~criterion.Bit;
        known = true;
      }
    }
    for (const auto& criterion : kOtherCriteria) {
      if (name == std::string("no-") + criterion.Option) {
        filter.Filters &= ~criterion.Bit;
        known = true;
      }
    }
    // Without this a criterion already handled by a table would reach the last branch and be
    // refused as unknown.
    if (known) continue;
    if (name == "include" || name == "exclude") {
      filter.Exclude = name == "exclude";
    } else if (name == "date-from" || name == "date-to") {
      (name == "date-from" ? filter.DateFrom : filter.DateTo) = ParseDateTime(option, args.Value(option));
      // Either end alone activates the criterion; the other end keeps the value the filter came
      // with.
      filter.Filters |= kFilterDate;
    } else if (name == "weekday") {
      // IntValue has checked the range, so the narrowing cast loses nothing.
      filter.DayOfWeek = static_cast<uint8_t>(args.IntValue(option, 1, 7));
      filter.Filters |= kFilterDayOfWeek;
    } else if (name == "hour") {
      filter.HourOfDay = static_cast<uint8_t>(args.IntValue(option, 0, 23));
      filter.Filters |= kFilterHourOfDay;
    } else if (name == "status-from" || name == "status-to") {
      (name == "status-from" ? filter.StatusFrom : filter.StatusTo) =
          static_cast<uint16_t>(args.IntValue(option, 0, 999));
      filter.Filters |= kFilterStatus;
    } else if (name == "method") {
      filter.RequestType = MethodCode(args.Value(option));
      filter.Filters |= kFilterRequestType;
    } else if (name == "track-users") {
      filter.TrackUser = true;
    } else {
      throw UsageError("unknown filter option " + option);
    }
  }
}

}  // namespace tarnbeck::cli
