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
// Room for the longest line whole, after the break before it.
constexpr uint64_t kTailBytes = 2 * TLineReader::kMaxLine;
// Texts are touched twice before pooling: stage 0 runs 8 lines ahead and stage 1 runs 4 ahead. The
// first 4 lines of a batch get neither.
constexpr size_t kPrefetchLines = 4;

// Each call in this process gets another id, even from several threads; the random start makes ids
// of different runs unlikely to meet.
uint64_t NewLoadId() {
  static std::atomic<uint64_t> next{std::random_device{}() * 0x9E3779B97F4A7C15ull};
  return ++next;
}

}  // namespace

void TLogAnalyzer::Reset() {
  Requests.Resize(0);
  Capacity = RequestCount = 0;
  rules_.Excludes.clear();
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
  LinesRead = 0;
  SkippedLines = {};
  SkippedSamples.clear();
  BytesCutLines = 0;
  BytesCutSamples.clear();
}

void TLogAnalyzer::EnsureCapacity(int32_t capacity) {
  Capacity = capacity;
  Requests.Resize(static_cast<size_t>(Capacity));
}

bool TLogAnalyzer::ParseLine(char* line, size_t length) {
  TSplitLine split;
  rules_.Split(line, length, split);
  HashTexts(split);
  return PoolSplitLine(split);
}

// Fills the slot just past the last request, which must exist. The slot is written even for a
// skipped line and stays provisional: until CommitRequest counts it, the next line overwrites it.
bool TLogAnalyzer::PoolSplitLine(const TSplitLine& split) {
  TLogRequest& request = Requests[static_cast<size_t>(RequestCount)];
  request = split.Request;
  // Texts the line did not reach are empty, and pooling an empty text changes nothing.
  request.Host = HostPool.Intern(split.Host.Text, split.Host.Hash);
  request.User = UserPool.Intern(split.User.Text, split.User.Hash);
  request.Url = UrlPool.Intern(split.Url.Text, split.Url.Hash);
  request.Referrer = ReferrerPool.Intern(split.Referrer.Text, split.Referrer.Hash);
  request.Agent = AgentPool.Intern(split.Agent.Text, split.Agent.Hash);
  return split.Skip == kLineKept;
}

void TLogAnalyzer::PrefetchSplitLine(const TSplitLine& split, int stage) const {
  const std::pair<const THashStringList*, const TSplitText*> texts[] = {
      {&HostPool, &split.Host}, {&UrlPool, &split.Url}, {&ReferrerPool, &split.Referrer}, {&AgentPool, &split.Agent}};
  for (const auto& [pool, text] : texts) {
    if (text->Text.empty()) continue;
    if (stage == 0)
      pool->PrefetchBucket(text->Hash);
    else
      pool->PrefetchText(text->Hash);
  }
}

void TLogAnalyzer::AddToTotals(const TLogRequest& request) {
  if (request.Time > 0 && request.Time < FirstTime) FirstTime = request.Time;
  if (request.Time > LastTime) LastTime = request.Time;
  TotalBytes += request.Bytes;
  if (request.Status == 304)
    ++NotModifiedCount;
  else if (request.Status == 206)
    ++PartialCount;
  else if (request.Status >= 400 && request.Status <= 499)
    ++ClientErrorCount;
}

void TLogAnalyzer::CommitRequest() {
  const TLogRequest& request = Requests[static_cast<size_t>(RequestCount)];
  AddToTotals(request);
  const int32_t visit = AssignVisit(request.Host, request.Time);
  Requests[static_cast<size_t>(RequestCount)].Visit = visit;
  // Growing here keeps the slot that PoolSplitLine writes next in range: at capacity 100, the
  // 100th request makes the count 100 and the capacity 20100.
  if (++RequestCount >= Capacity) EnsureCapacity(Capacity + 20000);
}

// A request must match every filter; with no filters all pass. A rejected one is not counted, so
// its slot is reused.
bool TLogAnalyzer::CommitFiltered(const std::vector<TFilterData>& filters) {
  const TLogRequest& request = Requests[static_cast<size_t>(RequestCount)];
  for (const TFilterData& filter : filters)
    if (!FilterMatches(filter, request)) return false;
  CommitRequest();
  return true;
}

// Counts every skipped line but samples just the first few per reason. The sample is a copy, since
// the line lies in a batch that is reused.
void TLogAnalyzer::CountSkipped(TLineSkip reason, std::string_view line) {
  if (++SkippedLines[reason] <= kSkippedSamplesPerReason)
    SkippedSamples.push_back({reason, std::string(line.substr(0, kSkippedSampleBytes))});
}

void TLogAnalyzer::CountBytesCut(std::string_view line) {
  if (++BytesCutLines <= kSkippedSamplesPerReason) BytesCutSamples.emplace_back(line.substr(0, kSkippedSampleBytes));
}

void TLogAnalyzer::LoadExcludeList() {
  std::vector<TExcludeEntry>& excludes = rules_.Excludes;
  excludes.clear();
  // An override replaces the file even when it is an empty list, which then excludes nothing.
  if (settings_.ExcludeOverride) {
    for (const std::string& extension : *settings_.ExcludeOverride)
      if (!extension.empty()) excludes.push_back({StrHash16(extension), extension});
    return;
  }
  const std::string path = DataDir + "GlobalExclude.txt";
  if (!std::filesystem::is_regular_file(path)) return;
  TLineReader reader(path);
  char* line;
  size_t length;
  while (reader.Next(line, length))
    if (length > 0) excludes.push_back({StrHash16({line, length}), std::string(line, length)});
}

// Parses the newest line of the file before the body is read, so that a last-hours or last-days
// period can count back from it. The tail is read on its own (for W3C logs independently of the
// header); blank lines, lines too long to read whole and W3C directives at the end are passed over.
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
    // A tail that starts past byte 0 may begin inside a line, so its first line is not used.
    const bool mayBeCut = lines++ == 0 && tailStart > 0;
    if (length == 0 || mayBeCut || TLineReader::TooLong(length) || (rules_.FormatCode == kFormatW3C && line[0] == '#'))
      continue;
    candidate.assign(line, length);
    found = true;
  }
  if (lines < 2 || !found) return;

  if (rules_.FormatCode == kFormatW3C) {
    // The rebuild clears its output before copying from its input, so candidate can't serve as
    // both.
    rules_.RebuildW3CLineInto(candidate, w3cLine_);
    candidate = w3cLine_;
  }
  // The period is still kDatesAll and the exclusion list empty, so neither can reject the line.
  // The request stays uncommitted and gives only its time.
  ParseLine(candidate.data(), candidate.size());
  const double time = Requests[static_cast<size_t>(RequestCount)].Time;
  if (time > LastTime) LastTime = time;

  const TReportPeriod& period = settings_.Period;
  rules_.DateSelection = period.DateSelection;
  rules_.FromDate = WholeDays(period.FromDate);
  rules_.ToDate = WholeDays(period.ToDate);
  // Times count days: 6 hours back is LastTime - 0.25. SplitFields reads this only for the two
  // selections that count back.
  rules_.PeriodStart =
      period.DateSelection == kDatesLastDays ? LastTime - period.LastDays : LastTime - period.LastHoures / 24.0;
  PurgeVisitTrackers(10000000.0);
}

// Appends the file's requests to those already stored. The order of steps matters: the W3C header
// gives the field map that the last line is rebuilt with, the last line fixes the period, and the
// splitter copies the rules, so they must be complete before it is made.
void TLogAnalyzer::LoadFile(const std::string& path, uint8_t formatCode, std::stop_token stop) {
  rules_.FormatCode = formatCode;
  HostNames.Read(DataDir + kHostNameCacheFile, Today());
  rules_.Excludes.clear();
  rules_.FromDate = rules_.ToDate = 0;
  cancelled_ = false;

  TLineReader reader(path, TLineSplitter::kReadBytes);
  // A file of 1000 bytes gives a step of 40. Below 25 bytes the step is 0 and each line moves the
  // bar until it is full.
  const uint64_t step = reader.FileSize() / kProgressSteps;
  uint64_t nextMark = step;
  int bar = 0;
  if (progress_ != nullptr) {
    progress_->SetMax(kProgressSteps);
    progress_->SetPosition(0);
  }

  // LastLinePass already writes to the slot at RequestCount, before anything is committed.
  EnsureCapacity(Capacity + 100);
  rules_.DateSelection = kDatesAll;
  if (formatCode == kFormatW3C) ReadW3CHeader(path);

  // Whatever leaves the body, the store ends trimmed to its requests.
  struct TrimOnExit {
    TLogAnalyzer& self;
    // Runs after the splitter, declared later, is destroyed, so the split thread has ended by
    // then.
    ~TrimOnExit() {
      self.Capacity = self.RequestCount;
      self.Requests.Resize(static_cast<size_t>(self.RequestCount));
      self.rules_.Excludes.clear();
    }
  } trim{*this};

  LastLinePass(reader);
  LoadExcludeList();
  std::vector<TFilterData> filters = settings_.ReportFilters;
  for (TFilterData& filter : filters) PrepareFilter(filter);

  reader.Seek(0);
  // The split thread uses the reader from here on, so progress is taken from the batch's Ends and
  // not from the reader.
  TLineSplitter splitter(rules_, reader);
  while (TSplitBatch* batch = splitter.Next()) {
    const size_t count = batch->Lines.size();
    for (size_t i = 0; i < count; ++i) {
      // The pools' memory for lines a little ahead is read while this one is pooled.
      if (i + 2 * kPrefetchLines < count) PrefetchSplitLine(batch->Lines[i + 2 * kPrefetchLines], 0);
      if (i + kPrefetchLines < count) PrefetchSplitLine(batch->Lines[i + kPrefetchLines], 1);
      if (batch->Ends[i] > nextMark && bar < kProgressSteps) {
        nextMark += step;
        if (progress_ != nullptr) progress_->SetPosition(++bar);
      }
      // Checked before line i is pooled, so exactly i lines of this batch were handled. Requests
      // committed earlier stay.
      if (stop.stop_requested()) {
        cancelled_ = true;
        LinesRead += static_cast<int64_t>(i);
        break;
      }
      const TSplitLine& split = batch->Lines[i];
      if (!PoolSplitLine(split))
        CountSkipped(split.Skip, split.Line);
      else if (!CommitFiltered(filters))
        CountSkipped(kLineFiltered, split.Line);
      else if (split.BytesCut)
        CountBytesCut(split.Line);
    }
    // Leaves before count is added, as the i handled lines are already in LinesRead.
    if (cancelled_) break;
    LinesRead += static_cast<int64_t>(count);
  }

  // The last-line pass may have raised LastTime past the chosen period.
  if (rules_.DateSelection == kDatesFromTo) LastTime = rules_.ToDate;
  // Without a dated line LastTime is still 0; this puts the end of the range 30 days after its
  // start.
  if (LastTime <= 0) LastTime = FirstTime + 30;
  // The comparison with the marks is strict, so a 1000-byte file gets no further than step 24
  // without this.
  if (progress_ != nullptr) progress_->SetPosition(kProgressSteps);
}

}  // namespace tarnbeck
