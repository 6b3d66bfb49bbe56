// Referrer reports: where visitors came from (referring domains, pages, addresses), which targets
// they reached, and the external referrers of each page and each target.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/analyze_log.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

enum TReferrerMode { kReferrerDomains = 0, kReferrerPages = 1, kReferrerUrls = 2 };

// Reloads the search-engine table first; excludeSearch leaves search-engine referrals out.
void BuildReferrerReport(TLogAnalyzer& analyzer, TVrTree& grid, TReferrerMode mode, bool excludeSearch);
// Works out the referral walk the domain, page and URL reports share, and keeps it for them.
void ShareReferralWalk(TLogAnalyzer& analyzer, bool excludeSearch);
// The targets reached by the visitors whose referral contains referrerText, with their counts, in
// the order they were first reached.
std::vector<std::pair<std::string, int32_t>> BuildTargetHits(TLogAnalyzer& analyzer, const std::string& referrerText,
                                                             bool excludeSearch);
void BuildPageReferring(TLogAnalyzer& analyzer, TVrTree& grid, bool excludeSearch);
// Reloads the target list from the report's "Targets" text first.
void BuildTargetReferring(TLogAnalyzer& analyzer, TVrTree& grid);

}  // namespace tarnbeck
