// Visitor reports: who the visitors were, by top-level domain, host domain, browser, operating
// system and user name, and which paths through the site they followed.
#pragma once

#include "core/analyze_log.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

// Each of these reloads its classification table first.
void BuildTopDomainReport(TLogAnalyzer& analyzer, TVrTree& grid);
void BuildBrowserReport(TLogAnalyzer& analyzer, TVrTree& grid);
void BuildOSReport(TLogAnalyzer& analyzer, TVrTree& grid);
void BuildPathReport(TLogAnalyzer& analyzer, TVrTree& grid);

void BuildDomainReport(const TLogAnalyzer& analyzer, TVrTree& grid);
void BuildAuthUserReport(const TLogAnalyzer& analyzer, TVrTree& grid);

}  // namespace tarnbeck
