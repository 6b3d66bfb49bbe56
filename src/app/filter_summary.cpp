/*
 * Builds the summary by testing the filter's bit mask against a fixed table, whose order, not that
 * of the bits, decides the order of the names.
 */
#include "app/filter_summary.h"

namespace tarnbeck {

std::string FilterSummary(const TFilterData& filter) {
  static const struct {
    int32_t Bit;
    const char* Name;
  } kCriteria[] = {{kFilterDomain, "Domain"},   {kFilterReferrer, "Referrer"},       {kFilterUserName, "Username"},
                   {kFilterDate, "Date range"}, {kFilterDayOfWeek, "Day of week"},   {kFilterHourOfDay, "Hour of day"},
                   {kFilterRequest, "Request"}, {kFilterStatus, "Status"},           {kFilterOpSystem, "Op system"},
                   {kFilterBrowser, "Browser"}, {kFilterRequestType, "Request type"}};
  std::string summary;
  for (const auto& criterion : kCriteria)
    if ((filter.Filters & criterion.Bit) != 0) summary += std::string(criterion.Name) + ", ";
  // Each name brings its own ", ", so the last two characters are cut: "Domain, Status, " becomes
  // "Domain, Status". An empty summary must be caught first, as it has nothing to cut.
  return summary.empty() ? "NOT ENABLED" : summary.substr(0, summary.size() - 2);
}

}  // namespace tarnbeck
