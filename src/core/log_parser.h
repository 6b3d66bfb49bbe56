// The log line parser: a line split into its fields by the rules of the file being loaded (time
// zone, period, exclusion list, W3C field map, host names), before any of its texts is pooled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/host_name_cache.h"
#include "core/log_request.h"

namespace tarnbeck {

// Field codes of a W3C "#Fields:" directive.
enum TW3CField : uint8_t {
  kW3COther = 0,
  kW3CHost = 1,
  kW3CUser = 2,
  kW3CDateOnly = 3,
  kW3CTimeOnly = 4,
  kW3CDateTime = 5,
  kW3CTarget = 6,
  kW3CMethod = 7,
  kW3CVersion = 8,
  kW3CStatus = 9,
  kW3CBytes = 10,
  kW3CReferrer = 11,
  kW3CAgent = 12
};

struct TW3CFieldMap {
  static constexpr int kMaxFields = 64;
  std::array<uint8_t, kMaxFields> Codes{};
  int Count = 0;
};

// FirstTime while nothing is stored: day 100000, 14 October 2173. Being that marker, it also ends the
// dates a log line may hold; a line dated on or after it is rejected like an unreadable date.
constexpr double kNoFirstTime = 100000.0;

// The time zone option's value that means "use the zone written in each line".
constexpr int kTimeZoneFromFiles = -100;

// UTC minus local standard time in minutes, from the TZ environment (daylight saving not applied).
int StandardTimeBiasMinutes();

// The time zone option (hours) as an offset in days; kTimeZoneFromFiles for any value below the
// offset range, like the option's own -100.
double TimeZoneOffsetDays(int hours);

// The date-time of an NCSA date field ("10/Oct/2000:13:55:36 -0700"), 0 when it cannot be read or
// the time is not before kNoFirstTime.
// timeZoneOffset is in days, or kTimeZoneFromFiles for the zone written in the field.
double ParseNcsaDate(std::string_view field, double timeZoneOffset, int standardBiasMinutes);

// A text of a log line on its way into a string pool, with its pool hash (taken by HashTexts).
struct TSplitText {
  std::string_view Text;
  uint32_t Hash = 0;
};

// Why a line is left out of the store; kLineKept for a line that is stored.
enum TLineSkip : uint8_t {
  kLineKept,
  kLineMalformed,      // fields missing or the date unreadable
  kLineExcluded,       // its target's extension is on the exclusion list
  kLineOutsidePeriod,  // dated outside the report's period
  kLineFiltered,       // a report filter left it out (decided after the split)
};
constexpr size_t kLineSkipReasons = 5;

// A log line split into its fields. Texts the line does not reach and texts that are not pooled
// (a "-" referrer) stay empty; the views point into the line.
struct TSplitLine {
  TLogRequest Request;  // every field but the pooled texts, whose indexes stay 0
  TSplitText Host, User, Url, Referrer, Agent;
  std::string_view Line;  // the whole line
  TLineSkip Skip = kLineMalformed;
  bool BytesCut = false;  // the line's byte count was above kMostRequestBytes and is cut to it
};

// Takes the pool hashes of the line's texts.
void HashTexts(TSplitLine& split);

// An extension whose targets are left out, with its hash.
struct TExcludeEntry {
  uint16_t Hash;
  std::string Text;
};

// Everything splitting a line reads: the time zone and default page of the load settings and the
// state of the file being loaded. It stays put while a file's body is read, and the thread that
// splits the body works on a copy of its own.
struct TSplitRules {
  double TimeZoneOffset = kTimeZoneFromFiles;  // in days, or kTimeZoneFromFiles
  int StandardBiasMinutes = 0;                 // UTC minus local standard time, in minutes
  std::string RootTarget = "/";                // what a "/" target is stored as: "/" and the default page

  // Of the file being loaded.
  uint8_t FormatCode = 0;                    // kFormatW3C: the lines are rebuilt W3C lines
  TDateSelection DateSelection = kDatesAll;  // kDatesAll while the file's period is not worked out
  double FromDate = 0;                       // whole days
  double ToDate = 0;
  double PeriodStart = 0;  // the first time kept for the last hours or days
  TW3CFieldMap W3CFields;
  std::vector<TExcludeEntry> Excludes;
  // Names put in place of addresses. Pointed to, not copied, as it may be large: the loader leaves
  // it alone while a file's body is read.
  const THostNameCache* HostNames = nullptr;

  // Splits the line (its texts' hashes are left to HashTexts); W3C agents have their "+" turned
  // into blanks in place.
  void Split(char* line, size_t length, TSplitLine& split) const;
  double ParseDate(std::string_view field) const { return ParseNcsaDate(field, TimeZoneOffset, StandardBiasMinutes); }
  bool IsExcluded(std::string_view target) const;
  // Takes the field map of the header's last "#Fields:" directive; without one the map stays.
  void ReadW3CHeader(const std::string& path);
  // A W3C body line in NCSA form, by the field map.
  void RebuildW3CLineInto(std::string_view line, std::string& out) const;
};

}  // namespace tarnbeck
