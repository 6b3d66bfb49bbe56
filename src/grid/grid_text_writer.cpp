/*
 * Writes a report grid as an aligned text table, as CSV or as JSON. All three walk the tree
 * through ForEachRow, so sub-rows follow their parent in one flat list; the text table shows the
 * depth by indenting, JSON by a level number, and CSV leaves it out. Cell texts come from
 * ReaderText and are then made fit for the format: VisibleText for the table, CsvField for CSV,
 * JsonString for JSON. The text table holds all its lines in memory, since no line can be written
 * before the column widths are known.
 */
#include "grid/grid_text_writer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "base/locale.h"
#include "base/utf8.h"
#include "base/visible_text.h"
#include "grid/text_fit.h"
#include "grid/vr_markup.h"

namespace tarnbeck {
namespace {

// Every row with its level, parents before their sub-rows.
void ForEachRow(const TVrTree& grid, const std::function<void(const TVrRow&)>& visit) {
  // A std::function and not auto, because the lambda calls itself by name through the captured
  // reference.
  const std::function<void(const TVrRow&)> walk = [&](const TVrRow& row) {
    visit(row);
    for (int i = 0; i < row.ChildCount(); ++i) walk(row.Child(i));
  };
  for (int i = 0; i < grid.Rows().Count(); ++i) walk(grid.Rows().Items(i));
}

constexpr std::string_view kColumnGap = "  ";
// A text column cut to fit the width keeps at least this many characters.
constexpr size_t kNarrowestCutColumn = 12;

// A cell's text for a reader: a marked-up text without its escapes.
std::string ReaderText(const TVrRow& row, int c) {
  // A row may have fewer cells than the grid has columns; the missing ones read as empty. The test
  // has to come before GetKind.
  if (c >= row.CellCount()) return {};
  if (row.GetKind(c) == kVrMarkup) return MarkupPlainText(row.GetText(c), row.Tree().GetLocale().DecimalSeparator);
  return row.GetText(c);
}

// A cell of the text table: whole numbers grouped by thousands as the other numbers are.
std::string TextTableCell(const TVrRow& row, int c) {
  // Asks for the kind without testing c, so the caller makes sure that the cell exists.
  if (row.GetKind(c) == kVrInteger)
    return NumberText(row.Tree().GetLocale(), static_cast<double>(row.GetInteger(c)), 0);
  return ReaderText(row, c);
}

std::string CsvQuoted(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    // Quotes are doubled inside the outer pair: say "hi" becomes "say ""hi""".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A spreadsheet takes a field that starts with one of these for a formula. One character alone
// (the logs' "-" for a field without a value) is none.
bool StartsAsFormula(std::string_view text) {
  return text.size() > 1 && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

// The code point of a C1 control (U+0080 to U+009F, which a terminal would obey) at bytes[i],
// written as a UTF-8 pair or as a Latin-1 byte; 0 when there is none.
unsigned char C1Control(const std::string& bytes, size_t i, bool utf8) {
  const unsigned char c = static_cast<unsigned char>(bytes[i]);
  if (!utf8) return c >= 0x80 && c < 0xA0 ? c : 0;
  if (c != 0xC2 || i + 1 == bytes.size()) return 0;
  const unsigned char next = static_cast<unsigned char>(bytes[i + 1]);
  return next < 0xA0 ? next : 0;
}

std::string JsonNumber(double value) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(value)) return "null";
  char text[32];
  // 17 significant digits bring back the same double when read, at the price of 0.1 appearing as
  // 0.10000000000000001. The longest result has 24 characters.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string JsonValue(const TVrRow& row, int c) {
  const TVrCellKind kind = row.GetKind(c);
  switch (kind) {
    case kVrInteger:
    case kVrImage:
      return std::to_string(row.GetInteger(c));
    case kVrText:
    case kVrMarkup:
      return JsonString(row.GetText(c));
    case kVrCheckBox:
      return row.GetChecked(c) ? "true" : "false";
    default:
      return IsFloatKind(kind) ? JsonNumber(row.GetFloat(c)) : "null";
  }
}

}  // namespace

std::string CsvField(const std::string& text, bool isText) {
  std::string field = VisibleText(text, TLineBreaks::Kept);
  // The order of the steps counts: the test sees the text as it will be written, and the
  // apostrophe goes in before quoting, so that it ends up inside the quotes. The text =A1,B1
  // becomes "'=A1,B1". Numbers come with isText false, and -5 keeps its plain form.
  if (isText && StartsAsFormula(field)) field.insert(0, 1, '\'');
  return CsvQuoted(field);
}

std::string JsonString(const std::string& bytes) {
  // Decided once for the whole string: a single invalid sequence makes every byte count as
  // Latin-1.
  const bool utf8 = IsValidUtf8(bytes);
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char ch = bytes[i];
    const unsigned char c = static_cast<unsigned char>(ch);
    const unsigned char c1 = C1Control(bytes, i, utf8);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F || c1 != 0) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c1 != 0 ? c1 : c);
      out += escape;
      // The escape stands for both bytes of the pair, so the second one is skipped.
      if (utf8 && c1 != 0) ++i;
    } else if (c >= 0x80 && !utf8) {
      // Widens a Latin-1 byte to two UTF-8 bytes: E9 becomes C3 A9. The bytes 80 to 9F never get
      // here, as the branch above has escaped them.
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

void WriteTextTable(std::ostream& out, const TVrTree& grid, const std::string& captionLine, size_t maxWidth) {
  const int columns = grid.Columns().Count();
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> header;
  for (int c = 0; c < columns; ++c) header.push_back(VisibleText(grid.Columns().Items(c).Caption));
  lines.push_back(header);
  ForEachRow(grid, [&](const TVrRow& row) {
    std::vector<std::string> cells;
    for (int c = 0; c < columns; ++c) {
      std::string text = c < row.CellCount() ? VisibleText(TextTableCell(row, c)) : "";
      // Two characters for the heading mark, then two blanks per level, so a plain row at level 1
      // starts with four blanks. The first caption gets two blanks below to stay in line, which
      // takes a grid with at least one column.
      if (c == 0) text = std::string(row.Heading != 0 ? "* " : "  ") + std::string(2 * row.Level(), ' ') + text;
      cells.push_back(std::move(text));
    }
    lines.push_back(std::move(cells));
  });
  lines[0][0] = "  " + lines[0][0];

  // Text columns are cut first; then the captions of number columns, down to their widest number.
  std::vector<size_t> widths(static_cast<size_t>(columns), 0);
  std::vector<size_t> numberWidths(static_cast<size_t>(columns), 0);
  std::vector<bool> isNumber(static_cast<size_t>(columns), false);
  for (size_t line = 0; line < lines.size(); ++line) {
    for (size_t c = 0; c < lines[line].size(); ++c) {
      widths[c] = std::max(widths[c], DisplayWidth(lines[line][c]));
      if (line > 0) numberWidths[c] = std::max(numberWidths[c], DisplayWidth(lines[line][c]));
    }
  }
  // The least width each column may be cut to in the first pass: a text column of 40 may go down
  // to 12, one of 8 stays at 8, and a number column keeps its full width.
  std::vector<size_t> textFirst = widths;
  for (size_t c = 0; c < widths.size(); ++c) {
    isNumber[c] = grid.Columns().Items(static_cast<int>(c)).Alignment == kVrAlignRight;
    if (!isNumber[c]) textFirst[c] = std::min(widths[c], kNarrowestCutColumn);
  }
  FitColumnWidths(widths, textFirst, kColumnGap.size(), maxWidth);
  for (size_t c = 0; c < widths.size(); ++c)
    if (isNumber[c]) textFirst[c] = std::min(widths[c], numberWidths[c]);
  FitColumnWidths(widths, textFirst, kColumnGap.size(), maxWidth);

  out << VisibleText(captionLine) << '\n';
  for (size_t line = 0; line < lines.size(); ++line) {
    std::string text;
    for (size_t c = 0; c < lines[line].size(); ++c) {
      const std::string& whole = lines[line][c];
      // Texts with a slash, such as paths, lose their middle, so that both the beginning and the
      // end stay readable.
      const std::string cell =
          FitText(whole, widths[c], whole.find('/') != std::string::npos ? TCutAt::Middle : TCutAt::End);
      // Counted in display columns, not bytes. The cut cell must not be wider than its column, or
      // this unsigned difference would wrap around.
      const std::string pad(widths[c] - DisplayWidth(cell), ' ');
      const bool right = line > 0 && isNumber[c];
      if (c > 0) text += kColumnGap;
      text += right ? pad + cell : cell + pad;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << '\n';
    if (line == 0) {
      size_t total = 0;
      // Adds a gap after each column and takes the last one off again: widths of 20, 6 and 8 give
      // 40 - 2 = 38 dashes.
      for (const size_t width : widths) total += width + kColumnGap.size();
      out << std::string(total > kColumnGap.size() ? total - kColumnGap.size() : 0, '-') << '\n';
    }
  }
}

void WriteCsv(std::ostream& out, const TVrTree& grid) {
  const int columns = grid.Columns().Count();
  for (int c = 0; c < columns; ++c) out << (c > 0 ? "," : "") << CsvField(grid.Columns().Items(c).Caption, true);
  out << "\r\n";
  ForEachRow(grid, [&](const TVrRow& row) {
    for (int c = 0; c < columns; ++c) {
      // Goes by the kind of the cell, not of the column, and tests that the cell exists before
      // asking for it.
      const bool isText = c < row.CellCount() && (row.GetKind(c) == kVrText || row.GetKind(c) == kVrMarkup);
      out << (c > 0 ? "," : "") << CsvField(ReaderText(row, c), isText);
    }
    out << "\r\n";
  });
}

void WriteJson(std::ostream& out, const TVrTree& grid, const TReportInfo& info) {
  out << "{\"action\": " << JsonString(info.Action) << ", \"caption\": " << JsonString(info.Caption)
      << ", \"code\": " << info.Code << ", \"columns\": [";
  for (int c = 0; c < grid.Columns().Count(); ++c) {
    const TVrColumn& column = grid.Columns().Items(c);
    // The kind goes out as the enumeration's number, here and in the cells, so renumbering the
    // enumeration changes the output for its readers.
    out << (c > 0 ? ", " : "") << "{\"caption\": " << JsonString(column.Caption) << ", \"kind\": " << int(column.Kind)
        << ", \"width\": " << column.Width << "}";
  }
  out << "], \"rows\": [";
  bool first = true;
  ForEachRow(grid, [&](const TVrRow& row) {
    out << (first ? "\n" : ",\n") << "  {\"level\": " << row.Level()
        << ", \"heading\": " << (row.Heading != 0 ? "true" : "false") << ", \"cells\": [";
    first = false;
    // Runs over the row's own cells, so a short row gives a shorter array. For a marked-up cell,
    // "value" keeps the escapes and "text" is the plain form.
    for (int c = 0; c < row.CellCount(); ++c)
      out << (c > 0 ? ", " : "") << "{\"kind\": " << int(row.GetKind(c)) << ", \"value\": " << JsonValue(row, c)
          << ", \"text\": " << JsonString(ReaderText(row, c)) << "}";
    out << "]}";
  });
  out << "]}";
}

}  // namespace tarnbeck
