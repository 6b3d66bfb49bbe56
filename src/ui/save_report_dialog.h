// The "Save as Named Report" dialog: keeps an unsaved report (log files opened without a report) by
// adding it to the report store under a name and a domain of the user's choice.
#pragma once

#include <QDialog>
#include <optional>

#include "store/report_store.h"
#include "ui/help_hook.h"

class QLineEdit;

namespace tarnbeck {

class TfrmSaveReport : public QDialog {
  Q_OBJECT

 public:
  // unsaved: the report to keep, its log files as absolute paths. The store must be open.
  TfrmSaveReport(TDM1& store, TReportDefinition unsaved, QWidget* parent = nullptr, const THelpHook& help = {});

  // The report as stored, with its name and domain; complete once the dialog closed with OK.
  const TReportDefinition& Report() const { return report_; }

  // Adds the report to the store and closes. A name that is empty, too long or taken, or a domain
  // that is missing or invalid, is told and the dialog stays open with that field focused.
  void accept() override;

 private:
  void Refuse(const QString& message, QLineEdit* field);

  TDM1& store_;
  TReportDefinition report_;
  QLineEdit* edName_;
  QLineEdit* edDomain_;
};

// Shows the dialog; the stored report when it was closed with OK, the store then being on it.
std::optional<TReportDefinition> SaveAsNamedReport(TDM1& store, const TReportDefinition& unsaved,
                                                   QWidget* parent = nullptr, const THelpHook& help = {});

}  // namespace tarnbeck
