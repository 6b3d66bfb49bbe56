#include "ui/command_line.h"

namespace tarnbeck {

std::vector<TCommandStep> ReadCommandLine(const QStringList& parameters) {
  std::vector<TCommandStep> steps;
  for (const QString& parameter : parameters) {
    if (parameter.isEmpty()) continue;
    const QChar kind = parameter.front().toUpper();
    if (kind == u'?') steps.push_back({TCommandStep::kShowHelp, {}});
    if (kind == u'R') steps.push_back({TCommandStep::kOpenReport, parameter.mid(1).trimmed().toStdString()});
  }
  return steps;
}

QString CommandLineHelpText() {
  return QStringLiteral(
      "Command line parameters:\n"
      "? = This help\n"
      "R\"<Name>\" = Start with report \"<Name>\"Q = quiet, don't show any errors if report can't be loaded");
}

}  // namespace tarnbeck
