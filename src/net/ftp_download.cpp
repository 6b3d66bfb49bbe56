/*
 * Downloads the active lines of a list over FTP, one after the other, on a single libcurl handle.
 * ForEachRemoteFile picks the lines and their local paths and hands them to Fetch, whose false
 * result ends the loop. A file takes two transfers: one without a body to learn its size, then one
 * that writes the local file. The status text is shared state: it suppresses repeated events and
 * tells the reply callback whether a connection is still being announced.
 */
#include "net/ftp_download.h"

#include <cstdio>

#include "net/curl_transfer.h"
#include "net/remote_file.h"

namespace tarnbeck {
namespace {

class TFtpDownload {
 public:
  // Registers the object's own address with libcurl for the reply callback, so the object must
  // stay where it is while transfers run.
  TFtpDownload(const TFtpSource& source, TNetObserver& observer, const TTransferLimits& limits)
      : site_(TrimBlanks(source.Site)), observer_(observer), transfer_(observer, limits) {
    CURL* curl = transfer_.Handle();
    curl_easy_setopt(curl, CURLOPT_USERNAME, source.UserName.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, source.Password.c_str());
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &TFtpDownload::ServerReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
  }

  // False when an error ended the sequence.
  bool Fetch(const std::string& line, const std::string& local, std::vector<std::string>& results) {
    const size_t slash = line.rfind('/');
    // The folder keeps both slashes: for "1/logs/app.log" the last slash is at 6, and six
    // characters from index 1 give "/logs/".
    const std::string folder = line.substr(1, slash);
    const std::string name = RemoteFileName(line).substr(0, 1024);
    observer_.Bytes("");
    SetStatus("Connecting to: " + site_);
    observer_.Progress(0, 0);
    // The folder starts with "/", so the URL holds "//": the path stays absolute and libcurl changes
    // to the folder in one CWD.
    CURL* curl = transfer_.Handle();
    const std::string url = "ftp://" + site_ + "/" + PercentEncodePath(folder + name);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());

    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    TTransferResult result = transfer_.Perform(nullptr);
    if (!result.Ok()) return Failed(result);
    curl_off_t size = 0;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    // libcurl reports -1 for an unknown size; observers then get 0 as the maximum.
    const int64_t maximum = size > 0 ? size : 0;
    observer_.Progress(0, maximum);
    SetStatus("Receiving: " + folder + name);

    // The handle keeps its options between transfers; without this reset the second one would
    // bring no data either.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    TDownloadFile file(local);
    result = transfer_.Perform(file.Stream(), [&](int64_t received, int64_t) {
      char text[96];
      std::snprintf(text, sizeof text, "Received %lld of %lld bytes", static_cast<long long>(received),
                    static_cast<long long>(maximum));
      observer_.Bytes(text);
      observer_.Progress(received, maximum);
    });
    if (!result.Ok()) return Failed(result);
    // Reached only after a complete transfer, so a failed or cancelled one leaves the file
    // uncommitted and out of the results.
    file.Commit();
    results.push_back("1" + local);
    return true;
  }

 private:
  void SetStatus(const std::string& text) {
    if (text == status_) return;
    status_ = text;
    observer_.Status(text);
  }

  bool Failed(const TTransferResult& result) {
    // After a cancel the last status text stays as it was.
    if (!result.Cancelled) SetStatus(result.StatusText());
    return false;
  }

  // The server's replies: the first one tells that the connection is up.
  static size_t ServerReply(char*, size_t size, size_t count, void* self) {
    auto& download = *static_cast<TFtpDownload*>(self);
    // Both "Connecting" and "Connected" begin with "C", but SetStatus drops the repeated text, so
    // later replies raise no event.
    if (download.status_.starts_with("C")) download.SetStatus("Connected to: " + download.site_);
    // Any other count would make libcurl abort the transfer.
    return size * count;
  }

  std::string site_;
  TNetObserver& observer_;
  TCurlTransfer transfer_;
  std::string status_;
};

}  // namespace

std::vector<std::string> DownloadFtpFiles(const TFtpSource& source, const TDownloadPlace& place, TNetObserver& observer,
                                          const TTransferLimits& limits) {
  std::vector<std::string> results;
  if (TrimBlanks(source.Site).empty()) {
    observer.Error("FTP Host Name is missing");
    return results;
  }
  TFtpDownload download(source, observer, limits);
  ForEachRemoteFile(
      source.FileLines, source.DownloadFolder, place, observer,
      [&](const std::string& line, const std::string& local) { return download.Fetch(line, local, results); });
  return results;
}

}  // namespace tarnbeck
