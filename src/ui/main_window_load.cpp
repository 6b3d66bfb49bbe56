// The main window's opening of a report: the report taken, its remote steps and its logs loaded on
// the session's loader thread, and tracking switched on and off there.
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "app/open_report.h"
#include "app/program_store.h"
#include "app/tracking_switch.h"
#include "base/error.h"
#include "core/analyze_log.h"
#include "ui/load_status.h"
#include "ui/main_window.h"
#include "ui/remote_fetch.h"
#include "ui/report_session.h"
#include "ui/report_tree.h"
#include "ui/site_tree.h"
#include "ui/text_decode.h"
#include "ui/track_panel.h"

namespace tarnbeck {
namespace {

// No one can answer a telnet dialog yet: a server that stays silent this long is left.
constexpr int kTelnetIdleSeconds = 30;

}  // namespace

bool TfrmMain::OpenReport(const std::string& name) {
  if (program_ == nullptr) return false;
  TDM1& store = program_->Store();
  std::string chosen = name;
  if (chosen.empty()) {
    const std::optional<std::string> picked = chooseReport_(this, store);
    if (!picked) return false;
    chosen = *picked;
  }
  if (!store.FindReport(chosen)) return false;
  const TReportDefinition report = store.ReadReport();
  TakeReport(report, EnabledFilters(store), false);
  if (domain_.empty()) return true;  // nothing to load: the tree is shown, no report runs
  StartLoad(report);
  return true;
}

bool TfrmMain::OpenLogFiles(const std::vector<std::string>& paths) {
  if (programFolder_.empty() || paths.empty()) return false;
  const TReportDefinition report = AdHocReport(paths);
  TakeReport(report, {}, true);
  // Unlike a stored report without a domain, these files were named to be read.
  StartLoad(report);
  return true;
}

void TfrmMain::TakeReport(const TReportDefinition& report, std::vector<TFilterData> filters, bool unsaved) {
  StopWork();
  lastRunNode_ = nullptr;
  ClearReportOnShow();
  reportName_ = report.Name;
  domain_ = report.Domain;
  unsavedReport_.reset();
  if (unsaved) unsavedReport_ = report;
  trackPanel_->Clear();
  {
    const QSignalBlocker blocker(trackPanel_->ActiveAction());
    trackPanel_->ActiveAction()->setChecked(false);
  }
  trackPanel_->ShowActive(false);
  BuildReportTree(*tree_, DecodeText(domain_));
  session_->Open(MakeReportAnalyzer(report, std::move(filters), settings_, programFolder_));
  siteTree_->SetReport(DecodeText(domain_), report.SiteTree);
  siteTree_->SetBuildLimit(settings_.StopBuildTree);
  ShowReportState();
}

void TfrmMain::StartLoad(const TReportDefinition& report) {
  tree_->setEnabled(false);
  logsLoaded_ = false;
  progress_->setRange(0, 0);
  progress_->setFormat(QStringLiteral("%p%"));
  progress_->show();
  btnCancel_->show();
  loadingTrack_ = report.Track;
  // The telnet script and the downloads first, each in its window; then the logs load.
  remoteFetch_->Start(report, programFolder_, {settings_.Network, kTelnetIdleSeconds},
                      [this, report](TFetchedLogs fetched) { LoadLogs(report, std::move(fetched)); });
  ShowReportState();
}

void TfrmMain::LoadLogs(const TReportDefinition& report, TFetchedLogs fetched) {
  auto outcome = std::make_shared<TLoadOutcome>();
  outcome->Failures = std::move(fetched.Failures);
  try {
    session_->ChangeInBackground(
        [this, report, fetched = std::move(fetched.Files), outcome](TLogAnalyzer& analyzer, std::stop_token stop) {
          loadStatus_->Reset();
          try {
            std::vector<std::string> notFound;
            const TLogFileDataParam files = ReportFileList(report, fetched, &notFound);
            for (const std::string& path : notFound) outcome->Failures.push_back(NoLogFileMatchesText(path));
            LoadReportLogs(analyzer, files, *loadStatus_, stop);
            CheckLinesRecognised(files, analyzer);
            outcome->TrackCounts = TrackSiteCounts(analyzer, report.Track);
          } catch (const std::exception& failure) {
            outcome->Error = failure.what();
          }
        },
        [this, outcome] { LoadDone(*outcome); });
  } catch (const TarnbeckError& refused) {
    outcome->Error = refused.what();
    LoadDone(*outcome);
  }
}

void TfrmMain::LoadDone(const TLoadOutcome& outcome) {
  progress_->hide();
  btnCancel_->hide();
  tree_->setEnabled(true);
  logsLoaded_ = outcome.Error.empty();
  ShowReportState();
  if (!outcome.Error.empty()) {
    // The requests read so far stay; no report runs and the track list is not taken.
    ShowError(DecodeText(outcome.Error));
    emit LoadFinished();
    return;
  }
  // Files that could not be fetched or found are told; the reports show what was loaded.
  if (!outcome.Failures.empty()) {
    QStringList lines;
    for (const std::string& failure : outcome.Failures) lines << DecodeText(failure);
    ShowWarning(lines.join(QLatin1Char('\n')));
  }
  siteTree_->Refresh();
  ShowGeneral();
  trackPanel_->SetSites(loadingTrack_, outcome.TrackCounts);
  emit LoadFinished();
}

void TfrmMain::SwitchTracking(bool on) {
  trackPanel_->ShowActive(on);
  if (Analyzer() == nullptr || Loading()) return;
  try {
    session_->SwitchTracking(on, trackPanel_->TickedSites(), [this, on](const std::string& error) {
      unsetCursor();
      tree_->setEnabled(true);
      // The store stays as it was, and so does the switch.
      if (!error.empty()) UndoTrackingSwitch(on, DecodeText(error));
      siteTree_->Refresh();
      ShowGeneral();
      emit TrackingSwitched();
    });
  } catch (const TarnbeckError& refused) {
    UndoTrackingSwitch(on, DecodeText(refused.what()));
    return;
  }
  ClearReportOnShow();
  tree_->setEnabled(false);
  setCursor(Qt::BusyCursor);
}

void TfrmMain::UndoTrackingSwitch(bool on, const QString& error) {
  const QSignalBlocker blocker(trackPanel_->ActiveAction());
  trackPanel_->ActiveAction()->setChecked(!on);
  trackPanel_->ShowActive(!on);
  ShowError(error);
}

}  // namespace tarnbeck
