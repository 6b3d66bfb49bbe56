// Little-endian byte building for the binary documents (BIFF records, the compound file): every
// value is written byte by byte, whatever the machine's own byte order.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnbeck {

class TByteWriter {
 public:
  explicit TByteWriter(std::vector<uint8_t>& out) : out_(out) {}

  TByteWriter& U8(uint32_t value) {
    out_.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  TByteWriter& U16(uint32_t value) { return Le(value, 2); }
  TByteWriter& U32(uint32_t value) { return Le(value, 4); }
  TByteWriter& U64(uint64_t value) { return Le(value, 8); }
  TByteWriter& F64(double value) { return U64(std::bit_cast<uint64_t>(value)); }
  TByteWriter& Bytes(std::string_view bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  TByteWriter& Fill(uint8_t value, size_t count) {
    out_.insert(out_.end(), count, value);
    return *this;
  }

 private:
  TByteWriter& Le(uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
  }

  std::vector<uint8_t>& out_;
};

// The 32-bit value at pos of bytes the program wrote itself; pos + 4 is at most bytes.size().
inline uint32_t ReadU32At(const std::vector<uint8_t>& bytes, size_t pos) {
  assert(pos <= bytes.size() && bytes.size() - pos >= 4);
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes[pos + static_cast<size_t>(i)];
  return value;
}

// Overwrites the 32-bit value at pos, as ReadU32At reads it.
inline void PutU32At(std::vector<uint8_t>& bytes, size_t pos, uint32_t value) {
  assert(pos <= bytes.size() && bytes.size() - pos >= 4);
  for (size_t i = 0; i < 4; ++i) bytes[pos + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace tarnbeck
