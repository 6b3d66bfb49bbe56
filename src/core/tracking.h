// Tracking: following the visitors that came from chosen referring sites. The full store is parked
// in a file while the store holds only the tracked visitors.
#pragma once

#include <string>
#include <vector>

#include "core/analyze_log.h"

namespace tarnbeck {

struct TTrackData {
  std::string Text;
  int32_t Count = 0;
};
using TTrackDataArray = std::vector<TTrackData>;

// Counts, per site, the requests whose referrer contains the site's text.
void CountTrackHits(const TLogAnalyzer& analyzer, TTrackDataArray& sites);

}  // namespace tarnbeck
