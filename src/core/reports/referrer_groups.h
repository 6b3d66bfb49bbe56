// TReferrerGroups: how often each referrer led to each key (a page, a target), keys and referrers
// in order of first occurrence.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnbeck {

using TReferrerCount = std::pair<int32_t, int32_t>;  // referrer, count

// The (key, referrer) pairs sit in one flat table: without a domain, a page report has hundreds of
// thousands of them.
class TReferrerGroups {
 public:
  void Count(int32_t key, int32_t referrer) {
    const auto [group, added] = groupOf_.try_emplace(key, static_cast<uint32_t>(keys_.size()));
    if (added) keys_.push_back(key);
    ++pairs_[PairIndex(group->second, referrer)].Count;
  }

  // Puts each key's referrers together; Count must not be called after.
  void Finish() {
    std::vector<uint32_t> start(keys_.size() + 1, 0);
    for (const TPair& pair : pairs_) ++start[pair.Group + 1];
    for (size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
    start_ = start;
    grouped_.resize(pairs_.size());
    for (const TPair& pair : pairs_) grouped_[start[pair.Group]++] = {pair.Referrer, pair.Count};
    std::vector<TPair>().swap(pairs_);
    std::vector<uint32_t>().swap(slots_);
  }

  // In order of first occurrence.
  const std::vector<int32_t>& Keys() const { return keys_; }
  // The referrers of a key with their counts, in order of first occurrence; none for a key never
  // counted. Only after Finish.
  std::span<const TReferrerCount> Referrers(int32_t key) const {
    const auto it = groupOf_.find(key);
    if (it == groupOf_.end()) return {};
    return std::span(grouped_).subspan(start_[it->second], start_[it->second + 1] - start_[it->second]);
  }

 private:
  struct TPair {
    uint32_t Group;
    int32_t Referrer;
    int32_t Count;
  };

  static size_t Hash(uint32_t group, int32_t referrer) {
    const uint64_t mixed = (uint64_t{group} << 32 | static_cast<uint32_t>(referrer)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed ^ mixed >> 32);
  }

  // The slot of a pair in the open-addressing table: the empty one it goes to, or its own.
  size_t Slot(uint32_t group, int32_t referrer) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = Hash(group, referrer) & mask;; slot = (slot + 1) & mask) {
      if (slots_[slot] == 0) return slot;
      const TPair& pair = pairs_[slots_[slot] - 1];
      if (pair.Group == group && pair.Referrer == referrer) return slot;
    }
  }

  size_t PairIndex(uint32_t group, int32_t referrer) {
    if (2 * (pairs_.size() + 1) > slots_.size()) Grow();
    const size_t slot = Slot(group, referrer);
    if (slots_[slot] == 0) {
      pairs_.push_back({group, referrer, 0});
      slots_[slot] = static_cast<uint32_t>(pairs_.size());
    }
    return slots_[slot] - 1;
  }

  void Grow() {
    slots_.assign(std::max<size_t>(2 * slots_.size(), 1024), 0);
    for (size_t i = 0; i < pairs_.size(); ++i)
      slots_[Slot(pairs_[i].Group, pairs_[i].Referrer)] = static_cast<uint32_t>(i + 1);
  }

  std::vector<int32_t> keys_;
  std::unordered_map<int32_t, uint32_t> groupOf_;  // key to its place in keys_
  std::vector<TPair> pairs_;                       // in order of first occurrence
  std::vector<uint32_t> slots_;                    // 1 + the pair's index; 0 empty
  std::vector<TReferrerCount> grouped_;            // after Finish: by key, then as counted
  std::vector<uint32_t> start_;                    // each key's first place in grouped_, and the end
};

}  // namespace tarnbeck
