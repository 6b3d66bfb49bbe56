#include "core/reports/search_reports.h"

#include <memory>
#include <string>
#include <vector>

#include "core/diverse.h"
#include "core/reports/counted_list.h"
#include "core/reports/pool_memo.h"
#include "core/reports/search_phrases.h"
#include "core/reports/shared_results.h"
#include "core/reports/visit_conventions.h"

namespace tarnbeck {
namespace {

// Counted texts in order of first occurrence, each with the targets its searchers reached.
class THitList {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // Returns the text's position, or kNone for an empty text (which is not counted).
  size_t Count(const std::string& text) {
    if (text.empty()) return kNone;
    ++total_;
    last_ = texts_.Add(text);
    if (last_ == targets_.size()) targets_.push_back(0);
    return last_;
  }
  void CountAt(size_t position) {
    ++total_;
    texts_.AddAt(position);
    last_ = position;
  }
  void AddTarget() {
    if (last_ != kNone) ++targets_[last_];
  }
  const auto& Entries() const { return texts_.Entries(); }
  int32_t Targets(size_t i) const { return targets_[i]; }
  double Total() const { return total_; }

 private:
  TCountedList<std::string> texts_;
  std::vector<int32_t> targets_;
  size_t last_ = kNone;
  double total_ = 0;
};

// The search walk: in store order, the referrer of each request a search engine referred (never
// 0), and a 0 for each later request of that visit that reached a target (answered below 400, not
// partial content). Every search report reads the same walk.
std::vector<int32_t> WalkSearches(const TLogAnalyzer& analyzer) {
  std::vector<int32_t> walk;
  int32_t searchVisit = -1;
  for (const TLogRequest& request : analyzer.Requests) {
    if (SearchEngineOfReferrer(analyzer, request.Referrer) >= 0) {
      searchVisit = request.Visit;
      walk.push_back(request.Referrer);
    }
    if (request.Visit == searchVisit && request.Status < 400 && request.Status != 206 &&
        TargetOfUrl(analyzer, request.Url) >= 0)
      walk.push_back(0);
  }
  return walk;
}

static_assert(kPhraseEngineCount == kSearchCount + 1 && kPhraseEngineTarget == kSearchTarget + 1,
              "the phrases per engine report shifts the shared columns by one");

// The search walk, worked out once for every search report.
std::shared_ptr<const std::vector<int32_t>> SharedSearchWalk(const TLogAnalyzer& analyzer) {
  const TClassificationTables& tables = analyzer.Tables;
  const std::string madeFrom =
      std::to_string(tables.SearchEnginesVersion) + " " + std::to_string(tables.TargetsVersion);
  return SharedResult<std::vector<int32_t>>(analyzer, "search walk", madeFrom, [&] { return WalkSearches(analyzer); });
}

}  // namespace

void ShareSearchWalk(const TLogAnalyzer& analyzer) { SharedSearchWalk(analyzer); }

void BuildSearchReport(const TLogAnalyzer& analyzer, TVrTree& grid, TSearchReportMode mode) {
  const std::shared_ptr<const std::vector<int32_t>> walk = SharedSearchWalk(analyzer);
  const TClassificationTables& tables = analyzer.Tables;
  THitList hits;
  // The texts a referrer counts are worked out at its first occurrence; later ones count the same
  // list positions again.
  std::vector<std::vector<size_t>> positionsOf(analyzer.ReferrerPool.DenseCount());
  std::vector<uint8_t> known(analyzer.ReferrerPool.DenseCount(), 0);
  const auto countTexts = [&](const std::vector<std::string>& texts, std::vector<size_t>& positions) {
    for (const std::string& text : texts) {
      const size_t position = hits.Count(text);
      if (position != THitList::kNone) positions.push_back(position);
    }
  };
  for (const int32_t referrerIndex : *walk) {
    if (referrerIndex == 0) {
      hits.AddTarget();
      continue;
    }
    const size_t id = analyzer.ReferrerPool.DenseId(referrerIndex);
    if (known[id]) {
      for (const size_t position : positionsOf[id]) hits.CountAt(position);
      continue;
    }
    known[id] = 1;
    const TSearchEngine& found =
        tables.SearchEngines[static_cast<size_t>(SearchEngineOfReferrer(analyzer, referrerIndex))];
    const std::string_view referrer = analyzer.ReferrerPool.Get(referrerIndex);
    switch (mode) {
      case kSearchEngines:
        countTexts({found.Name}, positionsOf[id]);
        break;
      case kSearchPhrasesPerEngine:
        countTexts({found.Name + ":" + ExtractSearchPhrase(found, referrer)}, positionsOf[id]);
        break;
      case kSearchPhrases:
        countTexts({ExtractSearchPhrase(found, referrer)}, positionsOf[id]);
        break;
      case kSearchKeywords:
        countTexts(SplitKeywords(ExtractSearchPhrase(found, referrer)), positionsOf[id]);
        break;
    }
  }

  for (size_t i = 0; i < hits.Entries().size(); ++i) {
    const auto& entry = hits.Entries()[i];
    TVrRow& row = grid.Rows().Add();
    // The phrases per engine report has the engine in front of the columns the others share.
    int shift = 0;
    if (mode == kSearchPhrasesPerEngine) {
      const size_t colon = entry.Value.find(':');
      row.SetText(kPhraseEngine, entry.Value.substr(0, colon));
      row.SetText(kPhraseEnginePhrase, colon == std::string::npos ? "" : entry.Value.substr(colon + 1));
      shift = kPhraseEngineCount - static_cast<int>(kSearchCount);
    } else {
      row.SetText(kSearchLabel, entry.Value);
    }
    row.SetInteger(kSearchCount + shift, entry.Count);
    row.SetFloat(kSearchCountPercent + shift, SafeDiv(entry.Count, hits.Total()));
    row.SetInteger(kSearchTarget + shift, hits.Targets(i));
  }
}

void BuildSpiderReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  const TClassificationTables& tables = analyzer.Tables;
  auto spiderOf =
      MakePoolMemo<int>(analyzer.AgentPool, [&tables](std::string_view agent) { return tables.FindSpider(agent); });
  std::vector<int32_t> hits(tables.Spiders.size(), 0);
  std::vector<int32_t> occasions(tables.Spiders.size(), 0);
  TUserTracker visits;  // moved by spider requests only
  for (const TLogRequest& request : analyzer.Requests) {
    const int spider = spiderOf(request.Agent);
    if (spider < 0) continue;
    ++hits[static_cast<size_t>(spider)];
    if (visits.NewUser(request.Visit)) ++occasions[static_cast<size_t>(spider)];
  }
  for (size_t i = 0; i < hits.size(); ++i) {
    if (hits[i] == 0) continue;
    TVrRow& row = grid.Rows().Add();
    row.SetText(kSpiderName, tables.Spiders[i].Name);
    row.SetInteger(kSpiderHits, hits[i]);
    row.SetInteger(kSpiderOccasions, occasions[i]);
  }
}

}  // namespace tarnbeck
