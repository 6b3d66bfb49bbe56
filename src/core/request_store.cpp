/*
 * Keeps the records in one mapping and clears as little as it can for new slots. Grow enlarges the
 * mapping only when a size exceeds it, while Release unmaps it and resets the sizes.
 */
#include "core/request_store.h"

#include <algorithm>
#include <cstring>

#include "base/huge_pages.h"

namespace tarnbeck {

void TLogRequestArray::Resize(size_t count) {
  if (count == 0) {
    Release();
    return;
  }
  if (count > capacity_) Grow(count);
  // Only slots used before can hold old data: after sizes 10, 4 and 8, slots 4 to 7 were cleared;
  // 15 then clears 8 and 9.
  if (count > size_ && fresh_ > size_)
    std::memset(data_ + size_, 0, (std::min(count, fresh_) - size_) * sizeof(TLogRequest));
  size_ = count;
  fresh_ = std::max(fresh_, count);
}

// Half as much again each time: the pages not yet touched cost nothing but address space.
void TLogRequestArray::Grow(size_t count) {
  const size_t bytes = HugePageRound(std::max(count, capacity_ + capacity_ / 2) * sizeof(TLogRequest));
  void* const mapped =
      data_ == nullptr ? MapHugePages(bytes) : RemapHugePages(data_, capacity_ * sizeof(TLogRequest), bytes);
  data_ = static_cast<TLogRequest*>(mapped);
  capacity_ = bytes / sizeof(TLogRequest);
}

void TLogRequestArray::Release() {
  if (data_ != nullptr) UnmapHugePages(data_, capacity_ * sizeof(TLogRequest));
  data_ = nullptr;
  size_ = capacity_ = fresh_ = 0;
}

}  // namespace tarnbeck
