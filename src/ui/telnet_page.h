// The "Telnet" page of the report settings: the prompt/command lines of the script run before the
// downloads, with the line dialog, moving, copying and in-place editing of prompts, and the two
// options. A command answering a password prompt is shown masked.
#pragma once

#include <QWidget>
#include <vector>

#include "store/memo_codec.h"
#include "ui/help_hook.h"

class QCheckBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnbeck {

class TTelnetPage : public QWidget {
  Q_OBJECT

 public:
  explicit TTelnetPage(THelpHook help, QWidget* parent = nullptr);

  // options: the TelnetOptions bits.
  void SetScript(const std::vector<TTelnetCommand>& lines, int options);
  std::vector<TTelnetCommand> Lines() const;
  int Options() const;

  void AddLine();
  void EditLine();
  void RemoveLine();
  void InsertLine();
  // By -1 (up) or +1 (down); nothing at the first or last line.
  void MoveLine(int step);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidgetItem* NewItem(const TTelnetCommand& line, int index);
  void ShowLine(QTreeWidgetItem& item, const TTelnetCommand& line);
  TTelnetCommand LineOf(const QTreeWidgetItem& item) const;
  void PromptEdited(QTreeWidgetItem* item, int column);
  int SelectedRow() const;
  void SelectRow(int row);

  THelpHook help_;
  QTreeWidget* lvTelnet_;
  QCheckBox* cbTelnetActive_;
  QCheckBox* cbAutoClose_;
};

}  // namespace tarnbeck
