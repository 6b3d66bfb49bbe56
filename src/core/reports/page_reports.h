// Page reports (where visits began and ended, the most asked-for pages) and error reports (missing
// files, their referrers, other unsuccessful answers).
#pragma once

#include "core/analyze_log.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

// The page reports reload the web page extensions first.
void BuildTopEntryReport(TLogAnalyzer& analyzer, TVrTree& grid);
void BuildTopExitReport(TLogAnalyzer& analyzer, TVrTree& grid);
void BuildMostVisitedReport(TLogAnalyzer& analyzer, TVrTree& grid);

void Build404Report(const TLogAnalyzer& analyzer, TVrTree& grid);
void Build404ReferrerReport(const TLogAnalyzer& analyzer, TVrTree& grid);
void BuildErrorReport(const TLogAnalyzer& analyzer, TVrTree& grid);

// The meaning of an HTTP status code as the Other Errors report names it.
const char* StatusMeaning(int status);

}  // namespace tarnbeck
