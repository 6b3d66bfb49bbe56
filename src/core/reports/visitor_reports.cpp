/*
 * Turns the request store into grid rows by walking it once per report, finding the group of each
 * request and counting hits and users there. Groups that depend on a host, agent or URL text go
 * through a pool memo, so the text is classified per distinct entry rather than per request. User
 * counts compare a visit only with the last one counted, which works because the requests of a
 * visit stand together in the store. Which requests move that tracker differs between the reports
 * and decides where a visit is counted. The path report instead collects the pages of each visit
 * and counts equal sequences.
 */
#include "core/reports/visitor_reports.h"

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/diverse.h"
#include "core/reports/path_counter.h"
#include "core/reports/pool_memo.h"
#include "core/reports/visit_conventions.h"

namespace tarnbeck {
namespace {

struct THitsAndUsers {
  int32_t Hits = 0;
  int32_t Users = 0;
};

// The five columns of a share report: label, hits and their share, users and their share.
void AddShareRow(TVrTree& grid, const std::string& label, const THitsAndUsers& counts, double hitsTotal,
                 double usersTotal) {
  TVrRow& row = grid.Rows().Add();
  row.SetText(kShareLabel, label);
  row.SetInteger(kShareHits, counts.Hits);
  row.SetFloat(kShareHitsPercent, SafeDiv(counts.Hits, hitsTotal));
  row.SetInteger(kShareUsers, counts.Users);
  row.SetFloat(kShareUsersPercent, SafeDiv(counts.Users, usersTotal));
}

// Counts every request under the table row that classify gives; then one grid row per row name
// with hits, rows of equal names merged, in order of their first occurrence in the table.
void BuildAgentShareReport(const TLogAnalyzer& analyzer, TVrTree& grid, const std::vector<TOperatingSystem>& table,
                           const std::function<int(std::string_view agent)>& classify) {
  std::vector<THitsAndUsers> counts(table.size());
  auto rowOf = MakePoolMemo<int>(analyzer.AgentPool, classify);
  TUserTracker users;
  for (const TLogRequest& request : analyzer.Requests) {
    const int row = rowOf(request.Agent);
    const bool newUser = users.NewUser(request.Visit);  // every request moves the tracker
    // This skip must stay below the tracker call: a visit whose first request has no row is then
    // already used up, and its later requests add hits but no user.
    if (row < 0 || static_cast<size_t>(row) >= counts.size()) continue;
    ++counts[static_cast<size_t>(row)].Hits;
    if (newUser) ++counts[static_cast<size_t>(row)].Users;
  }
  std::vector<std::string> names;
  // The map sorts by name, so names keeps the table order beside it. Two table rows of one name
  // with 3 and 4 hits become a single row with 7.
  std::map<std::string, THitsAndUsers> merged;
  for (size_t i = 0; i < table.size(); ++i) {
    const auto [it, added] = merged.try_emplace(table[i].Name);
    if (added) names.push_back(table[i].Name);
    it->second.Hits += counts[i].Hits;
    it->second.Users += counts[i].Users;
  }
  // Names without hits get no row. The shares are taken of the analyzer's RequestCount and
  // NextVisit, not of the sums of the rows shown.
  for (const std::string& name : names)
    if (merged[name].Hits > 0) AddShareRow(grid, name, merged[name], analyzer.RequestCount, analyzer.NextVisit);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Hosts that are addresses or have no dot are left out, and they do not move the user tracker
// either: a visit is counted at its first request with a usable host name.
void BuildTopDomainReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  const TClassificationTables& tables = analyzer.Tables;
  // The row of each distinct host, or -1 for a host that is no name.
  auto rowOf = MakePoolMemo<int>(analyzer.HostPool, [&tables](std::string_view host) {
    const size_t dot = host.rfind('.');
    // Only host names count: a dot that is not the last character, not followed by a digit.
    if (dot == std::string_view::npos || dot + 1 == host.size() ||
        std::isdigit(static_cast<unsigned char>(host[dot + 1])))
      return -1;
    const int found = tables.FindTopDomain(LowerCase(host.substr(dot + 1)));
    // A name with an ending the table lacks is counted in row 0, so that row has to be the one for
    // unknown domains.
    return found < 0 ? 0 : found;
  });
  std::vector<THitsAndUsers> counts(tables.TopDomains.size());
  TUserTracker users;
  for (const TLogRequest& request : analyzer.Requests) {
    const int row = rowOf(request.Host);
    if (row < 0) continue;
    THitsAndUsers& count = counts[static_cast<size_t>(row)];
    ++count.Hits;
    if (users.NewUser(request.Visit)) ++count.Users;
  }
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i].Hits == 0) continue;
    const TOperatingSystem& row = tables.TopDomains[i];
    AddShareRow(grid, row.Name + " (" + Upper(row.Id) + ")", counts[i], analyzer.RequestCount, analyzer.NextVisit);
  }
}

// Groups by the last two labels of the host. The domain is settled once per visit, and the visit's
// following requests are added to it without looking at their own hosts.
void BuildDomainReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  std::vector<std::string> domains;
  std::vector<THitsAndUsers> counts;
  std::unordered_map<std::string, size_t> positionOf;
  // Own totals, because visits without a domain are left out here; the shares are therefore of the
  // counted requests and visits only.
  double hitsTotal = 0;
  double usersTotal = 0;
  int32_t tracker = -1;
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t current = kNone;
  // Whether a host is a name rather than an address, decided once per distinct host.
  auto isName = MakePoolMemo<uint8_t>(analyzer.HostPool, [](std::string_view host) -> uint8_t {
    // Only the first character is looked at. An empty host passes as a name, but its empty domain
    // is dropped further down, so its visit is not counted.
    return host.empty() || host[0] < '1' || host[0] > '9';
  });
  for (const TLogRequest& request : analyzer.Requests) {
    if (request.Visit != tracker) {
      // Reset before the host is examined, or the hits of a visit from an address would go to the
      // domain of the visit before it.
      current = kNone;
      // An address leaves the tracker as it is: the visit's requests are examined again and skipped.
      if (isName(request.Host)) {
        const std::string_view host = analyzer.HostPool.Get(request.Host);
        tracker = request.Visit;
        const int secondLast = CharPosNthFromEnd('.', 2, host);
        const std::string domain(secondLast > 0 ? host.substr(static_cast<size_t>(secondLast)) : host);
        if (!domain.empty()) {
          const auto [it, added] = positionOf.try_emplace(domain, domains.size());
          if (added) {
            domains.push_back(domain);
            counts.emplace_back();
          }
          current = it->second;
          ++counts[current].Users;
          ++usersTotal;
        }
      }
    }
    if (current != kNone) {
      ++counts[current].Hits;
      ++hitsTotal;
    }
  }
  for (size_t i = 0; i < domains.size(); ++i) AddShareRow(grid, domains[i], counts[i], hitsTotal, usersTotal);
}

// The fallback rows are fixed table positions: 0 for other agents, 1 for a Mozilla without a
// usable digit, 2 to 7 by version. Reordering the start of the user agent table would move these
// counts to other names.
void BuildBrowserReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  const TClassificationTables& tables = analyzer.Tables;
  BuildAgentShareReport(analyzer, grid, tables.UserAgents, [&tables](std::string_view agent) {
    const int found = tables.FindUserAgent(agent);
    if (found >= 0) return found;
    if (agent.rfind("Mozilla", 0) != 0) return 0;
    // Unknown Mozilla agents go to the Netscape rows by the version digit after "Mozilla/".
    if (agent.size() < 9 || agent[8] < '2' || agent[8] > '7') return 1;
    // "Mozilla/" is 8 characters long, so index 8 holds the version digit: "Mozilla/4.0" goes to
    // row 4.
    return agent[8] - '0';
  });
}

void BuildOSReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  const TClassificationTables& tables = analyzer.Tables;
  BuildAgentShareReport(analyzer, grid, tables.OperatingSystems, [&tables](std::string_view agent) {
    const int found = tables.FindOperatingSystem(agent);
    // Agents the table does not know are collected in row 0 instead of being dropped.
    return found >= 0 ? found : 0;
  });
}

// Requests whose user is "-" are skipped and do not move the tracker. A visit that uses two names
// is counted as a user of the first one only, though both get their hits.
void BuildAuthUserReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  struct Counts {
    int32_t Hits = 0;
    int32_t Accepted = 0;
    int32_t Users = 0;
  };
  std::vector<std::string> names;
  std::unordered_map<int32_t, size_t> rowOf;  // user pool index to row
  std::vector<Counts> rows;
  TUserTracker users;
  for (const TLogRequest& request : analyzer.Requests) {
    const std::string_view user = analyzer.UserPool.Get(request.User);
    if (user == "-") continue;
    const auto [it, added] = rowOf.try_emplace(request.User, rows.size());
    if (added) {
      names.emplace_back(user);
      rows.emplace_back();
    }
    // Taken after the emplace_back above, since growing the vector would invalidate an earlier
    // reference.
    Counts& counts = rows[it->second];
    ++counts.Hits;
    // Exactly 200 counts as accepted; other answers, such as 304, add to the hits alone.
    if (request.Status == 200) ++counts.Accepted;
    if (users.NewUser(request.Visit)) ++counts.Users;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    TVrRow& row = grid.Rows().Add();
    row.SetText(kAuthUserName, names[i]);
    row.SetInteger(kAuthUserHits, rows[i].Hits);
    row.SetInteger(kAuthUserAccepted, rows[i].Accepted);
    row.SetInteger(kAuthUserUsers, rows[i].Users);
  }
}

void BuildPathReport(const TLogAnalyzer& analyzer, TVrTree& grid) {
  auto isWebPage = MakePoolMemo<uint8_t>(
      analyzer.UrlPool, [&analyzer](std::string_view url) -> uint8_t { return analyzer.Tables.IsWebPage(url); });
  TPathCounter paths;
  const TLogRequestArray& requests = analyzer.Requests;
  std::vector<int32_t> path;
  for (size_t i = 0; i < requests.size(); ++i) {
    if (isWebPage(requests[i].Url)) path.push_back(requests[i].Url);
    // Checked after the page is added, so a visit's last page belongs to its path. The store's
    // last request is also an exit, so the final path needs no extra step after the loop.
    if (!IsExitRequest(requests, i)) continue;
    if (!path.empty()) paths.Add(path);
    path.clear();
  }

  const std::string home = "/" + analyzer.Settings().DefaultPage;
  static const std::string kSeparator = "\\CFF0000 >> \\C-";
  for (size_t i = 0; i < paths.Size(); ++i) {
    // A path followed by a single visit is not shown.
    if (paths.Count(i) < 2) continue;
    std::string text;
    bool endsOnSeparator = false;
    for (const int32_t page : paths.Path(i)) {
      const std::string_view url = analyzer.UrlPool.Get(page);
      // Both "/" and the default page directly below the root are shown as the homepage, whose
      // text brings its own arrow.
      endsOnSeparator = url != "/" && url != home;
      text += endsOnSeparator ? std::string(url) + kSeparator : std::string("\\CFF0000/ [homepage] >> \\C-");
    }
    // Each ordinary page adds a separator behind it, so the one after the last page is taken off
    // again: "/a.html" and "/b.html" end up with one separator, between them.
    if (endsOnSeparator) text.erase(text.size() - kSeparator.size());
    TVrRow& row = grid.Rows().Add();
    row.SetText(kPathPages, text);
    row.SetInteger(kPathCount, paths.Count(i));
  }
}

}  // namespace tarnbeck
