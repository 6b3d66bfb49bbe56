// The reports a command prints and how: --report, --page, --format, --locale and -o.
#pragma once

#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/filter_data.h"
#include "cli/options.h"
#include "core/log_request.h"
#include "store/settings.h"

namespace tarnbeck {
class TLogAnalyzer;
struct TReportAction;
}  // namespace tarnbeck

namespace tarnbeck::cli {

enum class TOutputFormat { Text, Csv, Json, Html, Rtf, Xls, Dashboard };

struct TPrintOptions {
  std::vector<const TReportAction*> Reports;  // empty: the General report
  std::string Page;                           // the Day Span report's page
  TOutputFormat Format = TOutputFormat::Text;
  bool FormatGiven = false;  // --format; else the -o file's extension chooses
  bool SystemLocale = true;
  std::string OutputFile;       // empty: standard output
  std::optional<size_t> Width;  // --width: characters per text line (0: no limit); none: the terminal's
  int LastDaysToShow = 31;      // days the Day Span report goes back
  bool ExcludeSearchFromReferrers = true;
  std::optional<TFilterData> Filter;  // --filter: the filtered log list
  bool Verbose = false;               // -v: the load summary shows the first lines left out
  std::string CreditAddress;          // the HTML export's credit link; empty: none
  std::stop_token Stop;               // Ctrl-C
};

// The report settings of the run: the Day Span's days and the referrer reports' search rule.
void ApplyReportSettings(const TMainSettings& settings, TPrintOptions& options);

// Takes the option when it is one of these (its value from args); false otherwise.
bool TakePrintOption(const std::string& option, TArgs& args, TPrintOptions& options);

// Runs each report on the loaded analyzer and writes them all; a text header may come first.
void PrintReports(TLogAnalyzer& analyzer, const TPrintOptions& options, TDateTime now, const std::string& textHeader);

int CatalogCommand(std::vector<std::string> args);

// The exit code after the reports of a load: kExitInterrupted, with a line on stderr that the
// reports cover the lines read so far, when Ctrl-C cut the load short; else 0.
int ReportInterruptedLoad(const TLogAnalyzer& analyzer);

}  // namespace tarnbeck::cli
