// Plain-text forms of a report grid for scripts: an aligned table, CSV (RFC 4180) and JSON.
// Rows come in pre-order (sub-rows after their parent, whatever their expansion). Marked-up cells
// are written as their plain text (JSON keeps the marked-up form in "value").
#pragma once

#include <ostream>
#include <string>

#include "grid/vr_tree.h"

namespace tarnbeck {

struct TReportInfo {
  std::string Action;
  std::string Caption;
  int Code = 0;
};

// The caption line, the column captions and the rows; heading rows start with "* ". Control bytes
// of the texts are shown in visible form (visible_text.h); whole numbers are grouped by thousands.
// maxWidth (0: no limit): the left-aligned text columns are cut with "…" until a line fits, the
// right-aligned numbers never are.
void WriteTextTable(std::ostream& out, const TVrTree& grid, const std::string& captionLine, size_t maxWidth = 0);
// Control bytes in visible form but line breaks, which stay inside quotes; a text cell or caption
// of two or more characters that starts with "=", "+", "-", "@", tab or CR gets a leading
// apostrophe, so that a spreadsheet never runs it as a formula.
void WriteCsv(std::ostream& out, const TVrTree& grid);
// One JSON object: action, caption, code, columns, rows with their cells' kinds, values and texts.
void WriteJson(std::ostream& out, const TVrTree& grid, const TReportInfo& info);
// A field of a CSV line: control bytes in visible form (line breaks stay, quoted) and, for texts, a
// leading apostrophe before a formula start, which the spreadsheet shows as text. Numbers are left
// alone, so that a negative number stays a number.
std::string CsvField(const std::string& text, bool isText);
// A JSON string literal of bytes: UTF-8 when the bytes are valid UTF-8, otherwise read as Latin-1.
// Control characters (C0, DEL, C1) are written as \u escapes.
std::string JsonString(const std::string& bytes);

}  // namespace tarnbeck
