// The shared string table of a BIFF8 workbook: each distinct cell text once, in order of first
// use, written as one SST record and the CONTINUE records it spills into.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grid/xls_records.h"

namespace tarnbeck {

struct TBiffRecord {
  uint16_t Id = 0;
  std::vector<uint8_t> Data;
};

class TSharedStrings {
 public:
  // Counts one text cell and gives the index of its text's entry, adding the text when new.
  uint32_t Add(std::string_view text);
  uint32_t TotalCount() const { return total_; }
  uint32_t DistinctCount() const { return static_cast<uint32_t>(entries_.size()); }
  // The SST record and its CONTINUE records, each holding at most maxData bytes. A text that
  // does not fit into the rest of a record starts the next one; a text longer than a record goes
  // on in further records, each beginning with the text's option flags again.
  std::vector<TBiffRecord> Records(size_t maxData) const;
  void Clear();

 private:
  std::unordered_map<std::string, uint32_t> index_;
  std::vector<TBiff8Text> entries_;
  uint32_t total_ = 0;
};

}  // namespace tarnbeck
