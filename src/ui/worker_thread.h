// One long job at a time (loading, building a report) on a thread of its own, so that the window's
// event loop never waits for it. The job gets a stop token; its end is handed back to the thread
// of this object, where the caller's `done` runs.
#pragma once

#include <QObject>
#include <functional>
#include <stop_token>
#include <thread>

namespace tarnbeck {

class TWorkerThread : public QObject {
 public:
  using QObject::QObject;
  ~TWorkerThread() override;

  // The previous job must have ended (Busy() false). done runs here once job has returned.
  void Start(std::function<void(std::stop_token)> job, std::function<void()> done);
  // From Start until done has run (or StopAndWait).
  bool Busy() const { return busy_; }
  // Asks the job to stop; its done still runs.
  void RequestStop();
  // Asks the job to stop and waits for its thread; its done is dropped.
  void StopAndWait();

 private:
  std::jthread thread_;
  bool busy_ = false;
  int generation_ = 0;  // a done of an earlier generation is dropped
};

}  // namespace tarnbeck
