// Ctrl-C (SIGINT), and the SIGTERM of kill or a shutdown and the SIGHUP of a closed terminal, ask
// the running work to stop through a stop token instead of ending the process, so that it can leave
// nothing behind (a decompressed or copied log can be gigabytes). A command's work may come in
// stages (loading, then printing the reports of what was loaded): each stage takes a token of its
// own, and an interrupt stops the stage at work. The signals get their earlier actions back when
// the object goes.
#pragma once

#include <array>
#include <csignal>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tarnbeck::cli {

// The signals that stop the work.
inline constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

class TInterruptStop {
 public:
  TInterruptStop();
  ~TInterruptStop();
  TInterruptStop(const TInterruptStop&) = delete;
  TInterruptStop& operator=(const TInterruptStop&) = delete;

  // The token of the stage at work.
  std::stop_token Token() const;
  // Begins the next stage: its token is not stopped by the interrupts of the stages before.
  void NextStage();
  // Whether any of the signals came.
  bool Interrupted() const;

 private:
  void Watch();

  mutable std::mutex mutex_;
  std::stop_source stage_;
  bool interrupted_ = false;
  int pipe_[2] = {-1, -1};  // the handler writes one byte; the watcher thread reads it
  std::array<struct sigaction, kStopSignals.size()> previous_{};
  std::thread watcher_;
};

}  // namespace tarnbeck::cli
