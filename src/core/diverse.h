// Small shared helpers: byte sizes, safe division, week numbers, text search and splitting.
// Positions are 1-based and searches return -1 for "not found".
#pragma once

#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/locale.h"

namespace tarnbeck {

std::string FormatByteSize(double bytes, const Locale& locale = Locale::C());
// x / y, or 0 when the division fails (y = 0).
double SafeDiv(double x, double y);
// Weeks begin on Monday; week 1 holds the year's first Thursday, days before it are week 53.
int WeekNumber(TDateTime date);

int FindSubString(std::string_view sub, std::string_view text);
int CharPos(char c, std::string_view text);
int CharPosNth(char c, int n, std::string_view text);
int CharPosNthFromEnd(char c, int n, std::string_view text);
int LastCharPos(char c, std::string_view text);

// The text with ASCII letters in lower case.
std::string LowerCase(std::string_view text);
// The file extension of a path with its dot, in lower case (".gz"); empty when there is none.
std::string LowerExtension(std::string_view path);

// Blanks and control characters (bytes up to 32) removed from both ends.
std::string_view Trim(std::string_view text);
// Takes the trimmed part before the first separator into token and leaves the trimmed rest in text;
// without a separator the whole trimmed text becomes the token and text becomes empty.
void SplitToken(char separator, std::string& text, std::string& token);
// The same walk on a view: returns the token and leaves the rest in text.
std::string_view SplitTokenView(char separator, std::string_view& text);

}  // namespace tarnbeck
