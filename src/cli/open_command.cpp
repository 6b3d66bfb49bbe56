// tarnbeck-cli open: opens a stored report, loads its logs and prints its reports.

#include <cstdio>

#include "app/tracking_switch.h"
#include "base/error.h"
#include "base/visible_text.h"
#include "cli/command_report.h"
#include "cli/commands.h"
#include "cli/interrupt_stop.h"
#include "cli/load_summary.h"
#include "cli/options.h"
#include "cli/report_printer.h"
#include "cli/setting_flags.h"
#include "store/settings.h"

namespace tarnbeck::cli {

int OpenCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  TPrintOptions print;
  std::string name;
  bool tracking = false;
  TSettingFlags flags;
  while (!args.Done()) {
    const std::string arg = args.Take();
    if (TakePrintOption(arg, args, print) || TakeSettingFlag(arg, args, flags)) continue;
    if (arg == "--tracking") {
      tracking = true;
      continue;
    }
    if (arg.rfind("--", 0) == 0) throw UsageError("unknown option " + arg);
    if (!name.empty()) throw UsageError("open takes one report name");
    name = arg;
  }
  if (name.empty()) throw UsageError("open needs a report name");

  TInterruptStop interrupt;
  TCommandReport command = OpenForCommand(context, name, TStoreAccess::ReadOnly, interrupt.Token(), flags);
  TOpenedReport& opened = command.Opened;
  const TMainSettings& settings = command.Settings;
  if (!opened.Loaded) {
    std::fprintf(stderr, "The report \"%s\" has no domain: nothing is loaded.\n",
                 VisibleText(opened.Report.Name).c_str());
    return 0;
  }
  TTrackingSwitch trackingSwitch(*opened.Analyzer);
  const std::vector<std::string> sites = TickedTrackSites(opened.Report.Track);
  if (tracking && !sites.empty()) trackingSwitch.Activate(sites);
  ApplyReportSettings(settings, print);
  print.CreditAddress = ReadProductUrl(command.Folder);
  // After an interrupted load the reports of the lines read so far are printed; another Ctrl-C
  // stops that too.
  interrupt.NextStage();
  print.Stop = interrupt.Token();
  // Files that hold no log line give no reports, as for analyze.
  const std::string unrecognised = NoLinesRecognisedText(opened.Files, *opened.Analyzer);
  if (unrecognised.empty())
    PrintReports(*opened.Analyzer, print, Now(),
                 LoadSummary(opened.Files, *opened.Analyzer, opened.LoadMs, print.Verbose));
  // The reports cover what could be read; a source that could not be is still a failure.
  for (const std::string& failure : opened.Failures) std::fprintf(stderr, "%s\n", VisibleText(failure).c_str());
  if (!unrecognised.empty()) throw TarnbeckError(unrecognised);
  const int interrupted = ReportInterruptedLoad(*opened.Analyzer);
  if (interrupted != 0) return interrupted;
  return opened.Failures.empty() ? 0 : 1;
}

}  // namespace tarnbeck::cli
