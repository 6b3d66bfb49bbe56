// Remembers an answer per pooled string, so that a test on the text (a table search, an extension
// lookup) runs once per distinct string instead of once per request.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/hash_string_list.h"

namespace tarnbeck {

template <typename Value, typename Compute>
class TPoolMemo {
 public:
  TPoolMemo(const THashStringList& pool, Compute compute)
      : pool_(pool), compute_(compute), values_(pool.DenseCount()), known_(pool.DenseCount(), 0) {}

  Value operator()(int32_t index) {
    const size_t id = pool_.DenseId(index);
    if (id >= known_.size()) return compute_(pool_.Get(index));  // added to the pool since
    if (!known_[id]) {
      values_[id] = compute_(pool_.Get(index));
      known_[id] = 1;
    }
    return values_[id];
  }

 private:
  const THashStringList& pool_;
  Compute compute_;
  std::vector<Value> values_;
  std::vector<uint8_t> known_;
};

template <typename Value, typename Compute>
TPoolMemo<Value, Compute> MakePoolMemo(const THashStringList& pool, Compute compute) {
  return TPoolMemo<Value, Compute>(pool, compute);
}

}  // namespace tarnbeck
