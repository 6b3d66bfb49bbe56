// The main window's widgets: the report tree over the track panel, the caption line with its
// buttons over the pages of the report on show, and the status bar.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/chart_view.h"
#include "ui/html_view.h"
#include "ui/load_status.h"
#include "ui/log_data_view.h"
#include "ui/main_window.h"
#include "ui/program_title.h"
#include "ui/report_session.h"
#include "ui/site_tree.h"
#include "ui/track_panel.h"
#include "ui/vr_grid.h"
#include "ui/worker_thread.h"

namespace tarnbeck {
namespace {

// A button of the caption line that runs the action and is named after it for screen readers.
QToolButton* CaptionButton(QWidget* captionBar, const char* name, QAction* action, Qt::ToolButtonStyle style) {
  auto* button = new QToolButton(captionBar);
  button->setObjectName(QString::fromLatin1(name));
  // The button takes its text, icon and enabled state from the action, so UpdateContextActions,
  // which sets the actions only, switches these buttons too.
  button->setDefaultAction(action);
  button->setToolButtonStyle(style);
  // The mnemonic mark and the trailing dots would be read aloud: a text such as "&Look up..."
  // becomes "Look up". The action's own text is unchanged, as text() returns a copy.
  button->setAccessibleName(action->text().remove(u'&').remove(QStringLiteral("...")));
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

}  // namespace

// The actions shown in the caption line and session_ must exist before this runs, since both are
// dereferenced here. The widgets get the window as parent and are owned through it, or through the
// layout or splitter that takes them over.
void TfrmMain::CreateCentralArea() {
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("Tree"));
  tree_->setAccessibleName(QStringLiteral("Reports"));
  tree_->setColumnCount(2);
  tree_->setHeaderLabels({QStringLiteral("Report"), QStringLiteral("Hits")});
  // A stretched last section would override the 40 pixels given to the Hits column below.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  tree_->header()->resizeSection(1, 40);
  // Only site tree nodes have hits: the column shows with them.
  tree_->setColumnHidden(1, true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setAllColumnsShowFocus(true);
  // This is how a report gets started: RunNodeAgain also counts on this signal when it makes
  // another node current.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { TreeNodeChanged(node); });
  siteTree_ = new TSiteTree(*tree_, this, look_.GetLocale(), *session_);
  // The inner lambda holds the text by reference, so it has to be run before WriteOpenReport
  // returns.
  siteTree_->SetStore([this](const std::string& stored) {
    WriteOpenReport([&stored](TReportDefinition& report) { report.SiteTree = stored; });
  });
  // lastRunNode_ is compared by address. A new node could be given the address of a deleted one
  // and then be skipped as already run.
  connect(siteTree_, &TSiteTree::NodesReplaced, this, [this] { lastRunNode_ = nullptr; });

  // The caption line: the report's caption on black, with its buttons at the right.
  auto* captionBar = new QWidget(this);
  captionBar->setObjectName(QStringLiteral("CaptionLine"));
  captionBar->setAutoFillBackground(true);
  // The #CaptionLine selector matches the object name set above, so the two must change together.
  // The transparent border takes up the pixel that the coloured one needs, which keeps a button's
  // text from shifting on hover or focus.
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
  // Captions can hold a node's path; without this the label would guess the format and might read
  // a "<" in it as markup.
  lblCaption_->setTextFormat(Qt::PlainText);
  // This button has no action behind it: its state belongs to the chart on show and is set by
  // Update3DButton.
  btn3DGraph_ = new QToolButton(captionBar);
  btn3DGraph_->setObjectName(QStringLiteral("btn3DGraph"));
  btn3DGraph_->setText(QStringLiteral("3D"));
  btn3DGraph_->setAccessibleName(QStringLiteral("3D chart"));
  btn3DGraph_->setToolTip(QStringLiteral("Show the chart in 3D"));
  btn3DGraph_->setCheckable(true);
  btn3DGraph_->setFocusPolicy(Qt::StrongFocus);
  // toggled also fires when code sets the check mark, which is why Update3DButton blocks the
  // button's signals.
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
  // The menu is made of the widget's own actions, so it shows the same enabled states as the
  // caption buttons.
  gridView_->setContextMenuPolicy(Qt::ActionsContextMenu);
  gridView_->addActions({actTarget_, actJumpURL_, actJumpTopURL_, actDNSLookup_, actJumpWhoIs_});
  // trigger() does nothing on a disabled action, so a double click on a row without an address to
  // open has no effect.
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
  // The first page added is the one shown at the start. Pages are later chosen by widget and not
  // by index, so their order has no other meaning.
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
  // The edit is applied to the track list of the report handed to the lambda, and not to a copy
  // kept by the window.
  connect(trackPanel_, &TTrackPanel::ListEdited, this, [this](const TTrackListEdit& edit) {
    WriteOpenReport([&edit](TReportDefinition& report) { report.Track = EditTrackList(report.Track, edit); });
  });
  // Code that sets this switch without meaning to change the store, as TakeReport and
  // UndoTrackingSwitch do, has to block the action's signals first.
  connect(trackPanel_->ActiveAction(), &QAction::toggled, this, &TfrmMain::SwitchTracking);
  actShowTrackPanel_ = new QAction(tr("Show &Track panel"), this);
  actShowTrackPanel_->setObjectName(QStringLiteral("actShowTrackPanel"));
  // A panel under 10 pixels counts as hidden: one dragged down to 6 is opened again, one of 120
  // keeps its height. The height comes from freshly built settings, so it is the default one.
  // leftSplitter_ is made further down, which is fine because the lambda reads it when triggered.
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
  // Extra height goes to the tree, and the tree can't be dragged shut. The track panel stays
  // collapsible, which hiding it by height 0 relies on.
  leftSplitter_->setStretchFactor(0, 1);
  leftSplitter_->setCollapsible(0, false);

  splitter_->insertWidget(0, leftSplitter_);
  splitter_->addWidget(right);
  splitter_->setStretchFactor(1, 1);
  // This holds for the outer splitter's two sides only; leftSplitter_ keeps its own setting.
  splitter_->setChildrenCollapsible(false);
  setCentralWidget(splitter_);

  // Each call starts from the widget that ended the one before. Out of this sequence, a later call
  // would move a widget away from its place in the chain.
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

// fetcher_, session_ and loadStatus_ must exist by now, or the connections below would not be
// made.
void TfrmMain::CreateStatusBar() {
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusText"));
  status_->setAccessibleName(QStringLiteral("Status"));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("Progress"));
  progress_->setAccessibleName(QStringLiteral("Loading progress"));
  progress_->setFixedWidth(240);
  // StartLoad shows the bar and the Cancel button, and LoadDone hides both.
  progress_->hide();
  lblUnsaved_ =
      new QLabel(QStringLiteral("Unsaved report: File > Save as Named Report... (Ctrl+Shift+S) keeps it"), this);
  lblUnsaved_->setObjectName(QStringLiteral("lblUnsaved"));
  lblUnsaved_->hide();
  btnCancel_ = new QPushButton(tr("Cancel"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnCancel_->setToolTip(QStringLiteral("Stop loading; the reports show the requests read so far"));
  btnCancel_->hide();
  // The button is on show from the remote steps to the end of the log reading, so a click is
  // passed on to both workers, whichever is busy.
  connect(btnCancel_, &QPushButton::clicked, fetcher_, &TWorkerThread::RequestStop);
  connect(btnCancel_, &QPushButton::clicked, session_, &TReportSession::Cancel);
  // Temporary status bar messages cover a normal widget such as this label, but not the permanent
  // ones.
  statusBar()->addWidget(status_, 1);
  statusBar()->addPermanentWidget(lblUnsaved_);
  statusBar()->addPermanentWidget(progress_);
  statusBar()->addPermanentWidget(btnCancel_);

  // The loader thread works with loadStatus_ too. Having the window as receiver or context brings
  // signals raised over there to the window's thread, where widgets may be touched.
  connect(loadStatus_, &TLoadStatus::StatusChanged, this, &TfrmMain::SetStatus);
  connect(loadStatus_, &TLoadStatus::FileChanged, this, [this](const QString& text) {
    // Of the bar's 240 pixels 180 are left for the name, and 60 are kept for the percentage. A
    // longer name loses its middle, so its start and its extension stay readable.
    progress_->setFormat(progress_->fontMetrics().elidedText(text, Qt::ElideMiddle, progress_->width() - 60) +
                         QStringLiteral("  %p%"));
  });
  connect(loadStatus_, &TLoadStatus::ProgressChanged, this, [this](int position, int maximum) {
    // The range goes first, because a value outside the current range is ignored. It also ends the
    // busy display that StartLoad set with 0 to 0: position 50 of 200 then reads 25%.
    progress_->setRange(0, maximum);
    progress_->setValue(position);
  });
  // The message box is modal for the window, but a load on the other thread does not run in it.
  connect(loadStatus_, &TLoadStatus::WarningRaised, this,
          [this](const QString& text) { QMessageBox::warning(this, ProgramTitle(), text); });
}

}  // namespace tarnbeck
