#include "cli/interrupt_stop.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/error.h"

namespace tarnbeck::cli {
namespace {

constexpr char kInterrupt = 'i';
constexpr char kQuit = 'q';

// Only one object handles the signals at a time; the handler may only write to its pipe.
std::atomic<int> gInterruptPipe{-1};

void OnInterrupt(int) {
  const int saved = errno;
  const int fd = gInterruptPipe.load();
  if (fd >= 0) (void)!write(fd, &kInterrupt, 1);
  errno = saved;
}

}  // namespace

TInterruptStop::TInterruptStop() {
  if (pipe2(pipe_, O_CLOEXEC) != 0)
    throw TarnbeckError(std::string("Cannot watch for Ctrl-C: ") + std::strerror(errno));
  watcher_ = std::thread([this] { Watch(); });
  gInterruptPipe.store(pipe_[1]);
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kStopSignals.size(); ++i) {
    // A program started with a signal ignored (SIGINT in the background of a shell, SIGHUP under
    // nohup) keeps it so.
    sigaction(kStopSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) sigaction(kStopSignals[i], &action, nullptr);
  }
}

TInterruptStop::~TInterruptStop() {
  for (size_t i = 0; i < kStopSignals.size(); ++i) sigaction(kStopSignals[i], &previous_[i], nullptr);
  gInterruptPipe.store(-1);
  (void)!write(pipe_[1], &kQuit, 1);
  watcher_.join();
  close(pipe_[0]);
  close(pipe_[1]);
}

std::stop_token TInterruptStop::Token() const {
  std::lock_guard lock(mutex_);
  return stage_.get_token();
}

void TInterruptStop::NextStage() {
  std::lock_guard lock(mutex_);
  stage_ = std::stop_source();
}

bool TInterruptStop::Interrupted() const {
  std::lock_guard lock(mutex_);
  return interrupted_;
}

void TInterruptStop::Watch() {
  char byte = 0;
  for (;;) {
    const ssize_t n = read(pipe_[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || byte == kQuit) return;
    std::lock_guard lock(mutex_);
    stage_.request_stop();
    interrupted_ = true;
  }
}

}  // namespace tarnbeck::cli
