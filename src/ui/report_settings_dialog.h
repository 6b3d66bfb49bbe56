// The "Report Settings" dialog: one report definition on eight pages (General, Time period, Targets,
// Filters, Local Files, Telnet, FTP Files, WEB Files). OK validates the general fields and stores the
// report in one write; the filter buttons and the FTP and WEB options of a stored report are stored
// as they are used. Passwords are typed and shown masked.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "store/report_store.h"
#include "ui/help_hook.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace tarnbeck {

class TFilterListPage;
class TLocalFilesPage;
class TRemoteFilesPage;
class TTelnetPage;

enum class TReportSettingsMode { NewReport, ExistingReport };

// The pages in order; the order also chooses the Help topic.
enum TReportSettingsPage {
  kGeneralPage,
  kTimePeriodPage,
  kTargetsPage,
  kFiltersPage,
  kLocalFilesPage,
  kTelnetPage,
  kFtpFilesPage,
  kWebFilesPage
};

class TfrmRepSettings : public QDialog {
  Q_OBJECT

 public:
  // For an existing report the store must be on it. Blank download folders stand for the program's
  // downloads folder.
  TfrmRepSettings(TDM1& store, TReportSettingsMode mode, const std::string& programFolder, QWidget* parent = nullptr,
                  THelpHook help = {});
  ~TfrmRepSettings() override;

  // The report's name as OK stored it; empty until then.
  const std::string& StoredName() const { return storedName_; }

  // Validates; on success stores the report and closes with OK, otherwise says what is wrong, shows
  // the page of the field and focuses it.
  void accept() override;

 private:
  QWidget* GeneralPage();
  QWidget* TimePeriodPage();
  QWidget* TargetsPage();
  void ShowReport();
  void ShowLoginLines();
  TReportDefinition ReadControls() const;
  bool Store(const TReportDefinition& report);
  void Refuse(const QString& message, QWidget* field);
  void EditTarget(bool add);
  void EditFtpOptions();
  void EditWebOptions();
  // Stores the changed login of a stored report into its row at once.
  void StoreLogin(const TReportDefinition& login);

  TDM1& store_;
  const TReportSettingsMode mode_;
  THelpHook help_;
  TReportDefinition report_;  // as read, with the logins changed since
  std::string storedName_;

  QTabWidget* pages_;
  QLineEdit* edName_;
  QLineEdit* edDomain_;
  QLineEdit* edDefaultPage_;
  QRadioButton* rbAllData_;
  QRadioButton* rbFromTo_;
  QRadioButton* rbLastHours_;
  QRadioButton* rbLastDays_;
  QDateEdit* dtFrom_;
  QDateEdit* dtTo_;
  QSpinBox* seHours_;
  QSpinBox* seDays_;
  QTreeWidget* lvTargets_;
  TFilterListPage* filters_;
  TLocalFilesPage* localFiles_;
  TTelnetPage* telnet_;
  TRemoteFilesPage* ftpFiles_;
  TRemoteFilesPage* webFiles_;
};

// Shows the dialog; the name of the report stored by OK, nothing on Cancel.
std::optional<std::string> ShowReportSettings(TDM1& store, TReportSettingsMode mode, const std::string& programFolder,
                                              QWidget* parent = nullptr, THelpHook help = {});

}  // namespace tarnbeck
