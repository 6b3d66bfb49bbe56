// THashStringList: the string pool behind every text field of a request.
//
// Index rules: 0 is the empty string; 1..N-1 name a home slot (StrHash16 mod N); a negative index
// -(p+1) names entry p of the overflow list, where strings go whose home slot is taken or is 0.
// The rules decide which index a new string gets; lookups of known strings go through an extra
// hash index, so the overflow list is never walked.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/huge_pages.h"

namespace tarnbeck {

uint16_t StrHash16(std::string_view text);

class THashStringList {
 public:
  explicit THashStringList(int homeSize);
  THashStringList(const THashStringList&) = delete;
  THashStringList& operator=(const THashStringList&) = delete;

  int32_t Intern(std::string_view text) { return Intern(text, Hash(text)); }
  // The same, with the text's Hash worked out beforehand (perhaps on another thread).
  int32_t Intern(std::string_view text, uint32_t hash);
  static uint32_t Hash(std::string_view text);
  // Hints for a coming Intern of a text with that hash, to have its memory read ahead: first the
  // bucket, then (some time later, once the bucket is in the cache) the text the bucket holds.
  void PrefetchBucket(uint32_t hash) const { __builtin_prefetch(&buckets_[hash & (buckets_.size() - 1)]); }
  void PrefetchText(uint32_t hash) const { __builtin_prefetch(buckets_[hash & (buckets_.size() - 1)].Value.Data); }
  // The text behind an index; the view stays valid (and NUL-terminated) until Clear.
  std::string_view Get(int32_t index) const;
  // Replaces the text behind a non-zero index; the entry keeps its home slot.
  void Put(int32_t index, std::string_view text);
  void Clear();
  // Frees what only new strings need, while none come in: the lookup index (some 32 bytes a string)
  // and the overflow list's room to grow. The next Intern or Put builds the index again.
  void Compact();

  // Whether the index names an entry of the pool (0 always does).
  bool Valid(int32_t index) const {
    return index >= 0 ? static_cast<size_t>(index) < home_.size()
                      : static_cast<size_t>(-(index + 1)) < overflow_.size();
  }
  int HomeSize() const { return static_cast<int>(home_.size()); }
  size_t OverflowCount() const { return overflow_.size(); }
  // A dense number for every index the pool can hand out, for tables indexed by pool entry:
  // home slot k gives k, overflow entry p gives N + p. DenseCount bounds them.
  size_t DenseId(int32_t index) const {
    return index >= 0 ? static_cast<size_t>(index) : home_.size() + static_cast<size_t>(-(index + 1));
  }
  size_t DenseCount() const { return home_.size() + overflow_.size(); }

 private:
  // A pooled copy: its length is stored in the 4 bytes before the text (see Copy).
  struct Text {
    const char* Data = nullptr;
    std::string_view View() const {
      if (Data == nullptr) return {};
      uint32_t length;
      std::memcpy(&length, Data - sizeof length, sizeof length);
      return {Data, length};
    }
  };
  struct OverflowEntry {
    Text Value;
    int32_t Home;
  };
  // A bucket holds its entry's text, so that a lookup reads the text without going through the
  // entry.
  struct Bucket {
    uint32_t Hash;
    int32_t Index;  // 0 marks an empty bucket: the empty string is never indexed
    Text Value;
  };

  // Copies text into the current chunk as its length (4 bytes), the text and a NUL.
  Text Copy(std::string_view text);
  int32_t FindByRules(std::string_view text) const;
  int32_t HomeOf(int32_t index) const;
  Text EntryText(int32_t index) const;  // a non-zero index known to be valid
  size_t FindBucket(std::string_view text, uint32_t hash) const;
  void IndexSet(std::string_view text, int32_t index);
  void IndexErase(std::string_view text);
  void GrowIndex();
  void RebuildIndex();
  int32_t HomeSlot(std::string_view text) const { return StrHash16(text) % static_cast<int32_t>(home_.size()); }

  std::vector<Text> home_;
  std::vector<OverflowEntry> overflow_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* chunkPos_ = nullptr;
  size_t chunkLeft_ = 0;
  // Millions of buckets for a large log: huge pages spare the lookups most TLB misses.
  std::vector<Bucket, THugePageAllocator<Bucket>> buckets_;
  size_t bucketsUsed_ = 0;
  // Set once Put has given one string two entries that the rules could find; until then a string
  // has at most one such entry and removing it from the index needs no search.
  bool putDuplicates_ = false;
};

}  // namespace tarnbeck
