// Counting keys in order of first occurrence, found by hash: the shape of most report lists.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tarnbeck {

template <typename Key, typename Hash = std::hash<Key>>
class TCountedList {
 public:
  struct Entry {
    Key Value;
    int32_t Count;
  };

  // Adds one to the key's count; returns its position.
  size_t Add(const Key& key, int32_t amount = 1) {
    const auto [it, added] = positions_.try_emplace(key, entries_.size());
    if (added) entries_.push_back({key, 0});
    entries_[it->second].Count += amount;
    return it->second;
  }

  // Adds to the count of the key at a position Add returned.
  void AddAt(size_t position, int32_t amount = 1) { entries_[position].Count += amount; }

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<Key, size_t, Hash> positions_;
};

}  // namespace tarnbeck
