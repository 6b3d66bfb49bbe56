// The windows of the remote steps of opening a report, and the "FTP Download" and "WEB Download"
// dialogs: a progress bar, the bytes received, the status and Cancel. A download that ends in an
// error keeps its dialog open, its error in the status, until Cancel; files fetched before stay.
#pragma once

#include <QDialog>

#include "ui/help_hook.h"

class QLabel;
class QProgressBar;

namespace tarnbeck {

class TRemoteStatus;

// A window shown while a remote step runs on the worker thread; F1 shows its help topic.
class TRemoteWindow : public QDialog {
  Q_OBJECT

 public:
  TRemoteWindow(const QString& helpTopic, THelpHook help, QWidget* parent);
  // The step has ended; failed: it left a ticked file unfetched, with nothing told in a message
  // box. The window closes or waits for the user.
  virtual void StepEnded(bool failed) = 0;
};

enum class TDownloadKind { Ftp, Web };

class TfrmDownload : public TRemoteWindow {
  Q_OBJECT

 public:
  TfrmDownload(TDownloadKind kind, TRemoteStatus& status, THelpHook help = {}, QWidget* parent = nullptr);
  void StepEnded(bool failed) override;
  // Cancel, Esc and the close box: the download stops, the files completed so far are kept.
  void reject() override;

 private:
  TRemoteStatus& status_;
  QProgressBar* pbProgress_;
  QLabel* lblBytes_;
  QLabel* lblStatus_;
};

}  // namespace tarnbeck
