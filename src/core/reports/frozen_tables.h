// Report builders on several threads at once: they share the analyzer, which they only read while
// the tables are frozen and the pooled matches ready.
#pragma once

#include "core/analyze_log.h"

namespace tarnbeck {

// For its lifetime every classification table stays as loaded when it began (the targets from the
// report's list) and the search-engine and target matches have a place for every pooled text.
class TFrozenTables {
 public:
  // Throws the loader's TarnbeckError, and freezes nothing, when a table cannot be read.
  explicit TFrozenTables(TLogAnalyzer& analyzer);
  ~TFrozenTables() { analyzer_.Tables.Thaw(); }
  TFrozenTables(const TFrozenTables&) = delete;
  TFrozenTables& operator=(const TFrozenTables&) = delete;

 private:
  TLogAnalyzer& analyzer_;
};

}  // namespace tarnbeck
