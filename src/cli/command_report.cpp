/*
 * Gathers what a command needs to work on a stored report: the folder, its open store, the run's
 * settings and the loaded report, returned together so that the store outlives the call.
 */
#include "cli/command_report.h"

#include <unistd.h>

#include "app/program_folder.h"
#include "cli/net_status.h"
#include "cli/terminal_progress.h"

namespace tarnbeck::cli {
namespace {

// No one can answer a telnet dialog here: a server that stays silent this long is left.
constexpr int kTelnetIdleSeconds = 30;

}  // namespace

TCommandReport OpenForCommand(const TCommandContext& context, const std::string& name, TStoreAccess access,
                              std::stop_token stop, const TSettingFlags& flags) {
  TCommandReport report;
  // Comes first, since the store, the settings and the load all use this folder.
  report.Folder = ProgramFolderForRun(context.ExecutablePath);
  report.Program = std::make_unique<TProgramStore>(report.Folder, access);
  report.Settings = SettingsForRun(report.Folder, flags);
  TTerminalProgress terminal;
  TLoadObserver silent;
  // When stderr is redirected, the plain observer takes the place of the terminal progress.
  TLoadObserver& observer = isatty(STDERR_FILENO) ? static_cast<TLoadObserver&>(terminal) : silent;
  TNetStatusPrinter remote(stop);
  report.Opened = OpenStoredReport(report.Program->Store(), name, report.Folder, report.Settings, observer, &remote,
                                   kTelnetIdleSeconds, stop);
  return report;
}

}  // namespace tarnbeck::cli
