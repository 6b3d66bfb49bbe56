#include "grid/vr_arena.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace tarnbeck {
namespace {

constexpr size_t kBlockSize = 64 * 1024;
// Larger requests get a block of their own, so that the end of the current block is not wasted.
constexpr size_t kOwnBlockFrom = kBlockSize / 8;

}  // namespace

void* TVrArena::Allocate(size_t size, size_t align) {
  // new[] gives blocks aligned for any object, so a request of its own needs no padding.
  if (size >= kOwnBlockFrom) return blocks_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(size)).get();
  const size_t padding = (align - reinterpret_cast<uintptr_t>(free_) % align) % align;
  if (free_ == nullptr || padding + size > left_) {
    free_ = blocks_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(kBlockSize)).get();
    left_ = kBlockSize;
  } else {
    free_ += padding;
    left_ -= padding;
  }
  std::byte* const place = free_;
  free_ += size;
  left_ -= size;
  return place;
}

TVrCellText TVrArena::Keep(std::string_view text) {
  if (text.size() > UINT32_MAX) throw std::length_error("cell text longer than 4 GB");
  const uint32_t length = static_cast<uint32_t>(text.size());
  char* const block = static_cast<char*>(Allocate(sizeof length + text.size(), 1));
  std::memcpy(block, &length, sizeof length);
  if (!text.empty()) std::memcpy(block + sizeof length, text.data(), text.size());  // data() may be null
  return TVrCellText(block);
}

void TVrArena::Clear() {
  blocks_.clear();
  free_ = nullptr;
  left_ = 0;
}

}  // namespace tarnbeck
