// The filters table's schema and select, shared by the two halves of TDM1 (report_store.cpp opens
// and creates the tables, filter_table.cpp reads and writes filters).
#pragma once

namespace tarnbeck {

extern const char* const kCreateFiltersSql;
// The filter columns of TFilterData plus FilterID and Enabled, from the attached filters file.
extern const char* const kSelectFilterSql;

}  // namespace tarnbeck
