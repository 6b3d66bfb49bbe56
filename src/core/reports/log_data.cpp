/*
 * Walks the store once, adding rows up to the limit and only counting after it. With TrackUser
 * set, a match also lets in the requests directly after it that have the same visit, without
 * filtering them, so a visit's requests must lie together.
 */
#include "core/reports/log_data.h"

#include "core/log_filter.h"

namespace tarnbeck {

size_t BuildFilteredLogList(const TLogAnalyzer& analyzer, TVrTree& grid, TFilterData filter) {
  PrepareFilter(filter);
  size_t matched = 0;
  bool full = false;  // past the row limit the rows are only counted
  int32_t added = 0;
  int32_t trackedVisit = -1;
  bool tracking = false;
  for (size_t i = 0; i < analyzer.Requests.size(); ++i) {
    const TLogRequest& request = analyzer.Requests[i];
    const bool sameVisit = tracking && request.Visit == trackedVisit;
    if (!sameVisit) {
      tracking = false;
      if (!analyzer.FilterMatches(filter, request)) continue;
    }
    ++matched;
    if (!full) {
      TVrRow& row = grid.Rows().Add();
      for (const int c : {0, 1, 2, 4, 7, 8}) row.SetText(c, analyzer.RequestFieldText(c, i));
      row.SetFloat(3, request.Time);
      row.SetInteger(5, request.Status);
      row.SetInteger(6, request.Bytes);
      row.SetInteger(9, request.Visit);
      if ((grid.Rows().Count() - 1) % 2 == 0) row.SetCellFormat(-1, 1);
      ++added;
    }
    // The limit is tested only at requests that passed the filter themselves, so rows tracked
    // after an earlier match can take the list past MaxFilterRows.
    if (sameVisit) continue;
    if (grid.Rows().Count() > analyzer.MaxFilterRows || added >= analyzer.MaxFilterRows) full = true;
    if (filter.TrackUser) {
      trackedVisit = request.Visit;
      tracking = true;
    }
  }
  return matched;
}

}  // namespace tarnbeck
