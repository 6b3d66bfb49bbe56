#include "core/analyze_log.h"

#include <ctime>
#include <stdexcept>

#include "core/diverse.h"

namespace tarnbeck {

int StandardTimeBiasMinutes() {
  tzset();
  return static_cast<int>(timezone / 60);
}

TLogAnalyzer::TLogAnalyzer(std::string dataDir)
    : StandardBiasMinutes(StandardTimeBiasMinutes()),
      DataDir(dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + '/') {}

void TLogAnalyzer::SetTimeZone(int hours) {
  // Any value below the offset range means "the zone of each line", like the option's own -100.
  if (hours < -99)
    TimeZoneOffset = kTimeZoneFromFiles;
  else
    TimeZoneOffset = hours / 24.0;
}

bool TLogAnalyzer::FilterMatches(const TFilterData& filter, const TLogRequest& request) const {
  auto contains = [](const std::string& sub, std::string_view text) { return FindSubString(sub, text) >= 1; };
  const bool all = [&] {
    if (filter.UseDomain && !contains(filter.Domain, HostPool.Get(request.Host))) return false;
    if (filter.UseUserName && !contains(filter.UserName, UserPool.Get(request.User))) return false;
    if (filter.UseReferrer && !contains(filter.Referrer, ReferrerPool.Get(request.Referrer))) return false;
    if (filter.UseDate) {
      if (filter.TimeOnly) {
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
    if (filter.UseStatus) {
      if (filter.ExactStatus ? request.Status != filter.StatusFrom
                             : request.Status < filter.StatusFrom || request.Status > filter.StatusTo)
        return false;
    }
    if (filter.UseBrowser && !contains(filter.Browser, AgentPool.Get(request.Agent))) return false;
    if (filter.UseOpSystem && !contains(filter.OpSystem, AgentPool.Get(request.Agent))) return false;
    return true;
  }();
  return filter.Exclude ? !all : all;
}

std::string TLogAnalyzer::RequestFieldText(int column, size_t index, const Locale& locale) const {
  const TLogRequest& request = Requests[index];
  switch (column) {
    case 0: return std::string(HostPool.Get(request.Host));
    case 1: return "-";
    case 2: return std::string(UserPool.Get(request.User));
    case 3: return DateTimeText(locale, request.Time);
    case 4: {
      static constexpr const char* kMethods[5] = {"??? ", "GET ", "PUT ", "HEAD ", "POST "};
      return (request.Method <= 4 ? kMethods[request.Method] : kMethods[0]) + std::string(UrlPool.Get(request.Url));
    }
    case 5: return std::to_string(request.Status);
    case 6: return std::to_string(request.Bytes);
    case 7: return std::string(ReferrerPool.Get(request.Referrer));
    case 8: return std::string(AgentPool.Get(request.Agent));
    case 9: return std::to_string(request.Visit);
    default: return {};
  }
}

void TLogAnalyzer::SetHostName(size_t requestIndex, std::string_view name) {
  if (requestIndex >= static_cast<size_t>(RequestCount)) throw std::out_of_range("request index out of range");
  HostPool.Put(Requests[requestIndex].Host, name);
}

}  // namespace tarnbeck
