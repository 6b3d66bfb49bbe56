// What a load on the worker thread tells the window: status lines, the current file, progress,
// warnings and network errors, as signals that reach the window through its event loop.
#pragma once

#include <QObject>
#include <QString>
#include <stop_token>

#include "core/report_logs.h"
#include "net/net_observer.h"

namespace tarnbeck {

class TLoadStatus : public QObject, public TLoadObserver, public TProgressSink, public TNetObserver {
  Q_OBJECT

 public:
  using QObject::QObject;
  // The stop token of the load about to run; called on the loading thread before the load.
  void Bind(std::stop_token stop);

  // TLoadObserver
  void Status(const std::string& text) override;
  void FileText(const std::string& text) override;
  void Warning(const std::string& text) override;
  TProgressSink* Progress() override { return this; }
  // TProgressSink
  void SetMax(int max) override;
  void SetPosition(int position) override;
  // TNetObserver
  void Progress(int64_t position, int64_t maximum) override;
  void Error(const std::string& message) override;
  bool Cancelled() override { return stop_.stop_requested(); }

 signals:
  void StatusChanged(const QString& text);
  void FileChanged(const QString& text);
  void ProgressChanged(int position, int maximum);
  void WarningRaised(const QString& text);

 private:
  std::stop_token stop_;
  int max_ = 0;
  int percent_ = -1;  // the network progress last sent
};

}  // namespace tarnbeck
