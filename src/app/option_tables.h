// The classification tables as the options dialog edits them: the two extension lists, the search
// engines and the spider, user agent and operating system rows, read from the program's folder and
// written back in the formats the loaders read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnbeck {

struct TSearchEngineEntry {
  std::string Name;
  std::string Url;
  std::string PhraseStarts;  // separated by ";"
  bool Directory = false;    // the phrase is taken from the path
};

// A row of "Spiders.txt", "UserAgents.txt" or "OperatingSystems.txt".
struct TAgentEntry {
  std::string Name;
  std::string Id;
};

struct TOptionTables {
  std::vector<std::string> ExcludeExts;  // "GlobalExclude.txt", sorted
  std::vector<std::string> WebPageExts;  // "WebPageExts.txt", sorted
  std::vector<TSearchEngineEntry> SearchEngines;
  std::vector<TAgentEntry> Spiders;
  std::vector<TAgentEntry> UserAgents;
  std::vector<TAgentEntry> OperatingSystems;
};

// A missing file gives an empty list. Throws TarnbeckError when a file exists but cannot be read,
// so that the lists are never written back over a table that could not be seen.
TOptionTables ReadOptionTables(const std::string& folder);

// Writes the six files, each replaced atomically: a failure (a full disk) leaves that file as it
// was. Throws TarnbeckError naming the file that could not be written.
void WriteOptionTables(const std::string& folder, const TOptionTables& tables);

// Adds the trimmed text to a sorted extension list at its place. False, and the list unchanged,
// when the text is empty or the list already holds it in any case.
bool AddExtension(std::vector<std::string>& list, std::string_view text);

}  // namespace tarnbeck
