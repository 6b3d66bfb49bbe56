/*
 * Cuts an address down to its host, looks up a server by the last label and asks it for the last
 * two, and splits an answer into lines.
 */
#include "app/whois_lookup.h"

#include "base/error.h"
#include "core/diverse.h"

namespace tarnbeck {

TWhoIsRequest PrepareWhoIs(const TWhoIsServerTable& servers, std::string_view address) {
  std::string_view host = Trim(address);
  if (host.empty()) throw TarnbeckError("Domain is missing");
  if (const size_t scheme = host.find("//"); scheme != std::string_view::npos) host.remove_prefix(scheme + 2);
  host = host.substr(0, host.find('/'));

  TWhoIsRequest request;
  const size_t lastDot = host.rfind('.');
  request.TopDomain = LowerCase(lastDot == std::string_view::npos ? host : host.substr(lastDot + 1));
  const size_t secondDot =
      lastDot == std::string_view::npos || lastDot == 0 ? std::string_view::npos : host.rfind('.', lastDot - 1);
  request.Query = secondDot == std::string_view::npos ? host : host.substr(secondDot + 1);

  const TWhoIsServer* row = servers.Find(request.TopDomain);
  if (row == nullptr) throw TarnbeckError("Can not find top domain \"" + request.TopDomain + "\"");
  if (row->Server.empty()) throw TarnbeckError("There is no server for top domain \"" + request.TopDomain + "\"");
  request.Server = row->Server;
  return request;
}

std::vector<std::string> WhoIsAnswerLines(std::string_view answer) {
  std::vector<std::string> lines;
  answer = Trim(answer);
  while (!answer.empty()) lines.emplace_back(SplitTokenView('\n', answer));
  return lines;
}

}  // namespace tarnbeck
