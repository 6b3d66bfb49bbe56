// What a remote step (telnet script, FTP or HTTP download) on the worker thread tells its window:
// status and byte texts, progress, terminal text and errors, as signals that reach the window
// through its event loop; and the window's Cancel, which the step asks for. The report's passwords
// never reach the window in clear: every text is masked first.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <stop_token>
#include <string>
#include <vector>

#include "net/net_observer.h"

namespace tarnbeck {

// text with every non-empty secret and the password of every address "scheme://user:password@..."
// replaced by asterisks.
QString MaskSecrets(const QString& text, const std::vector<std::string>& secrets);

class TRemoteStatus : public QObject, public TNetObserver {
  Q_OBJECT

 public:
  using QObject::QObject;
  // The passwords of the report whose steps run; called before the first step.
  void SetSecrets(std::vector<std::string> secrets) { secrets_ = std::move(secrets); }
  // Clears an earlier Cancel; called before the window of the next step opens.
  void Rearm() { cancelled_ = false; }
  // The stop token of the step about to run; called on the worker thread before the step.
  void Bind(std::stop_token stop);
  // The window's Cancel: the step ends as soon as it looks.
  void Cancel() { cancelled_ = true; }

  void Status(const std::string& text) override;
  void Bytes(const std::string& text) override;
  void Progress(int64_t position, int64_t maximum) override;
  void Terminal(const std::string& text) override;
  void Error(const std::string& message) override;
  bool Cancelled() override { return cancelled_ || stop_.stop_requested(); }

 signals:
  void StatusChanged(const QString& text);
  void BytesChanged(const QString& text);
  // In percent; 0 of 0 while the size is unknown.
  void ProgressChanged(int percent, int maximum);
  void TerminalText(const QString& text);
  void ErrorRaised(const QString& message);

 private:
  QString Shown(const std::string& text) const;

  std::vector<std::string> secrets_;  // set before the steps run, read by them
  std::stop_token stop_;
  std::atomic<bool> cancelled_ = false;
  int percent_ = -1;  // the progress last sent
};

}  // namespace tarnbeck
