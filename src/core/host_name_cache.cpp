/*
 * Keeps host names for IPv4 addresses in a vector sorted by address and converts it to and from
 * the cache file's bytes. Read loads the file without its old and nameless records, Merge folds in
 * new lookups, and FileBytes serialises the result. Lookup is a binary search, so whatever fills
 * the vector must leave it sorted.
 */
#include "core/host_name_cache.h"

#include <arpa/inet.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tarnbeck {
namespace {

uint32_t LittleEndian32(const unsigned char* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void AppendLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

bool AddressBefore(const THostNameEntry& a, const THostNameEntry& b) { return a.Address < b.Address; }

}  // namespace

std::optional<uint32_t> ParseDottedAddress(std::string_view text) {
  // inet_addr needs a terminated string, and 63 characters plus the NUL just fill the buffer.
  if (text.empty() || text[0] < '1' || text[0] > '9' || text.size() > 63) return std::nullopt;
  char buffer[64];
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  const in_addr_t address = inet_addr(buffer);
  if (address == INADDR_NONE) return std::nullopt;
  unsigned char bytes[4];
  std::memcpy(bytes, &address, 4);  // network order: the octets as written
  return LittleEndian32(bytes);
}

void THostNameCache::Read(const std::string& path, TDateTime today) {
  entries_.clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  for (;;) {
    unsigned char head[8];
    if (!file.read(reinterpret_cast<char*>(head), 4)) break;
    if (!file.read(reinterpret_cast<char*>(head + 4), 4)) break;
    int32_t length;
    std::memcpy(&length, head + 4, 4);
    if (length < 0 || length > 65536) break;  // not a record this program wrote
    std::string name(static_cast<size_t>(length), '\0');
    double date;
    if (!file.read(name.data(), length) || !file.read(reinterpret_cast<char*>(&date), 8)) break;
    // The whole record has been read by now, so skipping it leaves the stream at the next one. An
    // age of exactly 30 days is already too old.
    if (today - date >= 30 || length == 0) continue;
    entries_.push_back({LittleEndian32(head), std::move(name), date});
  }
  // The file is written sorted; keep the search correct for a file that is not.
  if (!std::is_sorted(entries_.begin(), entries_.end(), AddressBefore))
    std::stable_sort(entries_.begin(), entries_.end(), AddressBefore);
}

void THostNameCache::Merge(std::vector<THostNameEntry> added) {
  std::stable_sort(added.begin(), added.end(), AddressBefore);
  std::vector<THostNameEntry> merged;
  merged.reserve(entries_.size() + added.size());
  // For equal addresses std::merge puts the cached entry before the added ones, and the stable
  // sort kept those in the order given. With "a" cached and "b", "c" added for one address, the
  // run is a, b, c and "c" survives below.
  std::merge(std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()),
             std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()), std::back_inserter(merged),
             AddressBefore);
  // Of equal addresses the last one is the newest: keep only that one.
  std::vector<THostNameEntry> unique;
  unique.reserve(merged.size());
  for (THostNameEntry& entry : merged) {
    if (!unique.empty() && unique.back().Address == entry.Address)
      unique.back() = std::move(entry);
    else
      unique.push_back(std::move(entry));
  }
  entries_ = std::move(unique);
}

std::string THostNameCache::FileBytes() const {
  std::string bytes;
  for (const THostNameEntry& entry : entries_) {
    AppendLittleEndian(bytes, entry.Address, 4);
    AppendLittleEndian(bytes, entry.Name.size(), 4);
    bytes += entry.Name;
    AppendLittleEndian(bytes, std::bit_cast<uint64_t>(entry.LookupDate), 8);
  }
  return bytes;
}

// The result points either into the cache or at the caller's own text, so it must not outlive the
// text or a later Read or Merge.
std::string_view THostNameCache::Lookup(std::string_view text) const {
  if (entries_.empty()) return text;
  const std::optional<uint32_t> address = ParseDottedAddress(text);
  if (!address) return text;
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), *address,
                                   [](const THostNameEntry& e, uint32_t a) { return e.Address < a; });
  return it != entries_.end() && it->Address == *address ? std::string_view(it->Name) : text;
}

}  // namespace tarnbeck
