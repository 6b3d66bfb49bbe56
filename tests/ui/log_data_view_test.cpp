/*
 * Checks the table that shows a site's stored log requests, using one sample site that is loaded
 * before the first test and released after the last. Tests that need data hand the site's analyzer
 * to a view of their own and read the view's model back by role: text, alignment, background and
 * font. Expected values are partly literals and partly taken from the analyzer, so the model is
 * compared with its own source. The analyzer is shared as const and every test builds its own
 * views, so the tests do not depend on each other's order.
 */
#include "ui/log_data_view.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/analyze_log.h"
#include "core/file_list.h"
#include "core/report_logs.h"
#include "store/settings.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// The sample site loaded as a report would load it, with the shipped tables beside it.
class SampleSite {
 public:
  SampleSite() {
    const QDir tables(QStringLiteral(TARNBECK_SOURCE_DIR "/data/tables"));
    for (const QString& name : tables.entryList(QDir::Files)) QFile::copy(tables.filePath(name), dir_.filePath(name));
    // With a bias of 0 the dates come out in UTC: the log's 00:54:19 +0100 reads 23:54:19 of the
    // day before, which the first-row test relies on.
    analyzer_ =
        std::make_unique<TLogAnalyzer>(dir_.path().toStdString() + "/", TLoadSettings{.StandardBiasMinutes = 0});
    TLoadObserver quiet;
    // The adjacent literals join into one string, in which the character 1 stands directly before
    // the path pattern.
    LoadReportLogs(*analyzer_, BuildLogFileList({"1" TARNBECK_SOURCE_DIR "/data/samples/*"}), quiet);
    analyzer_->Tables.LoadUserAgents();
  }
  const TLogAnalyzer& Analyzer() const { return *analyzer_; }

 private:
  // Declared before the analyzer and so destroyed after it: the folder whose path the analyzer was
  // given is still there while the analyzer is torn down.
  QTemporaryDir dir_;
  std::unique_ptr<TLogAnalyzer> analyzer_;
};

QStringList RowTexts(const TLogDataModel& model, int row) {
  QStringList texts;
  for (int c = 0; c < model.columnCount(); ++c) texts << model.index(row, c).data().toString();
  return texts;
}

class LogDataViewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<SampleSite> site_;

 private slots:
  void initTestCase() { site_ = std::make_unique<SampleSite>(); }
  void cleanupTestCase() { site_.reset(); }

  void HeadersAreTheTenColumnsWithTheirAlignment() {
    TLogDataView view;
    const TLogDataModel& model = view.Model();
    QStringList captions;
    for (int c = 0; c < model.columnCount(); ++c)
      captions << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(captions, (QStringList{"Remote Host", "Login", "User Name", "Date", "Request", "Status", "Bytes",
                                    "Referrer", "User Agent", "UID"}));
    QCOMPARE(model.rowCount(), 0);  // no analyzer yet
    // Columns count from 0, so the expected 3, 5, 6 and 9 are Date, Status, Bytes and UID. Testing
    // the one flag lets a vertical alignment be combined with it.
    std::vector<int> rightAligned;
    for (int c = 0; c < model.columnCount(); ++c)
      if (model.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight)
        rightAligned.push_back(c);
    QCOMPARE(rightAligned, (std::vector<int>{3, 5, 6, 9}));
  }

  void ShowsEveryStoredRequestOfTheSampleSite() {
    const TLogAnalyzer& analyzer = site_->Analyzer();
    TLogDataView view;
    view.SetAnalyzer(&analyzer);
    const TLogDataModel& model = view.Model();
    QVERIFY(analyzer.RequestCount > 5000);
    QCOMPARE(model.rowCount(), analyzer.RequestCount);
    // The store is ordered by visit: the first line is the first visit's first request, the uptime
    // robot's HEAD of 2 November 2026, 00:54:19 +0100.
    QCOMPARE(RowTexts(model, 0),
             (QStringList{"216.144.250.150", "-", "-", "2026-11-01 23:54:19", "HEAD /", "200", "0", "",
                          "Mozilla/5.0+(compatible; UptimeRobot/2.0; http://www.uptimerobot.com/)", "0"}));
    // Rows are in visit order and the first row has UID 0, so the last row must carry the highest
    // visit number: with NextVisit at 3 the visits are 0, 1 and 2.
    const int last = model.rowCount() - 1;
    QCOMPARE(model.index(last, 9).data().toString(), QString::number(analyzer.NextVisit - 1));
    // Every cell is the engine's field text of its request.
    for (const int row : {1, last / 2, last})
      for (int c = 0; c < model.columnCount(); ++c)
        QCOMPARE(model.index(row, c).data().toString(),
                 QString::fromStdString(analyzer.RequestFieldText(c, static_cast<size_t>(row))));
  }

  // Qt's model checker over the model as the window uses it: no store, the sample site's, none again.
  void ModelKeepsQtsRules() {
    TLogDataView view;
    // Attached before the first SetAnalyzer so that it follows both changes of the model, and
    // declared after the view so that it goes first. In QtTest mode a broken rule fails the
    // running test.
    QAbstractItemModelTester tester(&view.Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    view.SetAnalyzer(&site_->Analyzer());
    QCOMPARE(view.Model().rowCount(), site_->Analyzer().RequestCount);
    view.SetAnalyzer(nullptr);
    QCOMPARE(view.Model().rowCount(), 0);
  }

  void ShadesEveryOtherLineAndBoldsKnownAgents() {
    const TLogAnalyzer& analyzer = site_->Analyzer();
    TLogDataView view;
    view.SetAnalyzer(&analyzer);
    const TLogDataModel& model = view.Model();
    QCOMPARE(model.index(0, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 234));
    // An invalid variant leaves the cell to the view's ordinary background; rows 0 and 2 are
    // shaded, row 1 is not.
    QVERIFY(!model.index(1, 4).data(Qt::BackgroundRole).isValid());
    QCOMPARE(model.index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 234));
    int bold = 0;
    int plain = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const TLogRequest& request = analyzer.Requests[static_cast<size_t>(row)];
      // The expected weight is worked out apart from the model: a lookup result of 0 or more means
      // the agent is in the table, a negative one that it is not.
      const bool known = analyzer.Tables.FindUserAgent(analyzer.AgentPool.Get(request.Agent)) >= 0;
      const QVariant font = model.index(row, 8).data(Qt::FontRole);
      // An unknown agent may have no font at all or one that is not bold; both count as plain.
      QCOMPARE(font.isValid() && font.value<QFont>().bold(), known);
      (known ? bold : plain) += 1;
      QVERIFY(!model.index(row, 7).data(Qt::FontRole).isValid());
    }
    // Without both kinds of agent in the sample the loop would pass while proving only half of the
    // rule.
    QVERIFY(bold > 0);
    QVERIFY(plain > 0);
  }

  void ColumnWidthsRoundTripThroughTheSettings() {
    QTemporaryDir folder;
    const std::string programFolder = folder.path().toStdString() + "/";
    TLogDataView view;
    QCOMPARE(view.ColumnWidths(), kDefaultLogDataWidths);
    // A column dragged to width 0 stays hidden.
    const TLogDataWidths widths{120, 0, 70, 140, 260, 45, 60, 150, 300, 55};
    view.SetColumnWidths(widths);
    view.horizontalHeader()->resizeSection(4, 275);  // as a drag of the divider does
    // Only section 4 differs, 260 becoming 275; the 0 of section 1 has to come back as 0 and not
    // as a default width.
    TLogDataWidths expected = widths;
    expected[4] = 275;
    QCOMPARE(view.ColumnWidths(), expected);
    WriteViewSettings(programFolder, 221, 71, view.ColumnWidths());
    // A second view starts from the default widths, so a match can only come from what was written
    // to the settings and read again.
    TLogDataView next;
    next.SetColumnWidths(ReadSettings(programFolder).LogDataWidths);
    QCOMPARE(next.ColumnWidths(), expected);
  }

  void ScreenReadersReadCellsAndHeaders() {
    TLogDataView view;
    view.SetAnalyzer(&site_->Analyzer());
    view.resize(800, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(accessible != nullptr);
    QAccessibleTableInterface* table = accessible->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), site_->Analyzer().RequestCount);
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("216.144.250.150"));
    // The header is reached from a cell of column 4, as a screen reader does it, which ties the
    // cell to its own column's caption.
    const QList<QAccessibleInterface*> headers = table->cellAt(0, 4)->tableCellInterface()->columnHeaderCells();
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.first()->text(QAccessible::Name), QStringLiteral("Request"));
  }
};

}  // namespace

// Returns what qExec returns: 0 when every test passed, otherwise nonzero.
int RunLogDataViewTests(int argc, char** argv) {
  LogDataViewTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "log_data_view_test.moc"
