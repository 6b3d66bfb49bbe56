/*
 * Checks how TClassificationTables turns text into rows and how it looks log fields up in them.
 * One group of tests feeds it small tables written for the purpose and compares first the rows,
 * then the lookups; the ShippedTables group runs the lookups on the tables kept in the source
 * tree. A lookup of an agent, domain or target gives a row index or -1, so the order of lines
 * matters, and built-in rows placed before those of a file shift the expected numbers. Search
 * engines are matched by two helpers here, MatchEngine and RawPhrase, which work on the loaded
 * rows directly.
 */
#include "core/classification_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

#include "base/error.h"
#include "core/diverse.h"
#include "core/hash_string_list.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

// Brings the hash to the signed 16-bit form in which the expected values are compared with the
// rows; a hash of 0x8000 or above turns negative here.
int16_t Hash(std::string_view text) { return static_cast<int16_t>(StrHash16(text)); }

// Every table read from a file of the program's folder (all but the targets).
void LoadEveryFileTable(TClassificationTables& tables) {
  tables.LoadSearchEngines();
  tables.LoadSpiders();
  tables.LoadUserAgents();
  tables.LoadOperatingSystems();
  tables.LoadTopDomains();
  tables.LoadWebPageExts();
}

// Joins each row as Name=Id, so that one comparison checks the number of rows, their order and
// both fields. An empty ID shows as a trailing "=", as in "Netscape=".
std::vector<std::string> Names(const std::vector<TOperatingSystem>& rows) {
  std::vector<std::string> names;
  for (const TOperatingSystem& row : rows) names.push_back(row.Name + "=" + row.Id);
  return names;
}

TEST(ClassificationTables, SearchEngineLines) {
  test::TTempDir dir;
  // A line holds a mark ("1" for a directory, "0" for none) directly before the name, then the
  // URL, then the phrase starts parted by ";". The name ends at the first tab and the phrase
  // starts begin after the last one. "Plain" leaves out the mark and ends in a bare "\n", which
  // must load as well.
  dir.Write("SearchEngines.txt",
            "1Directory\tdir.example\t\r\n"
            "no tab here\r\n"
            "0Wild\t*search*\t?q=;&q=\r\n"
            "Plain\twww.example.com/find\tq=\n"
            "\r\n"
            "0Rooted\t/path/x\tp=;\r\n"
            "Solo\tkey=\r\n"
            "Lone star\t*\tq=\r\n"
            "Inner\tmid\tdle\tp=\r\n");
  TClassificationTables tables(dir.Dir());
  tables.LoadSearchEngines();
  const std::vector<TSearchEngine>& e = tables.SearchEngines;
  // Nine lines give seven rows: the one without a tab and the blank one are dropped without an
  // error.
  ASSERT_EQ(e.size(), 7u);

  EXPECT_EQ(e[0].Name, "Directory");
  EXPECT_TRUE(e[0].Directory);
  EXPECT_EQ(e[0].Url, "dir.example");
  // An empty last field still yields one phrase start, the empty string, not an empty list. In the
  // same way the trailing ";" of "p=;" adds an empty start after "p=" in the Rooted row.
  EXPECT_EQ(e[0].PhraseStarts, std::vector<std::string>{""});

  EXPECT_EQ(e[1].Name, "Wild");
  EXPECT_FALSE(e[1].Directory);
  // The stars around "*search*" only set the Wildcard flag and are taken off the URL, so the text
  // can be searched for as it stands.
  EXPECT_TRUE(e[1].Wildcard);
  EXPECT_EQ(e[1].Url, "search");
  EXPECT_EQ(e[1].PhraseStarts, (std::vector<std::string>{"?q=", "&q="}));

  EXPECT_EQ(e[2].Name, "Plain");  // no mark: the whole line counts
  EXPECT_FALSE(e[2].Wildcard);
  EXPECT_EQ(e[2].HostHash, Hash("www.example.com"));

  EXPECT_EQ(e[3].HostHash, Hash("/path/x"));  // a leading "/" is no host end
  EXPECT_EQ(e[3].PhraseStarts, (std::vector<std::string>{"p=", ""}));

  EXPECT_EQ(e[4].Url, "");  // one tab: the URL between first and last tab is empty
  EXPECT_EQ(e[4].PhraseStarts, std::vector<std::string>{"key="});

  // A lone "*" is a wildcard with no text left once the star is gone.
  EXPECT_TRUE(e[5].Wildcard);
  EXPECT_EQ(e[5].Url, "");

  // The URL runs from the first tab to the last, so a tab in between stays part of it.
  EXPECT_EQ(e[6].Url, "mid\tdle");
  EXPECT_EQ(e[6].PhraseStarts, std::vector<std::string>{"p="});
}

TEST(ClassificationTables, AgentTablesKeepBuiltInRowsAndSkipLinesWithoutTab) {
  test::TTempDir dir;
  // Longer than the 1024 characters an ID keeps; the expected row below holds the cut text.
  const std::string longId(1100, 'x');
  dir.Write("UserAgents.txt", "Chrome\tChrome/\r\n\r\nno tab\r\nFirefox\tFirefox/\tmore\nLong\t" + longId + "\r\n");
  dir.Write("Spiders.txt", "Googlebot\tGooglebot\r\n");
  dir.Write("OperatingSystems.txt", "");
  TClassificationTables tables(dir.Dir());
  tables.LoadUserAgents();
  tables.LoadSpiders();
  tables.LoadOperatingSystems();

  const std::vector<TOperatingSystem>& agents = tables.UserAgents;
  // Eight built-in rows and three from the file: the blank line and "no tab" add nothing. The
  // Firefox line shows that an agent's ID runs from the first tab to the end of the line, with a
  // second tab kept inside it.
  ASSERT_EQ(agents.size(), 11u);
  EXPECT_EQ(Names(agents),
            (std::vector<std::string>{"Unknown=Unknown", "Netscape=", "Netscape 2.x=", "Netscape 3.x=", "Netscape 4.x=",
                                      "Netscape 5.x=", "Netscape 6.x=", "Netscape 7.x=", "Chrome=Chrome/",
                                      "Firefox=Firefox/\tmore", "Long=" + longId.substr(0, 1024)}));
  // Unknown and the seven Netscape rows take 0 to 7, so the first line of the file lands on 8. A
  // new built-in row would move this constant and the row numbers expected of FindUserAgent.
  EXPECT_EQ(TClassificationTables::kFirstUserAgentFileRow, 8);
  EXPECT_EQ(Names(tables.Spiders), (std::vector<std::string>{"Unknown=Unknown", "Googlebot=Googlebot"}));
  // An empty file is no error: it leaves the built-in row alone.
  EXPECT_EQ(Names(tables.OperatingSystems), std::vector<std::string>{"Unknown=Unknown"});
  for (const TOperatingSystem& row : agents) EXPECT_EQ(row.Hash, 0);
}

TEST(ClassificationTables, TopDomainLines) {
  test::TTempDir dir;
  // The name stands in quotes because it may hold a comma, as Korea's does. The code after it is
  // trimmed and put in lower case (" kr " and "DE" become "kr" and "de"). A line without quotes is
  // skipped, while a quoted name with no code is kept with an empty ID.
  dir.Write("TopDomain.txt",
            "\"Germany\",DE,whois.denic.de\r\n"
            "no quote,xx\r\n"
            "\"Korea, Republic of\", kr ,whois.kr\r\n"
            "\"Bare\"\r\n");
  TClassificationTables tables(dir.Dir());
  tables.LoadTopDomains();
  const std::vector<TOperatingSystem>& rows = tables.TopDomains;
  ASSERT_EQ(Names(rows), (std::vector<std::string>{"[Unknown]=XXXXX", "Germany=de", "Korea, Republic of=kr", "Bare="}));
  // The built-in row has a fixed hash of -1, not one worked out from its "XXXXX".
  EXPECT_EQ(rows[0].Hash, -1);
  EXPECT_EQ(rows[1].Hash, Hash("de"));

  EXPECT_EQ(tables.FindTopDomain("de"), 1);
  EXPECT_EQ(tables.FindTopDomain("kr"), 2);
  // Codes are stored in lower case but the argument is compared as given, so a caller has to pass
  // it in lower case already.
  EXPECT_EQ(tables.FindTopDomain("DE"), -1);
  EXPECT_EQ(tables.FindTopDomain("xxxxx"), -1);
  EXPECT_EQ(tables.FindTopDomain("fr"), -1);
}

TEST(ClassificationTables, MissingTableFileThrowsAndKeepsTheTable) {
  test::TTempDir dir;
  dir.Write("Spiders.txt", "Googlebot\tGooglebot\r\n");
  TClassificationTables tables(dir.Dir().substr(0, dir.Dir().size() - 1));  // the "/" is added
  tables.LoadSpiders();
  // The file goes only after a successful load, so the failing reload further down has rows it
  // could lose.
  std::remove(dir.Path("Spiders.txt").c_str());

  // Pairs each loader with the file it reads, so that the error can be checked for the full path
  // of that very file and not just for being thrown.
  const std::pair<const char*, void (TClassificationTables::*)()> loaders[] = {
      {"SearchEngines.txt", &TClassificationTables::LoadSearchEngines},
      {"Spiders.txt", &TClassificationTables::LoadSpiders},
      {"UserAgents.txt", &TClassificationTables::LoadUserAgents},
      {"OperatingSystems.txt", &TClassificationTables::LoadOperatingSystems},
      {"TopDomain.txt", &TClassificationTables::LoadTopDomains},
      {"WebPageExts.txt", &TClassificationTables::LoadWebPageExts}};
  for (const auto& [file, load] : loaders) {
    try {
      (tables.*load)();
      ADD_FAILURE() << file << " did not throw";
    } catch (const TarnbeckError& error) {
      EXPECT_NE(std::string(error.what()).find(dir.Path(file)), std::string::npos) << error.what();
    }
  }
  // Unknown and Googlebot are still there: a loader that can't open its file leaves the earlier
  // rows in place.
  EXPECT_EQ(tables.Spiders.size(), 2u);
}

TEST(ClassificationTables, FrozenTablesKeepTheirRowsUntilThawed) {
  test::TTempDir dir;
  // Puts the id into a field of each table, so any row or web page extension shows whether it came
  // from the first writing or the second.
  const auto writeTables = [&dir](const std::string& id) {
    dir.Write("SearchEngines.txt", "Engine\t" + id + ".example/\tq=\r\n");
    for (const char* file : {"Spiders.txt", "UserAgents.txt", "OperatingSystems.txt"})
      dir.Write(file, "Row\t" + id + "\r\n");
    dir.Write("TopDomain.txt", "\"Land\"," + id + ",whois." + id + "\r\n");
    dir.Write("WebPageExts.txt", id + "\r\n");
  };
  writeTables("one");
  TClassificationTables tables(dir.Dir());
  // Nothing has been loaded at this point, yet the checks below find "one" in each table: Freeze
  // reads the files itself and takes the target list from its argument.
  tables.Freeze("/a.one\r\n");
  EXPECT_TRUE(tables.Frozen());
  const uint32_t engines = tables.SearchEnginesVersion;
  const uint32_t targets = tables.TargetsVersion;

  writeTables("two");
  // The files now say "two", but on frozen tables these calls return without an error and change
  // neither rows nor version numbers.
  LoadEveryFileTable(tables);
  tables.LoadTargets("/b.two");
  EXPECT_EQ(tables.SearchEngines.at(0).Url, "one.example/");
  EXPECT_EQ(tables.Spiders.back().Id, "one");
  EXPECT_EQ(tables.UserAgents.back().Id, "one");
  EXPECT_EQ(tables.OperatingSystems.back().Id, "one");
  EXPECT_EQ(tables.TopDomains.back().Id, "one");
  EXPECT_TRUE(tables.IsWebPage("/x.one"));
  EXPECT_FALSE(tables.IsWebPage("/x.two"));
  EXPECT_EQ(tables.Targets.at(0).Path, "/a.one");
  EXPECT_EQ(tables.SearchEnginesVersion, engines);
  EXPECT_EQ(tables.TargetsVersion, targets);

  // Once thawed, the same loader calls take effect again: the rows come from the rewritten files
  // and the version numbers move on. Only a difference is checked, not by how much they grow.
  tables.Thaw();
  tables.LoadSearchEngines();
  tables.LoadWebPageExts();
  tables.LoadTargets("/b.two");
  EXPECT_EQ(tables.SearchEngines.at(0).Url, "two.example/");
  EXPECT_TRUE(tables.IsWebPage("/x.two"));
  EXPECT_EQ(tables.Targets.at(0).Path, "/b.two");
  EXPECT_NE(tables.SearchEnginesVersion, engines);
  EXPECT_NE(tables.TargetsVersion, targets);

  // A table that cannot be read: the error of its loader, and nothing frozen.
  std::remove(dir.Path("TopDomain.txt").c_str());
  EXPECT_THROW(tables.Freeze(""), TarnbeckError);
  EXPECT_FALSE(tables.Frozen());
}

TEST(ClassificationTables, FirstRowWhoseIdOccursInTheAgent) {
  test::TTempDir dir;
  // The order is deliberate. An Edge agent also contains Chrome/ and Safari/, and a Chrome agent
  // also contains Safari/, so the more specific ID has to stand higher in the list.
  dir.Write("UserAgents.txt", "Edge\tEdg/\r\nChrome\tChrome/\r\nSafari\tSafari/\r\n");
  dir.Write("Spiders.txt", "Image bot\tbot-Image\r\nBot\tbot\r\n");
  dir.Write("OperatingSystems.txt", "Android\tAndroid\r\nLinux\tLinux\r\n");
  TClassificationTables tables(dir.Dir());
  tables.LoadUserAgents();
  tables.LoadSpiders();
  tables.LoadOperatingSystems();

  // Row order decides, not the position in the agent: Chrome/ comes before Edg/ in this text, yet
  // Edge wins because it is row 8 and Chrome is row 9.
  EXPECT_EQ(tables.FindUserAgent("Mozilla/5.0 Chrome/120.0 Safari/537.36 Edg/120.0"), 8);
  EXPECT_EQ(tables.FindUserAgent("Mozilla/5.0 Chrome/120.0 Safari/537.36"), 9);
  EXPECT_EQ(tables.FindUserAgent("Mozilla/4.0 (compatible)"), -1);  // the Netscape rows are never found
  EXPECT_EQ(tables.FindUserAgent(""), -1);
  // The built-in row takes part in the search with its ID "Unknown", so 0 is a real match and must
  // not be read as nothing found; that is -1.
  EXPECT_EQ(tables.FindUserAgent("Unknown"), 0);
  // The text contains both "bot-Image" and "bot"; with the two lines swapped the shorter ID would
  // hide the longer one.
  EXPECT_EQ(tables.FindSpider("x bot-Image/1.0"), 1);
  EXPECT_EQ(tables.FindSpider("x bot/1.0"), 2);
  EXPECT_EQ(tables.FindSpider("bot"), 2);   // an agent equal to the ID
  EXPECT_EQ(tables.FindSpider("Bot"), -1);  // case-sensitive
  // Android agents name Linux too, and here even first, so Android has to be listed above it.
  EXPECT_EQ(tables.FindOperatingSystem("(Linux; Android 14)"), 1);
  EXPECT_EQ(tables.FindOperatingSystem("(X11; Linux x86_64)"), 2);
  EXPECT_EQ(tables.FindOperatingSystem("(Windows NT 10.0)"), -1);
}

TEST(ClassificationTables, IsWebPage) {
  test::TTempDir dir;
  // The blank line must not turn into an empty extension, or "/file.", which has nothing after its
  // dot, could count as a page.
  dir.Write("WebPageExts.txt", "htm\r\nasp\r\n\r\nphp\n");
  TClassificationTables tables(dir.Dir());
  // A target ending in "/" is a page by itself; only file names depend on the list.
  EXPECT_TRUE(tables.IsWebPage("/dir/"));  // before any list is loaded
  EXPECT_FALSE(tables.IsWebPage("/index.htm"));
  tables.LoadWebPageExts();

  // The query is cut at the first "?", then the extension is taken from the last part of the path.
  // "/a.php?x=1?y=2" becomes "/a.php" and gives "php"; cut at the last "?", it would give
  // "php?x=1" and miss. In "/release.htm/run" the dot belongs to a folder, so "run" has no
  // extension. The comparison is case-sensitive.
  const std::pair<const char*, bool> cases[] = {{"/shop/item.asp?id=3", true},
                                                {"/index.htm", true},
                                                {"/dir/", true},
                                                {"/cgi-bin/run", false},
                                                {"/index.HTM", false},
                                                {"/file.", false},
                                                {"/logo.gif", false},
                                                {"/index.htm?v=1.2", true},
                                                {"/dir/?page=2", true},
                                                {"/release.htm/run", false},
                                                {"/a.php?x=1?y=2", true},
                                                {"/?q=a.gif", true},
                                                {"", false}};
  for (const auto& [target, expected] : cases) EXPECT_EQ(tables.IsWebPage(target), expected) << target;
}

TEST(ClassificationTables, FindTarget) {
  // Targets are parsed from the text passed in, not from a file, so the folder need not exist.
  TClassificationTables tables("/unused");
  // The blank line is dropped without taking a number: "a" is 0, "index.htm" 1, "/shop/order.htm"
  // 2, "order.htm" 3 and "/order.htm" 4.
  tables.LoadTargets("a\r\nindex.htm\r\n\r\n/shop/order.htm\r\norder.htm\n/order.htm\n");
  ASSERT_EQ(tables.Targets.size(), 5u);
  EXPECT_EQ(tables.Targets[2].Path, "/shop/order.htm");
  EXPECT_TRUE(tables.Targets[2].HasSlash);
  EXPECT_FALSE(tables.Targets[3].HasSlash);
  EXPECT_EQ(tables.Targets[3].Hash, Hash("order.htm"));

  // A target is cut at "?", "&" or ":" before the comparison: "/other/order.htm:1" becomes
  // "/other/order.htm", no listed path equals it, and its file name matches row 3. "/order.htm"
  // passes over that same row and goes on to 4.
  const std::pair<const char*, int> cases[] = {
      {"/shop/order.htm?x=1", 2},      // the path target comes first in the list
      {"/other/order.htm?x=1", 3},     // a bare name matches in any folder
      {"/order.htm", 4},               // a root file only matches a target written with its slash
      {"/shop/order.htm?x=1&y=2", 2},  // the whole query goes, not only what follows the last "&"
      {"/other/order.htm&s=1", 3},
      {"/other/order.htm:1", 3},
      {"/docs/index.htm", 1},
      {"/docs/Index.htm", -1},
      {"/docs/a", -1},  // a name of one character matches nothing, though "a" is listed
      {"/docs/", -1},
      {"", -1}};
  for (const auto& [target, expected] : cases) EXPECT_EQ(tables.FindTarget(target), expected) << target;

  // An empty text clears the list; the earlier targets don't stay behind.
  tables.LoadTargets("");
  EXPECT_TRUE(tables.Targets.empty());
  EXPECT_EQ(tables.FindTarget("/shop/order.htm"), -1);
}

// The search-engine match of the referrer reports: after the 7-character scheme prefix the host
// (hash and text) and path must equal the engine's URL; a wildcard URL may stand anywhere.
int MatchEngine(const std::vector<TSearchEngine>& engines, std::string_view referrer) {
  const int p3 = CharPosNth('/', 3, referrer);
  // Has to come before the host is cut out: with p3 at 9 or more, p3 - 8 is at least 1, while a
  // negative length would become a huge one in the cast to size_t.
  if (referrer.size() < 13 || p3 < 9) return -1;
  const int16_t host = Hash(referrer.substr(7, static_cast<size_t>(p3 - 8)));
  for (size_t i = 0; i < engines.size(); ++i) {
    const TSearchEngine& engine = engines[i];
    // A wildcard row ignores the host altogether. For the others the hash is a quick first test
    // and the text comparison settles it, since different hosts can share a 16-bit hash. The first
    // row that fits wins.
    if (engine.Wildcard ? FindSubString(engine.Url, referrer) > 0
                        : host == engine.HostHash && referrer.substr(7, engine.Url.size()) == engine.Url)
      return static_cast<int>(i);
  }
  return -1;
}

// What the reports show for a referrer that carries none of the engine's phrase starts.
constexpr char kNoPhrase[] = "<\?\?\?>";

std::string RawPhrase(const TSearchEngine& engine, std::string_view referrer) {
  // Starts are tried in the order of the engine's list, not in the order they occur in the
  // referrer, so an earlier start wins even if it stands further right.
  for (const std::string& start : engine.PhraseStarts)
    if (const int pos = FindSubString(start, referrer); pos >= 1) {
      // pos counts from 1, hence the - 1 before the start's own length is skipped. The phrase then
      // runs to the next "&" or to the end, and stays encoded: "q=tea%21" gives "tea%21".
      const std::string_view rest = referrer.substr(static_cast<size_t>(pos) - 1 + start.size());
      return std::string(rest.substr(0, rest.find('&')));
    }
  return kNoPhrase;
}

// Gives each test its own freshly loaded copy of the tables in the source tree. A missing file
// throws in SetUp, so the test fails there. Targets are not loaded, as they don't come from a
// file.
class ShippedTables : public ::testing::Test {
 protected:
  static constexpr const char* kDir = TARNBECK_SOURCE_DIR "/data/tables/";
  void SetUp() override { LoadEveryFileTable(tables); }
  static std::string Name(const std::vector<TOperatingSystem>& rows, int row) {
    // The check for -1 must come before the cast, which would turn it into a huge index. The "-"
    // also lets a case state that no row is expected.
    return row < 0 ? "-" : rows[static_cast<size_t>(row)].Name;
  }
  TClassificationTables tables{kDir};
};

TEST_F(ShippedTables, BrowsersOperatingSystemsAndSpiders) {
  struct Case {
    const char* Agent;
    const char* Browser;
    const char* System;
    const char* Spider;
  };
  // These agents quote each other's names: Edge, Opera and Samsung Internet also say Chrome/ and
  // Safari/. The expected names thus depend on the order of lines in the shipped files as much as
  // on the IDs, and a line moved or added there can change cases that seem unrelated.
  const Case cases[] = {
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
       "Safari/537.36",
       "Chrome", "Windows 10/11", "-"},
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
       "Safari/537.36 Edg/131.0.0.0",
       "Edge", "Windows 10/11", "-"},
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0.0.0 "
       "Safari/537.36 OPR/115.0.0.0",
       "Opera", "Windows 10/11", "-"},
      {"Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Mobile "
       "Safari/537.36",
       "Chrome", "Android", "-"},
      {"Mozilla/5.0 (Linux; Android 14; SM-S918B) AppleWebKit/537.36 (KHTML, like Gecko) SamsungBrowser/26.0 "
       "Chrome/122.0.0.0 Mobile Safari/537.36",
       "Samsung Internet", "Android", "-"},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 18_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "Version/18.1 Mobile/15E148 Safari/604.1",
       "Safari", "iOS", "-"},
      {"Mozilla/5.0 (iPad; CPU OS 17_6 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.6 "
       "Mobile/15E148 Safari/604.1",
       "Safari", "iPadOS", "-"},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.1 "
       "Safari/605.1.15",
       "Safari", "macOS", "-"},
      {"Mozilla/5.0 (X11; Linux x86_64; rv:133.0) Gecko/20100101 Firefox/133.0", "Firefox", "Linux", "-"},
      {"Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
       "Safari/537.36",
       "Chrome", "ChromeOS", "-"},
      {"Mozilla/5.0 (Windows NT 6.1; WOW64; Trident/7.0; rv:11.0) like Gecko", "Internet Explorer 11", "Windows 7",
       "-"},
      {"Mozilla/5.0 (Linux; Android 6.0.1; Nexus 5X Build/MMB29P) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/131.0.6778.69 Mobile Safari/537.36 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
       "Robot", "Robot", "Googlebot"},
      {"Googlebot-Image/1.0", "Robot", "Robot", "Googlebot-Image"},
      {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; GPTBot/1.2; +https://openai.com/gptbot)",
       "Robot", "Robot", "GPTBot"},
      {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; ClaudeBot/1.0; +claudebot@anthropic.com)",
       "Robot", "Robot", "ClaudeBot"},
      {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; bingbot/2.0; "
       "+http://www.bing.com/bingbot.htm) Chrome/116.0.1938.76 Safari/537.36",
       "Robot", "Robot", "bingbot"},
      {"curl/8.5.0", "Robot", "Robot", "curl"},
      // More browsers and phones of today.
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:133.0) Gecko/20100101 Firefox/133.0", "Firefox", "Windows 10/11",
       "-"},
      {"Mozilla/5.0 (Android 14; Mobile; rv:133.0) Gecko/133.0 Firefox/133.0", "Firefox", "Android", "-"},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 18_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) FxiOS/133.0 "
       "Mobile/15E148 Safari/605.1.15",
       "Firefox", "iOS", "-"},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 18_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "CriOS/131.0.6778.73 Mobile/15E148 Safari/604.1",
       "Chrome", "iOS", "-"},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
       "Safari/537.36",
       "Chrome", "macOS", "-"},
      {"Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Mobile "
       "Safari/537.36 EdgA/131.0.0.0",
       "Edge", "Android", "-"},
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0.0.0 "
       "YaBrowser/24.12.0.0 Safari/537.36",
       "Yandex Browser", "Windows 10/11", "-"},
      {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Version/4.0 "
       "Chrome/131.0.6778.81 Mobile Safari/537.36 DuckDuckGo/5",
       "DuckDuckGo", "Android", "-"},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_6 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "Mobile/15E148 [FBAN/FBIOS;FBAV/489.0.0.38.107;FBBV/660000000;FBDV/iPhone15,2;FBMD/iPhone;FBSN/iOS;FBSV/17.6]",
       "Facebook App", "iOS", "-"},
      {"Mozilla/5.0 (Linux; Android 13; SM-A536B Build/TP1A.220624.014; wv) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Version/4.0 Chrome/131.0.6778.39 Mobile Safari/537.36",
       "Android WebView", "Android", "-"},
      // Search engines' crawlers, SEO crawlers, AI crawlers, link previews, feed readers and monitors.
      {"Mozilla/5.0 (compatible; YandexBot/3.0; +http://yandex.com/bots)", "Robot", "Robot", "YandexBot"},
      {"Mozilla/5.0 (compatible; Baiduspider/2.0; +http://www.baidu.com/search/spider.html)", "Robot", "Robot",
       "Baiduspider"},
      {"DuckDuckBot/1.1; (+http://duckduckgo.com/duckduckbot.html)", "Robot", "Robot", "DuckDuckBot"},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 "
       "Safari/605.1.15 (Applebot/0.1; +http://www.apple.com/go/applebot)",
       "Robot", "Robot", "Applebot"},
      {"Mozilla/5.0 (compatible; AhrefsBot/7.0; +http://ahrefs.com/robot/)", "Robot", "Robot", "AhrefsBot"},
      {"Mozilla/5.0 (compatible; SemrushBot/7~bl; +http://www.semrush.com/bot.html)", "Robot", "Robot", "SemrushBot"},
      {"Mozilla/5.0 (Linux; Android 5.0) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36 (compatible; "
       "Bytespider; spider-feedback@bytedance.com)",
       "Robot", "Robot", "Bytespider"},
      {"Mozilla/5.0 (compatible; PerplexityBot/1.0; +https://perplexity.ai/perplexitybot)", "Robot", "Robot",
       "PerplexityBot"},
      {"facebookexternalhit/1.1 (+http://www.facebook.com/externalhit_uatext.php)", "Robot", "Robot",
       "facebookexternalhit"},
      {"Twitterbot/1.0", "Robot", "Robot", "Twitterbot"},
      {"LinkedInBot/1.0 (compatible; Mozilla/5.0; Apache-HttpClient +http://www.linkedin.com)", "Robot", "Robot",
       "LinkedInBot"},
      {"Slackbot-LinkExpanding 1.0 (+https://api.slack.com/robots)", "Robot", "Robot", "Slackbot"},
      {"Mozilla/5.0 (compatible; Discordbot/2.0; +https://discordapp.com)", "Robot", "Robot", "Discordbot"},
      {"WhatsApp/2.23.20.0", "Robot", "Robot", "WhatsApp"},
      {"TelegramBot (like TwitterBot)", "Robot", "Robot", "TelegramBot"},
      {"Feedly/1.0 (+http://www.feedly.com/fetcher.html; 16 subscribers; like FeedFetcher-Google)", "Robot", "Robot",
       "Feedly"},
      {"Mozilla/5.0 (Linux; Android 14) Inoreader/1.0 (+http://www.inoreader.com/feed-fetcher; 3 subscribers; )",
       "Robot", "Robot", "Inoreader"},
      {"Mozilla/5.0+(compatible; UptimeRobot/2.0; http://www.uptimerobot.com/)", "Robot", "Robot", "UptimeRobot"},
      {"Pingdom.com_bot_version_1.4_(http://www.pingdom.com/)", "Robot", "Robot", "Pingdom"},
      {"python-requests/2.32.3", "Robot", "Robot", "Python requests"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name(tables.UserAgents, tables.FindUserAgent(c.Agent)), c.Browser) << c.Agent;
    const int system = tables.FindOperatingSystem(c.Agent);
    // An agent without a listed system counts as "Unknown" here, not as the "-" used for browsers
    // and spiders.
    EXPECT_EQ(system < 0 ? "Unknown" : Name(tables.OperatingSystems, system), c.System) << c.Agent;
    EXPECT_EQ(Name(tables.Spiders, tables.FindSpider(c.Agent)), c.Spider) << c.Agent;
  }
}

// The Browser and Operating System reports must never count a listed crawler as a visitor's
// browser or system, whatever else its user agent says.
TEST_F(ShippedTables, EveryListedSpiderIsARobotToTheBrowserAndSystemReports) {
  // Starts at 1 because row 0 is the built-in Unknown, which is no crawler.
  for (size_t row = 1; row < tables.Spiders.size(); ++row) {
    const std::string& id = tables.Spiders[row].Id;
    // The ID is tried at the start, inside a comment and after a complete Chrome on Windows agent.
    // The last form holds a browser and a system as well, so it passes only if the Robot rows are
    // found before those. A spider added to Spiders.txt therefore needs a Robot row that matches
    // it in both other tables.
    for (const std::string& agent : {id + " 1.0", "Mozilla/5.0 (compatible; " + id + " 1.0)",
                                     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                                     "Chrome/131.0.0.0 Safari/537.36 " +
                                         id}) {
      EXPECT_EQ(Name(tables.UserAgents, tables.FindUserAgent(agent)), "Robot") << agent;
      EXPECT_EQ(Name(tables.OperatingSystems, tables.FindOperatingSystem(agent)), "Robot") << agent;
      // Also guards the order within Spiders.txt: if Googlebot stood above Googlebot-Image, the
      // longer ID would be reported under the shorter one's name.
      EXPECT_EQ(Name(tables.Spiders, tables.FindSpider(agent)), tables.Spiders[row].Name) << agent;
    }
  }
}

TEST_F(ShippedTables, SearchEngineReferrers) {
  // Phrases are expected just as they stand in the address, with "+" and "%21" undecoded. An
  // engine's start page still counts as that engine but has no phrase, and gemini.google.com must
  // reach its own row, not Google's.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"https://www.google.com/search?q=blue+widgets&hl=en", "Google", "blue+widgets"},
      {"https://www.google.de/search?q=x", "Google", "x"},
      {"https://www.google.co.uk/search?client=firefox&q=tea%21", "Google", "tea%21"},
      {"https://www.google.com/", "Google", kNoPhrase},
      {"http://www.google.com/search?q=x", "Google", "x"},
      {"https://duckduckgo.com/?q=widgets&t=h_", "DuckDuckGo", "widgets"},
      {"https://www.bing.com/search?q=widgets&form=QBLH", "Bing", "widgets"},
      {"https://search.yahoo.com/search?p=widgets&fr=yfp", "Yahoo", "widgets"},
      {"https://search.yahoo.co.jp/search?p=widgets", "Yahoo! JAPAN", "widgets"},
      {"https://yandex.ru/search/?text=widgets&lr=213", "Yandex", "widgets"},
      {"https://www.baidu.com/s?ie=utf-8&wd=widgets", "Baidu", "widgets"},
      {"https://search.naver.com/search.naver?where=nexearch&query=widgets", "Naver", "widgets"},
      {"https://www.so.com/s?q=widgets", "360 Search", "widgets"},
      {"https://gemini.google.com/app", "Gemini", kNoPhrase},
  };
  for (const auto& [referrer, engine, phrase] : cases) {
    const int row = MatchEngine(tables.SearchEngines, referrer);
    // Stops the test on a miss, because row is used as an index right after.
    ASSERT_GE(row, 0) << referrer;
    EXPECT_EQ(tables.SearchEngines[static_cast<size_t>(row)].Name, engine) << referrer;
    EXPECT_EQ(RawPhrase(tables.SearchEngines[static_cast<size_t>(row)], referrer), phrase) << referrer;
  }
  // None of these is a search, though two have a q= and two have "google" in the host. A wildcard
  // URL of just "google" would wrongly take the last two.
  for (const char* referrer : {"https://example.com/page?q=x", "https://mail.google.com/mail/u/0/",
                               "https://www.googleadservices.com/pagead/aclk?q=x"})
    EXPECT_EQ(MatchEngine(tables.SearchEngines, referrer), -1) << referrer;
}

TEST_F(ShippedTables, TopDomainsAndWebPages) {
  EXPECT_EQ(Name(tables.TopDomains, tables.FindTopDomain("de")), "Germany");
  EXPECT_EQ(Name(tables.TopDomains, tables.FindTopDomain("com")), "Commercial");
  EXPECT_EQ(Name(tables.TopDomains, tables.FindTopDomain("uk")), "United Kingdom");
  EXPECT_TRUE(tables.IsWebPage("/index.html"));
  EXPECT_TRUE(tables.IsWebPage("/shop/cart.php?id=3"));
  EXPECT_FALSE(tables.IsWebPage("/img/logo.png"));

  // Every line holds name, code and the who-is server the who-is dialog queries.
  std::ifstream file(std::string(kDir) + "TopDomain.txt");
  std::string line;
  int lines = 0;
  while (std::getline(file, line)) {
    ++lines;
    // Cuts after the last quote, since the name may contain commas. What is left starts with a
    // comma, so the first token must be empty; then come code and server, and a fourth field would
    // leave something in rest and fail.
    std::string rest = line.substr(line.rfind('"') + 1);
    std::string empty, code, server;
    SplitToken(',', rest, empty);
    SplitToken(',', rest, code);
    SplitToken(',', rest, server);
    EXPECT_TRUE(line.front() == '"' && empty.empty() && !code.empty() && !server.empty() && rest.empty()) << line;
    // The code must lead back to the name on its own line, so two lines with the same code and
    // different names can't both pass.
    EXPECT_EQ(Name(tables.TopDomains, tables.FindTopDomain(code)), line.substr(1, line.rfind('"') - 1)) << line;
  }
  // The extra row is the built-in [Unknown]; equal numbers show that the loader skipped no line.
  EXPECT_EQ(static_cast<size_t>(lines) + 1, tables.TopDomains.size());
}

TEST_F(ShippedTables, FilesUseCrLfLineEnds) {
  // GlobalExclude.txt is checked here as well, though LoadEveryFileTable does not read it.
  for (const char* name : {"SearchEngines.txt", "Spiders.txt", "UserAgents.txt", "OperatingSystems.txt",
                           "TopDomain.txt", "WebPageExts.txt", "GlobalExclude.txt"}) {
    // Binary mode keeps the bytes as they are; text mode could turn "\r\n" into "\n" on some
    // platforms and hide what is being tested.
    std::ifstream file(std::string(kDir) + name, std::ios::binary);
    ASSERT_TRUE(file) << name;
    std::stringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    // Visits each "\n" in turn. One at byte 0 fails on pos > 0 before text[pos - 1] is read.
    for (size_t pos = text.find('\n'); pos != std::string::npos; pos = text.find('\n', pos + 1))
      ASSERT_TRUE(pos > 0 && text[pos - 1] == '\r') << name << " at byte " << pos;
    // The last line has to be ended too, so that a line appended later does not run into it; an
    // empty file is allowed.
    EXPECT_TRUE(text.empty() || text.back() == '\n') << name;
  }
}

}  // namespace
}  // namespace tarnbeck
