// The FTP download of a report's remote log files: one file after the other into the download
// folder, with the status and byte texts of the download dialog as events.
#pragma once

#include <string>
#include <vector>

#include "net/curl_transfer.h"
#include "net/net_observer.h"
#include "net/remote_file.h"

namespace tarnbeck {

struct TFtpSource {
  std::string Site;  // host name, optionally followed by ":" and a port
  std::string UserName;
  std::string Password;
  std::vector<std::string> FileLines;  // "1" or "0" followed by the remote path
  std::string DownloadFolder;          // blank: the fallback folder
};

// Fetches the active lines in order and returns the result list: "1" followed by the local path of
// each file fetched. The first error, a passed limit included, stops the sequence and stays in the
// status text; files fetched before it, or before Cancel, stay in the list.
std::vector<std::string> DownloadFtpFiles(const TFtpSource& source, const TDownloadPlace& place, TNetObserver& observer,
                                          const TTransferLimits& limits = {});

}  // namespace tarnbeck
