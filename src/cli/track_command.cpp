// tarnbeck-cli track: the report's list of tracked referring sites, with their referral counts.
#include <algorithm>
#include <cstdio>

#include "app/open_report.h"
#include "app/program_folder.h"
#include "app/program_store.h"
#include "base/error.h"
#include "base/visible_text.h"
#include "cli/command_report.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/tracking.h"
#include "store/memo_codec.h"
#include "store/settings.h"

namespace tarnbeck::cli {

int TrackCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  if (args.Done()) throw UsageError("track needs list, add, remove, tick or untick");
  const std::string verb = args.Take();
  if (args.Done()) throw UsageError("track " + verb + " needs a report name");
  const std::string name = args.Take();
  const std::string folder = ProgramFolder(context.ExecutablePath);
  TProgramStore program(folder, verb == "list" ? TStoreAccess::ReadOnly : TStoreAccess::ReadWrite);
  TDM1& store = program.Store();
  if (!store.FindReport(name)) throw TarnbeckError("No report named \"" + name + "\".");

  if (verb == "list") {
    if (!args.Done()) throw UsageError("track list takes only the report name");
    const TCommandReport command = OpenForCommand(context, name, TStoreAccess::ReadOnly);
    const TOpenedReport& opened = command.Opened;
    std::vector<TFlaggedEntry> sites = ReadFlaggedMemo(opened.Report.Track);
    TTrackDataArray counts;
    for (const TFlaggedEntry& site : sites) counts.push_back({site.Text, 0});
    CountTrackHits(*opened.Analyzer, counts);
    for (size_t i = 0; i < sites.size(); ++i) {
      const std::string count = counts[i].Count > 0 ? std::to_string(counts[i].Count) : "";
      std::printf("[%c] %-40s %s\n", sites[i].Active ? 'x' : ' ', VisibleText(sites[i].Text).c_str(), count.c_str());
    }
    return 0;
  }

  if (args.Done()) throw UsageError("track " + verb + " needs a site text");
  const std::string site = args.Take();
  if (!args.Done()) throw UsageError("unexpected argument " + args.Peek());
  TReportDefinition report = store.ReadReport();
  std::vector<TFlaggedEntry> sites = ReadFlaggedMemo(report.Track);
  auto found = std::find_if(sites.begin(), sites.end(), [&](const TFlaggedEntry& entry) { return entry.Text == site; });
  if (verb == "add") {
    if (site.empty()) throw UsageError("a site text is not empty");
    sites.push_back({false, site});
  } else if (found == sites.end()) {
    throw TarnbeckError("The report tracks no site \"" + site + "\".");
  } else if (verb == "remove") {
    sites.erase(found);
  } else if (verb == "tick" || verb == "untick") {
    found->Active = verb == "tick";
  } else {
    throw UsageError("unknown track command \"" + verb + "\"");
  }
  report.Track = WriteFlaggedMemo(sites);
  store.WriteReport(report);
  return 0;
}

}  // namespace tarnbeck::cli
