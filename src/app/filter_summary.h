// The one-line summary of a log filter that report settings list: its active criteria.
#pragma once

#include <string>

#include "base/filter_data.h"

namespace tarnbeck {

// "Domain, Status" ...; "NOT ENABLED" when no criterion is active.
std::string FilterSummary(const TFilterData& filter);

}  // namespace tarnbeck
