// The fixed records of a workbook: the globals, the beginning and end of each sheet, and the
// frame of a BIFF4 worksheet.
#include <algorithm>
#include <array>
#include <utility>

#include "base/error.h"
#include "grid/le_bytes.h"
#include "grid/xls_records.h"
#include "grid/xls_write.h"

namespace tarnbeck {
namespace {

constexpr uint16_t kBofGlobals = 0x0005;
constexpr uint16_t kBofWorksheet = 0x0010;
constexpr int kBiff5DefaultFonts = 6;  // FONT records before the cell formats' fonts: 0 to 3, 5, 6
constexpr int kBiff8DefaultFonts = 4;
constexpr int kBiff5FirstFont = 7;  // font index of the first cell format font (index 4 does not exist)
// The four default fonts are 0 to 3 and index 4 is skipped, hence 5.
constexpr int kBiff8FirstFont = 5;
constexpr uint16_t kWindow2Sheet = 0x04B0;       // zeros shown, automatic grid colour, outline symbols, visible
constexpr uint16_t kWindow2FirstSheet = 0x06B0;  // and selected
constexpr uint16_t kWindow2Biff4 = 0x00B0;

// Built-in styles Comma, Comma [0], Currency, Currency [0], Normal and Percent.
constexpr std::array<std::array<uint8_t, 4>, 6> kStyles{{{0x10, 0x80, 0x03, 0xFF},
                                                         {0x11, 0x80, 0x06, 0xFF},
                                                         {0x12, 0x80, 0x04, 0xFF},
                                                         {0x13, 0x80, 0x07, 0xFF},
                                                         {0x00, 0x80, 0x00, 0xFF},
                                                         {0x14, 0x80, 0x05, 0xFF}}};

// The 56 palette colours from index 8 on, as 0xRRGGBB.
constexpr std::array<uint32_t, 56> kPalette{
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xE3E3E3,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// BIFF5 texts with an 8-bit length.
void ShortText(TByteWriter& out, const std::string& text, const char* what) {
  // The length has one byte, so a longer text is refused rather than cut. The message quotes its
  // first 40 bytes.
  if (text.size() > 255) throw TarnbeckError(std::string(what) + " is too long: " + text.substr(0, 40) + "...");
  out.U8(static_cast<uint32_t>(text.size())).Bytes(text);
}

// Adds the gridline bit 2 and the heading bit 4 to a base value: 0x06B0 with both becomes 0x06B6.
uint16_t Window2Flags(uint16_t base, const TSheetOptions& options) {
  return static_cast<uint16_t>(base | (options.Has(soGridlines) ? 2 : 0) | (options.Has(soRowColHeadings) ? 4 : 0));
}

}  // namespace

// Opens the globals or a sheet, according to type. BIFF8 needs 16 bytes of data and BIFF5 only 8.
// As in the other methods here, the data is appended first and EndRecord then supplies the id.
void TCustomXLSWrite::WriteBof(uint16_t type) {
  TByteWriter out(BeginRecord());
  if (version_ == xls97)
    out.U16(0x0600).U16(type).U16(0).U16(1998).U32(0).U32(6);  // build, year, file history, lowest version
  else
    out.U16(0x0500).U16(type).U16(3515).U16(1998);
  EndRecord(kBiffBof);
}

void TCustomXLSWrite::WriteWindow1() {
  TByteWriter out(BeginRecord());
  // Nine 16-bit values, 18 bytes. EndSheet repeats the same record for each sheet.
  for (const uint16_t value : {120, 120, 23820, 15720, 56, 0, 0, 1, 600}) out.U16(value);
  EndRecord(kBiffWindow1);
}

// Writes what precedes the first sheet, in a fixed order. FORMAT records come before the XFs that
// refer to them, and the sheet list comes near the end. The end-of-file record is not written
// here.
void TCustomXLSWrite::WriteGlobals() {
  const bool biff8 = version_ == xls97;
  const auto sheetCount = static_cast<uint16_t>(sheetNames_.size());
  WriteBof(kBofGlobals);
  // The user name field has a fixed size, 112 bytes in BIFF8 and 32 in BIFF5, and is padded with
  // spaces. The BIFF8 form starts as a string does: character count 1, narrow, then the character.
  if (biff8)
    TByteWriter(BeginRecord()).U16(1).U8(0).U8('X').Fill(' ', 108);
  else
    TByteWriter(BeginRecord()).U8(0).Fill(' ', 30).U8(0);
  EndRecord(kBiffWriteAccess);
  // 1200 stands for UTF-16 and 1252 for the Western Windows code page.
  Record16(kBiffCodePage, biff8 ? 1200 : 1252);
  if (biff8) {
    Record16(kBiffDsf, 0);
    TByteWriter tabIds(BeginRecord());
    // The sheets are numbered from 1 in workbook order.
    for (uint16_t i = 1; i <= sheetCount; ++i) tabIds.U16(i);
    EndRecord(kBiffTabId);
  }
  Record16(kBiffFnGroupCount, 14);
  if (!biff8) {
    // BIFF5 lists the workbook's own sheets as external sheets, one record for each name, after
    // their count.
    Record16(kBiffExternCount, sheetCount);
    for (const std::string& name : sheetNames_) {
      TByteWriter(BeginRecord()).U8(static_cast<uint32_t>(name.size())).U8(3).Bytes(name);  // 3: a sheet of this book
      EndRecord(kBiffExternSheet);
    }
  }
  Record16(kBiffWindowProtect, 0);
  Record16(kBiffProtect, Options.Has(soProtected) ? 1 : 0);
  Record16(kBiffPassword, 0);
  if (biff8) {
    Record16(kBiffProt4Rev, 0);
    Record16(kBiffProt4RevPass, 0);
  }
  WriteWindow1();
  // The first element names std::pair so that the type of the whole list can be deduced; the
  // braces after it follow that type.
  for (const auto& [id, value] : {std::pair{kBiffBackup, 0},
                                  {kBiffHideObj, 0},
                                  {kBiffDateMode, 0},
                                  {kBiffPrecision, 1},
                                  {kBiffRefreshAll, 0},
                                  {kBiffBookBool, 0}})
    Record16(id, static_cast<uint16_t>(value));
  WriteFormats();
  WriteXfsAndFonts();
  for (const auto& style : kStyles) {
    TByteWriter(BeginRecord()).Bytes({reinterpret_cast<const char*>(style.data()), style.size()});
    EndRecord(kBiffStyle);
  }
  TByteWriter palette(BeginRecord());
  palette.U16(kPalette.size());
  // Each colour is written as red, green, blue and a zero byte, so 0xFF6600 becomes FF 66 00 00.
  for (const uint32_t rgb : kPalette) palette.U8(rgb >> 16).U8(rgb >> 8).U8(rgb).U8(0);
  EndRecord(kBiffPalette);
  WriteBoundSheets();
  if (biff8) {
    TByteWriter(BeginRecord()).U16(1).U16(1);
    EndRecord(kBiffCountry);
  }
}

// Writes the nine fixed formats and then one for each tfUser cell format. The indexes come from
// FormatIndexOf, which WriteXfsAndFonts also asks, so the XFs find their formats.
void TCustomXLSWrite::WriteFormats() {
  auto format = [&](int index, const std::string& text) {
    TByteWriter out(BeginRecord());
    out.U16(static_cast<uint32_t>(index));
    // BIFF8 counts the characters in two bytes, while BIFF5 has one byte and ShortText throws
    // beyond 255.
    if (version_ == xls97)
      WriteBiff8Text(out, EncodeBiff8Text(text), 2);
    else
      ShortText(out, text, "Format text");
    EndRecord(kBiffFormat);
  };
  const std::vector<std::string> fixed = FixedFormatTexts(UserLocale, Currency);
  // The texts run parallel to the enumeration from tf2Dec on: the first gets index 50 and the
  // ninth, tfText, 58.
  for (size_t i = 0; i < fixed.size(); ++i) format(FormatIndexOf(static_cast<TTextFormat>(tf2Dec + i), 0), fixed[i]);
  // The index depends on the position in Formats, not on how many user formats came before: a
  // tfUser format at position 2 gets 61.
  for (int i = 0; i < Formats.Count(); ++i)
    if (Formats.Items(i).TextFormat == tfUser) format(FormatIndexOf(tfUser, i), Formats.Items(i).TextFormatUser);
}

// Walks the cell formats once, writing their XFs and collecting their fonts, and writes the FONT
// records afterwards. The 16 default XFs come first, so cell format i becomes XF 16 + i.
void TCustomXLSWrite::WriteXfsAndFonts() {
  const bool biff8 = version_ == xls97;
  auto xfRecord = [&, writeXf = biff8 ? WriteXf8 : WriteXf5](const TXfData& xf) {
    TByteWriter out(BeginRecord());
    writeXf(out, xf);
    EndRecord(kBiffXf);
  };
  for (const TXfData& xf : DefaultXfs()) xfRecord(xf);
  // Fonts of an earlier run would shift the indexes computed below.
  fonts_.clear();
  formatCount_ = Formats.Count();
  for (int i = 0; i < formatCount_; ++i) {
    const TCellFormat& format = Formats.Items(i);
    // Fonts are compared by value, so cell formats with equal fonts share one FONT record.
    auto font = std::find(fonts_.begin(), fonts_.end(), format.Font);
    if (font == fonts_.end()) font = fonts_.insert(fonts_.end(), format.Font);
    // The position among the collected fonts plus the version's first free index: the second
    // distinct font is 8 in BIFF5 and 6 in BIFF8.
    const int fontIndex = static_cast<int>(font - fonts_.begin()) + (biff8 ? kBiff8FirstFont : kBiff5FirstFont);
    xfRecord(CellFormatXf(format, FormatIndexOf(format.TextFormat, i), fontIndex));
  }
  auto fontRecord = [&, writeFont = biff8 ? WriteFont8 : WriteFont5](const TExcelFont& font) {
    TByteWriter out(BeginRecord());
    writeFont(out, font);
    EndRecord(kBiffFont);
  };
  // The default fonts are all copies of the writer's Font, and they must come first because the
  // default XFs refer to indexes 0 to 2.
  for (int i = 0; i < (biff8 ? kBiff8DefaultFonts : kBiff5DefaultFonts); ++i) fontRecord(Font);
  // The order must stay that of fonts_, since the XFs already written hold indexes derived from
  // it.
  for (const TExcelFont& font : fonts_) fontRecord(font);
  if (biff8) Record16(kBiffUsesElfs, 1);
}

// Lists the sheets before their positions are known. Each record holds a zero offset, and
// boundSheetOffsets_ remembers where that field lies, one entry a sheet in the order of the names.
void TCustomXLSWrite::WriteBoundSheets() {
  boundSheetOffsets_.clear();
  for (const std::string& name : sheetNames_) {
    // Must be taken before the record is added: with 1000 bytes in the stream, the field begins at
    // 1004.
    boundSheetOffsets_.push_back(stream_.size() + 4);  // after the record header
    TByteWriter out(BeginRecord());
    out.U32(0).U16(0);  // the offset of the sheet's BOF, filled in when it begins; a visible worksheet
    if (version_ == xls97)
      WriteBiff8Text(out, EncodeBiff8Text(name), 1);
    else
      ShortText(out, name, "Sheet Name");
    EndRecord(kBiffBoundSheet);
  }
}

// Writes the records that stand before a sheet's cells, from its BOF on, so no cell may be written
// earlier. EndSheet supplies the view records that follow the cells.
void TCustomXLSWrite::BeginSheet() {
  const bool biff8 = version_ == xls97;
  WriteBof(kBofWorksheet);
  Record16(kBiffUncalced, 0);
  Record16(kBiffCalcMode, 1);
  Record16(kBiffCalcCount, 100);
  Record16(kBiffRefMode, 1);
  Record16(kBiffIteration, 0);
  // The smallest change at which iteration stops, as a double; iteration itself is off in the
  // record before.
  TByteWriter(BeginRecord()).F64(0.001);
  EndRecord(kBiffDelta);
  Record16(kBiffSaveRecalc, 1);
  Record16(kBiffPrintHeaders, 0);
  Record16(kBiffPrintGridlines, 0);
  Record16(kBiffGridSet, 1);
  TByteWriter(BeginRecord()).Fill(0, 8);
  EndRecord(kBiffGuts);
  TByteWriter(BeginRecord()).U16(0).U16(255);
  EndRecord(kBiffDefaultRowHeight);
  if (!biff8) {  // BIFF8 keeps the country in the globals
    TByteWriter(BeginRecord()).U16(1).U16(1);
    EndRecord(kBiffCountry);
  }
  Record16(kBiffWsBool, 0x04C1);
  EmptyRecord(kBiffHeader);
  EmptyRecord(kBiffFooter);
  Record16(kBiffHCenter, 0);
  Record16(kBiffVCenter, 0);
  WritePageSetup();
  Record16(kBiffExternCount, 1);
  TByteWriter(BeginRecord()).U8(1).U8(2);  // the sheet itself
  EndRecord(kBiffExternSheet);
  // The zero-filled space is limited to what one record can hold, whatever size was asked for.
  TByteWriter(BeginRecord()).Fill(0, static_cast<size_t>(std::min(reservedExtnamesSize_, MaxRecordData())));
  EndRecord(kBiffDimensions2);
  Record16(kBiffDefColWidth, 8);
  if (biff8) {
    // These are constants and not the measured extent, as the record comes before the cells. The
    // rows take 32 bits each, the columns 16.
    TByteWriter(BeginRecord()).U32(0).U32(1).U16(0).U16(1).U16(0);
    EndRecord(kBiffDimensions);
  }
}

void TCustomXLSWrite::WritePageSetup() {
  const TPageSetup& setup = PageSetup;
  for (const auto& [id, margin] : {std::pair{kBiffLeftMargin, setup.MarginLeft},
                                   {kBiffRightMargin, setup.MarginRight},
                                   {kBiffTopMargin, setup.MarginTop},
                                   {kBiffBottomMargin, setup.MarginBottom}}) {
    // A negative margin means that none is set, so its record is left out; a margin of 0 is
    // written.
    if (margin < 0) continue;
    TByteWriter(BeginRecord()).F64(margin);
    EndRecord(id);
  }
  const TPageSetupOptions& options = setup.Options;
  // Each option has its own bit, and value 4 is not used: portrait without colour gives 2 + 8 =
  // 10.
  const uint32_t flags = (options.Has(psoLeftToRight) ? 1u : 0u) | (options.Has(psoPortrait) ? 2u : 0u) |
                         (options.Has(psoNoColor) ? 8u : 0u) | (options.Has(psoDraftQuality) ? 16u : 0u) |
                         (options.Has(psoPrintNotes) ? 32u : 0u);
  TByteWriter out(BeginRecord());
  out.U16(0).U16(static_cast<uint32_t>(setup.ScalingFactor)).U16(static_cast<uint32_t>(setup.StartingPage));
  out.U16(1).U16(1).U16(flags).U16(51794).U16(18);  // fit width and height, resolutions
  // The header and footer margins are part of this record, unlike the four page margins above, and
  // are written even when negative. With the copies, the data comes to 34 bytes.
  out.F64(setup.HeaderMargin).F64(setup.FooterMargin).U16(static_cast<uint32_t>(setup.Copies));
  EndRecord(kBiffSetup);
}

// Writes the window, view and selection records after the cells. It adds no end-of-file record,
// whereas WriteBiff4End does.
void TCustomXLSWrite::EndSheet() {
  WriteWindow1();
  // sheetsBegun_ already counts the sheet being ended, so the value 1 means the first sheet, the
  // only one marked as selected.
  TByteWriter(BeginRecord())
      .U16(Window2Flags(sheetsBegun_ == 1 ? kWindow2FirstSheet : kWindow2Sheet, Options))
      .U16(0)
      .U16(0)
      .U32(0);
  EndRecord(kBiffWindow2);
  // Pane 3, active cell A1, one selected range A1:A1.
  TByteWriter(BeginRecord()).U8(3).U16(0).U16(0).U16(0).U16(1).U16(0).U16(0).U8(0).U8(0);
  EndRecord(kBiffSelection);
}

// A BIFF4 file is a single worksheet without globals, so the code page and the XFs follow its BOF
// directly.
void TCustomXLSWrite::WriteBiff4Start() {
  TByteWriter(BeginRecord()).U16(0x0400).U16(kBofWorksheet).U16(0).U16(0);
  EndRecord(kBiffBof4);
  // Without a code page readers take the texts for ASCII and stumble over the first byte above 127.
  Record16(kBiffCodePage, 1252);
  for (const TXfData& xf : Biff4Xfs()) {
    TByteWriter out(BeginRecord());
    WriteXf4(out, xf);
    EndRecord(kBiffXf4);
  }
  // Ten zero bytes: this version has 16-bit rows, so the record is shorter than the 14 bytes of
  // BIFF8.
  TByteWriter(BeginRecord()).Fill(0, 10);
  EndRecord(kBiffDimensions);
}

void TCustomXLSWrite::WriteBiff4End() {
  TByteWriter window1(BeginRecord());
  // Five values here, against nine in WriteWindow1.
  for (const uint16_t value : {120, 45, 6450, 5565, 0}) window1.U16(value);
  EndRecord(kBiffWindow1);
  TByteWriter(BeginRecord()).U16(Window2Flags(kWindow2Biff4, Options)).Fill(0, 8);
  EndRecord(kBiffWindow2);
  // Closes the sheet and with it the whole file, so nothing may be written afterwards.
  EmptyRecord(kBiffEof);
}

}  // namespace tarnbeck
