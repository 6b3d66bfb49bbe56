/*
 * Edits a list of prompt and command lines, with the tree widget as their only store. Each item
 * shows decoded text and keeps the raw bytes of both columns under kBytesRole; ShowLine writes the
 * two together and LineOf reads only the bytes, so a masked command survives every move, copy and
 * edit. SetScript fills the list, and Lines and Options read the state back. Buttons, double-click
 * and keys end in the same few methods, while a prompt edited in place comes back through
 * itemChanged to PromptEdited.
 */
#include "ui/telnet_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/settings_widgets.h"
#include "ui/telnet_command_dialog.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

// The values are the tree's column indexes, so their order has to match the header labels given in
// the constructor.
enum TTelnetColumn { kPromptColumn, kCommandColumn };
constexpr int kBytesRole = Qt::UserRole;
// Eight asterisks whatever the command holds, so its length does not show either.
const QString kMasked = QStringLiteral("********");

// The button has no caption, so the hint also serves as its accessible name. The fallback icon
// comes from the parent's style when the icon theme has none, so parent must not be null.
QToolButton* PictureButton(const QString& hint, const char* objectName, const char* icon,
                           QStyle::StandardPixmap fallback, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon), parent->style()->standardIcon(fallback)));
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

}  // namespace

TTelnetPage::TTelnetPage(THelpHook help, QWidget* parent) : QWidget(parent), help_(std::move(help)) {
  lvTelnet_ = new QTreeWidget;
  SetUpPageList(*lvTelnet_, {tr("Prompt"), tr("Command")}, QStringLiteral("lvTelnet"));
  lvTelnet_->header()->resizeSection(kPromptColumn, 180);
  // Key presses go to the list while it has the focus, so the page has to filter them there.
  lvTelnet_->installEventFilter(this);

  auto* btnUp = PictureButton(tr("Move line up"), "btnMoveUp", "go-up", QStyle::SP_ArrowUp, this);
  auto* btnInsert = PictureButton(tr("Insert line"), "btnInsertLine", "list-add", QStyle::SP_FileDialogNewFolder, this);
  auto* btnDown = PictureButton(tr("Move line down"), "btnMoveDown", "go-down", QStyle::SP_ArrowDown, this);
  cbTelnetActive_ = new QCheckBox(tr("Telnet &active"));
  cbTelnetActive_->setObjectName(QStringLiteral("cbTelnetActive"));
  cbAutoClose_ = new QCheckBox(tr("A&uto close"));
  cbAutoClose_->setObjectName(QStringLiteral("cbAutoClose"));
  cbAutoClose_->setChecked(true);
  auto* btnAdd = PageButton(tr("Add &line"), QStringLiteral("btnAddLine"));
  auto* btnEdit = PageButton(tr("&Edit line"), QStringLiteral("btnEditLine"));
  auto* btnRemove = PageButton(tr("&Remove line"), QStringLiteral("btnRemoveLine"));
  // Add is left out because AddLine works without a selection; the methods behind the other five
  // buttons return at once when no line is selected.
  EnableWithSelection(*lvTelnet_, {btnUp, btnInsert, btnDown, btnRemove, btnEdit});

  auto* pictures = new QVBoxLayout;
  pictures->addStretch();
  pictures->addWidget(btnUp);
  pictures->addWidget(btnInsert);
  pictures->addWidget(btnDown);
  pictures->addStretch();
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(lvTelnet_, 1);
  listRow->addLayout(pictures);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cbTelnetActive_);
  bottom->addWidget(cbAutoClose_);
  bottom->addStretch();
  bottom->addWidget(btnAdd);
  bottom->addWidget(btnEdit);
  bottom->addWidget(btnRemove);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuddyLabel(tr("&Telnet Commands to execute before download starts"), lvTelnet_));
  layout->addLayout(listRow, 1);
  layout->addLayout(bottom);

  connect(btnUp, &QToolButton::clicked, this, [this] { MoveLine(-1); });
  connect(btnDown, &QToolButton::clicked, this, [this] { MoveLine(1); });
  connect(btnInsert, &QToolButton::clicked, this, &TTelnetPage::InsertLine);
  connect(btnAdd, &QPushButton::clicked, this, &TTelnetPage::AddLine);
  connect(btnEdit, &QPushButton::clicked, this, &TTelnetPage::EditLine);
  connect(btnRemove, &QPushButton::clicked, this, &TTelnetPage::RemoveLine);
  connect(lvTelnet_, &QTreeWidget::itemDoubleClicked, this, &TTelnetPage::EditLine);
  connect(lvTelnet_, &QTreeWidget::itemChanged, this, &TTelnetPage::PromptEdited);
}

void TTelnetPage::SetScript(const std::vector<TTelnetCommand>& lines, int options) {
  lvTelnet_->clear();
  for (const TTelnetCommand& line : lines) NewItem(line, lvTelnet_->topLevelItemCount());
  cbTelnetActive_->setChecked((options & kTelnetActive) != 0);
  cbAutoClose_->setChecked((options & kTelnetAutoClose) != 0);
}

std::vector<TTelnetCommand> TTelnetPage::Lines() const {
  std::vector<TTelnetCommand> lines;
  for (int i = 0; i < lvTelnet_->topLevelItemCount(); ++i) lines.push_back(LineOf(*lvTelnet_->topLevelItem(i)));
  return lines;
}

// The value is built afresh from the two boxes, so it carries no other bit that SetScript may have
// been given.
int TTelnetPage::Options() const {
  return (cbTelnetActive_->isChecked() ? kTelnetActive : 0) | (cbAutoClose_->isChecked() ? kTelnetAutoClose : 0);
}

// Inserts a line at index, from 0 up to the current count, which appends. The tree owns the item
// from then on. The flags are set before the insertion, when there is no tree yet to report a
// change.
QTreeWidgetItem* TTelnetPage::NewItem(const TTelnetCommand& line, int index) {
  auto* item = new QTreeWidgetItem;
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  lvTelnet_->insertTopLevelItem(index, item);
  ShowLine(*item, line);
  return item;
}

void TTelnetPage::ShowLine(QTreeWidgetItem& item, const TTelnetCommand& line) {
  // Setting text or data makes the tree emit itemChanged, which would call PromptEdited and come
  // back here. Only the widget's own signals are blocked; its model still tells the view to
  // repaint.
  const QSignalBlocker blocker(lvTelnet_);
  item.setText(kPromptColumn, DecodeText(line.Prompt));
  item.setData(kPromptColumn, kBytesRole, QByteArray::fromStdString(line.Prompt));
  // An empty command is not masked, so the user can see that a password prompt still has no
  // answer.
  const bool secret = AsksForPassword(line.Prompt) && !line.Command.empty();
  item.setText(kCommandColumn, secret ? kMasked : DecodeText(line.Command));
  item.setData(kCommandColumn, kBytesRole, QByteArray::fromStdString(line.Command));
}

// Reads the stored bytes and never the shown text: a command "abc" displayed as asterisks still
// comes back as "abc".
TTelnetCommand TTelnetPage::LineOf(const QTreeWidgetItem& item) const {
  return {item.data(kPromptColumn, kBytesRole).toByteArray().toStdString(),
          item.data(kCommandColumn, kBytesRole).toByteArray().toStdString()};
}

void TTelnetPage::PromptEdited(QTreeWidgetItem* item, int column) {
  // Changes in the command column are ignored, so the stored command is never taken from a text
  // that may be the mask.
  if (column != kPromptColumn) return;
  TTelnetCommand line = LineOf(*item);
  line.Prompt = EncodeText(item->text(kPromptColumn), line.Prompt);
  // Both columns are shown again because the new prompt can turn the masking of the command on or
  // off.
  ShowLine(*item, line);
}

// Returns -1 without a selection; callers test for it before they use the row.
int TTelnetPage::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = lvTelnet_->selectedItems();
  return selected.isEmpty() ? -1 : lvTelnet_->indexOfTopLevelItem(selected.first());
}

// The focus goes back to the list so that Insert, Delete and F2 keep working after a button was
// clicked.
void TTelnetPage::SelectRow(int row) {
  lvTelnet_->setCurrentItem(lvTelnet_->topLevelItem(row));
  lvTelnet_->setFocus();
}

void TTelnetPage::AddLine() {
  TTelnetCommand line;
  if (!EditTelnetCommand(line, this, help_)) return;
  NewItem(line, lvTelnet_->topLevelItemCount());
  // The count is read after the insertion: with three lines before, it is now 4 and the new line
  // is row 3.
  SelectRow(lvTelnet_->topLevelItemCount() - 1);
}

void TTelnetPage::EditLine() {
  const int row = SelectedRow();
  if (row < 0) return;
  QTreeWidgetItem& item = *lvTelnet_->topLevelItem(row);
  // The dialog works on a copy, so cancelling leaves the item untouched.
  TTelnetCommand line = LineOf(item);
  if (!EditTelnetCommand(line, this, help_)) return;
  ShowLine(item, line);
}

void TTelnetPage::RemoveLine() {
  const int row = SelectedRow();
  // takeTopLevelItem only detaches the item and hands it to the caller, so it has to be deleted
  // here.
  if (row >= 0) delete lvTelnet_->takeTopLevelItem(row);
}

void TTelnetPage::InsertLine() {
  const int row = SelectedRow();
  if (row < 0) return;
  // The new line is a copy of the selected one, placed in front of it. With row 2 selected, the
  // copy becomes row 2, the old line moves to row 3, and the selection stays on the copy, ready to
  // be edited.
  NewItem(LineOf(*lvTelnet_->topLevelItem(row)), row);
  SelectRow(row);
}

void TTelnetPage::MoveLine(int step) {
  const int row = SelectedRow();
  const int other = row + step;
  // The row needs its own test: without a selection, row is -1 and a step of 1 gives 0, which
  // would pass as a valid neighbour.
  if (row < 0 || other < 0 || other >= lvTelnet_->topLevelItemCount()) return;
  QTreeWidgetItem& selected = *lvTelnet_->topLevelItem(row);
  QTreeWidgetItem& neighbour = *lvTelnet_->topLevelItem(other);
  // The two items stay in place and swap their contents. The selected line is copied first because
  // the next call overwrites it.
  const TTelnetCommand moved = LineOf(selected);
  ShowLine(selected, LineOf(neighbour));
  ShowLine(neighbour, moved);
  SelectRow(other);
}

bool TTelnetPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != lvTelnet_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is masked out so that Insert and Delete on the keypad count as well. With
  // Shift, Ctrl or another modifier the key goes on to the list.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  switch (key->key()) {
    case Qt::Key_Insert:
      AddLine();
      return true;
    case Qt::Key_Delete:
      RemoveLine();
      return true;
    case Qt::Key_F2:
      // This only opens the editor; the new prompt arrives later through PromptEdited.
      if (SelectedRow() >= 0) lvTelnet_->editItem(lvTelnet_->topLevelItem(SelectedRow()), kPromptColumn);
      return true;
    default:
      return false;
  }
}

}  // namespace tarnbeck
