/*
 * Runs the search engine, spider and referrer reports on small logs worked by hand, and tests
 * phrase extraction and engine matching directly. The report tests share a fixture with its own
 * engine, spider and target lists: Hit makes the log lines, Load replaces the analyzer's requests
 * with them, Run fills the grid and Row turns a grid row into text such as "Google|2|66.67%|2". A
 * report works on the store loaded last, so Load comes before Run. Some tests then change the
 * targets, the domain or the engine file without a new log and expect the next report to follow.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/report_fixture.h"
#include "core/reports/referrer_reports.h"
#include "core/reports/search_phrases.h"

namespace tarnbeck {
namespace {

// Date and byte count are fixed, so a test spreads its visits by host and clock. The default "-"
// stands for no referrer.
std::string Hit(const std::string& host, const std::string& clock, const std::string& target,
                const std::string& referrer = "-", int status = 200, const std::string& agent = "UA") {
  return host + " - - [10/Oct/2000:" + clock + " +0000] \"GET " + target + " HTTP/1.1\" " + std::to_string(status) +
         " 1 \"" + referrer + "\" \"" + agent + "\"\n";
}

class ReferrerAndSearch : public test::ReportFixture {
 protected:
  ReferrerAndSearch() {
    // The base class has already built the analyzer on this folder when these tables are written.
    // The Any row also fits Bing's /search address, so it must come into play only where no
    // earlier row matches.
    dir.Write("SearchEngines.txt",
              "0Google\t*//www.google.*\tq=\r\n0Bing\twww.bing.com/search\tq=\r\n0Any\t*search*\tq=\r\n");
    dir.Write("Spiders.txt", "Googlebot\tGooglebot\r\n");
    dir.Write("WebPageExts.txt", "html\r\n");
    test::ChangeSettings(analyzer, [](TLoadSettings& settings) {
      settings.Domain = "mysite.example";
      // A target with a slash matches the whole path; one without only a name below a folder.
      settings.ReportTargets = "/order.html\r\n/\r\nnever.html";
    });
    analyzer.Tables.LoadTargets(analyzer.Settings().ReportTargets);
  }
  std::string Row(const TVrRow& row) const {
    std::string text;
    for (int c = 0; c < grid.Columns().Count(); ++c) text += (c > 0 ? "|" : "") + row.GetText(c);
    return text;
  }
  std::string Row(int row) const { return Row(grid.Rows().Items(row)); }
};

TEST(SearchPhrases, PhrasesAndKeywords) {
  TSearchEngine engine;
  engine.PhraseStarts = {"p=", "q="};
  EXPECT_EQ(ExtractSearchPhrase(engine, "http://s.example/?q=log+analyzer%21&hl=en"), "log analyzer!");
  EXPECT_EQ(ExtractSearchPhrase(engine, "http://s.example/?x=1"), "<\?\?\?>");
  EXPECT_EQ(ExtractSearchPhrase(engine, "http://s.example/?q=&x"), "");
  // The escape after 100 is cut off and decodes to a zero byte. The explicit length 4 keeps that
  // byte in the expected string, which would otherwise end before it.
  EXPECT_EQ(ExtractSearchPhrase(engine, "http://s.example/?q=100%"), std::string("100\0", 4));
  engine.Directory = true;
  // For a directory the path itself is the phrase, with underscores turned into blanks; an address
  // without a path has none.
  EXPECT_EQ(ExtractSearchPhrase(engine, "http://dir.example/Computers/Log_Files"), "/Computers/Log Files");
  EXPECT_EQ(ExtractSearchPhrase(engine, "http://dir.example"), "<\?\?\?>");

  // Quotes keep "log analyzer" together as one keyword, and the text before them keeps its
  // trailing blank. A phrase of blanks alone gives no keywords.
  const struct {
    const char* Phrase;
    std::vector<std::string> Keywords;
  } cases[] = {
      {"log analyzer!", {"log", "analyzer!"}},
      {"web \"log analyzer\"", {"web ", "log analyzer"}},
      {"a b-c", {"a b", "c"}},  // the minus comes before the blank in priority
      {"c+d", {"c", "d"}},      // a decoded %2B splits
      {"  ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitKeywords(c.Phrase), c.Keywords) << c.Phrase;
}

TEST(SearchPhrases, EngineMatch) {
  TSearchEngine wildcard{"Google", "//www.google.", 0, true, {"q="}, false};
  TSearchEngine host{"Bing", "www.bing.com/search", static_cast<int16_t>(StrHash16("www.bing.com")), false, {"q="},
                     false};
  TSearchEngine any{"Any", "e", 0, true, {"q="}, false};
  const std::vector<TSearchEngine> engines = {wildcard, host, any};
  // The result is an index into the list. This address also contains an "e", so the third row
  // would fit too, but the first one takes it.
  EXPECT_EQ(FindSearchEngine(engines, "https://www.google.de/search?q=x"), 0);
  EXPECT_EQ(FindSearchEngine(engines, "http://www.bing.com/search?q=x"), 1);
  EXPECT_EQ(FindSearchEngine(engines, "https://www.bing.com/search?q=x"), 1) << "https referrers match host rows";
  EXPECT_EQ(FindSearchEngine(engines, "https://www.bing.com.evil.example/search?q=x"), 2);
  EXPECT_EQ(FindSearchEngine(engines, "http://e.co/"), -1) << "12 characters never match";
  EXPECT_EQ(FindSearchEngine(engines, "http://eeeeeeeeee"), -1) << "no host ending in a slash";
}

TEST_F(ReferrerAndSearch, SearchReportsCountEnginesPhrasesAndTargets) {
  Load(Hit("a", "10:00:00", "/x.html", "https://www.google.de/search?q=log+analyzer%21&hl=en") +
       Hit("a", "10:00:01", "/order.html") +
       Hit("b", "11:00:00", "/x.html", "https://www.bing.com/search?q=web+%22log+analyzer%22") +
       Hit("b", "11:00:01", "/order.html", "-", 206) +
       Hit("c", "12:00:00", "/x.html", "https://www.google.com/search?q=&a=1") + Hit("c", "12:00:01", "/order.html"));
  Run("actSearchEngineEngine");
  // The columns are engine, visits, share and targets reached. Visits a and c came from Google, 2
  // of 3, and both went on to /order.html.
  EXPECT_EQ(Row(0), "Google|2|66.67%|2") << "the empty phrase's visit still sends its target to Google";
  EXPECT_EQ(Row(1), "Bing|1|33.33%|0") << "a 206 reaches no target";
  Run("actSerashEnginePhraseEngine");
  EXPECT_EQ(grid.Rows().Count(), 3);
  Run("actSearchEnginePhrase");
  ASSERT_EQ(grid.Rows().Count(), 2) << "the empty phrase is not counted";
  Run("actSearchEngineKeyword");
  std::set<std::string> rows;
  for (int i = 0; i < grid.Rows().Count(); ++i) rows.insert(Row(i));
  // Four keywords were counted, so each has 25%. Visit a gives its target to its last keyword,
  // "analyzer!". Visit b reaches none because of the 206. Visit c has no keyword of its own, so
  // its target lands on "log analyzer", the last one counted before it.
  EXPECT_EQ(rows, (std::set<std::string>{"log|1|25.00%|0", "analyzer!|1|25.00%|1", "web |1|25.00%|0",
                                         "log analyzer|1|25.00%|1"}))
      << "targets go to the keyword counted last, also after a search with an empty phrase";

  // Matches made with the old target list are not reused for a new one.
  analyzer.Tables.LoadTargets("/x.html");
  Run("actSearchEngineEngine");
  EXPECT_EQ(Row(0), "Google|2|66.67%|2") << "both Google visits start at x.html";
  // No log was loaded in between, so Bing can rise from 0 to 1 only if the targets are matched
  // afresh.
  EXPECT_EQ(Row(1), "Bing|1|33.33%|1");
}

TEST_F(ReferrerAndSearch, SpiderOccasionsAreVisits) {
  std::string log;
  for (int i = 0; i < 30; ++i)
    log +=
        Hit("crawler", "10:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i), "/p", "-", 200, "Googlebot/2.1");
  log += Hit("crawler", "12:00:00", "/q", "-", 200, "Mozilla/5.0 (compatible; Googlebot/2.1)") +
         Hit("person", "12:00:00", "/q");
  Load(log);
  Run("actSpiders");
  ASSERT_EQ(grid.Rows().Count(), 1);
  // The columns are name, requests and visits: 30 requests within half a minute and one at 12:00
  // make 31 and 2. The later agent has Googlebot in the middle of its text and still counts, while
  // the person's plain "UA" does not.
  EXPECT_EQ(Row(0), "Googlebot|31|2");
}

TEST_F(ReferrerAndSearch, ReferralWalk) {
  Load(Hit("a", "10:00:00", "/x.html") + Hit("a", "10:00:01", "/y.html", "http://blog.example/post") +
       Hit("a", "10:00:02", "/order.html") +                                   // one entry
       Hit("b", "11:00:00", "/x.html", "http://www.mysite.example/") +         // internal
       Hit("b", "11:00:01", "/y.html", "http://blog.example/other?x=1") +      // external
       Hit("b", "11:00:02", "/order.html", "http://blog.example/post", 206) +  // hit, no target
       Hit("c", "12:00:00", "/x.html", "https://www.google.com/search?q=a") +  // search only
       Hit("d", "13:00:00", "/x.html", "http://hostonly.example"));            // the last visit
  Run("actRefDomains");
  std::set<std::string> rows;
  for (int i = 0; i < grid.Rows().Count(); ++i) rows.insert(Row(i));
  // Blog.example has three hits, one from a and two from b, in two visits, and only a's visit
  // reaches a target. The site's own referrer and the Google one give no row.
  EXPECT_EQ(rows, (std::set<std::string>{"blog.example|3|2|1", "hostonly.example|1|1|0"}));
  Run("actRefPages");
  rows.clear();
  for (int i = 0; i < grid.Rows().Count(); ++i) rows.insert(Row(i));
  // A visit's later outside hits stay with the page it first came from: b's last hit names /post
  // but counts for /other, which so has 2 hits while /post keeps 1. The query ?x=1 is dropped from
  // the page.
  EXPECT_EQ(rows, (std::set<std::string>{"http://blog.example/post|1|1|1", "http://blog.example/other|2|1|0",
                                         "http://hostonly.example|1|1|0"}));
  EXPECT_EQ(BuildTargetHits(analyzer, "blog.example/post", true),
            (std::vector<std::pair<std::string, int32_t>>{{"/order.html", 1}}));

  // Run leaves the fourth field at its default, under which Google was left out above. Passing
  // false lets search engines in, so the report is started directly here.
  const TReportContext context{0, 31, "", false};
  RunReport(*FindReportAction("actRefDomains"), frame, analyzer, context);
  EXPECT_NE(grid.FindRow(0, "www.google.com"), nullptr) << "search engines are referrers when not excluded";
}

// Alternates a referrer report with a search report after each change of input, so a result kept
// from an earlier run would show up as a stale row.
TEST_F(ReferrerAndSearch, SharedWalksFollowTheStoreTheDomainAndTheEngines) {
  const auto rows = [this](const char* action) {
    Run(action);
    std::vector<std::string> texts;
    for (int i = 0; i < grid.Rows().Count(); ++i) texts.push_back(Row(i));
    return texts;
  };
  using Rows = std::vector<std::string>;
  Load(Hit("a", "10:00:00", "/x.html", "http://blog.example/post") +
       Hit("b", "11:00:00", "/x.html", "https://www.bing.com/search?q=one"));
  EXPECT_EQ(rows("actRefURL"), Rows{"http://blog.example/post|1|1|0"});
  EXPECT_EQ(rows("actSearchEnginePhrase"), Rows{"one|1|100.00%|0"});

  Load(Hit("c", "10:00:00", "/x.html", "http://forum.example/") +
       Hit("d", "11:00:00", "/x.html", "https://www.bing.com/search?q=two"));
  EXPECT_EQ(rows("actRefURL"), Rows{"http://forum.example/|1|1|0"}) << "a new store";
  EXPECT_EQ(rows("actSearchEnginePhrase"), Rows{"two|1|100.00%|0"});

  const std::string parked = dir.Path("parked.dat");
  analyzer.SaveStore(parked);
  const std::vector<std::string> noSite = {"nowhere.example"};
  // The site list holds a name that no request belongs to, so the store comes back empty. Passing
  // nullptr below reads the same file without narrowing it.
  analyzer.LoadStore(parked, &noSite);
  EXPECT_EQ(rows("actRefURL"), Rows{}) << "a store read back narrowed to nothing";
  EXPECT_EQ(rows("actSearchEnginePhrase"), Rows{});
  analyzer.LoadStore(parked, nullptr);
  EXPECT_EQ(rows("actRefURL").size(), 1u);

  test::ChangeSettings(analyzer, [](TLoadSettings& settings) { settings.Domain = "forum.example"; });
  EXPECT_EQ(rows("actRefURL"), Rows{}) << "the forum is the site itself now";
  // The new file also drops the Any row, which would otherwise still match Bing's /search address.
  // Nothing is told to reload; the next report has to notice the change.
  dir.Write("SearchEngines.txt", "0Google\t*//www.google.*\tq=\r\n");
  EXPECT_EQ(rows("actSearchEnginePhrase"), Rows{}) << "Bing is no search engine any more";
}

TEST_F(ReferrerAndSearch, PageAndTargetReferring) {
  Load(Hit("a", "10:00:00", "/", "http://blog.example/1") + Hit("b", "10:00:00", "/", "http://blog.example/1") +
       Hit("c", "10:00:00", "/", "http://forum.example/") +
       Hit("d", "10:00:00", "/order.html", "http://blog.example/2") +
       Hit("e", "10:00:00", "/x.html", "http://www.mysite.example/"));
  Run("actRefPageReferring");
  // The hit on /x.html came from the site itself, so it gives no page row.
  ASSERT_EQ(grid.Rows().Count(), 2);
  const TVrRow* home = grid.FindRow(0, "[homepage]");
  ASSERT_NE(home, nullptr);
  // A page row carries the total, 3, and leaves the referrer column empty; its child rows leave
  // the page column empty and carry the parts, 2 from the blog and 1 from the forum.
  EXPECT_EQ(Row(*home), "[homepage]||3");
  EXPECT_EQ(home->Heading, 1);
  ASSERT_EQ(home->ChildCount(), 2);
  EXPECT_EQ(Row(home->Child(0)), "|http://blog.example/1|2");
  EXPECT_EQ(home->GetCellFormat(0), kFormatBold);

  Run("actRefTarget");
  ASSERT_EQ(grid.Rows().Count(), 3) << "every target, in list order";
  EXPECT_EQ(Row(0), "/order.html||1");
  EXPECT_EQ(Row(1), "[homepage]|[No referrer]|0") << "a \"/\" target is shorter than any matching name";
  EXPECT_EQ(Row(2), "never.html|[No referrer]|0");
}

}  // namespace
}  // namespace tarnbeck
