// The filtered log list: the stored requests that pass one log filter, optionally with the rest of
// each matching visit, at most about 1000 rows.
#pragma once

#include <cstddef>

#include "base/filter_data.h"
#include "core/analyze_log.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

// The grid must have the ten log data columns (host, login, user, date, request, status, bytes,
// referrer, agent, visit). Returns the rows the list would hold without its limit: more than the
// grid's rows when the list was cut.
size_t BuildFilteredLogList(const TLogAnalyzer& analyzer, TVrTree& grid, TFilterData filter);

}  // namespace tarnbeck
