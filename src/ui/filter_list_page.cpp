/*
 * Lists a report's filters with a tick each and lets the user add, edit and remove them. rows_
 * holds the data in the same order as the list, so a list position is also an index into rows_.
 * For a new report the changes stay in rows_ until StoreFilters writes them. For an existing
 * report, adding, editing and removing go to the store at once and Reread fetches the rows again,
 * while ticks wait for StoreFilters. The store works on a current report and filter, so these are
 * looked up before a filter is read, changed or deleted.
 */
#include "ui/filter_list_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/filter_summary.h"
#include "ui/log_filter_dialog.h"
#include "ui/settings_widgets.h"
#include "ui/text_decode.h"

namespace tarnbeck {

TFilterListPage::TFilterListPage(TDM1& store, std::string reportName, THelpHook help, QWidget* parent)
    : QWidget(parent), store_(store), reportName_(std::move(reportName)), help_(std::move(help)) {
  lvFilters_ = new QTreeWidget;
  SetUpPageList(*lvFilters_, {tr("Filter")}, QStringLiteral("lvFilters"));
  // Brings the list's key presses to eventFilter, where Delete removes the selected filter.
  lvFilters_->installEventFilter(this);
  auto* btnAdd = PageButton(tr("&Add..."), QStringLiteral("btnAddFilter"));
  auto* btnEdit = PageButton(tr("&Edit..."), QStringLiteral("btnEditFilter"));
  auto* btnRemove = PageButton(tr("&Remove"), QStringLiteral("btnRemoveFilter"));
  EnableWithSelection(*lvFilters_, {btnEdit, btnRemove});

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuddyLabel(tr("De&fined Filters"), lvFilters_));
  layout->addLayout(ListWithButtons(lvFilters_, {btnAdd, btnEdit, btnRemove}), 1);

  connect(btnAdd, &QPushButton::clicked, this, &TFilterListPage::AddFilter);
  connect(btnEdit, &QPushButton::clicked, this, &TFilterListPage::EditFilter);
  connect(btnRemove, &QPushButton::clicked, this, &TFilterListPage::RemoveFilter);
  connect(lvFilters_, &QTreeWidget::itemDoubleClicked, this, &TFilterListPage::EditFilter);
  // The ticks are kept with the rows until OK stores them.
  connect(lvFilters_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    const int row = lvFilters_->indexOfTopLevelItem(item);
    // An item outside the list gives row -1 and is ignored, since the row is used directly as an
    // index.
    if (row >= 0) rows_[static_cast<size_t>(row)].Enabled = item->checkState(0) == Qt::Checked;
  });

  // A new report has nothing stored, so its rows start empty. ReportFilters names no report: it
  // follows the one FindReport has just found.
  if (!IsNewReport() && store_.FindReport(reportName_)) rows_ = store_.ReportFilters();
  ShowFilters();
}

void TFilterListPage::ShowFilters() {
  // Filling the items would otherwise emit itemChanged, and its handler could write a half-built
  // item's tick into rows_ while this loop reads it.
  const QSignalBlocker blocker(lvFilters_);
  lvFilters_->clear();
  for (const TFilterRow& row : rows_) {
    auto* item = new QTreeWidgetItem(lvFilters_, {DecodeText(FilterSummary(row.Filter))});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, row.Enabled ? Qt::Checked : Qt::Unchecked);
  }
}

// Merges by FilterID: a filter stored as enabled but unticked on the page stays unticked, and one
// just added takes its stored state. If the report is no longer found, the old rows stay on show.
void TFilterListPage::Reread() {
  if (store_.FindReport(reportName_)) {
    std::vector<TFilterRow> stored = store_.ReportFilters();
    // Keep the ticks not yet stored.
    for (TFilterRow& row : stored)
      for (const TFilterRow& shown : rows_)
        if (shown.FilterID == row.FilterID) row.Enabled = shown.Enabled;
    rows_ = std::move(stored);
  }
  ShowFilters();
}

// Gives -1 without a selection, which callers must test before using it as an index.
int TFilterListPage::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = lvFilters_->selectedItems();
  return selected.isEmpty() ? -1 : lvFilters_->indexOfTopLevelItem(selected.first());
}

// The order matters: the row is tested before it indexes rows_, and the report is found before
// CurrentReportId is asked for. False means that nothing is selected or that the report or filter
// is gone.
bool TFilterListPage::FindSelectedFilter() {
  const int row = SelectedRow();
  return row >= 0 && store_.FindReport(reportName_) &&
         store_.FindFilter(store_.CurrentReportId(), rows_[static_cast<size_t>(row)].FilterID);
}

void TFilterListPage::AddFilter() {
  TFilterData filter;
  // The qualifier is needed because the member EditFilter hides the free function of the same
  // name.
  if (!tarnbeck::EditFilter(TFilterDialogMode::ReportFilter, filter, this, help_)) return;
  try {
    if (IsNewReport()) {
      // The filter has no stored ID yet, so it gets 0, and it starts ticked.
      rows_.push_back({0, true, filter});
      ShowFilters();
      return;
    }
    if (!store_.FindReport(reportName_)) return;
    store_.WriteFilter(true, filter);
    Reread();
  } catch (const std::exception& error) {
    ShowStoreError(error);
  }
}

void TFilterListPage::EditFilter() {
  const int row = SelectedRow();
  if (row < 0) return;
  try {
    if (IsNewReport()) {
      // The dialog works directly on the row in memory, so after OK only the list needs redrawing.
      if (tarnbeck::EditFilter(TFilterDialogMode::ReportFilter, rows_[static_cast<size_t>(row)].Filter, this, help_))
        ShowFilters();
      return;
    }
    if (!FindSelectedFilter()) return;
    // The filter is read afresh from the store rather than taken from rows_, so the dialog shows
    // what is stored now.
    TFilterData filter = store_.ReadFilter();
    if (!tarnbeck::EditFilter(TFilterDialogMode::ReportFilter, filter, this, help_)) return;
    // The dialog was modal, but the store is shared: position it again before writing.
    if (!FindSelectedFilter()) return;
    store_.WriteFilter(false, filter);
    Reread();
  } catch (const std::exception& error) {
    ShowStoreError(error);
  }
}

void TFilterListPage::RemoveFilter() {
  const int row = SelectedRow();
  // Checked before the question, so the user is not asked about a filter that is already gone.
  if (row < 0 || (!IsNewReport() && !FindSelectedFilter())) return;
  if (QMessageBox::question(this, tr("Report Settings"), tr("Delete filter?"), QMessageBox::Yes | QMessageBox::No) !=
      QMessageBox::Yes)
    return;
  try {
    if (IsNewReport()) {
      rows_.erase(rows_.begin() + row);
      ShowFilters();
      return;
    }
    // The store may have moved on while the question was open, so the filter is found again;
    // otherwise DeleteFilter could hit another one.
    if (!FindSelectedFilter()) return;
    store_.DeleteFilter();
    Reread();
  } catch (const std::exception& error) {
    ShowStoreError(error);
  }
}

// The caller must have made the report current, since this method does not look it up. It also
// catches no store error, unlike the methods behind the buttons.
void TFilterListPage::StoreFilters() {
  if (IsNewReport()) {
    for (const TFilterRow& row : rows_) {
      store_.WriteFilter(true, row.Filter);
      // Follows its WriteFilter directly because it names no filter and relies on the one just
      // written being current.
      if (!row.Enabled) store_.WriteFilterEnabled(false);
    }
    return;
  }
  // Only the ticks are written here, as the filters themselves were stored when edited. A filter
  // that can no longer be found is skipped.
  for (const TFilterRow& row : rows_)
    if (store_.FindFilter(store_.CurrentReportId(), row.FilterID)) store_.WriteFilterEnabled(row.Enabled);
}

void TFilterListPage::ShowStoreError(const std::exception& error) {
  QMessageBox::critical(this, tr("Report Settings"), DecodeText(error.what()));
}

// Only Delete without modifiers is taken, and returning true keeps it from the list; Shift+Delete
// and other keys pass through as usual.
bool TFilterListPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lvFilters_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    RemoveFilter();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tarnbeck
