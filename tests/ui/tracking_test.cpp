// The track panel: its sites with their referral counts, the edits stored with the report, its
// height, and tracking switched on and off through the engine.
#include "core/tracking.h"

#include <QInputDialog>
#include <QSplitter>

#include "app/open_report.h"
#include "app/tracking_switch.h"
#include "main_window_fixture.h"
#include "ui/track_panel.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

constexpr int kRequestsRow = 6;  // the General report's row of the requests loaded

class TrackingTest : public TMainWindowFixture {
  Q_OBJECT

  TTrackPanel& Panel() { return *window_->findChild<TTrackPanel*>(); }
  std::string GeneralRequests() { return window_->ReportGrid()->Rows().Items(kRequestsRow).GetText(1); }

  void SetStoredTrack(const std::string& memo) {
    home_->ChangeReport("Sample site", [&memo](TReportDefinition& report) { report.Track = memo; });
  }
  std::string StoredTrack() { return home_->StoredReport("Sample site").Track; }

  void OpenSample() {
    MakeWindow();
    QVERIFY(window_->OpenReport("Sample site"));
    WaitForGeneral();
  }

  // Answers the next input box with text.
  void AnswerInputBox(const QString& title, const QString& text) {
    OnNextDialog<QInputDialog>([title, text](QInputDialog& box) {
      QCOMPARE(box.windowTitle(), title);
      QCOMPARE(box.labelText(), QStringLiteral("Name"));
      box.setTextValue(text);
      box.accept();
    });
  }

 private slots:
  void cleanup() {
    window_.reset();
    home_.reset();
  }

  // One ticked site: the General report counts only the requests of the visitors it referred;
  // switched off, every request again. The panel is coloured while tracking is on.
  void ActivatingNarrowsTheGeneralReport() {
    home_ = std::make_unique<TSampleHome>();
    SetStoredTrack("1t.co\r\n0google");
    TLoadObserver quiet;
    TProgramStore program(home_->Dir().Dir());
    const TMainSettings settings = ReadSettings(home_->Dir().Dir());
    const TOpenedReport expected =
        OpenStoredReport(program.Store(), "Sample site", home_->Dir().Dir(), settings, quiet);
    TTrackDataArray counts{{"t.co", 0}, {"google", 0}};
    CountTrackHits(*expected.Analyzer, counts);
    const std::string all = std::to_string(expected.Analyzer->RequestCount);
    TTrackingSwitch narrowing(*expected.Analyzer);
    narrowing.Activate({"t.co"});
    const std::string tracked = std::to_string(expected.Analyzer->RequestCount);
    QVERIFY(tracked != "0" && tracked != all);

    OpenSample();
    QCOMPARE(Panel().topLevelItemCount(), 2);
    QCOMPARE(Panel().topLevelItem(0)->text(0), QStringLiteral("t.co"));
    QCOMPARE(Panel().topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(Panel().topLevelItem(0)->text(1), QString::number(counts[0].Count));
    QCOMPARE(Panel().topLevelItem(1)->text(1), QString::number(counts[1].Count));
    QCOMPARE(GeneralRequests(), all);
    const QColor windowColour = Panel().palette().color(QPalette::Base);

    QAction* active = Action("actTrackActive");
    QVERIFY(active->isEnabled());
    active->trigger();
    WaitForGeneral();
    QCOMPARE(GeneralRequests(), tracked);
    QCOMPARE(Panel().palette().color(QPalette::Base), QColor(255, 217, 217));

    active->trigger();
    WaitForGeneral();
    QCOMPARE(GeneralRequests(), all);
    QCOMPARE(Panel().palette().color(QPalette::Base), windowColour);
  }

  // Add, edit and remove go to the report's "Track" field at once; ticks at the latest on closing.
  void EditsAreStoredWithTheReport() {
    home_ = std::make_unique<TSampleHome>();
    SetStoredTrack("0t.co");
    OpenSample();
    QVERIFY(!Action("actTrackActive")->isEnabled());  // nothing ticked

    AnswerInputBox(QStringLiteral("Add site"), QStringLiteral("example.org"));
    Action("actAddTrackURL")->trigger();
    QCOMPARE(StoredTrack(), std::string("0t.co\r\n0example.org\r\n"));

    Panel().setCurrentItem(Panel().topLevelItem(0));
    QVERIFY(Panel().topLevelItem(0)->text(1).toInt() > 0);
    AnswerInputBox(QStringLiteral("Edit site"), QStringLiteral("bing"));
    Action("actEditTrackURL")->trigger();
    QCOMPARE(Panel().topLevelItem(0)->text(1), QString());  // counted no longer
    QCOMPARE(StoredTrack(), std::string("0bing\r\n0example.org\r\n"));

    Panel().setCurrentItem(Panel().topLevelItem(1));
    Action("actRemoveTrackURL")->trigger();
    QCOMPARE(StoredTrack(), std::string("0bing\r\n"));

    Panel().topLevelItem(0)->setCheckState(0, Qt::Checked);
    QVERIFY(Action("actTrackActive")->isEnabled());
    window_->close();
    QCOMPARE(StoredTrack(), std::string("1bing\r\n"));
  }

  // Another program changes the track list while the report is open (tarnbeck-cli track add): its
  // sites stay, the window's own edits go into the list as it is, and closing writes no list.
  void AnotherProgramsSitesStay() {
    home_ = std::make_unique<TSampleHome>();
    SetStoredTrack("0t.co");
    OpenSample();
    SetStoredTrack("0t.co\r\n0added.example\r\n");
    window_->close();
    QCOMPARE(StoredTrack(), std::string("0t.co\r\n0added.example\r\n"));

    OpenSample();
    SetStoredTrack("0t.co\r\n0added.example\r\n0later.example\r\n");
    Panel().topLevelItem(0)->setCheckState(0, Qt::Checked);
    QCOMPARE(StoredTrack(), std::string("1t.co\r\n0added.example\r\n0later.example\r\n"));
    window_->close();
    QCOMPARE(StoredTrack(), std::string("1t.co\r\n0added.example\r\n0later.example\r\n"));
  }

  // "Hide track panel" gives the panel no height, "Show Track panel" its usual one; the height is
  // kept in the settings.
  void PanelHeightIsShownHiddenAndKept() {
    home_ = std::make_unique<TSampleHome>();
    OpenSample();
    auto* splitter = window_->findChild<QSplitter*>(QStringLiteral("TrackSplitter"));
    QCOMPARE(splitter->sizes().value(1), 71);
    Action("actHideTrackPanel")->trigger();
    QCOMPARE(splitter->sizes().value(1), 0);
    Action("actShowTrackPanel")->trigger();
    QCOMPARE(splitter->sizes().value(1), 71);
    Action("actHideTrackPanel")->trigger();
    window_->close();
    QCOMPARE(ReadSettings(home_->Dir().Dir()).TrackHeight, 0);
    MakeWindow();
    QCOMPARE(window_->findChild<QSplitter*>(QStringLiteral("TrackSplitter"))->sizes().value(1), 0);
  }
};

}  // namespace

int RunTrackingTests(int argc, char** argv) {
  TrackingTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "tracking_test.moc"
