#include "core/line_splitter.h"

#include <algorithm>

namespace tarnbeck {

TLineSplitter::TLineSplitter(TSplitRules rules, TLineReader& reader) : rules_(std::move(rules)), reader_(reader) {
  for (size_t i = 0; i < kBatches; ++i) free_.push_back(std::make_unique<TSplitBatch>());
  thread_ = std::thread([this] { Run(); });
}

TLineSplitter::~TLineSplitter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  freeEnough_.notify_all();
  thread_.join();
}

TSplitBatch* TLineSplitter::Next() {
  std::unique_lock lock(mutex_);
  if (current_) free_.push_back(std::move(current_));
  if (free_.size() >= kWakeAfter) freeEnough_.notify_one();
  if (filled_.empty()) filledEnough_.wait(lock, [this] { return filled_.size() >= kWakeAfter || done_; });
  if (filled_.empty()) {
    if (failure_) std::rethrow_exception(failure_);
    return nullptr;
  }
  current_ = std::move(filled_.front());
  filled_.erase(filled_.begin());
  return current_.get();
}

void TLineSplitter::Run() {
  try {
    ReadAll();
  } catch (...) {
    std::lock_guard lock(mutex_);
    failure_ = std::current_exception();
  }
  std::lock_guard lock(mutex_);
  done_ = true;
  filledEnough_.notify_all();
}

std::unique_ptr<TSplitBatch> TLineSplitter::HandOver(std::unique_ptr<TSplitBatch> batch, bool last) {
  std::unique_lock lock(mutex_);
  if (batch && !batch->Lines.empty()) filled_.push_back(std::move(batch));
  if (filled_.size() >= kWakeAfter) filledEnough_.notify_one();
  if (last) return nullptr;
  if (free_.empty()) freeEnough_.wait(lock, [this] { return free_.size() >= kWakeAfter || stop_; });
  if (stop_) return nullptr;
  std::unique_ptr<TSplitBatch> next = std::move(free_.back());
  free_.pop_back();
  next->Text.clear();
  next->Lines.clear();
  next->Ends.clear();
  return next;
}

void TLineSplitter::ReadAll() {
  const bool w3c = rules_.FormatCode == kFormatW3C;
  std::string rebuilt;
  std::unique_ptr<TSplitBatch> batch = HandOver(nullptr);
  char* line;
  size_t length;
  while (batch && reader_.Next(line, length)) {
    if (length == 0) continue;
    if (w3c) {
      if (line[0] == '#') continue;
      rules_.RebuildW3CLineInto({line, length}, rebuilt);
      line = rebuilt.data();
      length = rebuilt.size();
    }
    // The splits point into the batch's text, so it is never moved while lines are added: a full
    // batch is handed over first, and only an empty one grows for a long line.
    if (!batch->Lines.empty() && batch->Text.size() + length > batch->Text.capacity()) {
      batch = HandOver(std::move(batch));
      if (!batch) return;
    }
    if (batch->Lines.empty()) batch->Text.reserve(std::max(kBatchBytes, length));
    const size_t at = batch->Text.size();
    batch->Text.append(line, length);
    rules_.Split(batch->Text.data() + at, length, batch->Lines.emplace_back());
    batch->Ends.push_back(reader_.Position());
  }
  if (batch) HandOver(std::move(batch), true);
}

}  // namespace tarnbeck
