// The Excel workbook writer: emits BIFF records directly, in one pass. BIFF5 (the default) and
// BIFF8 workbooks go into a compound file as the stream "Book" or "Workbook"; BIFF4 writes one
// worksheet as a plain record stream. Errors are TarnbeckError with the user-facing message.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/locale.h"
#include "base/output_file.h"
#include "grid/xls_format.h"

namespace tarnbeck {

enum TXLSVersion : uint8_t { xls40, xls50, xls97 };  // BIFF4, BIFF5, BIFF8

enum TSheetOption : uint8_t { soGridlines, soRowColHeadings, soProtected };
using TSheetOptions = TEnumSet<TSheetOption>;

enum TPageSetupOption : uint8_t { psoLeftToRight, psoPortrait, psoNoColor, psoDraftQuality, psoPrintNotes };
using TPageSetupOptions = TEnumSet<TPageSetupOption>;

struct TPageSetup {
  int ScalingFactor = 46;
  int StartingPage = 1;
  TPageSetupOptions Options{psoPortrait};
  double HeaderMargin = 0;
  double FooterMargin = 0;
  int Copies = 0;
  // Inches; below 0 the margin record is not written.
  double MarginLeft = -1;
  double MarginRight = -1;
  double MarginTop = -1;
  double MarginBottom = -1;
};

struct TBIFFHeader {
  uint16_t RecordId = 0;
  uint16_t Length = 0;  // bytes of data
};

class TCustomXLSWrite;
class TSharedStrings;

// Called before each record is written; may change its id, length and data. A length beyond the
// data writes zero bytes for the missing part.
using TRecordEvent = std::function<void(TCustomXLSWrite& sender, TBIFFHeader& header, std::vector<uint8_t>& data)>;

// The file is created by OpenFile and filled by CloseFile: BIFF8 places the shared string table
// ahead of the sheets, so the record stream stays in memory until the end. A regular file at
// FileName is replaced only then (output_file.h): until CloseFile it keeps what it held.
class TCustomXLSWrite {
 public:
  TCustomXLSWrite();
  // Closes a file still open, as CloseFile; errors are not reported then.
  virtual ~TCustomXLSWrite();
  TCustomXLSWrite(const TCustomXLSWrite&) = delete;
  TCustomXLSWrite& operator=(const TCustomXLSWrite&) = delete;

  TXLSVersion XLSVersion() const { return version_; }
  // "Version can not be changed while file is open". Also sets the maximum record data length.
  void SetXLSVersion(TXLSVersion version);

  std::string FileName;
  std::vector<std::string> Sheets{"Sheet1"};  // taken as they stand when the file is opened
  TCellFormats Formats;                       // taken as they stand when the file is opened
  TExcelFont Font;                            // the workbook's default font
  TSheetOptions Options{soGridlines, soRowColHeadings};
  TPageSetup PageSetup;
  bool WriteGlobalData = false;  // true: OpenFile writes the globals only; NextSheet begins a sheet
  TRecordEvent OnWriteData;
  Locale UserLocale = Locale::C();                                      // short date and time formats
  TCurrencyFormat Currency = TCurrencyFormat::FromLocale(Locale::C());  // currency formats

  // Index of the sheet being written (sheets begun minus 1); -1 before the first.
  int CurrSheetIndex() const { return sheetsBegun_ - 1; }
  int ReservedExtnamesSize() const { return reservedExtnamesSize_; }
  // Below 256 ignored; above the maximum record data length capped to it.
  void SetReservedExtnamesSize(int size);

  // Creates the file and writes the workbook globals; then begins the first sheet unless
  // WriteGlobalData.
  void OpenFile();
  // Ends the current sheet (or the globals) and begins the next of Sheets.
  void NextSheet();
  // Begins and ends every sheet not yet begun, ends the workbook and closes the file. Nothing
  // without an open file.
  void CloseFile();
  // Drops the workbook being written without writing it; a file at FileName stays as it was.
  void DiscardFile() { Reset(); }

  // Rows 0 to 65535 and columns 0 to 255 of the current sheet; formatIndex -1 is no cell format,
  // else an index of Formats.
  void WriteNumber(int col, int row, double value, int formatIndex = -1);
  // An empty text writes nothing, even without an open file. BIFF4 and BIFF5 store the bytes as
  // they are (code page 1252), up to 255; BIFF8 up to 32767 bytes, UTF-8 as Unicode and other
  // bytes as Latin-1.
  void WriteText(int col, int row, std::string_view text, int formatIndex = -1);

 protected:
  bool IsOpen() const { return file_.has_value(); }
  int MaxRecordData() const;

 private:
  std::vector<uint8_t>& BeginRecord();
  // Passes the record through OnWriteData, checks its length and appends it to target.
  void EndRecord(uint16_t id, std::vector<uint8_t>& target);
  void EndRecord(uint16_t id) { EndRecord(id, stream_); }
  void Record16(uint16_t id, uint16_t value);
  void EmptyRecord(uint16_t id);

  void OpenBiff4();
  void WriteBiff4Start();
  void WriteBiff4End();
  void WriteGlobals();
  void WriteFormats();
  void WriteXfsAndFonts();
  void WriteBoundSheets();
  void WriteBof(uint16_t type);
  void WriteWindow1();
  void BeginSheet();
  void WritePageSetup();
  void EndSheet();
  void InsertSharedStrings();
  void FinishFile();
  void Reset();
  uint16_t CellXf(int col, int row, int formatIndex) const;
  void CheckCell(int col, int row) const;

  TXLSVersion version_ = xls50;
  int reservedExtnamesSize_ = 256;
  std::optional<TOutputFile> file_;
  std::vector<uint8_t> stream_;  // the record stream, written out by CloseFile
  std::vector<uint8_t> record_;  // the one record buffer
  std::vector<std::string> sheetNames_;
  std::vector<size_t> boundSheetOffsets_;  // stream positions of the BOUNDSHEET offset fields
  std::vector<TExcelFont> fonts_;          // distinct fonts of the cell formats
  int formatCount_ = 0;                    // cell formats written as XFs
  int sheetsBegun_ = 0;
  size_t globalsEnd_ = 0;                          // where the shared string table goes: before the globals' EOF
  std::unique_ptr<TSharedStrings> sharedStrings_;  // BIFF8 cell texts
};

class TXLSWrite : public TCustomXLSWrite {
 public:
  bool FileIsOpen() const { return IsOpen(); }
  // The maximum record data length: 2080 bytes for BIFF4 and BIFF5, 8224 for BIFF8.
  int MaxBuffsize() const { return MaxRecordData(); }
};

}  // namespace tarnbeck
