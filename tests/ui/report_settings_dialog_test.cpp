#include "ui/report_settings_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/open_report.h"
#include "message_box_probe.h"
#include "store/memo_codec.h"
#include "store/report_store.h"
#include "store/settings.h"
#include "test_store.h"
#include "test_support.h"
#include "ui/flagged_list.h"
#include "ui/log_filter_dialog.h"
#include "ui/select_report_dialog.h"
#include "ui/telnet_page.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// Day 0 of the stored dates.
const QDate kDayZero(1899, 12, 30);

template <class T>
T& Child(const QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no child %s", name);
  return *child;
}

QPushButton& Button(const QWidget& parent, const char* name) { return Child<QPushButton>(parent, name); }

void Type(const QWidget& dialog, const char* field, const QString& text) {
  auto& edit = Child<QLineEdit>(dialog, field);
  edit.clear();
  QTest::keyClicks(&edit, text);
}

QStringList ItemTexts(const QTreeWidget& list, int column = 0) {
  QStringList texts;
  for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(column);
  return texts;
}

QTabWidget& PagesOf(const QWidget& dialog) { return Child<QTabWidget>(dialog, "PageControl"); }

void SelectRow(QTreeWidget& list, int row) { list.setCurrentItem(list.topLevelItem(row)); }

class ReportSettingsDialogTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TTestStore> test_;

  std::unique_ptr<TfrmRepSettings> Open(TReportSettingsMode mode) {
    auto dialog = std::make_unique<TfrmRepSettings>(test_->Store(), mode, test_->Dir().Dir());
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get())) qFatal("the dialog did not show");
    return dialog;
  }

  // A stored report with a filter (Domain and Status), which becomes the current one.
  int32_t AddReport(const std::string& name) {
    TReportDefinition report;
    report.Name = name;
    report.Domain = "shop.example";
    report.SiteTree = "docs\r\n/a.html\r\n";
    report.Track = "1other.example\r\n";
    report.FTPSite = "ftp.shop.example";
    report.FTPUserName = "logs";
    report.FTPPassword = "ftp-s3cret";
    report.WEBUsername = "web";
    report.WEBPassword = "web-s3cret";
    report.TelnetCommands = WriteTelnetMemo({{"login:", "admin"}, {"Password:", "telnet-s3cret"}});
    report.TelnetOptions = kTelnetActive;
    const int32_t id = test_->Store().InsertReport(report);
    TFilterData filter;
    filter.Filters = kFilterDomain | kFilterStatus;
    filter.Domain = "aol.com";
    test_->Store().WriteFilter(true, filter);
    return id;
  }

 private slots:
  void init() { test_ = std::make_unique<TTestStore>(); }
  void cleanup() { test_.reset(); }

  void ANewReportIsStoredAsShownAndOpens() {
    const std::string log = test_->Dir().Write("access.log", Combined("a", "10:00:00") + Combined("b", "11:00:00"));
    const auto dialog = Open(TReportSettingsMode::NewReport);
    QCOMPARE(Child<QTabWidget>(*dialog, "PageControl").currentIndex(), 0);
    QCOMPARE(Child<QLineEdit>(*dialog, "edDefaultPage").text(), QStringLiteral("index.htm"));
    Type(*dialog, "edName", "Shop");
    Type(*dialog, "edDomain", "shop.example");
    Child<TFlaggedList>(*dialog, "lvLocalFiles").AddEntry(log);
    Child<TFlaggedList>(*dialog, "lvLocalFiles").AddEntry("/var/log/old/*");
    Child<TFlaggedList>(*dialog, "lvLocalFiles").topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    auto& ftp = Child<TFlaggedList>(*dialog, "lvFTPFiles");
    ftp.AddEntry("/logs/access.log");
    ftp.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    Child<TFlaggedList>(*dialog, "lvWEBFiles").AddEntry("http://shop.example/access.log");
    Child<QRadioButton>(*dialog, "rbLastDays").setChecked(true);
    Child<QSpinBox>(*dialog, "seDays").setValue(10);
    Button(*dialog, "btnOK").click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->StoredName(), std::string("Shop"));

    QVERIFY(test_->Store().FindReport("Shop"));
    const TReportDefinition stored = test_->Store().ReadReport();
    QCOMPARE(stored.Domain, std::string("shop.example"));
    QCOMPARE(stored.DefaultPage, std::string("index.htm"));
    QCOMPARE(stored.LogFiles, "1" + log + "\r\n0/var/log/old/*\r\n");
    QCOMPARE(stored.FTPFiles, std::string("0/logs/access.log\r\n"));
    QCOMPARE(stored.WEBFiles, std::string("1http://shop.example/access.log\r\n"));
    QCOMPARE(stored.Targets, std::string());
    QCOMPARE(stored.TelnetCommands, std::string("\"login:\",\"\"\r\n\"Password:\",\"\"\r\n"));
    QCOMPARE(stored.TelnetOptions, kTelnetAutoClose);
    // Every period field is stored, whichever period is chosen.
    const QDate today = QDate::currentDate();
    QCOMPARE(stored.DateSelection, int32_t{kDatesLastDays});
    QCOMPARE(stored.LastDays, 10);
    QCOMPARE(stored.LastHoures, 24);
    QCOMPARE(stored.FromDate, double(kDayZero.daysTo(today.addDays(-30))));
    QCOMPARE(stored.ToDate, double(kDayZero.daysTo(today)));
    QCOMPARE(stored.FTPDownload, std::string());

    // The report opens, with all of its data (the period of the last 10 days is set aside).
    QVERIFY(test_->Store().FindReport("Shop"));
    TReportDefinition allData = test_->Store().ReadReport();
    allData.DateSelection = kDatesAll;
    test_->Store().WriteReport(allData);
    TLoadObserver quiet;
    const TOpenedReport opened = OpenStoredReport(test_->Store(), "Shop", test_->Dir().Dir(), TMainSettings{}, quiet);
    QVERIFY(opened.Loaded);
    QCOMPARE(opened.Analyzer->RequestCount, 2);
  }

  void EditingKeepsTheReportsIdFiltersAndTheRest() {
    const int32_t id = AddReport("Shop");
    const auto dialog = Open(TReportSettingsMode::ExistingReport);
    QCOMPARE(Child<QLineEdit>(*dialog, "edName").text(), QStringLiteral("Shop"));
    QCOMPARE(ItemTexts(Child<QTreeWidget>(*dialog, "lvFilters")), QStringList{"Domain, Status"});
    QVERIFY(Child<QCheckBox>(*dialog, "cbTelnetActive").isChecked());
    QVERIFY(!Child<QCheckBox>(*dialog, "cbAutoClose").isChecked());
    Type(*dialog, "edName", "Shop renamed");
    Button(*dialog, "btnOK").click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));

    QVERIFY(!test_->Store().FindReport("Shop"));
    QVERIFY(test_->Store().FindReport("Shop renamed"));
    const TReportDefinition stored = test_->Store().ReadReport();
    QCOMPARE(stored.ID, id);
    QCOMPARE(stored.SiteTree, std::string("docs\r\n/a.html\r\n"));
    QCOMPARE(stored.Track, std::string("1other.example\r\n"));
    QCOMPARE(stored.FTPPassword, std::string("ftp-s3cret"));
    QCOMPARE(stored.TelnetCommands, WriteTelnetMemo({{"login:", "admin"}, {"Password:", "telnet-s3cret"}}));
    QCOMPARE(stored.TelnetOptions, kTelnetActive);
    const std::vector<TFilterRow> filters = test_->Store().ReportFilters();
    QCOMPARE(filters.size(), size_t(1));
    QCOMPARE(filters[0].Filter.Domain, std::string("aol.com"));
    QVERIFY(filters[0].Enabled);
  }

  // Another program changes the track list and the site tree while the dialog is open: OK stores
  // what the dialog shows and leaves those as the other program wrote them.
  void WhatTheDialogDoesNotShowStaysAsOthersWroteIt() {
    AddReport("Shop");
    const auto dialog = Open(TReportSettingsMode::ExistingReport);
    {
      TFileCredentialStore credentials(test_->Dir().Path("credentials"));
      TDM1 other(test_->Dir().Dir(), credentials);
      other.Open();
      QVERIFY(other.FindReport("Shop"));
      TReportDefinition report = other.ReadReport();
      report.Track = "1other.example\r\n0added.example\r\n";
      report.SiteTree = "docs\r\n/b.html\r\n";
      other.WriteReport(report);
    }
    Type(*dialog, "edDomain", "store.example");
    Button(*dialog, "btnOK").click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(test_->Store().FindReport("Shop"));
    const TReportDefinition stored = test_->Store().ReadReport();
    QCOMPARE(stored.Domain, std::string("store.example"));
    QCOMPARE(stored.Track, std::string("1other.example\r\n0added.example\r\n"));
    QCOMPARE(stored.SiteTree, std::string("docs\r\n/b.html\r\n"));
  }

  void OkRefusesBadGeneralFields_data() {
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("both empty") << ""
                                << ""
                                << "Domain Name is missing"
                                << "edDomain";
    QTest::newRow("no name") << "shop.example"
                             << ""
                             << "Report Name is missing"
                             << "edName";
    QTest::newRow("www.") << "www.shop.example"
                          << "Shop"
                          << "Invalid Domain Name"
                          << "edDomain";
    QTest::newRow("ww.") << "ww.shop.example"
                         << "Shop"
                         << "Invalid Domain Name"
                         << "edDomain";
  }

  void OkRefusesBadGeneralFields() {
    QFETCH(QString, domain);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    const auto dialog = Open(TReportSettingsMode::NewReport);
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    Type(*dialog, "edName", name);
    Type(*dialog, "edDomain", domain);
    auto& pages = Child<QTabWidget>(*dialog, "PageControl");
    pages.setCurrentIndex(kTelnetPage);
    QCOMPARE(MessageBoxTextOf([&dialog] { Button(*dialog, "btnOK").click(); }), message);
    QVERIFY(dialog->isVisible());
    QCOMPARE(pages.currentIndex(), int(kGeneralPage));
    QCOMPARE(dialog->focusWidget()->objectName(), focus);
    QCOMPARE(test_->Store().ReportCount(), 0);
  }

  void CapitalWwwAndATakenNameAreTheStoresAffair() {
    AddReport("Shop");
    const auto dialog = Open(TReportSettingsMode::NewReport);
    Type(*dialog, "edDomain", "WWW.shop.example");
    Type(*dialog, "edName", "Shop");
    QCOMPARE(MessageBoxTextOf([&dialog] { Button(*dialog, "btnOK").click(); }),
             QStringLiteral("A report named \"Shop\" already exists."));
    QVERIFY(dialog->isVisible());
    QCOMPARE(test_->Store().ReportCount(), 1);
    Type(*dialog, "edName", "Shop 2");
    Button(*dialog, "btnOK").click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(test_->Store().FindReport("Shop 2"));
    QCOMPARE(test_->Store().ReadReport().Domain, std::string("WWW.shop.example"));
  }

  // Add, Edit and Remove store at once, whatever closes the dialog; the ticks wait for OK.
  void FilterChangesAreStoredAtOnceTicksOnOk() {
    AddReport("Shop");
    const auto dialog = Open(TReportSettingsMode::ExistingReport);
    auto& list = Child<QTreeWidget>(*dialog, "lvFilters");
    QVERIFY(!Button(*dialog, "btnEditFilter").isEnabled());
    OnNextDialog<TfrmLogFilter>(this, [](TfrmLogFilter& filter) {
      QTest::keyClicks(filter.findChild<QLineEdit*>(QStringLiteral("edReferrer")), "search");
      QTest::keyClicks(filter.findChild<QLineEdit*>(QStringLiteral("edUserName")), "bob");
      filter.accept();
    });
    Button(*dialog, "btnAddFilter").click();
    QCOMPARE(ItemTexts(list), (QStringList{"Domain, Status", "Referrer, Username"}));
    QCOMPARE(test_->Store().ReportFilters().size(), size_t(2));

    SelectRow(list, 1);
    QVERIFY(Button(*dialog, "btnEditFilter").isEnabled());
    OnNextDialog<TfrmLogFilter>(this, [](TfrmLogFilter& filter) {
      filter.findChild<QLineEdit*>(QStringLiteral("edUserName"))->clear();
      filter.accept();
    });
    Button(*dialog, "btnEditFilter").click();
    QCOMPARE(ItemTexts(list), (QStringList{"Domain, Status", "Referrer"}));
    QCOMPARE(test_->Store().ReportFilters()[1].Filter.UserName, std::string());

    SelectRow(list, 0);
    QCOMPARE(MessageBoxTextOf([&list] { QTest::keyClick(&list, Qt::Key_Delete); }, QMessageBox::No),
             QStringLiteral("Delete filter?"));
    QCOMPARE(list.topLevelItemCount(), 2);
    MessageBoxTextOf([&dialog] { Button(*dialog, "btnRemoveFilter").click(); }, QMessageBox::Yes);
    QCOMPARE(ItemTexts(list), QStringList{"Referrer"});

    // An untick is kept until OK, also across a rebuilt list; Cancel forgets it.
    list.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    OnNextDialog<TfrmLogFilter>(this, [](TfrmLogFilter& filter) { filter.accept(); });
    Button(*dialog, "btnAddFilter").click();
    QCOMPARE(list.topLevelItem(0)->checkState(0), Qt::Unchecked);
    QVERIFY(test_->Store().ReportFilters()[0].Enabled);
    dialog->reject();
    QCOMPARE(test_->Store().ReportFilters().size(), size_t(2));
    QVERIFY(test_->Store().ReportFilters()[0].Enabled);

    QVERIFY(test_->Store().FindReport("Shop"));
    const auto again = Open(TReportSettingsMode::ExistingReport);
    Child<QTreeWidget>(*again, "lvFilters").topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    Button(*again, "btnOK").click();
    QVERIFY(!test_->Store().ReportFilters()[0].Enabled);
    QVERIFY(test_->Store().ReportFilters()[1].Enabled);
  }

  void ANewReportsFiltersGoWithIt() {
    AddReport("Other");
    const auto dialog = Open(TReportSettingsMode::NewReport);
    QCOMPARE(Child<QTreeWidget>(*dialog, "lvFilters").topLevelItemCount(), 0);
    for (int i = 0; i < 2; ++i) {
      OnNextDialog<TfrmLogFilter>(this, [](TfrmLogFilter& filter) {
        QTest::keyClicks(filter.findChild<QLineEdit*>(QStringLiteral("edDomain")), "aol");
        filter.accept();
      });
      Button(*dialog, "btnAddFilter").click();
    }
    Child<QTreeWidget>(*dialog, "lvFilters").topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // Nothing is stored before the report is.
    QVERIFY(test_->Store().FindReport("Other"));
    QCOMPARE(test_->Store().ReportFilters().size(), size_t(1));
    Type(*dialog, "edName", "New");
    Type(*dialog, "edDomain", "new.example");
    Button(*dialog, "btnOK").click();
    QVERIFY(test_->Store().FindReport("New"));
    const std::vector<TFilterRow> filters = test_->Store().ReportFilters();
    QCOMPARE(filters.size(), size_t(2));
    QVERIFY(filters[0].Enabled);
    QVERIFY(!filters[1].Enabled);
    QVERIFY(test_->Store().FindReport("Other"));
    QCOMPARE(test_->Store().ReportFilters().size(), size_t(1));
  }

  void TelnetLinesMoveCopyAndGo() {
    const auto dialog = Open(TReportSettingsMode::NewReport);
    auto& page = *dialog->findChild<TTelnetPage*>();
    auto& list = Child<QTreeWidget>(*dialog, "lvTelnet");
    QCOMPARE(ItemTexts(list), (QStringList{"login:", "Password:"}));
    QVERIFY(!Child<QToolButton>(*dialog, "btnMoveUp").isEnabled());
    page.SetScript({{"a", "1"}, {"b", "2"}, {"c", "3"}}, 0);
    SelectRow(list, 0);
    QVERIFY(Child<QToolButton>(*dialog, "btnMoveUp").isEnabled());
    Child<QToolButton>(*dialog, "btnMoveUp").click();
    QCOMPARE(ItemTexts(list), (QStringList{"a", "b", "c"}));
    Child<QToolButton>(*dialog, "btnMoveDown").click();
    QCOMPARE(ItemTexts(list), (QStringList{"b", "a", "c"}));
    QCOMPARE(ItemTexts(list, 1), (QStringList{"2", "1", "3"}));
    QCOMPARE(list.currentItem(), list.topLevelItem(1));
    SelectRow(list, 2);
    Child<QToolButton>(*dialog, "btnMoveDown").click();
    QCOMPARE(ItemTexts(list), (QStringList{"b", "a", "c"}));
    QCOMPARE(list.currentItem(), list.topLevelItem(2));

    SelectRow(list, 1);
    Child<QToolButton>(*dialog, "btnInsertLine").click();
    QCOMPARE(ItemTexts(list), (QStringList{"b", "a", "a", "c"}));
    QTest::keyClick(&list, Qt::Key_Delete);
    QCOMPARE(ItemTexts(list), (QStringList{"b", "a", "c"}));

    OnNextDialog<QDialog>(this, [](QDialog& line) {
      QTest::keyClicks(line.findChild<QLineEdit*>(QStringLiteral("edPrompt")), "Password:");
      QTest::keyClicks(line.findChild<QLineEdit*>(QStringLiteral("edCommand")), "pw");
      QCOMPARE(line.findChild<QLineEdit*>(QStringLiteral("edCommand"))->echoMode(), QLineEdit::Password);
      line.accept();
    });
    QTest::keyClick(&list, Qt::Key_Insert);
    QCOMPARE(ItemTexts(list), (QStringList{"b", "a", "c", "Password:"}));
    QCOMPARE(list.topLevelItem(3)->text(1), QStringLiteral("********"));
    QCOMPARE(page.Lines().back().Command, std::string("pw"));
  }

  void FileListsTakeDroppedAndTypedEntries() {
    const auto dialog = Open(TReportSettingsMode::NewReport);
    PagesOf(*dialog).setCurrentIndex(kLocalFilesPage);
    auto& local = Child<TFlaggedList>(*dialog, "lvLocalFiles");
    QMimeData dropped;
    dropped.setUrls(
        {QUrl::fromLocalFile(QStringLiteral("/var/log/x.log")), QUrl::fromLocalFile(QStringLiteral("/var/log/y.log"))});
    const QPointF at = local.viewport()->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(local.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(local.viewport(), &drop);
    QCOMPARE(local.topLevelItemCount(), 2);
    QVERIFY(local.Entries()[1].Active);
    QCOMPARE(local.Entries()[1].Text, std::string("/var/log/y.log"));

    SelectRow(local, 0);
    QTest::keyClick(&local, Qt::Key_Delete);
    QCOMPARE(local.topLevelItemCount(), 1);
    QTest::keyClick(&local, Qt::Key_F2);
    auto* editor = local.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QStringLiteral("/var/log/y.log"));
    QTest::keyClick(editor, Qt::Key_Escape);

    // Insert adds a ticked entry open for typing; unticked it is kept with its flag.
    PagesOf(*dialog).setCurrentIndex(kFtpFilesPage);
    auto& ftp = Child<TFlaggedList>(*dialog, "lvFTPFiles");
    ftp.setFocus();
    QTest::keyClick(&ftp, Qt::Key_Insert);
    QCOMPARE(ftp.topLevelItem(0)->text(0), QStringLiteral("FTP File"));
    QLineEdit* ftpEditor = ftp.viewport()->findChild<QLineEdit*>();
    QVERIFY(ftpEditor != nullptr);
    QTest::keyClick(ftpEditor, Qt::Key_Escape);
    ftp.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    Button(*dialog, "btnAddWEBFile").click();
    QCOMPARE(Child<TFlaggedList>(*dialog, "lvWEBFiles").topLevelItem(0)->text(0), QStringLiteral("http://"));
    Type(*dialog, "edName", "Files");
    Type(*dialog, "edDomain", "files.example");
    Button(*dialog, "btnOK").click();
    QVERIFY(test_->Store().FindReport("Files"));
    QCOMPARE(test_->Store().ReadReport().FTPFiles, std::string("0FTP File\r\n"));
    QCOMPARE(test_->Store().ReadReport().WEBFiles, std::string("1http://\r\n"));
  }

  void NoPasswordIsShownOrStoredInTheClear() {
    AddReport("Shop");
    const auto dialog = Open(TReportSettingsMode::ExistingReport);
    QCOMPARE(Child<QLabel>(*dialog, "lblFTPLogin").text(), QStringLiteral("ftp.shop.example ; logs ; ********"));
    QCOMPARE(Child<QLabel>(*dialog, "lblWEBLogin").text(), QStringLiteral("\"web\",\"********\""));
    OnNextDialog<QDialog>(this, [](QDialog& options) {
      QCOMPARE(options.windowTitle(), QStringLiteral("FTP Options"));
      auto* password = options.findChild<QLineEdit*>(QStringLiteral("edPassword"));
      QCOMPARE(password->echoMode(), QLineEdit::Password);
      password->setText(QStringLiteral("ftp-n3w"));
      options.accept();
    });
    Button(*dialog, "btnFTPOptions").click();
    // Stored at once, and still masked.
    QCOMPARE(test_->Store().ReadReport().FTPPassword, std::string("ftp-n3w"));
    QCOMPARE(Child<QLabel>(*dialog, "lblFTPLogin").text(), QStringLiteral("ftp.shop.example ; logs ; ********"));
    OnNextDialog<QDialog>(this, [](QDialog& options) {
      QCOMPARE(options.windowTitle(), QStringLiteral("WEB Options"));
      QCOMPARE(options.findChild<QLineEdit*>(QStringLiteral("edPassword"))->echoMode(), QLineEdit::Password);
      options.findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(QStringLiteral("web-n3w"));
      options.accept();
    });
    Button(*dialog, "btnWEBOptions").click();
    QCOMPARE(test_->Store().ReadReport().WEBPassword, std::string("web-n3w"));

    // No widget shows a password.
    QStringList shown;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) shown << label->text();
    for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>())
      if (edit->echoMode() == QLineEdit::Normal) shown << edit->text();
    for (const QTreeWidget* list : dialog->findChildren<QTreeWidget*>())
      for (int column = 0; column < list->columnCount(); ++column) shown << ItemTexts(*list, column);
    for (const char* secret : {"ftp-s3cret", "ftp-n3w", "web-n3w", "telnet-s3cret"})
      QVERIFY2(!shown.join(u'\n').contains(QString::fromLatin1(secret)), secret);
    QVERIFY(ItemTexts(Child<QTreeWidget>(*dialog, "lvTelnet"), 1).contains(QStringLiteral("********")));

    Button(*dialog, "btnOK").click();
    const std::string table = ReadFile(test_->Dir().Path("reports.dat"));
    QVERIFY(!table.empty());
    for (const char* secret : {"ftp-s3cret", "ftp-n3w", "web-n3w", "web-s3cret", "telnet-s3cret"})
      QVERIFY2(table.find(secret) == std::string::npos, secret);
    QCOMPARE(test_->Store().ReadReport().TelnetCommands,
             WriteTelnetMemo({{"login:", "admin"}, {"Password:", "telnet-s3cret"}}));
  }

  void HelpFollowsThePage() {
    QStringList topics;
    auto dialog = std::make_unique<TfrmRepSettings>(test_->Store(), TReportSettingsMode::NewReport, test_->Dir().Dir(),
                                                    nullptr, [&topics](const QString& topic) { topics << topic; });
    auto& pages = Child<QTabWidget>(*dialog, "PageControl");
    for (const int page : {kGeneralPage, kTargetsPage, kWebFilesPage}) {
      pages.setCurrentIndex(page);
      Button(*dialog, "btnHelp").click();
    }
    QCOMPARE(topics, (QStringList{"ReportSettingsGeneral", "ReportSettingsTarget", "ReportSettingsWEBFiles"}));
  }

  // What a screen reader announces: every list and input of every page has a name, and every tab
  // fits in the dialog without scroll arrows.
  void EveryControlIsNamedAndEveryTabShows() {
    const auto dialog = Open(TReportSettingsMode::NewReport);
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
      const bool input = (qobject_cast<QAbstractItemView*>(control) != nullptr && !control->inherits("QHeaderView")) ||
                         qobject_cast<QLineEdit*>(control) != nullptr ||
                         qobject_cast<QAbstractSpinBox*>(control) != nullptr;
      if (!input || control->parent()->inherits("QAbstractSpinBox")) continue;
      QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(control);
      QVERIFY2(seen != nullptr && !seen->text(QAccessible::Name).isEmpty(),
               qPrintable(control->objectName() + u' ' + control->metaObject()->className()));
    }
    QTabBar& tabs = *PagesOf(*dialog).findChild<QTabBar*>();
    QVERIFY(tabs.width() >= tabs.sizeHint().width());
  }

  void SelectReportCreatesAndEditsReports() {
    for (const char* name : {"A", "B", "C"}) AddReport(name);
    TfrmSelectReport select(test_->Store(), test_->Dir().Dir(), Locale::C());
    select.show();
    QVERIFY(QTest::qWaitForWindowExposed(&select));
    auto& sites = Child<QTreeWidget>(select, "lvSites");
    QVERIFY(!Button(select, "btnEdit").isEnabled());

    OnNextDialog<TfrmRepSettings>(this, [](TfrmRepSettings& settings) {
      Type(settings, "edName", "Bb");
      Type(settings, "edDomain", "bb.example");
      settings.accept();
    });
    Button(select, "btnNew").click();
    QCOMPARE(ItemTexts(sites), (QStringList{"A", "B", "Bb", "C"}));
    QCOMPARE(sites.currentItem()->text(0), QStringLiteral("Bb"));

    // Renamed to sort first, the report leaves its place: the row now there is selected.
    SelectRow(sites, 3);
    OnNextDialog<TfrmRepSettings>(this, [](TfrmRepSettings& settings) {
      QCOMPARE(settings.findChild<QLineEdit*>(QStringLiteral("edName"))->text(), QStringLiteral("C"));
      Type(settings, "edName", "0 first");
      settings.accept();
    });
    Button(select, "btnEdit").click();
    QCOMPARE(ItemTexts(sites), (QStringList{"0 first", "A", "B", "Bb"}));
    QCOMPARE(sites.selectedItems().value(0), sites.topLevelItem(3));

    // Cancel stores nothing.
    SelectRow(sites, 1);
    OnNextDialog<TfrmRepSettings>(this, [](TfrmRepSettings& settings) {
      Type(settings, "edName", "Z");
      settings.reject();
    });
    Button(select, "btnEdit").click();
    QCOMPARE(ItemTexts(sites), (QStringList{"0 first", "A", "B", "Bb"}));
  }
};

}  // namespace

int RunReportSettingsDialogTests(int argc, char** argv) {
  ReportSettingsDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "report_settings_dialog_test.moc"
