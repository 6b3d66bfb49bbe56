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

// Only one object handles SIGINT at a time; the handler may only write to its pipe.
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
  // A program started with interrupts ignored (in the background of a shell) keeps them so.
  sigaction(SIGINT, nullptr, &previous_);
  if (previous_.sa_handler == SIG_IGN) return;
  gInterruptPipe.store(pipe_[1]);
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

TInterruptStop::~TInterruptStop() {
  sigaction(SIGINT, &previous_, nullptr);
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
