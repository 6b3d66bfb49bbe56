// Tracking: the store narrowed to the visitors who came from the ticked referring sites, and back.
// While tracking is on, the full store waits in a temporary file of this process; the file goes
// when tracking ends or the switch is destroyed. Editing the track list of a report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/temp_file.h"
#include "core/analyze_log.h"

namespace tarnbeck {

class TTrackingSwitch {
 public:
  explicit TTrackingSwitch(TLogAnalyzer& analyzer) : analyzer_(analyzer) {}
  TTrackingSwitch(const TTrackingSwitch&) = delete;
  TTrackingSwitch& operator=(const TTrackingSwitch&) = delete;

  bool Active() const { return parked_.has_value(); }
  // Parks the full store and keeps only the tracked visitors of sites. When tracking is on
  // already, it narrows the full store again.
  void Activate(const std::vector<std::string>& sites);
  // Brings the full store back; nothing when tracking is off.
  void Deactivate();

 private:
  TLogAnalyzer& analyzer_;
  std::optional<TTempFile> parked_;
};

// The referral count of every site of a report's track list, ticked or not, in list order.
std::vector<int32_t> TrackSiteCounts(const TLogAnalyzer& analyzer, const std::string& trackMemo);

// The ticked sites of a report's track list.
std::vector<std::string> TickedTrackSites(const std::string& trackMemo);

enum class TTrackEdit { Add, Remove, Tick, Untick, Rename };
// One change of a track list: the site it is about and, to rename it, the site's new text. A face
// stores its edits one by one into the stored list as it is then, so that sites another program
// added or changed meanwhile stay.
struct TTrackListEdit {
  TTrackEdit Kind;
  std::string Site;
  std::string NewText = {};
};
// The track list with one site added (unticked, at the end), removed, ticked, unticked or renamed
// (in its place, its tick kept). Throws TarnbeckError for an empty site text and for a site the list
// does not hold.
std::string EditTrackList(const std::string& trackMemo, const TTrackListEdit& edit);

}  // namespace tarnbeck
