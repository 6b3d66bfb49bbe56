/*
 * Saves the analyzer's full store to a temporary file, loads it back narrowed to chosen sites, and
 * later loads the same file without a filter to restore it. The parked file doubles as the state:
 * while it exists, tracking is on. The free functions decode a track memo into flagged entries,
 * and the edit encodes the changed entries into a new memo.
 */
#include "app/tracking_switch.h"

#include <algorithm>

#include "base/error.h"
#include "core/tracking.h"
#include "store/memo_codec.h"

namespace tarnbeck {

void TTrackingSwitch::Activate(const std::vector<std::string>& sites) {
  if (!parked_) {
    TTempFile& parked = parked_.emplace(analyzer_.DataDir, "loglines");
    try {
      analyzer_.SaveStore(parked.Path());
    } catch (...) {
      // An empty parked_ has to mean a whole store. Left set after a failed save, it would make
      // Active() true and let a later load read an incomplete file.
      parked_.reset();
      throw;
    }
  }
  // Loads from the parked file, not from the narrowed store, so a second call with other sites
  // finds visitors the first one dropped.
  analyzer_.LoadStore(parked_->Path(), &sites);
}

void TTrackingSwitch::Deactivate() {
  if (!parked_) return;
  analyzer_.LoadStore(parked_->Path(), nullptr);
  // Comes after the load: if that throws, the file stays and Deactivate can be called again.
  parked_.reset();
}

std::vector<int32_t> TrackSiteCounts(const TLogAnalyzer& analyzer, const std::string& trackMemo) {
  TTrackDataArray sites;
  for (const TFlaggedEntry& site : ReadFlaggedMemo(trackMemo)) sites.push_back({site.Text, 0});
  CountTrackHits(analyzer, sites);
  std::vector<int32_t> counts;
  for (const TTrackData& site : sites) counts.push_back(site.Count);
  return counts;
}

std::vector<std::string> TickedTrackSites(const std::string& trackMemo) {
  std::vector<std::string> sites;
  for (const TFlaggedEntry& site : ReadFlaggedMemo(trackMemo))
    if (site.Active) sites.push_back(site.Text);
  return sites;
}

std::string EditTrackList(const std::string& trackMemo, const TTrackListEdit& edit) {
  std::vector<TFlaggedEntry> sites = ReadFlaggedMemo(trackMemo);
  const std::string& newText = edit.Kind == TTrackEdit::Add ? edit.Site : edit.NewText;
  if ((edit.Kind == TTrackEdit::Add || edit.Kind == TTrackEdit::Rename) && newText.empty())
    throw TarnbeckError("A tracked site needs a text.");
  if (edit.Kind == TTrackEdit::Add) {
    sites.push_back({false, edit.Site});
    return WriteFlaggedMemo(sites);
  }
  // With duplicate texts the first entry in the list is the one changed.
  const auto found =
      std::find_if(sites.begin(), sites.end(), [&](const TFlaggedEntry& entry) { return entry.Text == edit.Site; });
  if (found == sites.end()) throw TarnbeckError("The report tracks no site \"" + edit.Site + "\".");
  if (edit.Kind == TTrackEdit::Remove)
    sites.erase(found);
  else if (edit.Kind == TTrackEdit::Rename)
    found->Text = edit.NewText;
  else
    found->Active = edit.Kind == TTrackEdit::Tick;
  return WriteFlaggedMemo(sites);
}

}  // namespace tarnbeck
