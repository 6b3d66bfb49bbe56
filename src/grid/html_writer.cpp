#include "grid/html_writer.h"

#include <cstdio>
#include <vector>

#include "base/visible_text.h"
#include "base/web_address.h"
#include "grid/vr_markup.h"

namespace tarnbeck {
namespace {

constexpr std::string_view kFontOpen = R"(<FONT SIZE=2 FACE="Arial" COLOR="000000">)";
constexpr std::string_view kCreditText = "Tarnbeck Log File Analyzer";
constexpr size_t kSpillSize = 1 << 20;

// Appends the parts of one line, then CR LF.
template <typename... Parts>
void Line(std::string& html, const Parts&... parts) {
  (html.append(std::string_view(parts)), ...);
  html += "\r\n";
}

// Markup characters become entities; a NUL, which cuts the document short for many readers,
// becomes visible.
void AppendEscaped(std::string& out, std::string_view text) {
  size_t plain = 0;  // start of the characters not yet appended
  for (size_t i = 0; i < text.size(); ++i) {
    const char* entity;
    switch (text[i]) {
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
      case '\0':
        entity = nullptr;
        break;
      default:
        continue;
    }
    out.append(text.substr(plain, i - plain));
    if (entity != nullptr)
      out += entity;
    else
      AppendVisibleByte(out, 0);
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

// The cell as the table shows it: blanks and control characters trimmed at both
// ends, and a non-breaking space for nothing so that the cell keeps its border.
void AppendCellText(std::string& html, std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  if (first == last) {
    html += "&nbsp;";
  } else {
    AppendEscaped(html, text.substr(first, last - first));
  }
}

// A marked-up text with its colours and styles as HTML tags, its texts escaped.
void AppendMarkup(std::string& html, std::string_view text, char decimalSeparator) {
  const std::vector<TVrMarkupPiece> pieces = ParseMarkup(text, decimalSeparator);
  if (pieces.empty()) html += "&nbsp;";
  for (const TVrMarkupPiece& piece : pieces) {
    if (piece.Kind == TVrMarkupPiece::kNewLine) {
      html += "<BR>";
      continue;
    }
    if (piece.Kind == TVrMarkupPiece::kPlacedText) html += ' ';
    if (piece.Color) {
      char color[32];
      std::snprintf(color, sizeof color, "<FONT COLOR=\"#%02X%02X%02X\">", piece.Color->R, piece.Color->G,
                    piece.Color->B);
      html += color;
    }
    if (piece.Bold) html += "<B>";
    if (piece.Italic) html += "<I>";
    if (piece.Underline) html += "<U>";
    AppendEscaped(html, piece.Text);
    if (piece.Underline) html += "</U>";
    if (piece.Italic) html += "</I>";
    if (piece.Bold) html += "</B>";
    if (piece.Color) html += "</FONT>";
  }
}

// A cell's line is its start, its content, then its end.
void CellStart(std::string& html, const TVrColumn& column, bool bold) {
  const bool text = column.Kind == kVrText || column.Kind == kVrMarkup;
  html += text ? R"(<TD  ALIGN ="LEFT" >)" : R"(<TD  ALIGN ="RIGHT" >)";
  html += kFontOpen;
  if (bold) html += "<B>";
}

void CellEnd(std::string& html, bool bold) {
  if (bold) html += "</B>";
  Line(html, "</FONT></TD>");
}

// The row's cell in column c: text cells are read in place, others in their text form.
void RowCellLine(std::string& html, const TVrColumn& column, const TVrRow& row, int c, bool bold) {
  CellStart(html, column, bold);
  if (c >= row.CellCount()) {
    AppendCellText(html, {});
  } else if (const TVrCell& cell = row.Cell(c); cell.Kind == kVrMarkup) {
    AppendMarkup(html, cell.Text.View(), row.Tree().GetLocale().DecimalSeparator);
  } else if (cell.Kind == kVrText) {
    AppendCellText(html, cell.Text.View());
  } else {
    AppendCellText(html, CellText(cell, row.Tree().GetLocale()));
  }
  CellEnd(html, bold);
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

void WriteHtmlTable(std::string& html, const TVrTree& grid, const std::string& captionLine, const THtmlSpill& spill) {
  const TVrColumns& columns = grid.Columns();
  Line(html, "<CENTER><TABLE BORDER=1 CELLSPACING=0 WIDTH=90%>");
  Line(html, R"(<TR BGCOLOR="FFDD00">)");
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
    AppendEscaped(html, columns.Items(c).Caption);
    CellEnd(html, true);
  }
  Line(html, "</TR>");
  for (int i = 0; i < grid.Rows().Count(); ++i) {
    const TVrRow& row = grid.Rows().Items(i);
    Line(html, i % 2 == 0 ? R"(<TR   BGCOLOR="F0F0F0">)" : R"(<TR   BGCOLOR="FFFFFF">)");
    const bool bold = row.HasChildren() || row.Heading != 0;
    for (int c = 0; c < columns.Count(); ++c) RowCellLine(html, columns.Items(c), row, c, bold);
    Line(html, "</TR>");
    if (spill && html.size() >= kSpillSize) spill(html);
  }
  Line(html, "</TABLE>");
  Line(html, "</CENTER>");
}

std::string HtmlViewDocument(const TVrTree& grid, const std::string& captionLine) {
  std::string html;
  AppendHtmlFileStart(html);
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
  if (IsWebAddress(creditAddress)) {
    Line(html, R"(Created with <A HREF=")", HtmlEscape(creditAddress), R"(">)", kCreditText, "</A>");
  } else {
    Line(html, "Created with ", kCreditText);
  }
  Line(html, "</FONT>");
  Line(html, "</BODY></HTML>");
}

}  // namespace tarnbeck
