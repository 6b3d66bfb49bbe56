// Preparing a log filter for evaluation (TLogAnalyzer::FilterMatches evaluates it).
#pragma once

#include "base/filter_data.h"

namespace tarnbeck {

// Decodes the criteria bits into the flags that evaluation tests.
void PrepareFilter(TFilterData& filter);

}  // namespace tarnbeck
