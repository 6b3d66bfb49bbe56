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
// asking at once wait for one compute; a result handed out stays valid when a newer replaces it.
template <typename T, typename Compute>
std::shared_ptr<const T> SharedResult(TLogAnalyzer& analyzer, const std::string& name, const std::string& dependsOn,
                                      Compute compute) {
  std::lock_guard lock(analyzer.SharedResults.Lock);
  auto& [madeFrom, result] = analyzer.SharedResults.ByName[name];
  if (!result || madeFrom != dependsOn) {
    result = std::make_shared<const T>(compute());
    madeFrom = dependsOn;
  }
  return std::static_pointer_cast<const T>(result);
}

}  // namespace tarnbeck
