// Log files opened without a report: loaded as one unsaved report that writes nothing to the store,
// and kept with "Save as Named Report...".
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/program_store.h"
#include "main_window_fixture.h"
#include "store/memo_codec.h"
#include "ui/save_report_dialog.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

constexpr const char* kStoredTrack = "1t.co\r\n";

// The sample logs, one absolute path each, as the file manager hands them over.
std::vector<std::string> SampleFiles() {
  std::vector<std::string> paths;
  const QDir samples(QStringLiteral(TARNBECK_SOURCE_DIR "/data/samples"));
  for (const QString& name : samples.entryList(QDir::Files, QDir::Name))
    paths.push_back(samples.absoluteFilePath(name).toStdString());
  return paths;
}

// The rows of the report on show, each as its cells' texts joined; the General report's clock time
// is left out.
QStringList Rows(const TVrTree& grid) {
  QStringList rows;
  for (int r = 0; r < grid.Rows().Count(); ++r) {
    QStringList cells;
    const TVrRow& row = grid.Rows().Items(r);
    for (int c = 0; c < row.CellCount(); ++c) cells << QString::fromStdString(row.GetText(c));
    if (!cells.front().contains(QStringLiteral("Report generated on"))) rows << cells.join(u'|');
  }
  return rows;
}

class UnsavedReportTest : public TMainWindowFixture {
  Q_OBJECT

  TReportDefinition StoredReport(const std::string& name) { return home_->StoredReport(name); }
  int StoredReportCount() { return TProgramStore(home_->Dir().Dir()).Store().ReportCount(); }

  QStringList ReportRows(const char* action) {
    Select(action);
    return Rows(*window_->ReportGrid());
  }

  // Fills the save dialog when it opens and presses OK; a message box it shows is closed and its
  // text kept, and a dialog still open after OK is cancelled.
  QString* AnswerSaveDialog(const QString& name, const QString& domain) {
    auto* told = new QString;
    OnNextDialog<TfrmSaveReport>([name, domain, told](TfrmSaveReport& dialog) {
      dialog.findChild<QLineEdit*>(QStringLiteral("edName"))->setText(name);
      dialog.findChild<QLineEdit*>(QStringLiteral("edDomain"))->setText(domain);
      // Owned by the dialog: a poll for a box that never came ends with it.
      test::OnNextDialog<QMessageBox>(&dialog, [told](QMessageBox& box) {
        *told = box.text();
        box.accept();
      });
      dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
      if (dialog.isVisible()) dialog.reject();
    });
    return told;
  }

  void OpenSampleFiles() {
    QVERIFY(window_->OpenLogFiles(SampleFiles()));
    WaitForGeneral();
  }

 private slots:
  void cleanup() {
    window_.reset();
    home_.reset();
  }

  // The files load as the stored sample report's do; editing the track list and closing the window
  // write nothing into the store, neither a new report nor the report that was open before.
  void LogFilesLoadAsAnUnsavedReport() {
    home_ = std::make_unique<TSampleHome>();
    home_->ChangeReport("Sample site", [](TReportDefinition& report) { report.Track = kStoredTrack; });
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    const QStringList stored = Rows(*window.ReportGrid());

    QStringList parameters;
    for (const std::string& path : SampleFiles()) parameters << QString::fromStdString(path);
    window.Start(parameters);
    QCOMPARE(choices_, 0);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarnbeck [access-week1.log.gz and 2 more]"));
    WaitForGeneral();
    QCOMPARE(Rows(*window.ReportGrid()), stored);
    QCOMPARE(window.ReportName(), std::string());
    QVERIFY(!Action("acRepSettings")->isEnabled());
    QVERIFY(Action("actSaveNamed")->isEnabled());
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("lblUnsaved"))->isVisible());
    // No domain, so no site tree root to show.
    QVERIFY(Tree().topLevelItem(Tree().topLevelItemCount() - 1)->isHidden());

    OnNextDialog<QInputDialog>([](QInputDialog& box) {
      box.setTextValue(QStringLiteral("example.org"));
      box.accept();
    });
    Action("actAddTrackURL")->trigger();
    window.close();
    QCOMPARE(StoredReportCount(), 1);
    QCOMPARE(StoredReport("Sample site").Track, std::string(kStoredTrack));
  }

  // Saved under a free name, the report is stored with its files, default page, domain and track
  // list and shown as that report without loading again; opened afresh it gives the same reports,
  // the referrer reports included, which read the domain.
  void SavedReportOpensWithTheSameTotals() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    OpenSampleFiles();
    OnNextDialog<QInputDialog>([](QInputDialog& box) {
      box.setTextValue(QStringLiteral("example.org"));
      box.accept();
    });
    Action("actAddTrackURL")->trigger();
    const TLogAnalyzer* loaded = window.Analyzer();
    const QStringList general = ReportRows("actGeneral");
    const QStringList withoutDomain = ReportRows("actRefDomains");

    std::unique_ptr<QString> told(AnswerSaveDialog(QStringLiteral("Kept logs"), QString::fromLatin1(kSampleDomain)));
    Action("actSaveNamed")->trigger();
    QCOMPARE(*told, QString());
    QCOMPARE(window.ReportName(), std::string("Kept logs"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarnbeck [Kept logs]"));
    QVERIFY(Action("acRepSettings")->isEnabled());
    QVERIFY(!Action("actSaveNamed")->isEnabled());
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("lblUnsaved"))->isVisible());
    QVERIFY(!window.Loading());
    QCOMPARE(window.Analyzer(), loaded);
    QCOMPARE(FindTreeNode(Tree(), QString::fromLatin1(kSampleDomain)),
             Tree().topLevelItem(Tree().topLevelItemCount() - 1));
    QTRY_VERIFY_WITH_TIMEOUT(Idle(window), kWait);
    const QStringList withDomain = Rows(*window.ReportGrid());
    QVERIFY(withDomain != withoutDomain);

    const TReportDefinition stored = StoredReport("Kept logs");
    QCOMPARE(stored.Domain, std::string(kSampleDomain));
    QCOMPARE(stored.DefaultPage, std::string("index.html"));
    std::vector<std::string> files;
    for (const TFlaggedEntry& entry : ReadFlaggedMemo(stored.LogFiles)) {
      QVERIFY(entry.Active);
      files.push_back(entry.Text);
    }
    QCOMPARE(files, SampleFiles());
    QCOMPARE(stored.Track, std::string("0example.org\r\n"));

    QVERIFY(window.OpenReport("Kept logs"));
    WaitForGeneral();
    QCOMPARE(Rows(*window.ReportGrid()), general);
    QCOMPARE(ReportRows("actRefDomains"), withDomain);
  }

  // A file that holds no log line is told as the command line tells it, and no report with the
  // loader's placeholder dates is shown.
  void FileThatIsNoLogIsTold() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    const std::string path = home_->Dir().Write("passwd", "root:x:0:0:root:/root:/bin/bash\nbin:x:1:1::/:\n");
    std::unique_ptr<QString> told(CloseNextMessageBox());
    QVERIFY(window.OpenLogFiles({path}));
    QTRY_VERIFY_WITH_TIMEOUT(Idle(window) && !told->isEmpty(), kWait);
    QCOMPARE(*told, QStringLiteral("no log lines recognised in ") + QString::fromStdString(path));
    QVERIFY(window.ReportCode() != 1);
  }

  void SaveRefusesANameOrDomainItCannotTake_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("told");
    QTest::newRow("empty name") << "  " << kSampleDomain << "Please enter a name for the report.";
    QTest::newRow("taken name") << "Sample site" << kSampleDomain << "A report named \"Sample site\" already exists.";
    QTest::newRow("no domain") << "Kept logs"
                               << ""
                               << "Domain Name is missing";
    QTest::newRow("www domain") << "Kept logs"
                                << "www.example.org"
                                << "Invalid Domain Name";
  }
  void SaveRefusesANameOrDomainItCannotTake() {
    QFETCH(QString, name);
    QFETCH(QString, domain);
    QFETCH(QString, told);
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    OpenSampleFiles();
    std::unique_ptr<QString> shown(AnswerSaveDialog(name, domain));
    Action("actSaveNamed")->trigger();
    QCOMPARE(*shown, told);
    QCOMPARE(StoredReportCount(), 1);
    QCOMPARE(window.ReportName(), std::string());
    QVERIFY(Action("actSaveNamed")->isEnabled());
  }
};

}  // namespace

int RunUnsavedReportTests(int argc, char** argv) {
  UnsavedReportTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "unsaved_report_test.moc"
