// Search engine reports (engines, phrases per engine, phrases, keywords) and the spider report.
#pragma once

#include "core/analyze_log.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

enum TSearchReportMode { kSearchEngines = 0, kSearchPhrasesPerEngine = 1, kSearchPhrases = 2, kSearchKeywords = 3 };

// The columns of the search engine, phrase and keyword reports.
enum TSearchColumn { kSearchLabel, kSearchCount, kSearchCountPercent, kSearchTarget };
// The phrases per engine report: the engine, then the columns above.
enum TPhraseEngineColumn {
  kPhraseEngine,
  kPhraseEnginePhrase,
  kPhraseEngineCount,
  kPhraseEngineCountPercent,
  kPhraseEngineTarget
};
enum TSpiderColumn { kSpiderName, kSpiderHits, kSpiderOccasions };

// The search reports read the search-engine table and the targets as loaded.
void BuildSearchReport(const TLogAnalyzer& analyzer, TVrTree& grid, TSearchReportMode mode);
// Works out the walk over the store that every search engine report reads, and keeps it for them.
void ShareSearchWalk(const TLogAnalyzer& analyzer);
// Reads the spider table as loaded.
void BuildSpiderReport(const TLogAnalyzer& analyzer, TVrTree& grid);

}  // namespace tarnbeck
