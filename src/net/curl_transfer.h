// One libcurl handle with what both downloads need: writing into a file, progress and Cancel, and
// the limits that end a transfer which stalls, crawls, lasts too long or grows too large.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "net/net_observer.h"

namespace tarnbeck {

// What a transfer may take; 0 leaves a limit off.
struct TTransferLimits {
  int LowSpeedBytes = 0;    // fewer bytes a second than this, over LowSpeedSeconds, end the transfer
  int LowSpeedSeconds = 0;  // also the connect time-out; no data at all for this long ends it too
  int TotalSeconds = 0;     // the longest a transfer may take
  int MaxMegabytes = 0;     // the largest file; with or without it, no more than SpaceToFill of its disk
};

// Redirects followed at most; an https address is never followed to a plain one.
constexpr long kMaxRedirects = 10;

struct TTransferResult {
  CURLcode Code = CURLE_OK;
  long ResponseCode = 0;  // the server's last reply code (FTP or HTTP), 0 when none came
  std::string ErrorText;
  bool Stalled = false;    // ended by a time limit: no data, too slow or too long (ErrorText says which)
  bool TooLarge = false;   // ended at the size limit or at the free space of the sink's disk
  bool Cancelled = false;  // the observer answered Cancelled
  bool Ok() const { return Code == CURLE_OK; }
  // "Error = " with the server's error reply code (else libcurl's code) and the error text.
  std::string StatusText() const;
};

class TCurlTransfer {
 public:
  // Called after every block with the bytes so far and the total (-1 when unknown).
  using TProgress = std::function<void(int64_t received, int64_t total)>;

  TCurlTransfer(TNetObserver& observer, const TTransferLimits& limits);
  ~TCurlTransfer();
  TCurlTransfer(const TCurlTransfer&) = delete;
  TCurlTransfer& operator=(const TCurlTransfer&) = delete;

  CURL* Handle() const { return curl_; }
  // Runs the request set up on the handle; the body goes to sink, or nowhere when it is null. A
  // write that fails (a full disk) ends the transfer with the reason in ErrorText.
  TTransferResult Perform(std::FILE* sink, TProgress progress = nullptr);

 private:
  static size_t Write(char* data, size_t size, size_t count, void* self);
  static int Progress(void* self, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t);

  // The text of the time limit passed at now, empty while none is.
  std::string PassedTimeLimit(std::chrono::steady_clock::time_point now, int64_t received);

  TNetObserver& observer_;
  TTransferLimits limits_;
  CURL* curl_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  std::FILE* sink_ = nullptr;
  TProgress progress_;
  int64_t lastReceived_ = 0;
  int64_t written_ = 0;
  int64_t room_ = 0;  // what the sink's disk may take
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point windowStart_;  // the low-speed rule measures from here
  int64_t windowBytes_ = 0;                            // what had arrived at windowStart_
  std::string limitText_;  // why the transfer was ended here: a limit passed, a write that failed
  bool stalled_ = false;
  bool tooLarge_ = false;
  bool cancelled_ = false;
};

// A download's local file: written under a temporary name beside it ("<name>.download.XXXXXX",
// created afresh, so that nothing planted under it is followed) and put in place by Commit, so a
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
