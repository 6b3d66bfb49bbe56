#include "ui/command_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarnbeck {
namespace {

// An absolute path may name a file that is missing: the load then says so, as for a report's files.
// A relative one must name a file, so that a stray word is not taken for a log.
bool IsLogFile(const QString& parameter) { return parameter.startsWith(u'/') || QFileInfo(parameter).isFile(); }

}  // namespace

std::vector<TCommandStep> ReadCommandLine(const QStringList& parameters) {
  std::vector<TCommandStep> steps;
  for (const QString& parameter : parameters) {
    if (parameter.isEmpty()) continue;
    const QChar kind = parameter.front().toUpper();
    if (kind == u'?') {
      steps.push_back({TCommandStep::kShowHelp, {}, {}});
    } else if (kind == u'R') {
      steps.push_back({TCommandStep::kOpenReport, parameter.mid(1).trimmed().toStdString(), {}});
    } else if (IsLogFile(parameter)) {
      const QString path = QDir::cleanPath(QFileInfo(parameter).absoluteFilePath());
      steps.push_back({TCommandStep::kOpenLogFile, {}, QFile::encodeName(path).toStdString()});
    }
  }
  return steps;
}

QString CommandLineHelpText() {
  return QStringLiteral(
      "Command line parameters:\n"
      "? = This help\n"
      "R\"<Name>\" = Start with report \"<Name>\"Q = quiet, don't show any errors if report can't be loaded\n"
      "<Log file> ... = Open the log files as one unsaved report (write ./ before a file name that "
      "starts with R or ?)");
}

}  // namespace tarnbeck
