// A list of ticked or unticked entries, one column of text: the local, FTP and WEB file lists of the
// report settings. Delete removes the selected entry, F2 edits its text in place, Insert asks the
// owner for a new entry; files dropped from a file manager can become ticked entries.
#pragma once

#include <QTreeWidget>
#include <string>
#include <vector>

#include "store/memo_codec.h"

namespace tarnbeck {

class TFlaggedList : public QTreeWidget {
  Q_OBJECT

 public:
  TFlaggedList(const QString& column, QWidget* parent = nullptr);

  // Local files dropped onto the list become ticked entries.
  void AcceptFileDrops();

  void SetEntries(const std::vector<TFlaggedEntry>& entries);
  // The entries in list order; a text shown unchanged keeps its bytes.
  std::vector<TFlaggedEntry> Entries() const;
  // Adds a ticked entry at the end and selects it; edit opens its text for editing in place.
  void AddEntry(const std::string& text, bool edit = false);
  void RemoveSelected();
  bool HasSelection() const { return currentItem() != nullptr && currentItem()->isSelected(); }

 signals:
  void InsertPressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QTreeWidgetItem* AddItem(const TFlaggedEntry& entry);
};

}  // namespace tarnbeck
