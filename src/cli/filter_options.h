// Log filter criteria from command-line options, as the "Log Filter" dialog takes them.
#pragma once

#include "base/filter_data.h"
#include "cli/options.h"

namespace tarnbeck::cli {

// --include | --exclude, --domain, --user, --referrer, --request, --op-system, --browser (texts
// searched in the request), --date-from/--date-to (YYYY-MM-DD[ HH:MM:SS], or HH:MM:SS alone for
// a time of any day), --weekday 1..7 (1 Sunday), --hour 0..23, --status-from/--status-to,
// --method GET|PUT|HEAD|POST, --track-users. Each criterion given becomes active; --no-CRITERION
// (no-domain, no-date ...) switches one off.
void ApplyFilterOptions(TArgs& args, TFilterData& filter);

}  // namespace tarnbeck::cli
