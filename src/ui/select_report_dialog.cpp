/*
 * Shows the stored reports as rows with a summary of their log files, and runs the choices and
 * changes made on them. Each row keeps the report's name as stored, and whatever acts on a row
 * starts from that name rather than from the decoded text on screen. The store works on one
 * current report: FindReport moves it there, so it comes before the calls that read, edit or
 * delete without being given a name. A change ends in FillList, which makes all rows anew and so
 * loses the selection; New and Copy select again by name, Edit by position. accept leaves the
 * store on the chosen report, and SelectReport hands the name to the caller.
 */
#include "ui/select_report_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/report_names.h"
#include "app/report_summary.h"
#include "base/error.h"
#include "store/report_store.h"
#include "store/settings.h"
#include "ui/report_settings_dialog.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

// The values are column indexes from 0. Their order must match the header labels, the widths array
// in the constructor and the texts FillList gives a row.
enum TSiteColumn { kNameColumn, kDomainColumn, kSizeColumn, kDatesColumn };

// The image of a report row, by what its summary found.
enum TSiteImage { kImageCompressed = 7, kImageLocalFiles = 8, kImageNoLocalFiles = 9, kImageNoFiles = 11 };

// Tests run from the commonest sign to the exact values: 3.0 gives local files, -1 no files, 0 no
// local files. Whatever passes all three tests, such as -2, counts as compressed.
TSiteImage SiteImage(double r) {
  if (r > 0) return kImageLocalFiles;
  if (r == -1) return kImageNoFiles;
  if (r == 0) return kImageNoLocalFiles;
  return kImageCompressed;
}

// Takes the picture from the desktop's icon theme, with the style's own picture as the fallback
// for a theme that lacks it.
QIcon SiteIcon(const QStyle& style, TSiteImage image) {
  switch (image) {
    case kImageCompressed:
      return QIcon::fromTheme("package-x-generic", style.standardIcon(QStyle::SP_DriveHDIcon));
    case kImageLocalFiles:
      return QIcon::fromTheme("text-x-generic", style.standardIcon(QStyle::SP_FileIcon));
    case kImageNoLocalFiles:
      return QIcon::fromTheme("network-server", style.standardIcon(QStyle::SP_DriveNetIcon));
    case kImageNoFiles:
      return QIcon::fromTheme("dialog-warning", style.standardIcon(QStyle::SP_MessageBoxWarning));
  }
  // Reached only by a number outside the enum; the row then has an empty icon.
  return {};
}

}  // namespace

// The order matters: FillList ends in UpdateButtons, which touches the four buttons that need a
// selection, so the widgets must exist before the list is filled. Widgets are made without a
// parent and become the dialog's when the layouts take them.
TfrmSelectReport::TfrmSelectReport(TDM1& store, std::string programFolder, const Locale& locale, QWidget* parent)
    : QDialog(parent), store_(store), programFolder_(std::move(programFolder)), locale_(locale) {
  setWindowTitle(tr("Select Report"));

  lblNoReports_ = new QLabel(tr("There are no reports yet. Choose \"New...\" to create one."));
  lblNoReports_->setObjectName(QStringLiteral("lblNoReports"));
  lblNoReports_->setWordWrap(true);
  lblNoReports_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  lvSites_ = new QTreeWidget;
  lvSites_->setObjectName(QStringLiteral("lvSites"));
  lvSites_->setAccessibleName(tr("Reports"));
  lvSites_->setHeaderLabels({tr("Report Name"), tr("Domain"), tr("File size"), tr("From - To Date")});
  lvSites_->headerItem()->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
  const int widths[] = {150, 150, 70, 150};
  for (const int col : {kNameColumn, kDomainColumn, kSizeColumn, kDatesColumn})
    lvSites_->setColumnWidth(col, widths[col]);
  lvSites_->setRootIsDecorated(false);
  lvSites_->setUniformRowHeights(true);
  lvSites_->setSelectionMode(QAbstractItemView::SingleSelection);
  lvSites_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvSites_->setMinimumSize(540, 220);

  btnNew_ = new QPushButton(tr("&New..."));
  btnEdit_ = new QPushButton(tr("&Edit..."));
  btnDelete_ = new QPushButton(tr("&Delete"));
  btnCopy_ = new QPushButton(tr("Cop&y"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  btnOK_ = buttons->button(QDialogButtonBox::Ok);
  btnOK_->setText(tr("&OK"));
  // OK answers Enter from the list too, which works with the selected row.
  btnOK_->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
  buttons->button(QDialogButtonBox::Help)->setText(tr("&Help"));
  // Enter always means OK, wherever the focus is.
  btnNew_->setAutoDefault(false);
  btnEdit_->setAutoDefault(false);
  btnDelete_->setAutoDefault(false);
  btnCopy_->setAutoDefault(false);
  btnNew_->setObjectName(QStringLiteral("btnNew"));
  btnEdit_->setObjectName(QStringLiteral("btnEdit"));
  btnDelete_->setObjectName(QStringLiteral("btnDelete"));
  btnCopy_->setObjectName(QStringLiteral("btnCopy"));
  btnOK_->setObjectName(QStringLiteral("btnOK"));

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btnNew_);
  bottom->addWidget(btnEdit_);
  bottom->addWidget(btnDelete_);
  bottom->addWidget(btnCopy_);
  bottom->addStretch();
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblNoReports_);
  layout->addWidget(lvSites_, 1);
  layout->addLayout(bottom);

  connect(lvSites_, &QTreeWidget::itemSelectionChanged, this, &TfrmSelectReport::UpdateButtons);
  connect(lvSites_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (!SelectedName().empty()) accept();
  });
  connect(btnNew_, &QPushButton::clicked, this, &TfrmSelectReport::NewReport);
  connect(btnEdit_, &QPushButton::clicked, this, &TfrmSelectReport::EditSelected);
  connect(btnDelete_, &QPushButton::clicked, this, &TfrmSelectReport::DeleteSelected);
  connect(btnCopy_, &QPushButton::clicked, this, &TfrmSelectReport::CopySelected);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSelectReport::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmSelectReport::reject);
  // The hook is looked up at the click, not here, so one set after construction still counts.
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (help_) help_(QStringLiteral("SelectReport"));
  });

  FillList();
  // The setting is a row position, not a name, so it can point past the end once reports were
  // deleted: 5 with three rows left selects nothing. If the list changed in between, the row there
  // may be another report.
  const int last = ReadLastReport(programFolder_);
  if (last >= 0 && last < lvSites_->topLevelItemCount()) lvSites_->setCurrentItem(lvSites_->topLevelItem(last));
  UpdateButtons();
  lvSites_->setFocus();
}

// Rebuilds the rows in the order the store lists the reports. The files of every report are
// summarized again on each call, so the list also follows changes on disk. Pointers to earlier
// rows are invalid afterwards.
void TfrmSelectReport::FillList() {
  lvSites_->clear();
  for (const TReportDefinition& report : store_.ListReports()) {
    const TReportSummary summary = SummarizeReportFiles(report.LogFiles, report.FTPFiles, report.WEBFiles, locale_);
    auto* item =
        new QTreeWidgetItem(lvSites_, {DecodeText(report.Name), DecodeText(report.Domain),
                                       QString::fromStdString(summary.SizeText), DecodeText(summary.DateText)});
    const TSiteImage image = SiteImage(summary.R);
    item->setIcon(kNameColumn, SiteIcon(*style(), image));
    item->setData(kNameColumn, Qt::UserRole, static_cast<int>(image));
    // The name as stored, for finding the report again whatever its bytes.
    item->setData(kNameColumn, Qt::UserRole + 1, QByteArray::fromStdString(report.Name));
    item->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
  }
  const bool empty = lvSites_->topLevelItemCount() == 0;
  lblNoReports_->setVisible(empty);
  // Called directly, since filling an empty list changes no selection and so sends no signal.
  UpdateButtons();
}

// Compares the stored bytes, so two names that look alike once decoded stay apart. Without a match
// the selection is left as it was.
void TfrmSelectReport::SelectName(const std::string& name) {
  for (int i = 0; i < lvSites_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvSites_->topLevelItem(i);
    if (item->data(kNameColumn, Qt::UserRole + 1).toByteArray().toStdString() == name) {
      lvSites_->setCurrentItem(item);
      lvSites_->scrollToItem(item);
      return;
    }
  }
}

// Reads the selection, not the current row, because a row can be current without being selected.
// Callers take an empty result as nothing to do.
std::string TfrmSelectReport::SelectedName() const {
  const QList<QTreeWidgetItem*> selected = lvSites_->selectedItems();
  if (selected.isEmpty()) return {};
  return selected.first()->data(kNameColumn, Qt::UserRole + 1).toByteArray().toStdString();
}

// New stays out of the list, as it needs no row.
void TfrmSelectReport::UpdateButtons() {
  const bool selected = !lvSites_->selectedItems().isEmpty();
  for (QPushButton* button : {btnEdit_, btnDelete_, btnCopy_, btnOK_}) button->setEnabled(selected);
}

void TfrmSelectReport::NewReport() {
  if (const std::optional<std::string> name =
          ShowReportSettings(store_, TReportSettingsMode::NewReport, programFolder_, this, help_)) {
    // The refill comes first: the new report has no row to select until then. On cancel the rows
    // and the selection stay untouched.
    FillList();
    SelectName(*name);
  }
  lvSites_->setFocus();
}

void TfrmSelectReport::EditSelected() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  // Taken before the settings open, because FillList deletes the row it is read from.
  const int position = lvSites_->indexOfTopLevelItem(lvSites_->selectedItems().first());
  // The settings dialog is given no name, only the store, which this call puts on the report to
  // edit.
  if (!store_.FindReport(name)) return;
  if (ShowReportSettings(store_, TReportSettingsMode::ExistingReport, programFolder_, this, help_)) FillList();
  // The row at the same place is selected, whichever report sorts there now.
  if (QTreeWidgetItem* row = lvSites_->topLevelItem(position)) lvSites_->setCurrentItem(row);
  lvSites_->setFocus();
}

void TfrmSelectReport::DeleteSelected() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  const QString question = tr("Delete the report \"%1\" with its log filters?").arg(DecodeText(name));
  // No is the default button, so a hasty Enter deletes nothing.
  if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
      QMessageBox::Yes)
    return;
  try {
    // DeleteReport takes no name and removes the report the store is on, so it may run only after
    // a successful find.
    if (store_.FindReport(name)) store_.DeleteReport();
  } catch (const TarnbeckError& error) {
    QMessageBox::critical(this, windowTitle(), QString::fromStdString(error.what()));
  }
  // Runs after a failure or a vanished report too, so the list shows what the store really holds.
  FillList();
  lvSites_->setFocus();
}

void TfrmSelectReport::CopySelected() {
  const std::string name = SelectedName();
  if (name.empty() || !store_.FindReport(name)) return;
  try {
    // The lambda tells CopyName whether a candidate name is already in the store.
    const std::string copyName =
        CopyName(name, [this](const std::string& candidate) { return store_.FindReport(candidate); });
    // Looking up candidates may have moved the store off the original, and ReadReport reads
    // whichever report is current.
    if (!store_.FindReport(name)) return;
    // The copy gets an ID of its own from the store; the report's filters are not copied.
    TReportDefinition copy = store_.ReadReport();
    copy.Name = copyName;
    store_.InsertReport(copy);
    FillList();
    SelectName(copyName);
  } catch (const TarnbeckError& error) {
    QMessageBox::critical(this, windowTitle(), QString::fromStdString(error.what()));
  }
}

// The find both checks that the row is still backed by a report and leaves the store on it, which
// the caller relies on. Nothing after it may move the store.
void TfrmSelectReport::accept() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  if (!store_.FindReport(name)) {
    QMessageBox::critical(this, windowTitle(), tr("Can not find report"));
    // Closing as cancelled makes SelectReport return nothing, so no caller gets a name that cannot
    // be found.
    reject();
    return;
  }
  chosen_ = name;
  try {
    WriteLastReport(programFolder_, lvSites_->indexOfTopLevelItem(lvSites_->selectedItems().first()));
  } catch (const TarnbeckError& error) {
    // Only the next preselection is lost; the report opens all the same.
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(error.what()));
  }
  QDialog::accept();
}

std::optional<std::string> SelectReport(TDM1& store, const std::string& programFolder, const Locale& locale,
                                        QWidget* parent, THelpHook help) {
  TfrmSelectReport dialog(store, programFolder, locale, parent);
  // The hook must be set before exec, which returns only when the dialog has closed.
  dialog.SetHelpHook(std::move(help));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The name is copied into the result, as the dialog that holds it ends here.
  return dialog.ChosenName();
}

}  // namespace tarnbeck
