// Remembers an answer per pooled string, so that a test on the text (a table search, an extension
// lookup) runs once per distinct string instead of once per request.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/analyze_log.h"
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

constexpr int kNotMatched = -2;  // a place in TPoolMatches::Values not worked out yet

// Empties matches made with another version of their table and gives every text of the pool a
// place. Once ready, PoolMatch only reads and fills places, so that several threads may share them.
inline void ReadyMatches(TLogAnalyzer::TPoolMatches& matches, uint32_t version, const THashStringList& pool) {
  if (matches.Version != version) {
    matches.Values.clear();
    matches.Version = version;
  }
  if (matches.Values.size() < pool.DenseCount()) matches.Values.resize(pool.DenseCount(), kNotMatched);
}

// The match of a pooled text kept in matches for the table of that version: worked out by
// compute(text) the first time, so that every report after the first reuses it. Two threads may
// both work out a text's match; they store the same value.
template <typename Compute>
int PoolMatch(TLogAnalyzer::TPoolMatches& matches, uint32_t version, const THashStringList& pool, int32_t index,
              Compute compute) {
  ReadyMatches(matches, version, pool);
  std::atomic_ref<int> value(matches.Values[pool.DenseId(index)]);
  int match = value.load(std::memory_order_relaxed);
  if (match == kNotMatched) {
    match = compute(pool.Get(index));
    value.store(match, std::memory_order_relaxed);
  }
  return match;
}

// The target a pooled URL names, or -1 (FindTarget with the tables' current targets).
inline int TargetOfUrl(const TLogAnalyzer& analyzer, int32_t url) {
  const TClassificationTables& tables = analyzer.Tables;
  return PoolMatch(analyzer.TargetMatches, tables.TargetsVersion, analyzer.UrlPool, url,
                   [&tables](std::string_view text) { return tables.FindTarget(text); });
}

}  // namespace tarnbeck
