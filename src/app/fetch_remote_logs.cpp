/*
 * Carries out the remote part of opening a report and collects local file lines and failure texts
 * in one TFetchedLogs. RemoteSteps decides from the definition what is to run, and RunRemoteStep
 * does one step, so a caller can run them singly or let FetchRemoteLogs loop over them. Steps only
 * append to the result, which keeps the files in step order. A telnet script that fails adds a
 * text and does not stop the downloads after it.
 */
#include "app/fetch_remote_logs.h"

#include <algorithm>

#include "app/program_files.h"
#include "base/error.h"
#include "net/ftp_download.h"
#include "net/remote_file.h"
#include "net/telnet_script.h"
#include "net/web_download.h"
#include "store/memo_codec.h"

namespace tarnbeck {
namespace {

// Why the script did not run to the server's close; empty when it did.
std::string RunReportScript(const TReportDefinition& report, const TRemoteLimits& limits, TNetObserver& observer) {
  // Prompts and commands keep the order of the memo.
  std::vector<TTelnetPrompt> script;
  for (const TTelnetCommand& command : ReadTelnetMemo(report.TelnetCommands))
    script.push_back({command.Prompt, command.Command});
  TTelnetEndpoint endpoint;
  endpoint.Host = report.Domain;
  endpoint.Port = limits.Network.TelnetPort;
  endpoint.IdleSeconds = limits.TelnetIdleSeconds;
  endpoint.StepSeconds = limits.Network.TelnetStepTimeout;
  return RunTelnetScript(endpoint, script, observer);
}

TTransferLimits TransferLimits(const TNetworkSettings& network) {
  return {network.LowSpeedBytes, network.LowSpeedSeconds, network.TransferTimeout, network.MaxDownloadMB};
}

// The downloads folder is made only when a download is going to use it.
TDownloadPlace PlaceFor(const std::string& reportFolder, const std::string& programFolder) {
  TDownloadPlace place{"", IsProgramFileName};
  // A blank report folder is the one case that needs the fallback; otherwise it stays empty and
  // nothing is created on disk.
  if (TrimBlanks(reportFolder).empty()) place.FallbackFolder = CreateDownloadsFolder(programFolder);
  return place;
}

// Adds a failure for every ticked line of a list whose file is not among the fetched ones (a copy
// is stored under the remote file's name).
void NoteUnfetched(const std::string& list, const std::vector<std::string>& lines,
                   const std::vector<std::string>& fetched, std::vector<std::string>& failures) {
  for (const std::string& line : lines) {
    if (line.empty() || line[0] != '1') continue;
    // The leading slash makes the match cover a whole file name: "/access.log" matches a path
    // ending in "/logs/access.log" but not one ending in "old-access.log". A line without a file
    // name gives just "/", which the size test below rejects, so it is reported as not fetched.
    const std::string name = "/" + RemoteFileName(line);
    const bool found = std::any_of(fetched.begin(), fetched.end(),
                                   [&](const std::string& file) { return name.size() > 1 && file.ends_with(name); });
    // The first character is the tick mark, so the text shows the line without it.
    if (!found) failures.push_back("The " + list + " file \"" + line.substr(1) + "\" was not fetched.");
  }
}

}  // namespace

std::vector<TRemoteStep> RemoteSteps(const TReportDefinition& report) {
  std::vector<TRemoteStep> steps;
  // A blank domain switches off all remote steps, even when the lists hold ticked lines.
  if (TrimBlanks(report.Domain).empty()) return steps;
  if (report.TelnetOptions & kTelnetActive) steps.push_back(TRemoteStep::Telnet);
  if (HasTickedLine(ReadMemoLines(report.FTPFiles))) steps.push_back(TRemoteStep::Ftp);
  if (HasTickedLine(ReadMemoLines(report.WEBFiles))) steps.push_back(TRemoteStep::Web);
  return steps;
}

void RunRemoteStep(TRemoteStep step, const TReportDefinition& report, const std::string& programFolder,
                   const TRemoteLimits& limits, TNetObserver& observer, TFetchedLogs& fetched) {
  const TTransferLimits transfer = TransferLimits(limits.Network);
  std::vector<std::string> files;
  switch (step) {
    case TRemoteStep::Telnet:
      if (std::string failure = RunReportScript(report, limits, observer); !failure.empty())
        fetched.Failures.push_back(std::move(failure));
      // Telnet yields no files, so it leaves before the common append at the end.
      return;
    case TRemoteStep::Ftp: {
      const std::vector<std::string> lines = ReadMemoLines(report.FTPFiles);
      const TFtpSource source{report.FTPSite, report.FTPUserName, report.FTPPassword, lines, report.FTPDownload};
      files = DownloadFtpFiles(source, PlaceFor(report.FTPDownload, programFolder), observer, transfer);
      // The full list is compared with what came back, so a partly successful download keeps its
      // files and still names the missing ones.
      NoteUnfetched("FTP", lines, files, fetched.Failures);
      break;
    }
    case TRemoteStep::Web: {
      const std::vector<std::string> lines = ReadMemoLines(report.WEBFiles);
      const TWebSource source{report.WEBUsername, report.WEBPassword, lines, report.WEBDownload};
      files = DownloadWebFiles(source, PlaceFor(report.WEBDownload, programFolder), observer, transfer);
      NoteUnfetched("HTTP", lines, files, fetched.Failures);
      break;
    }
  }
  fetched.Files.insert(fetched.Files.end(), files.begin(), files.end());
}

TFetchedLogs FetchRemoteLogs(const TReportDefinition& report, const std::string& programFolder,
                             const TRemoteLimits& limits, TNetObserver& observer) {
  TFetchedLogs fetched;
  for (const TRemoteStep step : RemoteSteps(report))
    RunRemoteStep(step, report, programFolder, limits, observer, fetched);
  return fetched;
}

std::string RemoteFileProblem(const std::string& pathOrAddress) {
  // This test comes first so that a path without any folder gets its own explanation.
  if (pathOrAddress.find('/') == std::string::npos)
    return "\"" + pathOrAddress + "\" has no \"/\": give a remote file with its folder or its full address";
  try {
    // Called only for the exception it throws on an unusable name; the resulting path is dropped.
    // The "1" is put in front because the function takes a ticked list line, not a bare path.
    LocalFileName("/", {"/", IsProgramFileName}, "1" + pathOrAddress);
  } catch (const TarnbeckError& error) {
    return error.what();
  }
  return "";
}

}  // namespace tarnbeck
