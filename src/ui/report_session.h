// The open report's analyzer and every thread that reads or changes it, in one owner that keeps one
// rule: nothing reads the analyzer while it changes.
//  - Changes: a load or a tracking switch on the loader thread, an edit (a setting, a host name) or
//    the DNS Lookup dialog on this thread. One runs at a time, with no reader about.
//  - Readers: reports and target hits on the report thread, the export on its own thread (which
//    builds reports ahead on one more), readers beside them on threads of their owners (the site
//    tree), and views that paint from the store on this thread (the log data page).
// Every job starts here, so the session knows who reads; no reader starts while a change runs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace tarnbeck {

class TLogAnalyzer;
class TTrackingSwitch;
class TWorkerThread;

class TReportSession : public QObject {
  Q_OBJECT

 public:
  using TJob = std::function<void(TLogAnalyzer& analyzer, std::stop_token stop)>;
  using TRead = std::function<void(const TLogAnalyzer& analyzer, std::stop_token stop)>;
  using TChange = std::function<void(TLogAnalyzer& analyzer)>;
  using TDone = std::function<void()>;

  explicit TReportSession(QObject* parent = nullptr);
  ~TReportSession() override;

  // The open report's analyzer; null before a report is opened and after Close.
  const TLogAnalyzer* Analyzer() const { return analyzer_.get(); }
  // A change runs on the loader thread: a load or a tracking switch.
  bool Loading() const;
  bool Building() const;
  bool Exporting() const;

  // Takes analyzer as the open report's. Every job ends first, an export too, their done dropped;
  // the changes that wait are dropped, and the readers outside let go (ReadersStopping).
  void Open(std::unique_ptr<TLogAnalyzer> analyzer);
  // As Open, leaving no analyzer.
  void Close();
  // Ends every job, their done dropped, and drops the changes that wait; the analyzer stays.
  void Stop();
  // Asks the load, tracking switch or export in work to end; its done still runs.
  void Cancel();

  // The usual way to change the analyzer: change runs on this thread once nothing reads it. During
  // a load, a tracking switch, an export or a read beside it waits for that to end; a report being
  // built is stopped and built again afterwards. done runs after the change; a failure of the
  // change is told by ChangeFailed instead.
  void Change(TChange change, TDone done = {});
  // For a change that opens a dialog, whose event loop turns while it runs: runs now, after the
  // readers outside have let go. Refused with TarnbeckError during a load, a tracking switch or an
  // export; a failure of the change is told by ChangeFailed.
  void ChangeInDialog(TChange change);
  // Runs change on the loader thread, after the readers outside have let go; done runs here once it
  // has ended. Refused as ChangeInDialog.
  void ChangeInBackground(TJob change, TDone done);
  // Switches tracking on for the ticked sites (none: the store stays as it is) or off, as
  // ChangeInBackground; done gets the message of a failure, empty when there was none.
  void SwitchTracking(bool on, std::vector<std::string> sites, std::function<void(const std::string& error)> done);

  // Builds on the report thread. The latest asked for wins: the build in work is stopped, and its
  // done is dropped, as is that of one waiting for its turn. False, and nothing starts, while a
  // change or an export runs.
  bool Build(TJob job, TDone done);
  // The build in work and the one waiting end; their done is dropped.
  void StopBuild();
  // Exports on the export thread; the build in work ends first. False while a change or an export
  // runs.
  bool Export(TJob job, TDone done);
  // Reads on worker, a thread of the caller's beside the reports. False while a change runs.
  bool ReadBeside(TWorkerThread& worker, TRead job, TDone done);
  // Ends the read of ReadBeside on worker; its done is dropped.
  void StopBeside(TWorkerThread& worker);

 signals:
  // The analyzer is about to change while the event loop turns, or to be replaced: the readers
  // outside the session let go of it (a view painting from its store) or stop (a read beside).
  void ReadersStopping();
  // A change failed; message: what to tell the user.
  void ChangeFailed(const QString& message);

 private:
  struct TWaitingChange {
    TChange Change;
    TDone Done;
  };
  struct TBuild {
    TJob Job;
    TDone Done;
  };

  bool MayRead() const { return analyzer_ != nullptr && !changing_; }
  bool ReadingBeside() const;
  // Stops every read beside the reports, whatever its owner did; their done is dropped.
  void StopReadingBeside();
  // Runs the changes that wait, once nothing holds them back.
  void RunWaitingChanges();
  // The next build, after the one in work has ended.
  void BuildNext();
  // Throws TarnbeckError when a change cannot run now; else marks one running and lets the readers
  // go: the build in work ends, the readers outside stop.
  void BeginChangeNow();
  void RunChange(const TChange& change);
  // Runs job on worker with the analyzer; done runs here once it has returned.
  void Start(TWorkerThread& worker, TJob job, TDone done);

  std::unique_ptr<TLogAnalyzer> analyzer_;
  std::unique_ptr<TTrackingSwitch> tracking_;  // of analyzer_, which it outlives not
  bool changing_ = false;                      // a change holds the analyzer
  std::deque<TWaitingChange> waiting_;
  std::optional<TBuild> build_;      // the build in work
  std::optional<TBuild> nextBuild_;  // the one that starts when it has ended
  TWorkerThread* loader_;
  TWorkerThread* builder_;
  TWorkerThread* exporter_;
  std::vector<QPointer<TWorkerThread>> beside_;  // the threads that have read beside the reports
};

}  // namespace tarnbeck
