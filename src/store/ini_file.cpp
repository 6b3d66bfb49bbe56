/*
 * Keeps a settings file in memory as a list of lines, each holding its full text beside the
 * section or key name and value parsed from it. The constructor fills the list, lookups scan it
 * from the top, and writes replace or insert lines in place, so untouched lines keep their text.
 * Changes reach the disk only through Save.
 */
#include "store/ini_file.h"

#include <sys/stat.h>

#include <charconv>
#include <string_view>

#include "store/atomic_file.h"
#include "store/memo_codec.h"

namespace tarnbeck {
namespace {

constexpr mode_t kNewFileMode = 0644;

// Strips blanks and tabs only. The result is a view into the argument's characters, so it must not
// outlive them.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  // Without this test, substr would get npos as its start and throw on an all-blank text.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Folds A to Z only; bytes beyond ASCII must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<int> ParseInteger(std::string_view text) {
  text = Trim(text);
  // std::from_chars takes a minus sign but no plus sign, so "+5" has to lose its plus first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12ab" stops at "a" and is refused, as is a value too
  // large for int.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Save passes this on so that a rewrite keeps the file's permission bits; kNewFileMode applies
// when stat fails, as for a file not yet there.
mode_t ExistingMode(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : kNewFileMode;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  const std::optional<std::string> content = ReadWholeFile(path_);
  if (!content) return;
  const size_t firstEnd = content->find('\n');
  // The first line decides the line end for the whole file; Save then uses it for every line, even
  // if the file mixed both forms.
  if (firstEnd != std::string::npos && firstEnd > 0 && (*content)[firstEnd - 1] == '\r') lineEnd_ = "\r\n";
  for (std::string& text : ReadMemoLines(*content)) {
    TLine line;
    const std::string_view trimmed = Trim(text);
    const size_t equals = trimmed.find('=');
    // Tested before the key form, so "[a=b]" is a header. Text after the first "]" stays in Text
    // but not in Name: "[ Main ] x" gives "Main".
    if (!trimmed.empty() && trimmed.front() == '[' && trimmed.find(']') != std::string_view::npos) {
      line.IsSection = true;
      line.Name = std::string(Trim(trimmed.substr(1, trimmed.find(']') - 1)));
    } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#' &&
               equals != std::string_view::npos) {
      // The first equals sign splits the line, so "a=b=c" gives key "a" and value "b=c".
      line.Name = std::string(Trim(trimmed.substr(0, equals)));
      line.Value = std::string(Trim(trimmed.substr(equals + 1)));
    }
    // Moved last because trimmed is a view into text.
    line.Text = std::move(text);
    lines_.push_back(std::move(line));
  }
}

// With duplicate headers the first one wins, so keys under a later one are not found.
int IniFile::FindSection(const std::string& section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].IsSection && SameName(lines_[i].Name, section)) return static_cast<int>(i);
  return -1;
}

int IniFile::FindKey(int header, const std::string& key) const {
  // Comments and blank lines have an empty Name and are passed over; the next header ends the
  // section.
  for (size_t i = static_cast<size_t>(header) + 1; i < lines_.size() && !lines_[i].IsSection; ++i)
    if (!lines_[i].Name.empty() && SameName(lines_[i].Name, key)) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> IniFile::Value(const std::string& section, const std::string& key) const {
  const int header = FindSection(section);
  const int found = header < 0 ? -1 : FindKey(header, key);
  if (found < 0) return std::nullopt;
  return lines_[static_cast<size_t>(found)].Value;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const {
  // A key that is present with nothing after its equals sign gives an empty string, not the
  // fallback.
  return Value(section, key).value_or(fallback);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
  const std::optional<std::string> text = Value(section, key);
  return text ? ParseInteger(*text).value_or(fallback) : fallback;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback, int minimum,
                         int maximum) const {
  const int value = ReadInteger(section, key, fallback);
  // The fallback itself is not held to the range.
  return value >= minimum && value <= maximum ? value : fallback;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // A value cannot span lines in this form; a line break would turn its rest into a line of its own.
  const std::string oneLine = value.substr(0, value.find_first_of("\r\n"));
  // Text keeps the blanks around the value while Value is trimmed, which matches what reading the
  // saved line again would give.
  TLine line{key + "=" + oneLine, false, key, std::string(Trim(oneLine))};
  const int header = FindSection(section);
  if (header < 0) {
    // Sets a new section off with one blank line, unless the list is empty or already ends in a
    // blank line.
    if (!lines_.empty() && !Trim(lines_.back().Text).empty()) lines_.push_back({});
    lines_.push_back({"[" + section + "]", true, section, ""});
    lines_.push_back(std::move(line));
    return;
  }
  if (const int found = FindKey(header, key); found >= 0) {
    line.Name = lines_[static_cast<size_t>(found)].Name;  // keep the spelling the file uses
    line.Text = line.Name + "=" + oneLine;
    lines_[static_cast<size_t>(found)] = std::move(line);
    return;
  }
  // After the section's last non-blank line, so blank lines between sections stay between them.
  size_t insertAt = static_cast<size_t>(header) + 1;
  // With a header at 0, a key at 1, a blank line at 2 and the next header at 3, insertAt ends at
  // 2, right after the key.
  for (size_t i = insertAt; i < lines_.size() && !lines_[i].IsSection; ++i)
    if (!Trim(lines_[i].Text).empty()) insertAt = i + 1;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::Save() const {
  std::string content;
  for (const TLine& line : lines_) content += line.Text + lineEnd_;
  WriteFileAtomically(path_, content, ExistingMode(path_));
}

}  // namespace tarnbeck
