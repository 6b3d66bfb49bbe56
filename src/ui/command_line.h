// The desktop program's command line: "?" shows the help message, R followed by a report name opens
// that report. Each parameter's kind is its first character in upper case; the rest change nothing.
// A parameter of no known kind that is an absolute path, or a relative path naming an existing file,
// is a log file: the log files given open together as one unsaved report (the file manager passes
// the files it opens as absolute paths).
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace tarnbeck {

struct TCommandStep {
  enum TKind { kShowHelp, kOpenReport, kOpenLogFile };
  TKind Kind;
  std::string ReportName;  // kOpenReport: the name as typed, blanks at both ends removed
  std::string LogFile;     // kOpenLogFile: the absolute path
};

// The steps of the parameters (the program's name not included), first to last. Relative paths are
// taken from the current folder.
std::vector<TCommandStep> ReadCommandLine(const QStringList& parameters);

// The information message of "?".
QString CommandLineHelpText();

}  // namespace tarnbeck
