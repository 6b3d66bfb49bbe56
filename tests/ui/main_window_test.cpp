#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/open_report.h"
#include "app/program_folder.h"
#include "app/program_store.h"
#include "app/run_report.h"
#include "base/date_time.h"
#include "core/analyze_log.h"
#include "grid/rtf_writer.h"
#include "main_window_fixture.h"
#include "store/memo_codec.h"
#include "test_support.h"
#include "ui/help_window.h"
#include "ui/input_box2.h"
#include "ui/log_data_view.h"
#include "ui/log_filter_dialog.h"
#include "ui/options_dialog.h"
#include "ui/report_settings_dialog.h"
#include "ui/report_tree.h"
#include "ui/vr_grid.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// The reports of the tree that run a builder: every node with a report action but Log Data.
std::vector<const TReportAction*> TreeReports() {
  std::vector<const TReportAction*> reports;
  for (const TReportAction& action : ReportCatalog())
    if (action.Tag == kTagTreeNode && action.Available()) reports.push_back(&action);
  return reports;
}

// The rows in pre-order, each as its cells' texts, as the command line's JSON gives them.
std::vector<std::vector<std::string>> RowTexts(const TVrTree& grid) {
  std::vector<std::vector<std::string>> rows;
  std::function<void(const TVrRow&)> add = [&](const TVrRow& row) {
    std::vector<std::string> cells;
    for (int c = 0; c < row.CellCount(); ++c) cells.push_back(row.GetText(c));
    rows.push_back(std::move(cells));
    for (int i = 0; i < row.ChildCount(); ++i) add(row.Child(i));
  };
  for (int i = 0; i < grid.Rows().Count(); ++i) add(grid.Rows().Items(i));
  return rows;
}

QString Joined(const std::vector<std::string>& cells) {
  QStringList texts;
  for (const std::string& cell : cells) texts << QString::fromStdString(cell);
  return texts.join(u'|');
}

class MainWindowTest : public TMainWindowFixture {
  Q_OBJECT

 private slots:
  void init() { choices_ = 0; }
  void cleanup() {
    window_.reset();
    home_.reset();
  }

  void NamedReportOpensWithoutTheSelection_data() {
    QTest::addColumn<QStringList>("parameters");
    QTest::newRow("blanks around the name") << QStringList{"R  Sample site  "};
    QTest::newRow("lower-case r after Q") << QStringList{"Q", "rSample site"};
  }
  void NamedReportOpensWithoutTheSelection() {
    QFETCH(QStringList, parameters);
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    window.Start(parameters);
    QCOMPARE(choices_, 0);
    QCOMPARE(window.ReportName(), std::string("Sample site"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarnbeck [Sample site]"));
    WaitForGeneral();
    QVERIFY(window.Analyzer()->RequestCount > 0);
    QCOMPARE(Caption(), QStringLiteral("  General"));
  }

  void SelectionShownWhenNoReportOpened_data() {
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("choices");
    QTest::newRow("unknown name") << QStringList{"RNo such report"} << 1;
    // Once for the parameter; cancelled, no report is open, so once more at the end.
    QTest::newRow("blanks only") << QStringList{"R   "} << 2;
    QTest::newRow("nothing") << QStringList{} << 1;
    QTest::newRow("quiet only") << QStringList{"Q"} << 1;
  }
  void SelectionShownWhenNoReportOpened() {
    QFETCH(QStringList, parameters);
    QFETCH(int, choices);
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    window.Start(parameters);
    QCOMPARE(choices_, choices);
    QCOMPARE(window.ReportName(), std::string());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarnbeck"));
    QCOMPARE(Tree().topLevelItemCount(), 0);
  }

  void QuestionMarkShowsHelpThenTheSelection() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    std::unique_ptr<QString> shown(CloseNextMessageBox());
    window.Start({"?"});
    QVERIFY(shown->startsWith(QStringLiteral("Command line parameters:\n? = This help\n")));
    QCOMPARE(choices_, 1);
  }

  void TreeShapeAfterOpening() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    QCOMPARE(Tree().topLevelItemCount(), 9);
    QCOMPARE(Tree().topLevelItem(0)->text(0), QStringLiteral("General"));
    QCOMPARE(Tree().topLevelItem(2)->text(0), QStringLiteral("Visitors"));
    QCOMPARE(Tree().topLevelItem(8)->text(0), QString::fromLatin1(kSampleDomain));
    QCOMPARE(Tree().currentItem(), Tree().topLevelItem(0));
  }

  // Each report node shows the rows the engine builds for that report (the rows of the command
  // line's JSON): texts of every cell, sub-rows in pre-order.
  void EveryReportNodeShowsTheEnginesRows() {
    home_ = std::make_unique<TSampleHome>();
    TLoadObserver quiet;
    TProgramStore program(home_->Dir().Dir());
    const TMainSettings settings = ReadSettings(home_->Dir().Dir());
    TOpenedReport expected = OpenStoredReport(program.Store(), "Sample site", home_->Dir().Dir(), settings, quiet);

    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    QCOMPARE(window.Analyzer()->RequestCount, expected.Analyzer->RequestCount);
    int reportsWithRows = 0;
    for (const TReportAction* action : TreeReports()) {
      Select(*action);
      QCOMPARE(window.ReportCode(), static_cast<int>(action->ReportCode));
      TVrTree grid;
      AddReportFormats(grid);
      TChartModel chart;
      TReportFrame frame(grid, chart);
      const TReportContext context{Now(), settings.LastDaysToShow, {}, settings.ExcludeSearshFromRef};
      RunReport(*action, frame, *expected.Analyzer, context);
      std::vector<std::vector<std::string>> shown = RowTexts(*window.ReportGrid());
      std::vector<std::vector<std::string>> rows = RowTexts(grid);
      if (!rows.empty()) ++reportsWithRows;
      if (std::string_view(action->Name) == "actGeneral") shown[1][1] = rows[1][1];  // the time of the run
      QCOMPARE(shown.size(), rows.size());
      for (size_t r = 0; r < rows.size(); ++r)
        QVERIFY2(shown[r] == rows[r],
                 qPrintable(QString(action->Name) + ": " + Joined(shown[r]) + " / " + Joined(rows[r])));
      QCOMPARE(Caption(), QStringLiteral("  ") + action->Caption);
    }
    // The samples have no targets and no authenticated users; every other report has rows.
    QVERIFY2(reportsWithRows >= static_cast<int>(TreeReports().size()) - 3,
             qPrintable(QString::number(reportsWithRows)));
  }

  void DispatchRules() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    auto* button3D = window.findChild<QToolButton*>(QStringLiteral("btn3DGraph"));
    // General has no graph: the Graph view is not offered.
    QVERIFY(!Action("actViewGraph")->isEnabled() && !Action("btnViewGraph")->isEnabled());

    Select("actPopularDay");
    QVERIFY(Action("actViewGraph")->isEnabled());
    Action("btnViewGraph")->trigger();
    QCOMPARE(window.View(), TReportView::Graph);
    QCOMPARE(Page()->objectName(), QStringLiteral("Chart"));
    QVERIFY(button3D->isEnabled());
    QVERIFY(Action("actViewGraph")->isChecked());

    // A report without the graph mark returns to the List view and turns the 3D button off.
    Select("actPageTopEntry");
    QCOMPARE(window.View(), TReportView::List);
    QCOMPARE(Page()->objectName(), QStringLiteral("Grid"));
    QVERIFY(!button3D->isEnabled());
    QVERIFY(Action("actViewList")->isChecked() && Action("btnViewList")->isChecked());
    QCOMPARE(Caption(), QStringLiteral("  Top Entry"));

    // The HTML view shows the report's document and stays chosen from report to report.
    Action("actViewHTML")->trigger();
    QCOMPARE(Page()->objectName(), QStringLiteral("HTML"));
    Select("actError404");
    QCOMPARE(window.View(), TReportView::HTML);
    QVERIFY(window.findChild<QTextBrowser*>(QStringLiteral("HTML"))
                ->toPlainText()
                .contains(QStringLiteral("Missing Files")));

    // Log Data: its own page; the HTML tool button goes off (back to List), the menu item stays.
    Select("actLogData");
    QCOMPARE(window.ReportCode(), 9);
    QCOMPARE(Page()->objectName(), QStringLiteral("DGrid"));
    QVERIFY(!Action("btnViewHTML")->isEnabled());
    QVERIFY(Action("actViewHTML")->isEnabled());
    QCOMPARE(window.View(), TReportView::List);
    Select("actGeneral");
    QVERIFY(Action("btnViewHTML")->isEnabled());
    QCOMPARE(Page()->objectName(), QStringLiteral("Grid"));

    // A category node runs nothing.
    Tree().setCurrentItem(Tree().topLevelItem(3));
    QCOMPARE(Caption(), QStringLiteral("  General"));
    QCOMPARE(window.ReportCode(), 1);
    QVERIFY(!window.Building());

    // "Domains" under Visitors, then "Domains" under Referring: both run.
    Select("actVisitDomains");
    QCOMPARE(window.ReportCode(), 8);
    Select("actRefDomains");
    QCOMPARE(window.ReportCode(), 16);
    QCOMPARE(Caption(), QStringLiteral("  Domains"));

    // Log Data chosen while another report is still being built: the Log Data page stays.
    Tree().setCurrentItem(NodeOf(*FindReportAction("actVisitPaths")));
    Select("actLogData");
    QCOMPARE(Page()->objectName(), QStringLiteral("DGrid"));
    QCOMPARE(window.ReportCode(), 9);
  }

  void OpenAtAddressFollowsTheRow() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    QVERIFY(!Action("actJumpURL")->isEnabled() && !Action("actJumpTopURL")->isEnabled());
    Select("actRefURL");
    QVERIFY(window.ReportGrid()->Rows().Count() > 1);
    QVERIFY(Action("actJumpURL")->isEnabled() && Action("actJumpTopURL")->isEnabled());
    window.ReportGrid()->SelectRow(1);
    QVERIFY(Action("actJumpURL")->isEnabled());
    Select("actPageMostVisited");
    QVERIFY(!Action("actJumpURL")->isEnabled());
  }

  // Cancel part way: the requests read so far stay, the General report shows them and the other
  // reports still run.
  void CancelledLoadKeepsTheWindowUsable() {
    constexpr int kLines = 400000;
    home_ = std::make_unique<TSampleHome>(kLines);
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Big site"));
    auto* progress = window.findChild<QProgressBar*>(QStringLiteral("Progress"));
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("btnCancel"));
    QVERIFY(progress->isVisible() && cancel->isVisible());
    QVERIFY(!Tree().isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0 || !window.Loading(), kWait);
    QTest::mouseClick(cancel, Qt::LeftButton);
    WaitForGeneral();
    QVERIFY(!progress->isVisible() && !cancel->isVisible());
    const int loaded = window.Analyzer()->RequestCount;
    QVERIFY2(loaded < kLines, qPrintable(QString::number(loaded)));
    QCOMPARE(window.ReportGrid()->Rows().Items(6).GetText(1), std::to_string(loaded));
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("StatusText"))->text().startsWith(QStringLiteral("Load time: ")));
    Select("actPopularHour");
    QCOMPARE(window.ReportCode(), 12);
    // Another report can be opened after it.
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarnbeck [Sample site]"));
  }

  // Log Data shows every request and enables Filter Log Data; the filtered list shows the requests
  // the dialog's filter lets through; another report disables the filter again.
  void LogDataAndItsFilter() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    QAction* filter = Action("actFilterLogData");
    QVERIFY(!filter->isEnabled());
    Select("actLogData");
    const int requests = window.Analyzer()->RequestCount;
    auto* logData = qobject_cast<TLogDataView*>(Page());
    QVERIFY(logData != nullptr);
    QCOMPARE(logData->model()->rowCount(), requests);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("StatusText"))->text(), QStringLiteral("%1 lines").arg(requests));
    QVERIFY(filter->isEnabled());

    // Cancelled: no list is built.
    OnNextDialog<TfrmLogFilter>([](TfrmLogFilter& dialog) { dialog.reject(); });
    filter->trigger();
    QCOMPARE(window.ReportCode(), 9);
    QCOMPARE(Caption(), QStringLiteral("  Log Data"));

    int matching = 0;
    for (int i = 0; i < requests; ++i)
      if (window.Analyzer()->RequestFieldText(4, static_cast<size_t>(i)).find("index") != std::string::npos) ++matching;
    QVERIFY(matching > 0 && matching < requests);
    OnNextDialog<TfrmLogFilter>([](TfrmLogFilter& dialog) {
      QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edRequest")), "index");
      dialog.accept();
    });
    filter->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Idle(window) && window.ReportCode() == 10, kWait);
    QVERIFY(qobject_cast<TVrGrid*>(Page()) != nullptr);
    const TVrTree& list = *window.ReportGrid();
    QCOMPARE(list.Rows().Count(), matching);
    for (int r = 0; r < list.Rows().Count(); ++r)
      QVERIFY(list.Rows().Items(r).GetText(4).find("index") != std::string::npos);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("StatusText"))->text(),
             QStringLiteral("Filtered: %1 lines").arg(matching));
    QVERIFY(filter->isEnabled());

    Select("actPopularHour");
    QVERIFY(!filter->isEnabled());
  }

  // Report Settings edits the open report: OK opens it again under its new name and loads it;
  // Cancel leaves the window as it was.
  void ReportSettingsReopensTheReportOnOk() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    QAction* settings = Action("acRepSettings");
    QVERIFY(!settings->isEnabled());
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    const int requests = window.Analyzer()->RequestCount;
    Select("actPopularHour");
    const int code = window.ReportCode();
    QVERIFY(settings->isEnabled());

    OnNextDialog<TfrmRepSettings>([](TfrmRepSettings& dialog) {
      dialog.findChild<QLineEdit*>(QStringLiteral("edName"))->setText(QStringLiteral("Other name"));
      dialog.reject();
    });
    settings->trigger();
    QCOMPARE(window.ReportName(), std::string("Sample site"));
    QVERIFY(!window.Loading());
    QCOMPARE(window.ReportCode(), code);

    OnNextDialog<TfrmRepSettings>([](TfrmRepSettings& dialog) {
      dialog.findChild<QLineEdit*>(QStringLiteral("edName"))->setText(QStringLiteral("Renamed site"));
      dialog.accept();
    });
    settings->trigger();
    QCOMPARE(window.ReportName(), std::string("Renamed site"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarnbeck [Renamed site]"));
    WaitForGeneral();
    QCOMPARE(window.Analyzer()->RequestCount, requests);
    QCOMPARE(Caption(), QStringLiteral("  General"));
  }

  // Copy puts the report on show on the clipboard as plain text and as RTF.
  void CopyPutsTheReportOnTheClipboard() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    Select("actPopularHour");
    Action("actCopy")->trigger();
    const TClipboardTexts expected = CopyToClipboard(*window.ReportGrid());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), QString::fromStdString(expected.PlainText));
    QCOMPARE(data->data(QStringLiteral("text/rtf")), QByteArray::fromStdString(expected.RichText));
    QVERIFY(data->text().contains(QStringLiteral("\t")));
  }

  // A ticked path that matches no file is told once the load ends; the files that were found load.
  void MissingLogFilesAreToldAndTheOthersLoad() {
    home_ = std::make_unique<TSampleHome>();
    const std::string missing = home_->Dir().Path("gone") + "/*.log";
    home_->AddReport("Partly missing", {{true, TSampleHome::kSampleLogs}, {true, missing}, {false, "/unticked/*"}});
    TfrmMain& window = MakeWindow();
    std::unique_ptr<QString> shown(CloseNextMessageBox());
    QVERIFY(window.OpenReport("Partly missing"));
    WaitForGeneral();
    QTRY_COMPARE_WITH_TIMEOUT(*shown, QString::fromStdString("No log file matches \"" + missing + "\"."), kWait);
    QVERIFY(window.Analyzer()->RequestCount > 0);
  }

  // The worst gap between two ticks of a 10 ms timer while a large log loads and its General report
  // is built. TARNBECK_BENCH_LOG names another log to measure (the bench log of tarnbeck-loggen); then
  // the time to switch to each report is printed too.
  void EventLoopKeepsTurningWhileLoading() {
    const char* benchLog = std::getenv("TARNBECK_BENCH_LOG");
    home_ = std::make_unique<TSampleHome>(benchLog != nullptr ? 0 : 300000);
    if (benchLog != nullptr) {
      TProgramStore program(home_->Dir().Dir());
      TReportDefinition report;
      report.Name = "Big site";
      report.Domain = kSampleDomain;
      report.LogFiles = WriteFlaggedMemo({{true, benchLog}});
      program.Store().InsertReport(report);
    }
    TfrmMain& window = MakeWindow();
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
      worst = std::max(worst, clock.elapsed() - last);
      last = clock.elapsed();
    });
    clock.start();
    ticker.start(10);
    QVERIFY(window.OpenReport("Big site"));
    WaitForGeneral();
    ticker.stop();
    qInfo("Loaded %d requests in %lld ms; worst event-loop gap %lld ms", window.Analyzer()->RequestCount,
          static_cast<long long>(clock.elapsed()), static_cast<long long>(worst));
    // Generous: only a blocked loop, not a busy machine, comes near it.
    QVERIFY2(worst < 1000, qPrintable(QString::number(worst)));
    if (benchLog == nullptr) return;
    for (const TReportAction* action : TreeReports()) {
      Select(*action);
      qInfo("%-28s %6lld ms", action->Name, window.LastSwitchMs());
    }
  }

  void OptionsOkRunsTheTableReportsAgain() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    QCOMPARE(Action("actOptions")->toolTip(), QStringLiteral("Options"));

    // The phrase report shares its code with the keywords: OK shows the keywords.
    Select("actSearchEnginePhrase");
    QCOMPARE(Caption(), QStringLiteral("  Phrase"));
    OnNextDialog<TfrmOptions>([](TfrmOptions& dialog) { dialog.accept(); });
    Action("actOptions")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Idle(*window_) && Caption() == QStringLiteral("  Keywords"), kWait);
    QCOMPARE(window.ReportCode(), 24);
    QCOMPARE(NodeAction(Tree().currentItem()), FindReportAction("actSearchEngineKeyword"));

    // A user agent row renamed in the dialog shows in the Browser report run again.
    Select("actVisitBrowser");
    const auto hasRow = [&window](const char* name) {
      const auto rows = RowTexts(*window.ReportGrid());
      return std::any_of(rows.begin(), rows.end(), [name](const auto& cells) { return cells.at(0) == name; });
    };
    QVERIFY(hasRow("Chrome") && !hasRow("Chrome family"));
    OnNextDialog<TfrmOptions>([this](TfrmOptions& dialog) {
      auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lvUserAgents"));
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == QStringLiteral("Chrome/")) list->setCurrentItem(list->topLevelItem(i));
      OnNextDialog<TfrmInputBox2>([](TfrmInputBox2& box) {
        box.findChild<QLineEdit*>(QStringLiteral("edFirst"))->setText(QStringLiteral("Chrome family"));
        box.accept();
      });
      dialog.findChild<QPushButton*>(QStringLiteral("btnEditUserAgents"))->click();
      dialog.accept();
    });
    Action("actOptions")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Idle(*window_) && hasRow("Chrome family"), kWait);
  }

  void HelpOpensGettingStarted() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    QVERIFY(QFile::exists(HelpFolder() + QStringLiteral("/GettingStarted.html")));
    Action("actHelp")->trigger();
    auto* help = window.findChild<TfrmHelp*>();
    QVERIFY(help != nullptr && help->isVisible());
    QVERIFY(help->findChild<QTextBrowser*>()->toPlainText().contains(QStringLiteral("Opening a report")));
  }

  void ExitRemovesTemporaryFilesAndSavesTheView() {
    home_ = std::make_unique<TSampleHome>();
    TfrmMain& window = MakeWindow();
    const std::string leftover = home_->Dir().Write("access.~gz", "left by a crashed run");
    QVERIFY(window.OpenReport("Sample site"));
    WaitForGeneral();
    Action("acExit")->trigger();
    QVERIFY(!window.isVisible());
    QVERIFY(!std::filesystem::exists(leftover));
    QVERIFY(ReadFile(home_->Dir().Path(kSettingsFileName)).find("PanelLeftWidth") != std::string::npos);
  }
};

}  // namespace

int RunMainWindowTests(int argc, char** argv) {
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "main_window_test.moc"
