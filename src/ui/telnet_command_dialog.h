// The "Telnet Command" dialog: one line of a report's telnet script, a prompt the server shows and
// the command sent when it does. A command answering a password prompt is typed masked.
#pragma once

#include <QDialog>

#include "store/memo_codec.h"
#include "ui/help_hook.h"

class QLineEdit;

namespace tarnbeck {

class TfrmTelnetCommand : public QDialog {
  Q_OBJECT

 public:
  // promptLabel and commandLabel name the two fields ("Prompt" and "Command" in report settings).
  TfrmTelnetCommand(const QString& promptLabel, const QString& commandLabel, const TTelnetCommand& line,
                    QWidget* parent = nullptr, const THelpHook& help = {});

  // The line as edited.
  TTelnetCommand Line() const;

 private:
  void MaskSecretCommand();

  TTelnetCommand original_;
  QLineEdit* edPrompt_;
  QLineEdit* edCommand_;
};

// Shows the dialog on the line; true on OK, the line then holding the edited prompt and command.
bool EditTelnetCommand(TTelnetCommand& line, QWidget* parent = nullptr, const THelpHook& help = {});

}  // namespace tarnbeck
