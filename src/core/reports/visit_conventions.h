// What every report counts the same way: users of a group, time spent, entry and exit requests.
// The store is ordered by visit and by time within a visit, so each needs only the neighbours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/request_store.h"

namespace tarnbeck {

// The first request of its visit (the store's first request always is).
inline bool IsEntryRequest(const TLogRequestArray& requests, size_t i) {
  return i == 0 || requests[i - 1].Visit != requests[i].Visit;
}

// The last request of its visit (the store's last request always is).
inline bool IsExitRequest(const TLogRequestArray& requests, size_t i) {
  return i + 1 == requests.size() || requests[i + 1].Visit != requests[i].Visit;
}

// Days until the next request of the same visit; 0 for the last request of a visit.
inline double TimeSpent(const TLogRequestArray& requests, size_t i) {
  return IsExitRequest(requests, i) ? 0 : requests[i + 1].Time - requests[i].Time;
}

// Counts each visit once, into the group of its first counted request.
class TUserTracker {
 public:
  // True when the request's visit differs from the last one counted.
  bool NewUser(int32_t visit) {
    if (visit == last_) return false;
    last_ = visit;
    return true;
  }

 private:
  int32_t last_ = -1;
};

}  // namespace tarnbeck
