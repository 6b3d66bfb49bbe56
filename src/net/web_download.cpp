/*
 * Fetches a list of addresses over one curl transfer object: DownloadWebFiles builds a
 * TWebDownload and hands its Fetch to ForEachRemoteFile, which supplies a list line and a local
 * path. The options set in the constructor hold for the whole sequence, while the address and the
 * protocols allowed for redirects are set anew for each file. Received data goes to the stream of
 * a TDownloadFile, and the local path joins the results only after Commit. Failures of a transfer
 * come out as status texts, and the paths gathered before them are still returned.
 */
#include "net/web_download.h"

#include <cctype>
#include <string_view>

#include "net/curl_transfer.h"
#include "net/remote_file.h"

namespace tarnbeck {
namespace {

constexpr size_t kMaxAddress = 1024;

bool IsHttps(const std::string& address) {
  constexpr std::string_view kScheme = "https:";
  if (address.size() < kScheme.size()) return false;
  // The cast keeps bytes above 127 from reaching std::tolower as negative values, for which it is
  // undefined.
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
  return true;
}

// A negative total means an unknown length: (500, -1) gives "Received 500 bytes", (500, 2000)
// gives "Received 500 of 2000 bytes".
std::string ReceivedText(int64_t received, int64_t total) {
  if (total < 0) return "Received " + std::to_string(received) + " bytes";
  return "Received " + std::to_string(received) + " of " + std::to_string(total) + " bytes";
}

class TWebDownload {
 public:
  TWebDownload(const TWebSource& source, TNetObserver& observer, const TTransferLimits& limits)
      : observer_(observer), transfer_(observer, limits) {
    CURL* curl = transfer_.Handle();
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible)");
    headers_ = curl_slist_append(nullptr, "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    // curl keeps the pointer and copies nothing of the list, so headers_ must live until the last
    // transfer has ended; the destructor frees it.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without a user name the password is not used either. curl copies both strings.
    if (!source.UserName.empty()) {
      curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
      curl_easy_setopt(curl, CURLOPT_USERNAME, source.UserName.c_str());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, source.Password.c_str());
    }
  }
  ~TWebDownload() { curl_slist_free_all(headers_); }
  TWebDownload(const TWebDownload&) = delete;
  TWebDownload& operator=(const TWebDownload&) = delete;

  // False when the sequence ends here.
  bool Fetch(const std::string& line, const std::string& local, std::vector<std::string>& results) {
    const std::string address = line.substr(1, kMaxAddress);
    TDownloadFile file(local);
    observer_.Progress(0, 0);
    observer_.Bytes("");
    observer_.Status("Receiving: " + address);
    CURL* curl = transfer_.Handle();
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    // What came over https is never followed to a plain address, where anyone on the way could change it.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(address) ? "https" : "http,https");
    const TTransferResult result = transfer_.Perform(file.Stream(), [&](int64_t received, int64_t total) {
      observer_.Bytes(ReceivedText(received, total));
      // The progress gets 0 for an unknown total, not the negative number.
      observer_.Progress(received, total < 0 ? 0 : total);
    });
    // Tested before the errors, so that a cancel ends the sequence without a status text.
    if (result.Cancelled) return false;
    // A time or size limit skips the file, as a stalled one is: the next one may be fine.
    if (result.Stalled || result.TooLarge) {
      observer_.Status(result.ErrorText + ": " + address);
      return true;
    }
    if (!result.Ok()) {
      observer_.Status(result.StatusText());
      return false;
    }
    // An error page is no log file: keep the older copy and stop as for any other failure.
    if (result.ResponseCode >= 400) {
      observer_.Status("Error = " + std::to_string(result.ResponseCode) + " (HTTP status of " + address + ")");
      return false;
    }
    // The returns above leave without Commit; only a complete transfer with a status below 400
    // gets here.
    file.Commit();
    results.push_back("1" + local);
    return true;
  }

 private:
  TNetObserver& observer_;
  TCurlTransfer transfer_;
  curl_slist* headers_;
};

}  // namespace

std::vector<std::string> DownloadWebFiles(const TWebSource& source, const TDownloadPlace& place, TNetObserver& observer,
                                          const TTransferLimits& limits) {
  std::vector<std::string> results;
  // One object serves all files, so the login and the headers are set once.
  TWebDownload download(source, observer, limits);
  ForEachRemoteFile(
      source.FileLines, source.DownloadFolder, place, observer,
      [&](const std::string& line, const std::string& local) { return download.Fetch(line, local, results); });
  return results;
}

}  // namespace tarnbeck
