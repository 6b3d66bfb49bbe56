/*
 * Shows entries as checkable rows while carrying their original bytes along, so that a text nobody
 * edited can go back unaltered. Rows from SetEntries, AddEntry and file drops are all built by
 * AddItem, which puts the decoded text on screen and the bytes in the item's data. Entries later
 * hands both to EncodeText. Keys and drags are examined here first; keys that find no use go on to
 * QTreeWidget, while drags without local files are refused.
 */
#include "ui/flagged_list.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

#include "ui/settings_widgets.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

constexpr int kBytesRole = Qt::UserRole;

// Gives an empty list for null data. URLs that are not local files are left out, so a drop of one
// file and one web link counts as one file.
QStringList DroppedFiles(const QMimeData* data) {
  QStringList files;
  if (data == nullptr) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

}  // namespace

TFlaggedList::TFlaggedList(const QString& column, QWidget* parent) : QTreeWidget(parent) {
  // F2 edits, without shift keys only (keyPressEvent).
  SetUpPageList(*this, {column}, QString());
}

void TFlaggedList::AcceptFileDrops() {
  setDragDropMode(QAbstractItemView::DropOnly);
  // Drops land on the viewport, the widget under the pointer.
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

QTreeWidgetItem* TFlaggedList::AddItem(const TFlaggedEntry& entry) {
  auto* item = new QTreeWidgetItem(this, {DecodeText(entry.Text)});
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
  item->setCheckState(0, entry.Active ? Qt::Checked : Qt::Unchecked);
  // The decoded text alone may not lead back to the same bytes, so they are kept here for Entries.
  // Editing in place changes the shown text and leaves this value as it was.
  item->setData(0, kBytesRole, QByteArray::fromStdString(entry.Text));
  return item;
}

void TFlaggedList::SetEntries(const std::vector<TFlaggedEntry>& entries) {
  clear();
  for (const TFlaggedEntry& entry : entries) AddItem(entry);
}

std::vector<TFlaggedEntry> TFlaggedList::Entries() const {
  std::vector<TFlaggedEntry> entries;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = topLevelItem(i);
    entries.push_back({item->checkState(0) == Qt::Checked,
                       EncodeText(item->text(0), item->data(0, kBytesRole).toByteArray().toStdString())});
  }
  return entries;
}

void TFlaggedList::AddEntry(const std::string& text, bool edit) {
  QTreeWidgetItem* added = AddItem({true, text});
  setCurrentItem(added);
  scrollToItem(added);
  if (edit) editItem(added, 0);
}

void TFlaggedList::RemoveSelected() {
  // Deleting a QTreeWidgetItem also takes it out of its tree.
  if (HasSelection()) delete currentItem();
}

void TFlaggedList::keyPressEvent(QKeyEvent* event) {
  // The keypad flag is masked out so that Ins and Del on the numeric pad count as plain keys; with
  // Shift or Ctrl held they go to QTreeWidget instead.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && event->key() == Qt::Key_Delete && HasSelection()) {
    RemoveSelected();
    return;
  }
  if (plain && event->key() == Qt::Key_Insert) {
    emit InsertPressed();
    return;
  }
  if (plain && event->key() == Qt::Key_F2 && HasSelection()) {
    editItem(currentItem(), 0);
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TFlaggedList::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedFiles(event->mimeData()).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

// Moves are answered by the same test as the entry, so that QTreeWidget's own rules for item drags
// do not decide about files.
void TFlaggedList::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedFiles(event->mimeData()).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

void TFlaggedList::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  if (files.isEmpty()) return event->ignore();
  // AddEntry selects what it adds, so after a drop of several files the last one is current.
  for (const QString& file : files) AddEntry(file.toStdString());
  event->acceptProposedAction();
}

}  // namespace tarnbeck
