// A stored report opened and loaded for a command, with the progress line on a terminal.
#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "app/open_report.h"
#include "app/program_store.h"
#include "cli/commands.h"
#include "cli/setting_flags.h"
#include "store/settings.h"

namespace tarnbeck::cli {

struct TCommandReport {
  std::string Folder;                      // the program's folder
  std::unique_ptr<TProgramStore> Program;  // stays open: commands may write the report back
  TMainSettings Settings;
  TOpenedReport Opened;
};

// access: whether the command writes the report back. stop: Ctrl-C of the command (see
// TInterruptStop), ending the load with the lines read so far.
// flags: the settings given on the command line for the run.
TCommandReport OpenForCommand(const TCommandContext& context, const std::string& name, TStoreAccess access,
                              std::stop_token stop = {}, const TSettingFlags& flags = {});

}  // namespace tarnbeck::cli
