// Opening a stored report without windows: its file list, an analyzer set up from the report and
// the settings, and its logs loaded with its enabled filters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/analyze_log.h"
#include "core/log_request.h"
#include "core/report_logs.h"
#include "net/net_observer.h"
#include "store/report_store.h"
#include "store/settings.h"

namespace tarnbeck {

struct TOpenedReport {
  TReportDefinition Report;
  TLogFileDataParam Files;
  std::unique_ptr<TLogAnalyzer> Analyzer;
  bool Loaded = false;  // a report without a domain is opened but not loaded
  long long LoadMs = 0;
  // One text per ticked source that could not be read: a download that failed, a log file line
  // that names no file. The rest is loaded all the same.
  std::vector<std::string> Failures;
};

TReportPeriod ReportPeriod(const TReportDefinition& report);

// Finds the report by name (TarnbeckError "Can not find report" when it is not there), leaves the
// store on it and loads its logs when it has a domain. With a remote observer, the report's telnet
// script and downloads run first and the fetched files join its file list; telnetIdleSeconds > 0
// ends a script whose server stays silent that long.
TOpenedReport OpenStoredReport(TDM1& store, const std::string& name, const std::string& programFolder,
                               const TMainSettings& settings, TLoadObserver& observer,
                               TNetObserver* remote = nullptr, int telnetIdleSeconds = 0);

}  // namespace tarnbeck
