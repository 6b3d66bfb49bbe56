#include "core/hash_string_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace tarnbeck {
namespace {

constexpr size_t kChunkSize = 64 * 1024;

uint64_t Load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// A fast 64-bit string hash (word at a time, murmur finaliser) for the lookup index.
uint64_t FastHash(std::string_view text) {
  const uint64_t k = 0x9E3779B97F4A7C15ull;
  uint64_t h = text.size() * k;
  const char* p = text.data();
  size_t n = text.size();
  for (; n >= 8; n -= 8, p += 8) h = ((h << 5 | h >> 59) ^ Load64(p)) * k;
  if (n > 0) {
    uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    h = ((h << 5 | h >> 59) ^ tail) * k;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

}  // namespace

uint16_t StrHash16(std::string_view text) {
  uint16_t h = 0;
  for (const char c : text) {
    h = static_cast<uint16_t>(h << 5 | h >> 11);
    h = static_cast<uint16_t>((h & 0xFF00) | ((h & 0xFF) ^ static_cast<uint8_t>(c)));
  }
  return h;
}

THashStringList::THashStringList(int homeSize) : home_(homeSize > 0 ? homeSize : 1) {
  buckets_.assign(1024, Bucket{0, 0, {}});
}

THashStringList::Text THashStringList::Copy(std::string_view text) {
  const uint32_t length = static_cast<uint32_t>(text.size());
  const size_t need = sizeof length + text.size() + 1;
  char* at;
  if (need > kChunkSize / 4) {  // a large string gets a chunk of its own; the current one goes on filling
    chunks_.push_back(std::make_unique<char[]>(need));
    at = chunks_.back().get();
  } else {
    if (need > chunkLeft_) {
      chunks_.push_back(std::make_unique<char[]>(kChunkSize));
      chunkPos_ = chunks_.back().get();
      chunkLeft_ = kChunkSize;
    }
    at = chunkPos_;
    chunkPos_ += need;
    chunkLeft_ -= need;
  }
  std::memcpy(at, &length, sizeof length);
  char* copy = at + sizeof length;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return {copy};
}

uint32_t THashStringList::Hash(std::string_view text) { return static_cast<uint32_t>(FastHash(text)); }

int32_t THashStringList::Intern(std::string_view text, uint32_t hash) {
  if (text.empty()) return 0;
  if (buckets_.empty()) RebuildIndex();
  const size_t slot = FindBucket(text, hash);
  if (buckets_[slot].Index != 0) return buckets_[slot].Index;

  // A new string: the rules decide where it goes.
  const int32_t k = HomeSlot(text);
  const Text copy = Copy(text);
  int32_t index;
  if (k != 0 && home_[k].Data == nullptr) {
    home_[k] = copy;
    index = k;
  } else {
    overflow_.push_back({copy, k});
    index = -static_cast<int32_t>(overflow_.size());
  }
  buckets_[slot] = {hash, index, copy};
  if (++bucketsUsed_ * 2 > buckets_.size()) GrowIndex();
  return index;
}

std::string_view THashStringList::Get(int32_t index) const {
  if (index > 0) {
    if (static_cast<size_t>(index) >= home_.size()) throw std::out_of_range("string index out of range");
    return home_[index].View();
  }
  if (index == 0) return {};
  const size_t p = static_cast<size_t>(-(index + 1));
  if (p >= overflow_.size()) throw std::out_of_range("string index out of range");
  return overflow_[p].Value.View();
}

THashStringList::Text THashStringList::EntryText(int32_t index) const {
  return index > 0 ? home_[index] : overflow_[static_cast<size_t>(-(index + 1))].Value;
}

int32_t THashStringList::HomeOf(int32_t index) const {
  return index > 0 ? index : overflow_[static_cast<size_t>(-(index + 1))].Home;
}

int32_t THashStringList::FindByRules(std::string_view text) const {
  const int32_t k = HomeSlot(text);
  if (k != 0 && home_[k].View() == text) return k;
  for (size_t p = 0; p < overflow_.size(); ++p)
    if (overflow_[p].Home == k && overflow_[p].Value.View() == text) return -static_cast<int32_t>(p + 1);
  return 0;
}

void THashStringList::Put(int32_t index, std::string_view text) {
  if (index == 0) throw std::out_of_range("string index out of range");
  const std::string_view old = Get(index);  // stays valid: pool copies live until Clear
  if (old == text) return;
  if (buckets_.empty()) RebuildIndex();

  // The old text loses this entry; another entry may hold it only after earlier duplicating Puts.
  const bool oldIndexedHere = buckets_[FindBucket(old, Hash(old))].Index == index;
  if (oldIndexedHere) IndexErase(old);
  const Text copy = Copy(text);
  if (index > 0)
    home_[index] = copy;
  else
    overflow_[static_cast<size_t>(-(index + 1))].Value = copy;
  if (oldIndexedHere && putDuplicates_) {
    const int32_t next = FindByRules(old);
    if (next != 0) IndexSet(old, next);
  }

  if (text.empty()) return;  // the empty string is always index 0
  // The entry is found under its new text only when the text's home slot is the entry's own.
  if (HomeOf(index) != HomeSlot(text)) return;
  const Bucket& bucket = buckets_[FindBucket(text, Hash(text))];
  if (bucket.Index == 0) {
    IndexSet(text, index);
    return;
  }
  // Two entries now hold the text; the rules prefer the home slot, then the earlier overflow entry.
  putDuplicates_ = true;
  const int32_t current = bucket.Index;
  const bool newWins = current < 0 && (index > 0 || index > current);
  if (newWins) IndexSet(text, index);
}

void THashStringList::Clear() {
  for (Text& slot : home_) slot = Text{};
  overflow_.clear();
  overflow_.shrink_to_fit();
  chunks_.clear();
  chunkPos_ = nullptr;
  chunkLeft_ = 0;
  buckets_.assign(1024, Bucket{0, 0, {}});
  bucketsUsed_ = 0;
  putDuplicates_ = false;
}

size_t THashStringList::FindBucket(std::string_view text, uint32_t hash) const {
  const size_t mask = buckets_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Bucket& bucket = buckets_[i];
    if (bucket.Index == 0) return i;
    if (bucket.Hash == hash && bucket.Value.View() == text) return i;
  }
}

void THashStringList::IndexSet(std::string_view text, int32_t index) {
  const uint32_t hash = Hash(text);
  Bucket& bucket = buckets_[FindBucket(text, hash)];
  if (bucket.Index == 0) ++bucketsUsed_;
  bucket = {hash, index, EntryText(index)};
  if (bucketsUsed_ * 2 > buckets_.size()) GrowIndex();
}

void THashStringList::IndexErase(std::string_view text) {
  const size_t mask = buckets_.size() - 1;
  size_t hole = FindBucket(text, Hash(text));
  if (buckets_[hole].Index == 0) return;
  buckets_[hole] = {0, 0, {}};
  --bucketsUsed_;
  // Backward-shift deletion keeps every remaining key reachable from its first bucket.
  for (size_t i = (hole + 1) & mask; buckets_[i].Index != 0; i = (i + 1) & mask) {
    const size_t ideal = buckets_[i].Hash & mask;
    const bool reachable = (i > hole) ? (ideal > hole && ideal <= i) : (ideal > hole || ideal <= i);
    if (reachable) continue;
    buckets_[hole] = buckets_[i];
    buckets_[i] = {0, 0, {}};
    hole = i;
  }
}

void THashStringList::GrowIndex() {
  decltype(buckets_) old(buckets_.size() * 2, Bucket{0, 0, {}});
  old.swap(buckets_);
  const size_t mask = buckets_.size() - 1;
  for (const Bucket& bucket : old) {
    if (bucket.Index == 0) continue;
    size_t i = bucket.Hash & mask;
    while (buckets_[i].Index != 0) i = (i + 1) & mask;
    buckets_[i] = bucket;
  }
}

void THashStringList::Compact() {
  decltype(buckets_)().swap(buckets_);
  bucketsUsed_ = 0;
  overflow_.shrink_to_fit();
}

// Indexes each text under the entry the rules find it in: its home slot when that holds it, else
// its first overflow entry with that home. Entries that Put gave a text of another home stay out.
void THashStringList::RebuildIndex() {
  size_t entries = overflow_.size();
  for (const Text& slot : home_) entries += slot.Data != nullptr;
  buckets_.assign(std::bit_ceil(std::max<size_t>(1024, 2 * entries + 2)), Bucket{0, 0, {}});
  bucketsUsed_ = 0;
  for (size_t p = 0; p < overflow_.size(); ++p) {
    const std::string_view text = overflow_[p].Value.View();
    if (text.empty() || overflow_[p].Home != HomeSlot(text)) continue;
    const size_t slot = FindBucket(text, Hash(text));
    if (buckets_[slot].Index != 0) continue;  // an earlier entry holds it
    buckets_[slot] = {Hash(text), -static_cast<int32_t>(p + 1), overflow_[p].Value};
    ++bucketsUsed_;
  }
  for (size_t k = 1; k < home_.size(); ++k) {
    const std::string_view text = home_[k].View();
    if (!text.empty() && HomeSlot(text) == static_cast<int32_t>(k)) IndexSet(text, static_cast<int32_t>(k));
  }
}

}  // namespace tarnbeck
