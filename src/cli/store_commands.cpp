// tarnbeck-cli reports, filters and options: the report definitions and settings of the program's
// folder, with the validation the report settings dialog applies.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/filter_summary.h"
#include "app/open_report.h"
#include "app/program_folder.h"
#include "app/program_store.h"
#include "app/report_names.h"
#include "app/report_summary.h"
#include "base/error.h"
#include "base/locale.h"
#include "base/visible_text.h"
#include "cli/commands.h"
#include "cli/filter_options.h"
#include "cli/listing.h"
#include "cli/options.h"
#include "cli/remote_options.h"
#include "core/diverse.h"
#include "store/memo_codec.h"
#include "store/settings.h"

namespace tarnbeck::cli {
namespace {

// Applied to report names on entry as well as to stored values, so a name typed with stray blanks
// still finds its report.
std::string Trimmed(const std::string& text) { return std::string(Trim(text)); }

// Success leaves the store on the report found. ReadReport, UpdateReport, CopyReport, DeleteReport
// and ReportFilters take no name and work on that report, so this call has to come before them.
void FindOrFail(TDM1& store, const std::string& name) {
  if (!store.FindReport(name)) throw TarnbeckError("No report named \"" + name + "\".");
}

// The options of reports add and edit as edits of the report; what is not given stays as it is.
TReportEdits ReportOptions(TArgs& args, bool allowRename) {
  using R = TReportDefinition;
  // The edits keep the order of the command line, so of two --domain options the later one wins.
  // No report is touched until every option has been parsed.
  TReportEdits edits;
  std::vector<TFlaggedEntry> logs;
  std::vector<std::string> targets;
  bool logsGiven = false;
  bool targetsGiven = false;
  TRemoteLists remote;
  while (!args.Done()) {
    const std::string option = args.Take();
    // Remote options are tried first. They may add to the edits directly or collect in remote,
    // which is turned into one edit after the loop.
    if (TakeRemoteOption(option, args, edits, remote)) continue;
    if (option == "--domain") {
      edits.push_back(SetText(&R::Domain, Trimmed(args.Value(option))));
    } else if (option == "--default-page") {
      edits.push_back(SetText(&R::DefaultPage, Trimmed(args.Value(option))));
    } else if (option == "--log") {
      // Stored as an absolute path, so that the report opens the same files from any folder.
      const std::string path = args.Value(option);
      // Each file is added as an active entry. With /srv/www as the current folder,
      // "../logs/a.log" is stored as "/srv/logs/a.log"; the cleaning works on the text alone, so
      // symbolic links stay unresolved. An empty value is kept empty instead of being passed to
      // absolute().
      logs.push_back({true, path.empty() ? path : std::filesystem::absolute(path).lexically_normal().string()});
      logsGiven = true;
    } else if (option == "--target") {
      targets.push_back(args.Value(option));
      targetsGiven = true;
    } else if (option == "--period") {
      // The period is parsed here, while the lambda is built, so a bad value fails before any edit
      // runs; the lambda only carries the result.
      edits.push_back([period = ParsePeriod(args.Value(option))](R& report) { SetReportPeriod(report, period); });
    } else if (option == "--name" && allowRename) {
      // Only edit may rename. For add the name is already given as an argument, and --name ends up
      // as an unknown option.
      edits.push_back(SetText(&R::Name, Trimmed(args.Value(option))));
    } else {
      throw UsageError("unknown option " + option);
    }
  }
  // The collected entries replace the whole stored list: two --log options leave a list of exactly
  // those two. The flag tells "not given" from a list, so that an edit without --log keeps the
  // files it had.
  if (logsGiven) edits.push_back(SetText(&R::LogFiles, WriteFlaggedMemo(logs)));
  if (targetsGiven) edits.push_back(SetText(&R::Targets, WriteMemoLines(targets)));
  // Captured by value, because the edits are run after this function has returned and its locals
  // are gone.
  edits.push_back([remote](R& report) { ApplyRemoteLists(remote, report); });
  return edits;
}

// Applies the edits and checks the outcome as the report settings dialog does.
void ApplyReportEdits(const TReportEdits& edits, TReportDefinition& report) {
  // The check comes after all edits because it looks at the outcome: domain and name may each be
  // new or left from before. A problem throws before InsertReport when adding, and from inside the
  // UpdateReport callback when editing.
  for (const TReportEdit& edit : edits) edit(report);
  const std::string problem = ValidateReportSettings(report.Domain, report.Name);
  if (!problem.empty()) throw TarnbeckError(problem);
}

void PrintFlaggedLines(const std::string& memo) {
  for (const TFlaggedEntry& entry : ReadFlaggedMemo(memo))
    std::printf("  [%c] %s\n", entry.Active ? 'x' : ' ', VisibleText(entry.Text).c_str());
}

void ListReports(TDM1& store, TListingFormat format) {
  // The rows pushed below have to give their cells in the order of these columns.
  TListing listing{{{"Report Name", "name", 30},
                    {"Domain", "domain", 30},
                    {"File size", "file_size", 12, true},
                    {"From - To Date", "dates"}},
                   {}};
  for (const TReportDefinition& report : store.ListReports()) {
    // Size and dates are worked out from all three file lists together: local, FTP and web. They
    // follow the system's locale, unlike the dates in PeriodText.
    const TReportSummary summary =
        SummarizeReportFiles(report.LogFiles, report.FTPFiles, report.WEBFiles, Locale::System());
    listing.Rows.push_back({report.Name, report.Domain, summary.SizeText, summary.DateText});
  }
  WriteListing(std::cout, listing, format);
}

// The result points into buffer or at a literal, so the caller has to keep buffer alive and
// unchanged while it uses the text.
const char* PeriodText(const TReportDefinition& report, std::string& buffer) {
  switch (report.DateSelection) {
    case kDatesFromTo:
      // The C locale keeps these dates the same whatever the user's regional settings are.
      buffer =
          "from " + ShortDateText(Locale::C(), report.FromDate) + " to " + ShortDateText(Locale::C(), report.ToDate);
      return buffer.c_str();
    case kDatesLastHours:
      buffer = "last " + std::to_string(report.LastHoures) + " hours";
      return buffer.c_str();
    case kDatesLastDays:
      buffer = "last " + std::to_string(report.LastDays) + " days";
      return buffer.c_str();
    // Takes every other selection, kDatesAll included, and leaves buffer untouched.
    default:
      return "all log data";
  }
}

// Prints the report that FindOrFail has left the store on. Stored texts pass through VisibleText
// before they reach the terminal, and of a password only whether it is set is told.
void ShowReport(TDM1& store) {
  const TReportDefinition report = store.ReadReport();
  // Declared out here because PeriodText may return a pointer into it, which has to last until the
  // printf is done.
  std::string period;
  std::printf("Name: %s\nDomain: %s\nDefault page: %s\nPeriod: %s\n", VisibleText(report.Name).c_str(),
              VisibleText(report.Domain).c_str(), VisibleText(report.DefaultPage).c_str(), PeriodText(report, period));
  std::printf("Log files:\n");
  PrintFlaggedLines(report.LogFiles);
  std::printf("Targets:\n");
  for (const std::string& target : ReadMemoLines(report.Targets)) std::printf("  %s\n", VisibleText(target).c_str());
  std::printf("FTP: %s user %s, password %s, download to %s\n", VisibleText(report.FTPSite).c_str(),
              VisibleText(report.FTPUserName).c_str(), report.FTPPassword.empty() ? "not set" : "set",
              VisibleText(report.FTPDownload).c_str());
  PrintFlaggedLines(report.FTPFiles);
  std::printf("HTTP: user %s, password %s, download to %s\n", VisibleText(report.WEBUsername).c_str(),
              report.WEBPassword.empty() ? "not set" : "set", VisibleText(report.WEBDownload).c_str());
  PrintFlaggedLines(report.WEBFiles);
  // Commands are not shown: a script often answers a password prompt.
  std::printf("Telnet: %s, %s\n", report.TelnetOptions & kTelnetActive ? "active" : "not active",
              report.TelnetOptions & kTelnetAutoClose ? "auto close" : "stays open");
  for (const TTelnetCommand& command : ReadTelnetMemo(report.TelnetCommands))
    std::printf("  prompt \"%s\"\n", VisibleText(command.Prompt).c_str());
  std::printf("Filters:\n");
  // Counts from 1 in the order of ReportFilters, as 'filters list' and FindFilterAt do, so a
  // number shown here can be given to filters edit or remove.
  int position = 1;
  for (const TFilterRow& row : store.ReportFilters())
    std::printf("  %d [%c] %s %s\n", position++, row.Enabled ? 'x' : ' ', row.Filter.Exclude ? "exclude" : "include",
                VisibleText(FilterSummary(row.Filter)).c_str());
}

// The report's filter at a 1-based position of its list; the store's filter cursor is left on it.
void FindFilterAt(TDM1& store, const std::string& position) {
  const std::vector<TFilterRow> rows = store.ReportFilters();
  size_t index = 0;
  try {
    // Text without a leading number and numbers too large for the type both throw, and both become
    // the usage error. A "-1" wraps to a huge value and is turned away by the range check below.
    index = std::stoul(position);
  } catch (const std::exception&) {
    throw UsageError("the filter is given by its position in 'filters list', not \"" + position + "\"");
  }
  // With three filters, 0 and 4 are refused and 3 picks rows[2]. Testing for 0 first matters,
  // since index - 1 would wrap around.
  if (index < 1 || index > rows.size())
    throw TarnbeckError("The report has no filter " + position + " (it has " + std::to_string(rows.size()) + ").");
  store.FindFilter(store.CurrentReportId(), rows[index - 1].FilterID);
}

// Each setting with its value, its default, the values it takes and what it does.
void PrintOptions(const TOptionSettings& options) {
  // A freshly made settings object supplies the Default column, so the defaults are not written
  // down a second time here.
  const TOptionSettings defaults;
  // All values are shown as int: the switches become 0 or 1, and the time zone goes through
  // TimeZoneSetting to get the single number that the options command accepts. Range owns its text
  // because some ranges are put together from the limits.
  const struct {
    const char* Key;
    int Value;
    int Default;
    std::string Range;
    const char* Meaning;
  } rows[] = {
      {"StopBuildTree", options.StopBuildTree, defaults.StopBuildTree,
       std::to_string(kStopBuildTreeRange.Min) + "-" + std::to_string(kStopBuildTreeRange.Max),
       "lines after which building the site tree stops"},
      {"LastDaysToShow", options.LastDaysToShow, defaults.LastDaysToShow,
       std::to_string(kLastDaysToShowRange.Min) + "-" + std::to_string(kLastDaysToShowRange.Max),
       "days the Day Span report goes back (analyze, open: --last-days)"},
      {"ExcludeSearshFromRef", options.ExcludeSearshFromRef ? 1 : 0, defaults.ExcludeSearshFromRef ? 1 : 0, "0 or 1",
       "1: search engines are left out of the referrer reports (--include-search-referrers)"},
      {"NotIncludeSingleTracking", options.NotIncludeSingleTracking ? 1 : 0, defaults.NotIncludeSingleTracking ? 1 : 0,
       "0 or 1", "1: tracking leaves out visits of a single hit"},
      {"TimeZone", TimeZoneSetting(options), TimeZoneSetting(defaults), "-100, 0, -12-12",
       "-100: each line's zone; 0: times as written; else hours of offset (--timezone)"},
  };
  // The widths 25, 7, 8 and 16 must match those of the row format below, or the columns no longer
  // line up.
  std::printf("%-25s %7s %8s  %-16s %s\n", "Key", "Value", "Default", "Range", "Meaning");
  for (const auto& row : rows)
    std::printf("%-25s %7d %8d  %-16s %s\n", row.Key, row.Value, row.Default, row.Range.c_str(), row.Meaning);
}

}  // namespace

// Takes the verb, opens the store, then handles list, which needs no report. All other verbs take
// a report name next, and show, edit, copy and delete first move the store to that report.
int ReportsCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  if (args.Done()) throw UsageError("reports needs list, show, add, edit, copy or delete");
  const std::string verb = args.Take();
  const std::string folder = ProgramFolderForRun(context.ExecutablePath);
  // Only the verbs named here open the store for reading alone; a new verb that does not write has
  // to be added to the condition.
  TProgramStore program(folder, verb == "list" || verb == "show" ? TStoreAccess::ReadOnly : TStoreAccess::ReadWrite);
  TDM1& store = program.Store();
  if (verb == "list") {
    TListingFormat format = TListingFormat::Text;
    while (!args.Done()) {
      const std::string option = args.Take();
      if (!TakeListingFormat(option, args, format)) throw UsageError("reports list takes only --format");
    }
    ListReports(store, format);
    return 0;
  }
  if (args.Done()) throw UsageError("reports " + verb + " needs a report name");
  const std::string name = Trimmed(args.Take());
  if (verb == "show") {
    FindOrFail(store, name);
    ShowReport(store);
  } else if (verb == "add") {
    // Name and default page are set before the options are applied, so --default-page can replace
    // "index.html" and the check sees the final name.
    TReportDefinition report;
    report.Name = name;
    report.DefaultPage = "index.html";
    ApplyReportEdits(ReportOptions(args, false), report);
    store.InsertReport(report);
  } else if (verb == "edit") {
    FindOrFail(store, name);
    // Parsed before UpdateReport is called, so a wrong option ends the command before the update
    // begins. The callback's reference stays valid because edits outlives the call.
    const TReportEdits edits = ReportOptions(args, true);
    store.UpdateReport([&edits](TReportDefinition& report) { ApplyReportEdits(edits, report); });
  } else if (verb == "copy") {
    FindOrFail(store, name);
    std::printf("%s\n", VisibleText(CopyReport(store)).c_str());
  } else if (verb == "delete") {
    FindOrFail(store, name);
    store.DeleteReport();
  } else {
    throw UsageError("unknown reports command \"" + verb + "\"");
  }
  return 0;
}

// The report is found first, since the filter calls work on the store's current report. list and
// add are finished before a position is asked for; the remaining verbs act on the filter that
// FindFilterAt leaves the cursor on.
int FiltersCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  if (args.Done()) throw UsageError("filters needs list, add, edit, remove, enable or disable");
  const std::string verb = args.Take();
  if (args.Done()) throw UsageError("filters " + verb + " needs a report name");
  TProgramStore program(ProgramFolderForRun(context.ExecutablePath),
                        verb == "list" ? TStoreAccess::ReadOnly : TStoreAccess::ReadWrite);
  TDM1& store = program.Store();
  FindOrFail(store, Trimmed(args.Take()));
  if (verb == "list") {
    int position = 1;
    for (const TFilterRow& row : store.ReportFilters())
      std::printf("%d [%c] %s %s\n", position++, row.Enabled ? 'x' : ' ', row.Filter.Exclude ? "exclude" : "include",
                  VisibleText(FilterSummary(row.Filter)).c_str());
    return 0;
  }
  if (verb == "add") {
    // The options are applied to a default filter, whereas edit applies them to the stored one, so
    // there conditions not mentioned can stay.
    TFilterData filter;
    ApplyFilterOptions(args, filter);
    store.WriteFilter(true, filter);
    return 0;
  }
  if (args.Done()) throw UsageError("filters " + verb + " needs the filter's position");
  FindFilterAt(store, args.Take());
  if (verb == "edit") {
    // The callback takes the options from args itself, hence the reference; the check for leftover
    // arguments has to come after it.
    store.UpdateFilter([&args](TFilterData& filter) { ApplyFilterOptions(args, filter); });
  } else if (verb == "remove") {
    store.DeleteFilter();
  } else if (verb == "enable" || verb == "disable") {
    store.WriteFilterEnabled(verb == "enable");
  } else {
    throw UsageError("unknown filters command \"" + verb + "\"");
  }
  if (!args.Done()) throw UsageError("unexpected argument " + args.Peek());
  return 0;
}

// Without arguments the settings are printed; with a key and a value that one setting is checked
// and written. Every refusal throws before WriteOptionSetting is reached.
int OptionsCommand(const TCommandContext& context, std::vector<std::string> argList) {
  const std::string folder = ProgramFolderForRun(context.ExecutablePath);
  if (argList.empty()) {
    PrintOptions(ReadOptionSettings(folder));
    return 0;
  }
  if (argList.size() != 2) throw UsageError("options takes nothing, or a KEY and a VALUE");
  // Wrapping the value in a TArgs lets IntValue do the number and range check, with the key
  // standing in for the option name.
  TArgs args({argList[1]});
  const std::string& key = argList[0];
  const std::string& option = key;
  int value = 0;
  if (key == "StopBuildTree") {
    value = args.IntValue(option, kStopBuildTreeRange.Min, kStopBuildTreeRange.Max);
  } else if (key == "LastDaysToShow") {
    value = args.IntValue(option, kLastDaysToShowRange.Min, kLastDaysToShowRange.Max);
  } else if (key == "ExcludeSearshFromRef" || key == "NotIncludeSingleTracking") {
    value = args.IntValue(option, 0, 1);
  } else if (key == "TimeZone") {
    value = args.IntValue(option, kTimeZoneFileOffset, kTimeZoneHoursRange.Max);
    // The range above spans everything from the file-offset value to the highest hour, including
    // numbers that mean nothing. A value such as -50 is refused here.
    if (!IsTimeZoneSetting(value)) throw UsageError("TimeZone takes -100, 0 or an hour offset from -12 to 12");
  } else {
    throw UsageError("unknown option key \"" + key +
                     "\" (StopBuildTree, LastDaysToShow, ExcludeSearshFromRef, NotIncludeSingleTracking, TimeZone)");
  }
  // Only the key given: another program may be changing the others.
  WriteOptionSetting(folder, key, value);
  return 0;
}

}  // namespace tarnbeck::cli
