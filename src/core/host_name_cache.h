// The host-name cache: resolved names of IPv4 addresses, kept in "DNSData.hld".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"

namespace tarnbeck {

// The cache file's name in the program's folder.
constexpr const char* kHostNameCacheFile = "DNSData.hld";

struct THostNameEntry {
  uint32_t Address;  // the four octets a.b.c.d as the bytes a, b, c, d, read little-endian
  std::string Name;
  TDateTime LookupDate;
};

// The address of a text that starts with a digit 1..9 and that the system's address parser
// accepts as IPv4 (255.255.255.255 does not count); nothing otherwise.
std::optional<uint32_t> ParseDottedAddress(std::string_view text);

class THostNameCache {
 public:
  // Replaces the entries by the file's records that are younger than 30 days and have a name.
  // A missing or unreadable file leaves the cache empty; a truncated last record ends the read.
  void Read(const std::string& path, TDateTime today);
  // The cached name of a dotted address, or the text itself.
  std::string_view Lookup(std::string_view text) const;
  // Adds new entries and keeps the order; a new entry replaces a cached one of the same address.
  void Merge(std::vector<THostNameEntry> added);
  // The whole cache file: every entry in order as address, name length, name and lookup date.
  std::string FileBytes() const;

  bool Empty() const { return entries_.empty(); }
  const std::vector<THostNameEntry>& Entries() const { return entries_; }

 private:
  std::vector<THostNameEntry> entries_;  // ascending by Address, unsigned
};

}  // namespace tarnbeck
