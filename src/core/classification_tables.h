// The classification tables: search engines, spiders, browsers (user agents), operating systems and
// top-level domains read from the text files of the program's folder, the web page extensions, and
// the report's targets; with the lookups that the report builders share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnbeck {

struct TSearchEngine {
  std::string Name;
  std::string Url;        // the address pattern, without the asterisks of a wildcard
  int16_t HostHash = 0;   // StrHash16 of Url up to its first "/" (all of Url when it starts with one or has none)
  bool Wildcard = false;  // written as *Url*: matches anywhere in a referrer, not only after the scheme
  std::vector<std::string> PhraseStarts;  // query prefixes such as "q=" after which the phrase stands
  bool Directory = false;                 // the phrase is the referrer's path, not a query parameter
};

// The fields of a "SearchEngines.txt" line as written: the directory mark (a leading "1"; "0" or
// none is no directory), the name, the URL pattern between the first and the last tab (empty with a
// single tab) and the phrase starts after the last tab, at most 1024 bytes. None without a tab.
struct TSearchEngineLine {
  bool Directory = false;
  std::string_view Name;
  std::string_view Url;
  std::string_view PhraseStarts;
};
std::optional<TSearchEngineLine> SplitSearchEngineLine(std::string_view line);

// The name and the ID of an agent table line ("name, tab, ID", the ID at most 1024 bytes); none
// without a tab.
std::optional<std::pair<std::string_view, std::string_view>> SplitAgentLine(std::string_view line);

// One row of the operating system, spider, user agent or top domain table.
struct TOperatingSystem {
  std::string Name;  // several rows may share a name; reports merge them
  std::string Id;    // text looked for in a user agent; for a top domain its code in lower case
  int32_t Hits = 0;  // counters of the report builders
  int32_t Visits = 0;
  int16_t Hash = 0;  // StrHash16 of Id, top domains only
};

struct TTargetData {
  std::string Path;  // as the report's target list writes it
  int16_t Hash = 0;
  bool HasSlash = false;
};

// A set of the tables above, for loading several at once.
using TTableSet = uint8_t;
constexpr TTableSet kNoTables = 0;
constexpr TTableSet kSearchEngineTable = 1 << 0;
constexpr TTableSet kSpiderTable = 1 << 1;
constexpr TTableSet kUserAgentTable = 1 << 2;
constexpr TTableSet kOperatingSystemTable = 1 << 3;
constexpr TTableSet kTopDomainTable = 1 << 4;
constexpr TTableSet kWebPageExtTable = 1 << 5;
constexpr TTableSet kTargetTable = 1 << 6;
constexpr TTableSet kAllTables = (1 << 7) - 1;

// The table of top-level domains and their who-is servers in the program's folder.
constexpr const char* kTopDomainFile = "TopDomain.txt";

// A "TopDomain.txt" line: the name (from the second character up to the last double quote) and the
// comma-separated columns that begin two characters past that quote. False for a line without a
// double quote.
bool SplitTopDomainLine(std::string_view line, std::string_view& name, std::string_view& columns);

class TClassificationTables {
 public:
  // Rows every user agent table starts with; agents beginning with "Mozilla" that no row of the file
  // matches are given to the Netscape rows by the ninth character of the agent.
  static constexpr int kFirstUserAgentFileRow = 8;

  explicit TClassificationTables(std::string dataDir);

  // Each loader replaces its table with the file's rows; a file that cannot be read throws
  // TarnbeckError and leaves the table as it was.
  void LoadSearchEngines();
  void LoadSpiders();
  void LoadUserAgents();
  void LoadOperatingSystems();
  void LoadTopDomains();
  void LoadWebPageExts();
  // The report's target list: one path or file name per line (CR LF or LF).
  void LoadTargets(const std::string& targetsMemo);
  // The loaders of the tables in the set, in the order above.
  void Load(TTableSet tables, const std::string& targetsMemo);

  // While frozen the loaders change nothing: reports built on several threads at once then read
  // one unchanging set of tables. Freeze first loads every table (the targets from targetsMemo);
  // when a file cannot be read it throws that loader's error and freezes nothing.
  void Freeze(const std::string& targetsMemo);
  void Thaw() { frozen_ = false; }
  bool Frozen() const { return frozen_; }

  // The first row whose Id occurs in the agent, or -1. Rows with an empty Id are never found.
  int FindSpider(std::string_view agent) const;
  int FindUserAgent(std::string_view agent) const;
  int FindOperatingSystem(std::string_view agent) const;
  // The top domain row of a lower-case code, or -1.
  int FindTopDomain(std::string_view code) const;

  bool IsWebPage(std::string_view target) const;
  // The first target naming the request target's file, or -1.
  int FindTarget(std::string_view target) const;

  std::vector<TSearchEngine> SearchEngines;
  uint32_t SearchEnginesVersion = 0;  // changes whenever a load brings other rows
  std::vector<TOperatingSystem> Spiders;
  std::vector<TOperatingSystem> UserAgents;
  std::vector<TOperatingSystem> OperatingSystems;
  std::vector<TOperatingSystem> TopDomains;
  std::vector<TTargetData> Targets;
  uint32_t TargetsVersion = 0;  // changes whenever a load brings other targets

 private:
  struct TExtension {
    int16_t Hash;
    std::string Text;
  };

  std::vector<TOperatingSystem> LoadAgentTable(const char* fileName, std::vector<TOperatingSystem> rows) const;

  std::string dataDir_;  // with a trailing "/"
  bool frozen_ = false;
  std::vector<TExtension> webPageExts_;
};

}  // namespace tarnbeck
