/*
 * Runs ResolveAllHosts on a worker thread as soon as the dialog is constructed and closes the
 * dialog when it ends. The worker writes the result or the error text into members, which the
 * completion function and then the caller read. Cancelling goes through the shared atomic cancel_,
 * which the look-up gets by reference.
 */
#include "ui/dns_lookup_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/resolve_hosts.h"
#include "ui/text_decode.h"
#include "ui/worker_thread.h"

namespace tarnbeck {

TfrmDNSLookup::TfrmDNSLookup(TLogAnalyzer& analyzer, const TReverseLookupOptions& options, QWidget* parent)
    : QDialog(parent), worker_(new TWorkerThread(this)) {
  setObjectName(QStringLiteral("frmDNSLookup"));
  setWindowTitle(QStringLiteral("DNS Lookup"));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressBar"));
  progress_->setAccessibleName(QStringLiteral("Addresses looked up"));
  // An empty range shows a busy bar until the first progress report brings the total.
  progress_->setRange(0, 0);
  lblStatus_ = new QLabel(this);
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setTextFormat(Qt::PlainText);
  lblStatus_->setMinimumWidth(320);
  btnCancel_ = new QPushButton(tr("Cancel"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnCancel_->setDefault(true);
  connect(btnCancel_, &QPushButton::clicked, this, &TfrmDNSLookup::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(progress_);
  layout->addWidget(lblStatus_);
  layout->addWidget(btnCancel_, 0, Qt::AlignHCenter);

  // The callbacks run on the look-up thread; what they show is handed to this dialog's thread.
  TResolveHostsCallbacks callbacks;
  callbacks.Progress = [this](size_t done, size_t total) {
    QMetaObject::invokeMethod(
        this,
        [this, done, total] {
          progress_->setRange(0, static_cast<int>(total));
          progress_->setValue(static_cast<int>(done));
        },
        Qt::QueuedConnection);
  };
  callbacks.Status = [this](const std::string& name) {
    QMetaObject::invokeMethod(
        this, [this, text = DecodeText(name)] { lblStatus_->setText(text); }, Qt::QueuedConnection);
  };
  worker_->Start(
      [this, &analyzer, options, callbacks](std::stop_token) {
        try {
          const TResolveHostsResult result = ResolveAllHosts(analyzer, options, callbacks, cancel_);
          resolved_ = result.Resolved;
        } catch (const std::exception& failure) {
          error_ = failure.what();
        }
      },
      [this] {
        // After a cancel, reject() or the destructor is already ending the dialog.
        if (cancel_) return;
        if (error_.empty())
          accept();
        else
          QDialog::reject();
      });
}

TfrmDNSLookup::~TfrmDNSLookup() {
  // The worker uses this object's members, so it must have stopped before they are destroyed.
  cancel_ = true;
  worker_->StopAndWait();
}

void TfrmDNSLookup::reject() {
  // Cancel, Escape and closing the window all end the look-ups that are still out.
  lblStatus_->setText(QStringLiteral("Terminating..."));
  btnCancel_->setEnabled(false);
  // Waiting below blocks this thread, so the new text is painted first. User input is held back so
  // that a second Cancel cannot get in.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  cancel_ = true;
  worker_->StopAndWait();
  QDialog::reject();
}

}  // namespace tarnbeck
