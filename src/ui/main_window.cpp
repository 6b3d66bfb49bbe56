#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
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
#include "app/resolve_hosts.h"
#include "app/tracking_switch.h"
#include "base/date_time.h"
#include "base/error.h"
#include "base/temp_file.h"
#include "core/analyze_log.h"
#include "core/reports/referrer_reports.h"
#include "grid/rtf_writer.h"
#include "store/memo_codec.h"
#include "ui/about_dialog.h"
#include "ui/chart_view.h"
#include "ui/command_line.h"
#include "ui/context_actions.h"
#include "ui/dns_lookup_dialog.h"
#include "ui/export_dialog.h"
#include "ui/grid_report.h"
#include "ui/help_window.h"
#include "ui/html_view.h"
#include "ui/image_report.h"
#include "ui/load_status.h"
#include "ui/log_data_view.h"
#include "ui/log_filter_dialog.h"
#include "ui/open_in_browser.h"
#include "ui/options_dialog.h"
#include "ui/print_preview.h"
#include "ui/program_title.h"
#include "ui/remote_fetch.h"
#include "ui/report_build.h"
#include "ui/report_session.h"
#include "ui/report_settings_dialog.h"
#include "ui/report_tree.h"
#include "ui/save_report_dialog.h"
#include "ui/select_report_dialog.h"
#include "ui/site_tree.h"
#include "ui/targets_dialog.h"
#include "ui/text_decode.h"
#include "ui/track_panel.h"
#include "ui/vr_grid.h"
#include "ui/whois_dialog.h"
#include "ui/worker_thread.h"

namespace tarnbeck {
namespace {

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

// A button of the caption line that runs the action and is named after it for screen readers.
QToolButton* CaptionButton(QWidget* captionBar, const char* name, QAction* action, Qt::ToolButtonStyle style) {
  auto* button = new QToolButton(captionBar);
  button->setObjectName(QString::fromLatin1(name));
  button->setDefaultAction(action);
  button->setToolButtonStyle(style);
  button->setAccessibleName(action->text().remove(u'&').remove(QStringLiteral("...")));
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

TReportContext ReportContext(const TMainSettings& settings, std::stop_token stop, std::string page = {},
                             const TFilterData* filter = nullptr) {
  return {Now(), settings.LastDaysToShow, std::move(page), settings.ExcludeSearshFromRef, filter, std::move(stop)};
}

// An unsaved report is named after its log files: the first file's name, and how many follow it.
QString LogFilesTitle(const std::string& logFiles) {
  const std::vector<TFlaggedEntry> files = ReadFlaggedMemo(logFiles);
  if (files.empty()) return {};
  const QString first = QFileInfo(DecodeText(files.front().Text)).fileName();
  return files.size() == 1 ? first : QStringLiteral("%1 and %2 more").arg(first).arg(files.size() - 1);
}

QString CaptionLine(const TReportAction& action, const QTreeWidgetItem* node) {
  if (std::string_view(action.Name) == "actDaySpan") return QStringLiteral("  ") + NodePath(node);
  return QStringLiteral("  ") + QString::fromUtf8(action.Caption);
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
  ClearReportOnShow();
  ChooseView(TReportView::List);
  // While the store changes on another thread, or is replaced, the log data page shows nothing.
  connect(session_, &TReportSession::ReadersStopping, this, [this] { logDataView_->SetAnalyzer(nullptr); });
  connect(session_, &TReportSession::ChangeFailed, this, &TfrmMain::ShowError);

  RegisterProgramPath(
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() + "/tarnbeck",
      executablePath);
  try {
    programFolder_ = ProgramFolder(executablePath);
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

void TfrmMain::CreateActions() {
  actSelectSite_ = new QAction(ThemeIcon("document-open", QStyle::SP_DialogOpenButton), tr("&Select Report..."), this);
  actSelectSite_->setObjectName(QStringLiteral("actSelectSite"));
  actSelectSite_->setShortcut(QKeySequence::Open);
  actSelectSite_->setIconText(tr("Select Report"));
  actSelectSite_->setToolTip(QStringLiteral("Select report"));
  actSelectSite_->setStatusTip(QStringLiteral("Select report"));
  connect(actSelectSite_, &QAction::triggered, this, [this] { OpenReport({}); });

  acRepSettings_ = new QAction(ThemeIcon("document-properties", QStyle::SP_FileIcon), tr("&Report Settings..."), this);
  acRepSettings_->setObjectName(QStringLiteral("acRepSettings"));
  acRepSettings_->setIconText(tr("Settings"));
  acRepSettings_->setToolTip(QStringLiteral("Report settings"));
  acRepSettings_->setStatusTip(QStringLiteral("Report settings"));
  acRepSettings_->setEnabled(false);
  connect(acRepSettings_, &QAction::triggered, this, &TfrmMain::EditReportSettings);

  actSaveNamed_ =
      new QAction(ThemeIcon("document-save-as", QStyle::SP_DialogSaveButton), tr("Save as &Named Report..."), this);
  actSaveNamed_->setObjectName(QStringLiteral("actSaveNamed"));
  actSaveNamed_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  actSaveNamed_->setStatusTip(QStringLiteral("Keep the open log files as a report of the Select Report list"));
  actSaveNamed_->setEnabled(false);
  connect(actSaveNamed_, &QAction::triggered, this, &TfrmMain::SaveAsNamed);

  actCopy_ = new QAction(ThemeIcon("edit-copy", QStyle::SP_FileDialogDetailedView), tr("&Copy"), this);
  actCopy_->setObjectName(QStringLiteral("actCopy"));
  actCopy_->setShortcut(QKeySequence::Copy);
  actCopy_->setStatusTip(QStringLiteral("Copy the report to the clipboard"));
  connect(actCopy_, &QAction::triggered, this, &TfrmMain::CopyReport);

  actExport_ = new QAction(ThemeIcon("document-export", QStyle::SP_DialogSaveButton), tr("&Export..."), this);
  actExport_->setObjectName(QStringLiteral("actExport"));
  actExport_->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
  actExport_->setStatusTip(QStringLiteral("Export reports to one HTML, Word or Excel file"));
  actExport_->setEnabled(false);
  connect(actExport_, &QAction::triggered, this, &TfrmMain::ExportReports);

  actPrint_ = new QAction(ThemeIcon("document-print", QStyle::SP_DialogSaveButton), tr("&Print"), this);
  actPrint_->setObjectName(QStringLiteral("actPrint"));
  actPrint_->setShortcut(QKeySequence::Print);
  actPrint_->setStatusTip(QStringLiteral("Print the report on show"));
  connect(actPrint_, &QAction::triggered, this, [this] { PrintReport(false); });
  actPrintPreview_ = new QAction(ThemeIcon("document-print-preview", QStyle::SP_FileDialogContentsView),
                                 tr("Print pre&view..."), this);
  actPrintPreview_->setObjectName(QStringLiteral("actPrintPreview"));
  actPrintPreview_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
  actPrintPreview_->setStatusTip(QStringLiteral("Show the pages of the report on show"));
  connect(actPrintPreview_, &QAction::triggered, this, [this] { PrintReport(true); });
  actPrinterSetup_ =
      new QAction(ThemeIcon("document-page-setup", QStyle::SP_FileDialogDetailedView), tr("Printer se&tup..."), this);
  actPrinterSetup_->setObjectName(QStringLiteral("actPrinterSetup"));
  connect(actPrinterSetup_, &QAction::triggered, this, [this] {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPageSetupDialog(printer_.get(), this).exec();
  });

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

  actOptions_ = new QAction(ThemeIcon("preferences-system", QStyle::SP_FileDialogInfoView), tr("&Options..."), this);
  actOptions_->setObjectName(QStringLiteral("actOptions"));
  actOptions_->setShortcut(QKeySequence::Preferences);
  actOptions_->setIconText(tr("Options"));
  actOptions_->setToolTip(QStringLiteral("Options"));
  actOptions_->setStatusTip(QStringLiteral("Options"));
  connect(actOptions_, &QAction::triggered, this, &TfrmMain::ShowOptions);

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

  actTarget_ = new QAction(ThemeIcon("flag", QStyle::SP_DialogYesButton), tr("Show &target hits..."), this);
  actTarget_->setObjectName(QStringLiteral("actTarget"));
  actTarget_->setStatusTip(QStringLiteral("The targets that the visitors from this referrer reached"));
  connect(actTarget_, &QAction::triggered, this, &TfrmMain::ShowTargetHits);
  addAction(actTarget_);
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

  actResolveHosts_ = new QAction(ThemeIcon("network-workgroup", QStyle::SP_DriveNetIcon), tr("&DNS Lookup..."), this);
  actResolveHosts_->setObjectName(QStringLiteral("actResolveHosts"));
  actResolveHosts_->setStatusTip(QStringLiteral("Resolve the client addresses of the report to host names"));
  connect(actResolveHosts_, &QAction::triggered, this, &TfrmMain::ResolveHostNames);
  actWhoIs_ = new QAction(tr("&Who Is..."), this);
  actWhoIs_->setObjectName(QStringLiteral("actWhoIs"));
  actWhoIs_->setStatusTip(QStringLiteral("Ask a who-is server who owns a domain"));
  connect(actWhoIs_, &QAction::triggered, this, [this] { OpenWhoIs({}); });
  actDNSLookup_ = new QAction(tr("DNS Lookop &IP address"), this);
  actDNSLookup_->setObjectName(QStringLiteral("actDNSLookup"));
  actDNSLookup_->setIconText(QStringLiteral("D"));
  actDNSLookup_->setToolTip(QStringLiteral("DNS Lookop IP address"));
  connect(actDNSLookup_, &QAction::triggered, this, &TfrmMain::LookUpSelectedHost);
  addAction(actDNSLookup_);
  actJumpWhoIs_ = new QAction(tr("Who Is &lookup address"), this);
  actJumpWhoIs_->setObjectName(QStringLiteral("actJumpWhoIs"));
  actJumpWhoIs_->setIconText(QStringLiteral("W"));
  actJumpWhoIs_->setToolTip(QStringLiteral("Who Is lookup address"));
  connect(actJumpWhoIs_, &QAction::triggered, this, &TfrmMain::WhoIsSelectedAddress);
  addAction(actJumpWhoIs_);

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
  file->addAction(actSaveNamed_);
  file->addSeparator();
  file->addAction(actExport_);
  file->addSeparator();
  file->addActions({actResolveHosts_, actWhoIs_});
  file->addSeparator();
  file->addActions({actPrint_, actPrintPreview_, actPrinterSetup_});
  file->addSeparator();
  file->addAction(actOptions_);
  file->addSeparator();
  file->addAction(acExit_);
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->addAction(actCopy_);
  edit->addSeparator();
  edit->addAction(siteTree_->BuildAction());
  edit->addSeparator();
  edit->addAction(actFilterLogData_);
  edit->addSeparator();
  QMenu* tracking = edit->addMenu(tr("&Tracking"));
  tracking->addActions({trackPanel_->AddAction(), trackPanel_->EditAction(), trackPanel_->RemoveAction()});
  QMenu* view = menuBar()->addMenu(tr("&View"));
  view->addActions({actViewList_, actViewHTML_, actViewGraph_});
  view->addSeparator();
  view->addActions({actShowTrackPanel_, trackPanel_->ActiveAction()});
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
  bar->addAction(actOptions_);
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
  siteTree_ = new TSiteTree(*tree_, this, look_.GetLocale(), *session_);
  siteTree_->SetStore([this](const std::string& stored) {
    WriteOpenReport([&stored](TReportDefinition& report) { report.SiteTree = stored; });
  });
  connect(siteTree_, &TSiteTree::NodesReplaced, this, [this] { lastRunNode_ = nullptr; });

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
  btnTargets_ = CaptionButton(captionBar, "btnTargets", actTarget_, Qt::ToolButtonIconOnly);
  btnLink_ = CaptionButton(captionBar, "btnLink", actJumpURL_, Qt::ToolButtonIconOnly);
  btnDNSLookup_ = CaptionButton(captionBar, "btnDNSLookup", actDNSLookup_, Qt::ToolButtonTextOnly);
  btnWhoIs_ = CaptionButton(captionBar, "btnWhoIs", actJumpWhoIs_, Qt::ToolButtonTextOnly);
  auto* captionLayout = new QHBoxLayout(captionBar);
  captionLayout->setContentsMargins(0, 0, 2, 0);
  captionLayout->setSpacing(2);
  captionLayout->addWidget(lblCaption_, 1);
  captionLayout->addWidget(btn3DGraph_);
  captionLayout->addWidget(btnTargets_);
  captionLayout->addWidget(btnLink_);
  captionLayout->addWidget(btnDNSLookup_);
  captionLayout->addWidget(btnWhoIs_);

  gridView_ = new TVrGrid(this);
  gridView_->setObjectName(QStringLiteral("Grid"));
  gridView_->setAccessibleName(QStringLiteral("Report"));
  gridView_->setContextMenuPolicy(Qt::ActionsContextMenu);
  gridView_->addActions({actTarget_, actJumpURL_, actJumpTopURL_, actDNSLookup_, actJumpWhoIs_});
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
  logDataView_->setContextMenuPolicy(Qt::ActionsContextMenu);
  logDataView_->addActions({actDNSLookup_, actJumpWhoIs_});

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
  trackPanel_ = new TTrackPanel(this);
  connect(trackPanel_, &TTrackPanel::ListEdited, this,
          [this] { WriteOpenReport([this](TReportDefinition& report) { report.Track = trackPanel_->TrackMemo(); }); });
  connect(trackPanel_->ActiveAction(), &QAction::toggled, this, &TfrmMain::SwitchTracking);
  actShowTrackPanel_ = new QAction(tr("Show &Track panel"), this);
  actShowTrackPanel_->setObjectName(QStringLiteral("actShowTrackPanel"));
  connect(actShowTrackPanel_, &QAction::triggered, this, [this] {
    if (leftSplitter_->sizes().value(1) < 10) SetTrackPanelHeight(TMainSettings().TrackHeight);
  });
  actHideTrackPanel_ = new QAction(tr("&Hide track panel"), this);
  actHideTrackPanel_->setObjectName(QStringLiteral("actHideTrackPanel"));
  connect(actHideTrackPanel_, &QAction::triggered, this, [this] { SetTrackPanelHeight(0); });
  trackPanel_->ContextMenu()->addAction(actHideTrackPanel_);
  leftSplitter_ = new QSplitter(Qt::Vertical, this);
  leftSplitter_->setObjectName(QStringLiteral("TrackSplitter"));
  leftSplitter_->addWidget(tree_);
  leftSplitter_->addWidget(trackPanel_);
  leftSplitter_->setStretchFactor(0, 1);
  leftSplitter_->setCollapsible(0, false);

  splitter_->insertWidget(0, leftSplitter_);
  splitter_->addWidget(right);
  splitter_->setStretchFactor(1, 1);
  splitter_->setChildrenCollapsible(false);
  setCentralWidget(splitter_);

  setTabOrder(tree_, trackPanel_);
  setTabOrder(trackPanel_, gridView_);
  setTabOrder(gridView_, html_);
  setTabOrder(html_, chartView_);
  setTabOrder(chartView_, btn3DGraph_);
  setTabOrder(btn3DGraph_, btnTargets_);
  setTabOrder(btnTargets_, btnLink_);
  setTabOrder(btnLink_, btnDNSLookup_);
  setTabOrder(btnDNSLookup_, btnWhoIs_);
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
  lblUnsaved_ =
      new QLabel(QStringLiteral("Unsaved report: File > Save as Named Report... (Ctrl+Shift+S) keeps it"), this);
  lblUnsaved_->setObjectName(QStringLiteral("lblUnsaved"));
  lblUnsaved_->hide();
  btnCancel_ = new QPushButton(tr("Cancel"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnCancel_->setToolTip(QStringLiteral("Stop loading; the reports show the requests read so far"));
  btnCancel_->hide();
  connect(btnCancel_, &QPushButton::clicked, fetcher_, &TWorkerThread::RequestStop);
  connect(btnCancel_, &QPushButton::clicked, session_, &TReportSession::Cancel);
  statusBar()->addWidget(status_, 1);
  statusBar()->addPermanentWidget(lblUnsaved_);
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
          [this](const QString& text) { QMessageBox::warning(this, ProgramTitle(), text); });
}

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

void TfrmMain::ShowReportState() {
  const bool unsaved = unsavedReport_.has_value();
  setWindowTitle(QStringLiteral("Tarnbeck [") +
                 (unsaved ? LogFilesTitle(unsavedReport_->LogFiles) : DecodeText(reportName_)) + u']');
  acRepSettings_->setEnabled(!unsaved);
  // Saving gives the loaded logs a domain: not while a load or an export reads them.
  const bool canSave = unsaved && program_ != nullptr && !Loading() && !Exporting();
  actSaveNamed_->setEnabled(canSave);
  lblUnsaved_->setVisible(canSave);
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

void TfrmMain::StartLoad(const TReportDefinition& report) {
  tree_->setEnabled(false);
  actExport_->setEnabled(false);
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
  actExport_->setEnabled(true);
  ShowGeneral();
  trackPanel_->SetSites(loadingTrack_, outcome.TrackCounts);
  emit LoadFinished();
}

void TfrmMain::ShowGeneral() {
  RunNodeAgain(tree_->topLevelItemCount() > 0 ? tree_->topLevelItem(0) : nullptr);
  // The tree was disabled while the store changed, which took the keyboard focus from it.
  tree_->setFocus();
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

void TfrmMain::StopReportBuild() {
  session_->StopBuild();
  pages_->unsetCursor();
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
  if (action != nullptr && action->Tag == kTagSiteRoot && !Loading()) {
    lastRunNode_ = node;
    siteTree_->RootSelected();
    return;
  }
  if (action == nullptr || node == lastRunNode_ || !CanRun(*action) || Analyzer() == nullptr || Loading()) return;
  lastRunNode_ = node;
  RunAction(*action, node);
}

void TfrmMain::RunAction(const TReportAction& action, QTreeWidgetItem* node) {
  Dispatch(action, node);
  if (std::string_view(action.Name) == "actLogData") {
    // A report still being built would cover the page when it ends.
    StopReportBuild();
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
  logDataView_->SetAnalyzer(Analyzer());
  logDataView_->SetColumnWidths(settings_.LogDataWidths);
  pages_->setCurrentWidget(logDataView_);
  SetStatus(QString::number(Analyzer() != nullptr ? Analyzer()->RequestCount : 0) + QStringLiteral(" lines"));
  UpdateContextActions();
  emit ReportShown();
}

void TfrmMain::FilterLogData() {
  const TReportAction& action = *FindReportAction("actFilterLogData");
  const QString shownCaption = lblCaption_->text();
  Dispatch(action, nullptr);
  actFilterLogData_->setEnabled(true);
  if (!EditFilter(TFilterDialogMode::AdHocFilter, adHocFilter_, this,
                  [this](const QString& topic) { ShowHelpTopic(this, topic); })) {
    lblCaption_->setText(shownCaption);  // the page on show stays, and so does its caption
    return;
  }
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

void TfrmMain::ExportReports() {
  if (Analyzer() == nullptr || Loading() || Exporting()) return;
  const TExportChoice choice = ChooseExport(this, [this](const QString& topic) { ShowHelpTopic(this, topic); });
  if (choice.Type == kExportView) return;
  const TExportRequest request{choice.Actions, choice.Type, choice.FileName,
                               programFolder_.empty() ? std::string() : ReadProductUrl(programFolder_)};
  auto outcome = std::make_shared<TExportOutcome>();
  // A report still in work ends first; the General report follows the export.
  const bool started = session_->Export(
      [this, request, outcome, settings = settings_](TLogAnalyzer& analyzer, std::stop_token stop) {
        *outcome = RunExport(request, look_, analyzer, ReportContext(settings, stop), [this](const std::string& text) {
          QMetaObject::invokeMethod(
              this,
              [this, text = DecodeText(text)] {
                SetStatus(text);
                if (!text.isEmpty()) progress_->setValue(progress_->value() + 1);
              },
              Qt::QueuedConnection);
        });
      },
      [this, outcome] { ExportDone(*outcome); });
  if (!started) return;
  pages_->unsetCursor();
  tree_->setEnabled(false);
  progress_->setRange(0, static_cast<int>(choice.Actions.size()));
  progress_->setValue(0);
  progress_->setFormat(QStringLiteral("%v / %m"));
  progress_->show();
  btnCancel_->show();
  ShowReportState();
}

void TfrmMain::ExportDone(TExportOutcome& outcome) {
  progress_->hide();
  btnCancel_->hide();
  tree_->setEnabled(true);
  ShowReportState();
  SetStatus(outcome.Cancelled ? QStringLiteral("Export cancelled") : QString());
  if (!outcome.Error.empty()) ShowError(DecodeText(outcome.Error));
  // The export ran the General report again: the list view shows it.
  QTreeWidgetItem* general = tree_->topLevelItemCount() > 0 ? tree_->topLevelItem(0) : nullptr;
  lastRunNode_ = general;
  Dispatch(*outcome.General.Action, general);
  tree_->setCurrentItem(general);
  ShowBuiltReport(outcome.General);
  tree_->setFocus();
}

void TfrmMain::PrintReport(bool preview) {
  // A report in work would replace the grid under the printout; the Log Data page has no report grid.
  if (Building() || Exporting() || pages_->currentWidget() == logDataView_) return;
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  TPaintPages paint;
  std::optional<TVrGridReport> table;
  std::optional<TImageReport> picture;
  try {
    if (view_ == TReportView::Graph) {
      picture.emplace(*chart_);
      printer_->setPageOrientation(picture->Orientation);
      paint = [&picture](QPrinter& printer, QPainter& painter) { picture->Paint(printer, painter, QString()); };
    } else {
      table.emplace(*grid_);
      printer_->setPageOrientation(table->Orientation);
      paint = [&table, title = lblCaption_->text()](QPrinter& printer, QPainter& painter) {
        table->Paint(printer, painter, title);
      };
    }
  } catch (const std::exception& error) {
    ShowError(DecodeText(error.what()));
    return;
  }
  if (preview) {
    TfrmPrintPreview window(*printer_, paint, true, this);
    window.exec();
    return;
  }
  PrintWithDialog(*printer_, paint, this);
}

void TfrmMain::StartBuild(const TReportAction& action, const std::string& page, std::optional<TFilterData> filter) {
  QElapsedTimer started;
  started.start();
  auto built = std::make_shared<TBuiltReport>();
  // A report still being built is stopped; its end starts this one.
  const bool building = session_->Build(
      [this, &action, page, filter = std::move(filter), built, settings = settings_](TLogAnalyzer& analyzer,
                                                                                     std::stop_token stop) {
        *built = BuildReport(action, look_, analyzer, ReportContext(settings, stop, page, filter ? &*filter : nullptr));
      },
      [this, built, started] {
        pages_->unsetCursor();
        ShowBuiltReport(*built);
        lastSwitchMs_ = started.elapsed();
      });
  if (building) pages_->setCursor(Qt::BusyCursor);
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
    lblCaption_->setText(DecodeText(built.CaptionLine));  // a report may add to its caption (a cut, say)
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
  actTarget_->setEnabled(states.TargetHits);
  actJumpURL_->setEnabled(states.JumpURL);
  actJumpTopURL_->setEnabled(states.JumpURL);
  actDNSLookup_->setEnabled(states.DNSLookup && !lookup_->Busy());
  actJumpWhoIs_->setEnabled(states.WhoIs && !lookup_->Busy());
}

void TfrmMain::OpenSelectedAddress(bool domainOnly) {
  const TVrRow* row = grid_->SelectedRow();
  if (tree_->currentItem() == nullptr || !ContextStates(reportCode_, row).JumpURL || row == nullptr ||
      row->HasChildren())
    return;
  const std::string address = row->GetText(0);
  OpenInBrowser(domainOnly ? AddressDomain(address) : address);
}

void TfrmMain::ShowTargetHits() {
  const TVrRow* row = grid_->SelectedRow();
  // A report being built goes first.
  if (!ContextStates(reportCode_, row).TargetHits || Building()) return;
  auto hits = std::make_shared<TTargetHits>();
  auto error = std::make_shared<std::string>();
  const bool building = session_->Build(
      [referrer = row->GetText(0), exclude = settings_.ExcludeSearshFromRef, hits, error](TLogAnalyzer& analyzer,
                                                                                          std::stop_token) {
        try {
          *hits = BuildTargetHits(analyzer, referrer, exclude);
        } catch (const std::exception& failure) {
          *error = failure.what();
        }
      },
      [this, hits, error] {
        pages_->unsetCursor();
        if (!error->empty()) {
          ShowError(DecodeText(*error));
          return;
        }
        if (hits->empty()) return;
        TfrmTargets dialog(*hits, look_, this, [this](const QString& topic) { ShowHelpTopic(this, topic); });
        dialog.exec();
      });
  if (building) pages_->setCursor(Qt::BusyCursor);
}

void TfrmMain::ResolveHostNames() {
  if (Analyzer() == nullptr || Loading()) return;
  // The names go into the store at the end, on the dialog's thread.
  try {
    session_->ChangeInDialog([this](TLogAnalyzer& analyzer) {
      TfrmDNSLookup dialog(analyzer, lookupOptions_, this);
      if (dialog.exec() == QDialog::Accepted)
        SetStatus(QStringLiteral("DNS Lookup: %1 host names found").arg(dialog.Resolved()));
      if (!dialog.Error().empty()) ShowError(DecodeText(dialog.Error()));
    });
  } catch (const TarnbeckError& refused) {
    ShowError(DecodeText(refused.what()));
    return;
  }
  RefreshReportOnShow();
}

void TfrmMain::RefreshReportOnShow() {
  if (reportCode_ == kLogDataCode) {
    logDataView_->SetAnalyzer(Analyzer());
    return;
  }
  lastRunNode_ = nullptr;
  TreeNodeChanged(tree_->currentItem());
}

void TfrmMain::OpenWhoIs(const QString& address) {
  TWhoIsOptions options;
  if (!programFolder_.empty()) options.QueryTimeoutMs = ReadNetworkSettings(programFolder_).WhoIsTimeout * 1000;
  ShowWhoIs(this, programFolder_, options, address, [this](const QString& topic) { ShowHelpTopic(this, topic); });
}

std::string TfrmMain::SelectedAddress(int column, std::optional<size_t>* line) const {
  if (reportCode_ == kLogDataCode) {
    const int row = logDataView_->currentIndex().row();
    if (Analyzer() == nullptr || row < 0) return {};
    if (line != nullptr) *line = static_cast<size_t>(row);
    return Analyzer()->RequestFieldText(0, static_cast<size_t>(row));
  }
  const TVrRow* row = grid_->SelectedRow();
  return row != nullptr && column < row->CellCount() ? row->GetText(column) : std::string();
}

void TfrmMain::StartHostLookup(const std::string& address, QToolButton* button,
                               std::function<void(const std::optional<std::string>& name)> found) {
  auto name = std::make_shared<std::optional<std::string>>();
  auto error = std::make_shared<std::string>();
  button->setDown(true);
  button->setStyleSheet(QStringLiteral("color: red;"));
  UpdateContextActions();
  lookup_->Start(
      [address, options = lookupOptions_, name, error](std::stop_token stop) {
        std::atomic<bool> cancel{false};
        const std::stop_callback onStop(stop, [&cancel] { cancel = true; });
        try {
          *name = LookUpHostName(address, options, cancel);
        } catch (const std::exception& failure) {
          *error = failure.what();
        }
      },
      [this, button, name, error, found = std::move(found)] {
        button->setDown(false);
        button->setStyleSheet({});
        UpdateContextActions();
        if (!error->empty())
          ShowError(DecodeText(*error));
        else
          found(*name);
      });
}

void TfrmMain::WhoIsSelectedAddress() {
  if (lookup_->Busy()) return;
  // Page Referring and Target Referring name the referrer in their second column.
  const std::string address = SelectedAddress(reportCode_ == 19 || reportCode_ == 20 ? 1 : 0);
  if (address.empty()) return;
  // A host name or a web address is asked about as it is; an IP address is named first.
  StartHostLookup(address, btnWhoIs_, [this, address](const std::optional<std::string>& name) {
    OpenWhoIs(DecodeText(name.value_or(address)));
  });
}

void TfrmMain::LookUpSelectedHost() {
  std::optional<size_t> line;
  const std::string address = SelectedAddress(0, &line);
  if (lookup_->Busy() || address.empty() || address[0] < '1' || address[0] > '9') return;
  StartHostLookup(address, btnDNSLookup_, [this, address, line](const std::optional<std::string>& name) {
    if (!name) return;
    if (line) {
      // The store changes once nothing reads it: after an export or a load in work.
      session_->Change([this, line = *line, address, name = *name](TLogAnalyzer& analyzer) {
        // A tracking switch meanwhile may have given the line to another request.
        if (line >= static_cast<size_t>(analyzer.RequestCount) || analyzer.RequestFieldText(0, line) != address) return;
        analyzer.SetHostName(line, name);
        logDataView_->viewport()->update();
      });
      return;
    }
    for (int r = 0; r < grid_->Rows().Count(); ++r)
      if (TVrRow& row = grid_->Rows().Items(r); row.GetText(0) == address) row.SetText(0, *name);
    gridView_->viewport()->update();
  });
}

void TfrmMain::SetStatus(const QString& text) { status_->setText(text); }

void TfrmMain::ShowError(const QString& text) { QMessageBox::critical(this, ProgramTitle(), text); }

void TfrmMain::ShowWarning(const QString& text) { QMessageBox::warning(this, ProgramTitle(), text); }

void TfrmMain::RunNodeAgain(QTreeWidgetItem* node) {
  lastRunNode_ = nullptr;
  if (tree_->currentItem() == node)
    TreeNodeChanged(node);
  else
    tree_->setCurrentItem(node);
}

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
  WriteOpenReport([&](TReportDefinition& report) {
    if (trackPanel_->HasList()) report.Track = trackPanel_->TrackMemo();
    if (siteTree) report.SiteTree = *siteTree;
  });
}

void TfrmMain::WriteOpenReport(const std::function<void(TReportDefinition&)>& change) {
  // An unsaved report has no row; the selection may have deleted the open report: then nothing is
  // written.
  if (program_ == nullptr || unsavedReport_ || reportName_.empty()) return;
  try {
    if (!program_->Store().FindReport(reportName_)) return;
    TReportDefinition report = program_->Store().ReadReport();
    change(report);
    program_->Store().WriteReport(report);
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
