// tarnbeck-cli: the engine for scripts, cron jobs and headless machines.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/visible_text.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/report_printer.h"

namespace {

using tarnbeck::cli::TCommandContext;

// One row per command. Run gets the arguments after the command's name and returns the exit code;
// Usage is printed both in the full list and for the command's own --help.
struct TCommand {
  const char* Name;
  int (*Run)(const TCommandContext&, std::vector<std::string>);
  const char* Usage;
};

// The one place where a command is registered: main looks names up here and PrintUsage lists the
// rows in this order. CatalogCommand takes no context, so its row wraps it in a lambda without
// captures, which converts to the plain function pointer that Run needs.
const TCommand kCommands[] = {
    {"analyze", tarnbeck::cli::AnalyzeCommand,
     "analyze [--domain D] [--default-page P] [--timezone N] [--exclude-ext gif,jpg]\n"
     "          [--period all|hours:N|days:N|from:YYYY-MM-DD:to:YYYY-MM-DD]\n"
     "          [--report NAME,...|all] [--page /path] [--format text|csv|json|html|rtf|xls|dashboard]\n"
     "          [--locale C|system] [--width N] [-o FILE] [--last-days N] [--filter \"CRITERIA [--track-users]\"]\n"
     "          (without --format the -o file's extension chooses: .json .csv .txt .html .rtf .xls;\n"
     "          html, rtf, xls and dashboard go to standard output when it is no terminal)\n"
     "          [--include-search-referrers|--exclude-search-referrers] LOG...\n"
     "          a LOG of - (or a pipe such as /dev/stdin) is read from standard input, plain or gzip\n"
     "          [-v]: the text summary also shows the first lines left out of the load and why, and\n"
     "          the first lines whose byte count was cut"},
    {"open", tarnbeck::cli::OpenCommand,
     "open NAME [-v] [--report NAME,...|all] [--page /path] [--format text|csv|json|html|rtf|xls|dashboard]\n"
     "          [--locale C|system] [--width N] [-o FILE] [--tracking] [--filter \"CRITERIA [--track-users]\"]\n"
     "          [--timezone N] [--last-days N] [--include-search-referrers|--exclude-search-referrers]\n"
     "          analyze and open use the settings of the options command; these flags override them for the run"},
    {"reports", tarnbeck::cli::ReportsCommand,
     "reports list [--format text|csv|json] | show NAME\n"
     "          | add NAME --domain D [--default-page P] [--log PATH ...] [--period P]\n"
     "          [--target T ...] | edit NAME [--name NEW] [the add options] | copy NAME | delete NAME\n"
     "          add and edit also take:\n"
     "          [--ftp-site HOST[:PORT]] [--ftp-user U] [--ftp-password-stdin] [--ftp-file /remote/path ...]\n"
     "          [--ftp-download DIR] [--web-file URL ...] [--web-user U] [--web-password-stdin] [--web-download DIR]\n"
     "          [--telnet-command PROMPT=COMMAND ...] [--telnet-password-stdin PROMPT ...] [--[no-]telnet-active]\n"
     "          [--[no-]telnet-auto-close]"},
    {"filters", tarnbeck::cli::FiltersCommand,
     "filters list REPORT | add REPORT [CRITERIA] | edit REPORT N [CRITERIA] | remove|enable|disable REPORT N\n"
     "          CRITERIA: --include|--exclude --domain T --user T --referrer T --request T --op-system T\n"
     "          --browser T --date-from D --date-to D --weekday 1-7 --hour 0-23 --status-from N --status-to N\n"
     "          --method GET|PUT|HEAD|POST (--no-domain ... switches one off)"},
    {"options", tarnbeck::cli::OptionsCommand,
     "options [StopBuildTree|LastDaysToShow|ExcludeSearshFromRef|NotIncludeSingleTracking|TimeZone VALUE]"},
    {"sitetree", tarnbeck::cli::SiteTreeCommand, "sitetree build NAME | show NAME"},
    {"track", tarnbeck::cli::TrackCommand, "track list NAME | add|remove|tick|untick NAME SITE"},
    {"dns-lookup", tarnbeck::cli::DnsLookupCommand, "dns-lookup NAME [--resolver HOST[:PORT]]"},
    {"whois", tarnbeck::cli::WhoIsCommand, "whois ADDRESS [--port N]"},
    {"catalog",
     [](const TCommandContext&, std::vector<std::string> args) { return tarnbeck::cli::CatalogCommand(args); },
     "catalog [--format text|csv|json]"},
};

// What did not reach standard output (a full disk, a closed pipe) makes the command fail.
int WithOutputChecked(const char* command, int exitCode) {
  // Cleared so that a value found after the flushes comes from them and not from some earlier
  // call.
  errno = 0;
  // Flushed before stdout, because text written to cout may pass through stdout's buffer on its
  // way out.
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  // Kept at once, before building the message can change errno.
  const int error = errno;
  // The flags are tested as well as the flush, since a write that failed while the command ran
  // leaves its mark there even when the last flush succeeds. In that case errno may be 0 and the
  // message gives no reason.
  if (flushed && !std::ferror(stdout) && std::cout.good()) return exitCode;
  const std::string reason = error != 0 ? std::string(": ") + std::strerror(error) : "";
  std::fprintf(stderr, "tarnbeck-cli %s: Cannot write to standard output%s\n", command, reason.c_str());
  // Replaces whatever exit code the command had, success or not.
  return 1;
}

// The program file itself: argv[0] is only a name when the program was found on the PATH.
std::string ExecutablePath(const char* argv0) {
  std::error_code error;
  // The overload with an error code does not throw; when the link cannot be read, argv[0] is the
  // fallback.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? argv0 : self.string();
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: tarnbeck-cli COMMAND [OPTIONS]    tarnbeck-cli COMMAND --help    tarnbeck-cli --version\n"
               "An option's value follows it (--width 80) or is joined to it (--width=80).\n\ncommands:\n");
  for (const TCommand& command : kCommands) std::fprintf(out, "  %s\n", command.Usage);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    // Without a command the usage goes to stderr with exit code 2, so a script reading standard
    // output does not take it for a result. Help that was asked for goes to standard output with
    // 0.
    PrintUsage(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--version") {
    std::printf("tarnbeck-cli %s\n", TARNBECK_VERSION);
    // Even these short answers are checked, so a full disk turns their 0 into 1.
    return WithOutputChecked("--version", 0);
  }
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return WithOutputChecked("help", 0);
  }
  for (const TCommand& command : kCommands) {
    if (name != command.Name) continue;
    // Looks just at the argument right after the command: "reports --help" is answered here, while
    // in "reports list --help" the option is passed on to ReportsCommand.
    if (argc > 2 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)) {
      std::printf("usage: tarnbeck-cli %s\n", command.Usage);
      return WithOutputChecked(command.Name, 0);
    }
    // Handlers are tried from top to bottom, so the specific ones must stay above std::exception,
    // which would otherwise also catch std::bad_alloc. Exit code 2 stands for wrong usage and 1
    // for a failure, and an interrupt has a code of its own, so scripts can tell them apart.
    try {
      // The range skips the program and command names: "tarnbeck-cli open site -v" passes "site"
      // and "-v". With no further arguments it is empty, because argc is at least 2 here.
      const int exitCode = command.Run({ExecutablePath(argv[0])}, std::vector<std::string>(argv + 2, argv + argc));
      return WithOutputChecked(command.Name, exitCode);
    } catch (const tarnbeck::TCancelled&) {
      std::fprintf(stderr, "tarnbeck-cli %s: interrupted\n", command.Name);
      return tarnbeck::cli::kExitInterrupted;
    } catch (const tarnbeck::cli::UsageError& error) {
      // The message can quote an argument as it was typed, so its control bytes are made visible
      // before it reaches the terminal.
      std::fprintf(stderr, "tarnbeck-cli %s: %s\nsee tarnbeck-cli %s --help\n", command.Name,
                   tarnbeck::VisibleText(error.what()).c_str(), command.Name);
      return 2;
    } catch (const tarnbeck::TarnbeckError& error) {
      std::fprintf(stderr, "tarnbeck-cli %s: %s\n", command.Name, tarnbeck::VisibleText(error.what()).c_str());
      return 1;
    } catch (const std::bad_alloc&) {
      // Uses only fixed text and the name from the table, so no string has to be built when memory
      // has run out.
      std::fprintf(stderr, "tarnbeck-cli %s: not enough memory to finish\n", command.Name);
      return 1;
    } catch (const std::exception& error) {
      // Not a message of ours: say so rather than pass a library's terse text off as one.
      std::fprintf(stderr, "tarnbeck-cli %s: internal error (%s)\n", command.Name,
                   tarnbeck::VisibleText(error.what()).c_str());
      return 1;
    }
  }
  // Reached only when no row matched, since a matching command returns from inside the loop.
  std::fprintf(stderr, "tarnbeck-cli: unknown command \"%s\"\n", tarnbeck::VisibleText(name).c_str());
  PrintUsage(stderr);
  return 2;
}
