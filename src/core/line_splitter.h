// The body of a log file read and split into fields on a thread of its own, in batches, while the
// loading thread pools the texts and commits the requests of the batch before.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/line_reader.h"
#include "core/log_parser.h"

namespace tarnbeck {

// Lines of a file in reading order, each split by TSplitRules::Split. Empty lines and W3C
// directives are left out; W3C lines are rebuilt first, as the loader parses them.
struct TSplitBatch {
  std::string Text;  // the batch's lines, which the splits point into
  std::vector<TSplitLine> Lines;
  std::vector<uint64_t> Ends;  // per line, the reader's position after it
};

class TLineSplitter {
 public:
  // Reads from the reader's position on and splits by its own copy of the rules.
  TLineSplitter(TSplitRules rules, TLineReader& reader);
  ~TLineSplitter();  // stops reading and waits for the thread
  TLineSplitter(const TLineSplitter&) = delete;
  TLineSplitter& operator=(const TLineSplitter&) = delete;

  // The next batch, the caller's until the next call; nullptr after the last. A read error of
  // the file is thrown here, after the batches read before it.
  TSplitBatch* Next();

 private:
  void Run();
  void ReadAll();
  // Hands the batch over and returns an empty one to fill; nullptr once stopped or for the last.
  std::unique_ptr<TSplitBatch> HandOver(std::unique_ptr<TSplitBatch> batch, bool last = false);

  static constexpr size_t kBatchBytes = 256 * 1024;
  static constexpr size_t kBatches = 4;  // in flight: being filled, waiting, being loaded
  // A thread that runs out of batches sleeps until the other has this many ready for it, so that
  // the two wake each other once per several batches rather than once per batch.
  static constexpr size_t kWakeAfter = kBatches / 2;

  const TSplitRules rules_;
  TLineReader& reader_;
  std::mutex mutex_;
  std::condition_variable filledEnough_;              // the loader's wake-up
  std::condition_variable freeEnough_;                // the split thread's wake-up
  std::vector<std::unique_ptr<TSplitBatch>> filled_;  // oldest first
  std::vector<std::unique_ptr<TSplitBatch>> free_;
  std::unique_ptr<TSplitBatch> current_;  // the batch the loader holds
  bool done_ = false;
  bool stop_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace tarnbeck
