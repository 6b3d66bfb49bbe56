// Changes to the open report while an export of it runs: the options' tracking choice and the name
// of a log line's host wait for the export's end, tracking and the DNS Lookup dialog are refused,
// and the exported file is the one an undisturbed export writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/analyze_log.h"
#include "core/classification_tables.h"
#include "main_window_fixture.h"
#include "net/dns_test_server.h"
#include "ui/export_dialog.h"
#include "ui/options_dialog.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// Holds whoever reads the table file next (the export, which reads every table before its first
// report) until Release: the file becomes a named pipe that gives its lines only then. Released
// after a while in any case, so that a window which waits for the export cannot hang the test.
class TTableHold {
 public:
  explicit TTableHold(std::string path) : path_(std::move(path)), lines_(ReadFile(path_)) {
    std::filesystem::remove(path_);
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TTableHold() { Release(); }
  TTableHold(const TTableHold&) = delete;
  TTableHold& operator=(const TTableHold&) = delete;

  // The reader has opened the table and waits for its lines.
  bool Holding() const { return holding_; }
  void Release() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    releasedChanged_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Serve() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Opening the writing end succeeds once a reader has opened the other.
    int pipe = -1;
    while (pipe < 0 && !Released() && std::chrono::steady_clock::now() < deadline) {
      pipe = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (pipe < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    holding_ = pipe >= 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      releasedChanged_.wait_until(lock, deadline, [this] { return released_; });
    }
    // Who reads the table afterwards finds the file as it was.
    const std::string restored = path_ + ".restored";
    std::ofstream(restored, std::ios::binary) << lines_;
    std::filesystem::rename(restored, path_);
    if (pipe < 0) return;
    ::fcntl(pipe, F_SETFL, 0);
    for (size_t written = 0; written < lines_.size();) {
      const ssize_t n = ::write(pipe, lines_.data() + written, lines_.size() - written);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    ::close(pipe);
  }
  bool Released() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return released_;
  }

  std::string path_;
  std::string lines_;
  std::atomic<bool> holding_{false};
  std::mutex mutex_;
  std::condition_variable releasedChanged_;
  bool released_ = false;
  std::thread thread_;
};

constexpr const char* kSampleSite = "Sample site";

// An exported document without the moment it was written, which its General report tells.
QString WithoutWritingTime(const std::string& document) {
  static const QRegularExpression written(
      QStringLiteral("(Report generated on</FONT>.*?)\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"),
      QRegularExpression::DotMatchesEverythingOption);
  return QString::fromLatin1(document).replace(written, QStringLiteral("\\1"));
}

class ReportSessionTest : public TMainWindowFixture {
  Q_OBJECT

  std::string reference_;  // every report of the export list as HTML, written by tarnbeck-cli

  std::string ExportPath() const { return home_->Dir().Path("window.html"); }

  // Exports every report as HTML from the window and returns while the export is held before its
  // first report.
  void StartHeldExport(TTableHold& hold) {
    OnNextDialog<TfrmExport>([path = QString::fromStdString(ExportPath())](TfrmExport& dialog) {
      dialog.findChild<QLineEdit*>(QStringLiteral("edFilename"))->setText(path);
      dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    Action("actExport")->trigger();
    QVERIFY(window_->Exporting());
    QTRY_VERIFY_WITH_TIMEOUT(hold.Holding(), kWait);
  }

  // Lets the export go on, waits for it (the General report follows it) and compares its file.
  void ExpectUndisturbedExport(TTableHold& hold) {
    QVERIFY2(window_->Exporting(), "the export no longer runs");
    hold.Release();
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Exporting(), kWait);
    QCOMPARE(window_->ReportCode(), 1);
    QVERIFY2(WithoutWritingTime(ReadFile(ExportPath())) == WithoutWritingTime(reference_),
             "the export differs from the undisturbed one");
  }

  std::string TableFile() const { return home_->Dir().Path(kTopDomainFile); }

 private slots:
  void initTestCase() {
    home_ = std::make_unique<TSampleHome>();
    // A ticked site, so that tracking can be switched on.
    home_->ChangeReport(kSampleSite, [](TReportDefinition& report) { report.Track = "1t.co"; });
    QProcess cli;
    cli.start(QStringLiteral(TARNBECK_CLI), {"open", kSampleSite, "--locale", "C", "--report", "all", "--format",
                                             "html", "-o", QString::fromStdString(home_->Dir().Path("cli.html"))});
    QVERIFY(cli.waitForFinished(kWait));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    reference_ = ReadFile(home_->Dir().Path("cli.html"));
    QVERIFY(reference_.size() > 10000);
  }
  void cleanupTestCase() { home_.reset(); }

  void init() {
    MakeWindow();
    QVERIFY(window_->OpenReport(kSampleSite));
    WaitForGeneral();
  }
  void cleanup() { window_.reset(); }

  // OK in the options: no report is built beside the export (the Browser report on show reads a
  // table the options edit), and the tracking choice reaches the analyzer once the export has ended.
  void OptionsWaitForTheExport() {
    Select("actVisitBrowser");
    QCOMPARE(window_->ReportCode(), 3);
    const bool skipped = window_->Analyzer()->Settings().SkipSingleHitTracking;
    TTableHold hold(TableFile());
    StartHeldExport(hold);
    OnNextDialog<TfrmOptions>([](TfrmOptions& dialog) {
      QCheckBox* single = dialog.findChild<QCheckBox*>(QStringLiteral("cbNotIncludeSingle"));
      single->setChecked(!single->isChecked());
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Action("actOptions")->trigger();
    QVERIFY(!window_->Building());
    QCOMPARE(window_->Analyzer()->Settings().SkipSingleHitTracking, skipped);
    ExpectUndisturbedExport(hold);
    QCOMPARE(window_->Analyzer()->Settings().SkipSingleHitTracking, !skipped);
  }

  // "DNS Lookop IP address" on a line of the log data: the name replaces the address once the
  // export has ended.
  void HostNameWaitsForTheExport() {
    Select("actLogData");
    auto* logData = qobject_cast<QTableView*>(Page());
    QVERIFY(logData != nullptr);
    logData->setCurrentIndex(logData->model()->index(0, 0));
    const TLogAnalyzer& analyzer = *window_->Analyzer();
    const std::string address = analyzer.RequestFieldText(0, 0);
    const std::string name = "named.lookup.example";
    TDnsTestServer dns({{address, name}});
    window_->SetLookupOptions({dns.Resolver(), 2000, 2});
    TTableHold hold(TableFile());
    StartHeldExport(hold);
    auto* button = window_->findChild<QToolButton*>(QStringLiteral("btnDNSLookup"));
    Action("actDNSLookup")->trigger();
    QVERIFY(button->isDown());
    QTRY_VERIFY_WITH_TIMEOUT(!button->isDown(), kWait);  // the look-up has ended
    QCOMPARE(analyzer.RequestFieldText(0, 0), address);
    ExpectUndisturbedExport(hold);
    QCOMPARE(analyzer.RequestFieldText(0, 0), name);
  }

  // A change that would hold the analyzer for long is refused while the export runs, which goes on.
  void LongChangesAreRefused_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("tracking on") << QStringLiteral("actTrackActive");
    QTest::newRow("DNS Lookup...") << QStringLiteral("actResolveHosts");
  }
  void LongChangesAreRefused() {
    QFETCH(QString, action);
    QAction* change = Action(action.toLatin1().constData());
    QVERIFY(change->isEnabled());
    const bool checked = change->isChecked();
    TTableHold hold(TableFile());
    StartHeldExport(hold);
    // Whatever dialog opens is closed, so that a change that is not refused ends the test too.
    auto told = std::make_shared<QString>(QStringLiteral("no message box"));
    OnNextDialog<QDialog>([told](QDialog& dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) *told = box->text();
      dialog.reject();
    });
    change->trigger();
    QCOMPARE(*told, QStringLiteral("An export is running. Try again once it has ended, or cancel it."));
    QCOMPARE(change->isChecked(), checked);
    ExpectUndisturbedExport(hold);
  }
};

}  // namespace

int RunReportSessionTests(int argc, char** argv) {
  ReportSessionTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "report_session_test.moc"
