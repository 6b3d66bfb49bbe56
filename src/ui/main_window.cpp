#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/open_report.h"
#include "app/program_folder.h"
#include "app/program_store.h"
#include "app/report_frame.h"
#include "base/date_time.h"
#include "base/temp_file.h"
#include "core/analyze_log.h"
#include "grid/rtf_writer.h"
#include "ui/about_dialog.h"
#include "ui/chart_view.h"
#include "ui/command_line.h"
#include "ui/context_actions.h"
#include "ui/help_window.h"
#include "ui/html_view.h"
#include "ui/load_status.h"
#include "ui/log_data_view.h"
#include "ui/log_filter_dialog.h"
#include "ui/open_in_browser.h"
#include "ui/report_build.h"
#include "ui/report_settings_dialog.h"
#include "ui/report_tree.h"
#include "ui/select_report_dialog.h"
#include "ui/text_decode.h"
#include "ui/vr_grid.h"
#include "ui/worker_thread.h"

namespace tarnbeck {
namespace {

const QString kProgramTitle = QStringLiteral("Tarnbeck File Analyzer");
// No one can answer a telnet dialog yet: a server that stays silent this long is left.
constexpr int kTelnetIdleSeconds = 30;
constexpr int kLogDataCode = 9;
constexpr int kFilteredLogCode = 10;

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

bool IsLogDataAction(const TReportAction& action) {
  const std::string_view name = action.Name;
  return name == "actLogData" || name == "actFilterLogData";
}

// The actions the window can run now: reports with a builder, and the Log Data page.
bool CanRun(const TReportAction& action) { return action.Available() || std::string_view(action.Name) == "actLogData"; }

QString CaptionLine(const TReportAction& action, const QTreeWidgetItem* node) {
  if (std::string_view(action.Name) == "actDaySpan") return QStringLiteral("  ") + NodePath(node);
  return QStringLiteral("  ") + QString::fromUtf8(action.Caption);
}

}  // namespace

struct TfrmMain::TBuildRequest {
  const TReportAction* Action;
  std::string Page;
  std::optional<TFilterData> Filter;  // the filtered log list's
  QElapsedTimer Started;
};

TfrmMain::TfrmMain(const std::string& executablePath, const Locale& locale, QWidget* parent)
    : QMainWindow(parent),
      chooseReport_([this](QWidget* parent, TDM1& store) {
        return SelectReport(store, programFolder_, look_.GetLocale(), parent,
                            [this](const QString& topic) { ShowHelpTopic(this, topic); });
      }),
      loader_(new TWorkerThread(this)),
      builder_(new TWorkerThread(this)),
      loadStatus_(new TLoadStatus(this)) {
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
  CreateMenus();
  CreateToolBar();
  CreateCentralArea();
  CreateStatusBar();
  ClearReportOnShow();
  ChooseView(TReportView::List);

  RegisterProgramPath(
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() + "/tarnbeck",
      executablePath);
  try {
    programFolder_ = ProgramFolder(executablePath);
    settings_ = ReadSettings(programFolder_);
    program_ = std::make_unique<TProgramStore>(programFolder_);
  } catch (const std::exception& error) {
    // The window still opens; without a store no report can be chosen.
    QMessageBox::critical(this, kProgramTitle, DecodeText(error.what()));
  }
  splitter_->setSizes({settings_.PanelLeftWidth, 784 - settings_.PanelLeftWidth});

  resize(784, 583);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TfrmMain::~TfrmMain() {
  StopWork();
  // Qt deletes the grid view after the members: it lets go of the report grid while that still exists.
  gridView_->SetTree(nullptr);
}

void TfrmMain::CreateActions() {
  actSelectSite_ = new QAction(ThemeIcon("document-open", QStyle::SP_DialogOpenButton), tr("&Select Report..."), this);
  actSelectSite_->setObjectName(QStringLiteral("actSelectSite"));
  actSelectSite_->setShortcut(QKeySequence::Open);
  actSelectSite_->setIconText(tr("Select Report"));
  actSelectSite_->setToolTip(QStringLiteral("Select report"));
  actSelectSite_->setStatusTip(QStringLiteral("Select report"));
  connect(actSelectSite_, &QAction::triggered, this, [this] { OpenReport({}); });

  acRepSettings_ =
      new QAction(ThemeIcon("document-properties", QStyle::SP_FileDialogInfoView), tr("&Report Settings..."), this);
  acRepSettings_->setObjectName(QStringLiteral("acRepSettings"));
  acRepSettings_->setIconText(tr("Settings"));
  acRepSettings_->setToolTip(QStringLiteral("Report settings"));
  acRepSettings_->setStatusTip(QStringLiteral("Report settings"));
  acRepSettings_->setEnabled(false);
  connect(acRepSettings_, &QAction::triggered, this, &TfrmMain::EditReportSettings);

  actCopy_ = new QAction(ThemeIcon("edit-copy", QStyle::SP_FileDialogDetailedView), tr("&Copy"), this);
  actCopy_->setObjectName(QStringLiteral("actCopy"));
  actCopy_->setShortcut(QKeySequence::Copy);
  actCopy_->setStatusTip(QStringLiteral("Copy the report to the clipboard"));
  connect(actCopy_, &QAction::triggered, this, &TfrmMain::CopyReport);

  actFilterLogData_ =
      new QAction(ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView), tr("&Filter Log Data..."), this);
  actFilterLogData_->setObjectName(QStringLiteral("actFilterLogData"));
  actFilterLogData_->setShortcut(QKeySequence::Find);
  actFilterLogData_->setIconText(tr("Filter"));
  actFilterLogData_->setToolTip(QStringLiteral("Filter log data"));
  actFilterLogData_->setStatusTip(QStringLiteral("Filter log data"));
  actFilterLogData_->setEnabled(false);
  connect(actFilterLogData_, &QAction::triggered, this, &TfrmMain::FilterLogData);

  acExit_ = new QAction(ThemeIcon("application-exit", QStyle::SP_DialogCloseButton), tr("E&xit"), this);
  acExit_->setObjectName(QStringLiteral("acExit"));
  acExit_->setShortcut(QKeySequence::Quit);
  acExit_->setIconText(tr("Exit"));
  acExit_->setToolTip(QStringLiteral("Exit Tarnbeck"));
  acExit_->setStatusTip(QStringLiteral("Exit Tarnbeck"));
  connect(acExit_, &QAction::triggered, this, &TfrmMain::ExitProgram);

  // The View menu's radio items and the tool bar's three buttons: the tool bar's HTML button is
  // turned off for the Log Data report while the menu item stays, so each has its own action.
  const struct {
    TReportView View;
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Icon;
    const char* Picture;  // ours, where the desktop's icon theme has no icon of that name
    const char* Key;
    QAction** Menu;
    QAction** Button;
  } views[] = {
      {TReportView::List, "actViewList", "&List", "View list", "view-list-details", "view-list", "Ctrl+1",
       &actViewList_, &btnViewList_},
      {TReportView::HTML, "actViewHTML", "&HTML", "View HTML", "text-html", "view-html", "Ctrl+2", &actViewHTML_,
       &btnViewHTML_},
      {TReportView::Graph, "actViewGraph", "&Graph", "View Graph", "office-chart-bar", "view-graph", "Ctrl+3",
       &actViewGraph_, &btnViewGraph_},
  };
  auto* menuGroup = new QActionGroup(this);
  auto* buttonGroup = new QActionGroup(this);
  for (const auto& view : views) {
    const QIcon icon =
        QIcon::fromTheme(QString::fromLatin1(view.Icon),
                         QIcon(QStringLiteral(":/tarnbeck/%1.svg").arg(QString::fromLatin1(view.Picture))));
    QAction* menu = new QAction(icon, tr(view.Caption), menuGroup);
    menu->setObjectName(QString::fromLatin1(view.Name));
    menu->setCheckable(true);
    menu->setShortcut(QKeySequence(QString::fromLatin1(view.Key)));
    menu->setStatusTip(QString::fromLatin1(view.Hint));
    QAction* button = new QAction(icon, QString(view.Caption).remove(u'&'), buttonGroup);
    button->setObjectName(QString::fromLatin1(view.Name).replace(QStringLiteral("act"), QStringLiteral("btn")));
    button->setCheckable(true);
    button->setToolTip(QString::fromLatin1(view.Hint));
    button->setStatusTip(QString::fromLatin1(view.Hint));
    const TReportView chosen = view.View;
    connect(menu, &QAction::triggered, this, [this, chosen] { ChooseView(chosen); });
    connect(button, &QAction::triggered, this, [this, chosen] { ChooseView(chosen); });
    *view.Menu = menu;
    *view.Button = button;
  }

  actJumpURL_ =
      new QAction(ThemeIcon("internet-web-browser", QStyle::SP_ArrowRight), tr("Open navigator at &URL"), this);
  actJumpURL_->setObjectName(QStringLiteral("actJumpURL"));
  actJumpURL_->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
  actJumpURL_->setShortcutContext(Qt::WindowShortcut);
  connect(actJumpURL_, &QAction::triggered, this, [this] { OpenSelectedAddress(false); });
  actJumpTopURL_ = new QAction(tr("Open navigator at &domain"), this);
  actJumpTopURL_->setObjectName(QStringLiteral("actJumpTopURL"));
  actJumpTopURL_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+U")));
  connect(actJumpTopURL_, &QAction::triggered, this, [this] { OpenSelectedAddress(true); });
  addAction(actJumpURL_);
  addAction(actJumpTopURL_);

  actHelp_ = new QAction(ThemeIcon("help-contents", QStyle::SP_DialogHelpButton), tr("&Help"), this);
  actHelp_->setObjectName(QStringLiteral("actHelp"));
  actHelp_->setShortcut(QKeySequence::HelpContents);
  connect(actHelp_, &QAction::triggered, this, [this] { ShowHelpTopic(this, QStringLiteral("GettingStarted")); });
  actAbout_ = new QAction(ThemeIcon("help-about", QStyle::SP_MessageBoxInformation), tr("&About Tarnbeck..."), this);
  actAbout_->setObjectName(QStringLiteral("actAbout"));
  connect(actAbout_, &QAction::triggered, this, [this] {
    TfrmAbout about(programFolder_.empty() ? std::string() : ReadProductUrl(programFolder_), this);
    about.exec();
  });
}

void TfrmMain::CreateMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(actSelectSite_);
  file->addAction(acRepSettings_);
  file->addSeparator();
  file->addAction(acExit_);
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->addAction(actCopy_);
  edit->addSeparator();
  edit->addAction(actFilterLogData_);
  QMenu* view = menuBar()->addMenu(tr("&View"));
  view->addActions({actViewList_, actViewHTML_, actViewGraph_});
  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(actHelp_);
  help->addSeparator();
  help->addAction(actAbout_);
}

void TfrmMain::CreateToolBar() {
  QToolBar* bar = addToolBar(tr("Tool bar"));
  bar->setObjectName(QStringLiteral("ToolBar"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->addAction(acExit_);
  bar->addAction(actSelectSite_);
  bar->addAction(acRepSettings_);
  bar->addAction(actFilterLogData_);
  bar->addSeparator();
  bar->addActions({btnViewList_, btnViewHTML_, btnViewGraph_});
}

void TfrmMain::CreateCentralArea() {
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("Tree"));
  tree_->setAccessibleName(QStringLiteral("Reports"));
  tree_->setColumnCount(2);
  tree_->setHeaderLabels({QStringLiteral("Report"), QStringLiteral("Hits")});
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  tree_->header()->resizeSection(1, 40);
  // Only site tree nodes have hits: the column shows with them.
  tree_->setColumnHidden(1, true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setAllColumnsShowFocus(true);
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { TreeNodeChanged(node); });

  // The caption line: the report's caption on black, with its buttons at the right.
  auto* captionBar = new QWidget(this);
  captionBar->setObjectName(QStringLiteral("CaptionLine"));
  captionBar->setAutoFillBackground(true);
  captionBar->setStyleSheet(QStringLiteral(
      "#CaptionLine { background: black; }"
      "#CaptionLine QLabel { color: rgb(248, 214, 20); font-weight: bold; font-size: 15px; padding: 2px 4px; }"
      "#CaptionLine QToolButton { color: rgb(248, 214, 20); background: transparent; border: 1px solid transparent;"
      "  font-weight: bold; padding: 1px 4px; }"
      "#CaptionLine QToolButton:hover, #CaptionLine QToolButton:focus { border-color: rgb(248, 214, 20); }"
      "#CaptionLine QToolButton:checked { background: rgb(70, 70, 70); }"
      "#CaptionLine QToolButton:disabled { color: rgb(110, 110, 110); }"));
  lblCaption_ = new QLabel(captionBar);
  lblCaption_->setObjectName(QStringLiteral("lblCaption"));
  lblCaption_->setAccessibleName(QStringLiteral("Report caption"));
  lblCaption_->setTextFormat(Qt::PlainText);
  btn3DGraph_ = new QToolButton(captionBar);
  btn3DGraph_->setObjectName(QStringLiteral("btn3DGraph"));
  btn3DGraph_->setText(QStringLiteral("3D"));
  btn3DGraph_->setAccessibleName(QStringLiteral("3D chart"));
  btn3DGraph_->setToolTip(QStringLiteral("Show the chart in 3D"));
  btn3DGraph_->setCheckable(true);
  btn3DGraph_->setFocusPolicy(Qt::StrongFocus);
  connect(btn3DGraph_, &QToolButton::toggled, this, &TfrmMain::Toggle3D);
  btnLink_ = new QToolButton(captionBar);
  btnLink_->setObjectName(QStringLiteral("btnLink"));
  btnLink_->setDefaultAction(actJumpURL_);
  btnLink_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  btnLink_->setAccessibleName(QStringLiteral("Open navigator at URL"));
  btnLink_->setFocusPolicy(Qt::StrongFocus);
  auto* captionLayout = new QHBoxLayout(captionBar);
  captionLayout->setContentsMargins(0, 0, 2, 0);
  captionLayout->setSpacing(2);
  captionLayout->addWidget(lblCaption_, 1);
  captionLayout->addWidget(btn3DGraph_);
  captionLayout->addWidget(btnLink_);

  gridView_ = new TVrGrid(this);
  gridView_->setObjectName(QStringLiteral("Grid"));
  gridView_->setAccessibleName(QStringLiteral("Report"));
  gridView_->setContextMenuPolicy(Qt::ActionsContextMenu);
  gridView_->addActions({actJumpURL_, actJumpTopURL_});
  connect(gridView_, &QAbstractItemView::doubleClicked, actJumpURL_, &QAction::trigger);
  html_ = new TBrowserView(this);
  html_->setObjectName(QStringLiteral("HTML"));
  html_->setAccessibleName(QStringLiteral("Report as HTML"));
  chartView_ = new TChartView(this);
  chartView_->setObjectName(QStringLiteral("Chart"));
  chartView_->setAccessibleName(QStringLiteral("Report chart"));
  chartView_->setFocusPolicy(Qt::StrongFocus);
  logDataView_ = new TLogDataView(this);
  logDataView_->SetLocale(look_.GetLocale());
  logDataView_->setObjectName(QStringLiteral("DGrid"));
  logDataView_->setAccessibleName(QStringLiteral("Log data"));

  pages_ = new QStackedWidget(this);
  pages_->addWidget(gridView_);
  pages_->addWidget(html_);
  pages_->addWidget(chartView_);
  pages_->addWidget(logDataView_);

  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  rightLayout->addWidget(captionBar);
  rightLayout->addWidget(pages_, 1);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter"));
  splitter_->addWidget(tree_);
  splitter_->addWidget(right);
  splitter_->setStretchFactor(1, 1);
  splitter_->setChildrenCollapsible(false);
  setCentralWidget(splitter_);

  setTabOrder(tree_, gridView_);
  setTabOrder(gridView_, html_);
  setTabOrder(html_, chartView_);
  setTabOrder(chartView_, btn3DGraph_);
  setTabOrder(btn3DGraph_, btnLink_);
}

void TfrmMain::CreateStatusBar() {
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusText"));
  status_->setAccessibleName(QStringLiteral("Status"));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("Progress"));
  progress_->setAccessibleName(QStringLiteral("Loading progress"));
  progress_->setFixedWidth(240);
  progress_->hide();
  btnCancel_ = new QPushButton(tr("Cancel"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnCancel_->setToolTip(QStringLiteral("Stop loading; the reports show the requests read so far"));
  btnCancel_->hide();
  connect(btnCancel_, &QPushButton::clicked, loader_, &TWorkerThread::RequestStop);
  statusBar()->addWidget(status_, 1);
  statusBar()->addPermanentWidget(progress_);
  statusBar()->addPermanentWidget(btnCancel_);

  connect(loadStatus_, &TLoadStatus::StatusChanged, this, &TfrmMain::SetStatus);
  connect(loadStatus_, &TLoadStatus::FileChanged, this, [this](const QString& text) {
    progress_->setFormat(progress_->fontMetrics().elidedText(text, Qt::ElideMiddle, progress_->width() - 60) +
                         QStringLiteral("  %p%"));
  });
  connect(loadStatus_, &TLoadStatus::ProgressChanged, this, [this](int position, int maximum) {
    progress_->setRange(0, maximum);
    progress_->setValue(position);
  });
  connect(loadStatus_, &TLoadStatus::WarningRaised, this,
          [this](const QString& text) { QMessageBox::warning(this, kProgramTitle, text); });
}

bool TfrmMain::Loading() const { return loader_->Busy(); }

bool TfrmMain::Building() const { return builder_->Busy(); }

void TfrmMain::Start(const QStringList& parameters) {
  bool opened = false;
  for (const TCommandStep& step : ReadCommandLine(parameters)) {
    if (step.Kind == TCommandStep::kShowHelp) QMessageBox::information(this, kProgramTitle, CommandLineHelpText());
    if (step.Kind == TCommandStep::kOpenReport) opened = OpenReport(step.ReportName);
  }
  if (!opened) OpenReport({});
}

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
  std::vector<TFilterData> filters = EnabledFilters(store);

  StopWork();
  lastRunNode_ = nullptr;
  ClearReportOnShow();
  reportName_ = report.Name;
  domain_ = report.Domain;
  acRepSettings_->setEnabled(true);
  trackList_.reset();
  setWindowTitle(QStringLiteral("Tarnbeck [") + DecodeText(reportName_) + u']');
  BuildReportTree(*tree_, DecodeText(domain_));
  logDataView_->SetAnalyzer(nullptr);
  analyzer_.reset();
  analyzer_ = MakeReportAnalyzer(report, std::move(filters), settings_, programFolder_);
  if (domain_.empty()) return true;  // nothing to load: the tree is shown, no report runs
  StartLoad(report);
  return true;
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

void TfrmMain::StartLoad(const TReportDefinition& report) {
  tree_->setEnabled(false);
  progress_->setRange(0, 0);
  progress_->setFormat(QStringLiteral("%p%"));
  progress_->show();
  btnCancel_->show();
  loadingTrack_ = report.Track;
  auto outcome = std::make_shared<TLoadOutcome>();
  loader_->Start(
      [this, analyzer = analyzer_.get(), report, settings = settings_, folder = programFolder_,
       outcome](std::stop_token stop) {
        loadStatus_->Bind(stop);
        try {
          TFetchedLogs fetched = FetchReportLogs(report, folder, settings, *loadStatus_, kTelnetIdleSeconds);
          outcome->Failures = std::move(fetched.Failures);
          std::vector<std::string> notFound;
          const TLogFileDataParam files = ReportFileList(report, fetched.Files, &notFound);
          for (const std::string& path : notFound) outcome->Failures.push_back(NoLogFileMatchesText(path));
          LoadReportLogs(*analyzer, files, *loadStatus_, stop);
        } catch (const std::exception& failure) {
          outcome->Error = failure.what();
        }
      },
      [this, outcome] { LoadDone(*outcome); });
}

void TfrmMain::LoadDone(const TLoadOutcome& outcome) {
  progress_->hide();
  btnCancel_->hide();
  tree_->setEnabled(true);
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
  trackList_ = loadingTrack_;  // the track list goes with a loaded report
  QTreeWidgetItem* general = tree_->topLevelItemCount() > 0 ? tree_->topLevelItem(0) : nullptr;
  lastRunNode_ = nullptr;
  if (tree_->currentItem() == general)
    TreeNodeChanged(general);
  else
    tree_->setCurrentItem(general);
  // The tree was disabled while loading, which took the keyboard focus from it.
  tree_->setFocus();
  emit LoadFinished();
}

void TfrmMain::StopWork() {
  loader_->StopAndWait();
  builder_->StopAndWait();
  pendingBuild_.reset();
  currentBuild_.reset();
  pages_->unsetCursor();
  progress_->hide();
  btnCancel_->hide();
  tree_->setEnabled(true);
}

void TfrmMain::ClearReportOnShow() {
  auto empty = std::make_unique<TVrTree>();
  empty->CopyLook(look_);
  empty->Columns().Clear();
  gridView_->SetTree(empty.get());
  grid_ = std::move(empty);
  chart_ = std::make_unique<TChartModel>();
  viewHtml_.clear();
  htmlCurrent_ = false;
  reportCode_ = 0;
  lblCaption_->clear();
  ShowViewPage();
  Update3DButton();
  UpdateContextActions();
}

void TfrmMain::TreeNodeChanged(QTreeWidgetItem* node) {
  const TReportAction* action = NodeAction(node);
  if (action == nullptr || node == lastRunNode_ || !CanRun(*action) || analyzer_ == nullptr || Loading()) return;
  lastRunNode_ = node;
  RunAction(*action, node);
}

void TfrmMain::RunAction(const TReportAction& action, QTreeWidgetItem* node) {
  Dispatch(action, node);
  if (std::string_view(action.Name) == "actLogData") {
    // A report still being built would cover the page when it ends.
    pendingBuild_.reset();
    currentBuild_.reset();
    builder_->RequestStop();
    ShowLogData();
    return;
  }
  StartBuild(action, std::string_view(action.Name) == "actDaySpan" ? NodePath(node).toStdString() : std::string());
}

void TfrmMain::Dispatch(const TReportAction& action, QTreeWidgetItem* node) {
  const bool logData = IsLogDataAction(action);
  // The log data pages enable it again.
  actFilterLogData_->setEnabled(false);
  if (!logData && view_ == TReportView::List) pages_->setCurrentWidget(gridView_);
  lblCaption_->setText(CaptionLine(action, node));
  actViewGraph_->setEnabled(action.Graph);
  btnViewGraph_->setEnabled(action.Graph);
  if (!action.Graph && view_ == TReportView::Graph) ChooseView(TReportView::List);
  btnViewHTML_->setEnabled(!logData);
  if (logData && view_ == TReportView::HTML) ChooseView(TReportView::List);
  if (reportCode_ == kLogDataCode) WriteViewSettingsNow();
  Update3DButton();
}

void TfrmMain::ShowLogData() {
  reportCode_ = kLogDataCode;
  actFilterLogData_->setEnabled(true);
  logDataView_->SetAnalyzer(analyzer_.get());
  logDataView_->SetColumnWidths(settings_.LogDataWidths);
  pages_->setCurrentWidget(logDataView_);
  SetStatus(QString::number(analyzer_ != nullptr ? analyzer_->RequestCount : 0) + QStringLiteral(" lines"));
  UpdateContextActions();
  emit ReportShown();
}

void TfrmMain::FilterLogData() {
  const TReportAction& action = *FindReportAction("actFilterLogData");
  Dispatch(action, nullptr);
  actFilterLogData_->setEnabled(true);
  if (!EditFilter(TFilterDialogMode::AdHocFilter, adHocFilter_, this,
                  [this](const QString& topic) { ShowHelpTopic(this, topic); }))
    return;
  pages_->setCurrentWidget(gridView_);
  lastRunNode_ = nullptr;  // choosing the Log Data node again shows the whole log
  StartBuild(action, {}, adHocFilter_);
}

void TfrmMain::CopyReport() {
  // The Log Data page copies its selected cells itself; the clipboard then takes the report grid.
  if (pages_->currentWidget() == logDataView_ || grid_ == nullptr) return;
  const TClipboardTexts texts = CopyToClipboard(*grid_);
  auto* data = new QMimeData;
  data->setText(DecodeText(texts.PlainText));
  data->setData(QStringLiteral("text/rtf"), QByteArray::fromStdString(texts.RichText));
  QGuiApplication::clipboard()->setMimeData(data);
}

void TfrmMain::StartBuild(const TReportAction& action, const std::string& page, std::optional<TFilterData> filter) {
  pendingBuild_ = std::make_unique<TBuildRequest>(TBuildRequest{&action, page, std::move(filter), {}});
  pendingBuild_->Started.start();
  // A report still being built is stopped; its end starts this one.
  if (builder_->Busy()) {
    builder_->RequestStop();
    return;
  }
  BuildNext();
}

void TfrmMain::BuildNext() {
  std::shared_ptr<TBuildRequest> request = std::move(pendingBuild_);
  currentBuild_ = request;
  auto built = std::make_shared<TBuiltReport>();
  pages_->setCursor(Qt::BusyCursor);
  builder_->Start(
      [this, request, built, analyzer = analyzer_.get(), settings = settings_, now = Now()](std::stop_token stop) {
        const TReportContext context{now,
                                     settings.LastDaysToShow,
                                     request->Page,
                                     settings.ExcludeSearshFromRef,
                                     request->Filter ? &*request->Filter : nullptr,
                                     stop};
        *built = BuildReport(*request->Action, look_, *analyzer, context);
      },
      [this, request, built] {
        if (pendingBuild_ != nullptr) {
          BuildNext();
          return;
        }
        pages_->unsetCursor();
        if (built->Cancelled || request != currentBuild_) return;
        ShowBuiltReport(*built);
        lastSwitchMs_ = request->Started.elapsed();
      });
}

void TfrmMain::ShowBuiltReport(TBuiltReport& built) {
  if (!built.Error.empty()) {
    ShowError(DecodeText(built.Error));
    return;
  }
  reportCode_ = built.ReportCode;
  gridView_->SetTree(built.Grid.get());
  grid_ = std::move(built.Grid);
  grid_->OnSelectedRowChange = [this](TVrTree&, TVrRow&) { UpdateContextActions(); };
  chart_ = std::move(built.Chart);
  if (built.Action->Framed) {
    viewHtml_ = std::move(built.Html);
    htmlCurrent_ = false;
  }
  ShowViewPage();
  Update3DButton();
  UpdateContextActions();
  if (reportCode_ == kFilteredLogCode) SetStatus(QStringLiteral("Filtered: %1 lines").arg(grid_->Rows().Count()));
  emit ReportShown();
}

void TfrmMain::ChooseView(TReportView view) {
  view_ = view;
  const std::pair<QAction*, QAction*> actions[] = {
      {actViewList_, btnViewList_}, {actViewHTML_, btnViewHTML_}, {actViewGraph_, btnViewGraph_}};
  for (int i = 0; i < 3; ++i) {
    actions[i].first->setChecked(static_cast<int>(view) == i);
    actions[i].second->setChecked(static_cast<int>(view) == i);
  }
  ShowViewPage();
  Update3DButton();
}

void TfrmMain::ShowViewPage() {
  switch (view_) {
    case TReportView::List:
      pages_->setCurrentWidget(gridView_);
      break;
    case TReportView::HTML:
      // The document is laid out when it is first looked at, not with every report.
      if (!htmlCurrent_) html_->setHtml(ViewDocumentText(viewHtml_));
      htmlCurrent_ = true;
      pages_->setCurrentWidget(html_);
      break;
    case TReportView::Graph:
      chartView_->ShowChart(*chart_);
      pages_->setCurrentWidget(chartView_);
      break;
  }
}

void TfrmMain::Update3DButton() {
  const QSignalBlocker blocker(btn3DGraph_);
  btn3DGraph_->setEnabled(btnViewGraph_->isChecked());
  btn3DGraph_->setChecked(chart_->View3D);
}

void TfrmMain::Toggle3D(bool on) {
  chart_->View3D = on;
  if (view_ == TReportView::Graph) chartView_->ShowChart(*chart_);
}

void TfrmMain::UpdateContextActions() {
  const TVrRow* row = grid_ != nullptr ? grid_->SelectedRow() : nullptr;
  const TContextStates states = ContextStates(reportCode_, row);
  actJumpURL_->setEnabled(states.JumpURL);
  actJumpTopURL_->setEnabled(states.JumpURL);
}

void TfrmMain::OpenSelectedAddress(bool domainOnly) {
  const TVrRow* row = grid_->SelectedRow();
  if (tree_->currentItem() == nullptr || !ContextStates(reportCode_, row).JumpURL || row == nullptr ||
      row->HasChildren())
    return;
  const std::string address = row->GetText(0);
  OpenInBrowser(domainOnly ? AddressDomain(address) : address);
}

void TfrmMain::SetStatus(const QString& text) { status_->setText(text); }

void TfrmMain::ShowError(const QString& text) { QMessageBox::critical(this, kProgramTitle, text); }

void TfrmMain::ShowWarning(const QString& text) { QMessageBox::warning(this, kProgramTitle, text); }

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
  logDataView_->SetAnalyzer(nullptr);
  analyzer_.reset();
  event->accept();
}

void TfrmMain::SaveOpenReportState() {
  // The selection may have deleted the open report: then nothing is written.
  if (program_ == nullptr || reportName_.empty() || !program_->Store().FindReport(reportName_)) return;
  TReportDefinition report = program_->Store().ReadReport();
  if (!trackList_ || report.Track == *trackList_) return;
  report.Track = *trackList_;
  program_->Store().WriteReport(report);
}

void TfrmMain::WriteViewSettingsNow() {
  if (reportCode_ == kLogDataCode) settings_.LogDataWidths = logDataView_->ColumnWidths();
  if (programFolder_.empty()) return;
  try {
    WriteViewSettings(programFolder_, splitter_->sizes().value(0, settings_.PanelLeftWidth), settings_.TrackHeight,
                      settings_.LogDataWidths);
  } catch (const std::exception& error) {
    SetStatus(DecodeText(error.what()));
  }
}

}  // namespace tarnbeck
