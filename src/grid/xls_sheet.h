// A report grid as a worksheet of the Excel export: one sheet per report, named "Sheet1" on.
#pragma once

#include <string>

#include "grid/vr_tree.h"
#include "grid/xls_write.h"

namespace tarnbeck {

// The cell formats of a report workbook, by index.
enum TReportCellFormat : int {
  kXlsDateFormat = 0,     // dates, times and durations
  kXlsNumber2Format = 1,  // #,##0.00
  kXlsNumber0Format = 2,  // #,##0
  kXlsPercentFormat = 3,  // 0.00%
  kXlsCaptionFormat = 4,  // bold, 12 points
};

// Prepares (does not open) the writer for an export of sheetCount reports: BIFF5, sheets
// "Sheet1" to "Sheet"n, the file name and the five report cell formats. Dates and currency
// follow the locale.
void SetUpReportWorkbook(TCustomXLSWrite& writer, const std::string& fileName, int sheetCount, const Locale& locale);

// Writes the grid into the current sheet: the caption line at A1, then every column (hidden ones
// too) down the top-level rows from row 2, each cell as its kind asks; sub-rows are left out. Rows
// and columns beyond the sheet's last (65536 rows, 256 columns) are left out.
void WriteSheet(TCustomXLSWrite& writer, const TVrTree& grid, const std::string& captionLine);

}  // namespace tarnbeck
