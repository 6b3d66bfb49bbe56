/*
 * Sets up the parsing rules from the load settings and answers questions about single stored
 * requests. A request holds numbers and pool references, so its host, URL, referrer, user and
 * agent texts are looked up in the pools whenever a filter or a column needs them. Settings reach
 * the parser only through Configure, which the constructor also calls.
 */
#include "core/analyze_log.h"

#include <stdexcept>

#include "core/diverse.h"

namespace tarnbeck {

TLogAnalyzer::TLogAnalyzer(std::string dataDir, TLoadSettings settings)
    : DataDir(dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + '/') {
  // Points at this object's own cache, which holds because the analyzer cannot be copied.
  rules_.HostNames = &HostNames;
  Configure(std::move(settings));
}

// rules_ keeps values derived from the settings, so both have to change together here. A default
// page "index.html" gives the root target "/index.html".
void TLogAnalyzer::Configure(TLoadSettings settings) {
  settings_ = std::move(settings);
  rules_.TimeZoneOffset = TimeZoneOffsetDays(settings_.TimeZone);
  rules_.StandardBiasMinutes = settings_.StandardBiasMinutes;
  rules_.RootTarget = "/" + settings_.DefaultPage;
}

void TLogAnalyzer::ReadW3CHeader(const std::string& path) {
  rules_.FormatCode = kFormatW3C;
  rules_.ReadW3CHeader(path);
}

std::string TLogAnalyzer::RebuildW3CLine(std::string_view line) const {
  std::string out;
  rules_.RebuildW3CLineInto(line, out);
  return out;
}

bool TLogAnalyzer::FilterMatches(const TFilterData& filter, const TLogRequest& request) const {
  // FindSubString counts positions from 1, so a result below 1 means not found.
  auto contains = [](const std::string& sub, std::string_view text) { return FindSubString(sub, text) >= 1; };
  const bool all = [&] {
    if (filter.UseDomain && !contains(filter.Domain, HostPool.Get(request.Host))) return false;
    if (filter.UseUserName && !contains(filter.UserName, UserPool.Get(request.User))) return false;
    if (filter.UseReferrer && !contains(filter.Referrer, ReferrerPool.Get(request.Referrer))) return false;
    if (filter.UseDate) {
      if (filter.TimeOnly) {
        // Only the time of day counts here: whole days are dropped on both sides and the rest is
        // compared in milliseconds, both ends included.
        const int64_t time = SpanToMs(request.Time - WholeDays(request.Time));
        if (time < SpanToMs(filter.DateFrom - WholeDays(filter.DateFrom)) ||
            time > SpanToMs(filter.DateTo - WholeDays(filter.DateTo)))
          return false;
      } else if (request.Time < filter.DateFrom || request.Time > filter.DateTo) {
        return false;
      }
    }
    if (filter.UseDayOfWeek && DayOfWeek(request.Time) != filter.DayOfWeek) return false;
    if (filter.UseHourOfDay && DecodeTime(request.Time).Hour != filter.HourOfDay) return false;
    if (filter.UseRequestType && request.Method != filter.RequestType) return false;
    if (filter.UseRequest && !contains(filter.Request, UrlPool.Get(request.Url))) return false;
    // An exact filter looks at StatusFrom alone; otherwise both ends belong to the range, so 400
    // to 499 takes 404 and 499.
    if (filter.UseStatus) {
      if (filter.ExactStatus ? request.Status != filter.StatusFrom
                             : request.Status < filter.StatusFrom || request.Status > filter.StatusTo)
        return false;
    }
    if (filter.UseBrowser && !contains(filter.Browser, AgentPool.Get(request.Agent))) return false;
    if (filter.UseOpSystem && !contains(filter.OpSystem, AgentPool.Get(request.Agent))) return false;
    return true;
  }();
  // Exclusion turns the joint result around: excluding a domain and status 404 drops only requests
  // that match both. With no condition set, an include filter passes everything and an exclude
  // filter nothing.
  return filter.Exclude ? !all : all;
}

std::string TLogAnalyzer::RequestFieldText(int column, size_t index, const Locale& locale) const {
  const TLogRequest& request = Requests[index];
  switch (column) {
    case 0:
      return std::string(HostPool.Get(request.Host));
    case 1:
      return "-";
    case 2:
      return std::string(UserPool.Get(request.User));
    case 3:
      return DateTimeText(locale, request.Time);
    case 4: {
      static constexpr const char* kMethods[5] = {"??? ", "GET ", "PUT ", "HEAD ", "POST "};
      return (request.Method <= 4 ? kMethods[request.Method] : kMethods[0]) + std::string(UrlPool.Get(request.Url));
    }
    case 5:
      return std::to_string(request.Status);
    case 6:
      return std::to_string(request.Bytes);
    case 7:
      return std::string(ReferrerPool.Get(request.Referrer));
    case 8:
      return std::string(AgentPool.Get(request.Agent));
    case 9:
      return std::to_string(request.Visit);
    default:
      return {};
  }
}

void TLogAnalyzer::SetHostName(size_t requestIndex, std::string_view name) {
  // Measured against RequestCount, the number of requests stored, not against the capacity.
  if (requestIndex >= static_cast<size_t>(RequestCount)) throw std::out_of_range("request index out of range");
  HostPool.Put(Requests[requestIndex].Host, name);
}

}  // namespace tarnbeck
