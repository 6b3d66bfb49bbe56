#include "grid/rtf_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/error.h"
#include "grid/html_writer.h"
#include "grid/vr_markup.h"

// The colour table of both prologues: the sixteen basic colours, black first. A marked-up cell's
// colour is drawn in the nearest of them (kRtfColors holds them in the same order).
#define TARNBECK_RTF_COLOR_TABLE                                                                                \
  "{\\colortbl\\red0\\green0\\blue0;\\red128\\green0\\blue0;\\red0\\green128\\blue0;\\red128\\green128\\blue0;" \
  "\\red0\\green0\\blue128;\\red128\\green0\\blue128;\\red0\\green128\\blue128;\\red192\\green192\\blue192;"    \
  "\\red128\\green128\\blue128;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red255\\green255\\blue0;"      \
  "\\red0\\green0\\blue255;\\red255\\green0\\blue255;\\red0\\green255\\blue255;\\red255\\green255\\blue255;}"

namespace tarnbeck {

const std::string_view kRtfFilePrologue =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss "
    "Arial;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss\\fprq2 Arial;}{\\f3\\fswiss\\fcharset1 "
    "Arial;}{\\f4\\fswiss\\fprq2 System;}}" TARNBECK_RTF_COLOR_TABLE
    "\\paperw16838\\paperh11906\\margl848\\margr565\\deflang1053\\pard";
const std::string_view kRtfClipboardPrologue =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss "
    "Arial;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss\\fprq2 Arial;}{\\f3\\fswiss\\fcharset1 "
    "Arial;}{\\f4\\fswiss\\fprq2 System;}}" TARNBECK_RTF_COLOR_TABLE "\\margl848\\margr565\\deflang1053\\pard";
const std::string_view kRtfClosing = "\\par}";
const std::string_view kRtfPageBreak = "\\par \\page ";

namespace {

constexpr TVrColor kRtfColors[] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                   {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                   {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                   {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// The index in the colour table of the colour nearest to color.
int NearestColor(const TVrColor& color) {
  int nearest = 0;
  long best = -1;
  for (int i = 0; i < static_cast<int>(std::size(kRtfColors)); ++i) {
    const long r = long{color.R} - kRtfColors[i].R;
    const long g = long{color.G} - kRtfColors[i].G;
    const long b = long{color.B} - kRtfColors[i].B;
    const long distance = r * r + g * g + b * b;
    if (best < 0 || distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

// A marked-up text with its colours and styles, each piece in a group of its own. A new line
// becomes a blank: a line break would move the row's later fields off their tab stops.
std::string RtfMarkup(std::string_view text, char decimalSeparator) {
  std::string out;
  for (const TVrMarkupPiece& piece : ParseMarkup(text, decimalSeparator)) {
    if (piece.Kind != TVrMarkupPiece::kText) out += ' ';
    if (piece.Text.empty()) continue;
    out += '{';
    if (piece.Color) out += "\\cf" + std::to_string(NearestColor(*piece.Color));
    if (piece.Bold) out += "\\b";
    if (piece.Italic) out += "\\i";
    if (piece.Underline) out += "\\ul";
    out += ' ' + RtfEscape(piece.Text) + '}';
  }
  return out;
}

constexpr std::string_view kRowFont = "\\plain\\lang2057\\f2\\fs16 ";

// Arial 8 points for the table, 12 points bold for a report's caption.
constexpr std::string_view kCaptionFont = "\\pard\\plain\\lang2057\\f2\\fs24\\b ";

// Halves go to the even neighbour, as the default rounding mode does.
long Twips(double position) { return std::lrint(position); }

// What a copied cell shows: its text form for numbers, dates and plain texts, the
// plain text of a marked-up one; a marker for a cell that was never given a kind;
// nothing for images, check boxes and empty cells.
std::string CopiedField(const TVrRow& row, int c) {
  if (c >= row.CellCount()) return {};
  const TVrCellKind kind = row.GetKind(c);
  if (kind == kVrNone) return "[???]";
  if (kind == kVrMarkup) return MarkupPlainText(row.GetText(c), row.Tree().GetLocale().DecimalSeparator);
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

// The row's fields in rich text: escaped, and a marked-up cell with its colours.
std::vector<std::string> RichFields(const TVrRow& row, const std::vector<int>& shown) {
  std::vector<std::string> fields;
  for (const int c : shown) {
    if (c < row.CellCount() && row.GetKind(c) == kVrMarkup)
      fields.push_back(RtfMarkup(row.GetText(c), row.Tree().GetLocale().DecimalSeparator));
    else
      fields.push_back(RtfEscape(CopiedField(row, c)));
  }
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
    text += FieldLine(RichFields(grid.Rows().Visible(i), shown), "\\tab ", "\\par ");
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
