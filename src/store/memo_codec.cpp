/*
 * Converts between memo texts and lists of entries. The flagged and telnet forms both sit on
 * ReadMemoLines and WriteMemoLines, which alone deal with line ends, so each codec handles one
 * line at a time. The functions share no state.
 */
#include "store/memo_codec.h"

#include <algorithm>
#include <cctype>

#include "base/utf8.h"

namespace tarnbeck {
namespace {

constexpr std::string_view kTelnetSeparator = "\",\"";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string CutText(std::string_view text, size_t width) {
  if (text.size() <= width) return std::string(text);
  size_t cut = width;
  // text[cut] is the first byte dropped; if it continues a character, the cut moves back to that
  // character's start. "é" takes two bytes, so "aé" cut to width 2 gives "a". Text that is not
  // valid UTF-8 is cut at exactly width bytes.
  if (IsValidUtf8(text))
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
  return std::string(text.substr(0, cut));
}

std::vector<std::string> ReadMemoLines(std::string_view memo) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < memo.size()) {
    const size_t end = std::min(memo.find_first_of("\r\n", start), memo.size());
    lines.emplace_back(memo.substr(start, end - start));
    start = end;
    // Taking one CR and then one LF makes CR LF a single line end, while two line ends in a row
    // still give an empty line.
    if (start < memo.size() && memo[start] == '\r') ++start;
    if (start < memo.size() && memo[start] == '\n') ++start;
  }
  return lines;
}

std::string WriteMemoLines(const std::vector<std::string>& lines) {
  std::string memo;
  for (const std::string& line : lines) {
    std::string oneLine = line;
    std::replace_if(
        oneLine.begin(), oneLine.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    memo += oneLine;
    memo += "\r\n";
  }
  return memo;
}

std::vector<TFlaggedEntry> ReadFlaggedMemo(std::string_view memo) {
  std::vector<TFlaggedEntry> entries;
  for (const std::string& line : ReadMemoLines(memo)) {
    if (line.empty()) continue;
    // Any first character other than "1" reads as not ticked. The line is not empty here, so
    // substr(1) is valid even for a lone flag and gives an empty text.
    entries.push_back({line[0] == '1', line.substr(1, kFlaggedTextLimit)});
  }
  return entries;
}

std::string WriteFlaggedMemo(const std::vector<TFlaggedEntry>& entries) {
  std::vector<std::string> lines;
  lines.reserve(entries.size());
  for (const TFlaggedEntry& entry : entries) lines.push_back((entry.Active ? "1" : "0") + entry.Text);
  return WriteMemoLines(lines);
}

std::vector<TTelnetCommand> ReadTelnetMemo(std::string_view memo) {
  std::vector<TTelnetCommand> commands;
  for (const std::string& line : ReadMemoLines(memo)) {
    // The first separator splits the line, so a later one belongs to the command.
    const size_t separator = line.find(kTelnetSeparator);
    if (separator == std::string::npos) continue;
    // The prompt lies after the opening quote; the command ends before the closing quote. A line too
    // short for either gives an empty text rather than reaching outside the line.
    const size_t commandStart = separator + kTelnetSeparator.size();
    // For "a","b" the separator is at 2, commandStart is 5 and commandEnd is 6, which leaves a and
    // b without their quotes. The last character is dropped whatever it is.
    const size_t commandEnd = line.size() - 1;
    commands.push_back(
        {separator > 1 ? line.substr(1, separator - 1) : std::string(),
         commandEnd > commandStart ? line.substr(commandStart, commandEnd - commandStart) : std::string()});
  }
  return commands;
}

std::string WriteTelnetMemo(const std::vector<TTelnetCommand>& commands) {
  std::vector<std::string> lines;
  lines.reserve(commands.size());
  for (const TTelnetCommand& command : commands)
    lines.push_back("\"" + command.Prompt + std::string(kTelnetSeparator) + command.Command + "\"");
  return WriteMemoLines(lines);
}

bool AsksForPassword(std::string_view prompt) {
  constexpr std::string_view kPass = "pass";
  // The cast matters because std::tolower is undefined for negative values other than EOF, which a
  // plain char beyond ASCII can be.
  const auto sameLetter = [](char text, char lower) { return std::tolower(static_cast<unsigned char>(text)) == lower; };
  return std::search(prompt.begin(), prompt.end(), kPass.begin(), kPass.end(), sameLetter) != prompt.end();
}

}  // namespace tarnbeck
