/*
 * Maps, resizes and unmaps blocks with every size rounded to the same units, so callers pass plain
 * byte counts, the same ones again when they resize or free.
 */
#include "base/huge_pages.h"

#include <sys/mman.h>

namespace tarnbeck {
namespace {

void* Advised(void* block, size_t bytes) {
  // A failed mremap leaves the old mapping in place, still the caller's to free.
  if (block == MAP_FAILED) throw std::bad_alloc();
  madvise(block, HugePageRound(bytes), MADV_HUGEPAGE);  // a hint: refused, the block stays usable
  return block;
}

}  // namespace

void* MapHugePages(size_t bytes) {
  return Advised(mmap(nullptr, HugePageRound(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0),
                 bytes);
}

void* RemapHugePages(void* block, size_t oldBytes, size_t bytes) {
  return Advised(mremap(block, HugePageRound(oldBytes), HugePageRound(bytes), MREMAP_MAYMOVE), bytes);
}

void UnmapHugePages(void* block, size_t bytes) { munmap(block, HugePageRound(bytes)); }

}  // namespace tarnbeck
