// Opening a report whose logs come over FTP, HTTP and a telnet script in the main window: the
// "FTP Download", "WEB Download" and "Telnet Commands" windows, with servers of the test on 127.0.0.1.
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <filesystem>

#include "app/program_store.h"
#include "local_server.h"
#include "main_window_fixture.h"
#include "store/memo_codec.h"
#include "test_support.h"
#include "ui/download_dialog.h"
#include "ui/remote_status.h"
#include "ui/telnet_window.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

constexpr const char* kFtpPassword = "ftp-Pass-Word-1";
constexpr const char* kWebPassword = "web-Pass-Word-2";
constexpr const char* kTelnetPassword = "telnet-Pass-Word-3";

// Lines of a log, each a request of its own host.
std::string LogOf(int lines, const std::string& firstHost) {
  std::string log;
  for (int i = 0; i < lines; ++i) log += Combined(firstHost + std::to_string(i), "10:00:00") + "\n";
  return log;
}

// What a remote window showed when it closed, and every text its labels took meanwhile.
struct TShownWindow {
  QString Title;
  QString Bytes;  // at the close
  QString Status;
  int Progress = -1;
  int ProgressMaximum = -1;
  QString Terminal;
  QStringList Statuses;  // every status text shown
};

// Watches every remote window that opens: its label texts as they change and its state at the close.
class TWindowRecorder : public QObject {
 public:
  TWindowRecorder() { qApp->installEventFilter(this); }
  ~TWindowRecorder() override { qApp->removeEventFilter(this); }
  std::vector<TShownWindow> Closed;
  QPointer<TRemoteWindow> Open;  // the window on show

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<TRemoteWindow*>(watched);
    if (event->type() != QEvent::Show || window == nullptr || window == Open) return false;
    Open = window;
    auto statuses = std::make_shared<QStringList>();
    // The status label's texts, as the window receives them.
    for (auto* remote : window->parent()->findChildren<TRemoteStatus*>())
      connect(remote, &TRemoteStatus::StatusChanged, window, [statuses](const QString& text) { *statuses << text; });
    connect(window, &QDialog::finished, this, [this, window, statuses] {
      TShownWindow shown;
      shown.Title = window->windowTitle();
      if (auto* label = window->findChild<QLabel*>(QStringLiteral("lblBytes"))) shown.Bytes = label->text();
      if (auto* label = window->findChild<QLabel*>(QStringLiteral("lblStatus"))) shown.Status = label->text();
      if (auto* bar = window->findChild<QProgressBar*>()) {
        shown.Progress = bar->value();
        shown.ProgressMaximum = bar->maximum();
      }
      if (auto* terminal = window->findChild<QPlainTextEdit*>()) shown.Terminal = terminal->toPlainText();
      shown.Statuses = *statuses;
      Closed.push_back(shown);
    });
    return false;
  }
};

class RemoteFetchTest : public TMainWindowFixture {
  Q_OBJECT

 private slots:
  void cleanup() {
    window_.reset();
    home_.reset();
  }

  void MaskedTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("login in an address") << "Receiving: http://web:se:cret@host/a.log"
                                         << "Receiving: http://web:********@host/a.log";
    QTest::newRow("known password anywhere") << "Password: ftp-Pass-Word-1\r\nok ftp-Pass-Word-1"
                                             << "Password: ********\r\nok ********";
    QTest::newRow("address without login") << "Receiving: http://host:8080/a@b.log"
                                           << "Receiving: http://host:8080/a@b.log";
  }
  // The download and telnet windows show every text through this mask.
  void MaskedTexts() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(MaskSecrets(text, {"", kFtpPassword}), shown);
  }

  void DownloadsBothThenLoadsWithTheLocalFiles() {
    home_ = std::make_unique<TSampleHome>();
    const TTempDir& dir = home_->Dir();
    const int ftpPort = FreeLocalPort();
    dir.Write("ftp/logs/a.log", LogOf(300, "10.0.1."));
    TChildProcess ftp({kSystemPython, "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", std::to_string(ftpPort), "-d",
                       dir.Path("ftp"), "-u", "loguser", "-P", kFtpPassword},
                      dir.Path("ftp-server.log"));
    QVERIFY2(WaitForTcpPort(ftpPort), ReadFile(dir.Path("ftp-server.log")).c_str());
    const std::string webLog = LogOf(4, "10.0.2.");
    TTcpServer web([&](int fd) {
      ReadUntil(fd, "\r\n\r\n");
      SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(webLog.size()) + "\r\n\r\n" + webLog);
    });
    TReportDefinition report = RemoteReport(dir.Write("local.log", LogOf(2, "10.0.3.")));
    report.FTPSite = "127.0.0.1:" + std::to_string(ftpPort);
    report.FTPUserName = "loguser";
    report.FTPPassword = kFtpPassword;
    report.FTPFiles = WriteFlaggedMemo({{true, "/logs/a.log"}, {false, "/logs/unticked.log"}});
    report.WEBUsername = "webuser";
    report.WEBPassword = kWebPassword;
    report.WEBFiles = WriteFlaggedMemo({{true, "http://127.0.0.1:" + std::to_string(web.Port()) + "/b.log"}});
    AddReport(report);

    TWindowRecorder windows;
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Remote site"));
    QTRY_VERIFY_WITH_TIMEOUT(Idle(window) && window.ReportCode() == 1, kWait);

    QCOMPARE(windows.Closed.size(), size_t{2});
    const TShownWindow& ftpShown = windows.Closed[0];
    QCOMPARE(ftpShown.Title, QStringLiteral("FTP Download"));
    const QString site = QStringLiteral("127.0.0.1:") + QString::number(ftpPort);
    QCOMPARE(ftpShown.Statuses.mid(0, 3), (QStringList{"Connecting to: " + site, "Connected to: " + site,
                                                       QStringLiteral("Receiving: /logs/a.log")}));
    const qint64 ftpSize = static_cast<qint64>(std::filesystem::file_size(dir.Path("ftp/logs/a.log")));
    QCOMPARE(ftpShown.Bytes, QStringLiteral("Received %1 of %1 bytes").arg(ftpSize));
    QCOMPARE(ftpShown.Progress, 100);
    const TShownWindow& webShown = windows.Closed[1];
    QCOMPARE(webShown.Title, QStringLiteral("WEB Download"));
    QCOMPARE(webShown.Bytes, QStringLiteral("Received %1 of %1 bytes").arg(webLog.size()));
    QCOMPARE(webShown.Statuses.value(0), QStringLiteral("Receiving: http://127.0.0.1:%1/b.log").arg(web.Port()));

    QCOMPARE(ReadFile(dir.Path("downloads/b.log")), webLog);
    QVERIFY(std::filesystem::exists(dir.Path("downloads/a.log")));
    QCOMPARE(window.Analyzer()->RequestCount, int64_t{300 + 4 + 2});
    for (const TShownWindow& shown : windows.Closed)
      for (const char* password : {kFtpPassword, kWebPassword})
        QVERIFY(!(shown.Statuses.join(u'\n') + shown.Bytes).contains(QString::fromLatin1(password)));
  }

  // The second HTTP file stalls half way: Cancel ends the download, the files completed before stay
  // and load with the local one.
  void CancelHalfWayKeepsTheCompletedFiles() {
    home_ = std::make_unique<TSampleHome>();
    const TTempDir& dir = home_->Dir();
    const std::string first = LogOf(3, "10.0.4.");
    const std::string second = LogOf(50, "10.0.5.");
    std::atomic<bool> released = false;
    TTcpServer web([&](int fd) {
      const std::string request = ReadUntil(fd, "\r\n\r\n");
      const std::string& body = request.find("/first.log") != std::string::npos ? first : second;
      std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
      if (&body == &first) return SendAll(fd, reply + body);
      SendAll(fd, reply + body.substr(0, body.size() / 2));
      while (!released && !web.Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    const std::string address = "http://127.0.0.1:" + std::to_string(web.Port());
    TReportDefinition report = RemoteReport(dir.Write("local.log", LogOf(2, "10.0.3.")));
    report.WEBFiles = WriteFlaggedMemo({{true, address + "/first.log"}, {true, address + "/second.log"}});
    report.WEBDownload = dir.Path("web");
    std::filesystem::create_directories(report.WEBDownload);
    AddReport(report);

    TWindowRecorder windows;
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Remote site"));
    const QString half = QStringLiteral("Received %1 of %2 bytes").arg(second.size() / 2).arg(second.size());
    QTRY_COMPARE_WITH_TIMEOUT(
        windows.Open != nullptr ? windows.Open->findChild<QLabel*>(QStringLiteral("lblBytes"))->text() : QString(),
        half, kWait);
    QTRY_COMPARE(windows.Open->findChild<QProgressBar*>()->value(), 50);
    QVERIFY(window.Loading());
    windows.Open->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    // The file that was not fetched is told once the logs are in.
    std::unique_ptr<QString> told(CloseNextMessageBox());
    QTRY_VERIFY_WITH_TIMEOUT(Idle(window) && window.ReportCode() == 1, kWait);
    released = true;

    QCOMPARE(ReadFile(report.WEBDownload + "/first.log"), first);
    QVERIFY(!std::filesystem::exists(report.WEBDownload + "/second.log"));
    QCOMPARE(window.Analyzer()->RequestCount, int64_t{3 + 2});
    QVERIFY2(told->contains(QStringLiteral("/second.log\" was not fetched")), qPrintable(*told));
  }

  // Nobody listens at the FTP site: the dialog shows the error and waits for Cancel; the local
  // files load all the same.
  void UnreachableServerShowsItsErrorAndTheLocalFilesLoad() {
    home_ = std::make_unique<TSampleHome>();
    TReportDefinition report = RemoteReport(home_->Dir().Write("local.log", LogOf(2, "10.0.3.")));
    report.FTPSite = "127.0.0.1:" + std::to_string(FreeLocalPort());
    report.FTPUserName = "loguser";
    report.FTPPassword = kFtpPassword;
    report.FTPFiles = WriteFlaggedMemo({{true, "/logs/a.log"}});
    AddReport(report);

    TWindowRecorder windows;
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Remote site"));
    QTRY_VERIFY_WITH_TIMEOUT(windows.Open != nullptr && windows.Open->findChild<QLabel*>(QStringLiteral("lblStatus"))
                                                            ->text()
                                                            .startsWith(QStringLiteral("Error = 7 (")),
                             kWait);
    // The error stays on show: the opening waits for the user.
    QTest::qWait(200);
    QVERIFY(windows.Open->isVisible());
    QVERIFY(window.Loading());
    QCOMPARE(windows.Open->findChild<QProgressBar*>()->maximum(), 100);  // no busy sweep under the error
    std::unique_ptr<QString> told(CloseNextMessageBox());
    windows.Open->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(Idle(window) && window.ReportCode() == 1, kWait);
    QCOMPARE(window.Analyzer()->RequestCount, int64_t{2});
    QCOMPARE(*told, QStringLiteral("The FTP file \"/logs/a.log\" was not fetched."));
  }

  // A problem told in a message box ends the download at once: the window closes, the opening
  // goes on and tells the file that was not fetched.
  void MissingFtpSiteIsToldAndTheOpeningGoesOn() {
    home_ = std::make_unique<TSampleHome>();
    TReportDefinition report = RemoteReport(home_->Dir().Write("local.log", LogOf(2, "10.0.3.")));
    report.FTPFiles = WriteFlaggedMemo({{true, "/logs/a.log"}});
    AddReport(report);

    QStringList told;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&told] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) {
          told << box->windowTitle() + u':' + box->text();
          box->accept();
        }
    });
    closer.start(20);
    TWindowRecorder windows;
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Remote site"));
    QTRY_VERIFY_WITH_TIMEOUT(Idle(window) && window.ReportCode() == 1, kWait);
    QTRY_COMPARE(told.size(), 2);
    QCOMPARE(told[0], QStringLiteral("FTP Download:FTP Host Name is missing"));
    QVERIFY2(told[1].endsWith(QStringLiteral("The FTP file \"/logs/a.log\" was not fetched.")), qPrintable(told[1]));
    QCOMPARE(windows.Closed.size(), size_t{1});
    QCOMPARE(window.Analyzer()->RequestCount, int64_t{2});
  }

  void TelnetWindowShowsTheSessionAndClosesAsSet_data() {
    QTest::addColumn<int>("options");
    QTest::newRow("auto close") << (kTelnetActive | kTelnetAutoClose);
    QTest::newRow("stays open") << kTelnetActive;
  }
  void TelnetWindowShowsTheSessionAndClosesAsSet() {
    QFETCH(int, options);
    home_ = std::make_unique<TSampleHome>();
    std::atomic<bool> answered = false;
    // The server echoes the answers: the password must not show in the window.
    TTcpServer telnet([&](int fd) {
      SendAll(fd, "Welcome\r\nLogin: ");
      const std::string user = ReadUntil(fd, "\r\n");
      SendAll(fd, user + "Password: ");
      const std::string password = ReadUntil(fd, "\r\n");
      SendAll(fd, password + "Bye\r\n");
      answered = user == "guest\r\n" && password == std::string(kTelnetPassword) + "\r\n";
    });
    home_->Dir().Write("Tarnbeck.ini", "[Network]\nTelnetPort=" + std::to_string(telnet.Port()) + "\n");
    TReportDefinition report = RemoteReport(home_->Dir().Write("local.log", LogOf(2, "10.0.3.")));
    report.TelnetOptions = options;
    report.TelnetCommands = WriteTelnetMemo({{"login:", "guest"}, {"Password:", kTelnetPassword}});
    AddReport(report);

    TWindowRecorder windows;
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Remote site"));
    if (options & kTelnetAutoClose) {
      QTRY_VERIFY_WITH_TIMEOUT(Idle(window) && window.ReportCode() == 1, kWait);
    } else {
      // The connection has ended: Cancel is off again, the window waits for OK.
      QTRY_VERIFY_WITH_TIMEOUT(
          windows.Open != nullptr &&
              windows.Open->findChild<QPlainTextEdit*>()->toPlainText().contains(QStringLiteral("Bye")),
          kWait);
      QTRY_VERIFY(!windows.Open->findChild<QPushButton*>(QStringLiteral("btnCancel"))->isEnabled());
      QTest::qWait(200);
      QVERIFY(windows.Open->isVisible());
      QVERIFY(window.Loading());
      windows.Open->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
      QTRY_VERIFY_WITH_TIMEOUT(Idle(window) && window.ReportCode() == 1, kWait);
    }
    QVERIFY(answered);
    QCOMPARE(windows.Closed.size(), size_t{1});
    QCOMPARE(windows.Closed[0].Title, QStringLiteral("Telnet Commands"));
    QCOMPARE(windows.Closed[0].Terminal, QStringLiteral("Connecting to '127.0.0.1'\nWelcome\nLogin: guest\n"
                                                        "Password: ********\nBye\n"));
    QCOMPARE(window.Analyzer()->RequestCount, int64_t{2});
  }

 private:
  static TReportDefinition RemoteReport(const std::string& localLog) {
    TReportDefinition report;
    report.Name = "Remote site";
    report.Domain = "127.0.0.1";
    report.LogFiles = WriteFlaggedMemo({{true, localLog}});
    return report;
  }

  void AddReport(const TReportDefinition& report) {
    TProgramStore program(home_->Dir().Dir());
    program.Store().InsertReport(report);
  }
};

}  // namespace

int RunRemoteFetchTests(int argc, char** argv) {
  RemoteFetchTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "remote_fetch_test.moc"
