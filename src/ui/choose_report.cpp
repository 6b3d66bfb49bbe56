/*
 * Shows the stored reports' names in a list and returns the chosen one, or nothing when the list
 * is empty or the user cancels. The names are decoded for display only.
 */
#include "ui/choose_report.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

#include "ui/text_decode.h"

namespace tarnbeck {

std::optional<std::string> ChooseReport(QWidget* parent, TDM1& store) {
  const std::vector<TReportDefinition> reports = store.ListReports();
  if (reports.empty()) {
    QMessageBox::information(parent, QStringLiteral("Select Report"),
                             QStringLiteral("No report is stored yet. Create one with\n\n"
                                            "    tarnbeck-cli reports add NAME --domain DOMAIN --log 'FILES'\n\n"
                                            "and choose \"Select Report...\" again."));
    return std::nullopt;
  }
  QStringList names;
  for (const TReportDefinition& report : reports) names << DecodeText(report.Name);
  bool chosen = false;
  const QString name = QInputDialog::getItem(parent, QStringLiteral("Select Report"), QStringLiteral("&Report:"),
                                             names, 0, false, &chosen);
  if (!chosen) return std::nullopt;
  // The list is not editable, so the answer is one of its entries. Its position leads back to the
  // stored name, whose bytes may differ from the decoded text.
  return reports[static_cast<size_t>(names.indexOf(name))].Name;
}

}  // namespace tarnbeck
