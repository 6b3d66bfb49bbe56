// Ordering the request store: by one key on demand, and by visit and time after a load.
#include <algorithm>
#include <vector>

#include "base/huge_pages.h"
#include "core/analyze_log.h"

namespace tarnbeck {
namespace {

bool ByTime(const TLogRequest& a, const TLogRequest& b) { return a.Time < b.Time; }

// A place in the store for every record: megabytes, read in random order.
using TRecordPlaces = std::vector<uint32_t, THugePageAllocator<uint32_t>>;

// Every kPollRecords records of its two passes, the sort looks at its stop and moves the
// progress bar (when one is bound): the first pass moves it to the middle, the second to the end.
class TSortPoll {
 public:
  static constexpr size_t kPollRecords = 1 << 16;
  static constexpr int kSteps = 25;

  TSortPoll(std::stop_token stop, TProgressSink* progress, size_t count)
      : stop_(std::move(stop)), progress_(progress), count_(count) {
    if (progress_ != nullptr) progress_->SetMax(kSteps);
  }
  // True when the sort is to stop; done counts the records of both passes handled so far.
  bool Stopped(size_t done) {
    if (progress_ != nullptr) {
      const int position = static_cast<int>(done * kSteps / (2 * count_));
      if (position != position_) progress_->SetPosition(position_ = position);
    }
    return stop_.stop_requested();
  }

 private:
  std::stop_token stop_;
  TProgressSink* progress_;
  size_t count_;
  int position_ = -1;
};

// Puts into each position, first to last, the record that belongs there: source[i] is where
// position i's record was at the start. A record found at a position already filled was moved
// away when that position was filled, to the place noted in source then; that chain ends at its
// current place. Record reads are independent of each other, so those of coming positions are
// asked for ahead: the cycles of a permutation over the whole store would wait on memory at each
// step. False when stopped part way (the records are then out of any order).
bool PermuteInPlace(TLogRequestArray& requests, TRecordPlaces& source, TSortPoll& poll) {
  constexpr size_t kAhead = 8;
  const size_t count = requests.size();
  for (size_t i = 0; i < count; ++i) {
    if (i % TSortPoll::kPollRecords == 0 && poll.Stopped(i)) return false;
    if (i + kAhead < count) __builtin_prefetch(&requests[source[i + kAhead]]);
    size_t from = source[i];
    while (from < i) from = source[from];
    if (from != i) std::swap(requests[i], requests[from]);
    source[i] = static_cast<uint32_t>(from);
  }
  return true;
}

}  // namespace

void TLogAnalyzer::SortRequests(int first, int last, int key) {
  if (first < 0 || last >= static_cast<int>(Requests.size()) || first >= last) return;
  TLogRequest* begin = Requests.data() + first;
  TLogRequest* end = Requests.data() + last + 1;
  auto byText = [](const THashStringList& pool, int32_t TLogRequest::*field) {
    return
        [&pool, field](const TLogRequest& a, const TLogRequest& b) { return pool.Get(a.*field) < pool.Get(b.*field); };
  };
  switch (key) {
    case kSortHost:
      std::sort(begin, end, byText(HostPool, &TLogRequest::Host));
      break;
    case kSortUser:
      std::sort(begin, end, byText(UserPool, &TLogRequest::User));
      break;
    case kSortTime:
      std::sort(begin, end, ByTime);
      break;
    case kSortUrl:
      std::sort(begin, end, byText(UrlPool, &TLogRequest::Url));
      break;
    case kSortStatus:
      std::sort(begin, end, [](const TLogRequest& a, const TLogRequest& b) { return a.Status < b.Status; });
      break;
    case kSortBytes:
      std::sort(begin, end, [](const TLogRequest& a, const TLogRequest& b) { return a.Bytes < b.Bytes; });
      break;
    case kSortReferrer:
      std::sort(begin, end, byText(ReferrerPool, &TLogRequest::Referrer));
      break;
    case kSortAgent:
      std::sort(begin, end, byText(AgentPool, &TLogRequest::Agent));
      break;
    case kSortVisit:
      std::sort(begin, end, [](const TLogRequest& a, const TLogRequest& b) { return a.Visit < b.Visit; });
      break;
    default:
      break;
  }
}

// Visit numbers are dense (0 .. NextVisit-1), so the store is ordered by a counting sort applied
// in place, then each visit's run by time. Both steps keep load order among equal keys.
bool TLogAnalyzer::FinishLoad(std::stop_token stop) {
  SharedResults.ByName.clear();
  // No texts come in until the next load: the pools' lookup indexes go until then.
  for (THashStringList* pool : {&HostPool, &UrlPool, &ReferrerPool, &UserPool, &AgentPool}) pool->Compact();
  PurgeVisitTrackers(10000000.0);
  ClearVisitTrackers();
  const size_t count = Requests.size();
  if (count == 0) return true;
  // A stop seen while reading has been obeyed: what was read is ordered in full.
  if (stop.stop_requested()) stop = {};
  TSortPoll poll(stop, progress_, count);
  const auto stopped = [this] {
    Reset();
    cancelled_ = true;
    return false;
  };

  {
    TRecordPlaces source(count);
    int32_t maxVisit = 0;
    for (const TLogRequest& request : Requests) maxVisit = std::max(maxVisit, request.Visit);
    std::vector<uint32_t> start(static_cast<size_t>(maxVisit) + 2, 0);
    for (const TLogRequest& request : Requests) ++start[static_cast<size_t>(request.Visit) + 1];
    for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    for (size_t i = 0; i < count; ++i)
      source[start[static_cast<size_t>(Requests[i].Visit)]++] = static_cast<uint32_t>(i);
    if (!PermuteInPlace(Requests, source, poll)) return stopped();
  }

  size_t nextPoll = 0;
  for (size_t begin = 0; begin < count;) {
    if (begin >= nextPoll) {
      if (poll.Stopped(count + begin)) return stopped();
      nextPoll = begin + TSortPoll::kPollRecords;
    }
    size_t end = begin + 1;
    while (end < count && Requests[end].Visit == Requests[begin].Visit) ++end;
    if (end - begin > 1 && !std::is_sorted(Requests.data() + begin, Requests.data() + end, ByTime))
      std::stable_sort(Requests.data() + begin, Requests.data() + end, ByTime);
    begin = end;
  }
  poll.Stopped(2 * count);
  return true;
}

}  // namespace tarnbeck
