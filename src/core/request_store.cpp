#include "core/request_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace tarnbeck {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t MappedBytes(size_t records) { return (records * sizeof(TLogRequest) + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void TLogRequestArray::Resize(size_t count) {
  if (count == 0) {
    Release();
    return;
  }
  if (count > capacity_) Grow(count);
  if (count > size_ && fresh_ > size_)
    std::memset(data_ + size_, 0, (std::min(count, fresh_) - size_) * sizeof(TLogRequest));
  size_ = count;
  fresh_ = std::max(fresh_, count);
}

// Half as much again each time: the pages not yet touched cost nothing but address space.
void TLogRequestArray::Grow(size_t count) {
  const size_t bytes = MappedBytes(std::max(count, capacity_ + capacity_ / 2));
  void* const mapped = data_ == nullptr
                           ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                           : mremap(data_, MappedBytes(capacity_), bytes, MREMAP_MAYMOVE);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  madvise(mapped, bytes, MADV_HUGEPAGE);  // a hint: without huge pages the store works all the same
  data_ = static_cast<TLogRequest*>(mapped);
  capacity_ = bytes / sizeof(TLogRequest);
}

void TLogRequestArray::Release() {
  if (data_ != nullptr) munmap(data_, MappedBytes(capacity_));
  data_ = nullptr;
  size_ = capacity_ = fresh_ = 0;
}

}  // namespace tarnbeck
