/*
 * Reads six text tables from a folder into one TOptionTables, writes them back in the same line
 * formats, and adds single entries to an extension list. Reading goes through ForEachLine, which
 * hands a file's lines to a callback that parses them and copies what it keeps; writing joins the
 * rows into lines and replaces the file through WriteLines. CaseInsensitiveLess ties the two
 * halves together: ReadExtensions sorts by it, and AddExtension relies on that order to find the
 * place of a new entry.
 */
#include "app/option_tables.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/classification_tables.h"
#include "core/diverse.h"
#include "store/atomic_file.h"

namespace tarnbeck {
namespace {

constexpr const char* kExcludeFile = "GlobalExclude.txt";
constexpr const char* kWebPageFile = "WebPageExts.txt";
constexpr const char* kSearchEngineFile = "SearchEngines.txt";
constexpr const char* kSpiderFile = "Spiders.txt";
constexpr const char* kUserAgentFile = "UserAgents.txt";
constexpr const char* kOperatingSystemFile = "OperatingSystems.txt";
constexpr mode_t kTableMode = 0644;

std::string PathOf(const std::string& folder, const char* name) {
  return (std::filesystem::path(folder) / name).string();
}

// The file's lines without their CR LF or LF; none for a missing file.
std::vector<std::string_view> Lines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. A final line break adds no
  // empty line, but an empty line in the middle is kept: "a\r\n\r\nb\n" gives "a", "" and "b".
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

template <typename OnLine>
void ForEachLine(const std::string& folder, const char* name, OnLine onLine) {
  // content must stay alive while onLine runs, as the lines are views into it; a callback that
  // keeps text has to copy it.
  const std::optional<std::string> content = ReadWholeFile(PathOf(folder, name));
  if (!content) return;
  for (const std::string_view line : Lines(*content)) onLine(line);
}

bool CaseInsensitiveLess(const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); }

std::vector<std::string> ReadExtensions(const std::string& folder, const char* name) {
  std::vector<std::string> list;
  ForEachLine(folder, name, [&](std::string_view line) {
    if (!Trim(line).empty()) list.emplace_back(line);
  });
  // Entries that differ just in case keep their file order. AddExtension needs this sort, since
  // its binary search uses the same comparison.
  std::stable_sort(list.begin(), list.end(), CaseInsensitiveLess);
  return list;
}

// A line whose first character is a tab names no engine.
std::vector<TSearchEngineEntry> ReadSearchEngines(const std::string& folder) {
  std::vector<TSearchEngineEntry> engines;
  ForEachLine(folder, kSearchEngineFile, [&](std::string_view text) {
    const std::optional<TSearchEngineLine> line = SplitSearchEngineLine(text);
    if (!line || text.front() == '\t') return;
    engines.push_back(
        {std::string(line->Name), std::string(line->Url), std::string(line->PhraseStarts), line->Directory});
  });
  return engines;
}

std::vector<TAgentEntry> ReadAgents(const std::string& folder, const char* name) {
  std::vector<TAgentEntry> rows;
  ForEachLine(folder, name, [&](std::string_view line) {
    if (const auto fields = SplitAgentLine(line))
      rows.push_back({std::string(fields->first), std::string(fields->second)});
  });
  return rows;
}

void WriteLines(const std::string& folder, const char* name, const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  WriteFileAtomically(PathOf(folder, name), content, kTableMode);
}

void WriteAgents(const std::string& folder, const char* name, const std::vector<TAgentEntry>& rows) {
  std::vector<std::string> lines;
  for (const TAgentEntry& row : rows) lines.push_back(row.Name + '\t' + row.Id);
  WriteLines(folder, name, lines);
}

}  // namespace

TOptionTables ReadOptionTables(const std::string& folder) {
  TOptionTables tables;
  tables.ExcludeExts = ReadExtensions(folder, kExcludeFile);
  tables.WebPageExts = ReadExtensions(folder, kWebPageFile);
  tables.SearchEngines = ReadSearchEngines(folder);
  tables.Spiders = ReadAgents(folder, kSpiderFile);
  tables.UserAgents = ReadAgents(folder, kUserAgentFile);
  tables.OperatingSystems = ReadAgents(folder, kOperatingSystemFile);
  return tables;
}

// The files are written one after another, so when one fails the earlier ones already hold the new
// tables and the later ones still hold the old.
void WriteOptionTables(const std::string& folder, const TOptionTables& tables) {
  WriteLines(folder, kExcludeFile, tables.ExcludeExts);
  WriteLines(folder, kWebPageFile, tables.WebPageExts);
  std::vector<std::string> engines;
  // The flag digit stands directly before the name, with no tab between: a directory engine "Foo"
  // with URL "u" and phrase start "q=" becomes "1Foo", tab, "u", tab, "q=".
  for (const TSearchEngineEntry& engine : tables.SearchEngines)
    engines.push_back((engine.Directory ? "1" : "0") + engine.Name + '\t' + engine.Url + '\t' + engine.PhraseStarts);
  WriteLines(folder, kSearchEngineFile, engines);
  WriteAgents(folder, kSpiderFile, tables.Spiders);
  WriteAgents(folder, kUserAgentFile, tables.UserAgents);
  WriteAgents(folder, kOperatingSystemFile, tables.OperatingSystems);
}

bool AddExtension(std::vector<std::string>& list, std::string_view text) {
  const std::string entry(Trim(text));
  if (entry.empty()) return false;
  const std::string lower = LowerCase(entry);
  if (std::any_of(list.begin(), list.end(), [&](const std::string& item) { return LowerCase(item) == lower; }))
    return false;
  // The search needs a list sorted by CaseInsensitiveLess. With "css" and "JPG" in the list, " Gif
  // " is trimmed to "Gif" and goes between them, while "jpg" has been refused above.
  list.insert(std::upper_bound(list.begin(), list.end(), entry, CaseInsensitiveLess), entry);
  return true;
}

}  // namespace tarnbeck
