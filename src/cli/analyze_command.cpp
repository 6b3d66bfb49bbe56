// tarnbeck-cli analyze: loads log files as one report and prints the load totals.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/program_folder.h"
#include "base/error.h"
#include "base/locale.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/report_printer.h"
#include "cli/terminal_progress.h"
#include "core/analyze_log.h"
#include "core/diverse.h"
#include "core/file_list.h"
#include "core/report_logs.h"
#include "store/settings.h"

namespace tarnbeck::cli {
namespace {

TLogAnalyzer* gLoading = nullptr;

void OnInterrupt(int) {
  if (gLoading != nullptr) gLoading->Cancel();
}

}  // namespace

int AnalyzeCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  std::string domain;
  std::string defaultPage = "index.html";
  int timeZone = kTimeZoneFromFiles;
  TReportPeriod period;
  bool excludeSet = false;
  std::vector<std::string> excludes;
  std::vector<std::string> logs;
  TPrintOptions print;
  while (!args.Done()) {
    const std::string arg = args.Take();
    if (TakePrintOption(arg, args, print)) continue;
    if (arg == "--domain") {
      domain = args.Value(arg);
    } else if (arg == "--default-page") {
      defaultPage = args.Value(arg);
    } else if (arg == "--timezone") {
      timeZone = args.IntValue(arg, kTimeZoneFileOffset, kTimeZoneHoursRange.Max);
      if (!IsTimeZoneSetting(timeZone))
        throw UsageError("--timezone takes -100 (the zone of each line), 0 (the time as written) or -12 to 12 hours");
    } else if (arg == "--period") {
      period = ParsePeriod(args.Value(arg));
    } else if (arg == "--exclude-ext") {
      excludeSet = true;
      excludes = SplitList(args.Value(arg), ',');
    } else if (arg.rfind("--", 0) == 0) {
      throw UsageError("unknown option " + arg);
    } else {
      logs.push_back(arg);
    }
  }
  if (logs.empty()) throw UsageError("no log file given");

  TLogFileDataParam files;
  for (const std::string& log : logs) {
    TLogFileDataParam found = BuildLogFileList({"1" + log});
    if (found.empty()) {
      const bool exists = std::filesystem::exists(log);
      throw TarnbeckError(exists ? "\"" + log + "\" is not a log file" : "no log file matches \"" + log + "\"");
    }
    for (TLogFileData& file : found) files.push_back(std::move(file));
  }

  const std::string folder = ProgramFolder(context.ExecutablePath);
  print.CreditAddress = ReadProductUrl(folder);
  TLogAnalyzer analyzer(folder);
  analyzer.SetTimeZone(timeZone);
  analyzer.Domain = domain;
  analyzer.DefaultPage = defaultPage;
  analyzer.Period = period;
  analyzer.ExcludeOverrideSet = excludeSet;
  analyzer.ExcludeOverride = excludes;

  TTerminalProgress terminal;
  TLoadObserver silent;
  TLoadObserver& observer = isatty(STDERR_FILENO) ? terminal : silent;
  gLoading = &analyzer;
  std::signal(SIGINT, OnInterrupt);
  long long loadMs = 0;
  try {
    loadMs = LoadReportLogs(analyzer, files, observer);
  } catch (...) {
    gLoading = nullptr;
    throw;
  }
  gLoading = nullptr;
  std::signal(SIGINT, SIG_DFL);
  if (analyzer.Cancelled()) std::fprintf(stderr, "Load cancelled: the reports cover the lines read so far.\n");
  PrintReports(analyzer, print, Now(), LoadSummary(files, analyzer, loadMs));
  return 0;
}

}  // namespace tarnbeck::cli
