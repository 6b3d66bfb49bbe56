// The commands of tarnbeck-cli. Each returns the process exit code.
#pragma once

#include <string>
#include <vector>

namespace tarnbeck::cli {

// The exit code of a command that Ctrl-C stopped, as a shell gives a process ended by SIGINT.
constexpr int kExitInterrupted = 130;

struct TCommandContext {
  std::string ExecutablePath;
};

int AnalyzeCommand(const TCommandContext& context, std::vector<std::string> args);
int OpenCommand(const TCommandContext& context, std::vector<std::string> args);
int ReportsCommand(const TCommandContext& context, std::vector<std::string> args);
int FiltersCommand(const TCommandContext& context, std::vector<std::string> args);
int OptionsCommand(const TCommandContext& context, std::vector<std::string> args);
int SiteTreeCommand(const TCommandContext& context, std::vector<std::string> args);
int TrackCommand(const TCommandContext& context, std::vector<std::string> args);
int DnsLookupCommand(const TCommandContext& context, std::vector<std::string> args);
int WhoIsCommand(const TCommandContext& context, std::vector<std::string> args);

}  // namespace tarnbeck::cli
