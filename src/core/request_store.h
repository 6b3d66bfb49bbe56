// TLogRequestArray: the request store, a growable array of 40-byte records.
// The records live in a mapping of their own (base/huge_pages.h) that grows by remapping, so
// growing never copies the store or holds two copies of it.
#pragma once

#include <cstddef>

#include "core/log_request.h"

namespace tarnbeck {

class TLogRequestArray {
 public:
  TLogRequestArray() = default;
  TLogRequestArray(const TLogRequestArray&) = delete;
  TLogRequestArray& operator=(const TLogRequestArray&) = delete;
  ~TLogRequestArray() { Release(); }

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

  // New slots are cleared; Resize(0) gives the memory back.
  void Resize(size_t count);

 private:
  void Grow(size_t count);
  void Release();

  TLogRequest* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;  // records the mapping holds
  size_t fresh_ = 0;     // records from here on were never in use: their pages are still zero
};

}  // namespace tarnbeck
