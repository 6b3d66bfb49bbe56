/*
 * Freezes the tables before readying the matches, since both matches are made for the table
 * versions that the freeze settles.
 */
#include "core/reports/frozen_tables.h"

#include "core/reports/pool_memo.h"

namespace tarnbeck {

TFrozenTables::TFrozenTables(TLogAnalyzer& analyzer) : analyzer_(analyzer) {
  TClassificationTables& tables = analyzer.Tables;
  tables.Freeze(analyzer.Settings().ReportTargets);
  try {
    ReadyMatches(analyzer.SearchMatches, tables.SearchEnginesVersion, analyzer.ReferrerPool);
    ReadyMatches(analyzer.TargetMatches, tables.TargetsVersion, analyzer.UrlPool);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the thaw has to happen here.
    tables.Thaw();
    throw;
  }
}

}  // namespace tarnbeck
