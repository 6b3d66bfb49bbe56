// TFilterData: one log filter, a set of criteria that includes or excludes requests. Kept by the
// report definition store, evaluated by the loader and the filtered log list.
#pragma once

#include <cstdint>
#include <string>

namespace tarnbeck {

enum TFilterBits : int32_t {
  kFilterDomain = 1,
  kFilterUserName = 2,
  kFilterDate = 4,
  kFilterDayOfWeek = 8,
  kFilterHourOfDay = 16,
  kFilterRequest = 32,
  kFilterStatus = 64,
  kFilterOpSystem = 128,
  kFilterBrowser = 256,
  kFilterRequestType = 512,
  kFilterReferrer = 1024,
};

struct TFilterData {
  bool Exclude = false;
  int32_t Filters = 0;
  std::string Domain;
  std::string Referrer;
  std::string UserName;
  double DateFrom = 0;
  double DateTo = 86399.0 / 86400.0;  // day 0, 23:59:59
  uint8_t DayOfWeek = 0;              // 0 any, 1 Sunday .. 7 Saturday
  uint8_t HourOfDay = 12;
  std::string Request;
  uint16_t StatusFrom = 0;
  uint16_t StatusTo = 0;
  std::string OpSystem;
  std::string Browser;
  uint8_t RequestType = 0;  // 0 any, else a method code
  bool TrackUser = false;
  bool TrackBackwards = false;

  // Decoded by PrepareFilter.
  bool UseDomain = false, UseUserName = false, UseDate = false, UseDayOfWeek = false, UseHourOfDay = false,
       UseRequest = false, UseStatus = false, UseOpSystem = false, UseBrowser = false, UseRequestType = false,
       UseReferrer = false;
  bool TimeOnly = false;
  bool ExactStatus = false;
};

}  // namespace tarnbeck
