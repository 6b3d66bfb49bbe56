/*
 * Compares the HTML, RTF and clipboard forms of a grid with expected lines and bytes. FillGroups
 * builds the grid many tests share. Output comes straight from functions such as WriteHtmlTable
 * and CopyToClipboard, or through a TReportDocument, where BeginExport, a WriteReport for each
 * report and EndExport must run in that order before the file is read back. CrLfLines and
 * RtfGroupDepth make the results easy to compare, as a list of lines and as a brace count that a
 * complete document brings back to 0. Other tests cover exports that stop early, log texts that
 * look like markup, and cells that carry their own formatting codes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "grid/grid_text_writer.h"
#include "grid/html_writer.h"
#include "grid/report_document.h"
#include "grid/rtf_writer.h"
#include "grid/vr_markup.h"
#include "grid/vr_test_support.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::ReadFile;

using test::ErrorOf;
using test::TTempDir;

// The lines of a CR LF text; fails the test when a line ends otherwise.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The condition finds the next CR LF and the step jumps over its two bytes, so the stored lines
  // hold neither.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // A text that does not end in CR LF leaves start short of the size. An empty text gives no lines
  // and passes.
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

// Depth of RTF groups after text, skipping escaped braces; -1 as soon as a
// group closes that was never opened.
int RtfGroupDepth(const std::string& text) {
  // A backslash skips the character after it, so escaped braces and backslashes do not count; of a
  // control word such as \par this skips just the p. In {a\}} the depth goes to 1, the escaped
  // brace is passed over, and the last one brings it back to 0.
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && --depth < 0) {
      // Without this early end a text like }{ would come out at 0 and look balanced.
      return -1;
    }
  }
  return depth;
}

// Two top-level rows, the first a group with two sub-rows (expanded), the
// second plain; a hidden integer column between a text and a numeric column.
void FillGroups(TVrTree& grid) {
  test::DeclareColumns(grid, {kVrText, kVrInteger, kVrFloat});
  grid.Columns().Items(0).Caption = "Page";
  grid.Columns().Items(1).Caption = "Id";
  // Width 0 hides the column from RTF and the clipboard, but the HTML table still shows it.
  grid.Columns().Items(1).Width = 0;
  grid.Columns().Items(2).Caption = "Share";
  TVrRow& group = grid.Rows().Add();
  group.SetText(0, "/docs/");
  group.SetInteger(1, 7);
  group.SetFloat(2, 1.5);
  // The sub-rows get a text alone; their number cells keep the state that a new row gives them.
  grid.Rows().AddChild(group).SetText(0, "/docs/a");
  grid.Rows().AddChild(group).SetText(0, "/docs/b");
  // Expanding comes after the children exist. It is what makes them count as visible rows for the
  // clipboard test.
  group.Expand(999);
  TVrRow& plain = grid.Rows().Add();
  // A text of blanks and a tab tells the writers apart: HTML trims it to a non-breaking space, the
  // clipboard keeps three blanks.
  plain.SetText(0, " \t ");
  plain.SetInteger(1, 8);
  plain.SetFloat(2, 0.25);
}

TEST(HtmlWriter, TableShowsTopLevelRowsAllColumnsAndShading) {
  TVrTree grid;
  FillGroups(grid);
  // Text already in the string must survive, since WriteHtmlTable appends to it.
  std::string html = "before\r\n";
  WriteHtmlTable(html, grid, "Pages");
  const std::vector<std::string> lines = CrLfLines(html);
  const std::string open = R"(<TD  ALIGN ="LEFT" ><FONT SIZE=2 FACE="Arial" COLOR="000000">)";
  const std::string openRight = R"(<TD  ALIGN ="RIGHT" ><FONT SIZE=2 FACE="Arial" COLOR="000000">)";
  // The title spans 3 columns because the hidden one counts here. The group row is bold without
  // being marked as a heading, its expanded sub-rows do not appear, and the number columns are
  // aligned right, captions included.
  const std::vector<std::string> expected{
      "before",
      "<CENTER><TABLE BORDER=1 CELLSPACING=0 WIDTH=90%>",
      R"(<TR BGCOLOR="FFDD00">)",
      R"(<TD COLSPAN=3 ROWSPAN=1 NOWRAP><FONT SIZE=+1 FACE="Arial" COLOR="000000">)",
      "<CENTER><B>Pages <br><FONT SIZE=-2></FONT></B></CENTER></FONT>",
      "</TD></TR>",
      R"(<TR   BGCOLOR="AFAFAF">)",
      open + "<B>Page</B></FONT></TD>",
      openRight + "<B>Id</B></FONT></TD>",
      openRight + "<B>Share</B></FONT></TD>",
      "</TR>",
      R"(<TR   BGCOLOR="F0F0F0">)",
      open + "<B>/docs/</B></FONT></TD>",
      openRight + "<B>7</B></FONT></TD>",
      openRight + "<B>1.5</B></FONT></TD>",
      "</TR>",
      R"(<TR   BGCOLOR="FFFFFF">)",
      open + "&nbsp;</FONT></TD>",
      openRight + "8</FONT></TD>",
      openRight + "0.25</FONT></TD>",
      "</TR>",
      "</TABLE>",
      "</CENTER>"};
  EXPECT_EQ(lines, expected);
}

TEST(HtmlWriter, HeadingRowsAreBoldAndCellsTrimmed) {
  TVrTree grid;
  test::DeclareColumns(grid, {kVrText});
  struct Case {
    int32_t Heading;
    std::string Text;
    std::string Cell;
  };
  // Control bytes at either end are trimmed along with the blanks. A cell left with nothing gets a
  // non-breaking space, which a heading row still makes bold.
  const std::vector<Case> cases{
      {1, "Total", "<B>Total</B>"}, {0, "\x01 padded\r\n", "padded"}, {0, "", "&nbsp;"}, {1, "   ", "<B>&nbsp;</B>"}};
  for (const Case& c : cases) {
    TVrRow& row = grid.Rows().Add();
    row.SetText(0, c.Text);
    row.Heading = c.Heading;
  }
  std::string html;
  WriteHtmlTable(html, grid, "");
  const std::vector<std::string> lines = CrLfLines(html);
  for (size_t i = 0; i < cases.size(); ++i) {
    // Eight lines come before the first row: five for the table and its title, three for the
    // caption row. Each row then takes three, with its cell in the middle, so row 0 is at 9 and
    // row 2 at 15. The call to at() throws if the table is too short.
    EXPECT_EQ(lines.at(9 + 3 * i),
              R"(<TD  ALIGN ="LEFT" ><FONT SIZE=2 FACE="Arial" COLOR="000000">)" + cases[i].Cell + "</FONT></TD>")
        << "row " << i;
  }
}

TEST(HtmlWriter, ViewDocumentWrapsOneTable) {
  TVrTree grid;
  FillGroups(grid);
  const std::vector<std::string> lines = CrLfLines(HtmlViewDocument(grid, "Pages"));
  // The indexes below need this many lines; the assertion ends the test before they could reach
  // outside the list.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "<HTML><BODY>");
  EXPECT_EQ(lines[1], "<CENTER><TABLE BORDER=1 CELLSPACING=0 WIDTH=90%>");
  // The table is followed directly by the end of the document, with no credit line as in an
  // exported file.
  EXPECT_EQ(lines[lines.size() - 2], "</CENTER>");
  EXPECT_EQ(lines.back(), "</BODY></HTML>");
}

TEST(HtmlWriter, CreditLineLinksOnlyWebAddresses) {
  struct Case {
    std::string Address;
    std::string Line;
  };
  const std::vector<Case> cases{
      {"", "Created with Tarnbeck Log File Analyzer"},
      {"https://tarnbeck.example/?a=1&b=\"2\"",
       R"(Created with <A HREF="https://tarnbeck.example/?a=1&amp;b=&quot;2&quot;">Tarnbeck Log File Analyzer</A>)"},
      {"javascript:alert(1)", "Created with Tarnbeck Log File Analyzer"},
      {"http://", "Created with Tarnbeck Log File Analyzer"}};
  for (const Case& c : cases) {
    std::string html;
    AppendHtmlFileEnd(html, c.Address);
    EXPECT_EQ(CrLfLines(html), (std::vector<std::string>{"<FONT SIZE=3>", c.Line, "</FONT>", "</BODY></HTML>"}))
        << c.Address;
  }
}

// Three small reports through the export document of mode; returns the file's
// bytes.
std::string ExportThree(TExportMode mode, const TTempDir& dir, std::vector<std::string>* status = nullptr) {
  TVrTree grid;
  FillGroups(grid);
  TReportDocument document;
  // The lambda holds a copy of the pointer, and the caller's vector outlives the local document.
  // With a null status no handler is set, and the export must work without one.
  if (status) document.OnStatus = [status](const std::string& text) { status->push_back(text); };
  // The name has no extension, so the format follows from the mode alone.
  const std::string path = dir.Path("export");
  document.BeginExport(mode, path);
  EXPECT_EQ(document.ExportMode(), mode);
  for (const char* caption : {"One", "Two", "Three"}) document.WriteReport(grid, caption);
  document.EndExport();
  // Falling back to kExportView shows that the document no longer has an export open.
  EXPECT_EQ(document.ExportMode(), kExportView);
  // Reading waits for EndExport, because until then the finished file is not yet in place.
  return ReadFile(path);
}

TEST(HtmlWriter, ExportOfThreeReportsIsOneFile) {
  TTempDir dir;
  std::vector<std::string> status;
  const std::vector<std::string> lines = CrLfLines(ExportThree(kExportHtml, dir, &status));
  // Each report is announced before it is written, and an empty text at the end takes the last
  // message away.
  EXPECT_EQ(status, (std::vector<std::string>{"Writing One...", "Writing Two...", "Writing Three...", ""}));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front(), "<HTML><BODY>");
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"<FONT SIZE=3>", "Created with Tarnbeck Log File Analyzer", "</FONT>",
                                      "</BODY></HTML>"}));
  int tables = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "</TABLE>") continue;
    ++tables;
    // The three lines looked at next must exist, or the index would run past the end.
    ASSERT_LT(i + 3, lines.size());
    EXPECT_EQ(lines[i + 1], "</CENTER>");
    EXPECT_EQ(lines[i + 2], "<BR>");
    EXPECT_EQ(lines[i + 3], "<BR>");
  }
  // Without this count the loop would also pass on a file with no table in it.
  EXPECT_EQ(tables, 3);
}

TEST(RtfWriter, ProloguesHaveTheirFixedLengths) {
  // Each with the colour table of the sixteen basic colours for marked-up cells.
  EXPECT_EQ(kRtfFilePrologue.size(), 594u);
  EXPECT_EQ(kRtfClipboardPrologue.size(), 570u);
  // Both prologues leave one group open, the document itself. The brace at the end of the output
  // closes it, which is why a finished text comes to depth 0.
  EXPECT_EQ(RtfGroupDepth(std::string(kRtfFilePrologue)), 1);
  EXPECT_EQ(RtfGroupDepth(std::string(kRtfClipboardPrologue)), 1);
}

TEST(RtfWriter, ExportFramesReportsWithPageBreaksBetween) {
  TTempDir dir;
  const std::string rtf = ExportThree(kExportRtf, dir);
  EXPECT_EQ(rtf.substr(0, kRtfFilePrologue.size()), kRtfFilePrologue);
  // The closing brace must be the very last byte.
  EXPECT_TRUE(rtf.ends_with("\\par \r\n\\par}")) << rtf.substr(rtf.size() - 20);
  EXPECT_EQ(RtfGroupDepth(rtf), 0);
  size_t breaks = 0;
  // Each search starts one byte behind the last hit. Three reports need two breaks, as the first
  // one starts on the page that is already there.
  for (size_t at = 0; (at = rtf.find("\\page ", at)) != std::string::npos; ++at) ++breaks;
  EXPECT_EQ(breaks, 2u);
  EXPECT_NE(rtf.find("\\par \r\n\\par \\page "
                     "\\pard\\plain\\lang2057\\f2\\fs24\\b Two\\par "),
            std::string::npos);
  // The shown columns 0 and 2 fill the landscape width; the right stop ends it.
  EXPECT_NE(rtf.find("\\tqr\\tx15425\\plain"), std::string::npos);
}

// A table of several megabytes goes to the file in parts; the file holds the same text as the
// table written in one piece.
TEST(HtmlWriter, LargeTablesReachTheFileWhole) {
  TVrTree grid;
  test::DeclareColumns(grid, {kVrText, kVrInteger});
  for (int i = 0; i < 30000; ++i) {
    TVrRow& row = grid.Rows().Add();
    // Every row holds characters that need escaping, so escapes occur all through the output,
    // wherever it is split into parts.
    row.SetText(0, "/a/rather/long/path/of/the/site/page-" + std::to_string(i) + ".html?with=<query>");
    row.SetInteger(1, i);
  }
  // The expected text is built by the append functions in file order: start, report, end. The
  // empty address gives the same plain credit line as a document that was given none.
  std::string expected;
  AppendHtmlFileStart(expected);
  AppendHtmlFileReport(expected, grid, "Big");
  AppendHtmlFileEnd(expected, "");
  // The test means little for a small table, so it stops unless the text exceeds 3 x 1,048,576
  // bytes.
  ASSERT_GT(expected.size(), 3u << 20);

  TTempDir dir;
  TReportDocument document;
  document.BeginExport(kExportHtml, dir.Path("big.html"));
  document.WriteReport(grid, "Big");
  document.EndExport();
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing megabytes of text.
  EXPECT_TRUE(ReadFile(dir.Path("big.html")) == expected);
}

TEST(RtfWriter, FailedExportsLeaveTheEarlierFile) {
  TTempDir dir;
  TVrTree grid;
  FillGroups(grid);
  {
    TReportDocument document;
    document.BeginExport(kExportHtml, dir.Path("a.html"));
    document.WriteReport(grid, "One");
    // Aborting after a complete report must still leave no file under the target name.
    document.AbortExport();
    EXPECT_EQ(document.ExportMode(), kExportView);
  }
  EXPECT_FALSE(std::ifstream(dir.Path("a.html")).good());
  // An export that fails or is left half-way keeps the file it would have replaced, and leaves
  // nothing of its own behind, in every document type.
  for (const auto& [mode, name] : {std::pair{kExportHtml, "b.html"}, {kExportRtf, "b.rtf"}, {kExportExcel, "b.xls"}}) {
    dir.Write(name, "earlier export");
    {
      // The inner scope destroys the document without EndExport, so its destructor has to drop the
      // unfinished export. The checks come after the scope for that reason.
      TReportDocument document;
      document.BeginExport(mode, dir.Path(name), 2);
      document.WriteReport(grid, "One");
    }
    EXPECT_EQ(ReadFile(dir.Path(name)), "earlier export") << name;
    // The work file carries the target name with .partial added, and has to be gone as well.
    EXPECT_FALSE(std::ifstream(dir.Path(name) + ".partial").good()) << name;
  }
  TReportDocument document;
  // The directory does not exist, so opening the export fails at once; the mode must then stay at
  // kExportView as if nothing had begun.
  EXPECT_NE(ErrorOf([&] { document.BeginExport(kExportRtf, dir.Path("missing/a.rtf")); }), "no error");
  EXPECT_EQ(document.ExportMode(), kExportView);
}

TEST(Clipboard, CopiesVisibleRowsWithoutHiddenColumns) {
  TVrTree grid;
  FillGroups(grid);
  grid.Rows().Items(0).Child(0).SetCellKind(2, kVrNone);
  grid.Rows().Items(0).Child(1).SetCellKind(2, kVrCheckBox);
  // Two top-level rows and the two expanded sub-rows; a collapsed group would give 2.
  ASSERT_EQ(grid.Rows().VisibleCount(), 4);
  const TClipboardTexts texts = CopyToClipboard(grid);
  // In the plain text a tab follows every field, the last one too, and there is no caption line.
  // The RTF form puts tabs between fields only and starts with the captions in bold. The hidden
  // values 7 and 8 appear in neither.
  EXPECT_EQ(texts.PlainText,
            "/docs/\t1.5\t\r\n"
            "/docs/a\t[???]\t\r\n"
            "/docs/b\t\t\r\n"
            "   \t0.25\t\r\n");
  // The shown columns fill the 10224 twips: the right stop ends them.
  EXPECT_EQ(texts.RichText, std::string(kRtfClipboardPrologue) +
                                "\\tqr\\tx10224\\plain\\lang2057\\f2\\fs16 "
                                "\\b Page\\tab Share\\par \\plain\\lang2057\\f2\\fs16 "
                                "/docs/\\tab 1.5\\par \r\n"
                                "/docs/a\\tab [???]\\par \r\n"
                                "/docs/b\\tab \\par \r\n"
                                "   \\tab 0.25\\par \r\n"
                                "\\par}");
}

TEST(Clipboard, EmptyMiddleCellKeepsItsField) {
  TVrTree grid;
  test::DeclareColumns(grid, {kVrText, kVrEmpty, kVrInteger});
  grid.Rows().Add().SetText(0, "a");
  grid.Rows().Items(0).SetInteger(2, 3);
  const TClipboardTexts texts = CopyToClipboard(grid);
  // The two tabs in a row hold the place of the empty cell. Dropping it would move the 3 into the
  // second column.
  EXPECT_EQ(texts.PlainText, "a\t\t3\t\r\n");
  EXPECT_TRUE(texts.RichText.ends_with("a\\tab \\tab 3\\par \r\n\\par}"));
}

TEST(Clipboard, TabStopsFollowAlignmentAndRoundHalvesToEven) {
  struct Case {
    std::vector<int> Widths;
    std::vector<TVrAlignment> Alignments;
    std::string Stops;
  };
  // The line of 10224 twips is shared out by pixel width. A right-aligned column has its stop at
  // its right edge, 160 x 51.12 = 8179; a centred one at its middle, 170 x 51.12 = 8690; a
  // left-aligned one at its left edge, 180 x 51.12 = 9202. In the second case 319.5 goes up to 320
  // but 958.5 down to 958, both to the even neighbour.
  const std::vector<Case> cases{
      // 200 pixels: 51.12 twips each; the hidden column takes no stop.
      {{100, 0, 60, 20, 20},
       {kVrAlignLeft, kVrAlignRight, kVrAlignRight, kVrAlignCenter, kVrAlignLeft},
       "\\tqr\\tx8179\\tqc\\tx8690\\tx9202"},
      // 32 pixels: 319.5 twips each, so stops fall on halves.
      {{1, 2, 29}, {kVrAlignLeft, kVrAlignLeft, kVrAlignLeft}, "\\tx320\\tx958"},
      // A hidden first column: the first shown one starts the line without a
      // stop.
      {{0, 10, 10}, {kVrAlignLeft, kVrAlignRight, kVrAlignRight}, "\\tqr\\tx10224"},
  };
  for (const Case& c : cases) {
    TVrTree grid;
    test::DeclareColumns(grid, std::vector<TVrCellKind>(c.Widths.size(), kVrText));
    for (size_t i = 0; i < c.Widths.size(); ++i) {
      grid.Columns().Items(static_cast<int>(i)).Width = c.Widths[i];
      grid.Columns().Items(static_cast<int>(i)).Alignment = c.Alignments[i];
    }
    // Cutting off the prologue puts the tab stops at the very start, so a stop too many in front
    // shows as a failure. The grid needs no rows, since the caption line carries the stops.
    const std::string rich = CopyToClipboard(grid).RichText.substr(kRtfClipboardPrologue.size());
    EXPECT_TRUE(rich.starts_with(c.Stops + "\\plain\\lang2057\\f2\\fs16 \\b ")) << c.Stops << "\n" << rich;
  }
}

TEST(Clipboard, ColumnsWithoutWidthCannotBeCopied) {
  TVrTree grid;
  test::DeclareColumns(grid, {kVrText, kVrText});
  // With every width 0 there is no total to share the line by, so copying must end in an error and
  // not in an empty text.
  for (int c = 0; c < 2; ++c) grid.Columns().Items(c).Width = 0;
  EXPECT_EQ(ErrorOf([&] { CopyToClipboard(grid); }), "The columns have no width to copy.");
}

// Log data must read as text in every document, never as markup or an RTF
// group.
TEST(HtmlRtfSafety, LogTextsNeverBecomeMarkup) {
  TVrTree grid;
  test::DeclareColumns(grid, {kVrText, kVrText});
  grid.Columns().Items(0).Caption = "<b>";
  TVrRow& row = grid.Rows().Add();
  row.SetText(0, "<script>alert(1)</script>");
  // One cell joins what each format treats specially: braces and a backslash for RTF, quotes and
  // an ampersand for HTML, a tab for the clipboard, and a Latin-1 byte.
  row.SetText(1, "{\\rtf} caf\xe9 'x' & \"y\"\ttab");
  const std::string caption = "Top </TD> {\\b1}";

  const std::string html = HtmlViewDocument(grid, caption);
  for (const char* part : {"&lt;script&gt;alert(1)&lt;/script&gt;", "{\\rtf} caf\xe9 &#39;x&#39; &amp; &quot;y&quot;",
                           "<B>&lt;b&gt;</B>", "<CENTER><B>Top &lt;/TD&gt; {\\b1} <br>"})
    EXPECT_NE(html.find(part), std::string::npos) << part;
  // These two searches catch a raw copy that stands beside the escaped one, which the searches
  // above would miss.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("</TD> {"), std::string::npos);

  TTempDir dir;
  TReportDocument document;
  document.BeginExport(kExportRtf, dir.Path("a.rtf"));
  document.WriteReport(grid, caption);
  document.EndExport();
  const std::string rtf = ReadFile(dir.Path("a.rtf"));
  const std::string clip = CopyToClipboard(grid).RichText;
  for (const std::string* text : {&rtf, &clip}) {
    EXPECT_EQ(RtfGroupDepth(*text), 0) << *text;
    // The file and the clipboard must escape alike: a backslash goes before each brace and
    // backslash, and the byte e9 becomes \'e9. The tab inside the cell turns into a blank, because
    // a real one would start the next field.
    EXPECT_NE(text->find("<script>alert(1)</script>\\tab \\{\\\\rtf\\} "
                         "caf\\'e9 'x' & \"y\" tab\\par "),
              std::string::npos)
        << *text;
  }
  EXPECT_NE(rtf.find("\\b Top </TD> \\{\\\\b1\\}\\par "), std::string::npos);
  EXPECT_EQ(CopyToClipboard(grid).PlainText, "<script>alert(1)</script>\t{\\rtf} caf\xe9 'x' & \"y\" tab\t\r\n");
}

TEST(HtmlRtfSafety, HtmlNeverHoldsNul) {
  TVrTree grid;
  test::DeclareColumns(grid, {kVrText});
  // The lengths are given because a literal alone would end at its first NUL.
  grid.Columns().Items(0).Caption = std::string("Ca\0ption", 8);
  grid.Rows().Add().SetText(0, std::string("a\0b\0", 4));
  const std::string html = HtmlViewDocument(grid, std::string("Top\0", 4));
  EXPECT_EQ(html.find('\0'), std::string::npos);
  // A NUL inside a text is shown as \x00. The one at the end of the cell is trimmed away, while
  // the one at the end of the report caption stays visible.
  for (const char* part : {"<B>Ca\\x00ption</B>", ">a\\x00b</FONT>", "<CENTER><B>Top\\x00 <br>"})
    EXPECT_NE(html.find(part), std::string::npos) << part << " in\n" << html;
}

// The HTML file takes the place of a regular file whole, but a link stays a link and a pipe is
// written through.
TEST(HtmlWriter, ExportKeepsALinkAndWritesThroughAPipe) {
  TTempDir dir;
  TVrTree grid;
  FillGroups(grid);
  // Each call uses a document of its own, so nothing carries over from the link to the pipe.
  const auto exportTo = [&](const std::string& path) {
    TReportDocument document;
    document.BeginExport(kExportHtml, path);
    document.WriteReport(grid, "One");
    document.EndExport();
  };
  const std::string target = dir.Write("kept/report.html", "earlier");
  std::filesystem::create_symlink(target, dir.Path("link.html"));
  exportTo(dir.Path("link.html"));
  // Replacing the path itself would turn the link into a regular file. The output has to land in
  // the file the link points to, which is checked next.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.html")));
  EXPECT_TRUE(ReadFile(target).starts_with("<HTML><BODY>"));

  test::TNamedPipe pipe(dir.Path("pipe"));
  exportTo(pipe.Path());
  // The export has ended before Drain is called, so the pipe object must take the whole output in
  // the meantime.
  EXPECT_TRUE(pipe.Drain().starts_with("<HTML><BODY>"));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe.Path()));
}

}  // namespace
}  // namespace tarnbeck

namespace tarnbeck {
namespace {

// A visitor path as its report writes it: red separators around the pages, and a page of the log
// with characters that must stay text.
TEST(MarkedUpCells, PlainForReadersAndColouredInDocuments) {
  TVrTree grid;
  grid.Columns().Clear();
  grid.Columns().Add("Path", kVrMarkup);
  grid.Columns().Add("Count", kVrInteger);
  TVrRow& row = grid.Rows().Add();
  // \CFF0000 switches to red and \C- back, while \B and \b enclose bold text. The angle brackets
  // and braces are part of the page names and must come through as characters.
  row.SetText(0, "\\CFF0000/ [homepage] >> \\C-/a<b>.html\\CFF0000 >> \\C-\\B{x}\\b");
  row.SetInteger(1, 2);
  // The text table, the CSV, the JSON text and the plain clipboard must all agree on this one
  // form.
  const std::string plain = "/ [homepage] >> /a<b>.html >> {x}";

  std::ostringstream text;
  WriteTextTable(text, grid, "Visitors - Paths");
  EXPECT_NE(text.str().find("  " + plain + "  "), std::string::npos) << text.str();
  std::ostringstream csv;
  WriteCsv(csv, grid);
  EXPECT_EQ(csv.str(), "Path,Count\r\n" + plain + ",2\r\n");
  std::ostringstream json;
  WriteJson(json, grid, {"actVisitPaths", "Paths", 6});
  // The JSON value keeps the codes, with each backslash doubled by the escaping; the plain form
  // stands beside it as text.
  EXPECT_NE(json.str().find("\"value\": \"\\\\CFF0000/ [homepage] >> \\\\C-/a<b>.html"), std::string::npos)
      << json.str();
  EXPECT_NE(json.str().find("\"text\": \"" + plain + "\""), std::string::npos) << json.str();

  std::string html;
  WriteHtmlTable(html, grid, "Visitors - Paths");
  EXPECT_NE(html.find("<FONT COLOR=\"#FF0000\">/ [homepage] &gt;&gt; </FONT>/a&lt;b&gt;.html<FONT "
                      "COLOR=\"#FF0000\"> &gt;&gt; </FONT><B>{x}</B>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<TD  ALIGN =\"LEFT\" ><FONT SIZE=2 FACE=\"Arial\" COLOR=\"000000\"><FONT COLOR="),
            std::string::npos)
      << "a path is a text, aligned left\n"
      << html;
  EXPECT_EQ(html.find("\\C"), std::string::npos) << html;

  const std::string rtf = RtfReportBody(grid, "Visitors - Paths");
  // Every stretch of text is a group of its own, so its colour or bold ends with the brace. After
  // \cf9 the first blank ends the control word and a second one belongs to the text.
  EXPECT_NE(rtf.find("{\\cf9 / [homepage] >> }{ /a<b>.html}{\\cf9  >> }{\\b \\{x\\}}\\tab 2"), std::string::npos)
      << rtf;
  EXPECT_EQ(RtfGroupDepth(rtf), 0);
  EXPECT_EQ(CopyToClipboard(grid).PlainText, plain + "\t2\t\r\n");
}

TEST(MarkedUpCells, PlainTextSetsOffNewLinesAndPlacedTexts) {
  // A new line and a placed text each become one blank, so the words on both sides stay apart, but
  // the \t at the very end adds nothing. A doubled backslash in the markup stands for a single
  // one.
  const struct {
    const char* Markup;
    const char* Plain;
  } cases[] = {
      {"\\Bbold\\b \\Iit\\i", "bold it"},
      {"one\\ntwo", "one two"},
      {"left\\TR999;right\\t", "left right"},
      {"a \\\\ b", "a \\ b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkupPlainText(c.Markup, '.'), c.Plain) << c.Markup;
}

}  // namespace
}  // namespace tarnbeck
