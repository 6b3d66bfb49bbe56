#include "app/open_report.h"

#include "app/fetch_remote_logs.h"
#include "base/error.h"
#include "core/file_list.h"
#include "store/memo_codec.h"

namespace tarnbeck {

TReportPeriod ReportPeriod(const TReportDefinition& report) {
  TReportPeriod period;
  period.DateSelection = static_cast<uint8_t>(report.DateSelection >= 0 && report.DateSelection <= 3 ? report.DateSelection : 0);
  period.FromDate = report.FromDate;
  period.ToDate = report.ToDate;
  period.LastHoures = report.LastHoures;
  period.LastDays = report.LastDays;
  return period;
}

TOpenedReport OpenStoredReport(TDM1& store, const std::string& name, const std::string& programFolder,
                               const TMainSettings& settings, TLoadObserver& observer, TNetObserver* remote,
                               int telnetIdleSeconds) {
  if (!store.FindReport(name)) throw TarnbeckError("Can not find report \"" + name + "\"");
  TOpenedReport opened;
  opened.Report = store.ReadReport();
  std::vector<std::string> fileLines = ReadMemoLines(opened.Report.LogFiles);

  opened.Analyzer = std::make_unique<TLogAnalyzer>(programFolder);
  TLogAnalyzer& analyzer = *opened.Analyzer;
  analyzer.SetTimeZone(settings.TimeZone);
  analyzer.Domain = opened.Report.Domain;
  analyzer.DefaultPage = opened.Report.DefaultPage;
  analyzer.SkipSingleHitTracking = settings.NotIncludeSingleTracking;
  analyzer.ReportTargets = opened.Report.Targets;
  analyzer.Tables.LoadTargets(analyzer.ReportTargets);
  if (remote && !opened.Report.Domain.empty()) {
    TRemoteLimits limits;
    limits.TelnetPort = settings.TelnetPort;
    limits.TelnetIdleSeconds = telnetIdleSeconds;
    TFetchedLogs fetched = FetchRemoteLogs(opened.Report, programFolder, limits, *remote);
    fileLines.insert(fileLines.end(), fetched.Files.begin(), fetched.Files.end());
    opened.Failures = std::move(fetched.Failures);
  }
  std::vector<std::string> notFound;
  opened.Files = BuildLogFileList(fileLines, &notFound);
  if (opened.Report.Domain.empty()) return opened;
  for (const std::string& path : notFound) opened.Failures.push_back("No log file matches \"" + path + "\".");

  analyzer.Period = ReportPeriod(opened.Report);
  for (const TFilterRow& row : store.ReportFilters())
    if (row.Enabled) analyzer.ReportFilters.push_back(row.Filter);
  opened.LoadMs = LoadReportLogs(analyzer, opened.Files, observer);
  opened.Loaded = true;
  return opened;
}

}  // namespace tarnbeck
