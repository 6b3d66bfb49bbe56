// Distinct sequences of pages counted in order of first occurrence. A path report meets one
// sequence per visit, so the pages of all sequences lie one after the other in a single array and
// an open-addressing index finds them, instead of a heap block and a map node per sequence.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tarnbeck {

class TPathCounter {
 public:
  // Adds one to the count of the path (a non-empty sequence of pool indexes).
  void Add(std::span<const int32_t> path);

  size_t Size() const { return counts_.size(); }
  std::span<const int32_t> Path(size_t i) const {
    return {pages_.data() + starts_[i], static_cast<size_t>(starts_[i + 1] - starts_[i])};
  }
  int32_t Count(size_t i) const { return counts_[i]; }

 private:
  static uint64_t Hash(std::span<const int32_t> path);
  void Grow();

  std::vector<int32_t> pages_;     // the pages of every distinct path, in order
  std::vector<size_t> starts_{0};  // path i is pages_[starts_[i]] up to pages_[starts_[i + 1]]
  std::vector<int32_t> counts_;
  std::vector<uint64_t> hashes_;  // by path
  std::vector<uint32_t> slots_;   // path number + 1, or 0 for a free slot; a power of two long
};

}  // namespace tarnbeck
