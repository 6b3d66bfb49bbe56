// One accepted log line as it lives in the request store, and a log file of a report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnbeck {

// Texts are indexes into the analyzer's string pools. The layout (little-endian, no padding) is
// also the record format of the parked request store, so the offsets are fixed.
#pragma pack(push, 1)
struct TLogRequest {
  int32_t Host;
  int32_t User;
  double Time;
  int32_t Url;
  uint8_t Method;    // 0 none/other, 1 GET, 2 PUT, 3 HEAD, 4 POST
  uint8_t Protocol;  // 0 none/other, 1 HTTP/1.0, 2 HTTP/1.1
  uint16_t Status;
  int32_t Bytes;
  int32_t Referrer;
  int32_t Agent;
  int32_t Visit;
};
#pragma pack(pop)

// The most bytes one request holds; a larger count in a log line is cut to it (and the line counted
// in the load's BytesCutLines). Totals are summed as doubles, so they never wrap.
constexpr int32_t kMostRequestBytes = INT32_MAX;

static_assert(sizeof(TLogRequest) == 40);
static_assert(offsetof(TLogRequest, Host) == 0);
static_assert(offsetof(TLogRequest, User) == 4);
static_assert(offsetof(TLogRequest, Time) == 8);
static_assert(offsetof(TLogRequest, Url) == 16);
static_assert(offsetof(TLogRequest, Method) == 20);
static_assert(offsetof(TLogRequest, Protocol) == 21);
static_assert(offsetof(TLogRequest, Status) == 22);
static_assert(offsetof(TLogRequest, Bytes) == 24);
static_assert(offsetof(TLogRequest, Referrer) == 28);
static_assert(offsetof(TLogRequest, Agent) == 32);
static_assert(offsetof(TLogRequest, Visit) == 36);

enum TLogFormat : uint8_t { kFormatUnexamined = 0, kFormatNcsa = 2, kFormatW3C = 3 };

struct TLogFileData {
  std::string FileName;
  uint8_t FormatCode = kFormatUnexamined;
  uint64_t Size = 0;
  double FirstTime = 0;
  double LastTime = 0;
};

using TLogFileDataParam = std::vector<TLogFileData>;

}  // namespace tarnbeck
