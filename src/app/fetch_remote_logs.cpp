#include "app/fetch_remote_logs.h"

#include "app/program_files.h"
#include "base/error.h"
#include "net/ftp_download.h"
#include "net/remote_file.h"
#include "net/telnet_script.h"
#include "net/web_download.h"
#include "store/memo_codec.h"

namespace tarnbeck {
namespace {

void RunReportScript(const TReportDefinition& report, const TRemoteLimits& limits, TNetObserver& observer) {
  std::vector<TTelnetPrompt> script;
  for (const TTelnetCommand& command : ReadTelnetMemo(report.TelnetCommands))
    script.push_back({command.Prompt, command.Command});
  TTelnetEndpoint endpoint;
  endpoint.Host = report.Domain;
  endpoint.Port = limits.Network.TelnetPort;
  endpoint.IdleSeconds = limits.TelnetIdleSeconds;
  endpoint.StepSeconds = limits.Network.TelnetStepTimeout;
  RunTelnetScript(endpoint, script, observer);
}

TTransferLimits TransferLimits(const TNetworkSettings& network) {
  return {network.LowSpeedBytes, network.LowSpeedSeconds, network.TransferTimeout, network.MaxDownloadMB};
}

// The downloads folder is made only when a download is going to use it.
TDownloadPlace PlaceFor(const std::string& reportFolder, const std::string& programFolder) {
  TDownloadPlace place{"", IsProgramFileName};
  if (TrimBlanks(reportFolder).empty()) place.FallbackFolder = CreateDownloadsFolder(programFolder);
  return place;
}

}  // namespace

std::vector<std::string> FetchRemoteLogs(const TReportDefinition& report, const std::string& programFolder,
                                         const TRemoteLimits& limits, TNetObserver& observer) {
  std::vector<std::string> fetched;
  if (TrimBlanks(report.Domain).empty()) return fetched;
  if (report.TelnetOptions & kTelnetActive) RunReportScript(report, limits, observer);

  const TTransferLimits transfer = TransferLimits(limits.Network);
  const std::vector<std::string> ftpLines = ReadMemoLines(report.FTPFiles);
  if (HasTickedLine(ftpLines)) {
    const TFtpSource source{report.FTPSite, report.FTPUserName, report.FTPPassword, ftpLines, report.FTPDownload};
    for (std::string& line : DownloadFtpFiles(source, PlaceFor(report.FTPDownload, programFolder), observer, transfer))
      fetched.push_back(std::move(line));
  }
  const std::vector<std::string> webLines = ReadMemoLines(report.WEBFiles);
  if (HasTickedLine(webLines)) {
    const TWebSource source{report.WEBUsername, report.WEBPassword, webLines, report.WEBDownload};
    for (std::string& line : DownloadWebFiles(source, PlaceFor(report.WEBDownload, programFolder), observer, transfer))
      fetched.push_back(std::move(line));
  }
  return fetched;
}

std::string RemoteFileProblem(const std::string& pathOrAddress) {
  if (pathOrAddress.find('/') == std::string::npos)
    return "\"" + pathOrAddress + "\" has no \"/\": give a remote file with its folder or its full address";
  try {
    LocalFileName("/", {"/", IsProgramFileName}, "1" + pathOrAddress);
  } catch (const TarnbeckError& error) {
    return error.what();
  }
  return "";
}

}  // namespace tarnbeck
