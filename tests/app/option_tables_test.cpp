/*
 * Reads, writes and reloads the option tables, which are text files with one entry per line and
 * tabs between fields. One test parses hand-written lines, odd ones included; the next checks the
 * exact bytes written, then reads them back both as option tables and through the loader that
 * classifies log data. The rest cover a write that fails and the adding of extensions to a sorted
 * list.
 */
#include "app/option_tables.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/error.h"
#include "core/classification_tables.h"
#include "test_support.h"

namespace tarnbeck {
namespace {

using test::ReadFile;
using test::TTempDir;

// std::tie keeps references, so the result is good only as long as the entry; a temporary entry
// lasts to the end of the comparison.
auto Fields(const TSearchEngineEntry& e) { return std::tie(e.Name, e.Url, e.PhraseStarts, e.Directory); }
auto Fields(const TAgentEntry& e) { return std::tie(e.Name, e.Id); }

TEST(OptionTables, ReadsTheLinesTheDialogShows) {
  TTempDir dir;
  // Six lines give four entries: the one that starts with a tab has no name and the one without a
  // tab has no second field, so both are dropped.
  dir.Write("SearchEngines.txt",
            "0Google\t*//www.google.*\t?q=;&q=\r\n"
            "1Directory\tdir.example\t\r\n"
            "Plain\tplain.example\tq=\r\n"
            "\tstarts with a tab\tq=\r\n"
            "no tab at all\r\n"
            "Single\tq=\n");
  // Only the first tab separates, so the id of Odd keeps its own tab.
  dir.Write("UserAgents.txt", "Chrome\tChrome/\r\n\r\nno tab\r\nOdd\tid\twith tab\r\n");
  // HTM and htm both stay when read, in file order, although AddExtension refuses such a pair.
  dir.Write("WebPageExts.txt", "php\r\nHTM\r\n\r\nasp\r\nhtm\r\n");

  const TOptionTables tables = ReadOptionTables(dir.Dir());
  ASSERT_EQ(tables.SearchEngines.size(), 4u);
  EXPECT_EQ(Fields(tables.SearchEngines[0]), Fields(TSearchEngineEntry{"Google", "*//www.google.*", "?q=;&q=", false}));
  EXPECT_EQ(Fields(tables.SearchEngines[1]), Fields(TSearchEngineEntry{"Directory", "dir.example", "", true}));
  // Without a mark the whole line counts, and the engine is an ordinary one.
  EXPECT_EQ(Fields(tables.SearchEngines[2]), Fields(TSearchEngineEntry{"Plain", "plain.example", "q=", false}));
  EXPECT_EQ(Fields(tables.SearchEngines[3]), Fields(TSearchEngineEntry{"Single", "", "q=", false}));

  ASSERT_EQ(tables.UserAgents.size(), 2u);
  EXPECT_EQ(Fields(tables.UserAgents[0]), Fields(TAgentEntry{"Chrome", "Chrome/"}));
  EXPECT_EQ(Fields(tables.UserAgents[1]), Fields(TAgentEntry{"Odd", "id\twith tab"}));
  // Sorted without regard to case; blank lines are no entries.
  EXPECT_EQ(tables.WebPageExts, (std::vector<std::string>{"asp", "HTM", "htm", "php"}));
  // Missing files give empty lists.
  EXPECT_TRUE(tables.ExcludeExts.empty());
  EXPECT_TRUE(tables.Spiders.empty());
  EXPECT_TRUE(tables.OperatingSystems.empty());
}

TEST(OptionTables, WrittenFilesAreWhatTheLoadersRead) {
  TTempDir dir;
  TOptionTables tables;
  tables.ExcludeExts = {"gif", "png"};
  tables.WebPageExts = {"html"};
  tables.SearchEngines = {{"Google", "*//www.google.*", "?q=;&q=", false}, {"Directory", "dir.example", "", true}};
  tables.Spiders = {{"Googlebot", "Googlebot"}};
  tables.UserAgents = {{"Firefox", "Firefox/"}};
  tables.OperatingSystems = {{"Linux", "Linux"}, {"Android", "Android"}};
  WriteOptionTables(dir.Dir(), tables);

  // The leading 0 or 1 is written from Directory, and an empty last field still gets its tab.
  EXPECT_EQ(ReadFile(dir.Path("SearchEngines.txt")),
            "0Google\t*//www.google.*\t?q=;&q=\r\n1Directory\tdir.example\t\r\n");
  EXPECT_EQ(ReadFile(dir.Path("GlobalExclude.txt")), "gif\r\npng\r\n");
  EXPECT_EQ(ReadFile(dir.Path("OperatingSystems.txt")), "Linux\tLinux\r\nAndroid\tAndroid\r\n");

  const TOptionTables back = ReadOptionTables(dir.Dir());
  EXPECT_EQ(back.ExcludeExts, tables.ExcludeExts);
  EXPECT_EQ(back.WebPageExts, tables.WebPageExts);
  ASSERT_EQ(back.SearchEngines.size(), 2u);
  EXPECT_EQ(Fields(back.SearchEngines[1]), Fields(tables.SearchEngines[1]));
  ASSERT_EQ(back.OperatingSystems.size(), 2u);
  EXPECT_EQ(Fields(back.OperatingSystems[1]), Fields(tables.OperatingSystems[1]));

  TClassificationTables loaded(dir.Dir());
  loaded.Load(kSearchEngineTable | kSpiderTable | kUserAgentTable | kOperatingSystemTable | kWebPageExtTable, "");
  ASSERT_EQ(loaded.SearchEngines.size(), 2u);
  EXPECT_TRUE(loaded.SearchEngines[1].Directory);
  EXPECT_TRUE(loaded.SearchEngines[0].Wildcard);
  EXPECT_EQ(loaded.Spiders[loaded.FindSpider("Mozilla/5.0 (compatible; Googlebot/2.1)")].Name, "Googlebot");
  EXPECT_EQ(loaded.OperatingSystems[loaded.FindOperatingSystem("X11; Linux x86_64")].Name, "Linux");
  EXPECT_TRUE(loaded.IsWebPage("/index.html"));
}

TEST(OptionTables, AFailedWriteLeavesTheOldFile) {
  TTempDir dir;
  dir.Write("UserAgents.txt", "Old\tOld/\r\n");
  TOptionTables tables;
  // A row takes 26 + 1 + 8 + 2 = 37 bytes, so 50 rows need 1850, far above the limit of 256. The
  // limit ends with its block, before the files are read back.
  tables.UserAgents.assign(50, TAgentEntry{"A browser with a long name", "Browser/"});
  {
    // The new table does not fit: as on a full disk.
    const test::TFileSizeLimit limit(256);
    EXPECT_THROW(WriteOptionTables(dir.Dir(), tables), TarnbeckError);
  }
  EXPECT_EQ(ReadFile(dir.Path("UserAgents.txt")), "Old\tOld/\r\n");
  // A name with more text after .txt would be a temporary copy that the failed write did not
  // remove.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Dir()))
    EXPECT_EQ(entry.path().string().find(".txt."), std::string::npos) << "left behind: " << entry.path();
}

TEST(OptionTables, AddExtensionRefusesEmptyAndDuplicateTexts) {
  std::vector<std::string> list{"gif", "png"};
  // Texts are trimmed and compared without regard to case, yet stored as typed: JPG goes in
  // without its blanks but in capitals, between gif and png.
  EXPECT_FALSE(AddExtension(list, "GIF"));
  EXPECT_FALSE(AddExtension(list, " \t "));
  EXPECT_FALSE(AddExtension(list, " png "));
  EXPECT_TRUE(AddExtension(list, "  JPG "));
  EXPECT_TRUE(AddExtension(list, "css"));
  EXPECT_EQ(list, (std::vector<std::string>{"css", "gif", "JPG", "png"}));
}

}  // namespace
}  // namespace tarnbeck
