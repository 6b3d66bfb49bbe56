// TLogAnalyzer: a loaded report. It owns the request store, the string pools, the host-name cache
// and the load totals, and reads log files into the store (parser, period, exclusion, filters,
// visit numbering). Report builders read it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/locale.h"
#include "core/classification_tables.h"
#include "core/hash_string_list.h"
#include "core/host_name_cache.h"
#include "core/log_filter.h"
#include "core/log_parser.h"
#include "core/log_request.h"
#include "core/request_store.h"

namespace tarnbeck {

class TLineReader;

// The head of a parked store file: which load the records belong to and how large its pools were.
struct TParkedStoreHeader {
  char Magic[8] = {'T', 'B', 'K', 'S', 'T', 'O', 'R', '1'};
  uint64_t LoadId = 0;
  uint64_t PoolSizes[5] = {};  // host, URL, referrer, user and agent texts
  uint64_t RecordCount = 0;
};

// The report period as the report definition holds it.
struct TReportPeriod {
  TDateSelection DateSelection = kDatesAll;
  double FromDate = 0;
  double ToDate = 0;
  int LastHoures = 0;
  int LastDays = 0;
};

// Where the loader reports its progress: at most 25 steps per file.
class TProgressSink {
 public:
  virtual ~TProgressSink() = default;
  virtual void SetMax(int max) = 0;
  virtual void SetPosition(int position) = 0;
};

enum TSortKey {
  kSortHost = 1,
  kSortUser = 3,
  kSortTime = 4,
  kSortUrl = 5,
  kSortStatus = 6,
  kSortBytes = 7,
  kSortReferrer = 8,
  kSortAgent = 9,
  kSortVisit = 10
};

// What the owner chooses for a load: the report's domain, default page, targets, period and
// filters and the program's time zone and tracking options.
struct TLoadSettings {
  int TimeZone = kTimeZoneFromFiles;  // hours added to the times written, or kTimeZoneFromFiles
  std::string Domain{};
  std::string DefaultPage{};
  std::string ReportTargets{};  // the report's target list, one per line
  bool SkipSingleHitTracking = true;
  TReportPeriod Period{};
  std::vector<TFilterData> ReportFilters{};  // the report's enabled filters, in table order
  // When set, used instead of "GlobalExclude.txt" (extensions without dot).
  std::optional<std::vector<std::string>> ExcludeOverride{};
  int StandardBiasMinutes = StandardTimeBiasMinutes();  // UTC minus local standard time, in minutes
};

class TLogAnalyzer {
 public:
  explicit TLogAnalyzer(std::string dataDir, TLoadSettings settings = {});
  TLogAnalyzer(const TLogAnalyzer&) = delete;
  TLogAnalyzer& operator=(const TLogAnalyzer&) = delete;

  const TLoadSettings& Settings() const { return settings_; }
  // Replaces the settings between loads; the next file loaded and the reports built afterwards
  // follow them.
  void Configure(TLoadSettings settings);

  // Loading.
  void Reset();
  // Reads one file into the store. A stop ends the body at the next line batch: the lines read so
  // far stay and Cancelled() tells (until the next file).
  void LoadFile(const std::string& path, uint8_t formatCode, std::stop_token stop = {});
  // Orders the store by visit and time. A stop that was asked for before it began does not stop it
  // (the lines read so far stay usable); one that comes while it runs ends it and empties the
  // store, since a half-ordered store would give wrong visits. False when it was stopped so.
  bool FinishLoad(std::stop_token stop = {});
  bool Cancelled() const { return cancelled_; }
  void MarkCancelled() { cancelled_ = true; }
  void BindProgress(TProgressSink* sink) { progress_ = sink; }
  int32_t AssignVisit(int32_t host, double time);
  void PurgeVisitTrackers(double time);
  void SortRequests(int first, int last, int key);

  // Parsing (the line is the store's scratch slot's source; it may be changed in place), by the
  // rules of the file being loaded: the line split (TSplitRules::Split), then PoolSplitLine.
  bool ParseLine(char* line, size_t length);
  // Pools the texts into the store's scratch slot; returns whether the line is kept.
  bool PoolSplitLine(const TSplitLine& split);
  // Reads ahead the pool memory a coming PoolSplitLine of the line will need: stage 0 the
  // buckets, stage 1 (later) the texts.
  void PrefetchSplitLine(const TSplitLine& split, int stage) const;
  double ParseLogDate(std::string_view field) const { return rules_.ParseDate(field); }
  // Reads a W3C file's header: the lines parsed afterwards are taken as that file's lines.
  void ReadW3CHeader(const std::string& path);
  std::string RebuildW3CLine(std::string_view line) const;
  const TW3CFieldMap& W3CFieldMap() const { return rules_.W3CFields; }

  // Tracking: the store written as raw records after a header, and read back whole or narrowed to
  // the runs that tracked referrers start. A file of another load, or a cut one, is refused.
  void SaveStore(const std::string& path) const;
  void LoadStore(const std::string& path, const std::vector<std::string>* trackSites);
  TParkedStoreHeader ParkedHeader(uint64_t recordCount) const;

  bool FilterMatches(const TFilterData& filter, const TLogRequest& request) const;
  std::string RequestFieldText(int column, size_t index, const Locale& locale = Locale::C()) const;
  // Gives the request's host the name in HostPool, so that every request of that host shows it.
  // Throws std::out_of_range for an index outside the store or a request without a host.
  void SetHostName(size_t requestIndex, std::string_view name);

  // The store and its pools.
  TLogRequestArray Requests;
  int32_t RequestCount = 0;
  int32_t Capacity = 0;
  THashStringList HostPool{8000};
  THashStringList UrlPool{500};
  THashStringList ReferrerPool{2000};
  THashStringList UserPool{25};
  THashStringList AgentPool{1000};
  THostNameCache HostNames;
  const std::string DataDir;  // with a trailing separator
  TClassificationTables Tables{DataDir};

  // Table matches of pooled texts, kept by the report builders while the store and the table stay
  // the same (emptied by Reset; see PoolMatch in core/reports/pool_memo.h). A cache: builders that
  // only read the analyzer fill it.
  struct TPoolMatches {
    uint32_t Version = 0;     // the table's version the values belong to
    std::vector<int> Values;  // by the text's dense pool number; -2 not matched yet
  };
  mutable TPoolMatches SearchMatches;  // the search engine of each referrer
  mutable TPoolMatches TargetMatches;  // the target of each URL

  // Results several reports work out alike, by name (see SharedResult in
  // core/reports/shared_results.h). Emptied whenever the store changes. A cache like the matches.
  struct TSharedResult {
    std::mutex Lock;       // held while the result is worked out: one compute, other names go on meanwhile
    std::string MadeFrom;  // the settings and table versions the result was worked out from
    std::shared_ptr<const void> Result;
  };
  struct TSharedResults {
    std::mutex Lock;                              // guards ByName only: reports of two threads may ask at once
    std::map<std::string, TSharedResult> ByName;  // a map: an entry stays put while others are added
  };
  mutable TSharedResults SharedResults;

  // Load totals.
  double FirstTime = kNoFirstTime;
  double LastTime = 0;
  double TotalBytes = 0;
  int32_t NotModifiedCount = 0;
  int32_t PartialCount = 0;
  int32_t ClientErrorCount = 0;
  int32_t NextVisit = 0;
  int32_t MaxFilterRows = 1000;
  // Lines of the files' bodies read (blank lines and W3C directives not counted) and those left out,
  // by reason (TLineSkip; kLineKept stays 0): read = stored + left out.
  int64_t LinesRead = 0;
  std::array<int64_t, kLineSkipReasons> SkippedLines{};
  // The first lines left out for each reason, in reading order, for a reader who wonders why.
  struct TSkippedLine {
    TLineSkip Reason;
    std::string Text;  // cut at kSkippedSampleBytes
  };
  static constexpr int64_t kSkippedSamplesPerReason = 3;
  static constexpr size_t kSkippedSampleBytes = 300;
  std::vector<TSkippedLine> SkippedSamples;
  // Lines stored with a byte count above kMostRequestBytes, which the record holds cut to it, and
  // the first of them (cut at kSkippedSampleBytes).
  int64_t BytesCutLines = 0;
  std::vector<std::string> BytesCutSamples;
  uint64_t LoadId = 0;  // new for every load, so that files of one load are known as its own

 private:
  struct TVisitTracker {
    int32_t Visit = 0;
    double LastTime = 0;
    bool Active = false;
  };
  struct TExpiry {
    double LastTime;
    int32_t Host;
    bool operator>(const TExpiry& other) const { return LastTime > other.LastTime; }
  };

  void CommitRequest();
  // Adds the request to the load totals: first and last time, bytes and the status counters.
  void AddToTotals(const TLogRequest& request);
  // Commits the scratch slot's request when every filter lets it through; false when one did not.
  bool CommitFiltered(const std::vector<TFilterData>& filters);
  void CountSkipped(TLineSkip reason, std::string_view line);
  void CountBytesCut(std::string_view line);
  void LastLinePass(TLineReader& reader);
  void LoadExcludeList();
  void EnsureCapacity(int32_t capacity);
  void ClearVisitTrackers();
  void CompactExpiries();
  void ExpireTracker(const TExpiry& expiry);

  TLoadSettings settings_;
  // The settings' time zone and default page and the period, format and exclusion list of the
  // file being loaded.
  TSplitRules rules_;
  std::string w3cLine_;  // reused buffer of the rebuilt W3C line
  // Visit trackers, found by the host's dense pool number. Each move of a tracker leaves an expiry
  // entry: in time order while the log runs forward, in a min-heap for the few lines out of order.
  // A purge takes the expired entries of both (stale ones are skipped), so it only touches
  // trackers that really expire.
  std::vector<TVisitTracker> trackers_;
  std::deque<TExpiry> expiries_;
  std::vector<TExpiry> lateExpiries_;
  size_t activeTrackers_ = 0;
  bool cancelled_ = false;
  TProgressSink* progress_ = nullptr;
};

}  // namespace tarnbeck
