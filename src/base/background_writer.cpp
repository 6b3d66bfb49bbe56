/*
 * Passes strings from a producer to one thread that writes them to a file in the order given.
 * Write queues a piece and Run takes it off; the mutex guards the queue and the flags, and the
 * condition variable announces their changes.
 */
#include "base/background_writer.h"

#include <cerrno>

namespace tarnbeck {

// thread_ is declared last, so the members Run uses exist before it starts.
TBackgroundWriter::TBackgroundWriter(std::FILE* file) : file_(file), thread_([this] { Run(); }) {}

TBackgroundWriter::~TBackgroundWriter() { Finish(); }

bool TBackgroundWriter::Write(std::string& piece) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.size() < kMaxWaiting || failed_; });
  if (failed_ || closing_) {
    errno = error_;
    return false;
  }
  waiting_.push_back(std::move(piece));
  piece = std::move(spare_);
  piece.clear();
  spare_ = std::string();
  changed_.notify_all();
  return true;
}

bool TBackgroundWriter::Finish() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  // Read without the lock: after the join no writer thread is left to change it.
  errno = error_;
  return !failed_;
}

void TBackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !waiting_.empty() || closing_; });
    // Closing ends the loop only once the queue is empty.
    if (waiting_.empty()) return;
    std::string piece = std::move(waiting_.front());
    waiting_.pop_front();
    // Unlocked while writing, so that Write can queue the next piece meanwhile.
    lock.unlock();
    const bool written = std::fwrite(piece.data(), 1, piece.size(), file_) == piece.size();
    const int error = errno;
    lock.lock();
    if (!written) {
      // Nothing after a failed piece is written; Write and Finish report the failure.
      failed_ = true;
      error_ = error;
      waiting_.clear();
    }
    spare_ = std::move(piece);
    changed_.notify_all();
  }
}

}  // namespace tarnbeck
