/*
 * Collects cell texts without duplicates and lays them out as an SST record with its
 * continuations. The index that Add returns is the text's position in the entry list, so Records
 * must write the entries in that order.
 */
#include "grid/xls_sst.h"

#include <algorithm>

namespace tarnbeck {
namespace {

constexpr size_t kTextHead = 3;  // character count and option flags

}  // namespace

uint32_t TSharedStrings::Add(std::string_view text) {
  ++total_;
  const auto [entry, added] = index_.try_emplace(std::string(text), static_cast<uint32_t>(entries_.size()));
  if (added) entries_.push_back(EncodeBiff8Text(text));
  return entry->second;
}

std::vector<TBiffRecord> TSharedStrings::Records(size_t maxData) const {
  std::vector<TBiffRecord> records(1, {kBiffSst, {}});
  TByteWriter(records.back().Data).U32(total_).U32(DistinctCount());
  auto next = [&] { records.push_back({kBiffContinue, {}}); };
  for (const TBiff8Text& text : entries_) {
    const size_t charSize = text.Wide ? 2 : 1;
    std::vector<uint8_t>* data = &records.back().Data;
    const bool freshContinue = records.size() > 1 && data->empty();
    // The head of a text is never split, and a text moves whole to a new record if it can.
    if (!freshContinue && data->size() + kTextHead + text.Bytes.size() > maxData) {
      next();
      data = &records.back().Data;
    }
    TByteWriter(*data).U16(text.Chars).U8(text.Wide ? 1 : 0);
    size_t done = 0;
    for (;;) {
      // Counts whole characters only: with 5 bytes left, a wide text puts in 2 characters and
      // leaves one byte unused. maxData must have room for a flag byte and one character, or the
      // loop would not advance.
      const size_t chars = std::min((maxData - data->size()) / charSize, text.Bytes.size() / charSize - done);
      data->insert(data->end(), text.Bytes.begin() + static_cast<std::ptrdiff_t>(done * charSize),
                   text.Bytes.begin() + static_cast<std::ptrdiff_t>((done + chars) * charSize));
      done += chars;
      if (done * charSize == text.Bytes.size()) break;
      next();
      // Adding a record may move the others, so the pointer is taken afresh.
      data = &records.back().Data;
      data->push_back(text.Wide ? 1 : 0);
    }
  }
  return records;
}

void TSharedStrings::Clear() {
  // The map's values are positions in entries_, so both are emptied together.
  index_.clear();
  entries_.clear();
  total_ = 0;
}

}  // namespace tarnbeck
