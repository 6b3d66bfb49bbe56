// "Show target hits..." on a referrer row: the "Targets" dialog lists the targets the engine finds
// for that referrer, in the order they were first reached.
#include "ui/targets_dialog.h"

#include "app/open_report.h"
#include "core/reports/referrer_reports.h"
#include "main_window_fixture.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

class TargetsDialogTest : public TMainWindowFixture {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each test function, passed or failed. The window goes first, because
  // it works on the store in the home's folder.
  void cleanup() {
    window_.reset();
    home_.reset();
  }

  void DialogListsTheEnginesTargetHits() {
    home_ = std::make_unique<TSampleHome>();
    // The targets must be stored before either side opens the report, since the expected analyzer
    // and the window both load it from this store.
    home_->ChangeReport("Sample site", [](TReportDefinition& report) {
      report.Targets = "/blog/2026/05/reading-access-logs.html\r\n/index.html\r\n/pricing.html";
    });
    TLoadObserver quiet;
    TProgramStore program(home_->Dir().Dir());
    const TMainSettings settings = ReadSettings(home_->Dir().Dir());
    const TOpenedReport expected =
        OpenStoredReport(program.Store(), "Sample site", home_->Dir().Dir(), settings, quiet);

    MakeWindow();
    QVERIFY(window_->OpenReport("Sample site"));
    WaitForGeneral();
    Select("actRefDomains");
    TVrTree& grid = *window_->ReportGrid();
    int reached = -1;
    int none = -1;
    // Keeps the last row with a value above zero in column 3 and the last row without one: values
    // 2, 0, 5 give reached 2 and none 1. An index left at -1 means there is no such row.
    for (int r = 0; r < grid.Rows().Count(); ++r) (grid.Rows().Items(r).GetFloat(3) > 0 ? reached : none) = r;
    QVERIFY(reached >= 0 && none >= 0);
    grid.SelectRow(none);
    QVERIFY(!Action("actTarget")->isEnabled());
    grid.SelectRow(reached);
    QVERIFY(Action("actTarget")->isEnabled());

    const std::string referrer = grid.Rows().Items(reached).GetText(0);
    const TTargetHits hits = BuildTargetHits(*expected.Analyzer, referrer, settings.ExcludeSearshFromRef);
    QVERIFY(!hits.empty());
    QStringList shown;
    QString caption;
    // Set up before the action is triggered, so that it is waiting when the dialog opens. It
    // copies the rows out because the dialog is accepted before they are compared.
    OnNextDialog<TfrmTargets>([&](TfrmTargets& dialog) {
      caption = dialog.windowTitle();
      const TVrTree& targets = dialog.Grid();
      for (int r = 0; r < targets.Rows().Count(); ++r)
        shown << QString::fromStdString(targets.Rows().Items(r).GetText(0) + "=" + targets.Rows().Items(r).GetText(1));
      dialog.accept();
    });
    Action("actTarget")->trigger();
    // An empty list would run into the timeout here, hence the check above that hits has entries.
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWait);
    QStringList wanted;
    for (const auto& [target, count] : hits) wanted << QString::fromStdString(target + "=" + std::to_string(count));
    QCOMPARE(shown, wanted);
    QCOMPARE(caption, QStringLiteral("Targets"));
  }
};

}  // namespace

int RunTargetsDialogTests(int argc, char** argv) {
  TargetsDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "targets_dialog_test.moc"
