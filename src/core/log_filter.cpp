/*
 * Unpacks a filter's criteria bits into flags; LoadFile runs it on its own copies before testing
 * any line.
 */
#include "core/log_filter.h"

#include "base/date_time.h"

namespace tarnbeck {

void PrepareFilter(TFilterData& filter) {
  const int32_t bits = filter.Filters;
  filter.UseDomain = (bits & kFilterDomain) != 0;
  filter.UseUserName = (bits & kFilterUserName) != 0;
  filter.UseDate = (bits & kFilterDate) != 0;
  filter.UseDayOfWeek = (bits & kFilterDayOfWeek) != 0;
  filter.UseHourOfDay = (bits & kFilterHourOfDay) != 0;
  filter.UseRequest = (bits & kFilterRequest) != 0;
  filter.UseStatus = (bits & kFilterStatus) != 0;
  filter.UseOpSystem = (bits & kFilterOpSystem) != 0;
  filter.UseBrowser = (bits & kFilterBrowser) != 0;
  filter.UseRequestType = (bits & kFilterRequestType) != 0;
  filter.UseReferrer = (bits & kFilterReferrer) != 0;
  // Bounds without a day part, such as 0.25 to 0.75, sum to 0 and set this.
  filter.TimeOnly = filter.UseDate && WholeDays(filter.DateFrom) + WholeDays(filter.DateTo) == 0;
  // No HTTP status lies below 100, so StatusTo 0 sets this and 499 doesn't.
  filter.ExactStatus = filter.UseStatus && filter.StatusTo < 100;
}

}  // namespace tarnbeck
