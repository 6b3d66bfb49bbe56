#include "ui/export_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "message_box_probe.h"
#include "sample_home.h"
#include "test_support.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

QStringList Captions(const std::vector<const TReportAction*>& actions) {
  QStringList captions;
  for (const TReportAction* action : actions) captions << QString::fromUtf8(action->Caption);
  return captions;
}

// The reports of the export list whose category is one of names, and General when named.
std::vector<const TReportAction*> ReportsOf(const QStringList& names) {
  std::vector<const TReportAction*> reports;
  for (const TReportAction* action : ExportList())
    if (names.contains(QString::fromUtf8(action->Category.Name)) ||
        (action->Category == kNoCategory && names.contains(QString::fromUtf8(action->Caption))))
      reports.push_back(action);
  return reports;
}

class ExportDialogTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSampleHome> home_;
  std::unique_ptr<TfrmMain> window_;

  static QListWidget& List(TfrmExport& dialog) { return *dialog.findChild<QListWidget*>(QStringLiteral("lbObjects")); }
  // The item of that text; a category before a report of the same name ("Pages").
  static QListWidgetItem* Item(TfrmExport& dialog, const QString& text) {
    QListWidgetItem* item = nullptr;
    for (QListWidgetItem* found : List(dialog).findItems(text, Qt::MatchExactly))
      if (item == nullptr || found->font().bold()) item = found;
    return item;
  }
  static void Click(TfrmExport& dialog, const char* name) {
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(QString::fromLatin1(name)), Qt::LeftButton);
  }

  TfrmMain& OpenSampleWindow(int bigLines = 0) {
    home_ = std::make_unique<TSampleHome>(bigLines);
    window_ = std::make_unique<TfrmMain>(std::string(), Locale::C());
    window_->SetReportChooser([](QWidget*, TDM1&) { return std::optional<std::string>(); });
    window_->show();
    return *window_;
  }
  void WaitForGeneral(const std::string& report) {
    QVERIFY(window_->OpenReport(report));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Loading() && !window_->Building() && window_->ReportCode() == 1, kWait);
  }
  QString Status() { return window_->findChild<QLabel*>(QStringLiteral("StatusText"))->text(); }

  // Exports from the window with the dialog answered by answer, then waits for the General report.
  // Exports with the dialog answered by answer; started runs as soon as the export is under way.
  void ExportFromWindow(std::function<void(TfrmExport&)> answer, const std::function<void()>& started = {}) {
    OnNextDialog<TfrmExport>(this, std::move(answer));
    window_->findChild<QAction*>(QStringLiteral("actExport"))->trigger();
    if (started) started();
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Exporting(), kWait);
    QCOMPARE(window_->ReportCode(), 1);
  }

  // Chooses the file and its type in the save dialog that the browse button opens.
  static void ChooseInSaveDialog(QObject* owner, TfrmExport& dialog, const QString& path, int filter) {
    // The save dialog asks before it replaces a file: yes.
    if (QFileInfo::exists(path))
      OnNextDialog<QMessageBox>(owner, [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    OnNextDialog<QFileDialog>(owner, [path, filter](QFileDialog& save) {
      save.selectNameFilter(save.nameFilters().value(filter - 1));
      // Typed as a user would: selectFile may lose the name while the folder is still being read.
      save.setDirectory(QFileInfo(path).absolutePath());
      save.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
      static_cast<QDialog&>(save).accept();
    });
    Click(dialog, "BitBtn1");
  }

 private slots:
  void cleanup() {
    window_.reset();
    home_.reset();
  }

  void ListHoldsTheExportReportsUnderTheirCategories() {
    TfrmExport dialog;
    QListWidget& list = List(dialog);
    QCOMPARE(list.count(), static_cast<int>(ExportList().size()) + 6);
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) {
      texts << list.item(i)->text();
      QCOMPARE(list.item(i)->checkState(), Qt::Checked);
    }
    QCOMPARE(texts.mid(0, 9), (QStringList{"General", "Visitors", "Top Domains", "Domains", "Browser",
                                           "Operating System", "Authenticated Users", "Paths", "Time period"}));
    QCOMPARE(texts.last(), QStringLiteral("Other Errors"));
    QVERIFY(Item(dialog, "Errors")->font().bold() && !Item(dialog, "Paths")->font().bold());
    const TExportChoice choice = dialog.Choice();
    QCOMPARE(choice.Type, kExportHtml);
    QCOMPARE(Captions(choice.Actions), Captions(ExportList()));
  }

  void CheckRules() {
    TfrmExport dialog;
    // A category takes its reports with it, up to the next category.
    Item(dialog, "Time period")->setCheckState(Qt::Unchecked);
    QCOMPARE(Captions(dialog.Choice().Actions),
             Captions(ReportsOf({"General", "Visitors", "Referring", "Pages", "Search Engines", "Errors"})));
    // "x" inverts the reports only: the categories keep their ticks.
    Click(dialog, "Button5");
    QCOMPARE(Captions(dialog.Choice().Actions), Captions(ReportsOf({"Time period"})));
    QCOMPARE(Item(dialog, "Visitors")->checkState(), Qt::Checked);
    QCOMPARE(Item(dialog, "Time period")->checkState(), Qt::Unchecked);
    // "-" unticks everything: nothing to export.
    Click(dialog, "Button4");
    QCOMPARE(dialog.Choice().Type, kExportView);
    QCOMPARE(Item(dialog, "Visitors")->checkState(), Qt::Unchecked);
    // One report ticked alone is the export.
    Item(dialog, "Keywords")->setCheckState(Qt::Checked);
    QCOMPARE(Captions(dialog.Choice().Actions), QStringList{"Keywords"});
    QCOMPARE(Item(dialog, "Search Engines")->checkState(), Qt::Unchecked);
    Click(dialog, "Button3");
    QCOMPARE(dialog.Choice().Actions.size(), ExportList().size());
  }

  void FileNameRules() {
    TfrmExport dialog;
    dialog.show();
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("edFilename"));
    file->setText(QStringLiteral("   "));
    QCOMPARE(MessageBoxTextOf([&] { Click(dialog, "Button1"); }), QStringLiteral("Filename is missing"));
    QVERIFY(dialog.isVisible() && dialog.result() != QDialog::Accepted);
    QCOMPARE(dialog.focusWidget(), file);
    // The extension typed plays no part: without the save dialog the type is HTML.
    file->setText(QStringLiteral("/tmp/report.xls"));
    const TExportChoice choice = dialog.Choice();
    QCOMPARE(choice.Type, kExportHtml);
    QCOMPARE(choice.FileName, std::string("/tmp/report.xls"));
    // Cancel with an empty field closes without a word.
    file->clear();
    QCOMPARE(MessageBoxTextOf([&] { Click(dialog, "Button2"); }), QStringLiteral("no message box"));
    QVERIFY(!dialog.isVisible());
  }

  void HelpButtonAsksForItsTopic() {
    TfrmExport dialog;
    QString topic;
    dialog.SetHelpHook([&topic](const QString& asked) { topic = asked; });
    Click(dialog, "btnHelp");
    QCOMPARE(topic, QStringLiteral("ExportReports"));
    QVERIFY(QFile::exists(HelpFolder() + QStringLiteral("/ExportReports.html")));
  }

  void SaveDialogSetsTheFileAndTheType() {
    TTempDir dir;
    TfrmExport dialog;
    dialog.show();
    QStringList filters;
    OnNextDialog<QFileDialog>(this, [&filters](QFileDialog& save) {
      filters = save.nameFilters();
      QVERIFY(save.defaultSuffix().isEmpty());
      QCOMPARE(save.objectName(), QStringLiteral("dlgSave"));
      save.reject();
    });
    Click(dialog, "BitBtn1");
    QCOMPARE(filters.size(), 4);
    QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("edFilename"))->text().isEmpty());

    const QString path = QString::fromStdString(dir.Path("reports"));
    ChooseInSaveDialog(this, dialog, path, 3);
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edFilename"))->text(), path);
    QCOMPARE(dialog.Choice().Type, kExportExcel);
    ChooseInSaveDialog(this, dialog, path, 2);
    QCOMPARE(dialog.Choice().Type, kExportRtf);
    ChooseInSaveDialog(this, dialog, path, 4);
    QCOMPARE(dialog.Choice().Type, kExportDashboard);
  }

  // The window's export writes the same bytes as tarnbeck-cli writes for the same reports.
  void ExportMatchesTheCommandLine_data() {
    QTest::addColumn<QStringList>("chosen");  // categories, or General
    QTest::addColumn<int>("filter");          // of the save dialog; 0: typed without it
    QTest::addColumn<QString>("format");
    QTest::newRow("HTML, all but General")
        << QStringList{"Visitors", "Time period", "Referring", "Pages", "Search Engines", "Errors"} << 1 << "html";
    QTest::newRow("Word") << QStringList{"Time period", "Errors"} << 2 << "rtf";
    QTest::newRow("Excel") << QStringList{"Referring", "Pages"} << 3 << "xls";
    QTest::newRow("HTML dashboard") << QStringList{"Visitors", "Time period"} << 4 << "dashboard";
    QTest::newRow("typed .xls name is HTML") << QStringList{"Pages"} << 0 << "html";
  }
  void ExportMatchesTheCommandLine() {
    QFETCH(QStringList, chosen);
    QFETCH(int, filter);
    QFETCH(QString, format);
    OpenSampleWindow();
    WaitForGeneral("Sample site");
    const std::string path = home_->Dir().Path("window.xls");
    // The progress bar steps once per report written, right after the status says which.
    QString firstStatus;
    auto* progress = window_->findChild<QProgressBar*>(QStringLiteral("Progress"));
    connect(progress, &QProgressBar::valueChanged, this, [&](int value) {
      if (value == 1) firstStatus = Status();
    });
    ExportFromWindow([&](TfrmExport& dialog) {
      Click(dialog, "Button4");
      for (const QString& name : chosen) Item(dialog, name)->setCheckState(Qt::Checked);
      if (filter > 0)
        ChooseInSaveDialog(this, dialog, QString::fromStdString(path), filter);
      else
        dialog.findChild<QLineEdit*>(QStringLiteral("edFilename"))->setText(QString::fromStdString(path));
      Click(dialog, "Button1");
    });
    progress->disconnect(this);
    QVERIFY2(firstStatus.startsWith(QStringLiteral("Writing   ")), qPrintable(firstStatus));
    QCOMPARE(Status(), QString());

    QStringList arguments{"open",     "Sample site", "--locale", "C",
                          "--format", format,        "-o",       QString::fromStdString(home_->Dir().Path("cli"))};
    for (const TReportAction* action : ReportsOf(chosen)) arguments << "--report" << action->Name;
    QProcess cli;
    cli.start(QStringLiteral(TARNBECK_CLI), arguments);
    QVERIFY(cli.waitForFinished(kWait));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    const std::string expected = ReadFile(home_->Dir().Path("cli"));
    QVERIFY(expected.size() > 1000);
    QVERIFY(ReadFile(path) == expected);
  }

  // Cancel part way: the earlier file stays as it was and nothing of the export is left beside it;
  // the window shows the General report again. Cancel is pressed as soon as the export has started,
  // which is always before it ends: a later moment would race a quick export.
  void CancelLeavesTheEarlierFile() {
    OpenSampleWindow(200000);
    WaitForGeneral("Big site");
    const std::string path = home_->Dir().Write("big.rtf", "earlier export");
    auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    ExportFromWindow(
        [&](TfrmExport& dialog) {
          ChooseInSaveDialog(this, dialog, QString::fromStdString(path), 2);
          Click(dialog, "Button1");
        },
        [cancel] {
          QVERIFY(cancel->isVisible());
          QTest::mouseClick(cancel, Qt::LeftButton);
        });
    QCOMPARE(Status(), QStringLiteral("Export cancelled"));
    QCOMPARE(ReadFile(path), std::string("earlier export"));
    for (const auto& entry : std::filesystem::directory_iterator(home_->Dir().Dir()))
      QVERIFY2(entry.path().filename().string().find("big.rtf.") == std::string::npos, entry.path().c_str());
    QVERIFY(!cancel->isVisible());
  }

  // A file that cannot be created: the error is shown and the window goes on.
  void FailedExportShowsItsError() {
    OpenSampleWindow();
    WaitForGeneral("Sample site");
    const std::string path = home_->Dir().Path("missing/out.htm");
    QString shown;
    ExportFromWindow([&](TfrmExport& dialog) {
      dialog.findChild<QLineEdit*>(QStringLiteral("edFilename"))->setText(QString::fromStdString(path));
      OnNextDialog<QMessageBox>(this, [&shown](QMessageBox& box) {
        shown = box.text();
        box.accept();
      });
      Click(dialog, "Button1");
    });
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWait);
    QVERIFY2(shown.startsWith(QStringLiteral("Cannot create file")), qPrintable(shown));
    QVERIFY(!std::filesystem::exists(path));
  }
};

}  // namespace

int RunExportDialogTests(int argc, char** argv) {
  ExportDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "export_dialog_test.moc"
