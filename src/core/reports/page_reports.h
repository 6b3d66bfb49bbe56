// Page reports (where visits began and ended, the most asked-for pages) and error reports (missing
// files, their referrers, other unsuccessful answers).
#pragma once

#include "core/analyze_log.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

// The columns of the page lists: the three page reports and the missing files.
enum TPageColumn { kPageUrl, kPageCount };
enum T404ReferrerColumn { k404Url, k404Referrer, k404Hits };
enum TErrorColumn { kErrorUrl, kErrorCode, kErrorHits, kErrorMeaning };

// The page reports read the web page extensions as loaded.
void BuildTopEntryReport(const TLogAnalyzer& analyzer, TVrTree& grid);
void BuildTopExitReport(const TLogAnalyzer& analyzer, TVrTree& grid);
void BuildMostVisitedReport(const TLogAnalyzer& analyzer, TVrTree& grid);

void Build404Report(const TLogAnalyzer& analyzer, TVrTree& grid);
void Build404ReferrerReport(const TLogAnalyzer& analyzer, TVrTree& grid);
void BuildErrorReport(const TLogAnalyzer& analyzer, TVrTree& grid);

// The meaning of an HTTP status code as the Other Errors report names it.
const char* StatusMeaning(int status);

}  // namespace tarnbeck
