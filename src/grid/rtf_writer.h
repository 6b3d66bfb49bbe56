// The rich-text forms of a report grid: the RTF export file's framing and
// report body, and the two texts of the grid's copy to the clipboard. Texts
// from the grid are escaped (\ { } and bytes above 127) so that log data can
// never open or close an RTF group or write a control word.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grid/vr_tree.h"

namespace tarnbeck {

// Arial on an A4 landscape page: 16838 by 11906 twips, margins 848 and 565.
extern const std::string_view kRtfFilePrologue;
// The file prologue without the paper size, for the clipboard.
extern const std::string_view kRtfClipboardPrologue;
// Closes the document group of either prologue.
extern const std::string_view kRtfClosing;
// Written between two reports of one file.
extern const std::string_view kRtfPageBreak;

constexpr int kRtfClipboardWidth = 18 * 568;           // twips the clipboard table spreads over
constexpr int kRtfLandscapeWidth = 16838 - 848 - 565;  // the export page between its margins

// Backslash and braces escaped, bytes above 127 as \'hh, control characters as
// blanks (a raw tab or line break would move a value out from under its title).
std::string RtfEscape(std::string_view text);

// The grid's rich-text form: the tab-stop line with the columns' widths scaled
// to totalWidth twips, the bold title line and one line per row of the
// visible-row list. Columns of width 0 are left out. Throws TarnbeckError when
// the columns have no width.
std::string GridRichText(const TVrTree& grid, int totalWidth);

// One report of the RTF export file: its caption line in bold, then the grid's
// rich-text form on the landscape page's width. Begins with \pard so that no
// tab stop of an earlier report remains.
std::string RtfReportBody(const TVrTree& grid, const std::string& captionLine);

struct TClipboardTexts {
  std::string RichText;   // placed as "Rich Text Format"
  std::string PlainText;  // placed as the standard text format
};

// Both texts of CopyToClipboard. The plain text has no title line: each field
// of each visible row is followed by a tab, each row by CR LF. Throws
// TarnbeckError when the columns have no width; the face then leaves the
// clipboard unchanged.
TClipboardTexts CopyToClipboard(const TVrTree& grid);

}  // namespace tarnbeck
