// Texts from logs, servers and the store made safe to show on a terminal: no byte in them can
// act as a terminal command (an escape sequence, a bell, a carriage return over the line) or turn
// the text around it (a right-to-left override).
#pragma once

#include <string>
#include <string_view>

namespace tarnbeck {

enum class TLineBreaks { Visible, Kept };

// One byte in its visible form: a backslash, "x" and two lower-case hex digits, as in "\x1b".
void AppendVisibleByte(std::string& out, unsigned char byte);

// The text with every control byte in its visible form: the C0 controls but tab, DEL, the C1
// controls (U+0080 to U+009F, as a UTF-8 pair or as a single byte of a Latin-1 text), and each byte
// of the bidirectional formatting characters written in UTF-8 (U+061C, U+200E, U+200F, U+202A to
// U+202E, U+2066 to U+2069). CR and LF stay as they are with TLineBreaks::Kept, for texts whose
// lines are meant as lines.
std::string VisibleText(std::string_view text, TLineBreaks lineBreaks = TLineBreaks::Visible);

}  // namespace tarnbeck
