// Writes a file on a thread of its own, so that making the next piece and writing the last one
// go on at the same time.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace tarnbeck {

class TBackgroundWriter {
 public:
  // Writes to file, which stays the caller's, to close once Finish has returned.
  explicit TBackgroundWriter(std::FILE* file);
  ~TBackgroundWriter();  // waits for what was handed over
  TBackgroundWriter(const TBackgroundWriter&) = delete;
  TBackgroundWriter& operator=(const TBackgroundWriter&) = delete;

  // Takes the piece to be written and leaves piece an empty string to fill next (with the
  // capacity of a piece written before). Waits while a few pieces are unwritten, so that they
  // never pile up in memory. False (with errno set) once a write has failed, and after Finish.
  bool Write(std::string& piece);
  // Waits until every piece is written; false (with errno set) when a write failed.
  bool Finish();

 private:
  void Run();

  static constexpr size_t kMaxWaiting = 2;
  std::FILE* file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> waiting_;
  std::string spare_;
  bool closing_ = false;
  bool failed_ = false;
  int error_ = 0;
  std::thread thread_;
};

}  // namespace tarnbeck
