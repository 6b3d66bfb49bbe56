// Host names and who-is against servers of the test on 127.0.0.1: "DNS Lookup..." names the sample
// site's addresses through dnsmasq, and the "Who Is" dialog shows a who-is answer as plain text.
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <chrono>
#include <thread>

#include "app/open_report.h"
#include "app/resolve_hosts.h"
#include "local_server.h"
#include "main_window_fixture.h"
#include "message_box_probe.h"
#include "net/dns_test_server.h"
#include "net/whois_test_server.h"
#include "ui/dns_lookup_dialog.h"
#include "ui/vr_grid.h"
#include "ui/whois_dialog.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// Watches for the DNS Lookup dialog and keeps the largest maximum and value its progress bar showed.
class TProgressWatch : public QObject {
 public:
  int Maximum = 0;
  int Value = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<TfrmDNSLookup*>(object)) {
        auto* bar = dialog->findChild<QProgressBar*>();
        connect(bar, &QProgressBar::valueChanged, this, [this, bar](int value) {
          Maximum = std::max(Maximum, bar->maximum());
          Value = std::max(Value, value);
        });
      }
    return false;
  }
};

const char* const kTopDomains = "\"Test land\",test,127.0.0.1\r\n\"Nowhere\",nowhere,\r\n";

class HostLookupTest : public TMainWindowFixture {
  Q_OBJECT

  // A name for every client address of the sample site.
  TPtrRecords SampleHostRecords() {
    TLoadObserver quiet;
    TProgramStore program(home_->Dir().Dir());
    const TOpenedReport expected =
        OpenStoredReport(program.Store(), "Sample site", home_->Dir().Dir(), ReadSettings(home_->Dir().Dir()), quiet);
    TPtrRecords records;
    for (const THostAddress& host : CollectHostAddresses(*expected.Analyzer))
      records.emplace_back(host.Address, "host" + std::to_string(records.size() + 1) + ".lookup.example");
    return records;
  }

 private slots:
  void cleanup() {
    window_.reset();
    home_.reset();
  }

  // Every address of the sample site gets its name; the Domains report shows the names, and the
  // cache file keeps them.
  void DnsLookupNamesTheSampleAddresses() {
    home_ = std::make_unique<TSampleHome>();
    const TPtrRecords records = SampleHostRecords();
    QVERIFY(records.size() > 10);
    TDnsTestServer dns(records);

    MakeWindow();
    window_->SetLookupOptions({dns.Resolver(), 2000, 2});
    QVERIFY(window_->OpenReport("Sample site"));
    WaitForGeneral();
    Select("actVisitDomains");
    QVERIFY(!QString::fromStdString(window_->ReportGrid()->Rows().Items(0).GetText(0)).contains("lookup.example"));

    TProgressWatch watch;
    qApp->installEventFilter(&watch);
    Action("actResolveHosts")->trigger();
    qApp->removeEventFilter(&watch);
    QCOMPARE(watch.Maximum, static_cast<int>(records.size()));
    QCOMPARE(watch.Value, static_cast<int>(records.size()));

    QTRY_VERIFY_WITH_TIMEOUT(Idle(*window_) && window_->ReportCode() == 8, kWait);
    const TVrTree& grid = *window_->ReportGrid();
    QVERIFY(grid.Rows().Count() > 0);
    QVERIFY(grid.FindRow(0, "lookup.example") != nullptr || grid.FindRow(0, "host1.lookup.example") != nullptr);
    for (int r = 0; r < grid.Rows().Count(); ++r)
      for (const auto& record : records) QVERIFY(grid.Rows().Items(r).GetText(0) != record.first);
    QVERIFY(ReadFile(home_->Dir().Path("DNSData.hld")).find("host1.lookup.example") != std::string::npos);
  }

  // "DNS Lookop IP address" on a line of the log data: every request of that host shows the name.
  void SingleLookupNamesTheLinesHost() {
    home_ = std::make_unique<TSampleHome>();
    const TPtrRecords records = SampleHostRecords();
    TDnsTestServer dns(records);
    MakeWindow();
    window_->SetLookupOptions({dns.Resolver(), 2000, 2});
    QVERIFY(window_->OpenReport("Sample site"));
    WaitForGeneral();
    Select("actLogData");
    auto* logData = qobject_cast<QTableView*>(Page());
    logData->setCurrentIndex(logData->model()->index(0, 0));
    const TLogAnalyzer& analyzer = *window_->Analyzer();
    const std::string address = analyzer.RequestFieldText(0, 0);
    std::string name;
    for (const auto& record : records)
      if (record.first == address) name = record.second;
    QVERIFY(!name.empty());
    QVERIFY(Action("actDNSLookup")->isEnabled());
    Action("actDNSLookup")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(analyzer.RequestFieldText(0, 0), name, kWait);
    for (int32_t i = 0; i < analyzer.RequestCount; ++i)
      QVERIFY(analyzer.RequestFieldText(0, static_cast<size_t>(i)) != address);
  }

  // An answer holding markup is shown as the text it is; the query is the address's last two labels.
  void WhoIsAnswerIsPlainText() {
    TTempDir dir;
    dir.Write("TopDomain.txt", kTopDomains);
    TWhoIsTestServer server("<b>Registrant:</b> <a href=\"x\">Owner</a>\r\n  second line  \r\n");
    TWhoIsOptions options;
    options.Port = server.Port();
    TfrmWhoIs dialog(dir.Dir(), options);
    dialog.SetAddress(QStringLiteral("http://www.owner.test/page.html"));
    dialog.show();
    auto* answer = dialog.findChild<QPlainTextEdit*>(QStringLiteral("memResult"));
    QTRY_COMPARE_WITH_TIMEOUT(answer->toPlainText(),
                              QStringLiteral("<b>Registrant:</b> <a href=\"x\">Owner</a>\nsecond line"), kWait);
    QCOMPARE(server.Received(), std::vector<std::string>{"owner.test\r\n"});
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edServer"))->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(!dialog.Querying());
  }

  // The dialog's own messages: no domain, an unknown top-level domain, one without a server.
  void WhoIsRefusesWhatItCannotAsk_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << QStringLiteral("Domain is missing");
    QTest::newRow("no dot") << QStringLiteral("localhost") << QStringLiteral("Can not find top domain \"localhost\"");
    QTest::newRow("no server") << QStringLiteral("a.nowhere")
                               << QStringLiteral("There is no server for top domain \"nowhere\"");
  }
  void WhoIsRefusesWhatItCannotAsk() {
    QFETCH(QString, address);
    QFETCH(QString, message);
    TTempDir dir;
    dir.Write("TopDomain.txt", kTopDomains);
    TfrmWhoIs dialog(dir.Dir(), {});
    dialog.findChild<QLineEdit*>(QStringLiteral("edDomain"))->setText(address);
    QCOMPARE(MessageBoxTextOf([&dialog] { dialog.Execute(); }), message);
    QVERIFY(!dialog.Querying());
  }

  // Closing the dialog ends a query that the server leaves waiting.
  void ClosingCancelsTheQuery() {
    TTempDir dir;
    dir.Write("TopDomain.txt", kTopDomains);
    TTcpServer* silent = nullptr;
    TTcpServer server([&silent](int) {
      while (!silent->Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    silent = &server;
    TWhoIsOptions options;
    options.Port = server.Port();
    options.QueryTimeoutMs = options.ReadTimeoutMs = 120000;
    TfrmWhoIs dialog(dir.Dir(), options);
    dialog.findChild<QLineEdit*>(QStringLiteral("edDomain"))->setText(QStringLiteral("owner.test"));
    dialog.show();
    dialog.Execute();
    QVERIFY(dialog.Querying());
    QElapsedTimer clock;
    clock.start();
    dialog.reject();
    QVERIFY(!dialog.isVisible() && !dialog.Querying());
    QVERIFY2(clock.elapsed() < 60000, "the query's own time-out ended it, not the close");
  }

  // An edited server is asked about on closing; No leaves the file as it was.
  void EditedServersAreSavedOnlyWhenAskedTo() {
    TTempDir dir;
    dir.Write("TopDomain.txt", kTopDomains);
    TfrmWhoIs dialog(dir.Dir(), {});
    dialog.show();
    OnNextDialog<QInputDialog>([](QInputDialog& box) {
      QCOMPARE(box.windowTitle(), QStringLiteral("Who Is Server"));
      QCOMPARE(box.labelText(), QStringLiteral("Server for Test land"));
      QCOMPARE(box.textValue(), QStringLiteral("127.0.0.1"));
      box.setTextValue(QStringLiteral("whois.test.example"));
      box.accept();
    });
    dialog.findChild<TVrGrid*>(QStringLiteral("Grid"))->SelectRow(0);
    dialog.findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
    QCOMPARE(dialog.Servers().Rows()[0].Server, std::string("whois.test.example"));
    QCOMPARE(MessageBoxTextOf([&dialog] { dialog.reject(); }, QMessageBox::No), QStringLiteral("Save changes?"));
    QCOMPARE(ReadFile(dir.Path("TopDomain.txt")), std::string(kTopDomains));
  }
};

}  // namespace

int RunHostLookupTests(int argc, char** argv) {
  HostLookupTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "host_lookup_test.moc"
