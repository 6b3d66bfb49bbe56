/*
 * Reads the text tables into vectors of rows and answers lookups by scanning them in order, so the
 * first matching row wins and its index is the result. A loader builds a new vector from the
 * file's lines and moves it into the member only after the read has finished, so an exception on
 * the way leaves the old rows in place. All loaders return at once while frozen_ is set; Freeze
 * clears that flag, loads everything and then sets it. Where rows carry a 16-bit hash, it only
 * rules rows out early, and the text comparison decides.
 */
#include "core/classification_tables.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/diverse.h"
#include "core/hash_string_list.h"
#include "core/line_reader.h"

namespace tarnbeck {
namespace {

// Longest ID or phrase-start text kept from a table line.
constexpr size_t kMaxColumn = 1024;

// Stored and looked-up hashes both go through this narrowing, so they compare in the same type.
// Different texts can share a value, which is why the lookups compare the text too.
int16_t Hash16(std::string_view text) { return static_cast<int16_t>(StrHash16(text)); }

// The callback gets a view of the reader's line. The callbacks in this file copy what they keep
// into std::string, and new ones should do the same.
template <typename OnLine>
void ForEachFileLine(const std::string& path, OnLine onLine) {
  TLineReader reader(path);
  char* line;
  size_t length;
  while (reader.Next(line, length)) onLine(std::string_view(line, length));
}

// Empty pieces are kept: n separators give n + 1 pieces, so "q=;" gives "q=" and "", and an empty
// text gives one empty piece, not none.
std::vector<std::string> SplitAll(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (size_t pos; (pos = text.find(separator)) != std::string_view::npos; text.remove_prefix(pos + 1))
    pieces.emplace_back(text.substr(0, pos));
  pieces.emplace_back(text);
  return pieces;
}

// For example, "1Find", tab, "*find.example/s*", tab, "q=;p=" gives Directory true, Name "Find",
// Wildcard true, Url "find.example/s", the phrase starts "q=" and "p=", and the hash of
// "find.example". The asterisks must go before the hash is taken, or they would become part of the
// host.
bool ParseSearchEngine(std::string_view text, TSearchEngine& engine) {
  const std::optional<TSearchEngineLine> line = SplitSearchEngineLine(text);
  if (!line) return false;
  engine.Directory = line->Directory;
  engine.Name = line->Name;
  engine.Url = line->Url;
  if (!engine.Url.empty() && engine.Url.front() == '*' && engine.Url.back() == '*') {
    engine.Wildcard = true;
    // A lone "*" is both first and last character, so it makes a wildcard with an empty Url, just
    // as "**" does.
    engine.Url = engine.Url.size() >= 2 ? engine.Url.substr(1, engine.Url.size() - 2) : std::string();
  }
  engine.PhraseStarts = SplitAll(line->PhraseStarts, ';');
  const size_t slash = engine.Url.find('/');
  engine.HostHash = Hash16(slash != std::string::npos && slash > 0 ? engine.Url.substr(0, slash) : engine.Url);
  return true;
}

// FindSubString gives a 1-based position or -1, hence the test for > 0. The search is
// case-sensitive. Without the check for an empty Id, such a row would match an empty agent.
int FindContained(const std::vector<TOperatingSystem>& rows, std::string_view agent) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].Id.empty() && FindSubString(rows[i].Id, agent) > 0) return static_cast<int>(i);
  return -1;
}

// Text before position pos (0-based) when pos is a real position past the first character.
std::string_view CutBefore(std::string_view text, size_t pos) {
  return pos != std::string_view::npos && pos > 0 ? text.substr(0, pos) : text;
}

}  // namespace

// The returned fields are views into line and last only as long as its buffer. The tab test comes
// first and also guarantees that front() has a character to read.
std::optional<TSearchEngineLine> SplitSearchEngineLine(std::string_view line) {
  if (line.find('\t') == std::string_view::npos) return std::nullopt;
  TSearchEngineLine fields;
  // The mark is removed before the tabs are located, so both positions count from the start of the
  // name. A name that itself begins with "0" or "1" needs a mark in front of it.
  if (line.front() == '0' || line.front() == '1') {
    fields.Directory = line.front() == '1';
    line.remove_prefix(1);
  }
  const size_t firstTab = line.find('\t');
  const size_t lastTab = line.rfind('\t');
  fields.Name = line.substr(0, firstTab);
  if (lastTab > firstTab) fields.Url = line.substr(firstTab + 1, lastTab - firstTab - 1);
  fields.PhraseStarts = line.substr(lastTab + 1, kMaxColumn);
  return fields;
}

// Only the first tab separates; later ones stay in the ID. Both parts are views into line.
std::optional<std::pair<std::string_view, std::string_view>> SplitAgentLine(std::string_view line) {
  const size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return std::nullopt;
  return std::pair(line.substr(0, tab), line.substr(tab + 1, kMaxColumn));
}

// For example, "A, B",xy,host has its last quote at index 5, so the name is the four characters
// from index 1 (A, B) and the columns start at index 7 (xy,host).
bool SplitTopDomainLine(std::string_view line, std::string_view& name, std::string_view& columns) {
  const size_t lastQuote = line.rfind('"');
  if (lastQuote == std::string_view::npos) return false;
  // With the only quote at index 0, lastQuote - 1 would wrap around and take the whole rest of the
  // line as the name.
  name = lastQuote > 1 ? line.substr(1, lastQuote - 1) : std::string_view();
  // A quote at the very end puts lastQuote + 2 past the end, where substr would throw.
  columns = lastQuote + 2 < line.size() ? line.substr(lastQuote + 2) : std::string_view();
  return true;
}

// An empty folder stays empty, so the file names are then relative to the working directory.
TClassificationTables::TClassificationTables(std::string dataDir) : dataDir_(std::move(dataDir)) {
  if (!dataDir_.empty() && dataDir_.back() != '/') dataDir_ += '/';
}

namespace {

// The order of rows counts, since lookups return indices. HostHash is left out because it follows
// from Url.
bool SameEngines(const std::vector<TSearchEngine>& a, const std::vector<TSearchEngine>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Name != b[i].Name || a[i].Url != b[i].Url || a[i].Wildcard != b[i].Wildcard ||
        a[i].PhraseStarts != b[i].PhraseStarts || a[i].Directory != b[i].Directory)
      return false;
  return true;
}

}  // namespace

void TClassificationTables::LoadSearchEngines() {
  if (frozen_) return;
  std::vector<TSearchEngine> engines;
  ForEachFileLine(dataDir_ + "SearchEngines.txt", [&](std::string_view line) {
    TSearchEngine engine;
    if (ParseSearchEngine(line, engine)) engines.push_back(std::move(engine));
  });
  // A new table (other rows than before) invalidates what was matched with the old one.
  if (!SameEngines(engines, SearchEngines)) ++SearchEnginesVersion;
  // The comparison needs the old rows, so they are replaced only after it.
  SearchEngines = std::move(engines);
}

// The rows passed in keep their indices, and the file's rows are appended behind them. Lines
// without a tab are skipped.
std::vector<TOperatingSystem> TClassificationTables::LoadAgentTable(const char* fileName,
                                                                    std::vector<TOperatingSystem> rows) const {
  ForEachFileLine(dataDir_ + fileName, [&](std::string_view line) {
    const auto fields = SplitAgentLine(line);
    if (!fields) return;
    TOperatingSystem& row = rows.emplace_back();
    row.Name = fields->first;
    row.Id = fields->second;
  });
  return rows;
}

void TClassificationTables::LoadSpiders() {
  if (frozen_) return;
  // Row 0 has the word "Unknown" as its Id, so an agent containing it finds row 0, while an agent
  // that matches nothing gets -1.
  Spiders = LoadAgentTable("Spiders.txt", {{"Unknown", "Unknown"}});
}

void TClassificationTables::LoadOperatingSystems() {
  if (frozen_) return;
  OperatingSystems = LoadAgentTable("OperatingSystems.txt", {{"Unknown", "Unknown"}});
}

// The eight fixed rows must agree with kFirstUserAgentFileRow, as the file's rows start at index
// 8.
void TClassificationTables::LoadUserAgents() {
  if (frozen_) return;
  // The Netscape rows have no ID: the browser report assigns them itself.
  UserAgents = LoadAgentTable("UserAgents.txt", {{"Unknown", "Unknown"},
                                                 {"Netscape", ""},
                                                 {"Netscape 2.x", ""},
                                                 {"Netscape 3.x", ""},
                                                 {"Netscape 4.x", ""},
                                                 {"Netscape 5.x", ""},
                                                 {"Netscape 6.x", ""},
                                                 {"Netscape 7.x", ""}});
}

// Lines read "Name",code,who-is server; the name is everything between the first character and the
// last double quote, so it may hold commas.
void TClassificationTables::LoadTopDomains() {
  if (frozen_) return;
  // The placeholder's Id is in upper case, so a lower-case code never finds row 0.
  std::vector<TOperatingSystem> rows{{"[Unknown]", "XXXXX", 0, 0, -1}};
  ForEachFileLine(dataDir_ + kTopDomainFile, [&](std::string_view line) {
    std::string_view name;
    std::string_view rest;
    if (!SplitTopDomainLine(line, name, rest)) return;
    TOperatingSystem& row = rows.emplace_back();
    row.Name = name;
    // The first column is trimmed and lowered before it is hashed, because FindTopDomain hashes
    // and compares the code exactly as given.
    row.Id = LowerCase(SplitTokenView(',', rest));
    row.Hash = Hash16(row.Id);
  });
  TopDomains = std::move(rows);
}

void TClassificationTables::LoadWebPageExts() {
  if (frozen_) return;
  std::vector<TExtension> extensions;
  ForEachFileLine(dataDir_ + "WebPageExts.txt", [&](std::string_view line) {
    extensions.push_back({Hash16(line), std::string(line)});
  });
  webPageExts_ = std::move(extensions);
}

void TClassificationTables::LoadTargets(const std::string& targetsMemo) {
  if (frozen_) return;
  std::vector<TTargetData> targets;
  // Blank lines take no index: "a.htm", an empty line and "b.htm" become targets 0 and 1.
  for (std::string& line : SplitAll(targetsMemo, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // The hash and the slash test must be taken before the line is moved into the row.
    const int16_t hash = Hash16(line);
    const bool hasSlash = line.find('/') != std::string::npos;
    targets.push_back({std::move(line), hash, hasSlash});
  }
  // Other targets invalidate what was matched with the old ones.
  const auto samePath = [](const TTargetData& a, const TTargetData& b) { return a.Path == b.Path; };
  if (!std::equal(targets.begin(), targets.end(), Targets.begin(), Targets.end(), samePath)) ++TargetsVersion;
  Targets = std::move(targets);
}

void TClassificationTables::Load(TTableSet tables, const std::string& targetsMemo) {
  if (tables & kSearchEngineTable) LoadSearchEngines();
  if (tables & kSpiderTable) LoadSpiders();
  if (tables & kUserAgentTable) LoadUserAgents();
  if (tables & kOperatingSystemTable) LoadOperatingSystems();
  if (tables & kTopDomainTable) LoadTopDomains();
  if (tables & kWebPageExtTable) LoadWebPageExts();
  if (tables & kTargetTable) LoadTargets(targetsMemo);
}

// Thawing first lets a second Freeze reload; otherwise the loaders would return at once. If a
// loader throws, the tables loaded before it keep their new rows and the object stays thawed.
void TClassificationTables::Freeze(const std::string& targetsMemo) {
  Thaw();
  Load(kAllTables, targetsMemo);
  frozen_ = true;
}

int TClassificationTables::FindSpider(std::string_view agent) const { return FindContained(Spiders, agent); }

int TClassificationTables::FindUserAgent(std::string_view agent) const { return FindContained(UserAgents, agent); }

int TClassificationTables::FindOperatingSystem(std::string_view agent) const {
  return FindContained(OperatingSystems, agent);
}

int TClassificationTables::FindTopDomain(std::string_view code) const {
  const int16_t hash = Hash16(code);
  for (size_t i = 0; i < TopDomains.size(); ++i)
    if (TopDomains[i].Hash == hash && TopDomains[i].Id == code) return static_cast<int>(i);
  return -1;
}

// The query never belongs to the page: a dot or slash after the "?" says nothing about it.
bool TClassificationTables::IsWebPage(std::string_view target) const {
  // "/a/index.html?x=b.gif" leaves "/a/index.html", whose extension "html" is then looked up
  // without its dot and with its case unchanged.
  const std::string_view path = target.substr(0, target.find('?'));
  if (!path.empty() && path.back() == '/') return true;
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == path.size()) return false;
  const std::string_view extension = path.substr(dot + 1);
  const int16_t hash = Hash16(extension);
  for (const TExtension& entry : webPageExts_)
    if (entry.Hash == hash && entry.Text == extension) return true;
  return false;
}

// A target without "/" names a file in any folder; a target with "/" names one path.
int TClassificationTables::FindTarget(std::string_view target) const {
  // Just one of the three cuts applies, in the order "&", "?", ":", so a colon matters only when
  // neither of the others occurs: "/a.htm:80" becomes "/a.htm".
  std::string_view path = target;
  if (const size_t amp = path.rfind('&'); amp != std::string_view::npos)
    path = CutBefore(path, amp);
  else if (const size_t question = path.rfind('?'); question != std::string_view::npos)
    path = CutBefore(path, question);
  else
    path = CutBefore(path, path.rfind(':'));
  // What an "&" cut leaves of a query ("/a.htm?x=1&y=2" gives "/a.htm?x=1") goes too.
  path = CutBefore(path, path.find('?'));

  const size_t slash = path.rfind('/');
  const std::string_view name = slash != std::string_view::npos && slash > 0 ? path.substr(slash + 1) : path;
  // Names shorter than two characters end the search even for targets with a slash, so "/docs/"
  // (empty name) and "/" find nothing.
  if (name.size() < 2) return -1;
  const int16_t nameHash = Hash16(name);
  const int16_t pathHash = Hash16(path);
  for (size_t i = 0; i < Targets.size(); ++i) {
    const TTargetData& entry = Targets[i];
    // "/docs/a.htm" is compared as "a.htm" with targets that have no slash and as "/docs/a.htm"
    // with the others; whichever matching target is listed first wins.
    const std::string_view key = entry.HasSlash ? path : name;
    if (entry.Hash == (entry.HasSlash ? pathHash : nameHash) && entry.Path == key) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tarnbeck
