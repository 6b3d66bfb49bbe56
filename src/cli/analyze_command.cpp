// tarnbeck-cli analyze: loads log files as one report and prints the load totals.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/open_report.h"
#include "app/program_folder.h"
#include "base/error.h"
#include "base/locale.h"
#include "cli/commands.h"
#include "cli/interrupt_stop.h"
#include "cli/load_summary.h"
#include "cli/options.h"
#include "cli/report_printer.h"
#include "cli/setting_flags.h"
#include "cli/stream_logs.h"
#include "cli/terminal_progress.h"
#include "core/analyze_log.h"
#include "core/diverse.h"
#include "core/file_list.h"
#include "core/report_logs.h"
#include "store/settings.h"

namespace tarnbeck::cli {

int AnalyzeCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  // The files are read below rather than from the report's file list: they may be streams.
  TReportDefinition report = AdHocReport({});
  TSettingFlags flags;
  std::optional<std::vector<std::string>> excludes;
  std::vector<std::string> logs;
  TPrintOptions print;
  while (!args.Done()) {
    const std::string arg = args.Take();
    if (TakePrintOption(arg, args, print) || TakeSettingFlag(arg, args, flags)) continue;
    if (arg == "--domain") {
      report.Domain = args.Value(arg);
    } else if (arg == "--default-page") {
      report.DefaultPage = args.Value(arg);
    } else if (arg == "--period") {
      SetReportPeriod(report, ParsePeriod(args.Value(arg)));
    } else if (arg == "--exclude-ext") {
      excludes = SplitList(args.Value(arg), ',');
    } else if (arg.rfind("--", 0) == 0) {
      throw UsageError("unknown option " + arg);
    } else {
      logs.push_back(arg);
    }
  }
  if (logs.empty()) throw UsageError("no log file given");

  const std::string folder = ProgramFolderForRun(context.ExecutablePath);
  print.CreditAddress = ReadProductUrl(folder);
  // The settings file counts as for a stored report; the flags override it for this run.
  const TMainSettings settings = SettingsForRun(folder, flags);
  ApplyReportSettings(settings, print);
  const std::unique_ptr<TLogAnalyzer> made = MakeReportAnalyzer(report, {}, settings, folder, std::move(excludes));
  TLogAnalyzer& analyzer = *made;

  TInterruptStop interrupt;
  TStreamLogs streams(analyzer.DataDir);
  TLogFileDataParam files;
  for (const std::string& log : logs) {
    if (IsStreamLog(log)) {
      TLogFileData copy;
      if (!streams.Copy(log, interrupt.Token(), copy)) throw TCancelled();
      files.push_back(std::move(copy));
      continue;
    }
    TLogFileDataParam found = BuildLogFileList({"1" + log});
    if (found.empty()) {
      std::error_code error;
      const bool exists = std::filesystem::exists(log, error);
      if (error) throw TarnbeckError("cannot reach \"" + log + "\": " + error.message());
      throw TarnbeckError(exists ? "\"" + log + "\" is not a log file" : "no log file matches \"" + log + "\"");
    }
    for (TLogFileData& file : found) files.push_back(std::move(file));
  }

  TTerminalProgress terminal;
  TLoadObserver silent;
  TLoadObserver& observer = isatty(STDERR_FILENO) ? terminal : silent;
  const long long loadMs = LoadReportLogs(analyzer, files, observer, interrupt.Token());
  // After an interrupted load the reports of the lines read so far are printed; another Ctrl-C
  // stops that too.
  interrupt.NextStage();
  print.Stop = interrupt.Token();
  CheckLinesRecognised(streams.Shown(files), analyzer);
  PrintReports(analyzer, print, Now(), LoadSummary(streams.Shown(files), analyzer, loadMs, print.Verbose));
  return ReportInterruptedLoad(analyzer);
}

}  // namespace tarnbeck::cli
