#include "grid/grid_text_writer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace tarnbeck {
namespace {

// Every row with its level, parents before their sub-rows.
void ForEachRow(const TVrTree& grid, const std::function<void(const TVrRow&)>& visit) {
  const std::function<void(const TVrRow&)> walk = [&](const TVrRow& row) {
    visit(row);
    for (int i = 0; i < row.ChildCount(); ++i) walk(row.Child(i));
  };
  for (int i = 0; i < grid.Rows().Count(); ++i) walk(grid.Rows().Items(i));
}

// Characters on screen: UTF-8 continuation bytes take no room of their own.
size_t DisplayWidth(const std::string& text) {
  size_t width = 0;
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

bool ValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    unsigned char low = 0x80;  // the allowed range of the second byte
    unsigned char high = 0xBF;
    if (c < 0x80) {
      extra = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) low = 0xA0;   // no overlong forms
      if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    if (text.size() - i - 1 < extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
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

std::string JsonString(const std::string& bytes) {
  const bool utf8 = ValidUtf8(bytes);
  std::string out = "\"";
  for (const char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else if (c >= 0x80 && !utf8) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

void WriteTextTable(std::ostream& out, const TVrTree& grid, const std::string& captionLine) {
  const int columns = grid.Columns().Count();
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> header;
  for (int c = 0; c < columns; ++c) header.push_back(grid.Columns().Items(c).Caption);
  lines.push_back(header);
  ForEachRow(grid, [&](const TVrRow& row) {
    std::vector<std::string> cells;
    for (int c = 0; c < columns; ++c) {
      std::string text = c < row.CellCount() ? row.GetText(c) : "";
      if (c == 0) text = std::string(row.Heading != 0 ? "* " : "  ") + std::string(2 * row.Level(), ' ') + text;
      cells.push_back(std::move(text));
    }
    lines.push_back(std::move(cells));
  });
  lines[0][0] = "  " + lines[0][0];

  std::vector<size_t> widths(static_cast<size_t>(columns), 0);
  for (const auto& cells : lines)
    for (size_t c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
  out << captionLine << '\n';
  for (size_t line = 0; line < lines.size(); ++line) {
    std::string text;
    for (size_t c = 0; c < lines[line].size(); ++c) {
      const std::string& cell = lines[line][c];
      const std::string pad(widths[c] - DisplayWidth(cell), ' ');
      const bool right = line > 0 && grid.Columns().Items(static_cast<int>(c)).Alignment == kVrAlignRight;
      if (c > 0) text += "  ";
      text += right ? pad + cell : cell + pad;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << '\n';
    if (line == 0) {
      size_t total = 0;
      for (const size_t width : widths) total += width + 2;
      out << std::string(total > 2 ? total - 2 : 0, '-') << '\n';
    }
  }
}

void WriteCsv(std::ostream& out, const TVrTree& grid) {
  const int columns = grid.Columns().Count();
  for (int c = 0; c < columns; ++c) out << (c > 0 ? "," : "") << CsvField(grid.Columns().Items(c).Caption);
  out << "\r\n";
  ForEachRow(grid, [&](const TVrRow& row) {
    for (int c = 0; c < columns; ++c) out << (c > 0 ? "," : "") << CsvField(c < row.CellCount() ? row.GetText(c) : "");
    out << "\r\n";
  });
}

void WriteJson(std::ostream& out, const TVrTree& grid, const TReportInfo& info) {
  out << "{\"action\": " << JsonString(info.Action) << ", \"caption\": " << JsonString(info.Caption)
      << ", \"code\": " << info.Code << ", \"columns\": [";
  for (int c = 0; c < grid.Columns().Count(); ++c) {
    const TVrColumn& column = grid.Columns().Items(c);
    out << (c > 0 ? ", " : "") << "{\"caption\": " << JsonString(column.Caption) << ", \"kind\": " << int(column.Kind)
        << ", \"width\": " << column.Width << "}";
  }
  out << "], \"rows\": [";
  bool first = true;
  ForEachRow(grid, [&](const TVrRow& row) {
    out << (first ? "\n" : ",\n") << "  {\"level\": " << row.Level()
        << ", \"heading\": " << (row.Heading != 0 ? "true" : "false") << ", \"cells\": [";
    first = false;
    for (int c = 0; c < row.CellCount(); ++c)
      out << (c > 0 ? ", " : "") << "{\"kind\": " << int(row.GetKind(c)) << ", \"value\": " << JsonValue(row, c)
          << ", \"text\": " << JsonString(row.GetText(c)) << "}";
    out << "]}";
  });
  out << "]}";
}

}  // namespace tarnbeck
