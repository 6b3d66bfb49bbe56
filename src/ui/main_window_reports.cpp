// The main window's reports: the report tree's node run through the dispatch, the report built on
// the session's report thread and swapped in, the Log Data page, and the List, HTML and Graph views.
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "core/analyze_log.h"
#include "core/reports/referrer_reports.h"
#include "ui/chart_view.h"
#include "ui/context_actions.h"
#include "ui/help_window.h"
#include "ui/html_view.h"
#include "ui/log_data_view.h"
#include "ui/log_filter_dialog.h"
#include "ui/main_window.h"
#include "ui/report_build.h"
#include "ui/report_session.h"
#include "ui/report_tree.h"
#include "ui/site_tree.h"
#include "ui/targets_dialog.h"
#include "ui/text_decode.h"
#include "ui/vr_grid.h"

namespace tarnbeck {
namespace {

// The report code for which ShowBuiltReport writes the number of rows to the status bar.
constexpr int kFilteredLogCode = 10;

// Names are compared as text, not by pointer. Dispatch treats both actions alike: neither has an
// HTML view.
bool IsLogDataAction(const TReportAction& action) {
  const std::string_view name = action.Name;
  return name == "actLogData" || name == "actFilterLogData";
}

// The actions the window can run now: reports with a builder, and the Log Data page.
bool CanRun(const TReportAction& action) { return action.Available() || std::string_view(action.Name) == "actLogData"; }

// The node is used for actDaySpan alone, so FilterLogData can pass null for its own action.
QString CaptionLine(const TReportAction& action, const QTreeWidgetItem* node) {
  if (std::string_view(action.Name) == "actDaySpan") return QStringLiteral("  ") + NodePath(node);
  return QStringLiteral("  ") + QString::fromUtf8(action.Caption);
}

}  // namespace

// The view gets the empty tree before the assignment to grid_ destroys the old one; the other way
// round it would point to a deleted tree. The chart, the HTML text and the report code are reset
// before the calls at the end, which read them.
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

// The site root skips the check for a node already run, so selecting it reaches siteTree_ each
// time. For other nodes lastRunNode_ is set only once all checks have passed: a node refused
// during a load can still be run afterwards.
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

// Dispatch comes first, since it may fall back to the List view, and the finished report is shown
// in whatever view is then chosen.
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
  logDataDispatched_ = logData;
  UpdateActionStates();
  // The Log Data page may still be up; the grid takes its place before the new report is ready.
  if (!logData && view_ == TReportView::List) pages_->setCurrentWidget(gridView_);
  lblCaption_->setText(CaptionLine(action, node));
  actViewGraph_->setEnabled(action.Graph);
  btnViewGraph_->setEnabled(action.Graph);
  // A report without a chart can't stay in the Graph view: ChooseView moves to the list and
  // corrects the check marks. The HTML view is left in the same way for log data below.
  if (!action.Graph && view_ == TReportView::Graph) ChooseView(TReportView::List);
  btnViewHTML_->setEnabled(!logData);
  if (logData && view_ == TReportView::HTML) ChooseView(TReportView::List);
  // reportCode_ is still that of the page being left, as it changes only when the next one is
  // shown. The settings are thus written on the way out of the Log Data page.
  if (reportCode_ == kLogDataCode) WriteViewSettingsNow();
  Update3DButton();
}

// This page reads the analyzer directly, with no build, so ReportShown is emitted before the call
// returns. Without an analyzer the status reads "0 lines".
void TfrmMain::ShowLogData() {
  reportCode_ = kLogDataCode;
  logDataView_->SetAnalyzer(Analyzer());
  logDataView_->SetColumnWidths(settings_.LogDataWidths);
  pages_->setCurrentWidget(logDataView_);
  SetStatus(QString::number(Analyzer() != nullptr ? Analyzer()->RequestCount : 0) + QStringLiteral(" lines"));
  UpdateContextActions();
  emit ReportShown();
}

void TfrmMain::FilterLogData() {
  const TReportAction& action = *FindReportAction("actFilterLogData");
  // Dispatch overwrites the caption, so it is kept for the case that the dialog is cancelled.
  const QString shownCaption = lblCaption_->text();
  Dispatch(action, nullptr);
  if (!EditFilter(TFilterDialogMode::AdHocFilter, adHocFilter_, this,
                  [this](const QString& topic) { ShowHelpTopic(this, topic); })) {
    lblCaption_->setText(shownCaption);  // the page on show stays, and so does its caption
    return;
  }
  pages_->setCurrentWidget(gridView_);
  lastRunNode_ = nullptr;  // choosing the Log Data node again shows the whole log
  // The filter is passed by value: the build works on its own copy, and later edits of
  // adHocFilter_ don't reach it.
  StartBuild(action, {}, adHocFilter_);
}

// The first lambda fills the shared result on the report thread and the second shows it on the
// window's. The settings are copied for the build, but the action is held by reference and must
// outlive it.
void TfrmMain::StartBuild(const TReportAction& action, const std::string& page, std::optional<TFilterData> filter) {
  // The clock starts before any wait for an earlier build to stop, so lastSwitchMs_ includes that
  // wait.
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
  // After an error the grid, the chart and the report code of the previous report are kept.
  if (!built.Error.empty()) {
    ShowError(DecodeText(built.Error));
    return;
  }
  reportCode_ = built.ReportCode;
  // The view must change to the new tree before the old one is destroyed by the next line.
  gridView_->SetTree(built.Grid.get());
  grid_ = std::move(built.Grid);
  // The callback belongs to the tree, so each new one needs it, or the address commands would no
  // longer follow the selection.
  grid_->OnSelectedRowChange = [this](TVrTree&, TVrRow&) { UpdateContextActions(); };
  chart_ = std::move(built.Chart);
  if (built.Action->Framed) {
    viewHtml_ = std::move(built.Html);
    // Makes ShowViewPage lay out the new text, now or when the HTML view is next chosen.
    htmlCurrent_ = false;
    lblCaption_->setText(DecodeText(built.CaptionLine));  // a report may add to its caption (a cut, say)
  }
  ShowViewPage();
  Update3DButton();
  UpdateContextActions();
  if (reportCode_ == kFilteredLogCode) SetStatus(QStringLiteral("Filtered: %1 lines").arg(grid_->Rows().Count()));
  emit ReportShown();
}

// The cursor is reset here as well, so that it doesn't stay busy if the stopped build's end
// callback is not run.
void TfrmMain::StopReportBuild() {
  session_->StopBuild();
  pages_->unsetCursor();
}

// The first top-level node is run; an empty tree gives null.
void TfrmMain::ShowGeneral() {
  RunNodeAgain(tree_->topLevelItemCount() > 0 ? tree_->topLevelItem(0) : nullptr);
  // The tree was disabled while the store changed, which took the keyboard focus from it.
  tree_->setFocus();
}

// setCurrentItem sends no signal for the node that is already current, so that one is run
// directly. Clearing lastRunNode_ first gets it past the check in TreeNodeChanged.
void TfrmMain::RunNodeAgain(QTreeWidgetItem* node) {
  lastRunNode_ = nullptr;
  if (tree_->currentItem() == node)
    TreeNodeChanged(node);
  else
    tree_->setCurrentItem(node);
}

void TfrmMain::RefreshReportOnShow() {
  if (reportCode_ == kLogDataCode) {
    logDataView_->SetAnalyzer(Analyzer());
    return;
  }
  lastRunNode_ = nullptr;
  TreeNodeChanged(tree_->currentItem());
}

void TfrmMain::ShowTargetHits() {
  const TVrRow* row = grid_->SelectedRow();
  // A report being built goes first.
  if (!ContextStates(reportCode_, row).TargetHits || Building()) return;
  auto hits = std::make_shared<TTargetHits>();
  auto error = std::make_shared<std::string>();
  // The referrer is copied out of the row, so the report thread doesn't touch the grid. An
  // exception there is carried over as text and shown by the second lambda.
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

// The pairs must stand in the order of TReportView's values: a view of value 1 checks the second
// pair. Update3DButton comes last because it reads the Graph button's check mark.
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
      // chart_ must not be null here; ClearReportOnShow therefore puts in an empty model instead
      // of dropping it.
      chartView_->ShowChart(*chart_);
      pages_->setCurrentWidget(chartView_);
      break;
  }
}

void TfrmMain::Update3DButton() {
  // Without the blocker setChecked could call Toggle3D, which would draw the chart again for a
  // state it already has.
  const QSignalBlocker blocker(btn3DGraph_);
  btn3DGraph_->setEnabled(btnViewGraph_->isChecked());
  btn3DGraph_->setChecked(chart_->View3D);
}

// The setting is kept in the chart's model, so the next report comes with its own. Outside the
// Graph view nothing is drawn; ShowViewPage does that when the view is chosen.
void TfrmMain::Toggle3D(bool on) {
  chart_->View3D = on;
  if (view_ == TReportView::Graph) chartView_->ShowChart(*chart_);
}

}  // namespace tarnbeck
