// One libcurl handle with what both downloads need: writing into a file, progress and Cancel, and
// ending a transfer that stalls.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "net/net_observer.h"

namespace tarnbeck {

struct TTransferResult {
  CURLcode Code = CURLE_OK;
  long ResponseCode = 0;  // the server's last reply code (FTP or HTTP), 0 when none came
  std::string ErrorText;
  bool Stalled = false;    // no data for the stall time
  bool Cancelled = false;  // the observer answered Cancelled
  bool Ok() const { return Code == CURLE_OK; }
  // "Error = " with the server's error reply code (else libcurl's code) and the error text.
  std::string StatusText() const;
};

class TCurlTransfer {
 public:
  // Called after every block with the bytes so far and the total (-1 when unknown).
  using TProgress = std::function<void(int64_t received, int64_t total)>;

  TCurlTransfer(TNetObserver& observer, int stallSeconds);
  ~TCurlTransfer();
  TCurlTransfer(const TCurlTransfer&) = delete;
  TCurlTransfer& operator=(const TCurlTransfer&) = delete;

  CURL* Handle() const { return curl_; }
  // Runs the request set up on the handle; the body goes to sink, or nowhere when it is null.
  TTransferResult Perform(std::FILE* sink, TProgress progress = nullptr);

 private:
  static size_t Write(char* data, size_t size, size_t count, void* self);
  static int Progress(void* self, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t);

  TNetObserver& observer_;
  std::chrono::seconds stall_;
  CURL* curl_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  std::FILE* sink_ = nullptr;
  TProgress progress_;
  int64_t lastReceived_ = 0;
  std::chrono::steady_clock::time_point lastData_;
  bool stalled_ = false;
  bool cancelled_ = false;
};

// A download's local file: written under a temporary name beside it and put in place by Commit, so a
// failed transfer leaves an older copy as it was.
class TDownloadFile {
 public:
  // Throws TarnbeckError when the file cannot be created.
  explicit TDownloadFile(std::string path);
  ~TDownloadFile();
  TDownloadFile(const TDownloadFile&) = delete;
  TDownloadFile& operator=(const TDownloadFile&) = delete;

  std::FILE* Stream() const { return file_; }
  // Closes the file and renames it to its name. Throws TarnbeckError when either fails.
  void Commit();

 private:
  std::string path_;
  std::string partPath_;
  std::FILE* file_;
};

}  // namespace tarnbeck
