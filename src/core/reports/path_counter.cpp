/*
 * Numbers each distinct path in order of first occurrence and counts its repeats, finding it by
 * linear probing.
 */
#include "core/reports/path_counter.h"

#include <algorithm>

namespace tarnbeck {

uint64_t TPathCounter::Hash(std::span<const int32_t> path) {
  uint64_t hash = path.size();
  for (const int32_t page : path) hash = (hash ^ static_cast<uint32_t>(page)) * 0x9E3779B97F4A7C15u;
  // The slot comes from the low bits, so the high ones are folded in.
  return hash ^ hash >> 29;
}

void TPathCounter::Add(std::span<const int32_t> path) {
  // At least half the slots stay free, so every probe ends: with 64 slots and 32 paths, 66 > 64
  // doubles them.
  if (2 * (counts_.size() + 1) > slots_.size()) Grow();
  const uint64_t hash = Hash(path);
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t entry = slots_[slot];
    if (entry == 0) {
      slots_[slot] = static_cast<uint32_t>(counts_.size() + 1);
      pages_.insert(pages_.end(), path.begin(), path.end());
      starts_.push_back(pages_.size());
      counts_.push_back(1);
      hashes_.push_back(hash);
      return;
    }
    const size_t i = entry - 1;
    if (hashes_[i] == hash && std::ranges::equal(Path(i), path)) {
      ++counts_[i];
      return;
    }
  }
}

void TPathCounter::Grow() {
  slots_.assign(std::max<size_t>(64, slots_.size() * 2), 0);
  const size_t mask = slots_.size() - 1;
  // Stored paths are distinct, so a free slot is enough and none is compared.
  for (size_t i = 0; i < counts_.size(); ++i) {
    size_t slot = hashes_[i] & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(i + 1);
  }
}

}  // namespace tarnbeck
