// tarnbeck-cli open: opens a stored report, loads its logs and prints its reports.
#include <unistd.h>

#include <cstdio>

#include "app/open_report.h"
#include "app/program_folder.h"
#include "app/program_store.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/report_printer.h"
#include "cli/terminal_progress.h"
#include "store/settings.h"

namespace tarnbeck::cli {

int OpenCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  TPrintOptions print;
  std::string name;
  while (!args.Done()) {
    const std::string arg = args.Take();
    if (TakePrintOption(arg, args, print)) continue;
    if (arg.rfind("--", 0) == 0) throw UsageError("unknown option " + arg);
    if (!name.empty()) throw UsageError("open takes one report name");
    name = arg;
  }
  if (name.empty()) throw UsageError("open needs a report name");

  const std::string folder = ProgramFolder(context.ExecutablePath);
  TProgramStore program(folder);
  const TMainSettings settings = ReadSettings(folder);
  TTerminalProgress terminal;
  TLoadObserver silent;
  TLoadObserver& observer = isatty(STDERR_FILENO) ? static_cast<TLoadObserver&>(terminal) : silent;
  TOpenedReport opened = OpenStoredReport(program.Store(), name, folder, settings, observer);
  if (!opened.Loaded) {
    std::fprintf(stderr, "The report \"%s\" has no domain: nothing is loaded.\n", opened.Report.Name.c_str());
    return 0;
  }
  print.LastDaysToShow = settings.LastDaysToShow;
  print.ExcludeSearchFromReferrers = settings.ExcludeSearshFromRef;
  PrintReports(*opened.Analyzer, print, Now(), LoadSummary(opened.Files, *opened.Analyzer, opened.LoadMs));
  return 0;
}

}  // namespace tarnbeck::cli
