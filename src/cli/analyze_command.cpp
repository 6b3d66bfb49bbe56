// tarnbeck-cli analyze: loads log files as one report and prints the load totals.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/program_folder.h"
#include "base/error.h"
#include "base/locale.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/report_printer.h"
#include "core/analyze_log.h"
#include "core/diverse.h"
#include "core/file_list.h"
#include "core/report_logs.h"

namespace tarnbeck::cli {
namespace {

TLogAnalyzer* gLoading = nullptr;

void OnInterrupt(int) {
  if (gLoading != nullptr) gLoading->Cancel();
}

bool ParseDay(const std::string& text, double& day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  try {
    return TryEncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)), day);
  } catch (const std::exception&) {
    return false;
  }
}

TReportPeriod ParsePeriod(const std::string& text) {
  TReportPeriod period;
  const auto count = [&](const std::string& value) {
    try {
      size_t used = 0;
      const int n = std::stoi(value, &used);
      if (used == value.size() && n >= 0) return n;
    } catch (const std::exception&) {
    }
    throw UsageError("--period: \"" + value + "\" is not a whole number");
  };
  if (text == "all") return period;
  if (text.rfind("hours:", 0) == 0) {
    period.DateSelection = 2;
    period.LastHoures = count(text.substr(6));
    return period;
  }
  if (text.rfind("days:", 0) == 0) {
    period.DateSelection = 3;
    period.LastDays = count(text.substr(5));
    return period;
  }
  if (text.size() == 29 && text.rfind("from:", 0) == 0 && text.substr(15, 4) == ":to:" &&
      ParseDay(text.substr(5, 10), period.FromDate) && ParseDay(text.substr(19, 10), period.ToDate)) {
    period.DateSelection = 1;
    return period;
  }
  throw UsageError("--period takes all, hours:N, days:N or from:YYYY-MM-DD:to:YYYY-MM-DD, not \"" + text + "\"");
}

// A progress line on the terminal, redrawn in place.
class TTerminalProgress : public TLoadObserver, public TProgressSink {
 public:
  void FileText(const std::string& text) override { text_ = text; Draw(0); }
  TProgressSink* Progress() override { return this; }
  void FileDone() override { std::fprintf(stderr, "\r\033[K"); }
  void SetMax(int max) override { max_ = max > 0 ? max : 1; }
  void SetPosition(int position) override { Draw(position); }

 private:
  void Draw(int position) {
    std::fprintf(stderr, "\r\033[K%s %3d%%", text_.c_str(), position * 100 / max_);
    std::fflush(stderr);
  }
  std::string text_;
  int max_ = 25;
};

const char* FormatName(uint8_t code) {
  switch (code) {
    case kFormatNcsa: return "NCSA";
    case kFormatW3C: return "W3C";
    default: return "compressed";
  }
}

std::string TimeOrDash(double time) { return time > 0 ? DateTimeText(Locale::C(), time) : "-"; }

// The file list and the load's figures, printed before the reports in text form.
std::string LoadSummary(const TLogFileDataParam& files, const TLogAnalyzer& analyzer, long long loadMs) {
  std::string text = "Files:\n";
  for (const TLogFileData& file : files)
    text += "  " + file.FileName + "  " + FormatName(file.FormatCode) + "  " +
            FormatByteSize(static_cast<double>(file.Size)) + "  " + TimeOrDash(file.FirstTime) + " .. " +
            TimeOrDash(file.LastTime) + "\n";
  text += "Loaded " + std::to_string(analyzer.RequestCount) + " requests in " + std::to_string(analyzer.NextVisit) +
          " visits; load time " + std::to_string(loadMs) + "ms\n";
  return text;
}

}  // namespace

int AnalyzeCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  std::string domain;
  std::string defaultPage = "index.html";
  int timeZone = kTimeZoneFromFiles;
  TReportPeriod period;
  bool excludeSet = false;
  std::vector<std::string> excludes;
  std::vector<std::string> logs;
  TPrintOptions print;
  while (!args.Done()) {
    const std::string arg = args.Take();
    if (TakePrintOption(arg, args, print)) continue;
    if (arg == "--domain") {
      domain = args.Value(arg);
    } else if (arg == "--default-page") {
      defaultPage = args.Value(arg);
    } else if (arg == "--timezone") {
      timeZone = args.IntValue(arg, kTimeZoneFromFiles, 12);
      if (timeZone != kTimeZoneFromFiles && timeZone < -12)
        throw UsageError("--timezone takes -100 (the zone of each line), 0 (the time as written) or -12 to 12 hours");
    } else if (arg == "--period") {
      period = ParsePeriod(args.Value(arg));
    } else if (arg == "--exclude-ext") {
      excludeSet = true;
      excludes = SplitList(args.Value(arg), ',');
    } else if (arg.rfind("--", 0) == 0) {
      throw UsageError("unknown option " + arg);
    } else {
      logs.push_back(arg);
    }
  }
  if (logs.empty()) throw UsageError("no log file given");

  TLogFileDataParam files;
  for (const std::string& log : logs) {
    TLogFileDataParam found = BuildLogFileList({"1" + log});
    if (found.empty()) {
      const bool exists = std::filesystem::exists(log);
      throw TarnbeckError(exists ? "\"" + log + "\" is not a log file" : "no log file matches \"" + log + "\"");
    }
    for (TLogFileData& file : found) files.push_back(std::move(file));
  }

  TLogAnalyzer analyzer(ProgramFolder(context.ExecutablePath));
  analyzer.SetTimeZone(timeZone);
  analyzer.Domain = domain;
  analyzer.DefaultPage = defaultPage;
  analyzer.Period = period;
  analyzer.ExcludeOverrideSet = excludeSet;
  analyzer.ExcludeOverride = excludes;

  TTerminalProgress terminal;
  TLoadObserver silent;
  TLoadObserver& observer = isatty(STDERR_FILENO) ? terminal : silent;
  gLoading = &analyzer;
  std::signal(SIGINT, OnInterrupt);
  long long loadMs = 0;
  try {
    loadMs = LoadReportLogs(analyzer, files, observer);
  } catch (...) {
    gLoading = nullptr;
    throw;
  }
  gLoading = nullptr;
  std::signal(SIGINT, SIG_DFL);
  if (analyzer.Cancelled()) std::fprintf(stderr, "Load cancelled: the reports cover the lines read so far.\n");
  PrintReports(analyzer, print, Now(), LoadSummary(files, analyzer, loadMs));
  return 0;
}

}  // namespace tarnbeck::cli
