#include "ui/main_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTreeWidget>

#include "app/program_folder.h"
#include "app/program_store.h"
#include "app/report_frame.h"
#include "base/error.h"
#include "base/temp_file.h"
#include "core/analyze_log.h"
#include "store/memo_codec.h"
#include "ui/about_dialog.h"
#include "ui/command_line.h"
#include "ui/help_window.h"
#include "ui/load_status.h"
#include "ui/log_data_view.h"
#include "ui/options_dialog.h"
#include "ui/program_title.h"
#include "ui/remote_fetch.h"
#include "ui/report_session.h"
#include "ui/report_settings_dialog.h"
#include "ui/report_tree.h"
#include "ui/save_report_dialog.h"
#include "ui/select_report_dialog.h"
#include "ui/site_tree.h"
#include "ui/text_decode.h"
#include "ui/track_panel.h"
#include "ui/worker_thread.h"

namespace tarnbeck {
namespace {

// An unsaved report is named after its log files: the first file's name, and how many follow it.
QString LogFilesTitle(const std::string& logFiles) {
  const std::vector<TFlaggedEntry> files = ReadFlaggedMemo(logFiles);
  if (files.empty()) return {};
  const QString first = QFileInfo(DecodeText(files.front().Text)).fileName();
  return files.size() == 1 ? first : QStringLiteral("%1 and %2 more").arg(first).arg(files.size() - 1);
}

}  // namespace

TfrmMain::TfrmMain(const std::string& executablePath, const Locale& locale, QWidget* parent)
    : QMainWindow(parent),
      chooseReport_([this](QWidget* parent, TDM1& store) {
        return SelectReport(store, programFolder_, look_.GetLocale(), parent,
                            [this](const QString& topic) { ShowHelpTopic(this, topic); });
      }),
      session_(new TReportSession(this)),
      fetcher_(new TWorkerThread(this)),
      loadStatus_(new TLoadStatus(this)),
      remoteFetch_(new TRemoteFetch(*fetcher_, *this, [this](const QString& topic) { ShowHelpTopic(this, topic); })),
      lookup_(new TWorkerThread(this)) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Tarnbeck"));
  setWindowIcon(ProgramIcon());

  // The look every report grid takes: the three report formats, zeros as blank cells.
  look_.Options = {vtoHorizLines, vtoVertLines,           vtoHorizScroll,
                   vtoVertScroll, vtoMouseSizeHiddenCols, vtoSortOnTitleClick};
  AddReportFormats(look_);
  look_.ZerosAsBlank = true;
  look_.SetLocale(locale);

  CreateActions();
  CreateCentralArea();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  UpdateActionStates();
  ClearReportOnShow();
  ChooseView(TReportView::List);
  // While the store changes on another thread, or is replaced, the log data page shows nothing.
  connect(session_, &TReportSession::ReadersStopping, this, [this] { logDataView_->SetAnalyzer(nullptr); });
  connect(session_, &TReportSession::ChangeFailed, this, &TfrmMain::ShowError);

  RegisterProgramPath(
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() + "/tarnbeck",
      executablePath);
  try {
    programFolder_ = ProgramFolderForRun(executablePath);
    settings_ = ReadSettings(programFolder_);
    program_ = std::make_unique<TProgramStore>(programFolder_);
  } catch (const std::exception& error) {
    // The window still opens; without a store no report can be chosen.
    QMessageBox::critical(this, ProgramTitle(), DecodeText(error.what()));
  }
  splitter_->setSizes({settings_.PanelLeftWidth, 784 - settings_.PanelLeftWidth});
  SetTrackPanelHeight(settings_.TrackHeight);

  resize(784, 583);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TfrmMain::~TfrmMain() { StopWork(); }

const TLogAnalyzer* TfrmMain::Analyzer() const { return session_->Analyzer(); }

bool TfrmMain::Loading() const { return session_->Loading() || remoteFetch_->Busy(); }

bool TfrmMain::Building() const { return session_->Building(); }

bool TfrmMain::Exporting() const { return session_->Exporting(); }

void TfrmMain::Start(const QStringList& parameters) {
  bool opened = false;
  std::vector<std::string> logFiles;
  for (const TCommandStep& step : ReadCommandLine(parameters)) {
    if (step.Kind == TCommandStep::kShowHelp) QMessageBox::information(this, ProgramTitle(), CommandLineHelpText());
    if (step.Kind == TCommandStep::kOpenReport) opened = OpenReport(step.ReportName);
    if (step.Kind == TCommandStep::kOpenLogFile) logFiles.push_back(step.LogFile);
  }
  // The log files open last, all in one report: they are what the user asked to see.
  if (!logFiles.empty()) opened = OpenLogFiles(logFiles);
  if (!opened) OpenReport({});
}

void TfrmMain::ShowReportState() {
  const bool unsaved = unsavedReport_.has_value();
  setWindowTitle(QStringLiteral("Tarnbeck [") +
                 (unsaved ? LogFilesTitle(unsavedReport_->LogFiles) : DecodeText(reportName_)) + u']');
  UpdateActionStates();
}

void TfrmMain::SaveAsNamed() {
  if (!unsavedReport_ || program_ == nullptr || !actSaveNamed_->isEnabled()) return;
  TReportDefinition unsaved = *unsavedReport_;
  // The track list edited meanwhile goes with it.
  if (trackPanel_->HasList()) unsaved.Track = trackPanel_->TrackMemo();
  const std::optional<TReportDefinition> saved =
      SaveAsNamedReport(program_->Store(), unsaved, this, [this](const QString& topic) { ShowHelpTopic(this, topic); });
  if (!saved) return;
  // The logs stay loaded. Only the referrer reports read the new domain: the report on show runs
  // again.
  siteTree_->Stop();
  session_->Change([domain = saved->Domain](TLogAnalyzer& analyzer) {
    TLoadSettings load = analyzer.Settings();
    load.Domain = domain;
    analyzer.Configure(std::move(load));
  });
  unsavedReport_.reset();
  reportName_ = saved->Name;
  domain_ = saved->Domain;
  SetSiteRootText(*tree_, DecodeText(domain_));
  siteTree_->SetReport(DecodeText(domain_), saved->SiteTree);
  siteTree_->Refresh();
  ShowReportState();
  SetStatus(QStringLiteral("Saved as report \"%1\"").arg(DecodeText(reportName_)));
  RefreshReportOnShow();
}

void TfrmMain::EditReportSettings() {
  if (program_ == nullptr || reportName_.empty()) return;
  // The dialog rewrites the report's row: what the window keeps of it goes there first.
  SaveOpenReportState();
  TDM1& store = program_->Store();
  if (!store.FindReport(reportName_)) return;
  const std::optional<std::string> name =
      ShowReportSettings(store, TReportSettingsMode::ExistingReport, programFolder_, this,
                         [this](const QString& topic) { ShowHelpTopic(this, topic); });
  // The name may have changed; the logs are fetched and loaded again.
  if (name) OpenReport(*name);
}

void TfrmMain::SetTrackPanelHeight(int height) {
  const int total = leftSplitter_->height() > 0 ? leftSplitter_->height() : 500;
  leftSplitter_->setSizes({std::max(total - height, 1), height});
}

void TfrmMain::StopWork() {
  remoteFetch_->Stop();
  fetcher_->StopAndWait();
  lookup_->StopAndWait();
  siteTree_->Stop();
  session_->Stop();
  pages_->unsetCursor();
  progress_->hide();
  btnCancel_->hide();
  tree_->setEnabled(true);
}

void TfrmMain::SetStatus(const QString& text) { status_->setText(text); }

void TfrmMain::ShowError(const QString& text) { QMessageBox::critical(this, ProgramTitle(), text); }

void TfrmMain::ShowWarning(const QString& text) { QMessageBox::warning(this, ProgramTitle(), text); }

void TfrmMain::ShowOptions() {
  if (programFolder_.empty()) return;
  const auto createDatabase = [this] {
    if (program_ == nullptr) throw TarnbeckError("The report store is not open.");
    program_->Store().RecreateDatabase();
  };
  if (!EditOptions(
          programFolder_, this, [this](const QString& topic) { ShowHelpTopic(this, topic); }, createDatabase))
    return;
  // The panels keep the sizes the user gave them since the start.
  const int panelLeftWidth = settings_.PanelLeftWidth;
  settings_ = ReadSettings(programFolder_, settings_.LogDataWidths);
  settings_.PanelLeftWidth = panelLeftWidth;
  // The tracking choice reaches the analyzer once nothing reads it: after an export or a load in
  // work. A new time zone waits for the next opening.
  session_->Change([skip = settings_.NotIncludeSingleTracking](TLogAnalyzer& analyzer) {
    TLoadSettings load = analyzer.Settings();
    load.SkipSingleHitTracking = skip;
    analyzer.Configure(std::move(load));
  });
  RunTableReportAgain();
}

// The reports that read a table the options edit run again with the table as it is now. The phrase
// and the keyword reports share a code: either gives the keywords.
void TfrmMain::RunTableReportAgain() {
  const std::pair<int, const char*> reruns[] = {{3, "actVisitBrowser"},
                                                {4, "actVisitOpSystem"},
                                                {22, "actSearchEngineEngine"},
                                                {23, "actSerashEnginePhraseEngine"},
                                                {24, "actSearchEngineKeyword"}};
  for (const auto& [code, name] : reruns)
    if (reportCode_ == code) {
      if (QTreeWidgetItem* node = FindActionNode(*tree_, *FindReportAction(name))) RunNodeAgain(node);
      return;
    }
}

void TfrmMain::ExitProgram() {
  StopWork();
  // Temporary files of loading and tracking; other running copies keep theirs.
  if (!programFolder_.empty()) RemoveTemporaryFiles(programFolder_);
  close();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  StopWork();
  SaveOpenReportState();
  WriteViewSettingsNow();
  session_->Close();
  event->accept();
}

void TfrmMain::SaveOpenReportState() {
  const QTreeWidgetItem* siteRoot = siteTree_->Root();
  const std::optional<std::string> siteTree =
      siteRoot != nullptr && siteRoot->childCount() > 0 ? std::optional(siteTree_->StoredForm()) : std::nullopt;
  // The track list is not among it: each edit of it was stored as it was made.
  if (siteTree) WriteOpenReport([&](TReportDefinition& report) { report.SiteTree = *siteTree; });
}

void TfrmMain::WriteOpenReport(const std::function<void(TReportDefinition&)>& change) {
  // An unsaved report has no row; the selection may have deleted the open report: then nothing is
  // written.
  if (program_ == nullptr || unsavedReport_ || reportName_.empty()) return;
  try {
    if (program_->Store().FindReport(reportName_)) program_->Store().UpdateReport(change);
  } catch (const std::exception& error) {
    ShowError(DecodeText(error.what()));
  }
}

void TfrmMain::WriteViewSettingsNow() {
  if (reportCode_ == kLogDataCode) settings_.LogDataWidths = logDataView_->ColumnWidths();
  if (programFolder_.empty()) return;
  try {
    WriteViewSettings(programFolder_, splitter_->sizes().value(0, settings_.PanelLeftWidth),
                      leftSplitter_->sizes().value(1), settings_.LogDataWidths);
  } catch (const std::exception& error) {
    SetStatus(DecodeText(error.what()));
  }
}

}  // namespace tarnbeck
