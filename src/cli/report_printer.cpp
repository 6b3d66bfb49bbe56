#include "cli/report_printer.h"

#include <cstdio>
#include <iostream>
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
#include "cli/terminal_width.h"
#include "core/analyze_log.h"
#include "core/diverse.h"
#include "grid/chart_model.h"
#include "grid/grid_text_writer.h"
#include "grid/vr_tree.h"

namespace tarnbeck::cli {
namespace {

constexpr int kWidestTextLine = 100000;

std::vector<const TReportAction*> ChosenReports(const std::vector<std::string>& names, bool filtered) {
  std::vector<const TReportAction*> chosen;
  if (names.empty()) chosen.push_back(FindReportAction("actGeneral"));
  for (const std::string& name : names) {
    if (name == "all") {
      for (const TReportAction* action : ExportList())
        if (action->Available()) chosen.push_back(action);
      continue;
    }
    const TReportAction* action = FindReportAction(name);
    if (action == nullptr) throw UsageError("unknown report \"" + name + "\" (tarnbeck-cli catalog lists them)");
    if (name == "actFilterLogData" && !filtered) throw UsageError("the filtered log list is asked for with --filter");
    if (!action->Available()) throw TarnbeckError("The report \"" + name + "\" is not available yet.");
    chosen.push_back(action);
  }
  return chosen;
}

const char* FormatName(uint8_t code) {
  switch (code) {
    case kFormatNcsa:
      return "NCSA";
    case kFormatW3C:
      return "W3C";
    default:
      return "compressed";
  }
}

// The category and the caption, so that tables of the same caption ("Domains") differ.
std::string FullCaption(const TReportAction& action, const std::string& captionLine) {
  const std::string caption(Trim(captionLine));
  const std::string category = action.Category.Name;
  return category.empty() ? caption : category + " - " + caption;
}

std::string TimeOrDash(double time) { return time > 0 ? DateTimeText(Locale::C(), time) : "-"; }

// The file list and the load's figures, printed before the reports in text form.
}  // namespace

std::string LoadSummary(const TLogFileDataParam& files, const TLogAnalyzer& analyzer, long long loadMs) {
  std::string text = "Files:\n";
  for (const TLogFileData& file : files)
    text += "  " + VisibleText(file.FileName) + "  " + FormatName(file.FormatCode) + "  " +
            FormatByteSize(static_cast<double>(file.Size)) + "  " + TimeOrDash(file.FirstTime) + " .. " +
            TimeOrDash(file.LastTime) + "\n";
  text += "Loaded " + std::to_string(analyzer.RequestCount) + " requests in " + std::to_string(analyzer.NextVisit) +
          " visits; load time " + std::to_string(loadMs) + "ms\n";
  return text;
}

bool TakePrintOption(const std::string& option, TArgs& args, TPrintOptions& options) {
  if (option == "--report") {
    options.Reports.push_back(args.Value(option));
    ChosenReports({options.Reports.back()}, false);  // refuses unknown names before anything is loaded
  } else if (option == "--page") {
    options.Page = args.Value(option);
  } else if (option == "--format") {
    const std::string format = args.Value(option);
    if (format == "text")
      options.Format = TOutputFormat::Text;
    else if (format == "csv")
      options.Format = TOutputFormat::Csv;
    else if (format == "json")
      options.Format = TOutputFormat::Json;
    else if (format == "html")
      options.Format = TOutputFormat::Html;
    else if (format == "rtf")
      options.Format = TOutputFormat::Rtf;
    else if (format == "xls")
      options.Format = TOutputFormat::Xls;
    else
      throw UsageError("--format takes text, csv, json, html, rtf or xls, not \"" + format + "\"");
  } else if (option == "--locale") {
    const std::string locale = args.Value(option);
    if (locale != "C" && locale != "system") throw UsageError("--locale takes C or system, not \"" + locale + "\"");
    options.SystemLocale = locale == "system";
  } else if (option == "--filter") {
    TArgs criteria(SplitArguments(args.Value(option)));
    options.Filter.emplace();
    ApplyFilterOptions(criteria, *options.Filter);
    options.Reports.push_back("actFilterLogData");
  } else if (option == "--width") {
    options.Width = static_cast<size_t>(args.IntValue(option, 0, kWidestTextLine));
  } else if (option == "-o" || option == "--output") {
    options.OutputFile = args.Value(option);
  } else {
    return false;
  }
  return true;
}

void PrintReports(TLogAnalyzer& analyzer, const TPrintOptions& options, TDateTime now, const std::string& textHeader) {
  const std::vector<const TReportAction*> reports = ChosenReports(options.Reports, options.Filter.has_value());
  for (const TReportAction* action : reports)
    if (action->Tag == kTagSiteNode && options.Page.empty())
      throw UsageError(std::string(action->Name) + " needs --page /path");

  TVrTree grid;
  grid.SetLocale(options.SystemLocale ? Locale::System() : Locale::C());
  AddReportFormats(grid);
  TChartModel chart;
  TReportFrame frame(grid, chart);
  const TReportContext context{now,
                               options.LastDaysToShow,
                               options.Page,
                               options.ExcludeSearchFromReferrers,
                               options.Filter ? &*options.Filter : nullptr,
                               options.Stop};

  if (options.Format == TOutputFormat::Html || options.Format == TOutputFormat::Rtf ||
      options.Format == TOutputFormat::Xls) {
    if (options.OutputFile.empty()) throw UsageError("--format html, rtf and xls write a document: give -o FILE");
    const TExportMode mode = options.Format == TOutputFormat::Html  ? kExportHtml
                             : options.Format == TOutputFormat::Rtf ? kExportRtf
                                                                    : kExportExcel;
    TReportDocument document(options.CreditAddress);
    ExportReports(frame, analyzer, context, document, reports, mode, options.OutputFile);
    return;
  }

  const size_t width = options.Width ? *options.Width : TerminalWidth();
  std::ostringstream out;
  if (options.Format == TOutputFormat::Text) out << textHeader;
  if (options.Format == TOutputFormat::Json) out << "[";
  for (size_t i = 0; i < reports.size(); ++i) {
    const TReportAction& action = *reports[i];
    RunReport(action, frame, analyzer, context);
    switch (options.Format) {
      case TOutputFormat::Text:
        out << '\n';
        WriteTextTable(out, grid, FullCaption(action, frame.CaptionLine), width);
        break;
      case TOutputFormat::Csv:
        if (i > 0) out << "\r\n";
        WriteCsv(out, grid);
        break;
      case TOutputFormat::Json:
        out << (i > 0 ? ",\n" : "\n");
        WriteJson(out, grid, {action.Name, action.Caption, action.ReportCode});
        break;
      case TOutputFormat::Html:
      case TOutputFormat::Rtf:
      case TOutputFormat::Xls:
        break;  // documents are exported above
    }
  }
  if (options.Format == TOutputFormat::Json) out << "\n]\n";

  if (options.OutputFile.empty()) {
    std::cout << out.str() << std::flush;
    return;
  }
  TOutputFile file(options.OutputFile);
  file.Write(out.str());
  file.Commit();
}

int CatalogCommand(std::vector<std::string> argList) {
  if (!argList.empty()) throw UsageError("catalog takes no arguments");
  std::printf("%-28s %-15s %-27s %4s  %s\n", "Action", "Category", "Caption", "Code", "Available");
  for (const TReportAction& action : ReportCatalog())
    std::printf("%-28s %-15s %-27s %4d  %s\n", action.Name, action.Category.Name, action.Caption, action.ReportCode,
                action.Available() ? "yes" : "no");
  return 0;
}

int ReportInterruptedLoad(const TLogAnalyzer& analyzer) {
  if (!analyzer.Cancelled()) return 0;
  std::fprintf(stderr, "Load interrupted: the reports cover the lines read so far.\n");
  return kExitInterrupted;
}

}  // namespace tarnbeck::cli
