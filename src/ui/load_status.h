// What a load on the worker thread tells the window: status lines, the current file, progress and
// warnings, as signals that reach the window through its event loop.
#pragma once

#include <QObject>
#include <QString>

#include "core/report_logs.h"

namespace tarnbeck {

class TLoadStatus : public QObject, public TLoadObserver, public TProgressSink {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Called on the loading thread before the load.
  void Reset() { max_ = 0; }

  // TLoadObserver
  void Status(const std::string& text) override;
  void FileText(const std::string& text) override;
  void Warning(const std::string& text) override;
  TProgressSink* Progress() override { return this; }
  // TProgressSink
  void SetMax(int max) override;
  void SetPosition(int position) override;

 signals:
  void StatusChanged(const QString& text);
  void FileChanged(const QString& text);
  void ProgressChanged(int position, int maximum);
  void WarningRaised(const QString& text);

 private:
  int max_ = 0;
};

}  // namespace tarnbeck
