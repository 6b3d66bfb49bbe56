// The options of reports add and edit that name remote logs: the FTP and HTTP downloads and the
// telnet script. Passwords, and the answers to telnet password prompts, come from standard input,
// never from the command line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "store/memo_codec.h"
#include "store/report_store.h"

namespace tarnbeck::cli {

// A change the options of reports add and edit ask of a report. The options are read, passwords
// from standard input included, before the store is held; their edits are applied to the report as
// it is stored.
using TReportEdit = std::function<void(TReportDefinition&)>;
using TReportEdits = std::vector<TReportEdit>;

// The edit that sets one text field.
TReportEdit SetText(std::string TReportDefinition::*field, std::string value);

// Lists given on the command line replace the report's lists as a whole.
struct TRemoteLists {
  std::vector<TFlaggedEntry> FtpFiles;
  std::vector<TFlaggedEntry> WebFiles;
  std::vector<TTelnetCommand> TelnetCommands;
  bool FtpGiven = false;
  bool WebGiven = false;
  bool TelnetGiven = false;
};

// Adds the option's edit when it is a remote one; false otherwise.
bool TakeRemoteOption(const std::string& option, TArgs& args, TReportEdits& edits, TRemoteLists& lists);
// Writes the lists that were given into the report.
void ApplyRemoteLists(const TRemoteLists& lists, TReportDefinition& report);

}  // namespace tarnbeck::cli
