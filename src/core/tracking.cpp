#include "core/tracking.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/error.h"
#include "core/diverse.h"

namespace tarnbeck {
namespace {

constexpr int64_t kRunGapMs = 30 * 60 * 1000;

bool ContainsAny(std::string_view referrer, const std::vector<std::string>& sites) {
  for (const std::string& site : sites)
    if (FindSubString(site, referrer) > 0) return true;
  return false;
}

}  // namespace

void CountTrackHits(const TLogAnalyzer& analyzer, TTrackDataArray& sites) {
  for (TTrackData& site : sites) site.Count = 0;
  for (const TLogRequest& request : analyzer.Requests) {
    const std::string_view referrer = analyzer.ReferrerPool.Get(request.Referrer);
    for (TTrackData& site : sites)
      if (FindSubString(site.Text, referrer) > 0) ++site.Count;
  }
}

TParkedStoreHeader TLogAnalyzer::ParkedHeader(uint64_t recordCount) const {
  TParkedStoreHeader header;
  header.LoadId = LoadId;
  header.RecordCount = recordCount;
  const THashStringList* pools[] = {&HostPool, &UrlPool, &ReferrerPool, &UserPool, &AgentPool};
  for (size_t i = 0; i < std::size(pools); ++i) header.PoolSizes[i] = pools[i]->DenseCount();
  return header;
}

void TLogAnalyzer::SaveStore(const std::string& path) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw TarnbeckError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  // The record layout is fixed and little-endian (the store itself is that layout in memory).
  const TParkedStoreHeader header = ParkedHeader(Requests.size());
  file.write(reinterpret_cast<const char*>(&header), sizeof header);
  file.write(reinterpret_cast<const char*>(Requests.data()),
             static_cast<std::streamsize>(Requests.size() * sizeof(TLogRequest)));
  if (!file.flush()) throw TarnbeckError("Cannot write file \"" + path + "\".");
}

void TLogAnalyzer::LoadStore(const std::string& path, const std::vector<std::string>* trackSites) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw TarnbeckError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  const auto foreign = [&path] {
    return TarnbeckError("The file \"" + path + "\" does not belong to the loaded report.");
  };
  file.seekg(0, std::ios::end);
  const auto size = static_cast<uint64_t>(file.tellg());
  file.seekg(0);
  TParkedStoreHeader header;
  if (size < sizeof header || !file.read(reinterpret_cast<char*>(&header), sizeof header)) throw foreign();
  // The file must be this load's parking, whole: the records of another load would point into
  // pools they were not made with.
  const TParkedStoreHeader expected = ParkedHeader(header.RecordCount);
  if (std::memcmp(&header, &expected, sizeof header) != 0 ||
      size - sizeof header != header.RecordCount * sizeof(TLogRequest))
    throw foreign();
  const auto count = static_cast<size_t>(header.RecordCount);
  std::vector<TLogRequest> records(count);
  if (!file.read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(count * sizeof(TLogRequest))))
    throw TarnbeckError("Cannot read file \"" + path + "\".");
  for (const TLogRequest& record : records) {
    if (!HostPool.Valid(record.Host) || !UrlPool.Valid(record.Url) || !ReferrerPool.Valid(record.Referrer) ||
        !UserPool.Valid(record.User) || !AgentPool.Valid(record.Agent))
      throw foreign();
  }

  std::vector<TLogRequest> kept;
  if (trackSites == nullptr) {
    kept = std::move(records);
  } else {
    // Runs: a record whose referrer holds a tracked site, then the same host's records that follow
    // within 30 minutes of the one kept before. A run of a single record is dropped when visitors
    // with one hit are left out; the record that ended a run may start the next.
    size_t i = 0;
    while (i < records.size()) {
      if (!ContainsAny(ReferrerPool.Get(records[i].Referrer), *trackSites)) {
        ++i;
        continue;
      }
      const size_t runStart = kept.size();
      kept.push_back(records[i]);
      size_t j = i + 1;
      while (j < records.size() && records[j].Host == kept.back().Host &&
             SpanToMs(records[j].Time - kept.back().Time) <= kRunGapMs)
        kept.push_back(records[j++]);
      if (settings_.SkipSingleHitTracking && kept.size() - runStart == 1) kept.pop_back();
      i = j;
    }
  }

  Requests.Resize(0);
  Requests.Resize(kept.size());
  SharedResults.ByName.clear();
  if (!kept.empty()) std::memcpy(Requests.data(), kept.data(), kept.size() * sizeof(TLogRequest));
  RequestCount = Capacity = static_cast<int32_t>(kept.size());

  // Totals as a load computes them; the period's first and last time only move outward.
  ClearVisitTrackers();
  NextVisit = 0;
  TotalBytes = 0;
  NotModifiedCount = PartialCount = ClientErrorCount = 0;
  for (TLogRequest& request : Requests) {
    AddToTotals(request);
    request.Visit = AssignVisit(request.Host, request.Time);
  }
  ClearVisitTrackers();
}

}  // namespace tarnbeck
