// The writer's life cycle (open, sheets, close), its cells and the record framing. The records
// of the globals and of each sheet are in xls_workbook.cpp.
#include "grid/xls_write.h"

#include <algorithm>
#include <cassert>

#include "base/error.h"
#include "grid/compound_file.h"
#include "grid/le_bytes.h"
#include "grid/xls_sst.h"

namespace tarnbeck {
namespace {

constexpr int kMaxBiff5Data = 2080;
constexpr int kMaxBiff8Data = 8224;
constexpr int kMaxSheetName = 31;  // longer names make Excel refuse the workbook
constexpr int kLastRow = 65535;    // 16-bit row and 8-bit column fields
constexpr int kLastCol = 255;
constexpr uint16_t kDefaultCellXf = 15;
constexpr uint16_t kFirstCellFormatXf = 16;

[[noreturn]] void CellError(int col, int row, const std::string& what) {
  throw TarnbeckError("Cell R" + std::to_string(row) + ",C" + std::to_string(col) + ": " + what);
}

}  // namespace

TCustomXLSWrite::TCustomXLSWrite() : sharedStrings_(std::make_unique<TSharedStrings>()) {
  record_.reserve(static_cast<size_t>(MaxRecordData()));
}

TCustomXLSWrite::~TCustomXLSWrite() {
  // Destruction finishes the workbook and puts it at FileName, so a caller that wants to abandon
  // it must call DiscardFile first.
  if (!IsOpen()) return;
  try {
    CloseFile();
  } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor has nobody to report to
  }
}

int TCustomXLSWrite::MaxRecordData() const { return version_ == xls97 ? kMaxBiff8Data : kMaxBiff5Data; }

void TCustomXLSWrite::SetXLSVersion(TXLSVersion version) {
  if (IsOpen()) throw TarnbeckError("Version can not be changed while file is open");
  version_ = version;
  record_.reserve(static_cast<size_t>(MaxRecordData()));
}

void TCustomXLSWrite::SetReservedExtnamesSize(int size) {
  // The cap is that of the version set at this moment: under BIFF5 a size of 8000 becomes 2080,
  // and a later change to xls97 does not raise it again. Set the version first.
  if (size >= 256) reservedExtnamesSize_ = std::min(size, MaxRecordData());
}

// Hands out the one shared buffer, emptied. A record must therefore be ended before the next is
// begun, and the reference must not be kept past EndRecord.
std::vector<uint8_t>& TCustomXLSWrite::BeginRecord() {
  record_.clear();
  return record_;
}

void TCustomXLSWrite::EndRecord(uint16_t id, std::vector<uint8_t>& target) {
  TBIFFHeader header{id, static_cast<uint16_t>(record_.size())};
  // The handler runs before the length check because it may change the length. Length decides what
  // is written, not the size of the data: 6 bytes with Length set to 10 gain four zero bytes, and
  // bytes appended without raising Length are cut off again by the resize.
  if (OnWriteData) OnWriteData(*this, header, record_);
  if (header.Length > MaxRecordData())
    throw TarnbeckError("Data size to large, max " + std::to_string(MaxRecordData()) + " bytes");
  record_.resize(header.Length);
  // Nothing reaches target before this line, so a record refused above leaves no half-written
  // header behind.
  TByteWriter(target).U16(header.RecordId).U16(header.Length);
  target.insert(target.end(), record_.begin(), record_.end());
}

void TCustomXLSWrite::Record16(uint16_t id, uint16_t value) {
  TByteWriter(BeginRecord()).U16(value);
  EndRecord(id);
}

void TCustomXLSWrite::EmptyRecord(uint16_t id) {
  BeginRecord();
  EndRecord(id);
}

void TCustomXLSWrite::OpenFile() {
  if (version_ == xls40) return OpenBiff4();
  if (Sheets.empty() || std::any_of(Sheets.begin(), Sheets.end(), [](const std::string& name) { return name.empty(); }))
    throw TarnbeckError("Sheet Name is missing");
  for (const std::string& name : Sheets)
    if (name.size() > kMaxSheetName) throw TarnbeckError("Sheet Name is too long: " + name);
  // Must come before sheetsBegun_ is cleared, or a second OpenFile would restart the sheet count
  // of the workbook still being written.
  if (IsOpen()) throw TarnbeckError("File is allready open");
  sheetsBegun_ = 0;
  // all_of is true for an empty range, so this refuses an empty name as well as one of spaces
  // only.
  if (std::all_of(FileName.begin(), FileName.end(), [](char c) { return c == ' '; }))
    throw TarnbeckError("Filename is missing");
  file_.emplace(FileName);
  // NextSheet and CloseFile count by this copy, so a change to Sheets while the file is open can't
  // put them out of step with the BOUNDSHEET records.
  sheetNames_ = Sheets;
  try {
    WriteGlobals();
    if (!WriteGlobalData) NextSheet();
  } catch (...) {
    // Makes IsOpen false again, so the destructor does not try to finish a workbook that failed
    // halfway.
    Reset();
    throw;
  }
}

void TCustomXLSWrite::OpenBiff4() {
  if (IsOpen()) throw TarnbeckError("File is already open");
  if (std::all_of(FileName.begin(), FileName.end(), [](char c) { return c == ' '; }))
    throw TarnbeckError("Filename is missing");
  file_.emplace(FileName);
  // Lets CheckCell accept cells at once, since NextSheet refuses BIFF4.
  sheetsBegun_ = 1;  // the one worksheet
  try {
    WriteBiff4Start();
  } catch (...) {
    Reset();
    throw;
  }
}

void TCustomXLSWrite::NextSheet() {
  if (!IsOpen()) throw TarnbeckError("Call to NextSheet without OpenFile");
  if (version_ == xls40 || sheetsBegun_ >= static_cast<int>(sheetNames_.size()))
    throw TarnbeckError("Sheet index out of range");
  // The end of the globals is noted before their EOF record is appended, so that the string table
  // inserted there later still lies inside the globals.
  if (sheetsBegun_ > 0)
    EndSheet();
  else
    globalsEnd_ = stream_.size();
  // Closes whichever part was being written, the globals or the previous sheet.
  EmptyRecord(kBiffEof);
  // The globals hold a BOUNDSHEET record for each sheet name, and the check above keeps
  // sheetsBegun_ below their count.
  assert(static_cast<size_t>(sheetsBegun_) < boundSheetOffsets_.size());
  // Fills in the sheet's offset field, now that the position is known: after the EOF above and
  // before BeginSheet adds anything.
  PutU32At(stream_, boundSheetOffsets_[static_cast<size_t>(sheetsBegun_)], static_cast<uint32_t>(stream_.size()));
  // Raised before BeginSheet, so an OnWriteData handler that reads CurrSheetIndex sees the new
  // sheet for its records and the old one for the EOF before them.
  ++sheetsBegun_;
  BeginSheet();
}

void TCustomXLSWrite::CloseFile() {
  if (!IsOpen()) return;
  try {
    if (version_ == xls40) {
      WriteBiff4End();
    } else {
      while (sheetsBegun_ < static_cast<int>(sheetNames_.size())) NextSheet();
      EndSheet();
      EmptyRecord(kBiffEof);
      // The table can be built only now, because any WriteText up to this point may still add to
      // it.
      if (version_ == xls97) InsertSharedStrings();
    }
    FinishFile();
  } catch (...) {
    Reset();
    throw;
  }
  Reset();
}

// Gathers the string records in a separate buffer and inserts them in one go, then moves the sheet
// offsets. All sheets start behind globalsEnd_, so each offset grows by the same amount: with a
// table of 100 bytes, a sheet at 500 is now at 600.
void TCustomXLSWrite::InsertSharedStrings() {
  std::vector<uint8_t> table;
  for (TBiffRecord& record : sharedStrings_->Records(static_cast<size_t>(MaxRecordData()))) {
    BeginRecord() = std::move(record.Data);
    EndRecord(record.Id, table);
  }
  stream_.insert(stream_.begin() + static_cast<std::ptrdiff_t>(globalsEnd_), table.begin(), table.end());
  for (const size_t field : boundSheetOffsets_)
    PutU32At(stream_, field, ReadU32At(stream_, field) + static_cast<uint32_t>(table.size()));
}

void TCustomXLSWrite::FinishFile() {
  const std::vector<uint8_t> compound =
      version_ == xls40 ? std::vector<uint8_t>() : BuildCompoundFile(version_ == xls97 ? "Workbook" : "Book", stream_);
  // BIFF4 goes out as the bare record stream, the others inside the compound file. The reference
  // avoids copying the stream.
  const std::vector<uint8_t>& bytes = version_ == xls40 ? stream_ : compound;
  file_->Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  file_->Commit();
}

void TCustomXLSWrite::Reset() {
  // Dropping file_ without a Commit is what leaves a file at FileName untouched. sheetsBegun_
  // keeps its last value until the next open sets it; until then IsOpen is what holds off cell
  // writes.
  file_.reset();
  stream_ = {};
  record_.clear();
  boundSheetOffsets_.clear();
  fonts_.clear();
  sharedStrings_->Clear();
}

void TCustomXLSWrite::CheckCell(int col, int row) const {
  // Happens when WriteGlobalData is set and a cell is written between OpenFile and the first
  // NextSheet.
  if (sheetsBegun_ == 0) CellError(col, row, "No sheet begun: call NextSheet first");
  if (row < 0 || row > kLastRow || col < 0 || col > kLastCol) CellError(col, row, "Cell address out of range");
}

uint16_t TCustomXLSWrite::CellXf(int col, int row, int formatIndex) const {
  // BIFF4 cells share XF 0, so formatIndex is ignored there and not even checked.
  if (version_ == xls40) return 0;
  if (formatIndex == -1) return kDefaultCellXf;
  // Compared with the count of formats written to the file, since Formats itself may have changed
  // after opening. Index 0 gives XF 16 and index 4 gives XF 20.
  if (formatIndex < -1 || formatIndex >= formatCount_)
    CellError(col, row, "Format index " + std::to_string(formatIndex) + " out of range");
  return static_cast<uint16_t>(kFirstCellFormatXf + formatIndex);
}

void TCustomXLSWrite::WriteNumber(int col, int row, double value, int formatIndex) {
  if (!IsOpen()) throw TarnbeckError("Can not write cells when file is closed");
  CheckCell(col, row);
  const uint16_t xf = CellXf(col, row, formatIndex);
  TByteWriter(BeginRecord()).U16(static_cast<uint32_t>(row)).U16(static_cast<uint32_t>(col)).U16(xf).F64(value);
  EndRecord(kBiffNumber);
}

void TCustomXLSWrite::WriteText(int col, int row, std::string_view text, int formatIndex) {
  if (text.empty()) return;
  if (!IsOpen()) throw TarnbeckError("Can not write cells when file is closed");
  // The limit counts bytes, not characters: 20000 letters of two UTF-8 bytes each are 40000 bytes
  // and are refused.
  if (version_ == xls97 && text.size() > 32767) CellError(col, row, "String length more than 32767 bytes");
  if (version_ != xls97 && text.size() > 255) CellError(col, row, "String length more than 255 bytes");
  CheckCell(col, row);
  const uint16_t xf = CellXf(col, row, formatIndex);
  TByteWriter out(BeginRecord());
  out.U16(static_cast<uint32_t>(row)).U16(static_cast<uint32_t>(col)).U16(xf);
  if (version_ == xls97) {
    // The cell holds only an index into the shared strings; the text itself is written by
    // InsertSharedStrings when the file is closed.
    out.U32(sharedStrings_->Add(text));
    EndRecord(kBiffLabelSst);
  } else {
    out.U16(static_cast<uint32_t>(text.size())).Bytes(text).U8(0);
    EndRecord(kBiffLabel);
  }
}

}  // namespace tarnbeck
