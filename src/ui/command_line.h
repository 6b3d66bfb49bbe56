// The desktop program's command line: "?" shows the help message, R followed by a report name opens
// that report. Each parameter's kind is its first character in upper case; the rest change nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace tarnbeck {

struct TCommandStep {
  enum TKind { kShowHelp, kOpenReport };
  TKind Kind;
  std::string ReportName;  // kOpenReport: the name as typed, blanks at both ends removed
};

// The steps of the parameters (the program's name not included), first to last.
std::vector<TCommandStep> ReadCommandLine(const QStringList& parameters);

// The information message of "?".
QString CommandLineHelpText();

}  // namespace tarnbeck
