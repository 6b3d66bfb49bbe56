/*
 * Shows the progress of an FTP or web download that runs elsewhere. The dialog and the download
 * meet in TRemoteStatus: its signals fill the bar and the labels, and Cancel is passed back
 * through it. StepEnded closes the dialog on success and leaves it open on failure. TRemoteWindow
 * adds the help key for a given topic.
 */
#include "ui/download_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/remote_status.h"

namespace tarnbeck {

TRemoteWindow::TRemoteWindow(const QString& helpTopic, THelpHook help, QWidget* parent) : QDialog(parent) {
  auto* shortcut = new QShortcut(QKeySequence::HelpContents, this);
  connect(shortcut, &QShortcut::activated, this, [help = std::move(help), helpTopic] {
    if (help) help(helpTopic);
  });
}

// The dialog keeps a reference to status, which must outlive it. The kind only selects the help
// topic, the object name and the title.
TfrmDownload::TfrmDownload(TDownloadKind kind, TRemoteStatus& status, THelpHook help, QWidget* parent)
    : TRemoteWindow(kind == TDownloadKind::Ftp ? QStringLiteral("FTPDownload") : QStringLiteral("WEBDownload"),
                    std::move(help), parent),
      status_(status) {
  const bool ftp = kind == TDownloadKind::Ftp;
  setObjectName(ftp ? QStringLiteral("frmFTP") : QStringLiteral("frmDownloadWEB"));
  setWindowTitle(ftp ? tr("FTP Download") : tr("WEB Download"));
  pbProgress_ = new QProgressBar;
  pbProgress_->setObjectName(QStringLiteral("ProgressBar"));
  pbProgress_->setAccessibleName(tr("Download progress"));
  pbProgress_->setRange(0, 100);
  pbProgress_->setValue(0);
  lblBytes_ = new QLabel;
  lblBytes_->setObjectName(QStringLiteral("lblBytes"));
  lblBytes_->setAccessibleName(tr("Bytes received"));
  lblStatus_ = new QLabel;
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setAccessibleName(tr("Download status"));
  lblStatus_->setWordWrap(true);
  lblStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Room for two lines of status: an error text does not make the dialog jump.
  lblStatus_->setMinimumHeight(lblStatus_->fontMetrics().lineSpacing() * 2);
  lblStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Status texts are shown literally, so markup in them is not interpreted.
  for (QLabel* label : {lblBytes_, lblStatus_}) label->setTextFormat(Qt::PlainText);
  auto* btnCancel = new QPushButton(tr("Cancel"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pbProgress_);
  layout->addWidget(lblBytes_);
  layout->addWidget(lblStatus_, 1);
  layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
  setMinimumWidth(fontMetrics().averageCharWidth() * 80);

  connect(&status_, &TRemoteStatus::StatusChanged, lblStatus_, &QLabel::setText);
  connect(&status_, &TRemoteStatus::BytesChanged, lblBytes_, &QLabel::setText);
  connect(&status_, &TRemoteStatus::ProgressChanged, this, [this](int percent, int maximum) {
    // The range is set before the value because the bar ignores a value outside its range. A
    // maximum of 0 turns it into a busy bar, for a download of unknown size.
    pbProgress_->setRange(0, maximum);
    pbProgress_->setValue(percent);
  });
  connect(btnCancel, &QPushButton::clicked, this, &TfrmDownload::reject);
}

// The Cancel button, Escape and closing the window all end here, so each of them cancels the
// download before the dialog goes.
void TfrmDownload::reject() {
  status_.Cancel();
  QDialog::reject();
}

// After a failure the dialog stays open so that the error on the status line can be read; the user
// closes it with Cancel.
void TfrmDownload::StepEnded(bool failed) {
  if (!failed) {
    accept();
    return;
  }
  // Nothing moves any more: a bar still waiting for a size stops its busy sweep.
  if (pbProgress_->maximum() == 0) pbProgress_->setRange(0, 100);
}

}  // namespace tarnbeck
