/*
 * Runs libcurl requests one after another on a handle, and keeps a download out of its final place
 * until it is complete. Perform clears the state of the last run and blocks in curl_easy_perform,
 * which calls back into Write for the body and into Progress for Cancel and the time limits. A
 * callback that ends the transfer leaves a reason text, a flag or both, and returns a value
 * libcurl takes as failure; Perform turns these into the result. TDownloadFile's Stream can serve
 * as the sink, with Commit called after a good result.
 */
#include "net/curl_transfer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>

#include "base/error.h"
#include "base/file_beside.h"
#include "base/free_space.h"

namespace tarnbeck {
namespace {

constexpr int64_t kMegabyte = 1024 * 1024;

void GlobalInit() {
  static std::once_flag once;
  // Global set-up must be done once and before the first handle; call_once also makes threads that
  // start together wait for it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds down, so anything below one megabyte reads "0 MB".
std::string Megabytes(int64_t bytes) { return std::to_string(bytes / kMegabyte) + " MB"; }

}  // namespace

std::string TTransferResult::StatusText() const {
  // A reply of 404 is shown as 404 whatever libcurl's code is; after a reply of 200 that then
  // timed out, libcurl's 28 is shown.
  const long number = ResponseCode >= 400 ? ResponseCode : static_cast<long>(Code);
  return "Error = " + std::to_string(number) + " (" + ErrorText + ")";
}

TCurlTransfer::TCurlTransfer(TNetObserver& observer, const TTransferLimits& limits)
    : observer_(observer), limits_(limits) {
  GlobalInit();
  curl_ = curl_easy_init();
  if (!curl_) throw TarnbeckError("Cannot start a network transfer");
  // libcurl keeps this pointer, and this itself for the callbacks, so the object must stay at one
  // address while the handle lives. That is why it can't be copied.
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorBuffer_);
  // Keeps libcurl from using signals for time-outs, which would disturb other threads.
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.LowSpeedSeconds));
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &TCurlTransfer::Write);
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
  // Without this libcurl never calls Progress, and Cancel and the time limits would stop working.
  curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &TCurlTransfer::Progress);
  curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
}

TCurlTransfer::~TCurlTransfer() { curl_easy_cleanup(curl_); }

TTransferResult TCurlTransfer::Perform(std::FILE* sink, TProgress progress) {
  sink_ = sink;
  progress_ = std::move(progress);
  lastReceived_ = written_ = windowBytes_ = 0;
  // The free space of the sink's disk caps what it may take, as it caps a decompressed log.
  const uint64_t room = sink ? SpaceToFillOf(fileno(sink)) : std::numeric_limits<uint64_t>::max();
  // Without a sink the room is the largest unsigned value; capped to the signed range, it compares
  // correctly with written_.
  room_ = static_cast<int64_t>(std::min<uint64_t>(room, std::numeric_limits<int64_t>::max()));
  started_ = windowStart_ = std::chrono::steady_clock::now();
  limitText_.clear();
  stalled_ = tooLarge_ = cancelled_ = false;
  // libcurl fills the buffer only when it has an error to tell, so text from an earlier run must
  // be cleared.
  errorBuffer_[0] = '\0';

  TTransferResult result;
  result.Code = curl_easy_perform(curl_);
  curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &result.ResponseCode);
  result.Stalled = stalled_;
  result.TooLarge = tooLarge_;
  result.Cancelled = cancelled_;
  result.ErrorText = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(result.Code);
  // libcurl tells a header line longer than it takes (100 kB) as running out of memory.
  if (result.Code == CURLE_OUT_OF_MEMORY && written_ == 0)
    result.ErrorText = "The server sent a header line that is too large";
  // Comes last to win over libcurl's text, which could only say that a callback ended the
  // transfer.
  if (!limitText_.empty()) result.ErrorText = limitText_;
  return result;
}

size_t TCurlTransfer::Write(char* data, size_t size, size_t count, void* self) {
  auto& transfer = *static_cast<TCurlTransfer*>(self);
  const size_t bytes = size * count;
  // Counted before writing, so the block that passes a limit is not written at all. With a limit
  // of 1 MB, 1048576 bytes pass and one more ends the transfer.
  transfer.written_ += static_cast<int64_t>(bytes);
  const int64_t maxBytes = int64_t{transfer.limits_.MaxMegabytes} * kMegabyte;
  if (maxBytes > 0 && transfer.written_ > maxBytes) {
    transfer.tooLarge_ = true;
    transfer.limitText_ = "The file is larger than the download limit of " + Megabytes(maxBytes);
    return 0;
  }
  if (transfer.written_ > transfer.room_) {
    transfer.tooLarge_ = true;
    transfer.limitText_ =
        "The file is larger than the " + Megabytes(transfer.room_) + " that the free space of its folder allows";
    return 0;
  }
  if (transfer.sink_ && std::fwrite(data, 1, bytes, transfer.sink_) != bytes) {
    transfer.limitText_ = "Cannot write the downloaded file: " + WriteErrorText(errno);
    return 0;
  }
  return bytes;
}

std::string TCurlTransfer::PassedTimeLimit(std::chrono::steady_clock::time_point now, int64_t received) {
  const auto seconds = [](int count) { return std::to_string(count) + " seconds"; };
  if (limits_.TotalSeconds > 0 && now - started_ >= std::chrono::seconds(limits_.TotalSeconds))
    return "The transfer took longer than " + seconds(limits_.TotalSeconds);
  // The speed is judged over whole windows of LowSpeedSeconds, so a short pause does not count.
  if (limits_.LowSpeedSeconds <= 0 || now - windowStart_ < std::chrono::seconds(limits_.LowSpeedSeconds)) return "";
  // With 100 bytes a second over 30 seconds, a window needs 3000 bytes; 2999 end the transfer.
  // Data at the start of a window hides a stall until the next one has run out, so ending it can
  // take almost twice LowSpeedSeconds.
  const int64_t arrived = received - windowBytes_;
  if (arrived == 0) return "No data for " + seconds(limits_.LowSpeedSeconds);
  if (arrived < int64_t{limits_.LowSpeedBytes} * limits_.LowSpeedSeconds)
    return "Less than " + std::to_string(limits_.LowSpeedBytes) + " bytes a second for " +
           seconds(limits_.LowSpeedSeconds);
  // Each window starts from zero, so an early burst can't make up for a later crawl.
  windowStart_ = now;
  windowBytes_ = received;
  return "";
}

// libcurl calls this at least once a second, also while no data comes.
int TCurlTransfer::Progress(void* self, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<TCurlTransfer*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (received != transfer.lastReceived_) {
    transfer.lastReceived_ = received;
    // libcurl gives a total of 0 when the size is unknown.
    if (transfer.progress_) transfer.progress_(received, total > 0 ? total : -1);
  }
  // Asked before the time limits, so a transfer that is both cancelled and late counts as
  // cancelled, not stalled.
  if (transfer.observer_.Cancelled()) {
    transfer.cancelled_ = true;
    return 1;
  }
  std::string passed = transfer.PassedTimeLimit(now, received);
  if (passed.empty()) return 0;
  transfer.limitText_ = std::move(passed);
  transfer.stalled_ = true;
  return 1;
}

TDownloadFile::TDownloadFile(std::string path) : path_(std::move(path)) {
  const int fd = CreateFileBeside(path_ + ".download", 0666, partPath_);
  file_ = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (!file_) {
    // Copied at once, because close may change errno. If fdopen failed, the descriptor still
    // belongs to this code and must be closed here.
    const std::string reason = std::strerror(errno);
    if (fd >= 0) close(fd);
    throw TarnbeckError("Cannot create file " + path_ + ".download: " + reason);
  }
}

TDownloadFile::~TDownloadFile() {
  // Commit clears file_ whether it succeeds or throws, so only a download that was never committed
  // is removed here.
  if (!file_) return;
  std::fclose(file_);
  std::remove(partPath_.c_str());
}

void TDownloadFile::Commit() {
  // Closing flushes what stdio still buffers, so a full disk may show up only here. The rename
  // waits for that result, or a cut-off file could replace a good one.
  const bool written = std::fclose(file_) == 0;
  // fclose gives up the stream even when it fails; cleared before the throw below, it can't be
  // closed again by the destructor.
  file_ = nullptr;
  if (!written || std::rename(partPath_.c_str(), path_.c_str()) != 0) {
    const std::string reason = WriteErrorText(errno);
    std::remove(partPath_.c_str());
    throw TarnbeckError("Cannot write file " + path_ + ": " + reason);
  }
}

}  // namespace tarnbeck
