// Ordering the request store: by one key on demand, and by visit and time after a load.
#include <algorithm>
#include <vector>

#include "core/analyze_log.h"

namespace tarnbeck {
namespace {

bool ByTime(const TLogRequest& a, const TLogRequest& b) { return a.Time < b.Time; }

// Puts into each position, first to last, the record that belongs there: source[i] is where
// position i's record was at the start. A record found at a position already filled was moved
// away when that position was filled, to the place noted in source then; that chain ends at its
// current place. Record reads are independent of each other, so those of coming positions are
// asked for ahead: the cycles of a permutation over the whole store would wait on memory at each
// step.
void PermuteInPlace(TLogRequestArray& requests, std::vector<uint32_t>& source) {
  constexpr size_t kAhead = 8;
  const size_t count = requests.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(&requests[source[i + kAhead]]);
    size_t from = source[i];
    while (from < i) from = source[from];
    if (from != i) std::swap(requests[i], requests[from]);
    source[i] = static_cast<uint32_t>(from);
  }
}

}  // namespace

void TLogAnalyzer::SortRequests(int first, int last, int key) {
  if (first < 0 || last >= static_cast<int>(Requests.size()) || first >= last) return;
  TLogRequest* begin = Requests.data() + first;
  TLogRequest* end = Requests.data() + last + 1;
  auto byText = [](const THashStringList& pool, int32_t TLogRequest::*field) {
    return [&pool, field](const TLogRequest& a, const TLogRequest& b) {
      return pool.Get(a.*field) < pool.Get(b.*field);
    };
  };
  switch (key) {
    case kSortHost: std::sort(begin, end, byText(HostPool, &TLogRequest::Host)); break;
    case kSortUser: std::sort(begin, end, byText(UserPool, &TLogRequest::User)); break;
    case kSortTime: std::sort(begin, end, ByTime); break;
    case kSortUrl: std::sort(begin, end, byText(UrlPool, &TLogRequest::Url)); break;
    case kSortStatus:
      std::sort(begin, end, [](const TLogRequest& a, const TLogRequest& b) { return a.Status < b.Status; });
      break;
    case kSortBytes:
      std::sort(begin, end, [](const TLogRequest& a, const TLogRequest& b) { return a.Bytes < b.Bytes; });
      break;
    case kSortReferrer: std::sort(begin, end, byText(ReferrerPool, &TLogRequest::Referrer)); break;
    case kSortAgent: std::sort(begin, end, byText(AgentPool, &TLogRequest::Agent)); break;
    case kSortVisit:
      std::sort(begin, end, [](const TLogRequest& a, const TLogRequest& b) { return a.Visit < b.Visit; });
      break;
    default: break;
  }
}

// Visit numbers are dense (0 .. NextVisit-1), so the store is ordered by a counting sort applied
// in place, then each visit's run by time. Both steps keep load order among equal keys.
void TLogAnalyzer::FinishLoad() {
  SharedResults.ByName.clear();
  PurgeVisitTrackers(10000000.0);
  ClearVisitTrackers();
  const size_t count = Requests.size();
  if (count == 0) return;

  {
    std::vector<uint32_t> source(count);
    int32_t maxVisit = 0;
    for (const TLogRequest& request : Requests) maxVisit = std::max(maxVisit, request.Visit);
    std::vector<uint32_t> start(static_cast<size_t>(maxVisit) + 2, 0);
    for (const TLogRequest& request : Requests) ++start[static_cast<size_t>(request.Visit) + 1];
    for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    for (size_t i = 0; i < count; ++i) source[start[static_cast<size_t>(Requests[i].Visit)]++] = static_cast<uint32_t>(i);
    PermuteInPlace(Requests, source);
  }

  for (size_t begin = 0; begin < count;) {
    size_t end = begin + 1;
    while (end < count && Requests[end].Visit == Requests[begin].Visit) ++end;
    if (end - begin > 1 && !std::is_sorted(Requests.data() + begin, Requests.data() + end, ByTime))
      std::stable_sort(Requests.data() + begin, Requests.data() + end, ByTime);
    begin = end;
  }
}

}  // namespace tarnbeck
