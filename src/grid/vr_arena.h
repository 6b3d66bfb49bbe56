// TVrArena: the memory of one grid's rows, cells and cell texts, taken from large blocks and given
// back all at once. A report grid can hold hundreds of thousands of rows, and a heap block for each
// row, each row's cells and each text would cost about as much again.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "grid/vr_cell.h"

namespace tarnbeck {

class TVrArena {
 public:
  // size bytes at a multiple of align (at most alignof(std::max_align_t)); they stay until Clear or
  // the arena goes. Nothing placed here is destroyed by the arena.
  void* Allocate(size_t size, size_t align);
  // A copy of text for cells to share.
  TVrCellText Keep(std::string_view text);
  // Frees everything allocated so far.
  void Clear();

 private:
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* free_ = nullptr;  // the unused end of the newest full-size block
  size_t left_ = 0;
};

}  // namespace tarnbeck
