/*
 * Counts requests by page, or by page and a second number, and writes each count as a grid row in
 * the order the keys first occurred. The keys are pool indexes and status codes, so texts are
 * fetched only when the rows are written. The entry, exit and most visited reports share one test
 * of what counts as a page, while the 404 and error reports go by the status alone. The exit
 * report also needs the requests of a visit to lie together in the store, in order of time.
 */
#include "core/reports/page_reports.h"

#include <utility>

#include "core/reports/counted_list.h"
#include "core/reports/pool_memo.h"
#include "core/reports/visit_conventions.h"

namespace tarnbeck {
namespace {

struct PairHash {
  // Packs both numbers into 64 bits, the first in the upper half: (1, 404) becomes 0x100000194.
  // The casts to uint32_t keep a negative second number from spreading its sign over the upper
  // half.
  size_t operator()(const std::pair<int32_t, int32_t>& key) const {
    return std::hash<uint64_t>()(static_cast<uint64_t>(static_cast<uint32_t>(key.first)) << 32 |
                                 static_cast<uint32_t>(key.second));
  }
};

// Whether a request's target is a web page, decided once per distinct target.
auto WebPageMemo(const TLogAnalyzer& analyzer) {
  // The lambda holds the analyzer by reference, so a memo must not outlive it; the reports here
  // each make their own and drop it on return.
  return MakePoolMemo<uint8_t>(analyzer.UrlPool,
                               [&analyzer](std::string_view url) -> uint8_t { return analyzer.Tables.IsWebPage(url); });
}
using TWebPageMemo = decltype(WebPageMemo(std::declval<const TLogAnalyzer&>()));

// A page counts when it is a web page answered below 400 (a missing status counts as success).
bool IsAnsweredPage(TWebPageMemo& isWebPage, const TLogRequest& request) {
  // The status is tested first, so a failed request never has its target classified.
  return request.Status < 400 && isWebPage(request.Url);
}

// One row per page (by pool index): its text and count.
void AddPageRows(const TLogAnalyzer& analyzer, TVrTree& grid, const TCountedList<int32_t>& pages) {
  for (const auto& entry : pages.Entries()) {
    TVrRow& row = grid.Rows().Add();
    row.SetText(kPageUrl, analyzer.UrlPool.Get(entry.Value));
    row.SetInteger(kPageCount, entry.Count);
  }
}

}  // namespace

void BuildTopEntryReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  auto isWebPage = WebPageMemo(analyzer);
  TCountedList<int32_t> pages;
  TUserTracker visits;
  for (const TLogRequest& request : analyzer.Requests) {
    if (!IsAnsweredPage(isWebPage, request)) continue;
    // NewUser comes after the page test on purpose: a visit that fetches a picture, then /a, then
    // /b is first seen by the tracker at /a, which becomes its entry page.
    if (visits.NewUser(request.Visit)) pages.Add(request.Url);
  }
  AddPageRows(analyzer, grid, pages);
}

void BuildTopExitReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  auto isWebPage = WebPageMemo(analyzer);
  TCountedList<int32_t> pages;
  const TLogRequestArray& requests = analyzer.Requests;
  // Each visit, walked backwards from its last request, counts its last answered page.
  for (size_t begin = 0; begin < requests.size();) {
    // The run of equal visits ends one past its last request. A visit split into two runs would be
    // counted twice.
    size_t end = begin + 1;
    while (end < requests.size() && requests[end].Visit == requests[begin].Visit) ++end;
    // Reading at i - 1 lets the unsigned index stop at begin, even when that is 0. For /a, /b and
    // a picture the page counted is /b; a visit without an answered page adds nothing.
    for (size_t i = end; i > begin; --i) {
      if (IsAnsweredPage(isWebPage, requests[i - 1])) {
        pages.Add(requests[i - 1].Url);
        break;
      }
    }
    begin = end;
  }
  AddPageRows(analyzer, grid, pages);
}

void BuildMostVisitedReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  auto isWebPage = WebPageMemo(analyzer);
  TCountedList<int32_t> pages;
  // Every answered request counts, so a page loaded three times in one visit adds three.
  for (const TLogRequest& request : analyzer.Requests)
    if (IsAnsweredPage(isWebPage, request)) pages.Add(request.Url);
  AddPageRows(analyzer, grid, pages);
}

void Build404Report(const TLogAnalyzer& analyzer, TVrTree& grid) {
  TCountedList<int32_t> pages;
  for (const TLogRequest& request : analyzer.Requests)
    if (request.Status == 404) pages.Add(request.Url);
  AddPageRows(analyzer, grid, pages);
}

void Build404ReferrerReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  TCountedList<int32_t> pages;
  TCountedList<std::pair<int32_t, int32_t>, PairHash> pairs;  // (page, referrer)
  std::vector<std::vector<size_t>> referrersOfPage;           // pair positions by page position
  for (const TLogRequest& request : analyzer.Requests) {
    // Index 0 is what a request keeps when its line had no referrer to pool. Skipping it before
    // the page is counted makes a page's hits equal the sum of its referrer rows, so they can be
    // lower than in Build404Report.
    if (request.Status != 404 || request.Referrer == 0) continue;
    const size_t page = pages.Add(request.Url);
    const size_t before = pairs.Entries().size();
    const size_t pair = pairs.Add({request.Url, request.Referrer});
    // New pages get consecutive positions, so a position equal to the size is a page seen for the
    // first time and one more list is enough.
    if (page == referrersOfPage.size()) referrersOfPage.emplace_back();
    // With 3 pairs before the call, a new pair gets position 3 and a known one a lower position.
    // Only new pairs are linked, so no referrer appears twice under its page.
    if (pair == before) referrersOfPage[page].push_back(pair);
  }
  for (size_t page = 0; page < pages.Entries().size(); ++page) {
    TVrRow& pageRow = grid.Rows().Add();
    pageRow.SetText(k404Url, analyzer.UrlPool.Get(pages.Entries()[page].Value));
    pageRow.SetInteger(k404Hits, pages.Entries()[page].Count);
    pageRow.Heading = 1;
    for (const size_t pair : referrersOfPage[page]) {
      TVrRow& row = grid.Rows().Add();
      row.SetText(k404Referrer, analyzer.ReferrerPool.Get(pairs.Entries()[pair].Value.second));
      row.SetInteger(k404Hits, pairs.Entries()[pair].Count);
    }
  }
}

// Redirects count as well, since the range starts at 300, while 404 and 304 are left out. A page
// answered with both 302 and 500 gets two rows, as the status is part of the key.
void BuildErrorReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  TCountedList<std::pair<int32_t, int32_t>, PairHash> errors;  // (page, status)
  for (const TLogRequest& request : analyzer.Requests)
    if (request.Status > 299 && request.Status != 404 && request.Status != 304)
      errors.Add({request.Url, request.Status});
  for (const auto& entry : errors.Entries()) {
    TVrRow& row = grid.Rows().Add();
    row.SetText(kErrorUrl, analyzer.UrlPool.Get(entry.Value.first));
    row.SetInteger(kErrorCode, entry.Value.second);
    row.SetInteger(kErrorHits, entry.Count);
    row.SetText(kErrorMeaning, StatusMeaning(entry.Value.second));
  }
}

// 304 and 404 have no case because BuildErrorReport drops them before it asks. Other codes not
// listed, such as 307, give "[Unknown]", so the result is never null, and being a literal it need
// not be freed.
const char* StatusMeaning(int status) {
  switch (status) {
    case 300:
      return "Multiple Choices";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Moved Temporarily";
    case 303:
      return "See Other";
    case 305:
      return "Use Proxy";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 402:
      return "Payment Required";
    case 403:
      return "Forbidden";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 407:
      return "Proxy Authentication Required";
    case 408:
      return "Request Time-Out";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "Length Required";
    case 412:
      return "Precondition Failed";
    case 413:
      return "Request Entity Too Large";
    case 414:
      return "Request-URI Too Large";
    case 415:
      return "Unsupported Media Type";
    case 500:
      return "Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Out of Resources";
    case 504:
      return "Gateway Time-Out";
    case 505:
      return "HTTP Version not supported";
    default:
      return "[Unknown]";
  }
}

}  // namespace tarnbeck
