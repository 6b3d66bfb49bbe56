// Reading byte texts as UTF-8: log texts are UTF-8 when they are valid UTF-8, else Latin-1.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnbeck {

// The length of the well-formed UTF-8 sequence that starts at text[at] (1 for an ASCII byte), or 0
// when none starts there: a stray continuation byte, an overlong form, a surrogate, a code point
// above U+10FFFF or a sequence cut short.
size_t Utf8SequenceLength(std::string_view text, size_t at);

bool IsValidUtf8(std::string_view text);

}  // namespace tarnbeck
