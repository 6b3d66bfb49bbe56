// Fitting texts and table columns into a width of characters on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarnbeck {

// The mark left where a text was cut.
constexpr const char* kCutMark = "\xe2\x80\xa6";  // …

// Characters on screen: UTF-8 continuation bytes take no room of their own.
size_t DisplayWidth(const std::string& text);

enum class TCutAt { Middle, End };

// The text when it fits in width characters; otherwise the text cut to width characters with "…"
// in place of what was left out, from the middle (the start and the end of a path both tell) or
// from the end.
std::string FitText(const std::string& text, size_t width, TCutAt cut);

// Narrows the columns until the widths and the gaps between them (gap characters each) take at most
// maxWidth characters, the widest column first, none below its least width (leastWidths[c]). When
// the least widths do not fit either the line stays wider than maxWidth. maxWidth 0: no limit.
void FitColumnWidths(std::vector<size_t>& widths, const std::vector<size_t>& leastWidths, size_t gap, size_t maxWidth);

}  // namespace tarnbeck
