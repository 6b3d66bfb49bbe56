// The text forms of the report store's columns: the cut of width-limited texts and the line
// encodings of the list-valued (memo) columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnbeck {

// At most width bytes of text; a valid UTF-8 text is not cut inside a character.
std::string CutText(std::string_view text, size_t width);

// A memo's lines: a line ends at CR, LF or CR LF; a final line end adds no empty line.
std::vector<std::string> ReadMemoLines(std::string_view memo);
// Every line, the last included, ends with CR LF. A CR or LF inside a line becomes a blank so that
// the line reads back as one.
std::string WriteMemoLines(const std::vector<std::string>& lines);

// One line of LogFiles, FTPFiles, WEBFiles and Track: "1" (ticked) or "0", then the entry's text.
struct TFlaggedEntry {
  bool Active = false;
  std::string Text;
};
constexpr size_t kFlaggedTextLimit = 1024;

// Empty lines carry no flag and are skipped; the text is cut to kFlaggedTextLimit.
std::vector<TFlaggedEntry> ReadFlaggedMemo(std::string_view memo);
std::string WriteFlaggedMemo(const std::vector<TFlaggedEntry>& entries);

// One line of TelnetCommands: "prompt","command" including the outer quotes.
struct TTelnetCommand {
  std::string Prompt;
  std::string Command;
};

// Lines without the "," separator are skipped.
std::vector<TTelnetCommand> ReadTelnetMemo(std::string_view memo);
std::string WriteTelnetMemo(const std::vector<TTelnetCommand>& commands);

// A prompt that asks for a password ("pass" in any case): the command answering it is a secret.
bool AsksForPassword(std::string_view prompt);

// Bits of the TelnetOptions column.
constexpr int kTelnetActive = 1;
constexpr int kTelnetAutoClose = 2;

}  // namespace tarnbeck
