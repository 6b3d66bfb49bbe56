// A result that several reports work out alike (a walk over the whole store), kept on the analyzer
// so that the reports after the first reuse it.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "core/analyze_log.h"

namespace tarnbeck {

// The result named name, worked out by compute() unless one worked out from the same dependsOn
// (the settings and table versions it was made with) is kept. A name always holds a T. Threads
// asking for one name at once wait for one compute; different names are worked out side by side.
// A result handed out stays valid when a newer replaces it.
template <typename T, typename Compute>
std::shared_ptr<const T> SharedResult(const TLogAnalyzer& analyzer, const std::string& name,
                                      const std::string& dependsOn, Compute compute) {
  TLogAnalyzer::TSharedResults& results = analyzer.SharedResults;
  TLogAnalyzer::TSharedResult* entry = nullptr;
  {
    std::lock_guard lock(results.Lock);
    entry = &results.ByName[name];
  }
  std::lock_guard lock(entry->Lock);
  if (!entry->Result || entry->MadeFrom != dependsOn) {
    entry->Result = std::make_shared<const T>(compute());
    entry->MadeFrom = dependsOn;
  }
  return std::static_pointer_cast<const T>(entry->Result);
}

}  // namespace tarnbeck
