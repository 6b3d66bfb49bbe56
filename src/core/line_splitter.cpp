#include "core/line_splitter.h"

#include <algorithm>

namespace tarnbeck {

TLineSplitter::TLineSplitter(TSplitRules rules, TLineReader& reader) : rules_(std::move(rules)), reader_(reader) {
  for (size_t i = 0; i < kBatches; ++i) {
    batches_.push_back(std::make_unique<TSplitBatch>());
    free_.push_back(batches_.back().get());
  }
  thread_ = std::thread([this] { Run(); });
}

TLineSplitter::~TLineSplitter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  splitterWake_.notify_all();
  thread_.join();
}

TSplitBatch* TLineSplitter::Next() {
  std::unique_lock lock(mutex_);
  if (current_ != nullptr) {
    current_->State = TSplitBatch::kFree;
    free_.push_back(current_);
    current_ = nullptr;
    splitterWake_.notify_one();
  }
  for (;;) {
    if (!order_.empty() && order_.front()->State == TSplitBatch::kSplit) {
      current_ = order_.front();
      order_.pop_front();
      return current_;
    }
    // Rather than wait for the batch it needs, the loader splits one that nobody has taken.
    if (TSplitBatch* batch = Unclaimed(false)) {
      SplitUnlocked(*batch, lock);
      continue;
    }
    if (order_.empty() && readDone_) {
      if (failure_) std::rethrow_exception(failure_);
      return nullptr;
    }
    loaderWake_.wait(lock);
  }
}

void TLineSplitter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    splitterWake_.wait(lock, [this] { return stop_ || readDone_ || !free_.empty() || Unclaimed(true) != nullptr; });
    if (stop_) return;
    // Reading comes first, so that there is always a batch ahead for either thread to split.
    if (!readDone_ && !free_.empty()) {
      TSplitBatch* batch = free_.back();
      free_.pop_back();
      lock.unlock();
      bool more = false;
      std::exception_ptr failure;
      try {
        more = ReadLines(*batch);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      if (batch->Views.empty()) {
        free_.push_back(batch);
      } else {
        batch->State = TSplitBatch::kRead;
        order_.push_back(batch);
      }
      if (!more) {
        readDone_ = true;
        failure_ = failure;
      }
    } else if (TSplitBatch* batch = Unclaimed(true)) {
      SplitUnlocked(*batch, lock);
    } else {
      return;  // the file is read and every batch is taken
    }
    loaderWake_.notify_one();
  }
}

bool TLineSplitter::ReadLines(TSplitBatch& batch) {
  batch.Text.clear();
  batch.Views.clear();
  batch.Lines.clear();
  batch.Ends.clear();
  batch.TooLong.clear();
  const bool w3c = rules_.FormatCode == kFormatW3C;
  for (;;) {
    char* line;
    size_t length;
    if (pending_) {
      line = rebuilt_.data();
      length = rebuilt_.size();
    } else {
      if (!reader_.NextInBuffer(line, length)) {
        // Every line of the reader's buffer is taken. Lines as read lie in it, so the batch keeps
        // it; rebuilt W3C lines lie in the batch's text, so reading just goes on.
        if (!w3c && !batch.Views.empty()) {
          reader_.SwapBuffer(batch.Buffer);
          return true;
        }
        if (!reader_.Next(line, length)) return false;
      }
      if (length == 0) continue;
      tooLong_ = TLineReader::TooLong(length);
      if (w3c) {
        if (line[0] == '#') continue;
        if (tooLong_)
          rebuilt_.assign(line, length);
        else
          rules_.RebuildW3CLineInto({line, length}, rebuilt_);
        line = rebuilt_.data();
        length = rebuilt_.size();
      }
    }
    if (w3c) {
      // Rebuilt lines are kept in the batch's text, which must not move once lines point into it:
      // a line that does not fit waits for the next batch.
      pending_ = !batch.Views.empty() && batch.Text.size() + length > batch.Text.capacity();
      if (pending_) return true;
      if (batch.Views.empty()) batch.Text.reserve(std::max(kReadBytes, length));
      const size_t at = batch.Text.size();
      batch.Text.append(line, length);
      line = batch.Text.data() + at;
    }
    if (tooLong_) batch.TooLong.push_back(batch.Views.size());
    batch.Views.emplace_back(line, length);
    batch.Ends.push_back(reader_.Position());
  }
}

void TLineSplitter::SplitLines(TSplitBatch& batch) const {
  auto tooLong = batch.TooLong.begin();
  for (size_t i = 0; i < batch.Views.size(); ++i) {
    const std::span<char> line = batch.Views[i];
    TSplitLine& split = batch.Lines.emplace_back();
    if (tooLong != batch.TooLong.end() && *tooLong == i) {
      split.Line = {line.data(), line.size()};  // and left malformed
      ++tooLong;
      continue;
    }
    rules_.Split(line.data(), line.size(), split);
    HashTexts(split);
  }
}

TSplitBatch* TLineSplitter::Unclaimed(bool newest) const {
  if (newest) {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
      if ((*it)->State == TSplitBatch::kRead) return *it;
  } else {
    for (TSplitBatch* batch : order_)
      if (batch->State == TSplitBatch::kRead) return batch;
  }
  return nullptr;
}

void TLineSplitter::SplitUnlocked(TSplitBatch& batch, std::unique_lock<std::mutex>& lock) {
  batch.State = TSplitBatch::kSplitting;
  lock.unlock();
  SplitLines(batch);
  lock.lock();
  batch.State = TSplitBatch::kSplit;
}

}  // namespace tarnbeck
