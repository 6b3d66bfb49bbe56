/*
 * Prepares a writer for a report workbook and copies a report grid into its current sheet.
 * SetUpReportWorkbook comes first, because WriteSheet and its cell helper refer to the cell
 * formats by the indexes that it creates. Numbers, dates and texts then go to the writer cell by
 * cell, and the sheet is one row lower than the grid because of the caption.
 */
#include "grid/xls_sheet.h"

#include <algorithm>

namespace tarnbeck {
namespace {

constexpr int kSheetRows = 65536;
constexpr int kSheetCols = 256;
constexpr size_t kLongText = 256;  // texts this long are cut to fit a BIFF5 label
// 252 bytes and three dots make 255, the most a one-byte length can count. A text of 255 bytes
// still passes whole.
constexpr size_t kCutTextKeep = 252;

std::string FittedText(const std::string& text) {
  return text.size() < kLongText ? text : text.substr(0, kCutTextKeep) + "...";
}

// A cell without a value shows question marks, while a kind not listed here leaves the cell empty.
void WriteCell(TCustomXLSWrite& writer, const TVrRow& row, int c, int sheetRow) {
  switch (row.GetKind(c)) {
    case kVrNone:
      writer.WriteText(c, sheetRow, "???");
      break;
    case kVrInteger:
    case kVrFloat:
    case kVrCurrency:
      writer.WriteNumber(c, sheetRow, row.GetFloat(c));
      break;
    case kVrNumber2:
    case kVrNumber2Alt:
      writer.WriteNumber(c, sheetRow, row.GetFloat(c), kXlsNumber2Format);
      break;
    case kVrNumber0:
      writer.WriteNumber(c, sheetRow, row.GetFloat(c), kXlsNumber0Format);
      break;
    case kVrPercent:
      writer.WriteNumber(c, sheetRow, row.GetFloat(c), kXlsPercentFormat);
      break;
    case kVrText:
      writer.WriteText(c, sheetRow, FittedText(row.GetText(c)));
      break;
    case kVrDate:
    case kVrTime:
    case kVrDuration:
    case kVrDateTime:
      // Dates and durations are stored as plain numbers; only the cell format makes them appear as
      // dates.
      writer.WriteNumber(c, sheetRow, row.GetFloat(c), kXlsDateFormat);
      break;
    default:
      break;
  }
}

}  // namespace

void SetUpReportWorkbook(TCustomXLSWrite& writer, const std::string& fileName, int sheetCount, const Locale& locale) {
  writer.SetXLSVersion(xls50);
  writer.Sheets.clear();
  for (int i = 1; i <= sheetCount; ++i) writer.Sheets.push_back("Sheet" + std::to_string(i));
  writer.FileName = fileName;
  writer.UserLocale = locale;
  writer.Currency = TCurrencyFormat::FromLocale(locale);
  writer.Formats.Clear();
  // The order must match TReportCellFormat: tfPercent is the fourth added and so gets index 3,
  // kXlsPercentFormat. The list was cleared just before, so counting starts at 0.
  for (const TTextFormat format : {tfDate, tf2Dec1000, tf0Dec1000, tfPercent, tfGeneral})
    writer.Formats.Add().TextFormat = format;
  TExcelFont& captionFont = writer.Formats.Items(kXlsCaptionFormat).Font;
  captionFont.Style.Include(xfsBold);
  captionFont.Size = 12;
}

void WriteSheet(TCustomXLSWrite& writer, const TVrTree& grid, const std::string& captionLine) {
  // The caption is cut as cell texts are: a long title must not fail the whole export.
  writer.WriteText(0, 0, FittedText(captionLine), kXlsCaptionFormat);
  const TVrRows& rows = grid.Rows();
  // The caption takes one of the 65536 rows, which leaves 65535 for the grid.
  const int rowCount = std::min(rows.Count(), kSheetRows - 1);
  const int colCount = std::min(grid.Columns().Count(), kSheetCols);
  for (int c = 0; c < colCount; ++c) {
    for (int r = 0; r < rowCount; ++r) {
      const TVrRow& row = rows.Items(r);
      // A row may hold fewer cells than the grid has columns; the missing ones are skipped.
      if (c < row.CellCount()) WriteCell(writer, row, c, r + 1);
    }
  }
}

}  // namespace tarnbeck
