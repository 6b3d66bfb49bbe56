// Contents of the BIFF records whose layout differs between the versions: cell XFs, fonts and
// BIFF8 strings. Only the workbook writer uses these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grid/le_bytes.h"
#include "grid/xls_format.h"

namespace tarnbeck {

// Record ids.
enum TBiffRecordId : uint16_t {
  kBiffDimensions2 = 0x0000,  // the reserved space for external names of each sheet
  kBiffEof = 0x000A,
  kBiffCalcCount = 0x000C,
  kBiffCalcMode = 0x000D,
  kBiffPrecision = 0x000E,
  kBiffRefMode = 0x000F,
  kBiffDelta = 0x0010,
  kBiffIteration = 0x0011,
  kBiffProtect = 0x0012,
  kBiffPassword = 0x0013,
  kBiffHeader = 0x0014,
  kBiffFooter = 0x0015,
  kBiffExternCount = 0x0016,
  kBiffExternSheet = 0x0017,
  kBiffWindowProtect = 0x0019,
  kBiffSelection = 0x001D,
  kBiffDateMode = 0x0022,
  kBiffLeftMargin = 0x0026,
  kBiffRightMargin = 0x0027,
  kBiffTopMargin = 0x0028,
  kBiffBottomMargin = 0x0029,
  kBiffPrintHeaders = 0x002A,
  kBiffPrintGridlines = 0x002B,
  kBiffFont = 0x0031,
  kBiffContinue = 0x003C,
  kBiffWindow1 = 0x003D,
  kBiffBackup = 0x0040,
  kBiffCodePage = 0x0042,
  kBiffDefColWidth = 0x0055,
  kBiffWriteAccess = 0x005C,
  kBiffUncalced = 0x005E,
  kBiffSaveRecalc = 0x005F,
  kBiffGuts = 0x0080,
  kBiffWsBool = 0x0081,
  kBiffGridSet = 0x0082,
  kBiffHCenter = 0x0083,
  kBiffVCenter = 0x0084,
  kBiffBoundSheet = 0x0085,
  kBiffCountry = 0x008C,
  kBiffHideObj = 0x008D,
  kBiffPalette = 0x0092,
  kBiffFnGroupCount = 0x009C,
  kBiffSetup = 0x00A1,
  kBiffBookBool = 0x00DA,
  kBiffXf = 0x00E0,
  kBiffSst = 0x00FC,
  kBiffLabelSst = 0x00FD,
  kBiffTabId = 0x013D,
  kBiffUsesElfs = 0x0160,
  kBiffDsf = 0x0161,
  kBiffProt4Rev = 0x01AF,
  kBiffRefreshAll = 0x01B7,
  kBiffProt4RevPass = 0x01BC,
  kBiffDimensions = 0x0200,
  kBiffNumber = 0x0203,
  kBiffLabel = 0x0204,
  kBiffDefaultRowHeight = 0x0225,
  kBiffWindow2 = 0x023E,
  kBiffStyle = 0x0293,
  kBiffBof4 = 0x0409,
  kBiffFormat = 0x041E,
  kBiffXf4 = 0x0443,
  kBiffBof = 0x0809,
};

// One XF (extended format) independent of its layout; colours are palette indexes.
struct TXfData {
  uint16_t FontIndex = 0;
  uint16_t FormatIndex = 0;
  uint16_t TypeProtection = 0x0001;  // bit 0 locked, bit 1 hidden, bit 2 style XF, bits 4-15 parent
  uint8_t HorizAlign = 0;
  bool Wrap = false;
  uint8_t VertAlign = 2;       // bottom
  uint8_t UsedAttributes = 0;  // 04 format, 08 font, 10 alignment, 20 border, 40 pattern, 80 protection
  uint8_t PatternColor = 64;
  uint8_t PatternBackground = 65;
  uint8_t FillPattern = 0;
  uint8_t LeftLine = 0, TopLine = 0, RightLine = 0, BottomLine = 0;  // line styles, 1 thin
  uint8_t LeftColor = 0, TopColor = 0, RightColor = 0, BottomColor = 0;
};

// The 16 XFs every workbook starts with: 15 style XFs and the default cell XF (15).
std::vector<TXfData> DefaultXfs();
// The XF of a cell format: numberFormat is its FORMAT index (0 for tfGeneral), fontIndex the
// index of its font among the FONT records.
TXfData CellFormatXf(const TCellFormat& format, int numberFormat, int fontIndex);
// The 21 XFs of a BIFF4 file: the defaults and five style XFs of the built-in number styles.
std::vector<TXfData> Biff4Xfs();

void WriteXf4(TByteWriter& out, const TXfData& xf);  // 12 bytes
void WriteXf5(TByteWriter& out, const TXfData& xf);  // 16 bytes
void WriteXf8(TByteWriter& out, const TXfData& xf);  // 20 bytes

// A text as BIFF8 stores it: valid UTF-8 beyond ASCII becomes UTF-16, unless every character
// fits into 8 bits; other bytes stay as they are (read as Latin-1).
struct TBiff8Text {
  bool Wide = false;  // 2 bytes a character, else 1
  uint32_t Chars = 0;
  std::string Bytes;
};
TBiff8Text EncodeBiff8Text(std::string_view text);
// Character count (lengthSize 1 or 2 bytes), option flags (0 or 1 for wide) and the characters.
void WriteBiff8Text(TByteWriter& out, const TBiff8Text& text, int lengthSize);

// The FONT record data of each version; BIFF8 writes the name in 16-bit characters.
void WriteFont5(TByteWriter& out, const TExcelFont& font);
void WriteFont8(TByteWriter& out, const TExcelFont& font);

}  // namespace tarnbeck
