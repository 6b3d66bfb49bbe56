// tarnbeck-cli track: the report's list of tracked referring sites, with their referral counts.
#include <cstdio>
#include <map>

#include "app/open_report.h"
#include "app/program_folder.h"
#include "app/program_store.h"
#include "app/tracking_switch.h"
#include "base/error.h"
#include "base/visible_text.h"
#include "cli/command_report.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "store/memo_codec.h"
#include "store/settings.h"

namespace tarnbeck::cli {

// The verb decides the access and the path: list loads the report and prints, while the others
// change the stored track list through one shared edit.
int TrackCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  if (args.Done()) throw UsageError("track needs list, add, remove, tick or untick");
  const std::string verb = args.Take();
  if (args.Done()) throw UsageError("track " + verb + " needs a report name");
  const std::string name = args.Take();
  const std::string folder = ProgramFolderForRun(context.ExecutablePath);
  TProgramStore program(folder, verb == "list" ? TStoreAccess::ReadOnly : TStoreAccess::ReadWrite);
  TDM1& store = program.Store();
  if (!store.FindReport(name)) throw TarnbeckError("No report named \"" + name + "\".");

  if (verb == "list") {
    if (!args.Done()) throw UsageError("track list takes only the report name");
    // The counts need an analyzer with the report's requests, which the store alone does not give,
    // so list opens the report by name.
    const TCommandReport command = OpenForCommand(context, name, TStoreAccess::ReadOnly);
    const TOpenedReport& opened = command.Opened;
    const std::vector<TFlaggedEntry> sites = ReadFlaggedMemo(opened.Report.Track);
    // Worked out from the same Track text as sites, so counts[i] belongs to sites[i].
    const std::vector<int32_t> counts = TrackSiteCounts(*opened.Analyzer, opened.Report.Track);
    for (size_t i = 0; i < sites.size(); ++i) {
      // A site without referrals gets a blank instead of 0.
      const std::string count = counts[i] > 0 ? std::to_string(counts[i]) : "";
      std::printf("[%c] %-40s %s\n", sites[i].Active ? 'x' : ' ', VisibleText(sites[i].Text).c_str(), count.c_str());
    }
    return 0;
  }

  if (args.Done()) throw UsageError("track " + verb + " needs a site text");
  const std::string site = args.Take();
  if (!args.Done()) throw UsageError("unexpected argument " + args.Peek());
  const std::map<std::string, TTrackEdit> edits = {{"add", TTrackEdit::Add},
                                                   {"remove", TTrackEdit::Remove},
                                                   {"tick", TTrackEdit::Tick},
                                                   {"untick", TTrackEdit::Untick}};
  const auto edit = edits.find(verb);
  // An unknown verb is refused before UpdateReport is called, so the callback can rely on edit
  // pointing at an entry.
  if (edit == edits.end()) throw UsageError("unknown track command \"" + verb + "\"");
  // The new list is made inside the callback from the report handed to it, not from a copy read
  // earlier.
  store.UpdateReport([&](TReportDefinition& report) {
    report.Track = EditTrackList(report.Track, {edit->second, site});
  });
  return 0;
}

}  // namespace tarnbeck::cli
