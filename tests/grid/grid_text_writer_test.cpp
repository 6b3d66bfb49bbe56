#include "grid/grid_text_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarnbeck {
namespace {

// A report with a heading row, a row with two sub-rows (collapsed) and awkward texts.
void Fill(TVrTree& grid) {
  grid.Columns().Clear();
  grid.Columns().Add("Name", kVrText).Width = 120;
  grid.Columns().Add("Hits", kVrInteger);
  grid.Columns().Add("Share", kVrPercent);
  TVrRow& heading = grid.Rows().Add();
  heading.SetText(0, "All, \"quoted\"");
  heading.SetInteger(1, 1234);
  heading.SetFloat(2, 0.5);
  heading.Heading = 1;
  TVrRow& parent = grid.Rows().Add();
  parent.SetText(0, "caf\xe9");  // Latin-1
  parent.SetCellKind(2, kVrEmpty);
  grid.Rows().AddChild(parent).SetText(0, "line\nbreak");
  grid.Rows().AddChild(parent).SetText(0, "\xe2\x82\xac");  // UTF-8
}

TEST(GridTextWriter, CsvInPreOrder) {
  TVrTree grid;
  Fill(grid);
  std::ostringstream out;
  WriteCsv(out, grid);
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
  for (const char* part : {"{\"action\": \"actTest\", \"caption\": \"Test\", \"code\": 7, \"columns\": [",
                           "{\"caption\": \"Name\", \"kind\": 10, \"width\": 120}",
                           "{\"level\": 0, \"heading\": true, \"cells\": [{\"kind\": 10, \"value\": \"All, \\\"quoted\\\"\"",
                           "{\"kind\": 2, \"value\": 1234, \"text\": \"1234\"}",
                           "{\"kind\": 7, \"value\": 0.5, \"text\": \"50.00%\"}",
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
  EXPECT_EQ(out.str().substr(0, out.str().find("caf")),
            "  Test\n"
            "  Name           Hits  Share\n"
            "-----------------------------\n"
            "* All, \"quoted\"  1234  50.00%\n"
            "  ");
}

TEST(GridTextWriter, JsonStringEscapes) {
  EXPECT_EQ(JsonString("a\"b\\c\x01"), "\"a\\\"b\\\\c\\u0001\"");
  EXPECT_EQ(JsonString("\xff"), "\"\xc3\xbf\"");
  EXPECT_EQ(JsonString("\xed\xa0\x80"), "\"\xc3\xad\xc2\xa0\xc2\x80\"") << "a surrogate is no UTF-8";
}

}  // namespace
}  // namespace tarnbeck
