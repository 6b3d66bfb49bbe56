/*
 * Runs the chosen reports over a loaded analyzer and writes them in one of seven formats.
 * TakePrintOption gathers the choices in TPrintOptions, and PrintReports checks them before the
 * first report runs. HTML, RTF, XLS and dashboard go as one document to ExportReports; text, CSV
 * and JSON are built in memory, report by report, and written at the end. The reports share one
 * grid and one frame, so each table has to be written before the next report runs. The catalog
 * listing and the exit code of an interrupted load are separate from this path.
 */
#include "cli/report_printer.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/export_reports.h"
#include "app/report_catalog.h"
#include "app/report_frame.h"
#include "app/run_report.h"
#include "base/error.h"
#include "base/locale.h"
#include "base/output_file.h"
#include "base/visible_text.h"
#include "cli/commands.h"
#include "cli/filter_options.h"
#include "cli/listing.h"
#include "cli/report_choice.h"
#include "cli/terminal_width.h"
#include "core/analyze_log.h"
#include "core/diverse.h"
#include "grid/chart_model.h"
#include "grid/grid_text_writer.h"
#include "grid/vr_tree.h"

namespace tarnbeck::cli {
namespace {

constexpr int kWidestTextLine = 100000;

// The reports to run, checked: the General report when none was named.
std::vector<const TReportAction*> ChosenReports(const std::vector<const TReportAction*>& named, bool filtered) {
  if (named.empty()) return {FindReportAction("actGeneral")};
  for (const TReportAction* action : named) {
    // --report can name this report without any criteria. --filter sets the criteria and adds the
    // report together, so it passes.
    if (std::string_view(action->Name) == "actFilterLogData" && !filtered)
      throw UsageError("the filtered log list is asked for with --filter");
    // Reports from --report were checked when the option was taken; the one that --filter adds is
    // checked only here.
    if (!action->Available())
      throw TarnbeckError("The report \"" + CategoryCaption(*action) + "\" is not available yet.");
  }
  return named;
}

// The export document a format writes; none for the formats printed report by report.
std::optional<TExportMode> DocumentMode(TOutputFormat format) {
  // A value here sends PrintReports to ExportReports; nullopt for text, CSV and JSON sends it on
  // to its own loop.
  switch (format) {
    case TOutputFormat::Html:
      return kExportHtml;
    case TOutputFormat::Rtf:
      return kExportRtf;
    case TOutputFormat::Xls:
      return kExportExcel;
    case TOutputFormat::Dashboard:
      return kExportDashboard;
    default:
      return std::nullopt;
  }
}

// The format a --format value or an -o file's extension names.
std::optional<TOutputFormat> FormatNamed(const std::string& name) {
  // The comparison is exact, so --format JSON is refused, while a file named A.JSON works because
  // FormatOfFile lowers the extension first.
  static const std::pair<const char*, TOutputFormat> kFormats[] = {
      {"text", TOutputFormat::Text}, {"txt", TOutputFormat::Text},  {"csv", TOutputFormat::Csv},
      {"json", TOutputFormat::Json}, {"html", TOutputFormat::Html}, {"htm", TOutputFormat::Html},
      {"rtf", TOutputFormat::Rtf},   {"xls", TOutputFormat::Xls},   {"dashboard", TOutputFormat::Dashboard}};
  for (const auto& [text, format] : kFormats)
    if (name == text) return format;
  return std::nullopt;
}

// The format the -o file's extension names (.json .csv .txt .html .rtf .xls), else text.
TOutputFormat FormatOfFile(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The extension includes its dot, which substr(1) removes; on an empty extension that call would
  // throw. A name ending in a bare dot gives an empty name, fits no format and falls back to text.
  const std::optional<TOutputFormat> named = extension.empty() ? std::nullopt : FormatNamed(extension.substr(1));
  return named && extension != ".text" ? *named : TOutputFormat::Text;
}

// The category and the caption, so that tables of the same caption ("Domains") differ.
std::string FullCaption(const TReportAction& action, const std::string& captionLine) {
  // The caption line is the one the frame holds after the run, so this has to be called after
  // RunReport.
  const std::string caption(Trim(captionLine));
  const std::string category = action.Category.Name;
  return category.empty() ? caption : category + " - " + caption;
}

}  // namespace

// PrintReports passes these two on to every report. Without this call the defaults of
// TPrintOptions apply.
void ApplyReportSettings(const TMainSettings& settings, TPrintOptions& options) {
  options.LastDaysToShow = settings.LastDaysToShow;
  options.ExcludeSearchFromReferrers = settings.ExcludeSearshFromRef;
}

// Reports add up in the order of the options; for options that hold one value, such as --format or
// -o, the last one given wins.
bool TakePrintOption(const std::string& option, TArgs& args, TPrintOptions& options) {
  if (option == "--report") {
    // Unknown names are refused before anything is loaded.
    for (const TReportAction* action : ResolveReportNames(args.Value(option))) {
      if (!action->Available())
        throw TarnbeckError("The report \"" + CategoryCaption(*action) + "\" is not available yet.");
      options.Reports.push_back(action);
    }
  } else if (option == "--page") {
    options.Page = args.Value(option);
  } else if (option == "--format") {
    const std::string format = args.Value(option);
    const std::optional<TOutputFormat> named = FormatNamed(format);
    if (!named) throw UsageError("--format takes text, csv, json, html, rtf, xls or dashboard, not \"" + format + "\"");
    options.Format = *named;
    // Remembered apart from Format because Text is also the default: only this flag stops the -o
    // file's extension from choosing.
    options.FormatGiven = true;
  } else if (option == "--locale") {
    const std::string locale = args.Value(option);
    if (locale != "C" && locale != "system") throw UsageError("--locale takes C or system, not \"" + locale + "\"");
    options.SystemLocale = locale == "system";
  } else if (option == "--filter") {
    // The value is a small command line of its own: it is split into words, with quotes keeping
    // blanks, and read through a second TArgs.
    TArgs criteria(SplitArguments(args.Value(option)));
    options.Filter.emplace();
    ApplyFilterOptions(criteria, *options.Filter);
    // The filtered list is queued like a named report, so it is printed at the place --filter has
    // among the --report options.
    options.Reports.push_back(FindReportAction("actFilterLogData"));
  } else if (option == "-v" || option == "--verbose") {
    options.Verbose = true;
  } else if (option == "--width") {
    options.Width = static_cast<size_t>(args.IntValue(option, 0, kWidestTextLine));
  } else if (option == "-o" || option == "--output") {
    options.OutputFile = args.Value(option);
  } else {
    return false;
  }
  return true;
}

void PrintReports(TLogAnalyzer& analyzer, const TPrintOptions& given, TDateTime now, const std::string& textHeader) {
  // A copy, since the format and the output file are filled in below.
  TPrintOptions options = given;
  std::error_code unreachable;  // then writing the file tells why
  if (!options.OutputFile.empty() && std::filesystem::is_directory(options.OutputFile, unreachable))
    throw TarnbeckError("-o names the folder \"" + options.OutputFile + "\": give the file to write, such as " +
                        (std::filesystem::path(options.OutputFile) / "report.html").string());
  // --format wins over the extension: -o a.csv with --format json writes JSON into a.csv.
  if (!options.FormatGiven && !options.OutputFile.empty()) options.Format = FormatOfFile(options.OutputFile);
  const std::vector<const TReportAction*> reports = ChosenReports(options.Reports, options.Filter.has_value());
  // Checked for the whole list first, so that a missing page is reported before any report has
  // run.
  for (const TReportAction* action : reports)
    if (action->Tag == kTagSiteNode && options.Page.empty())
      throw UsageError(std::string(action->Name) + " needs --page /path");

  TVrTree grid;
  grid.SetLocale(options.SystemLocale ? Locale::System() : Locale::C());
  AddReportFormats(grid);
  TChartModel chart;
  TReportFrame frame(grid, chart);
  // Holds a pointer into the local options, which therefore have to outlive the context. A null
  // pointer means that no filter was given.
  const TReportContext context{now,
                               options.LastDaysToShow,
                               options.Page,
                               options.ExcludeSearchFromReferrers,
                               options.Filter ? &*options.Filter : nullptr,
                               options.Stop};

  if (const std::optional<TExportMode> mode = DocumentMode(options.Format)) {
    // A document goes to standard output only when that is no terminal (a pipe or a file).
    if (options.OutputFile.empty() && isatty(STDOUT_FILENO))
      throw UsageError(
          "--format html, rtf, xls and dashboard write a document: give -o FILE or redirect standard output");
    // The export takes a path, so standard output is passed to it as a device file.
    if (options.OutputFile.empty()) options.OutputFile = "/dev/stdout";
    TReportDocument document(options.CreditAddress);
    ExportReports(frame, analyzer, context, document, reports, *mode, options.OutputFile);
    return;
  }

  // --width 0 is a given value and is kept; only a missing --width asks for the terminal's width.
  const size_t width = options.Width ? *options.Width : TerminalWidth();
  // Everything is gathered here first, so a report that throws midway leaves neither half a table
  // on standard output nor a changed output file.
  std::ostringstream out;
  if (options.Format == TOutputFormat::Text) out << textHeader;
  if (options.Format == TOutputFormat::Json) out << "[";
  for (size_t i = 0; i < reports.size(); ++i) {
    const TReportAction& action = *reports[i];
    // Fills the grid and sets the caption line and the note that the cases below read.
    RunReport(action, frame, analyzer, context);
    switch (options.Format) {
      case TOutputFormat::Text:
        out << '\n';
        WriteTextTable(out, grid, FullCaption(action, frame.CaptionLine), width);
        if (!frame.Note.empty()) out << VisibleText(frame.Note) << '\n';
        break;
      case TOutputFormat::Csv:
        // An empty line parts the tables. Two reports give a name line, a table, an empty line,
        // then the second name line and table; a single report gives the bare table.
        if (i > 0) out << "\r\n";
        // A line naming each table lets a reader split a file of several.
        if (reports.size() > 1) out << "# " << VisibleText(FullCaption(action, frame.CaptionLine)) << "\r\n";
        WriteCsv(out, grid);
        break;
      case TOutputFormat::Json:
        // The comma comes before each object but the first, so none is left after the last. A
        // single report still stands in an array.
        out << (i > 0 ? ",\n" : "\n");
        WriteJson(out, grid, {action.Name, action.Caption, action.ReportCode});
        break;
      case TOutputFormat::Html:
      case TOutputFormat::Rtf:
      case TOutputFormat::Xls:
      case TOutputFormat::Dashboard:
        // Not reached, because these formats returned above; they are listed so that the switch
        // names every format.
        break;  // documents are exported above
    }
    // CSV and JSON hold the table alone: the note goes to the reader of the terminal.
    if (options.Format != TOutputFormat::Text && !frame.Note.empty())
      std::fprintf(stderr, "%s\n", VisibleText(frame.Note).c_str());
  }
  if (options.Format == TOutputFormat::Json) out << "\n]\n";

  if (options.OutputFile.empty()) {
    std::cout << out.str() << std::flush;
    return;
  }
  // Opened only now, after all reports have run, so that a failed run leaves an earlier file of
  // this name as it was.
  TOutputFile file(options.OutputFile);
  file.Write(out.str());
  file.Commit();
}

int CatalogCommand(std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  TListingFormat format = TListingFormat::Text;
  while (!args.Done()) {
    const std::string option = args.Take();
    // Stray words end here too, as the catalog takes nothing but its format options.
    if (!TakeListingFormat(option, args, format)) throw UsageError("unknown option " + option);
  }
  // The rows below list their cells in the order of these columns, so a change to one needs the
  // same change to the other.
  TListing listing{{{"Action", "action", 28},
                    {"Category", "category", 15},
                    {"Caption", "caption", 27},
                    {"Code", "code", 4, true, TListingKind::Number},
                    {"Available", "available", 9, false, TListingKind::YesNo},
                    {"Category/Caption", "name"}},
                   {}};
  // Reports that are not available are listed as well, with "no" in their column.
  for (const TReportAction& action : ReportCatalog())
    listing.Rows.push_back({action.Name, action.Category.Name, action.Caption, std::to_string(action.ReportCode),
                            action.Available() ? "yes" : "no", CategoryCaption(action)});
  // The hint is for readers of the text table; in the other formats the output is the listing
  // alone.
  if (format == TListingFormat::Text)
    std::cout << "--report takes the action, the caption or Category/Caption, in any case; several with commas; or "
                 "all.\n";
  WriteListing(std::cout, listing, format);
  return 0;
}

int ReportInterruptedLoad(const TLogAnalyzer& analyzer) {
  if (!analyzer.Cancelled()) return 0;
  // Written to stderr, so that a redirected report is not mixed with it.
  std::fprintf(stderr, "Load interrupted: the reports cover the lines read so far.\n");
  return kExitInterrupted;
}

}  // namespace tarnbeck::cli
