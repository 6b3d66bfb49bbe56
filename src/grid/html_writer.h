// The HTML forms of a report grid: the table of one report, the document of the
// HTML view and the framing of the multi-report HTML file. Every text taken
// from the grid or the caption line is HTML-escaped: it comes from log files
// and must never become markup. Each function appends whole lines to an HTML
// text, every line ended by CR LF as the file holds them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "grid/vr_tree.h"

namespace tarnbeck {

// The five characters that could open or end markup (& < > " ') as entities, and the control
// characters but tab, LF and CR in their visible form ("\x00", "\x1b", "\x85" for the C1 pair
// C2 85): a NUL cuts the document short for many readers, and no control character is valid HTML.
std::string HtmlEscape(std::string_view text);
void AppendHtmlEscaped(std::string& out, std::string_view text);
// The tags a document is written with: the exported file's upper-case HTML 3 (<B>, <FONT COLOR>) or
// HTML5 (<b>, <span style>).
enum class THtmlDialect { Legacy, Html5 };

// A cell's text as every HTML table shows it, escaped: blanks and control characters trimmed at both
// ends, "&nbsp;" for nothing.
void AppendHtmlCellText(std::string& html, std::string_view text);
// A marked-up text with its colours and styles as tags and new lines as line breaks, the texts
// escaped; an empty one is "&nbsp;" in the legacy dialect.
void AppendHtmlMarkup(std::string& html, std::string_view text, char decimalSeparator, THtmlDialect dialect);
// The row's cell in column c: text cells as they hold it, marked-up ones drawn, others in their text
// form; a column past the row's cells counts as empty.
void AppendHtmlCell(std::string& html, const TVrRow& row, int c, THtmlDialect dialect);

// Appends one report's table: the caption line over all columns, the column
// titles, then one row per top-level row (sub-rows are left out). Hidden
// columns are written too; rows with sub-rows and heading rows are bold; empty
// cells read "&nbsp;". A large table hands its text to spill (when given) every
// megabyte or so, which takes it away and empties html, so that the text never
// has to hold the whole table.
using THtmlSpill = std::function<void(std::string& html)>;
void WriteHtmlTable(std::string& html, const TVrTree& grid, const std::string& captionLine,
                    const THtmlSpill& spill = {});

// The complete document the HTML view shows after a report.
std::string HtmlViewDocument(const TVrTree& grid, const std::string& captionLine);

// The credit line's product name, in every HTML document.
inline constexpr std::string_view kHtmlCreditText = "Tarnbeck Log File Analyzer";

// Framing of the multi-report HTML file: the opening line, what follows each
// table, and the closing lines with the credit line. creditAddress is the
// product page's address; empty, or not an http, https or ftp address, gives
// the credit as plain text without a link.
void AppendHtmlFileStart(std::string& html);
void AppendHtmlFileReport(std::string& html, const TVrTree& grid, const std::string& captionLine,
                          const THtmlSpill& spill = {});
void AppendHtmlFileEnd(std::string& html, const std::string& creditAddress);

}  // namespace tarnbeck
