// tarnbeck-cli dns-lookup: names the client addresses of a stored report by reverse DNS and keeps
// the names in the host-name cache.
#include <unistd.h>

#include <cstdio>

#include "app/resolve_hosts.h"
#include "cli/command_report.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/terminal_progress.h"

namespace tarnbeck::cli {

int DnsLookupCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  std::string name;
  TReverseLookupOptions options;
  // The report name and --resolver may come in either order; once a name is held, a further plain
  // argument is refused instead of replacing it.
  while (!args.Done()) {
    const std::string arg = args.Take();
    if (arg == "--resolver")
      options.Resolver = ParseResolverAddress(args.Value(arg));
    else if (arg.starts_with("-"))
      throw UsageError("unknown option " + arg);
    else if (name.empty())
      name = arg;
    else
      throw UsageError("unexpected argument " + arg);
  }
  if (name.empty()) throw UsageError("dns-lookup needs a report name");

  TCommandReport report = OpenForCommand(context, name, TStoreAccess::ReadOnly);
  // The heading goes to stderr even when that is a file, but the progress display needs a
  // terminal. Standard output gets just the result line.
  const bool terminal = isatty(STDERR_FILENO);
  TTerminalProgress progress;
  TResolveHostsCallbacks callbacks;
  // Captures by reference, so progress and terminal must outlive the ResolveAllHosts call. A call
  // with done 0 gives the heading and sets the range for the later positions.
  callbacks.Progress = [&](size_t done, size_t total) {
    if (done == 0) {
      std::fprintf(stderr, "DNS Lookup of %zu addresses\n", total);
      progress.SetMax(static_cast<int>(total));
      if (terminal) progress.FileText("DNS Lookup");
    } else if (terminal) {
      progress.SetPosition(static_cast<int>(done));
    }
  };
  // Nothing sets this flag, so the command itself never asks the lookup to stop.
  const std::atomic<bool> never{false};
  const TResolveHostsResult result = ResolveAllHosts(*report.Opened.Analyzer, options, callbacks, never);
  if (terminal) progress.FileDone();
  std::printf("Resolved %zu of %zu addresses.\n", result.Resolved, result.Addresses);
  return 0;
}

}  // namespace tarnbeck::cli
