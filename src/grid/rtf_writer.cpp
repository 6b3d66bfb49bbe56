#include "grid/rtf_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "grid/html_writer.h"

namespace tarnbeck {

const std::string_view kRtfFilePrologue =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss "
    "Arial;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss\\fprq2 Arial;}{\\f3\\fswiss\\fcharset1 "
    "Arial;}{\\f4\\fswiss\\fprq2 System;}}"
    "{\\colortbl\\red0\\green0\\blue0;}"
    "\\paperw16838\\paperh11906\\margl848\\margr565\\deflang1053\\pard";
const std::string_view kRtfClipboardPrologue =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss "
    "Arial;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss\\fprq2 Arial;}{\\f3\\fswiss\\fcharset1 "
    "Arial;}{\\f4\\fswiss\\fprq2 System;}}"
    "{\\colortbl\\red0\\green0\\blue0;}\\margl848\\margr565\\deflang1053\\pard";
const std::string_view kRtfClosing = "\\par}";
const std::string_view kRtfPageBreak = "\\par \\page ";

namespace {

constexpr std::string_view kRowFont = "\\plain\\lang2057\\f2\\fs16 ";

// Arial 8 points for the table, 12 points bold for a report's caption.
constexpr std::string_view kCaptionFont = "\\pard\\plain\\lang2057\\f2\\fs24\\b ";

// Halves go to the even neighbour, as the default rounding mode does.
long Twips(double position) { return std::lrint(position); }

// What a copied cell shows: its text form for numbers, dates and plain texts; a
// marker for a cell that was never given a kind; nothing for images, check
// boxes, marked-up and empty cells.
std::string CopiedField(const TVrRow& row, int c) {
  if (c >= row.CellCount()) return {};
  const TVrCellKind kind = row.GetKind(c);
  if (kind == kVrNone) return "[???]";
  if ((kind >= kVrInteger && kind <= kVrNumber2Alt) || kind == kVrText || (kind >= kVrDate && kind <= kVrDateTime)) {
    return row.GetText(c);
  }
  return {};
}

std::vector<int> ShownColumns(const TVrTree& grid) {
  std::vector<int> shown;
  for (int c = 0; c < grid.Columns().Count(); ++c) {
    if (grid.Columns().Items(c).Width > 0) shown.push_back(c);
  }
  return shown;
}

// The first shown column starts the line; every further one gets the tab stop
// its alignment needs. A stop for the first column would catch the tab that
// follows its text.
std::string TabStopLine(const TVrTree& grid, const std::vector<int>& shown, int totalWidth) {
  long sum = 0;
  for (int c = 0; c < grid.Columns().Count(); ++c) sum += std::max(grid.Columns().Items(c).Width, 0);
  if (sum <= 0) throw TarnbeckError("The columns have no width to copy.");
  const double scale = static_cast<double>(totalWidth) / static_cast<double>(sum);
  std::string line;
  double position = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    const TVrColumn& column = grid.Columns().Items(shown[i]);
    const double width = scale * column.Width;
    if (i > 0) {
      switch (column.Alignment) {
        case kVrAlignRight:
          line += "\\tqr\\tx" + std::to_string(Twips(position + width));
          break;
        case kVrAlignCenter:
          line += "\\tqc\\tx" + std::to_string(Twips(position + width / 2));
          break;
        default:
          line += "\\tx" + std::to_string(Twips(position));
      }
    }
    position += width;
  }
  return line + std::string(kRowFont);
}

// Each field followed by separator, the last one's separator replaced by
// lastSeparator.
std::string FieldLine(const std::vector<std::string>& fields, std::string_view separator,
                      std::string_view lastSeparator) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    line += fields[i];
    line += i + 1 < fields.size() ? separator : lastSeparator;
  }
  return line;
}

std::vector<std::string> RowFields(const TVrRow& row, const std::vector<int>& shown) {
  std::vector<std::string> fields;
  for (const int c : shown) fields.push_back(CopiedField(row, c));
  return fields;
}

std::vector<std::string> Escaped(std::vector<std::string> fields) {
  for (std::string& field : fields) field = RtfEscape(field);
  return fields;
}

}  // namespace

std::string RtfEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (byte > 127) {
      out += "\\'";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else if (byte < ' ') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string GridRichText(const TVrTree& grid, int totalWidth) {
  const std::vector<int> shown = ShownColumns(grid);
  std::string text = TabStopLine(grid, shown, totalWidth);
  std::vector<std::string> captions;
  for (const int c : shown) captions.push_back(RtfEscape(grid.Columns().Items(c).Caption));
  text += "\\b " + FieldLine(captions, "\\tab ", "") + "\\par " + std::string(kRowFont);
  for (int i = 0; i < grid.Rows().VisibleCount(); ++i) {
    text += FieldLine(Escaped(RowFields(grid.Rows().Visible(i), shown)), "\\tab ", "\\par ");
    text += "\r\n";
  }
  return text;
}

std::string RtfReportBody(const TVrTree& grid, const std::string& captionLine) {
  return std::string(kCaptionFont) + RtfEscape(captionLine) + "\\par " + GridRichText(grid, kRtfLandscapeWidth);
}

TClipboardTexts CopyToClipboard(const TVrTree& grid) {
  TClipboardTexts texts;
  texts.RichText =
      std::string(kRtfClipboardPrologue) + GridRichText(grid, kRtfClipboardWidth) + std::string(kRtfClosing);
  const std::vector<int> shown = ShownColumns(grid);
  for (int i = 0; i < grid.Rows().VisibleCount(); ++i) {
    std::vector<std::string> fields = RowFields(grid.Rows().Visible(i), shown);
    // A tab or line break inside a value would shift every later field of the
    // row.
    for (std::string& field : fields) {
      for (char& c : field) {
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
      }
    }
    texts.PlainText += FieldLine(fields, "\t", "\t") + "\r\n";
  }
  return texts;
}

}  // namespace tarnbeck
