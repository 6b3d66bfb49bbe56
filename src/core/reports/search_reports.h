// Search engine reports (engines, phrases per engine, phrases, keywords) and the spider report.
#pragma once

#include "core/analyze_log.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

enum TSearchReportMode { kSearchEngines = 0, kSearchPhrasesPerEngine = 1, kSearchPhrases = 2, kSearchKeywords = 3 };

// Both reload their table first.
void BuildSearchReport(TLogAnalyzer& analyzer, TVrTree& grid, TSearchReportMode mode);
// Works out the walk over the store that every search engine report reads, and keeps it for them.
void ShareSearchWalk(TLogAnalyzer& analyzer);
void BuildSpiderReport(TLogAnalyzer& analyzer, TVrTree& grid);

}  // namespace tarnbeck
