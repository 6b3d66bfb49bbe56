/*
 * Turns the stored requests into referrer reports along two routes that share one test of which
 * referrers count. The first walks the store visit by visit and credits a visit's referrals and
 * target requests to its first counted referrer; the referrer report groups these entries into
 * rows, and the target hits are gathered while the walk runs. The second looks at every request on
 * its own and counts its referrer under the page or target it asked for, then draws a heading row
 * per group. The walk takes a visit to be a run of neighbouring requests.
 */
#include "core/reports/referrer_reports.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/diverse.h"
#include "core/reports/pool_memo.h"
#include "core/reports/referrer_groups.h"
#include "core/reports/search_phrases.h"
#include "core/reports/shared_results.h"

namespace tarnbeck {
namespace {

// What one visit contributes to the referrer reports, whichever referrers its later requests
// carry.
struct TReferral {
  size_t Request;  // the visit's first counted referral
  // Requests of the visit with a counted referrer, the first one included.
  int32_t Hits = 0;
  // Target requests from the entry on; earlier ones in the visit are not credited to the referrer.
  int32_t Targets = 0;
};

// Whether a referrer counts: external (the report's domain is not in it) and, when search engines
// are left out, no search-engine referral. Decided once per distinct referrer.
auto CountedReferrer(const TLogAnalyzer& analyzer, bool excludeSearch) {
  // An empty referrer is never external; a search result below 1 means that the domain does not
  // occur in the text.
  auto external = MakePoolMemo<uint8_t>(analyzer.ReferrerPool, [&analyzer](std::string_view text) -> uint8_t {
    return !text.empty() && FindSubString(analyzer.Settings().Domain, text) < 1;
  });
  // The lambda owns its memo and fills it as it is asked, hence mutable. The domain test comes
  // first, so an internal referrer never reaches the search-engine lookup.
  return [&analyzer, excludeSearch, external](int32_t referrer) mutable {
    if (!external(referrer)) return false;
    return !excludeSearch || SearchEngineOfReferrer(analyzer, referrer) < 0;
  };
}

// The referrers' places in text order, by dense pool number, for sorting by text with
// number comparisons; equal texts share a place.
std::vector<uint32_t> TextOrder(const THashStringList& pool, const std::vector<int32_t>& referrers) {
  // Pairs sort by text and then by pool index, which puts equal texts side by side for the
  // numbering below: "a", "a", "b" get the places 0, 0, 1.
  std::vector<std::pair<std::string_view, int32_t>> texts;
  texts.reserve(referrers.size());
  for (const int32_t referrer : referrers) texts.emplace_back(pool.Get(referrer), referrer);
  std::sort(texts.begin(), texts.end());
  // Referrers that were not passed in keep place 0, the same as the first text, so only look up
  // those that were.
  std::vector<uint32_t> place(pool.DenseCount(), 0);
  uint32_t current = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0 && texts[i].first != texts[i - 1].first) ++current;
    place[pool.DenseId(texts[i].second)] = current;
  }
  return place;
}

// The referral walk: per visit one entry, made at its first counted referral; onTarget sees every
// target request from the entry on with the entry's request. The caller loads the search engines.
std::vector<TReferral> WalkReferrals(const TLogAnalyzer& analyzer, bool excludeSearch,
                                     const std::function<void(size_t entryRequest, int target)>& onTarget) {
  auto counted = CountedReferrer(analyzer, excludeSearch);
  const TLogRequestArray& requests = analyzer.Requests;
  std::vector<TReferral> entries;
  for (size_t i = 0; i < requests.size();) {
    // A partial answer (206) or a request without a referrer cannot start the scan of a visit.
    if (requests[i].Status == 206 || requests[i].Referrer == 0) {
      ++i;
      continue;
    }
    const int32_t visit = requests[i].Visit;
    bool hasEntry = false;
    size_t j = i;
    // Takes the rest of the visit in one go, and the outer loop resumes behind it. Were a visit's
    // requests scattered, each run could make an entry of its own and the visit would count as
    // several users.
    for (; j < requests.size() && requests[j].Visit == visit; ++j) {
      const TLogRequest& request = requests[j];
      if (request.Referrer != 0 && counted(request.Referrer)) {
        // Later referrals only raise Hits. A visit with referrer A, then none, then B on a target
        // request gives one entry under A with Hits 2 and Targets 1, if A and B both count.
        if (!hasEntry) entries.push_back({j});
        hasEntry = true;
        ++entries.back().Hits;
      }
      // Leaving out 206 keeps a target fetched in pieces from counting once per piece.
      if (!hasEntry || request.Status == 206) continue;
      const int target = TargetOfUrl(analyzer, request.Url);
      if (target < 0) continue;
      ++entries.back().Targets;
      if (onTarget) onTarget(entries.back().Request, target);
    }
    i = j;
  }
  // Each distinct referrer once, then the entries in the text order of their referrers.
  std::vector<int32_t> referrers;
  std::vector<uint8_t> seen(analyzer.ReferrerPool.DenseCount(), 0);
  for (const TReferral& entry : entries) {
    const int32_t referrer = requests[entry.Request].Referrer;
    if (!std::exchange(seen[analyzer.ReferrerPool.DenseId(referrer)], 1)) referrers.push_back(referrer);
  }
  const std::vector<uint32_t> place = TextOrder(analyzer.ReferrerPool, referrers);
  const auto placeOf = [&](const TReferral& entry) {
    return place[analyzer.ReferrerPool.DenseId(requests[entry.Request].Referrer)];
  };
  // Being stable, the sort leaves visits with the same referrer text in store order. The callbacks
  // have already run by now, in store order.
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const TReferral& a, const TReferral& b) { return placeOf(a) < placeOf(b); });
  return entries;
}

// The walk without a target callback, worked out once for the referrer reports that share it.
std::shared_ptr<const std::vector<TReferral>> SharedReferralWalk(const TLogAnalyzer& analyzer, bool excludeSearch) {
  // Names what the walk depends on besides the requests: anything new that changes its outcome
  // must be added here. The domain stands last, so no character in it can blur the numbers before
  // it.
  const std::string madeFrom = std::to_string(excludeSearch) + " " +
                               std::to_string(analyzer.Tables.SearchEnginesVersion) + " " +
                               std::to_string(analyzer.Tables.TargetsVersion) + " " + analyzer.Settings().Domain;
  return SharedResult<std::vector<TReferral>>(analyzer, "referral walk", madeFrom,
                                              [&] { return WalkReferrals(analyzer, excludeSearch, nullptr); });
}

std::string ReferrerKey(std::string_view referrer, TReferrerMode mode) {
  if (mode == kReferrerUrls) return std::string(referrer);
  if (mode == kReferrerPages) {
    // The characters are tried in this order, and the first one that occurs at all sets the cut:
    // "/a.htm?b=1" becomes "/a.htm" by its "?", before "=" is looked at.
    for (const char c : {'?', '#', '=', '&'}) {
      const size_t at = referrer.find(c);
      if (at != std::string_view::npos) return std::string(referrer.substr(0, at));
    }
    return std::string(referrer);
  }
  // The host: after the "//" of a scheme, up to the next "/".
  const int second = CharPosNth('/', 2, referrer);
  const int third = CharPosNth('/', 3, referrer);
  size_t start = 0;
  if (second >= 2 && referrer[static_cast<size_t>(second - 2)] == '/') start = static_cast<size_t>(second);
  const size_t end = third > 0 ? static_cast<size_t>(third - 1) : referrer.size();
  return std::string(referrer.substr(start, end > start ? end - start : 0));
}

// The grid's text of each referrer, kept once however many groups list it.
auto ReferrerTexts(const TLogAnalyzer& analyzer, TVrTree& grid) {
  // The memo refers to both the pool and the grid, so it must not outlive either.
  return MakePoolMemo<TVrCellText>(analyzer.ReferrerPool,
                                   [&grid](std::string_view text) { return grid.KeepText(text); });
}
using TReferrerTexts = decltype(ReferrerTexts(std::declval<const TLogAnalyzer&>(), std::declval<TVrTree&>()));

// A heading row per group with the sum of its referrer counts, a sub-row per referrer.
void AddReferrerGroup(TVrTree& grid, const std::string& label, std::span<const TReferrerCount> referrers,
                      TReferrerTexts& texts, bool markEmpty) {
  TVrRow& group = grid.Rows().Add();
  group.SetText(kReferringGroup, label);
  group.Heading = 1;
  int32_t sum = 0;
  for (const auto& [referrer, count] : referrers) {
    TVrRow& row = grid.Rows().AddChild(group);
    row.SetText(kReferringReferrer, texts(referrer));
    row.SetInteger(kReferringHits, count);
    sum += count;
  }
  // The heading is filled in after its sub-rows, when the sum is known, so the group reference has
  // to stay valid while children are added.
  group.SetInteger(kReferringHits, sum);
  if (markEmpty && sum < 1) group.SetText(kReferringReferrer, "[No referrer]");
  group.SetCellFormat(-1, 0);
  group.Expanded = true;
}

}  // namespace

// Works the walk out ahead of the report; the result itself is dropped here.
void ShareReferralWalk(const TLogAnalyzer& analyzer, bool excludeSearch) {
  SharedReferralWalk(analyzer, excludeSearch);
}

void BuildReferrerReport(const TLogAnalyzer& analyzer, TVrTree& grid, TReferrerMode mode, bool excludeSearch) {
  const std::shared_ptr<const std::vector<TReferral>> entries = SharedReferralWalk(analyzer, excludeSearch);
  std::unordered_map<std::string, int> rowOf;  // first-column text to row, beside the grid
  for (const TReferral& entry : *entries) {
    const std::string key = ReferrerKey(analyzer.ReferrerPool.Get(analyzer.Requests[entry.Request].Referrer), mode);
    // The count is read before the row is added, which makes it the new row's index. Rows thus
    // follow the text order of the full referrers, not of the shortened keys.
    const auto [it, added] = rowOf.try_emplace(key, grid.Rows().Count());
    if (added) grid.Rows().Add().SetText(kReferralLabel, key);
    TVrRow& row = grid.Rows().Items(it->second);
    row.SetInteger(kReferralHits, row.GetInteger(kReferralHits) + entry.Hits);
    // An entry stands for one visit, so two visits with 3 and 1 referrals under the same key show
    // 4 hits and 2 users.
    row.SetInteger(kReferralUsers, row.GetInteger(kReferralUsers) + 1);
    row.SetInteger(kReferralTargets, row.GetInteger(kReferralTargets) + entry.Targets);
  }
}

std::vector<std::pair<std::string, int32_t>> BuildTargetHits(TLogAnalyzer& analyzer, const std::string& referrerText,
                                                             bool excludeSearch) {
  std::vector<std::pair<std::string, int32_t>> targets;
  std::unordered_map<std::string, size_t> positionOf;  // names compared without regard to case
  analyzer.Tables.LoadSearchEngines();
  // Only the callback's effect is wanted; the returned entries are ignored. Targets therefore come
  // in the order they were first hit.
  WalkReferrals(analyzer, excludeSearch, [&](size_t entryRequest, int target) {
    const std::string_view referrer = analyzer.ReferrerPool.Get(analyzer.Requests[entryRequest].Referrer);
    // The referrer compared is the one that opened the visit's entry, not that of the target
    // request.
    if (FindSubString(referrerText, referrer) < 1) return;
    const std::string& name = analyzer.Tables.Targets[static_cast<size_t>(target)].Path;
    // Names that differ only in case share one count, shown in the spelling met first.
    const auto [it, added] = positionOf.try_emplace(LowerCase(name), targets.size());
    if (added) targets.push_back({name, 0});
    ++targets[it->second].second;
  });
  return targets;
}

// Unlike the walk, this counts each request under its own referrer, so one visit can add to
// several pages and referrers.
void BuildPageReferring(const TLogAnalyzer& analyzer, TVrTree& grid, bool excludeSearch) {
  auto counted = CountedReferrer(analyzer, excludeSearch);
  TReferrerGroups pages;
  for (const TLogRequest& request : analyzer.Requests)
    if (request.Referrer != 0 && counted(request.Referrer)) pages.Count(request.Url, request.Referrer);
  pages.Finish();
  TReferrerTexts texts = ReferrerTexts(analyzer, grid);
  for (const int32_t page : pages.Keys()) {
    const std::string_view url = analyzer.UrlPool.Get(page);
    AddReferrerGroup(grid, url == "/" ? "[homepage]" : std::string(url), pages.Referrers(page), texts, false);
  }
}

void BuildTargetReferring(const TLogAnalyzer& analyzer, TVrTree& grid) {
  // Search-engine referrals count here, so this report does not consult the search engines.
  auto external = CountedReferrer(analyzer, false);
  TReferrerGroups targets;
  for (const TLogRequest& request : analyzer.Requests) {
    if (request.Referrer == 0 || !external(request.Referrer)) continue;
    const int target = TargetOfUrl(analyzer, request.Url);
    if (target >= 0) targets.Count(target, request.Referrer);
  }
  targets.Finish();
  TReferrerTexts texts = ReferrerTexts(analyzer, grid);
  // Runs over the table instead of the counted keys, so a target nobody was referred to still gets
  // its heading. The keys are indexes into this table, so it must not change between counting and
  // drawing.
  for (size_t i = 0; i < analyzer.Tables.Targets.size(); ++i) {
    const std::string& name = analyzer.Tables.Targets[i].Path;
    AddReferrerGroup(grid, name == "/" ? "[homepage]" : name, targets.Referrers(static_cast<int32_t>(i)), texts, true);
  }
}

}  // namespace tarnbeck
