// Visit numbering: requests of one host no more than 30 minutes apart share a visit number.
#include <algorithm>
#include <functional>

#include "core/analyze_log.h"

namespace tarnbeck {
namespace {

// Gaps are compared in whole milliseconds, so that an exact 30-minute gap still continues a visit
// although date-times built from day and time of day carry rounding error.
constexpr int64_t kVisitGapMs = 30 * 60 * 1000;

bool Expired(double now, double lastTime) { return SpanToMs(now - lastTime) > kVisitGapMs; }

}  // namespace

int32_t TLogAnalyzer::AssignVisit(int32_t host, double time) {
  const size_t id = HostPool.DenseId(host);
  if (id >= trackers_.size()) trackers_.resize(std::max(id + 1, HostPool.DenseCount()));
  TVisitTracker& tracker = trackers_[id];
  const bool moved = !tracker.Active || tracker.LastTime != time;
  if (tracker.Active && !Expired(time, tracker.LastTime)) {
    tracker.LastTime = time;
  } else {
    if (!tracker.Active) ++activeTrackers_;
    tracker = {NextVisit++, time, true};
  }
  const int32_t visit = tracker.Visit;
  if (moved) {
    if (expiries_.empty() || time >= expiries_.back().LastTime) {
      expiries_.push_back({time, host});
    } else {
      lateExpiries_.push_back({time, host});
      std::push_heap(lateExpiries_.begin(), lateExpiries_.end(), std::greater<>());
    }
    if (expiries_.size() + lateExpiries_.size() > std::max<size_t>(65536, 4 * activeTrackers_)) CompactExpiries();
  }
  if (NextVisit % 100 == 0) PurgeVisitTrackers(time);
  return visit;
}

// Every entry whose time has expired goes; which goes first makes no difference.
void TLogAnalyzer::PurgeVisitTrackers(double time) {
  while (!expiries_.empty() && Expired(time, expiries_.front().LastTime)) {
    ExpireTracker(expiries_.front());
    expiries_.pop_front();
  }
  while (!lateExpiries_.empty() && Expired(time, lateExpiries_.front().LastTime)) {
    ExpireTracker(lateExpiries_.front());
    std::pop_heap(lateExpiries_.begin(), lateExpiries_.end(), std::greater<>());
    lateExpiries_.pop_back();
  }
}

void TLogAnalyzer::ExpireTracker(const TExpiry& expiry) {
  TVisitTracker& tracker = trackers_[HostPool.DenseId(expiry.Host)];
  // An entry whose tracker has moved on since is stale.
  if (tracker.Active && tracker.LastTime == expiry.LastTime) {
    tracker.Active = false;
    --activeTrackers_;
  }
}

// The trackers' memory goes too: the reports that follow a load have no use for it.
void TLogAnalyzer::ClearVisitTrackers() {
  trackers_.clear();
  trackers_.shrink_to_fit();
  expiries_.clear();
  expiries_.shrink_to_fit();
  lateExpiries_.clear();
  lateExpiries_.shrink_to_fit();
  activeTrackers_ = 0;
}

// Drops stale entries: one entry per open tracker remains, all in time order.
void TLogAnalyzer::CompactExpiries() {
  expiries_.clear();
  lateExpiries_.clear();
  const size_t homeSize = static_cast<size_t>(HostPool.HomeSize());
  for (size_t id = 0; id < trackers_.size(); ++id) {
    if (!trackers_[id].Active) continue;
    const int32_t host = id < homeSize ? static_cast<int32_t>(id) : -static_cast<int32_t>(id - homeSize + 1);
    expiries_.push_back({trackers_[id].LastTime, host});
  }
  std::stable_sort(expiries_.begin(), expiries_.end(),
                   [](const TExpiry& a, const TExpiry& b) { return a.LastTime < b.LastTime; });
}

}  // namespace tarnbeck
