// The "Select Report" dialog: every stored report with a summary of its local log files, New, Edit,
// Delete and Copy, and the choice of the report to open. OK leaves the store on the chosen report and
// remembers its position in the list as the "Last" setting, which the next showing preselects.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "base/locale.h"
#include "ui/help_hook.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tarnbeck {

class TDM1;

class TfrmSelectReport : public QDialog {
  Q_OBJECT

 public:
  // The store must be open; the settings file ("Last") is the one of programFolder. Dates of the
  // summaries are written in the locale's short date.
  TfrmSelectReport(TDM1& store, std::string programFolder, const Locale& locale, QWidget* parent = nullptr);

  // The Help buttons of this dialog and of the report settings ask it for their topics; unset, they
  // do nothing.
  void SetHelpHook(THelpHook hook) { help_ = std::move(hook); }
  // The report chosen with OK; empty until then.
  const std::string& ChosenName() const { return chosen_; }

  // Closes with OK when the selected report is still stored; otherwise says "Can not find report"
  // and closes as cancelled.
  void accept() override;

 private:
  void FillList();
  void SelectName(const std::string& name);
  void UpdateButtons();
  // The selected row's report name; empty when no row is selected.
  std::string SelectedName() const;
  void NewReport();
  void EditSelected();
  void DeleteSelected();
  void CopySelected();

  TDM1& store_;
  const std::string programFolder_;
  const Locale locale_;
  THelpHook help_;
  std::string chosen_;

  QTreeWidget* lvSites_;
  QLabel* lblNoReports_;
  QPushButton* btnNew_;
  QPushButton* btnEdit_;
  QPushButton* btnDelete_;
  QPushButton* btnCopy_;
  QPushButton* btnOK_;
};

// Shows the dialog; the chosen report's name, or nothing when it was cancelled.
std::optional<std::string> SelectReport(TDM1& store, const std::string& programFolder, const Locale& locale,
                                        QWidget* parent = nullptr, THelpHook help = {});

}  // namespace tarnbeck
