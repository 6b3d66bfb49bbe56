/*
 * Edits one report definition on a set of tabs and writes it back to the store. The constructor
 * reads the stored definition into report_, builds the pages, and lets ShowReport fill the
 * controls. OK goes the other way: accept has ReadControls lay the controls' values over a copy of
 * report_, checks the domain and name, and hands the result to Store. Logins have no control of
 * their own: they live in report_, change through StoreLogin, and reach the stored row with the OK
 * write too. So report_ must hold the current logins whenever ReadControls runs.
 */
#include "ui/report_settings_dialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/program_files.h"
#include "app/report_names.h"
#include "base/error.h"
#include "store/memo_codec.h"
#include "ui/dialog_buttons.h"
#include "ui/field_dialog.h"
#include "ui/file_pages.h"
#include "ui/filter_list_page.h"
#include "ui/flagged_list.h"
#include "ui/settings_widgets.h"
#include "ui/telnet_page.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

// Indexed by the current tab, so the entries must stand in the order of the addTab calls in the
// constructor. A tab added or moved there needs the same change here and in TReportSettingsPage.
const char* const kPageTopics[] = {"ReportSettingsGeneral",  "ReportSettingsTimePeriod", "ReportSettingsTarget",
                                   "ReportSettingsFilter",   "ReportSettingsLocalFiles", "ReportSettingsTelnet",
                                   "ReportSettingsFTPFiles", "ReportSettingsWEBFiles"};

// Day 0 of the date values, 30 December 1899.
const QDate kDayZero(1899, 12, 30);
// Holds the stored bytes of a list item beside its decoded text, so that ListTexts can give
// EncodeText both.
constexpr int kBytesRole = Qt::UserRole;

// The mask has the same eight characters for every password, so its length does not show. An empty
// password stays empty, which lets the user see that none is set.
QString Masked(const std::string& password) { return password.empty() ? QString() : QStringLiteral("********"); }

QLineEdit* TextField(const char* objectName, int maxLength) {
  auto* field = new QLineEdit;
  field->setObjectName(QString::fromLatin1(objectName));
  field->setMaxLength(maxLength);
  return field;
}

QRadioButton* Radio(const QString& text, const char* objectName) {
  auto* radio = new QRadioButton(text);
  radio->setObjectName(QString::fromLatin1(objectName));
  return radio;
}

QDateEdit* DateBox(const char* objectName, const QString& accessibleName) {
  auto* box = new QDateEdit;
  box->setObjectName(QString::fromLatin1(objectName));
  box->setAccessibleName(accessibleName);
  // The calendar starts its weeks on the first day of the user's locale.
  box->setCalendarPopup(true);
  box->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
  return box;
}

// The spin box clamps what it is given to 1 to 999, so a stored 1200 would show as 999.
QSpinBox* CountBox(const char* objectName, int preset) {
  auto* box = new QSpinBox;
  box->setObjectName(QString::fromLatin1(objectName));
  box->setRange(1, 999);
  box->setValue(preset);
  return box;
}

// Reads the items from top to bottom, so the order on screen is the order that is stored. Each
// text goes to EncodeText with the bytes the item was last set from.
std::vector<std::string> ListTexts(const QTreeWidget& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list.topLevelItem(i);
    texts.push_back(EncodeText(item->text(0), item->data(0, kBytesRole).toByteArray().toStdString()));
  }
  return texts;
}

// Text and bytes must be set together. Changing the text alone would leave ListTexts pairing it
// with the bytes of an earlier entry.
void SetItemText(QTreeWidgetItem& item, const std::string& text) {
  item.setText(0, DecodeText(text));
  item.setData(0, kBytesRole, QByteArray::fromStdString(text));
}

}  // namespace

TfrmRepSettings::TfrmRepSettings(TDM1& store, TReportSettingsMode mode, const std::string& programFolder,
                                 QWidget* parent, THelpHook help)
    : QDialog(parent), store_(store), mode_(mode), help_(std::move(help)) {
  setObjectName(QStringLiteral("frmRepSettings"));
  setWindowTitle(tr("Report Settings"));
  // Comes before the pages are made because the filter page is given the report's name. For a new
  // report report_ keeps its default values, and the filter page gets an empty name.
  if (mode_ == TReportSettingsMode::ExistingReport) report_ = store_.ReadReport();

  filters_ =
      new TFilterListPage(store_, mode_ == TReportSettingsMode::ExistingReport ? report_.Name : std::string(), help_);
  localFiles_ = new TLocalFilesPage;
  telnet_ = new TTelnetPage(help_);
  ftpFiles_ = new TRemoteFilesPage(TRemoteKind::Ftp);
  webFiles_ = new TRemoteFilesPage(TRemoteKind::Web);
  pages_ = new QTabWidget;
  pages_->setObjectName(QStringLiteral("PageControl"));
  // Every page's tab stays in sight: the dialog is never narrower than the row of tabs.
  pages_->setUsesScrollButtons(false);
  // The order here must match TReportSettingsPage: the tab index is compared with nothing else,
  // yet it picks both the Help topic and the page that Refuse opens.
  pages_->addTab(GeneralPage(), tr("General"));
  pages_->addTab(TimePeriodPage(), tr("Time period"));
  pages_->addTab(TargetsPage(), tr("Targets"));
  pages_->addTab(filters_, tr("Filters"));
  pages_->addTab(localFiles_, tr("Local Files"));
  pages_->addTab(telnet_, tr("Telnet"));
  pages_->addTab(ftpFiles_, tr("FTP Files"));
  pages_->addTab(webFiles_, tr("WEB Files"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  QDialogButtonBox* buttons = DialogButtons(*this);
  buttons->addButton(QDialogButtonBox::Help)->setText(tr("&Help"));
  buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("btnHelp"));
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    // The hook may be empty, as it is by default; Help then does nothing.
    if (help_) help_(QString::fromLatin1(kPageTopics[pages_->currentIndex()]));
  });
  layout->addWidget(buttons);

  connect(ftpFiles_, &TRemoteFilesPage::OptionsClicked, this, &TfrmRepSettings::EditFtpOptions);
  connect(webFiles_, &TRemoteFilesPage::OptionsClicked, this, &TfrmRepSettings::EditWebOptions);
  const QString downloads = DecodeText(DownloadsFolderPath(programFolder));
  // Each page gets the stored folder and the program's own downloads folder to stand in for a
  // blank one. ReadControls later takes the folder back from the page.
  ftpFiles_->SetFolder(report_.FTPDownload, downloads);
  webFiles_->SetFolder(report_.WEBDownload, downloads);
  // Needs every page in place, since it writes to controls on nearly all of them.
  ShowReport();
  pages_->setCurrentIndex(kGeneralPage);
  edName_->setFocus();
  resize(sizeHint().expandedTo(QSize(620, 440)));
}

TfrmRepSettings::~TfrmRepSettings() = default;

// The preset default page is for a new report; ShowReport overwrites it with the stored one for an
// existing report.
QWidget* TfrmRepSettings::GeneralPage() {
  edName_ = TextField("edName", static_cast<int>(kMaxReportNameLength));
  edDomain_ = TextField("edDomain", 64);
  edDomain_->setToolTip(tr("In the format \"domain.com\" (exclude any \"www\")"));
  edDefaultPage_ = TextField("edDefaultPage", 64);
  edDefaultPage_->setToolTip(tr("In most cases, this sholud be \"index.htm\" or \"index.html\""));
  edDefaultPage_->setText(QStringLiteral("index.htm"));
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  form->addRow(BuddyLabel(tr("&Report name"), edName_), edName_);
  form->addRow(BuddyLabel(tr("&Domain name"), edDomain_), edDomain_);
  form->addRow(BuddyLabel(tr("Default &page"), edDefaultPage_), edDefaultPage_);
  return page;
}

// Sets presets that a new report starts with: all data, the last 30 days up to today, 24 hours and
// 7 days. For an existing report they also stay wherever ShowReport finds no usable stored value.
QWidget* TfrmRepSettings::TimePeriodPage() {
  rbAllData_ = Radio(tr("&Include all log data"), "rbAllData");
  rbAllData_->setChecked(true);
  rbFromTo_ = Radio(tr("&From"), "rbFromTo");
  rbLastHours_ = Radio(tr("&Last"), "rbLastHours");
  rbLastHours_->setAccessibleName(tr("Last hours"));
  rbLastDays_ = Radio(tr("La&st"), "rbLastDays");
  rbLastDays_->setAccessibleName(tr("Last days"));
  const QDate today = QDate::currentDate();
  dtFrom_ = DateBox("dtFrom", tr("From"));
  dtFrom_->setDate(today.addDays(-30));
  dtTo_ = DateBox("dtTo", tr("To"));
  dtTo_->setDate(today);
  seHours_ = CountBox("seHours", 24);
  seHours_->setAccessibleName(tr("Hours"));
  seDays_ = CountBox("seDays", 7);
  seDays_->setAccessibleName(tr("Days"));

  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  // Adding the radio buttons to the grid makes them children of the same page, and Qt keeps radio
  // buttons with one parent exclusive. Moving one into a container of its own would let two be
  // checked at once.
  grid->addWidget(rbAllData_, 0, 0, 1, 4);
  grid->addWidget(rbFromTo_, 1, 0);
  grid->addWidget(dtFrom_, 1, 1);
  grid->addWidget(BuddyLabel(tr("T&o"), dtTo_), 1, 2);
  grid->addWidget(dtTo_, 1, 3);
  grid->addWidget(rbLastHours_, 2, 0);
  grid->addWidget(seHours_, 2, 1);
  grid->addWidget(new QLabel(tr("Hours")), 2, 2);
  grid->addWidget(rbLastDays_, 3, 0);
  grid->addWidget(seDays_, 3, 1);
  grid->addWidget(new QLabel(tr("Days")), 3, 2);
  // Column 4 and row 4 are empty and take up the spare space, which keeps the controls together at
  // the top left.
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(4, 1);
  return page;
}

QWidget* TfrmRepSettings::TargetsPage() {
  lvTargets_ = new QTreeWidget;
  SetUpPageList(*lvTargets_, {tr("Filename")}, QStringLiteral("lvTargets"));
  auto* btnAdd = PageButton(tr("&Add..."), QStringLiteral("btnAddTarget"));
  auto* btnEdit = PageButton(tr("&Edit..."), QStringLiteral("btnEditTarget"));
  auto* btnRemove = PageButton(tr("&Remove"), QStringLiteral("btnRemoveTarget"));
  EnableWithSelection(*lvTargets_, {btnEdit, btnRemove});
  connect(btnAdd, &QPushButton::clicked, this, [this] { EditTarget(true); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditTarget(false); });
  // Deleting a tree item also takes it out of its list, and deleting null does nothing when there
  // is no current item.
  connect(btnRemove, &QPushButton::clicked, this, [this] { delete lvTargets_->currentItem(); });

  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(BuddyLabel(tr("Search engines/Referreres &target files"), lvTargets_));
  layout->addLayout(ListWithButtons(lvTargets_, {btnAdd, btnEdit, btnRemove}), 1);
  return page;
}

// Copies report_ into the controls. A new report has nothing to copy, so it only gets a starting
// telnet script and keeps the presets of the pages.
void TfrmRepSettings::ShowReport() {
  if (mode_ == TReportSettingsMode::NewReport) {
    telnet_->SetScript({{"login:", ""}, {"Password:", ""}}, kTelnetAutoClose);
    ShowLoginLines();
    return;
  }
  const TReportDefinition& r = report_;
  edDomain_->setText(DecodeText(r.Domain));
  edDefaultPage_->setText(DecodeText(r.DefaultPage));
  edName_->setText(DecodeText(r.Name));
  localFiles_->List().SetEntries(ReadFlaggedMemo(r.LogFiles));
  ftpFiles_->List().SetEntries(ReadFlaggedMemo(r.FTPFiles));
  webFiles_->List().SetEntries(ReadFlaggedMemo(r.WEBFiles));
  // An item made with the list as its parent is appended, so the targets keep their stored order.
  for (const std::string& target : ReadMemoLines(r.Targets)) SetItemText(*new QTreeWidgetItem(lvTargets_), target);

  QRadioButton* const periods[] = {rbAllData_, rbFromTo_, rbLastHours_, rbLastDays_};  // in TDateSelection's order
  // A stored selection outside the known range would read past the array. It is ignored, and
  // "Include all log data" stays checked from TimePeriodPage.
  if (r.DateSelection >= kDatesAll && r.DateSelection <= kDatesLastDays) periods[r.DateSelection]->setChecked(true);
  // Dates are stored as days since kDayZero, so 45292 shows as 1 January 2024. The cast drops a
  // fraction, so 45292.75 shows as the same day. A value of 1 or less counts as no date and leaves
  // the preset.
  if (r.FromDate > 1) dtFrom_->setDate(kDayZero.addDays(static_cast<qint64>(r.FromDate)));
  if (r.ToDate > 1) dtTo_->setDate(kDayZero.addDays(static_cast<qint64>(r.ToDate)));
  // Zero or less counts as not set, and the preset of 24 hours or 7 days stays.
  if (r.LastHoures > 0) seHours_->setValue(r.LastHoures);
  if (r.LastDays > 0) seDays_->setValue(r.LastDays);
  telnet_->SetScript(ReadTelnetMemo(r.TelnetCommands), r.TelnetOptions);
  ShowLoginLines();
}

// Takes the logins from report_, so report_ must be updated before the call. An FTP login shows as
// "site ; user ; ********", a web login as "user","********" with the quotes.
void TfrmRepSettings::ShowLoginLines() {
  const TReportDefinition& r = report_;
  ftpFiles_->SetLoginLine(DecodeText(r.FTPSite) + QStringLiteral(" ; ") + DecodeText(r.FTPUserName) +
                          QStringLiteral(" ; ") + Masked(r.FTPPassword));
  webFiles_->SetLoginLine(u'"' + DecodeText(r.WEBUsername) + QStringLiteral("\",\"") + Masked(r.WEBPassword) + u'"');
}

// Starts from a copy of report_, so what has no control here, such as the logins, passes through
// unchanged. report_ itself is not touched, and a refused OK can simply be tried again.
TReportDefinition TfrmRepSettings::ReadControls() const {
  TReportDefinition r = report_;
  r.LogFiles = WriteFlaggedMemo(localFiles_->List().Entries());
  r.FTPFiles = WriteFlaggedMemo(ftpFiles_->List().Entries());
  r.WEBFiles = WriteFlaggedMemo(webFiles_->List().Entries());
  // The second argument is the stored text the field was filled from, the same pairing that
  // ListTexts makes for the targets.
  r.Domain = EncodeText(edDomain_->text(), report_.Domain);
  r.DefaultPage = EncodeText(edDefaultPage_->text(), report_.DefaultPage);
  r.Name = EncodeText(edName_->text(), report_.Name);
  r.Targets = WriteMemoLines(ListTexts(*lvTargets_));
  // The choice falls to all data when none of the other three is checked.
  r.DateSelection = rbFromTo_->isChecked()      ? kDatesFromTo
                    : rbLastHours_->isChecked() ? kDatesLastHours
                    : rbLastDays_->isChecked()  ? kDatesLastDays
                                                : kDatesAll;
  // Every period field is stored, whichever period is chosen.
  r.FromDate = static_cast<double>(kDayZero.daysTo(dtFrom_->date()));
  // The reverse of ShowReport: 1 January 2024 gives 45292, always a whole number of days.
  r.ToDate = static_cast<double>(kDayZero.daysTo(dtTo_->date()));
  r.LastHoures = seHours_->value();
  r.LastDays = seDays_->value();
  r.TelnetOptions = telnet_->Options();
  r.TelnetCommands = WriteTelnetMemo(telnet_->Lines());
  r.WEBDownload = webFiles_->Folder();
  r.FTPDownload = ftpFiles_->Folder();
  return r;
}

// The General page is opened before the focus is set, because a field on a hidden tab cannot show
// it. The field passed in must therefore be on that page.
void TfrmRepSettings::Refuse(const QString& message, QWidget* field) {
  QMessageBox::critical(this, windowTitle(), message);
  pages_->setCurrentIndex(kGeneralPage);
  field->setFocus();
}

// Returning without QDialog::accept keeps the dialog open with everything the user typed.
void TfrmRepSettings::accept() {
  const TReportDefinition report = ReadControls();
  const std::string problem = ValidateReportSettings(report.Domain, report.Name);
  if (!problem.empty()) {
    // Only an empty name is about the name; the other problems are the domain's.
    Refuse(QString::fromStdString(problem),
           !report.Domain.empty() && report.Name.empty() ? static_cast<QWidget*>(edName_) : edDomain_);
    return;
  }
  // Store has already told the user why it failed. Only after a success is the name recorded, so
  // StoredName stays empty after a refused attempt.
  if (!Store(report)) return;
  storedName_ = report.Name;
  QDialog::accept();
}

// Turns every standard exception from the store into a message and false, so that accept can leave
// the dialog open.
bool TfrmRepSettings::Store(const TReportDefinition& report) {
  try {
    if (mode_ == TReportSettingsMode::NewReport) {
      store_.InsertReport(report);
    } else {
      // Looks for the name the dialog was opened with, not the one just typed: after a rename from
      // "Shop" to "Shop 2" the store still knows the report as "Shop".
      if (!store_.FindReport(report_.Name)) throw TarnbeckError("Can not find report");
      // The site tree and the track list are not the dialog's: the main window and other programs
      // may have changed them since it opened.
      store_.UpdateReport([&report](TReportDefinition& stored) {
        // The whole row is replaced, so the two fields to keep are first copied from the stored
        // row into a local copy of the definition.
        TReportDefinition shown = report;
        shown.SiteTree = stored.SiteTree;
        shown.Track = stored.Track;
        stored = shown;
      });
    }
    // Comes after the report is written, so a refused report does not get this far.
    filters_->StoreFilters();
    return true;
  } catch (const std::exception& error) {
    // A name taken by another report or too long for the store: the name is to change.
    Refuse(DecodeText(error.what()), edName_);
    return false;
  }
}

// Adds a target or renames the current one; the list reaches the store only with OK.
void TfrmRepSettings::EditTarget(bool add) {
  QTreeWidgetItem* item = lvTargets_->currentItem();
  if (!add && item == nullptr) return;
  const QString old = add ? QString() : item->text(0);
  bool ok = false;
  const QString text = QInputDialog::getText(this, tr("Target file"), tr("Name"), QLineEdit::Normal, old, &ok);
  // Cancel, an empty text and an unchanged one all leave the list alone. A new item is made only
  // after this test, so no blank row is left behind.
  if (!ok || text.isEmpty() || text == old) return;
  if (add) {
    item = new QTreeWidgetItem(lvTargets_);
    lvTargets_->setCurrentItem(item);
  }
  // Typed text is kept as UTF-8, which also replaces the bytes of an edited item.
  SetItemText(*item, text.toUtf8().toStdString());
}

void TfrmRepSettings::EditFtpOptions() {
  std::vector<TDialogField> fields = {
      {tr("FTP &Site Name"), QStringLiteral("edFTPName"), report_.FTPSite, false, 250},
      {tr("&Username"), QStringLiteral("edUsername"), report_.FTPUserName, false, 32},
      {tr("&Password"), QStringLiteral("edPassword"), report_.FTPPassword, true, 32},
  };
  if (!EditFields(tr("FTP Options"), QStringLiteral("frmFTPOptions"), fields, this, help_,
                  QStringLiteral("FTPOptions")))
    return;
  // Works on a copy, because StoreLogin may fail and report_ must then keep the old login. The
  // results are read by position, so the indexes follow the order of the fields above.
  TReportDefinition login = report_;
  login.FTPSite = fields[0].Text;
  login.FTPUserName = fields[1].Text;
  login.FTPPassword = fields[2].Text;
  StoreLogin(login);
}

void TfrmRepSettings::EditWebOptions() {
  std::vector<TDialogField> fields = {
      {tr("&Username"), QStringLiteral("edUsername"), report_.WEBUsername, false, 32},
      {tr("&Password"), QStringLiteral("edPassword"), report_.WEBPassword, true, 32},
  };
  if (!EditFields(tr("WEB Options"), QStringLiteral("frmInputBox2"), fields, this)) return;
  TReportDefinition login = report_;
  login.WEBUsername = fields[0].Text;
  login.WEBPassword = fields[1].Text;
  StoreLogin(login);
}

// Writes first and updates report_ afterwards, so the lines on the pages never show a login that
// the store refused.
void TfrmRepSettings::StoreLogin(const TReportDefinition& login) {
  // A new report keeps its login until OK stores the report.
  if (mode_ == TReportSettingsMode::ExistingReport) {
    try {
      if (!store_.FindReport(report_.Name)) return;
      // Only the login fields are copied. Other edits in the dialog wait for OK, and Cancel does
      // not take this write back.
      store_.UpdateReport([&login](TReportDefinition& stored) {
        stored.FTPSite = login.FTPSite;
        stored.FTPUserName = login.FTPUserName;
        stored.FTPPassword = login.FTPPassword;
        stored.WEBUsername = login.WEBUsername;
        stored.WEBPassword = login.WEBPassword;
      });
    } catch (const std::exception& error) {
      QMessageBox::critical(this, windowTitle(), DecodeText(error.what()));
      return;
    }
  }
  // Also keeps the later OK right: ReadControls starts from report_, and an old login left there
  // would overwrite the one just stored.
  report_ = login;
  ShowLoginLines();
}

// An empty result means only that OK did not store the report; a login changed in an existing
// report may have been stored all the same.
std::optional<std::string> ShowReportSettings(TDM1& store, TReportSettingsMode mode, const std::string& programFolder,
                                              QWidget* parent, THelpHook help) {
  TfrmRepSettings dialog(store, mode, programFolder, parent, std::move(help));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.StoredName();
}

}  // namespace tarnbeck
