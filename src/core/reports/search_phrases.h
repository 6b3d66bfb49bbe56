// Search-engine referrals: which engine a referrer belongs to, the phrase it searched for, and the
// phrase's keywords.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/classification_tables.h"

namespace tarnbeck {

// The first engine of the table that the referrer belongs to, or -1.
int FindSearchEngine(const std::vector<TSearchEngine>& engines, std::string_view referrer);

class TLogAnalyzer;
// FindSearchEngine of a pooled referrer, remembered in the analyzer while the loaded store and the
// engine table stay the same, so that every report after the first reuses the matches.
int SearchEngineOfReferrer(const TLogAnalyzer& analyzer, int32_t referrer);
// The phrase of a referrer of that engine, decoded; "<???>" when it carries none of its keys.
std::string ExtractSearchPhrase(const TSearchEngine& engine, std::string_view referrer);
// The keywords of a phrase: quoted parts whole, then cut at "+", "-" and blanks.
std::vector<std::string> SplitKeywords(std::string phrase);

}  // namespace tarnbeck
