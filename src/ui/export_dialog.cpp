/*
 * Lets the user tick reports in a list grouped by category and name the file they go to. FillList
 * builds the rows from ExportList, each report row carrying a pointer to its action, and Choice
 * later collects those pointers from the ticked rows. Category rows only head and steer the
 * reports below them: ItemChanged copies their tick downwards, and they are never exported
 * themselves. The document type travels separately, as filterIndex_, which Browse sets from the
 * save dialog's filter. ChooseExport runs the whole dialog and returns the result.
 */
#include "ui/export_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnbeck {
namespace {

// An item's tag: kCategoryTag for a category, kReportTag for a report, whose action is in kActionRole.
constexpr int kTagRole = Qt::UserRole;
// Holds a const void* to the TReportAction of the export list, not a copy, so the actions must
// outlive the list and the choice made from it.
constexpr int kActionRole = Qt::UserRole + 1;
constexpr int kCategoryTag = -100;
constexpr int kReportTag = 0;

// Used twice: the delegate shifts a report's contents by it, and the constructor adds it to the
// list's width.
constexpr int kReportIndent = 9;  // reports stand this much right of their category
const QColor kCategoryColor{255, 169, 128};
const QColor kOddReportColor{223, 255, 255};
const QColor kSelectedColor{0, 0, 128};

// The save dialog's filters, in the order that gives the document type (1 HTML, 2 RTF, 3 Excel,
// 4 the HTML dashboard).
// The name shown is the text before the pattern; the dialog hides the pattern itself.
const QStringList kSaveFilters = {
    QStringLiteral("HTML files (*.htm) (*.htm)"),
    QStringLiteral("Microsoft Word files (.doc) (*.doc)"),
    QStringLiteral("Microdoft Excel files (*.xls) (*.xls)"),
    QStringLiteral("HTML dashboard (*.html) (*.html)"),
};

// The tag decides, not the position: the loops over the rows use this test to find where a
// category's reports end.
bool IsCategory(const QListWidgetItem* item) { return item->data(kTagRole).toInt() == kCategoryTag; }

// Reports stand indented below their category; the row's colour runs under the indentation.
class TExportItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The base class paints from a copy of the option that initStyleOption has shifted, so by itself
  // it would leave the first 9 pixels of a report row bare. The full row is therefore filled here
  // first: for a row from x = 0, the fill starts at 0 and the base painting at 9.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QVariant background = index.data(Qt::BackgroundRole);
    if (selected)
      painter->fillRect(option.rect, option.palette.highlight());
    else if (background.canConvert<QBrush>())
      painter->fillRect(option.rect, background.value<QBrush>());
    QStyledItemDelegate::paint(painter, option, index);
  }

 protected:
  // Moves the left edge only, so the right edge stays put and the row loses 9 pixels of room for
  // its check box and text.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(kTagRole).toInt() != kCategoryTag) option->rect.adjust(kReportIndent, 0, 0, 0);
  }
};

QToolButton* SmallButton(const QString& face, const char* name, const QString& description) {
  auto* button = new QToolButton;
  button->setText(face);
  button->setObjectName(QString::fromLatin1(name));
  button->setAccessibleName(description);
  button->setToolTip(description);
  button->setFocusPolicy(Qt::StrongFocus);
  // The button grows with the font but not below 17 pixels: a font height of 10 gives 16 and so
  // 17, a height of 16 gives 22.
  const int side = std::max(17, button->fontMetrics().height() + 6);
  button->setFixedSize(side, side);
  return button;
}

}  // namespace

TfrmExport::TfrmExport(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Export"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* label1 = new QLabel(tr("&Select reports to export"));
  label1->setObjectName(QStringLiteral("Label1"));
  QToolButton* button3 = SmallButton(QStringLiteral("+"), "Button3", tr("Tick every report"));
  QToolButton* button4 = SmallButton(QStringLiteral("-"), "Button4", tr("Untick every report"));
  QToolButton* button5 = SmallButton(QStringLiteral("x"), "Button5", tr("Invert the ticks of the reports"));

  lbObjects_ = new QListWidget;
  lbObjects_->setObjectName(QStringLiteral("lbObjects"));
  lbObjects_->setAccessibleName(tr("Reports to export"));
  // The list is the delegate's parent, because setItemDelegate does not take ownership.
  lbObjects_->setItemDelegate(new TExportItemDelegate(lbObjects_));
  // All rows share one height, which lets the minimum height below be worked out from row 0 alone.
  lbObjects_->setUniformItemSizes(true);
  lbObjects_->setSelectionMode(QAbstractItemView::SingleSelection);
  QPalette palette = lbObjects_->palette();
  // The delegate fills selected rows with this palette entry, so the colour has to be set here
  // rather than in the delegate.
  palette.setColor(QPalette::Highlight, kSelectedColor);
  lbObjects_->setPalette(palette);
  label1->setBuddy(lbObjects_);
  // Must run before the size hints are read, which need the rows, and before itemChanged is
  // connected, so that setting the first ticks does not call ItemChanged.
  FillList();
  // Every item in view at once, as far as the screen allows.
  lbObjects_->setMinimumHeight(
      std::min(lbObjects_->sizeHintForRow(0) * lbObjects_->count() + 2 * lbObjects_->frameWidth(),
               22 * lbObjects_->sizeHintForRow(0)));
  // The column's hint does not count the shift of the report rows, so the indent is added, with
  // room for a vertical scroll bar and the frame on both sides.
  lbObjects_->setMinimumWidth(lbObjects_->sizeHintForColumn(0) + kReportIndent +
                              style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * lbObjects_->frameWidth());

  auto* label2 = new QLabel(tr("&File:"));
  label2->setObjectName(QStringLiteral("Label2"));
  edFilename_ = new QLineEdit;
  edFilename_->setObjectName(QStringLiteral("edFilename"));
  edFilename_->setAccessibleName(tr("File"));
  label2->setBuddy(edFilename_);
  auto* bitBtn1 = new QToolButton;
  bitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  bitBtn1->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as"), style()->standardIcon(QStyle::SP_DirOpenIcon)));
  bitBtn1->setAccessibleName(tr("Choose the file"));
  bitBtn1->setToolTip(tr("Choose the file and its type"));
  bitBtn1->setFocusPolicy(Qt::StrongFocus);

  auto* buttons = new QDialogButtonBox;
  QPushButton* button1 = buttons->addButton(tr("&Export"), QDialogButtonBox::AcceptRole);
  QPushButton* button2 = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
  QPushButton* btnHelp = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
  button1->setObjectName(QStringLiteral("Button1"));
  button2->setObjectName(QStringLiteral("Button2"));
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  // Enter in the file field thus acts as Export.
  button1->setDefault(true);

  auto* top = new QHBoxLayout;
  top->addWidget(label1, 1);
  top->addWidget(button3);
  top->addWidget(button4);
  top->addWidget(button5);
  auto* file = new QHBoxLayout;
  file->addWidget(label2);
  file->addWidget(edFilename_, 1);
  file->addWidget(bitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lbObjects_, 1);
  layout->addLayout(file);
  layout->addWidget(buttons);
  // The dialog follows its size hint and cannot be resized, so the list's minimum sizes set above
  // decide how much of it is seen.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(lbObjects_, button3);
  setTabOrder(button3, button4);
  setTabOrder(button4, button5);
  setTabOrder(button5, edFilename_);
  setTabOrder(edFilename_, bitBtn1);

  connect(button3, &QToolButton::clicked, this, [this] { SetEveryCheck(Qt::Checked); });
  connect(button4, &QToolButton::clicked, this, [this] { SetEveryCheck(Qt::Unchecked); });
  connect(button5, &QToolButton::clicked, this, &TfrmExport::InvertReports);
  connect(bitBtn1, &QToolButton::clicked, this, &TfrmExport::Browse);
  connect(lbObjects_, &QListWidget::itemChanged, this, &TfrmExport::ItemChanged);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmExport::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmExport::reject);
  // The hook is looked up at the click, not here, since SetHelpHook can only be called once the
  // dialog is built.
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (help_) help_(QStringLiteral("ExportReports"));
  });
  lbObjects_->setCurrentRow(0);
  lbObjects_->setFocus();
}

// Puts a heading before each run of reports with the same category. It compares only with the
// category before, so the export list must keep a category's reports together: one that came back
// later would get a second heading.
void TfrmExport::FillList() {
  // Shades need more than 256 colours; else every item is white.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen to ask, shades are assumed to work; a depth of 8 bits is 256 colours and
  // gives white rows.
  const bool manyColours = screen == nullptr || screen->depth() > 8;
  TReportCategory category = kNoCategory;
  for (const TReportAction* action : ExportList()) {
    if (action->Category != category) {
      category = action->Category;
      // Naming the list as parent appends the item at once, which is why row(item) below already
      // gives its final position.
      auto* item = new QListWidgetItem(QString::fromUtf8(category.Name), lbObjects_);
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
      item->setData(kTagRole, kCategoryTag);
      item->setCheckState(Qt::Checked);
      item->setBackground(manyColours ? kCategoryColor : QColor(Qt::white));
    }
    auto* item = new QListWidgetItem(QString::fromUtf8(action->Caption), lbObjects_);
    item->setData(kTagRole, kReportTag);
    item->setData(kActionRole, QVariant::fromValue(static_cast<const void*>(action)));
    item->setCheckState(Qt::Checked);
    // Headings count as rows too. With a heading in row 0 and reports in rows 1 to 3, rows 1 and 3
    // are shaded and row 2 is white.
    const bool odd = lbObjects_->row(item) % 2 == 1;
    item->setBackground(manyColours && odd ? kOddReportColor : QColor(Qt::white));
  }
}

// Headings are set as well, so they agree with their reports. A heading that changes already
// spreads its state through ItemChanged; the loop still visits the reports, because a heading that
// had the state before sends no signal.
void TfrmExport::SetEveryCheck(Qt::CheckState state) {
  for (int i = 0; i < lbObjects_->count(); ++i) lbObjects_->item(i)->setCheckState(state);
}

void TfrmExport::InvertReports() {
  for (int i = 0; i < lbObjects_->count(); ++i) {
    QListWidgetItem* item = lbObjects_->item(i);
    // Headings keep their tick: changing one would make ItemChanged overwrite the reports below it
    // and undo the inversion. Of three reports with two ticked, one is ticked afterwards.
    if (IsCategory(item)) continue;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

// Works downwards only: ticking or unticking a single report leaves its heading as it is.
void TfrmExport::ItemChanged(QListWidgetItem* item) {
  if (spreading_ || !IsCategory(item)) return;
  // Each setCheckState that changes a report emits itemChanged and enters this method again; the
  // flag makes those nested calls return at once.
  spreading_ = true;
  // Stops at the next heading or the end of the list, so a heading without reports changes
  // nothing.
  for (int i = lbObjects_->row(item) + 1; i < lbObjects_->count() && !IsCategory(lbObjects_->item(i)); ++i)
    lbObjects_->item(i)->setCheckState(item->checkState());
  spreading_ = false;
}

void TfrmExport::Browse() {
  QFileDialog dialog(this, tr("Export to"));
  dialog.setObjectName(QStringLiteral("dlgSave"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(kSaveFilters);
  // filterIndex_ counts from 1 and the list from 0: an index of 3 selects entry 2, the Excel
  // filter.
  dialog.selectNameFilter(kSaveFilters.value(filterIndex_ - 1));
  if (!edFilename_->text().trimmed().isEmpty()) dialog.selectFile(edFilename_->text());
  // Cancel leaves both the file name and the type as they were.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  edFilename_->setText(dialog.selectedFiles().first());
  // Some dialogs give the filter back without its hidden pattern.
  const QString chosen = dialog.selectedNameFilter();
  // A prefix test accepts the full filter and the shortened one: "HTML files (*.htm)" matches
  // entry 0 and gives type 1. An empty text is a prefix of every entry and would end as type 4,
  // hence the test for it. Without a match the earlier type stays.
  for (int i = 0; i < kSaveFilters.size(); ++i)
    if (!chosen.isEmpty() && kSaveFilters[i].startsWith(chosen)) filterIndex_ = i + 1;
}

TExportChoice TfrmExport::Choice() const {
  TExportChoice choice;
  // The name is taken untrimmed, in the encoding the system uses for file names.
  choice.FileName = QFile::encodeName(edFilename_->text()).toStdString();
  for (int i = 0; i < lbObjects_->count(); ++i) {
    const QListWidgetItem* item = lbObjects_->item(i);
    if (!IsCategory(item) && item->checkState() == Qt::Checked)
      choice.Actions.push_back(static_cast<const TReportAction*>(item->data(kActionRole).value<const void*>()));
  }
  // The cast relies on TExportMode's values matching the positions in kSaveFilters, so the two
  // must be changed together. Without a ticked report the filter is ignored.
  choice.Type = choice.Actions.empty() ? kExportView : static_cast<TExportMode>(filterIndex_);
  return choice;
}

void TfrmExport::accept() {
  // Trimming serves the test only: a name of blanks is refused, while blanks around a real name
  // stay in it.
  if (edFilename_->text().trimmed().isEmpty()) {
    QMessageBox::critical(this, windowTitle(), tr("Filename is missing"));
    edFilename_->setFocus();
    return;
  }
  QDialog::accept();
}

TExportChoice ChooseExport(QWidget* parent, THelpHook help) {
  TfrmExport dialog(parent);
  dialog.SetHelpHook(std::move(help));
  // A default TExportChoice has Type kExportView, no name and no actions, so callers can test Type
  // alone.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.Choice();
}

}  // namespace tarnbeck
