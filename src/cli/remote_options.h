// The options of reports add and edit that name remote logs: the FTP and HTTP downloads and the
// telnet script. Passwords, and the answers to telnet password prompts, come from standard input,
// never from the command line.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "store/memo_codec.h"
#include "store/report_store.h"

namespace tarnbeck::cli {

// Lists given on the command line replace the report's lists as a whole.
struct TRemoteLists {
  std::vector<TFlaggedEntry> FtpFiles;
  std::vector<TFlaggedEntry> WebFiles;
  std::vector<TTelnetCommand> TelnetCommands;
  bool FtpGiven = false;
  bool WebGiven = false;
  bool TelnetGiven = false;
};

// Applies the option when it is a remote one; false otherwise.
bool TakeRemoteOption(const std::string& option, TArgs& args, TReportDefinition& report, TRemoteLists& lists);
// Writes the lists that were given into the report.
void ApplyRemoteLists(const TRemoteLists& lists, TReportDefinition& report);

}  // namespace tarnbeck::cli
