/*
 * Writes workbooks through the exporter and the writer, then checks the finished files from
 * outside with a Python script and, in some tests, the records on their way out through the
 * OnWriteData hook. ReadWorkbook turns the script's tab-separated lines into a TReadBack, and
 * tests mostly compare its whole cell map with an expected one, so a missing cell fails as surely
 * as an extra one. The writer wants a fixed order: version, file name, sheets and formats first,
 * then OpenFile, cells sheet by sheet, and CloseFile or destruction before the file is read.
 */
#include "grid/xls_write.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "grid/compound_file.h"
#include "grid/vr_test_support.h"
#include "grid/xls_sheet.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::ErrorOf;
using test::TTempDir;

// ---- reading files back with independent readers (Python's olefile and xlrd) ----

struct TSheetBack {
  std::string Name;
  bool BofFound = false;  // its BOUNDSHEET offset points at a worksheet BOF
  std::string Window2;    // option flags, hex
  std::string Tail;       // ids of the last four records, up to EOF
};

// ReadWorkbook fills this by position from fields 2 to 12 of an xf line, so a member added or
// moved here must move in that brace list too.
struct TXfBack {
  std::string Format;
  // Height counts twentieths of a point, so 240 is 12 points; Weight is 400 for plain and 700 for
  // bold text.
  int Weight = 0, Height = 0, Pattern = 0, Fill = 0, HAlign = 0, VAlign = 0, Wrap = 0;
  std::string Lines;  // top, left, right and bottom line styles
  int Locked = 0, Hidden = 0;
};

using TCellKey = std::tuple<int, int, int>;  // sheet, row, column

// CellXf has the same keys as Cells, and its values are the keys of Xfs, so a cell's format is
// found as Xfs.at(CellXf.at(key)).
struct TReadBack {
  // The script's exit code; -1 if it could not be started or did not exit by itself.
  int Status = -1;
  std::string Output;
  std::string Stream;
  std::vector<TSheetBack> Sheets;
  std::map<TCellKey, std::string> Cells;  // see TextCell and NumberCell
  std::map<TCellKey, int> CellXf;
  std::map<int, TXfBack> Xfs;
  // Holds lines whose first field is no known word. Since stderr is merged into the output,
  // Python's own messages end up here as well.
  std::vector<std::string> Warnings;
};

// A cell as read back: xlrd's cell type (1 text, 2 number, 3 date), then its value.
std::string TextCell(const std::string& utf8) { return "1:" + utf8; }
// Seventeen significant digits are enough to tell any two doubles apart, so comparing these texts
// compares the numbers exactly. NumberCell(3.5) gives "2:3.5".
std::string NumberCell(double value, int type = 2) {
  char text[40];
  std::snprintf(text, sizeof text, "%d:%.17g", type, value);
  return text;
}

// Turns each pair of hex digits into one byte, so "6f6b" becomes "ok". Hex keeps tabs and line
// ends inside a text from being taken for field and line separators. An odd last digit is dropped,
// and a pair that does not start with a hex digit makes stoi throw.
std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// args reaches the shell as it stands, so callers put their own quotes around paths. The merged
// stderr means a failing script explains itself in the returned text.
std::pair<int, std::string> RunReader(const std::string& args) {
  const std::string command =
      "/usr/bin/python3 '" + std::string(TARNBECK_SOURCE_DIR) + "/tests/grid/xls_readback.py' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "cannot run " + command};
  std::string output;
  char buffer[4096];
  // The pipe is read to its end before pclose, which closes it first and waits afterwards; a
  // script still writing at that point would be cut short.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  // WEXITSTATUS has a meaning only after a normal exit, so a script ended by a signal counts as
  // -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Each line is split at its tabs and sorted by its first field. A missing field throws from at()
// and a malformed number from stoi or stod, so a broken line ends the test instead of passing as a
// zero.
TReadBack ReadWorkbook(const std::string& path) {
  TReadBack back;
  std::tie(back.Status, back.Output) = RunReader("xls '" + path + "'");
  std::istringstream lines(back.Output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    auto number = [&](size_t i) { return std::stoi(f.at(i)); };
    if (f[0] == "stream") {
      back.Stream = f.at(1);
    } else if (f[0] == "sheet") {
      back.Sheets.push_back({f.at(2), f.at(3) == "1", f.at(4), f.at(5)});
    } else if (f[0] == "cell") {
      const TCellKey key{number(1), number(2), number(3)};
      // The value carries a two-character prefix; a leading s marks text in hex. With cell type 1,
      // an s value of 6f6b is stored as "1:ok".
      const std::string value = f.at(6).substr(2);
      // Numbers are parsed and printed again by NumberCell, so both sides of a comparison have the
      // same digits however the script wrote them.
      back.Cells[key] =
          f.at(6)[0] == 's' ? std::to_string(number(4)) + ":" + Unhex(value) : NumberCell(std::stod(value), number(4));
      back.CellXf[key] = number(5);
    } else if (f[0] == "xf") {
      back.Xfs[number(1)] = {Unhex(f.at(2)), number(3), number(4), number(5),  number(6), number(7),
                             number(8),      number(9), f.at(10),  number(11), number(12)};
    } else {
      back.Warnings.push_back(line);
    }
  }
  return back;
}

// The read-back of a file both readers accepted without complaint.
TReadBack ReadAccepted(const std::string& path) {
  // ASSERT_ macros need a function returning void, so these checks only record a failure, and the
  // caller goes on with whatever was read.
  TReadBack back = ReadWorkbook(path);
  EXPECT_EQ(back.Status, 0) << back.Output;
  EXPECT_TRUE(back.Warnings.empty()) << back.Output;
  return back;
}

// Every record as written, through OnWriteData.
struct TRecordLog {
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Records;
  // The handler keeps a pointer to this log, so the log must stay in place and outlive the writer,
  // whose destructor may still write records. Tests therefore declare the log before the writer.
  void Attach(TCustomXLSWrite& writer) {
    writer.OnWriteData = [this](TCustomXLSWrite&, TBIFFHeader& header, std::vector<uint8_t>& data) {
      Records.emplace_back(header.RecordId, data);
    };
  }
  // Returns copies in writing order, which stay valid when Records is cleared or grows.
  std::vector<std::vector<uint8_t>> Of(uint16_t id) const {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& [recordId, data] : Records)
      if (recordId == id) found.push_back(data);
    return found;
  }
};

// Reads four bytes with the lowest first. The top byte is widened to unsigned before its shift,
// because as an int a value from 0x80 up would run into the sign bit; at() throws if the record is
// too short.
uint32_t U32At(const std::vector<uint8_t>& data, size_t pos) {
  return data.at(pos) | data.at(pos + 1) << 8 | data.at(pos + 2) << 16 | static_cast<uint32_t>(data.at(pos + 3)) << 24;
}

// ---- the compound file ----

TEST(CompoundFile, StreamsOfEverySizeReadBackUnchanged) {
  TTempDir dir;
  // Around the mini stream cutoff and the 109 FAT sectors the header can list.
  for (const size_t size :
       {size_t{0}, size_t{1}, size_t{64}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{70000}, size_t{7'400'000}}) {
    // The largest size fills 14,454 sectors of 512 bytes. A FAT sector has 128 entries, so the 109
    // listed in the header cover 13,952 sectors, and this stream needs further FAT sectors listed
    // elsewhere.
    std::vector<uint8_t> stream(size);
    // i * 7 alone would repeat every 256 bytes and hide swapped sectors. The slow second term
    // shifts the pattern: byte 0 is 0, but byte 512 is 2.
    for (size_t i = 0; i < size; ++i) stream[i] = static_cast<uint8_t>(i * 7 + i / 251);
    // Even sizes use one name and odd sizes the other, so both names meet streams on either side
    // of the 4096-byte cutoff.
    const std::string name = size % 2 == 0 ? "Workbook" : "Book";
    const std::vector<uint8_t> file = BuildCompoundFile(name, stream);
    EXPECT_EQ(file.size() % 512, 0u) << size;
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the reader starts.
    std::ofstream(dir.Path("cf"), std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    std::ofstream(dir.Path("raw"), std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), size);
    const auto [status, output] = RunReader("ole '" + dir.Path("cf") + "' " + name + " '" + dir.Path("raw") + "'");
    EXPECT_EQ(output, "ok\n") << "stream of " << size << " bytes";
    EXPECT_EQ(status, 0);
  }
  // A directory entry has room for 32 UTF-16 units including the closing zero, hence 31 characters
  // at most. The two names have 0 and 32, just outside either end.
  for (const std::string name : {"", "NameOfThirtyTwoCharactersInAll.."})
    EXPECT_EQ(ErrorOf([&] { BuildCompoundFile(name, {}); }), "Stream name must have 1 to 31 characters");
}

// ---- a report grid as a worksheet ----

struct TKindCase {
  TVrCellKind Kind;
  int ReadType;        // xlrd's cell type read back; 0: no cell written
  const char* Format;  // the number format of the cell's XF
};

// The position in this table is the grid column. FillKindGrid hides column 3, kVrFloat, and the
// export test looks up column 12, kVrDate, so inserting an entry before those changes what they
// check.
constexpr TKindCase kKindCases[] = {
    {kVrNone, 1, "General"},        {kVrEmpty, 0, ""},           {kVrInteger, 2, "General"},
    {kVrFloat, 2, "General"},       {kVrNumber2, 2, "#,##0.00"}, {kVrNumber0, 2, "#,##0"},
    {kVrCurrency, 2, "General"},    {kVrPercent, 2, "0.00%"},    {kVrNumber2Alt, 2, "#,##0.00"},
    {kVrText, 1, "General"},        {kVrMarkup, 0, ""},          {kVrImage, 0, ""},
    {kVrDate, 3, "yyyy-mm-dd"},     {kVrTime, 3, "yyyy-mm-dd"},  {kVrDuration, 3, "yyyy-mm-dd"},
    {kVrDateTime, 3, "yyyy-mm-dd"}, {kVrCheckBox, 0, ""},        {kVrPointer, 0, ""},
};

// Values differ down a column and along a row; row 2, column 5 gives 36551.25. The quarter is
// exact in binary, and in integer cells its loss shows that they were truncated.
double CaseValue(int row, int col) { return 36526 + 10 * row + col + 0.25; }
std::string CaseText(int row, int col) { return "r" + std::to_string(row) + "c" + std::to_string(col); }

// A kind that fits no branch, such as kVrNone, is left unset. The integer cast turns 36526.25 into
// 36526, and the expected cells are computed with the same truncation.
void SetCaseValue(TVrRow& row, int col, int r) {
  const TVrCellKind kind = row.GetKind(col);
  if (kind == kVrInteger || kind == kVrImage || kind == kVrPointer)
    row.SetInteger(col, static_cast<int32_t>(CaseValue(r, col)));
  else if (kind == kVrText || kind == kVrMarkup)
    row.SetText(col, CaseText(r, col));
  else if (kind == kVrCheckBox)
    row.SetChecked(col, true);
  else if (IsFloatKind(kind))
    row.SetFloat(col, CaseValue(r, col));
}

// One column of each kind (one of them hidden), rows of distinct values, and a sub-row.
void FillKindGrid(TVrTree& grid, int rowCount) {
  std::vector<TVrCellKind> kinds;
  for (const TKindCase& kindCase : kKindCases) kinds.push_back(kindCase.Kind);
  test::DeclareColumns(grid, kinds);
  // Width 0 is what hides the column. The export is still expected to contain its cells.
  grid.Columns().Items(3).Width = 0;
  for (int r = 0; r < rowCount; ++r) {
    TVrRow& row = grid.Rows().Add();
    for (int c = 0; c < row.CellCount(); ++c) SetCaseValue(row, c, r);
  }
  // The sub-row's values come from row number 999, so they match no expected cell. Comparing the
  // whole map thereby shows that sub-rows stay out of the sheet.
  TVrRow& child = grid.Rows().AddChild(grid.Rows().Items(0));
  for (int c = 0; c < child.CellCount(); ++c) SetCaseValue(child, c, 999);
}

struct TTextCase {
  std::string Text;
  std::string Biff5;  // read back as UTF-8 from a BIFF5 sheet (code page 1252)
  std::string Biff8;  // from a BIFF8 sheet (bytes that are not UTF-8 count as Latin-1)
};

std::vector<TTextCase> TextCases() {
  // Each character is its own index modulo 10, so a cut at the wrong place changes the last digits
  // and not just the length.
  const std::string digits300 = [] {
    std::string text;
    while (text.size() < 300) text += std::to_string(text.size() % 10);
    return text;
  }();
  // 252 digits and three dots make 255 characters, the most a BIFF5 cell takes.
  const std::string cut = digits300.substr(0, 252) + "...";
  // 300 and 256 digits are cut while 255 pass whole. The same limit holds for BIFF8, where the
  // writer itself takes up to 32767 bytes, so the cut belongs to the sheet export. Byte 0x80 is
  // the euro sign in code page 1252 but the control character U+0080 in Latin-1, hence its two
  // results. The space after it also ends the hex escape, which would otherwise swallow the 5.
  return {{digits300, cut, cut},
          {digits300.substr(0, 256), cut, cut},
          {digits300.substr(0, 255), digits300.substr(0, 255), digits300.substr(0, 255)},
          {"", "", ""},
          {"caf\xe9", "caf\xc3\xa9", "caf\xc3\xa9"},
          {"\x80 5", "\xe2\x82\xac 5", "\xc2\x80 5"}};
}

// Exports the grids as the Excel export does: one sheet each, captioned "Report 1" on.
void ExportGrids(const std::string& path, const std::vector<const TVrTree*>& grids, TXLSVersion version) {
  TXLSWrite writer;
  SetUpReportWorkbook(writer, path, static_cast<int>(grids.size()), Locale::C());
  // Has to come before OpenFile, since the version cannot be changed while the file is open.
  writer.SetXLSVersion(version);
  writer.OpenFile();
  for (size_t i = 0; i < grids.size(); ++i) {
    WriteSheet(writer, *grids[i], "Report " + std::to_string(i + 1));
    // OpenFile has already begun the first sheet, so the step forward follows each sheet. It is
    // skipped after the last, where NextSheet would throw.
    if (writer.CurrSheetIndex() + 1 < static_cast<int>(writer.Sheets.size())) writer.NextSheet();
  }
  writer.CloseFile();
}

TEST(XlsWrite, ExportOfTwoReportsReadsBackAsTheGrids) {
  for (const auto& [version, streamName] : {std::pair{xls50, "Book"}, {xls97, "Workbook"}}) {
    SCOPED_TRACE(streamName);
    TTempDir dir;
    TVrTree kinds;
    FillKindGrid(kinds, 3);
    TVrTree texts;
    test::DeclareColumns(texts, {kVrText});
    for (const TTextCase& textCase : TextCases()) texts.Rows().Add().SetText(0, textCase.Text);
    ExportGrids(dir.Path("export.xls"), {&kinds, &texts}, version);

    const TReadBack back = ReadAccepted(dir.Path("export.xls"));
    EXPECT_EQ(back.Stream, streamName);
    ASSERT_EQ(back.Sheets.size(), 2u);
    for (int s = 0; s < 2; ++s) {
      // The sheet tabs keep the names Sheet1 and Sheet2; the captions "Report 1" and "Report 2"
      // appear as cells.
      EXPECT_EQ(back.Sheets[s].Name, "Sheet" + std::to_string(s + 1));
      EXPECT_TRUE(back.Sheets[s].BofFound) << s;
      EXPECT_EQ(back.Sheets[s].Tail, "003D,023E,001D,000A") << s;
    }
    // The two values differ by 0x0200, the bit for a selected sheet. With two sheets selected,
    // Excel would treat them as a group and apply edits to both.
    EXPECT_EQ(back.Sheets[0].Window2, "06B6") << "only the first sheet is selected";
    EXPECT_EQ(back.Sheets[1].Window2, "04B6");

    // The caption takes row 0, so grid row r is expected in sheet row r + 1 throughout this test.
    std::map<TCellKey, std::string> expected{{{0, 0, 0}, TextCell("Report 1")}, {{1, 0, 0}, TextCell("Report 2")}};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < std::ssize(kKindCases); ++c) {
        const TKindCase& kindCase = kKindCases[c];
        if (kindCase.Kind == kVrNone)
          expected[{0, r + 1, c}] = TextCell("???");
        else if (kindCase.Kind == kVrText)
          expected[{0, r + 1, c}] = TextCell(CaseText(r, c));
        else if (kindCase.ReadType != 0)
          expected[{0, r + 1, c}] = NumberCell(
              kindCase.Kind == kVrInteger ? static_cast<int>(CaseValue(r, c)) : CaseValue(r, c), kindCase.ReadType);
      }
    }
    const std::vector<TTextCase> textCases = TextCases();
    for (int r = 0; r < std::ssize(textCases); ++r)
      if (!textCases[r].Text.empty())
        expected[{1, r + 1, 0}] = TextCell(version == xls50 ? textCases[r].Biff5 : textCases[r].Biff8);
    // Being a comparison of whole maps, this also proves that kinds with ReadType 0 and the empty
    // text leave no cell behind.
    EXPECT_EQ(back.Cells, expected);

    for (int r = 1; r <= 3; ++r)
      for (int c = 0; c < std::ssize(kKindCases); ++c) {
        // Kinds that write no cell have no entry in CellXf, and at() would throw for them.
        if (kKindCases[c].ReadType == 0) continue;
        EXPECT_EQ(back.Xfs.at(back.CellXf.at({0, r, c})).Format, kKindCases[c].Format) << "column " << c;
      }
    // The first sixteen XFs of such a workbook are the built-in ones, so cell format n of the
    // writer is XF 16 + n.
    EXPECT_EQ(back.CellXf.at({0, 1, 12}), 16) << "dates take cell format 0";
    const TXfBack& caption = back.Xfs.at(back.CellXf.at({0, 0, 0}));
    EXPECT_EQ(std::tie(caption.Weight, caption.Height), std::make_tuple(700, 240)) << "bold, 12 points";
  }
}

TEST(XlsWrite, RowsAndColumnsBeyondTheSheetAreLeftOut) {
  // Rows and Cols describe the grid; the other three are what must reach the file.
  struct TSizeCase {
    int Rows, Cols;
    int Numbers, LastRow, LastCol;
  };
  // With the caption in row 0, 70000 grid rows have sheet rows 1 to 65535 left, which makes 65535
  // numbers. Of 300 columns, 0 to 255 fit, which makes 256 numbers in row 1.
  for (const TSizeCase& size : {TSizeCase{70000, 1, 65535, 65535, 0}, {1, 300, 256, 1, 255}}) {
    TVrTree grid;
    test::DeclareColumns(grid, std::vector<TVrCellKind>(static_cast<size_t>(size.Cols), kVrInteger));
    grid.Rows().SetCount(size.Rows);
    TTempDir dir;
    int numbers = 0;
    int lastRow = 0;
    int lastCol = 0;
    TXLSWrite writer;  // after what its handler refers to: closing at its end still calls it
    SetUpReportWorkbook(writer, dir.Path("big.xls"), 1, Locale::C());
    writer.OpenFile();
    writer.OnWriteData = [&](TCustomXLSWrite&, TBIFFHeader& header, std::vector<uint8_t>& data) {
      // 0x0203 is the record of a number cell, so the caption and the sheet's other records are
      // not counted.
      if (header.RecordId != 0x0203) return;
      ++numbers;
      // A cell record starts with its row and then its column, two bytes each with the low byte
      // first.
      lastRow = std::max(lastRow, data[0] | data[1] << 8);
      lastCol = std::max(lastCol, data[2] | data[3] << 8);
    };
    WriteSheet(writer, grid, "Big");
    EXPECT_EQ(std::tie(numbers, lastRow, lastCol), std::tie(size.Numbers, size.LastRow, size.LastCol));
  }
}

// ---- the writer itself ----

TEST(XlsWrite, Biff8SharesTextsAndSpillsTheTableIntoContinueRecords) {
  TTempDir dir;
  TRecordLog log;
  TXLSWrite writer;
  writer.SetXLSVersion(xls97);
  writer.Sheets = {"One", "Two", "Three"};
  writer.FileName = dir.Path("shared.xls");
  log.Attach(writer);

  std::string euros;
  // The euro sign takes three bytes in UTF-8 and two in UTF-16. The input is thus 30000 bytes
  // long, below the limit of 32767, and cannot be stored with one byte a character.
  for (int i = 0; i < 10000; ++i) euros += "\xe2\x82\xac";
  const std::vector<std::pair<std::string, std::string>> longTexts{
      {std::string(32767, 'a'), std::string(32767, 'a')},  // the longest text; one byte a character
      {euros, euros},                                      // 20000 bytes of UTF-16
      {"Z\xc3\xbcrich \xe2\x82\xac", "Z\xc3\xbcrich \xe2\x82\xac"},
      {"caf\xe9", "caf\xc3\xa9"}};
  std::map<TCellKey, std::string> expected;
  std::set<std::string> distinct;
  int textCells = 0;
  // Writes a cell and notes what must come back. Row comes before column here, as in TCellKey,
  // while WriteText takes the column first. distinct holds the input bytes, since equal inputs are
  // what the table shares.
  auto text = [&](int sheet, int row, int col, const std::string& value, const std::string& utf8) {
    writer.WriteText(col, row, value);
    expected[{sheet, row, col}] = TextCell(utf8);
    distinct.insert(value);
    ++textCells;
  };
  writer.OpenFile();
  for (int i = 0; i < 3000; ++i) text(0, i, 0, "text " + std::to_string(i), "text " + std::to_string(i));
  writer.NextSheet();
  for (size_t i = 0; i < longTexts.size(); ++i)
    text(1, static_cast<int>(i), 1, longTexts[i].first, longTexts[i].second);
  writer.NextSheet();
  // Repeats three texts of the first sheet, so sharing has to work across sheets.
  for (int s = 0; s < 3; ++s) text(2, s, 0, "text " + std::to_string(s), "text " + std::to_string(s));
  text(2, 5, 5, "caf\xe9", "caf\xc3\xa9");
  writer.CloseFile();

  const std::vector<std::vector<uint8_t>> sst = log.Of(0x00FC);
  ASSERT_EQ(sst.size(), 1u);
  // The table starts with two counters: all text cells, here 3000 + 4 + 3 + 1 = 3008, and then the
  // different texts, 3004 because four of those cells repeat earlier ones.
  EXPECT_EQ(U32At(sst[0], 0), static_cast<uint32_t>(textCells));
  EXPECT_EQ(U32At(sst[0], 4), distinct.size());
  // Some 87,700 bytes need eleven records of at most 8224: the table's own record and at least ten
  // CONTINUE records.
  EXPECT_GE(log.Of(0x003C).size(), 10u) << "about 86 KB of texts in records of 8224 bytes";

  const TReadBack back = ReadAccepted(dir.Path("shared.xls"));
  EXPECT_EQ(back.Stream, "Workbook");
  ASSERT_EQ(back.Sheets.size(), 3u);
  // The table stands before the sheets in the stream but is complete only once the last cell is
  // known, so the sheet offsets must allow for its final length.
  for (const TSheetBack& sheet : back.Sheets) EXPECT_TRUE(sheet.BofFound) << sheet.Name << " moved by the table";
  EXPECT_EQ(back.Cells, expected);

  // The next workbook of the same writer starts a table of its own.
  log.Records.clear();
  writer.FileName = dir.Path("second.xls");
  writer.OpenFile();
  writer.WriteText(0, 0, "only");
  writer.CloseFile();
  ASSERT_EQ(log.Of(0x00FC).size(), 1u);
  // Had the first workbook's texts been kept, this count would be 3005.
  EXPECT_EQ(U32At(log.Of(0x00FC)[0], 4), 1u);
  EXPECT_EQ(ReadAccepted(dir.Path("second.xls")).Cells,
            (std::map<TCellKey, std::string>{{{0, 0, 0}, TextCell("only")}}));
}

TEST(XlsWrite, Biff4WritesOnePlainWorksheet) {
  TTempDir dir;
  TXLSWrite writer;
  writer.SetXLSVersion(xls40);
  writer.FileName = dir.Path("plain.xls");
  // BIFF4 output carries no cell formats. One is added so that index 0 below is a valid argument,
  // and the cell must still come back with XF 0.
  writer.Formats.Add().TextFormat = tfPercent;
  writer.OpenFile();
  EXPECT_EQ(writer.CurrSheetIndex(), 0);
  // Column first, then row: this is the cell looked up as {0, 2, 1} below.
  writer.WriteNumber(1, 2, 3.5, 0);
  writer.WriteText(0, 0, "plain");
  writer.WriteText(0, 1, "caf\xe9");
  // BIFF4 has a single sheet, so there is no next one. The refused call leaves the file open, and
  // CloseFile still completes it.
  EXPECT_EQ(ErrorOf([&] { writer.NextSheet(); }), "Sheet index out of range");
  writer.CloseFile();

  std::ifstream file(dir.Path("plain.xls"), std::ios::binary);
  char head[2] = {};
  file.read(head, 2);
  // The file begins directly with the BOF record's id 0x0409, low byte first.
  EXPECT_EQ(std::string(head, 2), "\x09\x04") << "a record stream, no compound file";
  const TReadBack back = ReadAccepted(dir.Path("plain.xls"));
  ASSERT_EQ(back.Sheets.size(), 1u);
  EXPECT_TRUE(back.Sheets[0].BofFound);
  EXPECT_EQ(back.Sheets[0].Window2, "00B6");
  EXPECT_EQ(back.Sheets[0].Tail, "0204,003D,023E,000A");
  ASSERT_EQ(back.Cells.size(), 3u);
  EXPECT_EQ(back.Cells.at({0, 0, 0}), TextCell("plain"));
  EXPECT_EQ(back.Cells.at({0, 1, 0}), TextCell("caf\xc3\xa9")) << "code page 1252, as in BIFF5";
  // xlrd types a cell by its XF's FORMAT record, and this file has none: only the value counts.
  EXPECT_EQ(back.Cells.at({0, 2, 1}).substr(2), "3.5");
  EXPECT_EQ(back.CellXf.at({0, 2, 1}), 0) << "BIFF4 cells have no cell formats";
}

TEST(XlsWrite, CloseAddsTheSheetsNotWritten) {
  for (const bool byDestructor : {false, true}) {
    TTempDir dir;
    {
      TXLSWrite writer;
      writer.Sheets = {"A", "B", "C"};
      writer.FileName = dir.Path("three.xls");
      writer.OpenFile();
      writer.WriteNumber(0, 0, 7);
      if (!byDestructor) writer.CloseFile();
      // CloseFile moves through the two sheets left, ending at index 2. Without it the writer is
      // still on sheet 0, and its destructor has the rest to do.
      EXPECT_EQ(writer.CurrSheetIndex(), byDestructor ? 0 : 2);
    }
    // Reading waits until the inner block has ended, because in the second round the destructor
    // finishes the file.
    const TReadBack back = ReadAccepted(dir.Path("three.xls"));
    ASSERT_EQ(back.Sheets.size(), 3u) << byDestructor;
    for (const TSheetBack& sheet : back.Sheets) EXPECT_TRUE(sheet.BofFound) << sheet.Name;
    EXPECT_EQ(back.Sheets[2].Tail, "003D,023E,001D,000A");
    EXPECT_EQ(back.Cells, (std::map<TCellKey, std::string>{{{0, 0, 0}, NumberCell(7)}}));
  }
}

TEST(XlsWrite, FailingCellsWriteNoRecord) {
  TTempDir dir;
  TRecordLog log;
  TXLSWrite writer;
  writer.FileName = dir.Path("partial.xls");
  log.Attach(writer);
  writer.WriteText(0, 0, "");  // nothing to write, so no complaint about the closed file
  writer.OpenFile();
  writer.WriteText(1, 1, "");
  EXPECT_TRUE(log.Of(0x0204).empty());
  writer.WriteNumber(0, 0, 1);
  // One byte more than a BIFF5 cell takes.
  EXPECT_NE(ErrorOf([&] { writer.WriteText(0, 1, std::string(256, 'x')); }), "no error");
  // No formats were added, so index 3 does not exist.
  EXPECT_NE(ErrorOf([&] { writer.WriteNumber(0, 2, 1, 3); }), "no error");
  writer.CloseFile();
  // Neither failed call left part of a record behind or stopped the writer: the file closes
  // normally and holds just the first number.
  EXPECT_EQ(ReadAccepted(dir.Path("partial.xls")).Cells, (std::map<TCellKey, std::string>{{{0, 0, 0}, NumberCell(1)}}));
}

TEST(XlsWrite, OnWriteDataMayRewriteARecord) {
  TTempDir dir;
  TXLSWrite writer;
  writer.FileName = dir.Path("hooked.xls");
  writer.OnWriteData = [](TCustomXLSWrite&, TBIFFHeader& header, std::vector<uint8_t>& data) {
    if (header.RecordId != 0x0203) return;
    const double value = 2.5;
    // Row, column and XF index take two bytes each, so the number's eight bytes start at offset 6.
    // The handler gets the data by reference, and its change goes into the file.
    std::memcpy(data.data() + 6, &value, sizeof value);  // this machine is little-endian like the file
  };
  writer.OpenFile();
  writer.WriteNumber(0, 0, 1);
  writer.CloseFile();
  EXPECT_EQ(ReadAccepted(dir.Path("hooked.xls")).Cells,
            (std::map<TCellKey, std::string>{{{0, 0, 0}, NumberCell(2.5)}}));
}

TEST(XlsWrite, ErrorMessages) {
  struct TErrorCase {
    const char* Name;
    std::function<void(TXLSWrite&)> Call;
    std::string Message;
  };
  // Changes the length in the header and leaves the data alone. The first record written already
  // exceeds the limit, so OpenFile itself throws. The length is captured by value because the
  // handler outlives the call to grow.
  auto grow = [](int length) {
    return [length](TCustomXLSWrite&, TBIFFHeader& header, std::vector<uint8_t>&) {
      header.Length = static_cast<uint16_t>(length);
    };
  };
  const std::vector<TErrorCase> cases{
      {"empty sheet name",
       [](TXLSWrite& w) {
         w.Sheets = {"A", ""};
         w.OpenFile();
       },
       "Sheet Name is missing"},
      {"no sheets",
       [](TXLSWrite& w) {
         w.Sheets.clear();
         w.OpenFile();
       },
       "Sheet Name is missing"},
      {"long sheet name",
       [](TXLSWrite& w) {
         w.Sheets = {std::string(32, 's')};
         w.OpenFile();
       },
       "Sheet Name is too long: " + std::string(32, 's')},
      {"opened twice",
       [](TXLSWrite& w) {
         w.OpenFile();
         w.OpenFile();
       },
       "File is allready open"},
      {"blank file name",
       [](TXLSWrite& w) {
         // Blanks alone count as no name.
         w.FileName = "  ";
         w.OpenFile();
       },
       "Filename is missing"},
      {"BIFF4 opened twice",
       [](TXLSWrite& w) {
         w.SetXLSVersion(xls40);
         w.OpenFile();
         w.OpenFile();
       },
       "File is already open"},
      {"BIFF4 without file name",
       [](TXLSWrite& w) {
         w.SetXLSVersion(xls40);
         w.FileName = "";
         w.OpenFile();
       },
       "Filename is missing"},
      {"next sheet before opening", [](TXLSWrite& w) { w.NextSheet(); }, "Call to NextSheet without OpenFile"},
      {"next sheet after the last",
       [](TXLSWrite& w) {
         w.OpenFile();
         w.NextSheet();
       },
       "Sheet index out of range"},
      {"number without a file", [](TXLSWrite& w) { w.WriteNumber(0, 0, 1); },
       "Can not write cells when file is closed"},
      {"text without a file", [](TXLSWrite& w) { w.WriteText(0, 0, "x"); }, "Can not write cells when file is closed"},
      {"BIFF5 text of 256",
       [](TXLSWrite& w) {
         w.OpenFile();
         // Messages name the row first and count from 0, so column 2, row 3 becomes R3,C2, the
         // reverse of the argument order.
         w.WriteText(2, 3, std::string(256, 'x'));
       },
       "Cell R3,C2: String length more than 255 bytes"},
      {"BIFF8 text of 32768",
       [](TXLSWrite& w) {
         w.SetXLSVersion(xls97);
         w.OpenFile();
         w.WriteText(2, 3, std::string(32768, 'x'));
       },
       "Cell R3,C2: String length more than 32767 bytes"},
      {"version while open",
       [](TXLSWrite& w) {
         w.OpenFile();
         w.SetXLSVersion(xls97);
       },
       "Version can not be changed while file is open"},
      {"BIFF5 record grown",
       [&](TXLSWrite& w) {
         w.OnWriteData = grow(2081);
         w.OpenFile();
       },
       "Data size to large, max 2080 bytes"},
      {"BIFF8 record grown",
       [&](TXLSWrite& w) {
         w.SetXLSVersion(xls97);
         w.OnWriteData = grow(8225);
         w.OpenFile();
       },
       "Data size to large, max 8224 bytes"},
      {"unknown cell format",
       [](TXLSWrite& w) {
         w.OpenFile();
         // Formats is empty here, so even index 0 is out of range; leaving the argument out writes
         // an unformatted cell.
         w.WriteNumber(0, 1, 1, 0);
       },
       "Cell R1,C0: Format index 0 out of range"},
      {"row beyond the sheet",
       [](TXLSWrite& w) {
         w.OpenFile();
         w.WriteNumber(0, 65536, 1);
       },
       "Cell R65536,C0: Cell address out of range"},
      {"column beyond the sheet",
       [](TXLSWrite& w) {
         w.OpenFile();
         w.WriteText(256, 0, "x");
       },
       "Cell R0,C256: Cell address out of range"},
      {"cell in the globals",
       [](TXLSWrite& w) {
         // With this flag OpenFile begins the workbook's global part instead of the first sheet,
         // so no cell can be written before NextSheet.
         w.WriteGlobalData = true;
         w.OpenFile();
         w.WriteNumber(0, 0, 1);
       },
       "Cell R0,C0: No sheet begun: call NextSheet first"},
      {"long font name",
       [](TXLSWrite& w) {
         // Overlong names are quoted in the message with their first 40 characters and three dots.
         w.Formats.Add().Font.Name = std::string(256, 'f');
         w.OpenFile();
       },
       "Font name is too long: " + std::string(40, 'f') + "..."},
      {"long format text",
       [](TXLSWrite& w) {
         TCellFormat& format = w.Formats.Add();
         format.TextFormat = tfUser;
         format.TextFormatUser = std::string(256, '0');
         w.OpenFile();
       },
       "Format text is too long: " + std::string(40, '0') + "..."},
  };
  // Each case gets a fresh writer with a valid file name, so a case sets up just what it breaks.
  for (const TErrorCase& errorCase : cases) {
    TTempDir dir;
    TXLSWrite writer;
    writer.FileName = dir.Path("e.xls");
    EXPECT_EQ(ErrorOf([&] { errorCase.Call(writer); }), errorCase.Message) << errorCase.Name;
  }
  TXLSWrite writer;
  writer.FileName = "/nonexistent-folder/e.xls";
  EXPECT_EQ(ErrorOf([&] { writer.OpenFile(); }),
            "Cannot create file \"/nonexistent-folder/e.xls\": No such file or directory");
  EXPECT_FALSE(writer.FileIsOpen());
  // On Linux this device opens normally but refuses every write for lack of space, so the failure
  // shows when CloseFile puts the data out.
  writer.FileName = "/dev/full";
  writer.OpenFile();
  EXPECT_EQ(ErrorOf([&] { writer.CloseFile(); }), "Cannot write file \"/dev/full\": No space left on device");
  // A failed close still leaves the writer closed.
  EXPECT_FALSE(writer.FileIsOpen());
}

TEST(XlsWrite, CellFormatsReadBack) {
  for (const TXLSVersion version : {xls50, xls97}) {
    SCOPED_TRACE(version);
    TTempDir dir;
    TXLSWrite writer;
    writer.SetXLSVersion(version);
    writer.FileName = dir.Path("formats.xls");
    // The tfDate format below takes its text from this pattern, which is why row 4 reads back as
    // dd.mm.yyyy.
    writer.UserLocale.ShortDateFormat = "%d.%m.%Y";
    TCellFormat& boxed = writer.Formats.Add();
    boxed.CellColor = xcWhite;
    boxed.Border = {cbTop, cbBottom};
    boxed.HorizAlignment = chaCenter;
    boxed.VertAlignment = cvaCenter;
    boxed.WrapText = true;
    boxed.Protection = {cpHidden};
    boxed.TextFormat = tfUser;
    boxed.TextFormatUser = "0.000";
    // money is read again after the next Add, so the test relies on Add leaving earlier references
    // valid.
    TCellFormat& money = writer.Formats.Add();
    money.TextFormat = tfCurrency2Dec;
    money.Font.Size = 14;
    money.Font.Style = {xfsItalic};
    TCellFormat& clock = writer.Formats.Add();
    clock.TextFormat = tfTime;
    clock.Font = money.Font;  // one font for both
    writer.Formats.Add().TextFormat = tfDate;
    TCellFormat& bold = writer.Formats.Add();
    bold.TextFormat = tfText;
    bold.Font.Style = {xfsBold};
    writer.OpenFile();
    // Index -1 stands for no cell format and lands in row 0, so format i is found in row i + 1.
    for (int i = -1; i < writer.Formats.Count(); ++i) writer.WriteNumber(0, i + 1, 1, i);
    writer.CloseFile();

    const TReadBack back = ReadAccepted(dir.Path("formats.xls"));
    auto xf = [&](int row) { return back.Xfs.at(back.CellXf.at({0, row, 0})); };
    const TXfBack plain = xf(0);
    // A cell without a format has a 10-point font: 200 twentieths.
    EXPECT_EQ(std::tie(plain.Format, plain.Height, plain.Weight, plain.Fill), std::make_tuple("General", 200, 400, 0));
    const TXfBack box = xf(1);
    EXPECT_EQ(box.Format, "0.000");
    EXPECT_EQ(std::tie(box.Pattern, box.Fill), std::make_tuple(9, 1)) << "white, solid";
    // Top and bottom were requested, so the first and last of the four line styles are set.
    EXPECT_EQ(box.Lines, "1,0,0,1");
    EXPECT_EQ(std::tie(box.HAlign, box.VAlign, box.Wrap), std::make_tuple(2, 1, 1));
    EXPECT_EQ(std::tie(box.Locked, box.Hidden), std::make_tuple(1, 1));
    EXPECT_EQ(std::make_tuple(xf(2).Format, xf(2).Height), std::make_tuple("$ #,##0.00;-$#,##0.00", 280));
    EXPECT_EQ(std::make_tuple(xf(3).Format, xf(3).Height), std::make_tuple("hh:mm", 280));
    EXPECT_EQ(xf(4).Format, "dd.mm.yyyy");
    // Setting just the style leaves the font at its default 10 points.
    EXPECT_EQ(std::make_tuple(xf(5).Format, xf(5).Weight, xf(5).Height), std::make_tuple("@", 700, 200));
  }
}

TEST(XlsWrite, PageSetupAndReservedSpace) {
  // Set is the size asked for, Written the size of the record. Below 256 it is raised to 256, and
  // above the version's record limit it is cut: 5000 becomes 2080 in BIFF5 but fits BIFF8's 8224.
  struct TReservedCase {
    TXLSVersion Version;
    int Set;
    size_t Written;
  };
  for (const TReservedCase& reserved :
       {TReservedCase{xls50, 100, 256}, {xls50, 300, 300}, {xls50, 5000, 2080}, {xls97, 5000, 5000}}) {
    TTempDir dir;
    TRecordLog log;
    TXLSWrite writer;
    writer.SetXLSVersion(reserved.Version);
    writer.SetReservedExtnamesSize(reserved.Set);
    writer.FileName = dir.Path("setup.xls");
    // 0 is a real margin and gets a record. The right and top margins keep their negative default,
    // which means not set.
    writer.PageSetup.MarginLeft = 0;
    writer.PageSetup.MarginBottom = 1.5;
    writer.PageSetup.ScalingFactor = 80;
    log.Attach(writer);
    writer.OpenFile();
    writer.CloseFile();
    ASSERT_EQ(log.Of(0x0000).size(), 1u);
    EXPECT_EQ(log.Of(0x0000)[0].size(), reserved.Written) << reserved.Set;
    EXPECT_EQ(log.Of(0x0026).size(), 1u) << "a margin of 0 is written";
    EXPECT_TRUE(log.Of(0x0027).empty() && log.Of(0x0028).empty()) << "margins below 0 are not";
    ASSERT_EQ(log.Of(0x0029).size(), 1u);
    double bottom = 0;
    std::memcpy(&bottom, log.Of(0x0029)[0].data(), sizeof bottom);
    EXPECT_EQ(bottom, 1.5);
    ASSERT_EQ(log.Of(0x00A1).size(), 1u);
    EXPECT_EQ(log.Of(0x00A1)[0].size(), 34u);
    // The scaling factor follows the two-byte paper size; 80 fits into its low byte.
    EXPECT_EQ(log.Of(0x00A1)[0][2], 80);
  }
}

// ---- colours and number format texts ----

TEST(XlsFormat, ColorIndexes) {
  for (const auto& [color, index] : {std::pair{xcBlack, 8},
                                     {xcWhite, 9},
                                     {xcNoColor, 64},
                                     {xc56, 0},
                                     {xc63, 1},
                                     {xc57, 1},
                                     {xc16, 10},
                                     {xc40, 24},
                                     {xc7, 63}})
    EXPECT_EQ(ExcelColorIndex(color), index) << int{color};
}

TEST(XlsFormat, CurrencyFormats) {
  struct TCurrencyCase {
    TCurrencyFormat Currency;
    bool TwoDecimals;
    const char* Text;
  };
  for (const TCurrencyCase& currencyCase : {
           // The initialisers give symbol, positive pattern and negative pattern. "$" goes in
           // bare, while other symbols are quoted so that Excel does not read their letters as
           // format codes. Positive pattern 4 leaves the bare symbol, and negative pattern 16
           // leaves out the section for negative numbers.
           TCurrencyCase{{"$", 0, 0}, true, "$ #,##0.00;($#,##0.00)"},
           {{"$", 2, 1}, false, "$  #,##0;-$#,##0"},
           {{"kr", 3, 8}, false, "#,##0  \"kr\";-#,##0 \"kr\""},
           {{"\xe2\x82\xac", 1, 15}, true, "#,##0.00 \"\xe2\x82\xac\";(#,##0.00 \"\xe2\x82\xac\")"},
           {{"$", 4, 12}, false, "$;$ -#,##0"},
           {{"$", 0, 16}, false, "$ #,##0"},
       })
    EXPECT_EQ(CurrencyFormatText(currencyCase.Currency, currencyCase.TwoDecimals), currencyCase.Text);

  // The space before the suffix picks the patterns with a gap: positive 1 and negative 8 put the
  // symbol after the number, as in the euro and "kr" rows above.
  Locale suffixed;
  suffixed.CurrencyPrefix = "";
  suffixed.CurrencySuffix = " kr";
  const TCurrencyFormat fromLocale = TCurrencyFormat::FromLocale(suffixed);
  EXPECT_EQ(std::tie(fromLocale.Symbol, fromLocale.PositivePattern, fromLocale.NegativePattern),
            std::make_tuple("kr", 1, 8));
}

TEST(XlsFormat, DateAndTimeFormatsOfTheLocale) {
  // Words and digits that are no conversion are quoted, or Excel would read the d in "de" as a
  // day. Dots, dashes, colons and spaces pass as they are, and a percent sign at the very end
  // stands for itself.
  for (const auto& [pattern, excel] : {std::pair{"%Y-%m-%d", "yyyy-mm-dd"},
                                       {"%d.%m.%Y", "dd.mm.yyyy"},
                                       {"%e %B %Y", "d mmmm yyyy"},
                                       {"%a %d %b", "ddd dd mmm"},
                                       {"%d de %B", "dd \"de\" mmmm"},
                                       {"%H:%M 100%", "hh:mm \"100%\""}})
    EXPECT_EQ(ExcelDateTimeFormat(pattern), excel) << pattern;
  // The seconds go together with the separator before them, if there is one, while an AM/PM marker
  // stays. A pattern without seconds is unchanged.
  for (const auto& [longTime, shortTime] :
       {std::pair{"%H:%M:%S", "%H:%M"}, {"%I:%M:%S %p", "%I:%M %p"}, {"%H.%M", "%H.%M"}, {"%M%S", "%M"}})
    EXPECT_EQ(ShortTimePattern(longTime), shortTime) << longTime;
}

}  // namespace
}  // namespace tarnbeck
