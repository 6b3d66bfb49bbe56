#include "grid/html_writer.h"

namespace tarnbeck {
namespace {

constexpr std::string_view kFontOpen = R"(<FONT SIZE=2 FACE="Arial" COLOR="000000">)";
constexpr std::string_view kCreditText = "Tarnbeck Log File Analyzer";

// The cell as the table shows it: blanks and control characters trimmed at both
// ends, and a non-breaking space for nothing so that the cell keeps its border.
std::string CellHtml(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  if (first == last) return "&nbsp;";
  return HtmlEscape(std::string_view(text).substr(first, last - first));
}

std::string CellLine(const TVrColumn& column, const std::string& html, bool bold) {
  std::string line = R"(<TD  ALIGN =")";
  line += column.Kind == kVrText ? "LEFT" : "RIGHT";
  line += R"(" >)";
  line += kFontOpen;
  if (bold) line += "<B>";
  line += html;
  if (bold) line += "</B>";
  return line + "</FONT></TD>";
}

// Browsers run javascript: and data: links, so only the schemes we open
// ourselves become a link.
bool IsWebAddress(std::string_view address) {
  for (const std::string_view scheme : {"http://", "https://", "ftp://"}) {
    if (address.size() > scheme.size() && address.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

void WriteHtmlTable(std::vector<std::string>& lines, const TVrTree& grid, const std::string& captionLine) {
  const TVrColumns& columns = grid.Columns();
  lines.emplace_back("<CENTER><TABLE BORDER=1 CELLSPACING=0 WIDTH=90%>");
  lines.emplace_back(R"(<TR BGCOLOR="FFDD00">)");
  lines.push_back("<TD COLSPAN=" + std::to_string(columns.Count()) +
                  R"( ROWSPAN=1 NOWRAP><FONT SIZE=+1 FACE="Arial" COLOR="000000">)");
  // The empty small font under the caption keeps the title row's height of a
  // caption with a subtitle.
  lines.push_back("<CENTER><B>" + HtmlEscape(captionLine) + " <br><FONT SIZE=-2></FONT></B></CENTER></FONT>");
  lines.emplace_back("</TD></TR>");
  lines.emplace_back(R"(<TR   BGCOLOR="AFAFAF">)");
  for (int c = 0; c < columns.Count(); ++c) {
    lines.push_back(CellLine(columns.Items(c), HtmlEscape(columns.Items(c).Caption), true));
  }
  lines.emplace_back("</TR>");
  for (int i = 0; i < grid.Rows().Count(); ++i) {
    const TVrRow& row = grid.Rows().Items(i);
    lines.emplace_back(i % 2 == 0 ? R"(<TR   BGCOLOR="F0F0F0">)" : R"(<TR   BGCOLOR="FFFFFF">)");
    const bool bold = row.HasChildren() || row.Heading != 0;
    for (int c = 0; c < columns.Count(); ++c) {
      const std::string text = c < row.CellCount() ? row.GetText(c) : std::string();
      lines.push_back(CellLine(columns.Items(c), CellHtml(text), bold));
    }
    lines.emplace_back("</TR>");
  }
  lines.emplace_back("</TABLE>");
  lines.emplace_back("</CENTER>");
}

std::vector<std::string> HtmlViewLines(const TVrTree& grid, const std::string& captionLine) {
  std::vector<std::string> lines = HtmlFileStart();
  WriteHtmlTable(lines, grid, captionLine);
  lines.emplace_back("</BODY></HTML>");
  return lines;
}

std::vector<std::string> HtmlFileStart() { return {"<HTML><BODY>"}; }

void AppendHtmlFileReport(std::vector<std::string>& lines, const TVrTree& grid, const std::string& captionLine) {
  WriteHtmlTable(lines, grid, captionLine);
  lines.emplace_back("<BR>");
  lines.emplace_back("<BR>");
}

void AppendHtmlFileEnd(std::vector<std::string>& lines, const std::string& creditAddress) {
  lines.emplace_back("<FONT SIZE=3>");
  if (IsWebAddress(creditAddress)) {
    lines.push_back(R"(Created with <A HREF=")" + HtmlEscape(creditAddress) + R"(">)" + std::string(kCreditText) +
                    "</A>");
  } else {
    lines.push_back("Created with " + std::string(kCreditText));
  }
  lines.emplace_back("</FONT>");
  lines.emplace_back("</BODY></HTML>");
}

std::string JoinHtmlLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace tarnbeck
