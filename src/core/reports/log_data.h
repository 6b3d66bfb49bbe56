// The filtered log list: the stored requests that pass one log filter, optionally with the rest of
// each matching visit, at most about 1000 rows.
#pragma once

#include "base/filter_data.h"
#include "core/analyze_log.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

// The grid must have the ten log data columns (host, login, user, date, request, status, bytes,
// referrer, agent, visit).
void BuildFilteredLogList(const TLogAnalyzer& analyzer, TVrTree& grid, TFilterData filter);

}  // namespace tarnbeck
