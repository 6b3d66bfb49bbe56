/*
 * Runs a job on a jthread and queues its end to this object's thread, where a generation number
 * decides whether the caller's done still runs.
 */
#include "ui/worker_thread.h"

#include <utility>

namespace tarnbeck {

TWorkerThread::~TWorkerThread() { StopAndWait(); }

void TWorkerThread::Start(std::function<void(std::stop_token)> job, std::function<void()> done) {
  if (thread_.joinable()) thread_.join();  // ended already: its done has run
  busy_ = true;
  const int generation = ++generation_;
  thread_ = std::jthread([this, job = std::move(job), done = std::move(done), generation](std::stop_token stop) {
    job(stop);
    QMetaObject::invokeMethod(
        this,
        [this, done, generation] {
          if (generation != generation_) return;
          busy_ = false;
          done();
        },
        Qt::QueuedConnection);
  });
}

void TWorkerThread::RequestStop() { thread_.request_stop(); }

void TWorkerThread::StopAndWait() {
  // Joining cannot take back an end that is already queued; the raised number makes it return
  // early, so done is dropped.
  ++generation_;
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
  busy_ = false;
}

}  // namespace tarnbeck
