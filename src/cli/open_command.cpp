// tarnbeck-cli open: opens a stored report, loads its logs and prints its reports.

#include <cstdio>

#include "base/visible_text.h"
#include "cli/command_report.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/report_printer.h"
#include "core/tracking.h"
#include "store/memo_codec.h"
#include "store/settings.h"

namespace tarnbeck::cli {

int OpenCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  TPrintOptions print;
  std::string name;
  bool tracking = false;
  while (!args.Done()) {
    const std::string arg = args.Take();
    if (TakePrintOption(arg, args, print)) continue;
    if (arg == "--tracking") {
      tracking = true;
      continue;
    }
    if (arg.rfind("--", 0) == 0) throw UsageError("unknown option " + arg);
    if (!name.empty()) throw UsageError("open takes one report name");
    name = arg;
  }
  if (name.empty()) throw UsageError("open needs a report name");

  TCommandReport command = OpenForCommand(context, name, TStoreAccess::ReadOnly);
  TOpenedReport& opened = command.Opened;
  const TMainSettings& settings = command.Settings;
  if (!opened.Loaded) {
    std::fprintf(stderr, "The report \"%s\" has no domain: nothing is loaded.\n", VisibleText(opened.Report.Name).c_str());
    return 0;
  }
  if (tracking) {
    // The store narrowed to the visitors of the ticked sites, as switching tracking on does.
    std::vector<std::string> sites;
    for (const TFlaggedEntry& site : ReadFlaggedMemo(opened.Report.Track))
      if (site.Active) sites.push_back(site.Text);
    if (!sites.empty()) {
      const std::string parked = ParkedStorePath(*opened.Analyzer);
      opened.Analyzer->SaveStore(parked);
      opened.Analyzer->LoadStore(parked, &sites);
    }
  }
  print.LastDaysToShow = settings.LastDaysToShow;
  print.CreditAddress = ReadProductUrl(command.Folder);
  print.ExcludeSearchFromReferrers = settings.ExcludeSearshFromRef;
  PrintReports(*opened.Analyzer, print, Now(), LoadSummary(opened.Files, *opened.Analyzer, opened.LoadMs));
  // The reports cover what could be read; a source that could not be is still a failure.
  for (const std::string& failure : opened.Failures) std::fprintf(stderr, "%s\n", VisibleText(failure).c_str());
  return opened.Failures.empty() ? 0 : 1;
}

}  // namespace tarnbeck::cli
