// Visitor reports: who the visitors were, by top-level domain, host domain, browser, operating
// system and user name, and which paths through the site they followed.
#pragma once

#include "core/analyze_log.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

// The columns of the share reports (top domains, domains, browsers, operating systems).
enum TShareColumn { kShareLabel, kShareHits, kShareHitsPercent, kShareUsers, kShareUsersPercent };
enum TAuthUserColumn { kAuthUserName, kAuthUserHits, kAuthUserAccepted, kAuthUserUsers };
enum TPathColumn { kPathPages, kPathCount };

// Each of these reads one classification table as loaded: top domains, user agents, operating
// systems, web page extensions.
void BuildTopDomainReport(const TLogAnalyzer& analyzer, TVrTree& grid);
void BuildBrowserReport(const TLogAnalyzer& analyzer, TVrTree& grid);
void BuildOSReport(const TLogAnalyzer& analyzer, TVrTree& grid);
void BuildPathReport(const TLogAnalyzer& analyzer, TVrTree& grid);

void BuildDomainReport(const TLogAnalyzer& analyzer, TVrTree& grid);
void BuildAuthUserReport(const TLogAnalyzer& analyzer, TVrTree& grid);

}  // namespace tarnbeck
