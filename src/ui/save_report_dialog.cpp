/*
 * Gives an unsaved report a name and a domain and inserts it into the store as a new report.
 * SaveAsNamedReport passes the definition in, the constructor lists its log files, and accept
 * fills in the two fields, checks them and inserts the result. A refused entry leaves the dialog
 * open for another try.
 */
#include "ui/save_report_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

#include "app/report_names.h"
#include "store/memo_codec.h"
#include "ui/dialog_buttons.h"
#include "ui/settings_widgets.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

constexpr int kMaxDomainLength = 64;

QLineEdit* TextField(const char* objectName, int maxLength) {
  auto* field = new QLineEdit;
  field->setObjectName(QString::fromLatin1(objectName));
  field->setMaxLength(maxLength);
  field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 40);
  return field;
}

}  // namespace

TfrmSaveReport::TfrmSaveReport(TDM1& store, TReportDefinition unsaved, QWidget* parent, const THelpHook& help)
    : QDialog(parent), store_(store), report_(std::move(unsaved)) {
  setObjectName(QStringLiteral("frmSaveReport"));
  setWindowTitle(tr("Save as Named Report"));

  auto* intro =
      new QLabel(tr("The report will be listed in Select Report under its name and open these log files, "
                    "which stay where they are:"));
  intro->setWordWrap(true);
  auto* files = new QListWidget;
  files->setObjectName(QStringLiteral("lvLogFiles"));
  files->setAccessibleName(tr("Log files"));
  // The list is for reading only; the log files are stored just as they came in the definition.
  for (const TFlaggedEntry& entry : ReadFlaggedMemo(report_.LogFiles)) files->addItem(DecodeText(entry.Text));
  files->setMaximumHeight(files->fontMetrics().height() * 6);
  intro->setBuddy(files);

  edName_ = TextField("edName", static_cast<int>(kMaxReportNameLength));
  edDomain_ = TextField("edDomain", kMaxDomainLength);
  const QString domainHint = tr("In the format \"domain.com\" (exclude any \"www\")");
  edDomain_->setToolTip(domainHint);
  edDomain_->setAccessibleDescription(domainHint);
  auto* hint = new QLabel(domainHint);
  auto* form = new QFormLayout;
  form->addRow(BuddyLabel(tr("&Report name"), edName_), edName_);
  form->addRow(BuddyLabel(tr("&Domain name"), edDomain_), edDomain_);
  form->addRow(QString(), hint);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(files);
  layout->addLayout(form);
  layout->addWidget(DialogButtons(*this, help, QStringLiteral("GettingStarted")));
  edName_->setFocus();
}

// Selects the whole text as well, so that typing replaces the refused entry.
void TfrmSaveReport::Refuse(const QString& message, QLineEdit* field) {
  QMessageBox::critical(this, windowTitle(), message);
  field->setFocus();
  field->selectAll();
}

void TfrmSaveReport::accept() {
  TReportDefinition report = report_;
  // Trimming makes a name of blanks count as empty. The second argument is empty because neither
  // field was filled from stored text.
  report.Name = EncodeText(edName_->text().trimmed(), {});
  report.Domain = EncodeText(edDomain_->text().trimmed(), {});
  // Tested before the general check, so that a missing name puts the focus on the name field; what
  // the check below finds goes to the domain field.
  if (report.Name.empty()) {
    Refuse(tr("Please enter a name for the report."), edName_);
    return;
  }
  if (const std::string problem = ValidateReportSettings(report.Domain, report.Name); !problem.empty()) {
    Refuse(QString::fromStdString(problem), edDomain_);
    return;
  }
  try {
    store_.InsertReport(report);
  } catch (const std::exception& error) {
    // The store refuses a name that another report has or that is too long for it.
    Refuse(DecodeText(error.what()), edName_);
    return;
  }
  // Only after the insert has succeeded, so a refused attempt leaves report_ as it was given.
  report_ = std::move(report);
  QDialog::accept();
}

// The dialog works on its own copy, so unsaved does not change; the caller gets the stored
// definition as the result.
std::optional<TReportDefinition> SaveAsNamedReport(TDM1& store, const TReportDefinition& unsaved, QWidget* parent,
                                                   const THelpHook& help) {
  TfrmSaveReport dialog(store, unsaved, parent, help);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Report();
}

}  // namespace tarnbeck
