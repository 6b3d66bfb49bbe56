// tarnbeck-cli whois: asks the who-is server of an address's top-level domain who owns it.
#include <cstdio>
#include <optional>

#include "app/program_folder.h"
#include "app/whois_lookup.h"
#include "app/whois_servers.h"
#include "base/visible_text.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/classification_tables.h"
#include "net/whois_client.h"
#include "store/settings.h"

namespace tarnbeck::cli {

// Options and the address may come in any order; the first argument that does not start with "-"
// is the address, and a second one is refused.
int WhoIsCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  std::optional<std::string> address;
  TWhoIsOptions options;
  while (!args.Done()) {
    const std::string arg = args.Take();
    if (arg == "--port")
      options.Port = args.IntValue(arg, 1, 65535);
    else if (arg.starts_with("-"))
      throw UsageError("unknown option " + arg);
    else if (!address)
      address = arg;
    else
      throw UsageError("unexpected argument " + arg);
  }
  // Checked before any file is read or server asked.
  if (!address) throw UsageError("whois needs an address");

  const std::string folder = ProgramFolderForRun(context.ExecutablePath);
  // The setting is in seconds and the client wants milliseconds: 10 becomes 10000.
  options.QueryTimeoutMs = ReadNetworkSettings(folder).WhoIsTimeout * 1000;
  TWhoIsServerTable servers;
  servers.Read(folder + kTopDomainFile);
  const TWhoIsRequest request = PrepareWhoIs(servers, *address);
  // Goes to standard error, so that standard output holds only the answer and can be piped.
  std::fprintf(stderr, "Asking %s about %s\n", VisibleText(request.Server).c_str(), VisibleText(request.Query).c_str());
  // The answer comes from a remote server, so each line is made visible text before printing.
  for (const std::string& line : WhoIsAnswerLines(WhoIsQuery(request.Server, request.Query, options)))
    std::printf("%s\n", VisibleText(line).c_str());
  return 0;
}

}  // namespace tarnbeck::cli
