// Opening a stored report without windows, in steps that a face can run one by one (the desktop
// on worker threads, with progress and Cancel): read the definition, fetch the remote logs, set up
// the analyzer, load. OpenStoredReport runs them all in turn.
#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/fetch_remote_logs.h"
#include "base/filter_data.h"
#include "core/analyze_log.h"
#include "core/log_request.h"
#include "core/report_logs.h"
#include "net/net_observer.h"
#include "store/report_store.h"
#include "store/settings.h"

namespace tarnbeck {

TReportPeriod ReportPeriod(const TReportDefinition& report);
// Chooses the period in the definition; the fields of the other period kinds keep their values.
void SetReportPeriod(TReportDefinition& report, const TReportPeriod& period);

// An unsaved report of log files named by the user: no domain, the default page "index.html", the
// files (absolute paths, wildcards allowed) ticked in its local file list, no filters.
TReportDefinition AdHocReport(const std::vector<std::string>& logFiles);

// Step 1, on the thread that owns the store: finds the report by name (TarnbeckError "Can not find
// report" when it is not there) and leaves the store on it.
TReportDefinition ReadReportToOpen(TDM1& store, const std::string& name);
// The enabled filters of the report the store is on, in table order.
std::vector<TFilterData> EnabledFilters(TDM1& store);

// Step 2: the report's telnet script and downloads, when it has a domain. Returns the fetched
// files as file-list lines and the ticked files that could not be fetched. telnetIdleSeconds > 0
// ends a script whose server stays silent that long.
TFetchedLogs FetchReportLogs(const TReportDefinition& report, const std::string& programFolder,
                             const TMainSettings& settings, TNetObserver& remote, int telnetIdleSeconds);

// The one analyzer set-up: a new analyzer over the program's folder with the report's domain,
// default page, targets, period and filters and the settings' time zone and tracking choice.
// excludeOverride, when given, is the list of extensions left out instead of "GlobalExclude.txt".
std::unique_ptr<TLogAnalyzer> MakeReportAnalyzer(
    const TReportDefinition& report, std::vector<TFilterData> filters, const TMainSettings& settings,
    const std::string& programFolder, std::optional<std::vector<std::string>> excludeOverride = std::nullopt);

// The report's local file list plus the fetched lines; notFound (when given) receives each ticked
// path that matches no file.
TLogFileDataParam ReportFileList(const TReportDefinition& report, const std::vector<std::string>& fetchedLines,
                                 std::vector<std::string>* notFound = nullptr);

// The failure text of a ticked local path that matches no file.
std::string NoLogFileMatchesText(const std::string& path);

// Step 3 is LoadReportLogs (core/report_logs.h) with the analyzer and a stop token of the caller,
// then CheckLinesRecognised, so that no face shows reports of a store that holds nothing of those
// files.
// "no log lines recognised in ..." when lines were read and not one of them could be parsed (a file
// that is no log, such as a program), unless the load was interrupted; else empty.
std::string NoLinesRecognisedText(const TLogFileDataParam& files, const TLogAnalyzer& analyzer);
// Throws that text as a TarnbeckError when there is one.
void CheckLinesRecognised(const TLogFileDataParam& files, const TLogAnalyzer& analyzer);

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

// Every step in turn. With a remote observer the report's telnet script and downloads run first.
TOpenedReport OpenStoredReport(TDM1& store, const std::string& name, const std::string& programFolder,
                               const TMainSettings& settings, TLoadObserver& observer, TNetObserver* remote = nullptr,
                               int telnetIdleSeconds = 0, std::stop_token stop = {});

}  // namespace tarnbeck
