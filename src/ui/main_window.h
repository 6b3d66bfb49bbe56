// The main window: start-up, the command line, opening a report (its logs load on a worker thread
// with progress and Cancel in the status bar), the report tree built from the report catalog, the
// report dispatch, and the views of the report on show (List, HTML, Graph and the Log Data page).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/report_catalog.h"
#include "base/filter_data.h"
#include "base/locale.h"
#include "grid/chart_model.h"
#include "grid/vr_tree.h"
#include "store/report_store.h"
#include "store/settings.h"

class QAction;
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
class TVrGrid;
class TWorkerThread;
struct TBuiltReport;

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
  // The report selection that OpenReport shows; the "Select Report" dialog until another is set.
  void SetReportChooser(TChooseReport chooser) { chooseReport_ = std::move(chooser); }

  const std::string& ReportName() const { return reportName_; }
  int ReportCode() const { return reportCode_; }
  const TLogAnalyzer* Analyzer() const { return analyzer_.get(); }
  TVrTree* ReportGrid() const { return grid_.get(); }
  const TChartModel& Chart() const { return *chart_; }
  TReportView View() const { return view_; }
  bool Loading() const;
  bool Building() const;
  // Milliseconds from the last tree selection to its report on show.
  long long LastSwitchMs() const { return lastSwitchMs_; }

 signals:
  void LoadFinished();
  void ReportShown();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct TBuildRequest;
  // What a load leaves for the window: the error that ended it, or the files it could not fetch
  // or find.
  struct TLoadOutcome {
    std::string Error;
    std::vector<std::string> Failures;
  };

  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateCentralArea();
  void CreateStatusBar();

  void EditReportSettings();
  void StartLoad(const TReportDefinition& report);
  void LoadDone(const TLoadOutcome& outcome);
  void StopWork();
  void ClearReportOnShow();

  void TreeNodeChanged(QTreeWidgetItem* node);
  void RunAction(const TReportAction& action, QTreeWidgetItem* node);
  void Dispatch(const TReportAction& action, QTreeWidgetItem* node);
  void ShowLogData();
  void FilterLogData();
  void CopyReport();
  void StartBuild(const TReportAction& action, const std::string& page, std::optional<TFilterData> filter = {});
  void BuildNext();
  void ShowBuiltReport(TBuiltReport& built);

  void ChooseView(TReportView view);
  void ShowViewPage();
  void Update3DButton();
  void UpdateContextActions();
  void OpenSelectedAddress(bool domainOnly);
  void Toggle3D(bool on);
  void SetStatus(const QString& text);

  void ExitProgram();
  void SaveOpenReportState();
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
  std::unique_ptr<TLogAnalyzer> analyzer_;
  std::string reportName_;
  std::string domain_;
  std::optional<std::string> trackList_;  // the open report's tracked sites, once its logs are loaded
  std::string loadingTrack_;              // the track list read with the report, taken once its logs are loaded
  int reportCode_ = 0;
  QTreeWidgetItem* lastRunNode_ = nullptr;
  TReportView view_ = TReportView::List;
  TChooseReport chooseReport_;
  std::unique_ptr<TBuildRequest> pendingBuild_;  // the report to build once the one in work has ended
  std::shared_ptr<TBuildRequest> currentBuild_;  // the report in work, shown when it ends
  long long lastSwitchMs_ = 0;

  TWorkerThread* loader_;
  TWorkerThread* builder_;
  TLoadStatus* loadStatus_;
  TFilterData adHocFilter_;  // the filter of "Filter Log Data", kept while the program runs

  QTreeWidget* tree_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QLabel* lblCaption_ = nullptr;
  QToolButton* btn3DGraph_ = nullptr;
  QToolButton* btnLink_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  TVrGrid* gridView_ = nullptr;
  TBrowserView* html_ = nullptr;
  TChartView* chartView_ = nullptr;
  TLogDataView* logDataView_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* btnCancel_ = nullptr;

  QAction* actSelectSite_ = nullptr;
  QAction* acExit_ = nullptr;
  QAction* acRepSettings_ = nullptr;
  QAction* actCopy_ = nullptr;
  QAction* actFilterLogData_ = nullptr;
  QAction* actViewList_ = nullptr;
  QAction* actViewHTML_ = nullptr;
  QAction* actViewGraph_ = nullptr;
  QAction* btnViewList_ = nullptr;  // the tool bar's view buttons
  QAction* btnViewHTML_ = nullptr;
  QAction* btnViewGraph_ = nullptr;
  QAction* actJumpURL_ = nullptr;
  QAction* actJumpTopURL_ = nullptr;
  QAction* actHelp_ = nullptr;
  QAction* actAbout_ = nullptr;
};

}  // namespace tarnbeck
