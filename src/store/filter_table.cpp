// The filters table half of TDM1: the filters of the current report and their mapping to TFilterData.
#include "base/error.h"
#include "store/memo_codec.h"
#include "store/report_store.h"
#include "store/sqlite_db.h"
#include "store/store_schema.h"

namespace tarnbeck {

// AUTOINCREMENT keeps the number of a deleted filter from being given out again. TimeFrom and
// TimeTo are neither read nor written by the statements below, so rows inserted here hold NULL in
// them.
const char* const kCreateFiltersSql =
    "CREATE TABLE filters (ID INTEGER NOT NULL, IncludeFilter INTEGER, TrackUser INTEGER, Filters INTEGER, "
    "Domain TEXT, UserName TEXT, DateFrom REAL, DateTo REAL, DayOfWeek INTEGER, HourOfDay INTEGER, Request TEXT, "
    "StatusFrom INTEGER, StatusTo INTEGER, OpSystem TEXT, Browser TEXT, RequestType INTEGER, TimeFrom REAL, "
    "TimeTo REAL, FilterID INTEGER PRIMARY KEY AUTOINCREMENT, Enabled INTEGER, Referrer TEXT, "
    "TrackBackwards INTEGER);\n"
    "CREATE UNIQUE INDEX filters_key ON filters (ID, FilterID);";

// FilterFromRow reads these columns by position, from 0 for FilterID to 18 for TrackBackwards, so
// a change of order must be made in both places. Callers append their own WHERE.
const char* const kSelectFilterSql =
    "SELECT FilterID, Enabled, IncludeFilter, TrackUser, Filters, Domain, UserName, DateFrom, DateTo, DayOfWeek, "
    "HourOfDay, Request, StatusFrom, StatusTo, OpSystem, Browser, RequestType, Referrer, TrackBackwards "
    "FROM filterdb.filters";

namespace {

// The record's columns, bound from parameter 2 on (parameter 1 is the report's ID) in this order.
constexpr const char* kFilterWriteColumns[] = {
    "IncludeFilter", "TrackUser", "Filters",     "Domain",   "UserName",      "DateFrom",
    "DateTo",        "DayOfWeek", "HourOfDay",   "Request",  "StatusFrom",    "StatusTo",
    "OpSystem",      "Browser",   "RequestType", "Referrer", "TrackBackwards"};

// The columns begin "ID, Enabled, IncludeFilter" and the values "?1, 1, ?2"; the seventeen listed
// columns take ?2 to ?18. The fixed 1 makes a new filter enabled, and FilterID is left out so that
// SQLite assigns it.
std::string InsertFilterSql() {
  std::string columns = "ID, Enabled";
  std::string values = "?1, 1";
  int index = 2;
  for (const char* column : kFilterWriteColumns) {
    columns += std::string(", ") + column;
    values += ", ?" + std::to_string(index++);
  }
  return "INSERT INTO filterdb.filters (" + columns + ") VALUES (" + values + ")";
}

// Enabled is not among the columns set, so changing a filter keeps it switched on or off as it
// was.
std::string UpdateFilterSql() {
  std::string assignments = "ID = ?1";
  int index = 2;
  for (const char* column : kFilterWriteColumns)
    assignments += std::string(", ") + column + " = ?" + std::to_string(index++);
  // After seventeen columns index stands at 19, the parameter for FilterID.
  return "UPDATE filterdb.filters SET " + assignments + " WHERE ID = ?1 AND FilterID = ?" + std::to_string(index);
}

// Returns the next free parameter.
int BindFilter(TSqliteStatement& statement, const TFilterData& filter) {
  // The calls must keep the order of kFilterWriteColumns: both sides only count up from 2, and a
  // swapped pair would put values into the wrong columns without an error. The caller binds
  // parameter 1 itself.
  int index = 2;
  // The column has the opposite sense of the field: Exclude true is stored as 0, and FilterFromRow
  // turns it round again.
  statement.BindInt(index++, filter.Exclude ? 0 : 1);
  statement.BindInt(index++, filter.TrackUser ? 1 : 0);
  statement.BindInt(index++, filter.Filters);
  statement.BindText(index++, CutText(filter.Domain, 32));
  statement.BindText(index++, CutText(filter.UserName, 32));
  statement.BindReal(index++, filter.DateFrom);
  statement.BindReal(index++, filter.DateTo);
  statement.BindInt(index++, filter.DayOfWeek);
  statement.BindInt(index++, filter.HourOfDay);
  statement.BindText(index++, CutText(filter.Request, 64));
  statement.BindInt(index++, filter.StatusFrom);
  statement.BindInt(index++, filter.StatusTo);
  statement.BindText(index++, CutText(filter.OpSystem, 32));
  statement.BindText(index++, CutText(filter.Browser, 32));
  statement.BindInt(index++, filter.RequestType);
  statement.BindText(index++, CutText(filter.Referrer, 64));
  statement.BindInt(index++, filter.TrackBackwards ? 1 : 0);
  return index;
}

// Reads a row of kSelectFilterSql; the decoded flags stay for PrepareFilter.
TFilterRow FilterFromRow(const TSqliteStatement& row) {
  TFilterRow result;
  result.FilterID = static_cast<int32_t>(row.Int(0));
  result.Enabled = row.Int(1) != 0;
  TFilterData& filter = result.Filter;
  filter.Exclude = row.Int(2) == 0;
  filter.TrackUser = row.Int(3) != 0;
  filter.Filters = static_cast<int32_t>(row.Int(4));
  filter.Domain = row.Text(5);
  filter.UserName = row.Text(6);
  filter.DateFrom = row.Real(7);
  filter.DateTo = row.Real(8);
  filter.DayOfWeek = static_cast<uint8_t>(row.Int(9));
  filter.HourOfDay = static_cast<uint8_t>(row.Int(10));
  filter.Request = row.Text(11);
  filter.StatusFrom = static_cast<uint16_t>(row.Int(12));
  filter.StatusTo = static_cast<uint16_t>(row.Int(13));
  filter.OpSystem = row.Text(14);
  filter.Browser = row.Text(15);
  filter.RequestType = static_cast<uint8_t>(row.Int(16));
  filter.Referrer = row.Text(17);
  filter.TrackBackwards = row.Int(18) != 0;
  return result;
}

}  // namespace

// An ID of 0 stands for no selection. The report is checked first, so a missing report is told
// before a missing filter.
void TDM1::RequireFilter() const {
  RequireReport();
  if (currentFilter_ == 0) throw TarnbeckError("No filter is selected.");
}

// Without a current report the list is empty and no error is thrown. Since new IDs rise, sorting
// by FilterID shows filters in the order WriteFilter added them.
std::vector<TFilterRow> TDM1::ReportFilters() const {
  std::vector<TFilterRow> filters;
  if (currentReport_ == 0) return filters;
  TSqliteStatement rows = Db().Prepare(std::string(kSelectFilterSql) + " WHERE ID = ?1 ORDER BY FilterID");
  rows.BindInt(1, currentReport_);
  while (rows.Step()) filters.push_back(FilterFromRow(rows));
  return filters;
}

bool TDM1::FindFilter(int32_t reportId, int32_t filterId) {
  // Only the current report's filters are in view.
  if (currentReport_ == 0 || reportId != currentReport_) return false;
  TSqliteStatement find = Db().Prepare("SELECT FilterID FROM filterdb.filters WHERE ID = ?1 AND FilterID = ?2");
  // A filter that is not found leaves the earlier selection as it was.
  if (!find.BindInt(1, reportId).BindInt(2, filterId).Step()) return false;
  currentFilter_ = filterId;
  return true;
}

TFilterData TDM1::ReadFilter() const {
  RequireFilter();
  TSqliteStatement row = Db().Prepare(std::string(kSelectFilterSql) + " WHERE ID = ?1 AND FilterID = ?2");
  // The selection is only a remembered ID, so its row can be gone; that is told like no selection.
  if (!row.BindInt(1, currentReport_).BindInt(2, currentFilter_).Step()) throw TarnbeckError("No filter is selected.");
  return FilterFromRow(row).Filter;
}

// A new filter needs just a current report and becomes the current filter; a change needs a
// selected filter. Both return the ID of the filter written.
int32_t TDM1::WriteFilter(bool isNew, const TFilterData& filter) {
  if (isNew) {
    RequireReport();
    TSqliteStatement insert = Db().Prepare(InsertFilterSql());
    insert.BindInt(1, currentReport_);
    BindFilter(insert, filter);
    insert.Run();
    // Read right after the insert, before another insert on this connection can replace the value.
    currentFilter_ = static_cast<int32_t>(Db().LastInsertId());
    return currentFilter_;
  }
  RequireFilter();
  TSqliteStatement update = Db().Prepare(UpdateFilterSql());
  update.BindInt(1, currentReport_);
  // BindFilter fills 2 to 18 and returns 19, which then takes the filter's ID.
  update.BindInt(BindFilter(update, filter), currentFilter_);
  update.Run();
  // SQLite counts the rows matched even when their values stay the same, so 0 means that the row
  // no longer exists.
  if (Db().Changes() == 0) throw TarnbeckError("No filter is selected.");
  return currentFilter_;
}

// Reading, changing and writing share one transaction. When change or WriteFilter throws, Commit
// is not reached. The callback gets the stored values, so it need set only the fields it is about.
void TDM1::UpdateFilter(const std::function<void(TFilterData&)>& change) {
  RequireFilter();
  TSqliteTransaction transaction(Db());
  TFilterData filter = ReadFilter();
  change(filter);
  WriteFilter(false, filter);
  transaction.Commit();
}

// Has a statement of its own because WriteFilter leaves Enabled alone; the other columns stay as
// they are.
void TDM1::WriteFilterEnabled(bool enabled) {
  RequireFilter();
  Db().Prepare("UPDATE filterdb.filters SET Enabled = ?1 WHERE ID = ?2 AND FilterID = ?3")
      .BindInt(1, enabled ? 1 : 0)
      .BindInt(2, currentReport_)
      .BindInt(3, currentFilter_)
      .Run();
  if (Db().Changes() == 0) throw TarnbeckError("No filter is selected.");
}

// Does not ask how many rows went: one already gone is as good as deleted.
void TDM1::DeleteFilter() {
  RequireFilter();
  Db().Prepare("DELETE FROM filterdb.filters WHERE ID = ?1 AND FilterID = ?2")
      .BindInt(1, currentReport_)
      .BindInt(2, currentFilter_)
      .Run();
  // Without this reset, later calls would pass RequireFilter with the ID of a deleted row.
  currentFilter_ = 0;
}

}  // namespace tarnbeck
