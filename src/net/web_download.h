// The HTTP download of a report's log files given by address, one after the other into the download
// folder, with the status and byte texts of the download dialog as events.
#pragma once

#include <string>
#include <vector>

#include "net/curl_transfer.h"
#include "net/net_observer.h"
#include "net/remote_file.h"

namespace tarnbeck {

struct TWebSource {
  std::string UserName;  // empty: no login is sent
  std::string Password;
  std::vector<std::string> FileLines;  // "1" or "0" followed by the address
  std::string DownloadFolder;          // blank: the fallback folder
};

// Fetches the active lines in order and returns the result list: "1" followed by the local path of
// each file fetched. A file that passes a limit (no data or too slow for LowSpeedSeconds, longer than
// TotalSeconds, larger than MaxMegabytes) is skipped; an error (also an HTTP error status, too many
// redirects or one from https to http) or Cancel ends the sequence.
std::vector<std::string> DownloadWebFiles(const TWebSource& source, const TDownloadPlace& place, TNetObserver& observer,
                                          const TTransferLimits& limits = {});

}  // namespace tarnbeck
