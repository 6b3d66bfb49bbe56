/*
 * Compares the CSV, JSON and text-table forms of a TVrTree with expected bytes. Fill builds the
 * grid of the first three tests, so one set of awkward texts passes through each writer; the later
 * tests build grids of their own for width limits, formula-like texts and control bytes. Each test
 * writes into a string stream, and the two tests of JSON check parts of the output and the string
 * escaping by itself. The expected strings hold raw UTF-8 and Latin-1 bytes, so the encoding of
 * this source matters.
 */
#include "grid/grid_text_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarnbeck {
namespace {

// A report with a heading row, a row with two sub-rows (collapsed) and awkward texts.
void Fill(TVrTree& grid) {
  // Clearing first makes the cell indexes 0 to 2 below mean the three columns added here.
  grid.Columns().Clear();
  grid.Columns().Add("Name", kVrText).Width = 120;
  grid.Columns().Add("Hits", kVrInteger);
  grid.Columns().Add("Share", kVrPercent);
  TVrRow& heading = grid.Rows().Add();
  heading.SetText(0, "All, \"quoted\"");
  heading.SetInteger(1, 1234);
  // Percent cells hold a fraction: 0.5 is written as 50.00%.
  heading.SetFloat(2, 0.5);
  heading.Heading = 1;
  TVrRow& parent = grid.Rows().Add();
  // The lone byte e9 is not valid UTF-8. CSV passes it on as it is, while JSON turns it into the
  // two bytes c3 a9.
  parent.SetText(0, "caf\xe9");  // Latin-1
  // An empty cell gives an empty CSV field and a JSON null; the untouched percent cells of the
  // sub-rows give 0.00% instead.
  parent.SetCellKind(2, kVrEmpty);
  // The reference to parent is used again after this call, so adding a child must not move the
  // parent row.
  grid.Rows().AddChild(parent).SetText(0, "line\nbreak");
  grid.Rows().AddChild(parent).SetText(0, "\xe2\x82\xac");  // UTF-8
}

TEST(GridTextWriter, CsvInPreOrder) {
  TVrTree grid;
  Fill(grid);
  std::ostringstream out;
  WriteCsv(out, grid);
  // The collapsed sub-rows are written too, right after their parent. Quotes inside a field are
  // doubled, and a comma, quote or line break puts the field in quotes. Integers stay ungrouped,
  // 1234 and not 1,234 as in the text table.
  EXPECT_EQ(out.str(),
            "Name,Hits,Share\r\n"
            "\"All, \"\"quoted\"\"\",1234,50.00%\r\n"
            "caf\xe9,0,\r\n"
            "\"line\nbreak\",0,0.00%\r\n"
            "\xe2\x82\xac,0,0.00%\r\n");
}

TEST(GridTextWriter, JsonKeepsKindsValuesAndLevels) {
  TVrTree grid;
  Fill(grid);
  std::ostringstream out;
  WriteJson(out, grid, {"actTest", "Test", 7});
  const std::string json = out.str();
  // Each part is searched for by itself, so their order is not checked. A cell carries its raw
  // value beside the formatted text, as in 0.5 and 50.00%.
  for (const char* part :
       {"{\"action\": \"actTest\", \"caption\": \"Test\", \"code\": 7, \"columns\": [",
        "{\"caption\": \"Name\", \"kind\": 10, \"width\": 120}",
        "{\"level\": 0, \"heading\": true, \"cells\": [{\"kind\": 10, \"value\": \"All, \\\"quoted\\\"\"",
        "{\"kind\": 2, \"value\": 1234, \"text\": \"1234\"}", "{\"kind\": 7, \"value\": 0.5, \"text\": \"50.00%\"}",
        "\"value\": \"caf\xc3\xa9\"", "{\"kind\": 1, \"value\": null, \"text\": \"\"}",
        "{\"level\": 1, \"heading\": false, \"cells\": [{\"kind\": 10, \"value\": \"line\\u000abreak\"",
        "\"value\": \"\xe2\x82\xac\""})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\nin " << json;
}

TEST(GridTextWriter, TextTableAlignsAndMarksHeadings) {
  TVrTree grid;
  Fill(grid);
  std::ostringstream out;
  WriteTextTable(out, grid, "  Test");
  // The comparison stops before the row with the Latin-1 byte, of which only the two leading
  // blanks remain; a heading has a star there.
  EXPECT_EQ(out.str().substr(0, out.str().find("caf")),
            "  Test\n"
            "  Name             Hits   Share\n"
            "--------------------------------\n"
            "* All, \"quoted\"    1,234  50.00%\n"
            "  ");
}

// A narrow table cuts the texts, a path in its middle, and then the captions of the numbers, but
// never a number.
TEST(GridTextWriter, TextTableFitsTheWidth) {
  TVrTree grid;
  grid.Columns().Clear();
  grid.Columns().Add("Path", kVrText);
  grid.Columns().Add("Visitors per day", kVrInteger);
  grid.Rows().Add().SetText(0, "/blog/2026/11/log-file-analyzer-comparison.html");
  grid.Rows().Items(0).SetInteger(1, 1234567);
  // This phrase shares a column with the path yet is cut at its end, so the text and not the
  // column decides where the cut falls.
  grid.Rows().Add().SetText(0, "a search phrase of many words");
  grid.Rows().Items(1).SetInteger(1, 12);
  // Width 0 sets no limit. At 40 the number column keeps the 16 characters of its caption, and the
  // path column gets 40 - 16 - 2 = 22, its two leading blanks included. At 20 the table still
  // takes 12 + 2 + 9 = 23, because 1,234,567 must stay whole.
  const struct {
    size_t Width;
    std::string Table;
  } cases[] = {
      {0,
       "  Path                                             Visitors per day\n"
       "-------------------------------------------------------------------\n"
       "  /blog/2026/11/log-file-analyzer-comparison.html         1,234,567\n"
       "  a search phrase of many words                                  12\n"},
      {40,
       "  Path                  Visitors per day\n"
       "----------------------------------------\n"
       "  /blog/202…rison.html         1,234,567\n"
       "  a search phrase of …                12\n"},
      {20,
       "  Path        Visitors…\n"
       "-----------------------\n"
       "  /blo….html  1,234,567\n"
       "  a search …         12\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    WriteTextTable(out, grid, "Pages - Test", c.Width);
    EXPECT_EQ(out.str(), "Pages - Test\n" + c.Table) << "width " << c.Width;
  }
}

TEST(GridTextWriter, JsonStringEscapes) {
  EXPECT_EQ(JsonString("a\"b\\c\x01"), "\"a\\\"b\\\\c\\u0001\"");
  EXPECT_EQ(JsonString("\xff"), "\"\xc3\xbf\"");
  // The three bytes would encode U+D800. Each is read as Latin-1 instead, and the last one, 80, is
  // then a C1 control and gets escaped.
  EXPECT_EQ(JsonString("\xed\xa0\x80"), "\"\xc3\xad\xc2\xa0\\u0080\"") << "a surrogate is no UTF-8";
  // DEL and the C1 controls, which a terminal obeys, are escaped like the C0 ones.
  EXPECT_EQ(JsonString("\x7f \xc2\x9b \xc2\xa0"), "\"\\u007f \\u009b \xc2\xa0\"");
  EXPECT_EQ(JsonString("\x9b \xe9"), "\"\\u009b \xc3\xa9\"");
}

// Texts a spreadsheet would run as formulas get an apostrophe; numbers, negative ones too, stay
// numbers. No control byte but a quoted line break reaches the file.
TEST(GridTextWriter, CsvNeutralisesFormulasAndControlBytes) {
  // Only the first character makes a formula, so a=b-c stays as it is, and so does a single minus.
  // The explicit length 8 keeps the text beyond its NUL, and the split literal stops the f of fdp
  // from being read as a hex digit.
  const struct {
    std::string Text;
    std::string Field;
  } cases[] = {
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"+1+1", "'+1+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t=1", "'\t=1"},
      {"\r=1", "\"'\r=1\""},
      {"a=b-c", "a=b-c"},
      {"-", "-"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"/invoice\xe2\x80\xae"
       "fdp.exe",
       "/invoice\\xe2\\x80\\xaefdp.exe"},
  };
  TVrTree grid;
  grid.Columns().Clear();
  grid.Columns().Add("=Caption", kVrText);
  grid.Columns().Add("Text", kVrText);
  grid.Columns().Add("Integer", kVrInteger);
  grid.Columns().Add("Float", kVrFloat);
  for (const auto& c : cases) {
    TVrRow& row = grid.Rows().Add();
    row.SetText(0, "x");
    row.SetText(1, c.Text);
    // The minus here comes from a number cell, so no apostrophe may be added, unlike the text
    // -2+3.
    row.SetInteger(2, -5);
    row.SetFloat(3, -1.5);
  }
  std::ostringstream out;
  WriteCsv(out, grid);
  std::string expected = "'=Caption,Text,Integer,Float\r\n";
  // The float text is taken from the grid, so this test does not fix its decimals; all rows hold
  // the same -1.5, which lets row 0 stand for each of them.
  for (const auto& c : cases) expected += "x," + c.Field + ",-5," + grid.Rows().Items(0).GetText(3) + "\r\n";
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(grid.Rows().Items(0).GetText(3)[0], '-');
}

TEST(GridTextWriter, TextTableShowsControlBytes) {
  TVrTree grid;
  grid.Columns().Clear();
  grid.Columns().Add("Agent\x07", kVrText);
  grid.Rows().Add().SetText(0, "\x1b]0;owned\x07\x1b[2J\rline\n\xe2\x80\xae");
  std::ostringstream out;
  WriteTextTable(out, grid, "Title\x1b[5m");
  const std::string cell = "  \\x1b]0;owned\\x07\\x1b[2J\\x0dline\\x0a\\xe2\\x80\\xae";
  // An escaped line break keeps the row on one line. The rule is as long as the cell, whose
  // escapes count as four characters each.
  EXPECT_EQ(out.str(), "Title\\x1b[5m\n  Agent\\x07\n" + std::string(cell.size(), '-') + "\n" + cell + "\n");
}

}  // namespace
}  // namespace tarnbeck
