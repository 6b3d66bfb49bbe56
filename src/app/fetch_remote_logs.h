// The remote steps of opening a report: its telnet script, then its FTP and HTTP downloads.
#pragma once

#include <string>
#include <vector>

#include "net/net_observer.h"
#include "store/report_store.h"
#include "store/settings.h"

namespace tarnbeck {

struct TRemoteLimits {
  TNetworkSettings Network;   // the telnet port and the limits of every step
  int TelnetIdleSeconds = 0;  // 0: the script may stay silent as long as a step lasts
};

struct TFetchedLogs {
  std::vector<std::string> Files;     // file-list lines: "1" followed by the local path
  std::vector<std::string> Failures;  // one text per ticked file that was not fetched, and why the
                                      // telnet script did not run to its end
};

// The remote steps of opening a report, each shown by a window of its own in the desktop program.
enum class TRemoteStep { Telnet, Ftp, Web };

// The steps the report asks for, in order: the telnet script when the report has a domain and
// "Telnet active" is set, then the FTP and the HTTP download when the report has a domain and
// their lists hold a ticked line.
std::vector<TRemoteStep> RemoteSteps(const TReportDefinition& report);

// Runs one step, adding the files it fetched and the ticked ones it did not to fetched.
void RunRemoteStep(TRemoteStep step, const TReportDefinition& report, const std::string& programFolder,
                   const TRemoteLimits& limits, TNetObserver& observer, TFetchedLogs& fetched);

// Runs every step in turn. Returns the fetched files, FTP files first, and as failures the ticked
// files that were not (why is told by the observer's events) and a telnet script that could not
// connect or was left by a time-out. Blank download folders mean the folder "downloads" in the
// program's folder; a remote file named like one of the program's own files is refused.
TFetchedLogs FetchRemoteLogs(const TReportDefinition& report, const std::string& programFolder,
                             const TRemoteLimits& limits, TNetObserver& observer);

// Why a remote path or address cannot be downloaded (no "/", no file name after the last one, or
// the name of one of the program's own files); empty when it can.
std::string RemoteFileProblem(const std::string& pathOrAddress);

}  // namespace tarnbeck
