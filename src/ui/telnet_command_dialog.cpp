/*
 * Edits one prompt and command pair in two line fields. EditTelnetCommand runs the dialog and
 * replaces the caller's line only after OK, with the pair that Line builds from the fields. While
 * the user types a prompt, the echo mode of the command field follows it.
 */
#include "ui/telnet_command_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/dialog_buttons.h"
#include "ui/text_decode.h"

namespace tarnbeck {

TfrmTelnetCommand::TfrmTelnetCommand(const QString& promptLabel, const QString& commandLabel,
                                     const TTelnetCommand& line, QWidget* parent, const THelpHook& help)
    : QDialog(parent), original_(line) {
  setWindowTitle(tr("Telnet Command"));
  edPrompt_ = new QLineEdit(DecodeText(line.Prompt));
  edPrompt_->setObjectName(QStringLiteral("edPrompt"));
  edCommand_ = new QLineEdit(DecodeText(line.Command));
  edCommand_->setObjectName(QStringLiteral("edCommand"));
  edPrompt_->setMinimumWidth(260);
  auto* lblP1 = new QLabel(promptLabel);
  lblP1->setObjectName(QStringLiteral("lblP1"));
  lblP1->setBuddy(edPrompt_);
  auto* lblP2 = new QLabel(commandLabel);
  lblP2->setObjectName(QStringLiteral("lblP2"));
  lblP2->setBuddy(edCommand_);

  auto* fields = new QFormLayout;
  fields->addRow(lblP1, edPrompt_);
  fields->addRow(lblP2, edCommand_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addStretch();
  layout->addWidget(DialogButtons(*this, help, QStringLiteral("TelnetCommands")));

  connect(edPrompt_, &QLineEdit::textChanged, this, &TfrmTelnetCommand::MaskSecretCommand);
  // The prompt was filled in before the signal was connected, so the first echo mode has to be set
  // by a direct call.
  MaskSecretCommand();
}

void TfrmTelnetCommand::MaskSecretCommand() {
  const bool secret = AsksForPassword(edPrompt_->text().toStdString());
  edCommand_->setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
}

// The bytes the dialog was opened with go to EncodeText beside each field's text, which is why
// original_ is kept unchanged.
TTelnetCommand TfrmTelnetCommand::Line() const {
  return {EncodeText(edPrompt_->text(), original_.Prompt), EncodeText(edCommand_->text(), original_.Command)};
}

bool EditTelnetCommand(TTelnetCommand& line, QWidget* parent, const THelpHook& help) {
  TfrmTelnetCommand dialog(QDialog::tr("&Prompt"), QDialog::tr("Co&mmand"), line, parent, help);
  // On Cancel or Esc the caller's line stays as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  line = dialog.Line();
  return true;
}

}  // namespace tarnbeck
