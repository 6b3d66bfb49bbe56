// Ctrl-C asks the running work to stop through a stop token instead of ending the process. The
// first interrupt requests the stop and gives SIGINT its default action back, so a second one ends
// the program at once; the default action is also restored when the object goes.
#pragma once

#include <csignal>
#include <stop_token>
#include <thread>

namespace tarnbeck::cli {

class TInterruptStop {
 public:
  TInterruptStop();
  ~TInterruptStop();
  TInterruptStop(const TInterruptStop&) = delete;
  TInterruptStop& operator=(const TInterruptStop&) = delete;

  std::stop_token Token() const { return source_.get_token(); }
  bool Interrupted() const { return source_.stop_requested(); }

 private:
  void Watch();

  std::stop_source source_;
  int pipe_[2] = {-1, -1};  // the handler writes one byte; the watcher thread reads it
  struct sigaction previous_ {};
  std::thread watcher_;
};

}  // namespace tarnbeck::cli
