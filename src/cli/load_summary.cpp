/*
 * Builds the text summary of a load from the file list and the analyzer's counters. LoadSummary
 * puts it together in a fixed order: files, lines read and skipped, byte counts cut, requests and
 * visits, and then the samples for verbose. It only reads its arguments and returns the text,
 * every line ended by a line break, so the caller decides where it goes. File names and log lines
 * pass through VisibleText, as they come from outside the program.
 */
#include "cli/load_summary.h"

#include <array>

#include "base/date_time.h"
#include "base/locale.h"
#include "base/visible_text.h"
#include "core/analyze_log.h"
#include "core/diverse.h"

namespace tarnbeck::cli {
namespace {

const char* FormatName(uint8_t code) {
  switch (code) {
    case kFormatNcsa:
      return "NCSA";
    case kFormatW3C:
      return "W3C";
    // Every code other than the two log formats is shown as compressed.
    default:
      return "compressed";
  }
}

const char* ReasonText(TLineSkip reason) {
  switch (reason) {
    case kLineMalformed:
      return "malformed";
    case kLineExcluded:
      return "excluded by extension";
    case kLineOutsidePeriod:
      return "outside the period";
    case kLineFiltered:
      return "excluded by a filter";
    case kLineKept:
      // A kept line has no reason for being skipped; it leaves the switch so that the function
      // still returns a text.
      break;
  }
  return "kept";
}

// A time of 0 or below counts as not set, so a file without times shows "- .. -".
std::string TimeOrDash(double time) { return time > 0 ? DateTimeText(Locale::C(), time) : "-"; }

std::string Count(int64_t value) { return std::to_string(value); }

}  // namespace

std::string LoadSummary(const TLogFileDataParam& files, const TLogAnalyzer& analyzer, long long loadMs, bool verbose) {
  std::string text = "Files:\n";
  for (const TLogFileData& file : files)
    text += "  " + VisibleText(file.FileName) + "  " + FormatName(file.FormatCode) + "  " +
            FormatByteSize(static_cast<double>(file.Size)) + "  " + TimeOrDash(file.FirstTime) + " .. " +
            TimeOrDash(file.LastTime) + "\n";
  const std::array<int64_t, kLineSkipReasons>& skipped = analyzer.SkippedLines;
  // Lines dropped by extension and by filter share one figure: 3 and 4 are printed as 7 excluded.
  // The verbose samples below tell the two apart.
  text += "Read " + Count(analyzer.LinesRead) + " lines, skipped " + Count(skipped[kLineMalformed]) + " malformed, " +
          Count(skipped[kLineExcluded] + skipped[kLineFiltered]) + " excluded (extension or filter), " +
          Count(skipped[kLineOutsidePeriod]) + " outside the period\n";
  // The line appears only when something was cut, so an ordinary load does not mention the limit.
  if (analyzer.BytesCutLines > 0) {
    const std::string most = std::to_string(kMostRequestBytes);
    text += Count(analyzer.BytesCutLines) + (analyzer.BytesCutLines == 1 ? " line" : " lines") +
            " had a byte count above " + most + " bytes, counted as " + most + "\n";
  }
  text += "Loaded " + std::to_string(analyzer.RequestCount) + " requests in " + std::to_string(analyzer.NextVisit) +
          " visits; load time " + std::to_string(loadMs) + "ms\n";
  // The heading depends on there being samples, so that it never stands alone.
  if (verbose && !analyzer.SkippedSamples.empty()) {
    text += "First lines skipped:\n";
    for (const TLogAnalyzer::TSkippedLine& line : analyzer.SkippedSamples)
      text += "  " + std::string(ReasonText(line.Reason)) + ": " + VisibleText(line.Text) + "\n";
  }
  if (verbose && !analyzer.BytesCutSamples.empty()) {
    text += "First lines with a byte count above " + std::to_string(kMostRequestBytes) + ":\n";
    for (const std::string& line : analyzer.BytesCutSamples) text += "  " + VisibleText(line) + "\n";
  }
  return text;
}

}  // namespace tarnbeck::cli
