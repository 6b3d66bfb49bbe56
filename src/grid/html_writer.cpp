/*
 * Builds HTML text by appending to strings: escaped texts, single cells, a whole report table and
 * the frame that makes tables a document. AppendHtmlCell picks the route by the cell's kind, and
 * both the trimming and the markup route pass the cell's text through AppendHtmlEscaped.
 * WriteHtmlTable wraps that content in legacy tags, opened by CellStart and closed by CellEnd.
 * Nothing is remembered between calls, so the caller of the file functions must keep the order
 * start, reports, end, while HtmlViewDocument adds its own frame.
 */
#include "grid/html_writer.h"

#include <cstdio>
#include <vector>

#include "base/visible_text.h"
#include "base/web_address.h"
#include "grid/vr_markup.h"

namespace tarnbeck {
namespace {

constexpr std::string_view kFontOpen = R"(<FONT SIZE=2 FACE="Arial" COLOR="000000">)";
// In bytes, 1048576. It is compared only after a complete row, so the text can pass it by up to
// one row.
constexpr size_t kSpillSize = 1 << 20;

// Appends the parts of one line, then CR LF.
template <typename... Parts>
void Line(std::string& html, const Parts&... parts) {
  (html.append(std::string_view(parts)), ...);
  html += "\r\n";
}

}  // namespace

void AppendHtmlEscaped(std::string& out, std::string_view text) {
  // Text that needs no change is copied in runs, not byte by byte: "a<b" appends "a", then "&lt;",
  // and the call after the loop appends "b".
  size_t plain = 0;  // start of the characters not yet appended
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    const char* entity = nullptr;
    size_t length = 1;  // bytes replaced
    switch (byte) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      case '\'':
        entity = "&#39;";
        break;
      case '\t':
      case '\n':
      case '\r':
        // Leaves the character in the current run, so it is copied unchanged.
        continue;
      default:
        // Control characters: C0, DEL, and C1 written as a UTF-8 pair.
        if (byte >= 0x20 && byte != 0x7f &&
            !(byte == 0xc2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xe0) == 0x80))
          continue;
        // The test above let C2 through only when a byte from 80 to 9F follows, so the pair is
        // replaced as one. C2 A0, a non-breaking space, stays in the run because A0 & E0 is A0,
        // not 80.
        if (byte == 0xc2) length = 2;
    }
    out.append(text.substr(plain, i - plain));
    if (entity != nullptr)
      out += entity;
    else
      AppendVisibleByte(out, static_cast<unsigned char>(text[i + length - 1]));
    // Skips the second byte of a pair; the loop's own increment steps over the first.
    i += length - 1;
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

// The cell as the table shows it: blanks and control characters trimmed at both
// ends, and a non-breaking space for nothing so that the cell keeps its border.
void AppendHtmlCellText(std::string& html, std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  if (first == last) {
    html += "&nbsp;";
  } else {
    // Trimming comes before escaping, as control characters in visible form would no longer count
    // as blanks.
    AppendHtmlEscaped(html, text.substr(first, last - first));
  }
}

void AppendHtmlMarkup(std::string& html, std::string_view text, char decimalSeparator, THtmlDialect dialect) {
  const bool legacy = dialect == THtmlDialect::Legacy;
  // A style's opening or closing tag, "<B>" or "</b>".
  const auto tag = [legacy](char letter, bool closing) {
    // Letters are given in upper case; the HTML5 form shifts them, so 'B' becomes "<b>".
    return std::string(closing ? "</" : "<") + (legacy ? letter : static_cast<char>(letter - 'A' + 'a')) + ">";
  };
  const std::vector<TVrMarkupPiece> pieces = ParseMarkup(text, decimalSeparator);
  if (pieces.empty() && legacy) html += "&nbsp;";
  for (const TVrMarkupPiece& piece : pieces) {
    if (piece.Kind == TVrMarkupPiece::kNewLine) {
      html += legacy ? "<BR>" : "<br>";
      continue;
    }
    if (piece.Kind == TVrMarkupPiece::kPlacedText) html += ' ';
    if (piece.Color) {
      // The longer form, the span, takes 28 characters and the closing NUL with two digits per
      // component.
      char color[48];
      std::snprintf(color, sizeof color,
                    legacy ? "<FONT COLOR=\"#%02X%02X%02X\">" : "<span style=\"color:#%02x%02x%02x\">", piece.Color->R,
                    piece.Color->G, piece.Color->B);
      html += color;
    }
    if (piece.Bold) html += tag('B', false);
    if (piece.Italic) html += tag('I', false);
    if (piece.Underline) html += tag('U', false);
    AppendHtmlEscaped(html, piece.Text);
    // Styles close in the reverse order of their opening, so that the tags nest properly. Every
    // piece closes what it opened, so no style runs on into the next piece.
    if (piece.Underline) html += tag('U', true);
    if (piece.Italic) html += tag('I', true);
    if (piece.Bold) html += tag('B', true);
    if (piece.Color) html += legacy ? "</FONT>" : "</span>";
  }
}

void AppendHtmlCell(std::string& html, const TVrRow& row, int c, THtmlDialect dialect) {
  // Must be tested first, because the later branches read the cell. The empty text comes out as
  // "&nbsp;".
  if (c >= row.CellCount()) {
    AppendHtmlCellText(html, {});
  } else if (const TVrCell& cell = row.Cell(c); cell.Kind == kVrMarkup) {
    AppendHtmlMarkup(html, cell.Text.View(), row.Tree().GetLocale().DecimalSeparator, dialect);
  } else if (cell.Kind == kVrText) {
    AppendHtmlCellText(html, cell.Text.View());
  } else {
    AppendHtmlCellText(html, CellText(cell, row.Tree().GetLocale()));
  }
}

namespace {

// A cell's line is its start, its content, then its end.
void CellStart(std::string& html, const TVrColumn& column, bool bold) {
  // Alignment follows the column's kind, not the cell's, so a text cell in a number column is
  // still set to the right.
  const bool text = column.Kind == kVrText || column.Kind == kVrMarkup;
  html += text ? R"(<TD  ALIGN ="LEFT" >)" : R"(<TD  ALIGN ="RIGHT" >)";
  html += kFontOpen;
  if (bold) html += "<B>";
}

void CellEnd(std::string& html, bool bold) {
  // Takes the same bold value as CellStart, or the B tags would not pair up. The line break comes
  // only here, so a cell's start, content and end share one line.
  if (bold) html += "</B>";
  Line(html, "</FONT></TD>");
}

// The row's cell in column c: text cells are read in place, marked-up ones drawn, others in their
// text form.
void RowCellLine(std::string& html, const TVrColumn& column, const TVrRow& row, int c, bool bold) {
  CellStart(html, column, bold);
  AppendHtmlCell(html, row, c, THtmlDialect::Legacy);
  CellEnd(html, bold);
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  // Only a lower bound, since each replacement is longer than what it replaces.
  out.reserve(text.size());
  AppendHtmlEscaped(out, text);
  return out;
}

void WriteHtmlTable(std::string& html, const TVrTree& grid, const std::string& captionLine, const THtmlSpill& spill) {
  const TVrColumns& columns = grid.Columns();
  Line(html, "<CENTER><TABLE BORDER=1 CELLSPACING=0 WIDTH=90%>");
  Line(html, R"(<TR BGCOLOR="FFDD00">)");
  // The caption cell spans as many columns as the loops below write, hidden ones included.
  Line(html, "<TD COLSPAN=", std::to_string(columns.Count()),
       R"( ROWSPAN=1 NOWRAP><FONT SIZE=+1 FACE="Arial" COLOR="000000">)");
  // The empty small font under the caption keeps the title row's height of a
  // caption with a subtitle.
  Line(html, "<CENTER><B>", HtmlEscape(captionLine), " <br><FONT SIZE=-2></FONT></B></CENTER></FONT>");
  Line(html, "</TD></TR>");
  Line(html, R"(<TR   BGCOLOR="AFAFAF">)");
  for (int c = 0; c < columns.Count(); ++c) {
    // Captions are escaped but, unlike cells, never trimmed.
    CellStart(html, columns.Items(c), true);
    AppendHtmlEscaped(html, columns.Items(c).Caption);
    CellEnd(html, true);
  }
  Line(html, "</TR>");
  for (int i = 0; i < grid.Rows().Count(); ++i) {
    const TVrRow& row = grid.Rows().Items(i);
    // Row shades alternate by index: rows 0, 2 and 4 are grey, rows 1 and 3 white.
    Line(html, i % 2 == 0 ? R"(<TR   BGCOLOR="F0F0F0">)" : R"(<TR   BGCOLOR="FFFFFF">)");
    const bool bold = row.HasChildren() || row.Heading != 0;
    for (int c = 0; c < columns.Count(); ++c) RowCellLine(html, columns.Items(c), row, c, bold);
    Line(html, "</TR>");
    // Runs between rows, so a chunk never ends inside one. The callback has to empty html;
    // otherwise the size stays above the limit and it is called again with the same text after
    // every further row. What gathers after the last call stays in html for the caller to write.
    if (spill && html.size() >= kSpillSize) spill(html);
  }
  Line(html, "</TABLE>");
  Line(html, "</CENTER>");
}

std::string HtmlViewDocument(const TVrTree& grid, const std::string& captionLine) {
  std::string html;
  AppendHtmlFileStart(html);
  // No spill is passed, so the whole document stays in the returned string.
  WriteHtmlTable(html, grid, captionLine);
  Line(html, "</BODY></HTML>");
  return html;
}

void AppendHtmlFileStart(std::string& html) { Line(html, "<HTML><BODY>"); }

void AppendHtmlFileReport(std::string& html, const TVrTree& grid, const std::string& captionLine,
                          const THtmlSpill& spill) {
  WriteHtmlTable(html, grid, captionLine, spill);
  Line(html, "<BR>");
  Line(html, "<BR>");
}

void AppendHtmlFileEnd(std::string& html, const std::string& creditAddress) {
  Line(html, "<FONT SIZE=3>");
  // The address is escaped even after this check, because it stands inside a quoted attribute,
  // where a quote or an ampersand would otherwise change the tag.
  if (IsWebAddress(creditAddress)) {
    Line(html, R"(Created with <A HREF=")", HtmlEscape(creditAddress), R"(">)", kHtmlCreditText, "</A>");
  } else {
    Line(html, "Created with ", kHtmlCreditText);
  }
  Line(html, "</FONT>");
  Line(html, "</BODY></HTML>");
}

}  // namespace tarnbeck
