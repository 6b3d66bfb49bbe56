// The "Telnet Commands" window: the session of a report's telnet script as the server writes it.
// Cancel (once connected) breaks the connection off; OK closes the window (and ends a script still
// running); with "Auto close" it closes by itself when the connection ends.
#pragma once

#include "ui/download_dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace tarnbeck {

class TfrmTelnetCmd : public TRemoteWindow {
  Q_OBJECT

 public:
  TfrmTelnetCmd(TRemoteStatus& status, bool autoClose, THelpHook help = {}, QWidget* parent = nullptr);
  void StepEnded(bool failed) override;
  // Esc and the close box end a script still running, as OK does.
  void reject() override;

 private:
  void ShowText(const QString& text);

  TRemoteStatus& status_;
  const bool autoClose_;
  bool ended_ = false;
  QPlainTextEdit* TnScript_;
  QPushButton* btnCancel_;
};

}  // namespace tarnbeck
