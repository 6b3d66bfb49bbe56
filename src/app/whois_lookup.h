// A who-is look-up of an address: the domain it is asked for and the server chosen by its top-level
// domain (WhoIsQuery then asks it), and the answer as lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/whois_servers.h"

namespace tarnbeck {

struct TWhoIsRequest {
  std::string TopDomain;  // lower case
  std::string Query;      // the address reduced to its host's last two labels
  std::string Server;
};

// An address such as "http://www.example.com/page" becomes the query "example.com" for the server
// of "com". Throws TarnbeckError "Domain is missing", "Can not find top domain \"..\"" or
// "There is no server for top domain \"..\"".
TWhoIsRequest PrepareWhoIs(const TWhoIsServerTable& servers, std::string_view address);

// The answer split at line feeds, each line trimmed (blank lines fall away).
std::vector<std::string> WhoIsAnswerLines(std::string_view answer);

}  // namespace tarnbeck
