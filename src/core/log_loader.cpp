// Loading one log file into the request store, and the store's reset.
#include <atomic>
#include <filesystem>
#include <random>

#include "base/error.h"
#include "core/analyze_log.h"
#include "core/line_reader.h"
#include "core/line_splitter.h"

namespace tarnbeck {
namespace {

constexpr int kProgressSteps = 25;
constexpr uint64_t kTailBytes = 8000;
constexpr size_t kPrefetchLines = 4;

uint64_t NewLoadId() {
  static std::atomic<uint64_t> next{std::random_device{}() * 0x9E3779B97F4A7C15ull};
  return ++next;
}

}  // namespace

void TLogAnalyzer::Reset() {
  Requests.Resize(0);
  Capacity = RequestCount = 0;
  excludeList_.clear();
  UrlPool.Clear();
  ReferrerPool.Clear();
  SearchMatches = {};
  TargetMatches = {};
  SharedResults.ByName.clear();
  UserPool.Clear();
  AgentPool.Clear();
  FirstTime = kNoFirstTime;
  LastTime = 0;
  MaxFilterRows = 1000;
  ClearVisitTrackers();
  NextVisit = 0;
  cancelled_ = false;
  LoadId = NewLoadId();
  TotalBytes = 0;
  NotModifiedCount = PartialCount = ClientErrorCount = 0;
}

void TLogAnalyzer::EnsureCapacity(int32_t capacity) {
  Capacity = capacity;
  Requests.Resize(static_cast<size_t>(Capacity));
}

void TLogAnalyzer::CommitRequest() {
  const TLogRequest& request = Requests[static_cast<size_t>(RequestCount)];
  if (request.Time > 0 && request.Time < FirstTime) FirstTime = request.Time;
  if (request.Time > LastTime) LastTime = request.Time;
  TotalBytes += request.Bytes;
  if (request.Status == 304)
    ++NotModifiedCount;
  else if (request.Status == 206)
    ++PartialCount;
  else if (request.Status >= 400 && request.Status <= 499)
    ++ClientErrorCount;
  const int32_t visit = AssignVisit(request.Host, request.Time);
  Requests[static_cast<size_t>(RequestCount)].Visit = visit;
  if (++RequestCount >= Capacity) EnsureCapacity(Capacity + 20000);
}

void TLogAnalyzer::CommitFiltered(const std::vector<TFilterData>& filters) {
  const TLogRequest& request = Requests[static_cast<size_t>(RequestCount)];
  for (const TFilterData& filter : filters)
    if (!FilterMatches(filter, request)) return;
  CommitRequest();
}

void TLogAnalyzer::LoadExcludeList() {
  excludeList_.clear();
  if (ExcludeOverrideSet) {
    for (const std::string& extension : ExcludeOverride)
      if (!extension.empty()) excludeList_.push_back({StrHash16(extension), extension});
    return;
  }
  const std::string path = DataDir + "GlobalExclude.txt";
  if (!std::filesystem::is_regular_file(path)) return;
  TLineReader reader(path);
  char* line;
  size_t length;
  while (reader.Next(line, length))
    if (length > 0) excludeList_.push_back({StrHash16({line, length}), std::string(line, length)});
}

// Parses the newest line of the file before the body is read, so that a last-hours or last-days
// period can count back from it. The tail is read on its own (for W3C logs independently of the
// header); blank lines and W3C directives at the end are passed over.
void TLogAnalyzer::LastLinePass(TLineReader& reader) {
  const uint64_t size = reader.FileSize();
  const uint64_t tailStart = size > kTailBytes ? size - kTailBytes : 0;
  reader.Seek(tailStart);
  std::string candidate;
  bool found = false;
  int lines = 0;
  char* line;
  size_t length;
  while (reader.Next(line, length)) {
    const bool mayBeCut = lines++ == 0 && tailStart > 0;
    if (length == 0 || mayBeCut || (FormatCode == kFormatW3C && line[0] == '#')) continue;
    candidate.assign(line, length);
    found = true;
  }
  if (lines < 2 || !found) return;

  if (FormatCode == kFormatW3C) {
    RebuildW3CLineInto(candidate, w3cLine_);
    candidate = w3cLine_;
  }
  ParseLine(candidate.data(), candidate.size());
  const double time = Requests[static_cast<size_t>(RequestCount)].Time;
  if (time > LastTime) LastTime = time;

  DateSelection = Period.DateSelection;
  FromDate = WholeDays(Period.FromDate);
  ToDate = WholeDays(Period.ToDate);
  PeriodStart = DateSelection == 3 ? LastTime - Period.LastDays : LastTime - Period.LastHoures / 24.0;
  PurgeVisitTrackers(10000000.0);
}

void TLogAnalyzer::LoadFile(const std::string& path, uint8_t formatCode, std::stop_token stop) {
  FormatCode = formatCode;
  HostNames.Read(DataDir + kHostNameCacheFile, Today());
  excludeList_.clear();
  FromDate = ToDate = 0;
  cancelled_ = false;

  TLineReader reader(path);
  const uint64_t step = reader.FileSize() / kProgressSteps;
  uint64_t nextMark = step;
  int bar = 0;
  if (progress_ != nullptr) {
    progress_->SetMax(kProgressSteps);
    progress_->SetPosition(0);
  }

  EnsureCapacity(Capacity + 100);
  DateSelection = 0;
  if (FormatCode == kFormatW3C) ReadW3CHeader(path);

  // Whatever leaves the body, the store ends trimmed to its requests.
  struct TrimOnExit {
    TLogAnalyzer& self;
    ~TrimOnExit() {
      self.Capacity = self.RequestCount;
      self.Requests.Resize(static_cast<size_t>(self.RequestCount));
      self.excludeList_.clear();
    }
  } trim{*this};

  LastLinePass(reader);
  LoadExcludeList();
  std::vector<TFilterData> filters = ReportFilters;
  for (TFilterData& filter : filters) PrepareFilter(filter);

  reader.Seek(0);
  rootTarget_.assign("/").append(DefaultPage);
  TLineSplitter splitter(*this, reader, rootTarget_);
  while (const TSplitBatch* batch = splitter.Next()) {
    const size_t count = batch->Lines.size();
    for (size_t i = 0; i < count; ++i) {
      // The pools' memory for lines a little ahead is read while this one is pooled.
      if (i + 2 * kPrefetchLines < count) PrefetchSplitLine(batch->Lines[i + 2 * kPrefetchLines], 0);
      if (i + kPrefetchLines < count) PrefetchSplitLine(batch->Lines[i + kPrefetchLines], 1);
      if (batch->Ends[i] > nextMark && bar < kProgressSteps) {
        nextMark += step;
        if (progress_ != nullptr) progress_->SetPosition(++bar);
      }
      if (stop.stop_requested()) {
        cancelled_ = true;
        break;
      }
      if (PoolSplitLine(batch->Lines[i])) CommitFiltered(filters);
    }
    if (cancelled_) break;
  }

  if (DateSelection == 1) LastTime = ToDate;
  if (LastTime <= 0) LastTime = FirstTime + 30;
  if (progress_ != nullptr) progress_->SetPosition(kProgressSteps);
}

}  // namespace tarnbeck
