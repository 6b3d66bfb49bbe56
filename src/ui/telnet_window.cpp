/*
 * Shows a running session as read-only text and lets the user break it off. The status object
 * drives the window: its terminal text is appended by ShowText, and a status beginning with
 * "Connected" enables Cancel. OK and reject both cancel the session before closing, while the
 * Cancel button leaves the window open. StepEnded marks the end and closes the window if
 * autoClose_ is set.
 */
#include "ui/telnet_window.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/remote_status.h"

namespace tarnbeck {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// The server's text without the carriage returns and other control bytes a plain view cannot show.
QString Printable(const QString& text) {
  QString shown;
  for (const QChar c : text)
    if (c == u'\n' || c == u'\t' || (!c.isNonCharacter() && c.category() != QChar::Other_Control)) shown += c;
  return shown;
}

}  // namespace

TfrmTelnetCmd::TfrmTelnetCmd(TRemoteStatus& status, bool autoClose, THelpHook help, QWidget* parent)
    : TRemoteWindow(QStringLiteral("TelnetScript"), std::move(help), parent), status_(status), autoClose_(autoClose) {
  setObjectName(QStringLiteral("frmTelnetCmd"));
  setWindowTitle(tr("Telnet Commands"));
  TnScript_ = new QPlainTextEdit;
  TnScript_->setObjectName(QStringLiteral("TnScript"));
  TnScript_->setAccessibleName(tr("Telnet session"));
  TnScript_->setReadOnly(true);
  TnScript_->setLineWrapMode(QPlainTextEdit::NoWrap);
  TnScript_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Measured after the fixed font is set, since the minimum size is 80 columns by 25 lines of that
  // font plus a few pixels around them.
  const QFontMetrics metrics(TnScript_->font());
  TnScript_->setMinimumSize(metrics.horizontalAdvance(QString(kColumns, u'M')) + 24,
                            metrics.lineSpacing() * kRows + 12);

  auto* buttons = new QDialogButtonBox;
  btnCancel_ = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnCancel_->setEnabled(false);
  QPushButton* btnOK = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TnScript_, 1);
  layout->addWidget(buttons);

  connect(&status_, &TRemoteStatus::TerminalText, this, &TfrmTelnetCmd::ShowText);
  connect(&status_, &TRemoteStatus::StatusChanged, this, [this](const QString& text) {
    // Cancel can break off an established connection.
    if (text.startsWith(QStringLiteral("Connected")) && !ended_) btnCancel_->setEnabled(true);
  });
  // The button box's rejected signal is not connected, so this button does not close the window
  // and the session text stays readable.
  connect(btnCancel_, &QPushButton::clicked, this, [this] {
    status_.Cancel();
    btnCancel_->setEnabled(false);
  });
  // Closing the window ends a script still running; the report opens on.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    status_.Cancel();
    accept();
  });
}

// QDialog sends Esc and the close box here. OK goes through accept instead, which is why its
// handler cancels by itself.
void TfrmTelnetCmd::reject() {
  status_.Cancel();
  QDialog::reject();
}

void TfrmTelnetCmd::ShowText(const QString& text) {
  // Text is inserted at the cursor, which the user may have moved by clicking. Inserting rather
  // than appending a paragraph lets a line arrive in several pieces.
  TnScript_->moveCursor(QTextCursor::End);
  TnScript_->insertPlainText(Printable(text));
  TnScript_->verticalScrollBar()->setValue(TnScript_->verticalScrollBar()->maximum());
}

void TfrmTelnetCmd::StepEnded(bool) {
  // Once this is set, a late "Connected" status can no longer enable Cancel.
  ended_ = true;
  btnCancel_->setEnabled(false);
  // The flag for failure is not looked at, so the window also closes by itself after a failed
  // session.
  if (autoClose_) accept();
}

}  // namespace tarnbeck
