// The body of a log file read and split into fields in batches, on a thread of its own, while the
// loading thread pools the texts and commits the requests of the batch before.
//
// Reading a batch (finding its lines) is one job and splitting its lines another. The split thread
// reads batches ahead and splits the newest of them; the loading thread, whenever the batch it needs
// next is not split yet, splits the oldest batch that nobody has taken. So neither thread waits
// while the other has work that both can do, and batches still reach the loader in file order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/line_reader.h"
#include "core/log_parser.h"

namespace tarnbeck {

// Lines of a file in reading order, each split by TSplitRules::Split and hashed. Empty lines and W3C
// directives are left out; W3C lines are rebuilt first, as the loader parses them. A line too long
// to read whole is malformed whatever its first bytes hold: it is neither rebuilt nor split.
struct TSplitBatch {
  enum TState : uint8_t { kFree, kRead, kSplitting, kSplit };

  std::vector<char> Buffer;            // the reader's buffer the lines were read into (not W3C)
  std::string Text;                    // W3C lines rebuilt
  std::vector<std::span<char>> Views;  // the lines, in Buffer or Text
  std::vector<TSplitLine> Lines;       // made when the batch is split
  std::vector<uint64_t> Ends;          // per line, the reader's position after it
  std::vector<size_t> TooLong;         // the lines longer than TLineReader::kMaxLine, in order
  TState State = kFree;                // guarded by the splitter's mutex
};

class TLineSplitter {
 public:
  // A batch is the lines of one buffer of the reader: the size of buffer that suits it.
  static constexpr size_t kReadBytes = 256 * 1024;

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
  // Fills the batch with the next lines of the file; false once the file has no more.
  bool ReadLines(TSplitBatch& batch);
  void SplitLines(TSplitBatch& batch) const;
  // The newest (or, for the loader, the oldest) read batch that nobody splits yet; nullptr if none.
  TSplitBatch* Unclaimed(bool newest) const;
  // Splits the batch outside the lock, which the caller holds.
  void SplitUnlocked(TSplitBatch& batch, std::unique_lock<std::mutex>& lock);

  static constexpr size_t kBatches = 6;  // being loaded, being split by each thread, read ahead

  const TSplitRules rules_;
  TLineReader& reader_;
  std::string rebuilt_;   // the W3C line in NCSA form
  bool pending_ = false;  // rebuilt_ holds a line that did not fit in the batch before
  bool tooLong_ = false;  // the line read last is longer than TLineReader::kMaxLine

  std::vector<std::unique_ptr<TSplitBatch>> batches_;
  std::mutex mutex_;
  std::condition_variable loaderWake_;
  std::condition_variable splitterWake_;
  std::vector<TSplitBatch*> free_;
  std::deque<TSplitBatch*> order_;  // read and not yet handed to the loader, in file order
  TSplitBatch* current_ = nullptr;  // the batch the loader holds
  bool readDone_ = false;           // the file is read to its end, or a read failed
  bool stop_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace tarnbeck
