// Large blocks straight from the kernel, in whole 2 MiB units and with huge pages asked for: a
// table of many megabytes then takes a page fault, and a TLB entry, every 2 MiB rather than every
// 4 KiB. Without huge pages (a kernel that does not give them) the blocks work all the same.
#pragma once

#include <cstddef>
#include <new>

namespace tarnbeck {

// Blocks from this size on are mapped; smaller ones come from the heap, where a 2 MiB page
// would cost more memory than it saves time.
constexpr size_t kHugePageBytes = size_t{2} << 20;

// Whole 2 MiB units for bytes.
inline size_t HugePageRound(size_t bytes) { return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes; }

// A fresh mapping of HugePageRound(bytes) zero bytes; throws std::bad_alloc.
void* MapHugePages(size_t bytes);
// The mapping grown or shrunk to HugePageRound(bytes), its content kept (it may move); new bytes
// are zero. oldBytes: what the mapping was made for.
void* RemapHugePages(void* block, size_t oldBytes, size_t bytes);
void UnmapHugePages(void* block, size_t bytes);

// A standard allocator on these: large arrays (the string pools' lookup tables) are mapped,
// small ones come from the heap.
template <typename T>
struct THugePageAllocator {
  using value_type = T;
  THugePageAllocator() = default;
  template <typename U>
  THugePageAllocator(const THugePageAllocator<U>&) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    return static_cast<T*>(bytes >= kHugePageBytes ? MapHugePages(bytes) : ::operator new(bytes));
  }
  void deallocate(T* p, size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes >= kHugePageBytes)
      UnmapHugePages(p, bytes);
    else
      ::operator delete(p);
  }
  template <typename U>
  bool operator==(const THugePageAllocator<U>&) const {
    return true;
  }
};

}  // namespace tarnbeck
