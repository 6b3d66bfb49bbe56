// The main window's commands: its actions, declared once in a table, and the menus and the tool bar
// that show them.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <functional>

#include "ui/about_dialog.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/site_tree.h"
#include "ui/track_panel.h"

namespace tarnbeck {
namespace {

// Both lookups are made before the call returns: the style's picture is fetched even when the
// theme has the icon, because it is passed as the fallback. It needs the running QApplication for
// its style, so it can't be used before that exists.
QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

}  // namespace

// Builds the table below and turns it into QAction objects in one loop, storing each in its
// member. CreateMenus, CreateToolBar and UpdateActionStates read those members, which are null
// until then, so this has to run before them. A second call would make a second set of actions and
// append their rules to enabledWhen_ again.
void TfrmMain::CreateActions() {
  // One command: the member that keeps its action, its object name, menu text, icon (from the
  // desktop's theme, else the style's picture; none without a name), shortcut, tool bar text, tips,
  // what it runs and when it is enabled (always, when not given).
  struct TActionRow {
    // A pointer to member, so a row names the place for its action without needing the object; the
    // loop joins it with this. The rows use designated initializers, which must follow the order
    // of these fields: a new field has to be named at the same place in the rows.
    QAction* TfrmMain::*Action;
    const char* Name;
    // The rows mark this text with QT_TR_NOOP, which leaves the string as it is for the
    // translation tools to find; the translation itself happens at tr() in the loop.
    const char* Text;
    const char* Icon = nullptr;
    // This default isn't used as a picture, because the loop asks for one only when Icon is set. A
    // row that names an Icon should therefore name a Picture too.
    QStyle::StandardPixmap Picture = QStyle::SP_CustomBase;
    // A standard key such as QKeySequence::Open takes the platform's first binding for it, and is
    // empty where the platform has none. A text such as "Ctrl+E" is the same combination on every
    // platform.
    QKeySequence Shortcut = {};
    const char* IconText = nullptr;
    const char* ToolTip = nullptr;
    const char* StatusTip = nullptr;
    // Must be set in each row although it has no default to fall back on: an empty std::function
    // would throw std::bad_function_call when the command is chosen.
    std::function<void()> Run;
    // A const member without parameters, called again at each UpdateActionStates, so it should do
    // no more than read the window's state.
    bool (TfrmMain::*EnabledWhen)() const = nullptr;
  };
  // Not static, because the Run lambdas capture this and belong to one window. The table ends with
  // the method; what outlives it is copied out in the loop.
  const TActionRow rows[] = {
      {.Action = &TfrmMain::actSelectSite_,
       .Name = "actSelectSite",
       .Text = QT_TR_NOOP("&Select Report..."),
       .Icon = "document-open",
       .Picture = QStyle::SP_DialogOpenButton,
       .Shortcut = QKeySequence::Open,
       .IconText = QT_TR_NOOP("Select Report"),
       .ToolTip = "Select report",
       .StatusTip = "Select report",
       .Run = [this] { OpenReport({}); }},
      {.Action = &TfrmMain::acRepSettings_,
       .Name = "acRepSettings",
       .Text = QT_TR_NOOP("&Report Settings..."),
       .Icon = "document-properties",
       .Picture = QStyle::SP_FileIcon,
       .IconText = QT_TR_NOOP("Settings"),
       .ToolTip = "Report settings",
       .StatusTip = "Report settings",
       .Run = [this] { EditReportSettings(); },
       .EnabledWhen = &TfrmMain::StoredReportOpen},
      {.Action = &TfrmMain::actSaveNamed_,
       .Name = "actSaveNamed",
       .Text = QT_TR_NOOP("Save as &Named Report..."),
       .Icon = "document-save-as",
       .Picture = QStyle::SP_DialogSaveButton,
       .Shortcut = QKeySequence(QStringLiteral("Ctrl+Shift+S")),
       .StatusTip = "Keep the open log files as a report of the Select Report list",
       .Run = [this] { SaveAsNamed(); },
       .EnabledWhen = &TfrmMain::CanSaveNamed},
      {.Action = &TfrmMain::actCopy_,
       .Name = "actCopy",
       .Text = QT_TR_NOOP("&Copy"),
       .Icon = "edit-copy",
       .Picture = QStyle::SP_FileDialogDetailedView,
       .Shortcut = QKeySequence::Copy,
       .StatusTip = "Copy the report to the clipboard",
       .Run = [this] { CopyReport(); }},
      {.Action = &TfrmMain::actExport_,
       .Name = "actExport",
       .Text = QT_TR_NOOP("&Export..."),
       .Icon = "document-export",
       .Picture = QStyle::SP_DialogSaveButton,
       .Shortcut = QKeySequence(QStringLiteral("Ctrl+E")),
       .StatusTip = "Export reports to one HTML, Word or Excel file",
       .Run = [this] { ExportReports(); },
       .EnabledWhen = &TfrmMain::LogsLoaded},
      {.Action = &TfrmMain::actPrint_,
       .Name = "actPrint",
       .Text = QT_TR_NOOP("&Print"),
       .Icon = "document-print",
       .Picture = QStyle::SP_DialogSaveButton,
       .Shortcut = QKeySequence::Print,
       .StatusTip = "Print the report on show",
       .Run = [this] { PrintReport(false); }},
      {.Action = &TfrmMain::actPrintPreview_,
       .Name = "actPrintPreview",
       .Text = QT_TR_NOOP("Print pre&view..."),
       .Icon = "document-print-preview",
       .Picture = QStyle::SP_FileDialogContentsView,
       .Shortcut = QKeySequence(QStringLiteral("Ctrl+Shift+P")),
       .StatusTip = "Show the pages of the report on show",
       .Run = [this] { PrintReport(true); }},
      {.Action = &TfrmMain::actPrinterSetup_,
       .Name = "actPrinterSetup",
       .Text = QT_TR_NOOP("Printer se&tup..."),
       .Icon = "document-page-setup",
       .Picture = QStyle::SP_FileDialogDetailedView,
       .Run = [this] { SetUpPrinter(); }},
      {.Action = &TfrmMain::actFilterLogData_,
       .Name = "actFilterLogData",
       .Text = QT_TR_NOOP("&Filter Log Data..."),
       .Icon = "edit-find",
       .Picture = QStyle::SP_FileDialogContentsView,
       .Shortcut = QKeySequence::Find,
       .IconText = QT_TR_NOOP("Filter"),
       .ToolTip = "Filter log data",
       .StatusTip = "Filter log data",
       .Run = [this] { FilterLogData(); },
       .EnabledWhen = &TfrmMain::LogDataDispatched},
      {.Action = &TfrmMain::acExit_,
       .Name = "acExit",
       .Text = QT_TR_NOOP("E&xit"),
       .Icon = "application-exit",
       .Picture = QStyle::SP_DialogCloseButton,
       .Shortcut = QKeySequence::Quit,
       .IconText = QT_TR_NOOP("Exit"),
       .ToolTip = "Exit Tarnbeck",
       .StatusTip = "Exit Tarnbeck",
       .Run = [this] { ExitProgram(); }},
      {.Action = &TfrmMain::actOptions_,
       .Name = "actOptions",
       .Text = QT_TR_NOOP("&Options..."),
       .Icon = "preferences-system",
       .Picture = QStyle::SP_FileDialogInfoView,
       .Shortcut = QKeySequence::Preferences,
       .IconText = QT_TR_NOOP("Options"),
       .ToolTip = "Options",
       .StatusTip = "Options",
       .Run = [this] { ShowOptions(); }},
      {.Action = &TfrmMain::actTarget_,
       .Name = "actTarget",
       .Text = QT_TR_NOOP("Show &target hits..."),
       .Icon = "flag",
       .Picture = QStyle::SP_DialogYesButton,
       .StatusTip = "The targets that the visitors from this referrer reached",
       .Run = [this] { ShowTargetHits(); }},
      {.Action = &TfrmMain::actJumpURL_,
       .Name = "actJumpURL",
       .Text = QT_TR_NOOP("Open navigator at &URL"),
       .Icon = "internet-web-browser",
       .Picture = QStyle::SP_ArrowRight,
       .Shortcut = QKeySequence(QStringLiteral("Ctrl+U")),
       .Run = [this] { OpenSelectedAddress(false); }},
      {.Action = &TfrmMain::actJumpTopURL_,
       .Name = "actJumpTopURL",
       .Text = QT_TR_NOOP("Open navigator at &domain"),
       .Shortcut = QKeySequence(QStringLiteral("Ctrl+Shift+U")),
       .Run = [this] { OpenSelectedAddress(true); }},
      {.Action = &TfrmMain::actResolveHosts_,
       .Name = "actResolveHosts",
       .Text = QT_TR_NOOP("&DNS Lookup..."),
       .Icon = "network-workgroup",
       .Picture = QStyle::SP_DriveNetIcon,
       .StatusTip = "Resolve the client addresses of the report to host names",
       .Run = [this] { ResolveHostNames(); }},
      {.Action = &TfrmMain::actWhoIs_,
       .Name = "actWhoIs",
       .Text = QT_TR_NOOP("&Who Is..."),
       .StatusTip = "Ask a who-is server who owns a domain",
       .Run = [this] { OpenWhoIs({}); }},
      {.Action = &TfrmMain::actDNSLookup_,
       .Name = "actDNSLookup",
       .Text = QT_TR_NOOP("DNS Lookop &IP address"),
       .IconText = "D",
       .ToolTip = "DNS Lookop IP address",
       .Run = [this] { LookUpSelectedHost(); }},
      {.Action = &TfrmMain::actJumpWhoIs_,
       .Name = "actJumpWhoIs",
       .Text = QT_TR_NOOP("Who Is &lookup address"),
       .IconText = "W",
       .ToolTip = "Who Is lookup address",
       .Run = [this] { WhoIsSelectedAddress(); }},
      {.Action = &TfrmMain::actHelp_,
       .Name = "actHelp",
       .Text = QT_TR_NOOP("&Help"),
       .Icon = "help-contents",
       .Picture = QStyle::SP_DialogHelpButton,
       .Shortcut = QKeySequence::HelpContents,
       .Run = [this] { ShowHelpTopic(this, QStringLiteral("GettingStarted")); }},
      {.Action = &TfrmMain::actAbout_,
       .Name = "actAbout",
       .Text = QT_TR_NOOP("&About Tarnbeck..."),
       .Icon = "help-about",
       .Picture = QStyle::SP_MessageBoxInformation,
       .Run =
           [this] { TfrmAbout(programFolder_.empty() ? std::string() : ReadProductUrl(programFolder_), this).exec(); }},
  };
  // The window is the parent of each action and deletes it, so the members are plain pointers that
  // nobody else frees.
  for (const TActionRow& row : rows) {
    auto* action = new QAction(row.Icon != nullptr ? ThemeIcon(row.Icon, row.Picture) : QIcon(), tr(row.Text), this);
    action->setObjectName(QString::fromLatin1(row.Name));
    // A row without a shortcut passes an empty sequence, which gives the action none.
    action->setShortcut(row.Shortcut);
    // Without its own icon text, Qt derives one from the menu text by dropping the "&" and the
    // dots. "&Report Settings..." would become "Report Settings" on the tool bar; its row asks for
    // the shorter "Settings".
    if (row.IconText != nullptr) action->setIconText(tr(row.IconText));
    // Left unset, the tool tip falls back to the stripped menu text, so "&Copy" shows as "Copy".
    if (row.ToolTip != nullptr) action->setToolTip(QString::fromLatin1(row.ToolTip));
    if (row.StatusTip != nullptr) action->setStatusTip(QString::fromLatin1(row.StatusTip));
    // The connection keeps its own copy of Run, so the table may go. The checked flag that
    // triggered carries is dropped, as Run takes no argument, and with this as context the
    // connection ends with the window.
    connect(action, &QAction::triggered, this, row.Run);
    this->*row.Action = action;
    // Rows without a rule stay out of the list, so UpdateActionStates doesn't touch them and a
    // state set elsewhere is kept.
    if (row.EnabledWhen != nullptr) enabledWhen_.emplace_back(action, row.EnabledWhen);
  }
  // The commands on the selected row keep their shortcuts wherever the focus is in the window.
  addActions({actTarget_, actJumpURL_, actJumpTopURL_, actDNSLookup_, actJumpWhoIs_});
  CreateViewActions();
}

// Makes a pair of checkable actions per view, both leading to ChooseView. The two groups know
// nothing of each other: checking the menu's item leaves the tool bar's button as it was, so code
// that changes the view has to check both. None is checked here.
void TfrmMain::CreateViewActions() {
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
    // Addresses of this window's own members, filled at the end of each pass; they are null before
    // that.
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
  // A QActionGroup is exclusive by default: checking one item unchecks the others. Choosing the
  // item already checked leaves it checked but still emits triggered, so ChooseView can be called
  // with the view that is on show.
  auto* menuGroup = new QActionGroup(this);
  auto* buttonGroup = new QActionGroup(this);
  for (const auto& view : views) {
    // For the List row the theme is asked for "view-list-details"; without it the icon comes from
    // the resource ":/tarnbeck/view-list.svg".
    const QIcon icon =
        QIcon::fromTheme(QString::fromLatin1(view.Icon),
                         QIcon(QStringLiteral(":/tarnbeck/%1.svg").arg(QString::fromLatin1(view.Picture))));
    // An action whose parent is a group joins that group by itself and is deleted with it; no
    // addAction call is needed.
    QAction* menu = new QAction(icon, tr(view.Caption), menuGroup);
    menu->setObjectName(QString::fromLatin1(view.Name));
    menu->setCheckable(true);
    // Just the menu's action gets the key. With the same key on the button's action as well, Qt
    // would find the shortcut ambiguous and trigger neither.
    menu->setShortcut(QKeySequence(QString::fromLatin1(view.Key)));
    menu->setStatusTip(QString::fromLatin1(view.Hint));
    // The "&" marks a menu's access key and has no use here: "&HTML" becomes "HTML".
    QAction* button = new QAction(icon, QString(view.Caption).remove(u'&'), buttonGroup);
    // "actViewList" gives "btnViewList", so the two actions of a view can be told apart by object
    // name.
    button->setObjectName(QString::fromLatin1(view.Name).replace(QStringLiteral("act"), QStringLiteral("btn")));
    button->setCheckable(true);
    button->setToolTip(QString::fromLatin1(view.Hint));
    button->setStatusTip(QString::fromLatin1(view.Hint));
    // A copy for the lambdas to capture by value: view refers to the local table, which is gone by
    // the time an action is chosen.
    const TReportView chosen = view.View;
    connect(menu, &QAction::triggered, this, [this, chosen] { ChooseView(chosen); });
    connect(button, &QAction::triggered, this, [this, chosen] { ChooseView(chosen); });
    *view.Menu = menu;
    *view.Button = button;
  }
}

// Nothing calls the rules by themselves when the state changes: code that changes what they read,
// such as the open report, the load or the export, must call this afterwards. The actions and
// lblUnsaved_ must exist by then, as neither is tested for null.
void TfrmMain::UpdateActionStates() {
  for (const auto& [action, enabledWhen] : enabledWhen_) action->setEnabled((this->*enabledWhen)());
  // The hint beside the status text names the command.
  lblUnsaved_->setVisible(actSaveNamed_->isEnabled());
}

// Both tests count: the name is empty when nothing has been opened, and unsavedReport_ holds a
// value while the open report is not in the store.
bool TfrmMain::StoredReportOpen() const { return !reportName_.empty() && !unsavedReport_; }

// Saving gives the loaded logs a domain: not while a load or an export reads them.
bool TfrmMain::CanSaveNamed() const { return unsavedReport_ && program_ != nullptr && !Loading() && !Exporting(); }

// Needs the actions, the site tree and the track panel made first, since siteTree_ and trackPanel_
// are dereferenced here. Menus and tool bar share the same action objects, so disabling
// acRepSettings_ once greys it in both.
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
  // This command belongs to the site tree, as the tracking commands below belong to the track
  // panel; the menu just shows them.
  edit->addAction(siteTree_->BuildAction());
  edit->addSeparator();
  edit->addAction(actFilterLogData_);
  edit->addSeparator();
  // The submenu takes its place in Edit at this call, so its position follows from the order of
  // these lines.
  QMenu* tracking = edit->addMenu(tr("&Tracking"));
  tracking->addActions({trackPanel_->AddAction(), trackPanel_->EditAction(), trackPanel_->RemoveAction()});
  QMenu* view = menuBar()->addMenu(tr("&View"));
  // The menu's own set of view actions; the tool bar gets the btn ones.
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
  // QMainWindow's saveState and restoreState recognise a tool bar by its object name, so changing
  // it would lose the link to a stored state.
  bar->setObjectName(QStringLiteral("ToolBar"));
  bar->setMovable(false);
  // The buttons take their words from the action's icon text, which is why the rows shown here
  // carry a short one.
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->addAction(acExit_);
  bar->addAction(actSelectSite_);
  bar->addAction(acRepSettings_);
  bar->addAction(actOptions_);
  bar->addAction(actFilterLogData_);
  bar->addSeparator();
  // These come from buttonGroup, so turning off the HTML button leaves the View menu's HTML item
  // usable.
  bar->addActions({btnViewList_, btnViewHTML_, btnViewGraph_});
}

}  // namespace tarnbeck
