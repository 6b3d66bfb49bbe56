/*
 * Takes a stored or ad hoc report definition to a loaded analyzer. The definition supplies the
 * period, filters and targets for the analyzer, and its local file list, extended by the fetched
 * lines, supplies what is loaded. The store keeps a current report, so the filters have to be read
 * after ReadReportToOpen and before the store moves on. OpenStoredReport runs this chain and
 * gathers problems with single sources as texts, whereas a report that is not found ends it with
 * an exception.
 */
#include "app/open_report.h"

#include "app/fetch_remote_logs.h"
#include "base/error.h"
#include "core/file_list.h"
#include "store/memo_codec.h"

namespace tarnbeck {

TReportPeriod ReportPeriod(const TReportDefinition& report) {
  TReportPeriod period;
  // A stored value out of range keeps all dates.
  period.DateSelection = report.DateSelection >= kDatesAll && report.DateSelection <= kDatesLastDays
                             ? static_cast<TDateSelection>(report.DateSelection)
                             : kDatesAll;
  period.FromDate = report.FromDate;
  period.ToDate = report.ToDate;
  period.LastHoures = report.LastHoures;
  period.LastDays = report.LastDays;
  return period;
}

void SetReportPeriod(TReportDefinition& report, const TReportPeriod& period) {
  report.DateSelection = period.DateSelection;
  // Only the fields of the chosen kind are written. Choosing the last days, for example, leaves
  // the stored from and to dates ready for a later switch back.
  if (period.DateSelection == kDatesFromTo) {
    report.FromDate = period.FromDate;
    report.ToDate = period.ToDate;
  }
  if (period.DateSelection == kDatesLastHours) report.LastHoures = period.LastHoures;
  if (period.DateSelection == kDatesLastDays) report.LastDays = period.LastDays;
}

TReportDefinition AdHocReport(const std::vector<std::string>& logFiles) {
  TReportDefinition report;
  report.DefaultPage = "index.html";
  std::vector<TFlaggedEntry> entries;
  entries.reserve(logFiles.size());
  for (const std::string& path : logFiles) entries.push_back({true, path});
  // The paths go through the same memo format as a stored report, so ReportFileList reads both
  // kinds alike.
  report.LogFiles = WriteFlaggedMemo(entries);
  return report;
}

TReportDefinition ReadReportToOpen(TDM1& store, const std::string& name) {
  // FindReport also positions the store, and ReadReport then reads the report it stands on.
  if (!store.FindReport(name)) throw TarnbeckError("Can not find report \"" + name + "\"");
  return store.ReadReport();
}

std::vector<TFilterData> EnabledFilters(TDM1& store) {
  std::vector<TFilterData> filters;
  for (const TFilterRow& row : store.ReportFilters())
    if (row.Enabled) filters.push_back(row.Filter);
  return filters;
}

TFetchedLogs FetchReportLogs(const TReportDefinition& report, const std::string& programFolder,
                             const TMainSettings& settings, TNetObserver& remote, int telnetIdleSeconds) {
  // An ad hoc report has no domain and so never reaches the network.
  if (report.Domain.empty()) return {};
  const TRemoteLimits limits{settings.Network, telnetIdleSeconds};
  return FetchRemoteLogs(report, programFolder, limits, remote);
}

std::unique_ptr<TLogAnalyzer> MakeReportAnalyzer(const TReportDefinition& report, std::vector<TFilterData> filters,
                                                 const TMainSettings& settings, const std::string& programFolder,
                                                 std::optional<std::vector<std::string>> excludeOverride) {
  TLoadSettings load;
  load.TimeZone = settings.TimeZone;
  load.Domain = report.Domain;
  load.DefaultPage = report.DefaultPage;
  load.ReportTargets = report.Targets;
  load.SkipSingleHitTracking = settings.NotIncludeSingleTracking;
  load.Period = ReportPeriod(report);
  load.ReportFilters = std::move(filters);
  load.ExcludeOverride = std::move(excludeOverride);
  auto analyzer = std::make_unique<TLogAnalyzer>(programFolder, std::move(load));
  // The targets are taken from the analyzer's own settings because load has been moved from by
  // now. They are in place before the caller starts to load.
  analyzer->Tables.LoadTargets(analyzer->Settings().ReportTargets);
  return analyzer;
}

TLogFileDataParam ReportFileList(const TReportDefinition& report, const std::vector<std::string>& fetchedLines,
                                 std::vector<std::string>* notFound) {
  std::vector<std::string> lines = ReadMemoLines(report.LogFiles);
  // Fetched lines have the form of ticked list lines, so they can simply follow the local ones,
  // and wildcards and missing files are handled in one place.
  lines.insert(lines.end(), fetchedLines.begin(), fetchedLines.end());
  return BuildLogFileList(lines, notFound);
}

std::string NoLinesRecognisedText(const TLogFileDataParam& files, const TLogAnalyzer& analyzer) {
  // One recognised line is enough to accept the load: 120 malformed lines out of 120 give the
  // text, 119 out of 120 do not. Empty logs, with no lines read, and cancelled loads prove nothing
  // about the format and give no text.
  if (analyzer.Cancelled() || analyzer.LinesRead == 0 || analyzer.SkippedLines[kLineMalformed] < analyzer.LinesRead)
    return "";
  std::string names;
  for (const TLogFileData& file : files) names += (names.empty() ? "" : ", ") + file.FileName;
  return "no log lines recognised in " + names;
}

void CheckLinesRecognised(const TLogFileDataParam& files, const TLogAnalyzer& analyzer) {
  if (const std::string text = NoLinesRecognisedText(files, analyzer); !text.empty()) throw TarnbeckError(text);
}

std::string NoLogFileMatchesText(const std::string& path) { return "No log file matches \"" + path + "\"."; }

TOpenedReport OpenStoredReport(TDM1& store, const std::string& name, const std::string& programFolder,
                               const TMainSettings& settings, TLoadObserver& observer, TNetObserver* remote,
                               int telnetIdleSeconds, std::stop_token stop) {
  TOpenedReport opened;
  opened.Report = ReadReportToOpen(store, name);
  // EnabledFilters depends on the line above having left the store on this report.
  opened.Analyzer = MakeReportAnalyzer(opened.Report, EnabledFilters(store), settings, programFolder);
  TFetchedLogs fetched;
  if (remote != nullptr) fetched = FetchReportLogs(opened.Report, programFolder, settings, *remote, telnetIdleSeconds);
  // Download failures come first in the list; unmatched local paths are added behind them.
  opened.Failures = std::move(fetched.Failures);
  std::vector<std::string> notFound;
  // This has to wait for the downloads, since the fetched files become part of the list.
  opened.Files = ReportFileList(opened.Report, fetched.Files, &notFound);
  // Without a domain the caller still gets the definition, the file list and a prepared analyzer,
  // but Loaded stays false and unmatched paths are not reported.
  if (opened.Report.Domain.empty()) return opened;
  for (const std::string& path : notFound) opened.Failures.push_back(NoLogFileMatchesText(path));
  // A stop request reaches only this load; the steps before it do not look at the token.
  opened.LoadMs = LoadReportLogs(*opened.Analyzer, opened.Files, observer, stop);
  opened.Loaded = true;
  return opened;
}

}  // namespace tarnbeck
