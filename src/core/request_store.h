// TLogRequestArray: the request store, a growable array of 40-byte records.
// Grown with realloc, which moves large blocks by remapping pages rather than copying them,
// so growing in fixed steps stays cheap and never holds two copies of the store.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/log_request.h"

namespace tarnbeck {

class TLogRequestArray {
 public:
  TLogRequestArray() = default;
  TLogRequestArray(const TLogRequestArray&) = delete;
  TLogRequestArray& operator=(const TLogRequestArray&) = delete;
  ~TLogRequestArray() { std::free(data_); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  TLogRequest* data() { return data_; }
  const TLogRequest* data() const { return data_; }
  TLogRequest& operator[](size_t i) { return data_[i]; }
  const TLogRequest& operator[](size_t i) const { return data_[i]; }
  TLogRequest* begin() { return data_; }
  TLogRequest* end() { return data_ + size_; }
  const TLogRequest* begin() const { return data_; }
  const TLogRequest* end() const { return data_ + size_; }

  // New slots are cleared.
  void Resize(size_t count) {
    if (count == size_) return;
    if (count == 0) {
      std::free(data_);
      data_ = nullptr;
      size_ = 0;
      return;
    }
    void* grown = std::realloc(data_, count * sizeof(TLogRequest));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<TLogRequest*>(grown);
    if (count > size_) std::memset(data_ + size_, 0, (count - size_) * sizeof(TLogRequest));
    size_ = count;
  }

 private:
  TLogRequest* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace tarnbeck
