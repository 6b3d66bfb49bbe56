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

// The columns of the referral reports (domains, pages, URLs).
enum TReferralColumn { kReferralLabel, kReferralHits, kReferralUsers, kReferralTargets };
// The columns of the page and target referring reports: a group row per page or target, a sub-row
// per referrer.
enum TReferringColumn { kReferringGroup, kReferringReferrer, kReferringHits };

// The referrer reports read the search-engine table and the targets as loaded; excludeSearch
// leaves search-engine referrals out.
void BuildReferrerReport(const TLogAnalyzer& analyzer, TVrTree& grid, TReferrerMode mode, bool excludeSearch);
// Works out the referral walk the domain, page and URL reports share, and keeps it for them.
void ShareReferralWalk(const TLogAnalyzer& analyzer, bool excludeSearch);
// The targets reached by the visitors whose referral contains referrerText, with their counts, in
// the order they were first reached. Reloads the search-engine table first.
std::vector<std::pair<std::string, int32_t>> BuildTargetHits(TLogAnalyzer& analyzer, const std::string& referrerText,
                                                             bool excludeSearch);
void BuildPageReferring(const TLogAnalyzer& analyzer, TVrTree& grid, bool excludeSearch);
// The report's targets as loaded (the tables' LoadTargets of its "Targets" text).
void BuildTargetReferring(const TLogAnalyzer& analyzer, TVrTree& grid);

}  // namespace tarnbeck
