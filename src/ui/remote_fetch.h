// The remote steps of opening a report in the desktop program: the telnet script in its window,
// then the FTP and the HTTP download in their dialogs, one after the other, each run on the worker
// thread while its window shows what happens. The next step starts once the step has ended and its
// window has closed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/fetch_remote_logs.h"
#include "ui/help_hook.h"

class QWidget;

namespace tarnbeck {

class TRemoteStatus;
class TRemoteWindow;
class TWorkerThread;

class TRemoteFetch : public QObject {
  Q_OBJECT

 public:
  using TDone = std::function<void(TFetchedLogs fetched)>;
  // The steps run on worker; their windows open over window, modal but without blocking it.
  TRemoteFetch(TWorkerThread& worker, QWidget& window, THelpHook help = {});
  ~TRemoteFetch() override;

  // Runs the report's remote steps (none when it has no domain); done gets what they fetched, also
  // right away when there are none.
  void Start(const TReportDefinition& report, const std::string& programFolder, const TRemoteLimits& limits,
             TDone done);
  // Forgets the steps not yet run and closes the open window; the caller stops the worker.
  void Stop();
  // From Start until done has been called (or Stop).
  bool Busy() const { return static_cast<bool>(done_); }

 private:
  void NextStep();
  void StepEnded(size_t failuresBefore);
  // Once the step has ended and its window closed: the next step.
  void Advance();

  TWorkerThread& worker_;
  QWidget& window_;
  THelpHook help_;
  TRemoteStatus* status_;
  TReportDefinition report_;
  std::string programFolder_;
  TRemoteLimits limits_;
  std::vector<TRemoteStep> steps_;
  size_t next_ = 0;
  std::shared_ptr<TFetchedLogs> fetched_;
  TDone done_;
  QPointer<TRemoteWindow> stepWindow_;
  bool stepEnded_ = false;
  bool windowClosed_ = false;
  QStringList errors_;  // of the step in work, told when it has ended
};

}  // namespace tarnbeck
