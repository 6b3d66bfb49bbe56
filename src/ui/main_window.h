// The main window: start-up, the command line, opening a report (its logs load on a worker thread
// with progress and Cancel in the status bar), the report tree built from the report catalog, the
// report dispatch, and the views of the report on show (List, HTML, Graph and the Log Data page).
// The open report's analyzer and the threads that use it belong to the report session. The class
// is written in files by concern: main_window.cpp (start, the open report's state, options, end),
// main_window_actions.cpp, _layout, _load, _reports, _export and _lookups.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/fetch_remote_logs.h"
#include "app/report_catalog.h"
#include "base/filter_data.h"
#include "base/locale.h"
#include "grid/chart_model.h"
#include "grid/vr_tree.h"
#include "net/reverse_dns.h"
#include "store/report_store.h"
#include "store/settings.h"

class QAction;
class QPrinter;
class QActionGroup;
class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnbeck {

class TBrowserView;
class TChartView;
class TLoadStatus;
class TLogAnalyzer;
class TLogDataView;
class TProgramStore;
class TRemoteFetch;
class TReportSession;
class TSiteTree;
class TTrackPanel;
class TVrGrid;
class TWorkerThread;
struct TBuiltReport;
struct TExportOutcome;

enum class TReportView { List, HTML, Graph };

// Asks which report to open: its name, or nothing on Cancel. The store's cursor may move.
using TChooseReport = std::function<std::optional<std::string>(QWidget* parent, TDM1& store)>;

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  // Start-up up to the command line: grid formats, zeros as blank, the program's path, the
  // program's folder, the report store and the settings. locale: dates and numbers of the reports.
  TfrmMain(const std::string& executablePath, const Locale& locale, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The command line (parameters after the program's name); then, when it opened no report, the
  // report selection.
  void Start(const QStringList& parameters);
  // Opens the named report, or with an empty name the one chosen in the selection. False when
  // there is no such report or the selection was cancelled. The logs load afterwards, on the
  // worker thread; LoadFinished tells when.
  bool OpenReport(const std::string& name);
  // Opens the log files (absolute paths, wildcards allowed) as one unsaved report and loads them
  // like a stored report's. "Save as Named Report..." keeps it. False without a program folder.
  bool OpenLogFiles(const std::vector<std::string>& paths);
  // The report selection that OpenReport shows; the "Select Report" dialog until another is set.
  void SetReportChooser(TChooseReport chooser) { chooseReport_ = std::move(chooser); }
  // Where the host-name look-ups go: the system's resolver until another is set.
  void SetLookupOptions(const TReverseLookupOptions& options) { lookupOptions_ = options; }

  // The open report's name; empty while the open report is unsaved.
  const std::string& ReportName() const { return reportName_; }
  int ReportCode() const { return reportCode_; }
  const TLogAnalyzer* Analyzer() const;
  TVrTree* ReportGrid() const { return grid_.get(); }
  const TChartModel& Chart() const { return *chart_; }
  TReportView View() const { return view_; }
  bool Loading() const;
  bool Building() const;
  bool Exporting() const;
  // Milliseconds from the last tree selection to its report on show.
  long long LastSwitchMs() const { return lastSwitchMs_; }

 signals:
  void LoadFinished();
  void ReportShown();
  // Tracking was switched on or off: the store changed and the General report is on its way.
  void TrackingSwitched();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // What a load leaves for the window: the error that ended it, or the files it could not fetch
  // or find.
  struct TLoadOutcome {
    std::string Error;
    std::vector<std::string> Failures;
    std::vector<int32_t> TrackCounts;  // the referral count of each site of the track list
  };

  // The report on show when it is the Log Data page.
  static constexpr int kLogDataCode = 9;

  void CreateActions();
  void CreateViewActions();
  // Enables each action that has a rule for it by that rule.
  void UpdateActionStates();
  bool StoredReportOpen() const;
  bool CanSaveNamed() const;
  bool LogsLoaded() const { return logsLoaded_; }
  bool LogDataDispatched() const { return logDataDispatched_; }
  void CreateMenus();
  void CreateToolBar();
  void CreateCentralArea();
  void CreateStatusBar();

  // Takes the report as the open one: its name, domain, report tree and a new analyzer, nothing
  // loaded yet. unsaved: a report of log files that is not in the store.
  void TakeReport(const TReportDefinition& report, std::vector<TFilterData> filters, bool unsaved);
  // The title and the commands that depend on whether the open report is stored.
  void ShowReportState();
  // "Save as Named Report...": stores the unsaved report and shows it as that report, logs kept.
  void SaveAsNamed();
  void EditReportSettings();
  void StartLoad(const TReportDefinition& report);
  void LoadLogs(const TReportDefinition& report, TFetchedLogs fetched);
  void LoadDone(const TLoadOutcome& outcome);
  void StopWork();
  // Stops the report being built on the worker thread and drops the one waiting for its turn.
  void StopReportBuild();
  // Selects the first node of the report tree, which runs the General report.
  void ShowGeneral();
  void SwitchTracking(bool on);
  // The switch shows again what it showed before on, which failed or was refused with error.
  void UndoTrackingSwitch(bool on, const QString& error);
  void SetTrackPanelHeight(int height);
  void ClearReportOnShow();

  void TreeNodeChanged(QTreeWidgetItem* node);
  void RunAction(const TReportAction& action, QTreeWidgetItem* node);
  void Dispatch(const TReportAction& action, QTreeWidgetItem* node);
  void ShowLogData();
  void FilterLogData();
  void CopyReport();
  void ExportReports();
  void ExportDone(TExportOutcome& outcome);
  // The report on show: the chart with the Graph view chosen, else the grid titled with the caption line.
  void PrintReport(bool preview);
  void SetUpPrinter();
  // Made on first use; keeps the printer set-up while the program runs.
  QPrinter& Printer();
  void StartBuild(const TReportAction& action, const std::string& page, std::optional<TFilterData> filter = {});
  void ShowBuiltReport(TBuiltReport& built);

  void ChooseView(TReportView view);
  void ShowViewPage();
  void Update3DButton();
  void UpdateContextActions();
  void OpenSelectedAddress(bool domainOnly);
  void ShowTargetHits();
  // "DNS Lookup...": names every client address, then shows the report on show again.
  void ResolveHostNames();
  void RefreshReportOnShow();
  void OpenWhoIs(const QString& address);
  // The address of the selected row: in the log data grid its host (line: its request), else the
  // report grid's cell of that column.
  std::string SelectedAddress(int column, std::optional<size_t>* line = nullptr) const;
  // Names an IP address on the look-up thread, the button shown down meanwhile; found gets the name,
  // or nothing for an address that is no IP address. A failure is told.
  void StartHostLookup(const std::string& address, QToolButton* button,
                       std::function<void(const std::optional<std::string>& name)> found);
  // "Who Is lookup address": the selected row's address; an IP address is named first.
  void WhoIsSelectedAddress();
  // "DNS Lookop IP address": the selected row's address is replaced by its name.
  void LookUpSelectedHost();
  void Toggle3D(bool on);
  void SetStatus(const QString& text);

  void ShowOptions();
  void RunTableReportAgain();
  void RunNodeAgain(QTreeWidgetItem* node);

  void ExitProgram();
  void SaveOpenReportState();
  // Positions the store on the open report and makes the change to its row as it is stored now, so
  // that what other programs changed meanwhile stays; nothing when the report is no longer in the
  // store.
  void WriteOpenReport(const std::function<void(TReportDefinition&)>& change);
  void WriteViewSettingsNow();
  void ShowError(const QString& text);
  void ShowWarning(const QString& text);

  std::string programFolder_;
  std::unique_ptr<TProgramStore> program_;
  TMainSettings settings_;
  TVrTree look_;  // the look every report's grid takes: formats, zeros as blank, locale
  std::unique_ptr<TVrTree> grid_;
  std::unique_ptr<TChartModel> chart_;
  std::string viewHtml_;
  bool htmlCurrent_ = false;  // the HTML view holds viewHtml_
  std::string reportName_;
  std::string domain_;
  std::optional<TReportDefinition> unsavedReport_;  // the open report while it is not in the store
  std::string loadingTrack_;  // the track list read with the report, taken once its logs are loaded
  int reportCode_ = 0;
  bool logsLoaded_ = false;         // the open report's logs loaded without an error
  bool logDataDispatched_ = false;  // the report chosen last shows the log data
  QTreeWidgetItem* lastRunNode_ = nullptr;
  TReportView view_ = TReportView::List;
  TChooseReport chooseReport_;
  TReverseLookupOptions lookupOptions_;
  long long lastSwitchMs_ = 0;

  TReportSession* session_;  // the analyzer and the threads that read and change it
  TWorkerThread* fetcher_;
  TLoadStatus* loadStatus_;
  TRemoteFetch* remoteFetch_;  // the telnet script and downloads before a load, on fetcher_
  TFilterData adHocFilter_;    // the filter of "Filter Log Data", kept while the program runs

  QTreeWidget* tree_ = nullptr;
  TSiteTree* siteTree_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QSplitter* leftSplitter_ = nullptr;  // the report tree over the track panel
  TTrackPanel* trackPanel_ = nullptr;
  QAction* actShowTrackPanel_ = nullptr;
  QAction* actHideTrackPanel_ = nullptr;
  QLabel* lblCaption_ = nullptr;
  QToolButton* btn3DGraph_ = nullptr;
  QToolButton* btnLink_ = nullptr;
  QToolButton* btnTargets_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  TVrGrid* gridView_ = nullptr;
  TBrowserView* html_ = nullptr;
  TChartView* chartView_ = nullptr;
  TLogDataView* logDataView_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* lblUnsaved_ = nullptr;  // how to keep an unsaved report, beside the status text
  QProgressBar* progress_ = nullptr;
  QPushButton* btnCancel_ = nullptr;

  QAction* actSelectSite_ = nullptr;
  QAction* acExit_ = nullptr;
  QAction* actOptions_ = nullptr;
  QAction* acRepSettings_ = nullptr;
  QAction* actSaveNamed_ = nullptr;
  QAction* actCopy_ = nullptr;
  QAction* actExport_ = nullptr;
  QAction* actPrint_ = nullptr;
  QAction* actPrintPreview_ = nullptr;
  QAction* actPrinterSetup_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  QAction* actFilterLogData_ = nullptr;
  QAction* actViewList_ = nullptr;
  QAction* actViewHTML_ = nullptr;
  QAction* actViewGraph_ = nullptr;
  QAction* btnViewList_ = nullptr;  // the tool bar's view buttons
  QAction* btnViewHTML_ = nullptr;
  QAction* btnViewGraph_ = nullptr;
  QAction* actTarget_ = nullptr;
  QAction* actJumpURL_ = nullptr;
  QAction* actJumpTopURL_ = nullptr;
  QAction* actResolveHosts_ = nullptr;  // "DNS Lookup..."
  QAction* actWhoIs_ = nullptr;
  QAction* actDNSLookup_ = nullptr;
  QAction* actJumpWhoIs_ = nullptr;
  QToolButton* btnDNSLookup_ = nullptr;
  QToolButton* btnWhoIs_ = nullptr;
  TWorkerThread* lookup_;  // the look-up of one address
  QAction* actHelp_ = nullptr;
  QAction* actAbout_ = nullptr;
  std::vector<std::pair<QAction*, bool (TfrmMain::*)() const>> enabledWhen_;  // the rule of each action that has one
};

}  // namespace tarnbeck
