/*
 * Checks how a site tree is grown from a request log, saved to and loaded from indented lines,
 * sorted, given images, and filled with hit counts. The log tests write a small log, load it
 * through the fixture and compare the tree as one outline string. The store and sort tests need no
 * log and start from lines or from nodes added by hand. A path made from a node is also run
 * through a report, which ties the tree's texts to the page names in the log.
 */
#include "core/site_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "core/report_fixture.h"

namespace tarnbeck {
namespace {

using test::Line;

// The defaults make {"/x.html"} a successful request that sent 100 bytes, so a case spells out
// just the status or size it is about.
struct TRequestLine {
  std::string Target;
  int Status = 200;
  int Bytes = 100;
};

// One visitor's requests a minute apart, so the store keeps them in the order given (oldest first).
std::string Log(std::initializer_list<TRequestLine> requests) {
  std::string log;
  int minute = 0;
  for (const TRequestLine& request : requests) {
    // Pads the minute to two digits: the fourth request gets 10:03:00 and the eleventh 10:10:00. A
    // list of up to 60 requests gives valid times.
    const std::string clock = std::string(minute < 10 ? "10:0" : "10:") + std::to_string(minute) + ":00";
    ++minute;
    log += Line("a", "10", clock, request.Target, request.Status, request.Bytes);
  }
  return log;
}

// Siblings joined by ",", a node's children in braces: "a{b,c.html}".
std::string Outline(const TSiteNode& node) {
  std::string text;
  for (const auto& child : node.Children()) {
    if (!text.empty()) text += ',';
    text += child->Text;
    // An empty-named node shows as its bare braces, so "/a//b.html" becomes "a{{b.html}}". This
    // recursion takes stack for each level, so keep it away from the million-level tree below.
    if (!child->Children().empty()) text += '{' + Outline(*child) + '}';
  }
  return text;
}

// One root serves all the builds of a test, so a node left over from an earlier case would show up
// in the next outline. The message starts as "not built" so that an expected empty message must
// have come from BuildSiteTree.
class SiteTree : public test::ReportFixture {
 protected:
  std::string Build(const std::string& log, int limit = 5000) {
    Load(log);
    message = BuildSiteTree(analyzer, root, limit);
    return Outline(root);
  }
  TSiteNode root{"www.example.com"};
  std::string message = "not built";
};

constexpr const char* kStatusMissing = "Request status is missing.\rBuilding site tree assuming all requests is OK.";

// The walk goes from the newest request to the oldest, and a request adds at most one node. Three
// requests for "/a/b/c.html" therefore add a, then b, then c.html. With "/img/" as the newest, img
// is added first and "/img/x.gif" then adds the file; in the other order "/img/x.gif" adds img,
// and "/img/" finds nothing missing.
TEST_F(SiteTree, EachUsedRequestAddsTheFirstMissingNodeOfItsPath) {
  // One more "d" moves the "b" to the 1024th character after the first slash. It is cut off, the
  // path ends in a slash, and the second request then has no further node to add.
  const std::string deep = "/" + std::string(1021, 'd');  // with "/b" the 1023 characters after the first
  const struct {
    const char* Name;
    std::string Log;
    std::string Expected;
  } cases[] = {
      {"one request, first folder only", Log({{"/a/b/c.html"}}), "a"},
      {"two requests", Log({{"/a/b/c.html"}, {"/a/b/c.html"}}), "a{b}"},
      {"three requests reach the page", Log({{"/a/b/c.html"}, {"/a/b/c.html"}, {"/a/b/c.html"}}), "a{b{c.html}}"},
      {"folder walked first (newest)", Log({{"/img/x.gif"}, {"/img/"}}), "img{x.gif}"},
      {"file walked first", Log({{"/img/"}, {"/img/x.gif"}}), "img"},
      {"two dots", Log({{"/a/../b.html"}, {"/a/../b.html"}, {"/../b.html"}}), ""},
      {"an empty segment is a node", Log({{"/a//b.html"}, {"/a//b.html"}, {"/a//b.html"}}), "a{{b.html}}"},
      {"root page gives nothing", Log({{"/"}}), ""},
      {"only 200 and 302 are used",
       Log({{"/s404.html", 404}, {"/s304.html", 304}, {"/s206.html", 206}, {"/s302.html", 302}, {"/s200.html", 200}}),
       "s200.html,s302.html"},
      {"query text is part of the node", Log({{"/find.cgi?q=1"}, {"/find.cgi?q=2"}}), "find.cgi?q=2,find.cgi?q=1"},
      {"1023 characters after the first are used", Log({{deep + "/b"}, {deep + "/b"}}), std::string(1021, 'd') + "{b}"},
      {"the 1024th is cut off", Log({{deep + "d/b"}, {deep + "d/b"}}), std::string(1022, 'd')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Build(c.Log), c.Expected) << c.Name;
    EXPECT_EQ(message, "") << c.Name;
  }
}

TEST_F(SiteTree, BuildReplacesTheNodesAndGivesImagesByExtension) {
  Build(Log({{"/old.html"}}));
  // The newer request comes first, so guide.pdf is child 0 and docs child 1. The node old.html
  // from the first build must be gone.
  EXPECT_EQ(Build(Log({{"/docs/"}, {"/guide.pdf"}})), "guide.pdf,docs");
  EXPECT_EQ(root.Children()[0]->ImageIndex, 12);
  EXPECT_EQ(root.Children()[1]->ImageIndex, 8);
}

// The walk stops after limit + 1 used requests. Newest first, the used ones are /z.html,
// /a/../z.html, /y.html and /x.html. Limit 2 takes three of them and so reaches y.html, which also
// shows that the 404 between them does not count.
TEST_F(SiteTree, LimitCountsUsedRequestsNewestFirst) {
  const std::string log = Log({{"/x.html"}, {"/y.html"}, {"/missing.html", 404}, {"/a/../z.html"}, {"/z.html"}});
  const struct {
    int Limit;
    const char* Expected;
  } cases[] = {
      {0, "z.html"},
      {1, "z.html"},  // the request with ".." is used although it adds nothing
      {2, "z.html,y.html"},
      {5000, "z.html,y.html,x.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(Build(log, c.Limit), c.Expected) << "limit " << c.Limit;
}

// Requests with status 0 are used when the log has no usable success, and the message then tells
// so. A single 200 keeps them out, as in the fourth case, where a.html is missing from the tree.
// Without any status 0 request the tree stays empty and so does the message.
TEST_F(SiteTree, MissingStatusTakesEveryStatusZeroRequest) {
  const struct {
    const char* Name;
    std::string Log;
    int Limit;
    const char* Message;
    const char* Expected;
  } cases[] = {
      {"no status at all", Log({{"/a.html", 0}, {"/b.html", 0}}), 5000, kStatusMissing, "b.html,a.html"},
      {"errors are still left out", Log({{"/a.html", 0}, {"/e.html", 404}}), 5000, kStatusMissing, "a.html"},
      {"the limit holds for the second walk", Log({{"/a.html", 0}, {"/b.html", 0}}), 0, kStatusMissing, "b.html"},
      {"one success is enough", Log({{"/a.html", 0}, {"/b.html", 200}}), 5000, "", "b.html"},
      {"neither success nor missing status", Log({{"/a.html", 404}, {"/b.html", 304}}), 5000, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Build(c.Log, c.Limit), c.Expected) << c.Name;
    EXPECT_EQ(message, c.Message) << c.Name;
  }
}

// A text without an extension, or with nothing after its last dot, gets the folder image 8. An
// extension that is not known gets 6, so "v1.2" is a file with extension "2", and "a.html.bak"
// goes by "bak". Upper and lower case are the same.
TEST(SiteTreeImages, ByTheExtensionAfterTheLastDot) {
  const struct {
    const char* Text;
    int Image;
  } cases[] = {{"docs", 8},       {"trailing.", 8},  {"run.cgi", 1},     {"Run.PL", 1},    {"setup.exe", 2},
               {"a.htm", 3},      {"INDEX.HTML", 3}, {"home.asp", 3},    {"p.bmp", 4},     {"p.Gif", 4},
               {"p.tif", 4},      {"p.tiff", 4},     {"p.jpg", 4},       {"p.jpeg", 4},    {"p.png", 4},
               {"readme.txt", 5}, {"a.zip", 7},      {"logs.tar.gz", 7}, {"ring.wav", 10}, {"paper.pdf", 12},
               {"style.css", 6},  {"v1.2", 6},       {"a.html.bak", 6}};
  for (const auto& c : cases) EXPECT_EQ(SiteImageIndex(c.Text), c.Image) << c.Text;
}

// A node counts as a folder by its text: docs has no children here and still comes first. In the
// first case .gif sorts before .htm, and A.htm before b.htm. The last case shows that children are
// sorted too, with B ahead of the two text files.
TEST(SiteTreeSort, FoldersFirstThenExtensionThenNameCaseIgnored) {
  const struct {
    std::vector<std::string> Lines;
    const char* Expected;
  } cases[] = {
      {{"b.htm", "A.htm", "docs", "x.gif"}, "docs,x.gif,A.htm,b.htm"},
      {{"c.Htm", "B.HTM", "a.htm"}, "a.htm,B.HTM,c.Htm"},
      {{"z", "/b.txt", "/a.txt", "/B", "a"}, "a,z{B,a.txt,b.txt}"},
  };
  for (const auto& c : cases) {
    TSiteNode root("site");
    LoadSiteTree(root, c.Lines);
    SortSiteTree(root, Locale::C());
    EXPECT_EQ(Outline(root), c.Expected);
  }
}

TEST(SiteTreeStore, SavedDepthFirstWithOneSlashPerLevelBelowTheFirst) {
  TSiteNode root("site");
  TSiteNode& docs = root.AddChild("docs", 8);
  docs.AddChild("index.html", 3);
  EXPECT_EQ(SaveSiteTree(root), (std::vector<std::string>{"docs", "/index.html"}));

  // The empty line is a first-level node with an empty name, and "/f" becomes its child. Saving
  // must give back exactly these lines, so the empty one may not be skipped on either way.
  const std::vector<std::string> lines{"a", "/b", "//c.html", "/d", "e.html", "", "/f"};
  LoadSiteTree(root, lines);
  EXPECT_EQ(Outline(root), "a{b{c.html},d},e.html,{f}");
  EXPECT_EQ(SaveSiteTree(root), lines);
}

// Each leading blank or slash is one level, in any mix: "/ deep.gif" has two and so lies below
// index.html. The third case shows that loading no lines still removes the old children.
TEST(SiteTreeStore, LoadReadsIndentsOfBlanksAndSlashes) {
  const struct {
    std::vector<std::string> Lines;
    const char* Expected;
  } cases[] = {
      {{"docs", " index.html", "/ deep.gif", "top"}, "docs{index.html{deep.gif}},top"},
      {{"//first", "second"}, "first,second"},  // the first line always lies below the root
      {{}, ""},
  };
  for (const auto& c : cases) {
    TSiteNode root("site");
    root.AddChild("replaced", 6);
    LoadSiteTree(root, c.Lines);
    EXPECT_EQ(Outline(root), c.Expected);
  }
  TSiteNode root("site");
  LoadSiteTree(root, {"docs", "/page.html"});
  EXPECT_EQ(root.Children()[0]->ImageIndex, 8);
  EXPECT_EQ(root.Children()[0]->Children()[0]->ImageIndex, 3);
}

// A line may lie at most one level below the line before it. After "x" on the first level, "///y"
// jumps three levels, so the load throws and "z" is never added.
TEST(SiteTreeStore, ALineTwoLevelsDeeperStopsTheReading) {
  const struct {
    std::vector<std::string> Lines;
    const char* Kept;
  } cases[] = {
      {{"a", "//b"}, "a"},
      {{"a", "/b", "x", "///y", "z"}, "a{b},x"},
  };
  for (const auto& c : cases) {
    TSiteNode root("site");
    try {
      LoadSiteTree(root, c.Lines);
      ADD_FAILURE() << "no error for " << c.Kept;
    } catch (const TarnbeckError& error) {
      EXPECT_STREQ(error.what(), "Error reading site tree");
    }
    // Checked after the exception: the nodes read before the bad line stay in the root.
    EXPECT_EQ(Outline(root), c.Kept);
  }
}

TEST(SiteTreePath, SlashAndTheTextsBelowTheRoot) {
  TSiteNode root("www.example.com");
  TSiteNode& docs = root.AddChild("docs", 8);
  TSiteNode& page = docs.AddChild("index.html", 3);
  EXPECT_EQ(SitePagePath(page), "/docs/index.html");
  EXPECT_EQ(SitePagePath(docs), "/docs");
  EXPECT_EQ(SitePagePath(root), "/");
}

TEST_F(SiteTree, NodePathRunsTheDaySpanReportOfItsPage) {
  Load(Log({{"/docs/index.html"}, {"/docs/index.html"}, {"/other.html"}}));
  LoadSiteTree(root, {"docs", "/index.html"});
  // The path made from the node has to equal the page name in the log, or the report would find no
  // requests. Its total is 2, without the one for /other.html.
  Run("actDaySpan", SitePagePath(*root.Children()[0]->Children()[0]));
  EXPECT_EQ(frame.CaptionLine, "  /docs/index.html");
  EXPECT_EQ(Text(grid.Rows().Count() - 2, 0), "Total");
  EXPECT_EQ(Text(grid.Rows().Count() - 2, 1), "2");
}

// A 304 counts although it sent nothing, while a 200 with 0 bytes does not. Status 0 and 206
// count, 400 and 404 do not. The query is cut at the last "?", so "?x=1?y=2" is counted under
// "/docs/index.html?x=1". That leaves two requests for /docs/index.html itself: the one with
// "?a=1" and the 304.
TEST_F(SiteTree, CountsSuccessfulRequestsPerPathWhateverTheQuery) {
  Load(Log({{"/docs/index.html?a=1"},
            {"/docs/index.html", 304, 0},
            {"/docs/index.html", 200, 0},  // nothing sent: not counted
            {"/docs/index.html", 404},
            {"/docs/index.html?x=1?y=2"},
            {"/docs"},  // no "." in the text
            {"/logo.gif", 206},
            {"/logo.gif", 0},
            {"/big.zip", 400}}));
  std::vector<std::pair<std::string, int32_t>> counted;
  for (const TRequestData& page : CountPageHits(analyzer)) counted.emplace_back(page.Page, page.Count);
  const std::vector<std::pair<std::string, int32_t>> expected{
      {"/docs/index.html", 2}, {"/docs/index.html?x=1", 1}, {"/logo.gif", 2}};
  EXPECT_EQ(counted, expected);
}

TEST_F(SiteTree, RefreshLoadsTheStoredLinesAndShowsEachPagesCount) {
  std::string log;
  for (int i = 0; i < 5; ++i) log += Log({{"/docs/index.html"}});
  log += Log({{"/docs/index.html", 404}, {"/docs/index.html", 404}, {"/docs/"}, {"/docs"}});
  Load(log);
  // Reset first, so that the check below shows RefreshSiteTree setting the root's image.
  root.ImageIndex = 0;
  RefreshSiteTree(analyzer, root, {"docs", "/index.html", "/gone.html"});
  EXPECT_EQ(root.ImageIndex, kSiteRootImage);
  ASSERT_EQ(Outline(root), "docs{index.html,gone.html}");
  const TSiteNode& docs = *root.Children()[0];
  EXPECT_EQ(docs.HitText, "") << "a folder shows no count";
  EXPECT_EQ(docs.Children()[0]->HitText, "5 ");
  EXPECT_EQ(docs.Children()[1]->HitText, "");

  // The bad third line throws, yet the counts are filled in before the exception reaches the
  // caller. The tree has been replaced by then, so gone.html is no longer there.
  EXPECT_THROW(RefreshSiteTree(analyzer, root, {"docs", "/index.html", "///x"}), TarnbeckError);
  EXPECT_EQ(Outline(root), "docs{index.html}");
  EXPECT_EQ(root.Children()[0]->Children()[0]->HitText, "5 ") << "nodes read before the bad line are counted";
}

// A walk or destructor that called itself for each level would need a million nested calls and run
// out of stack. The deepest level equals kDepth because the root's children are level 1.
TEST(SiteTreeNode, DeepTreesAreWalkedAndFreedWithoutRecursion) {
  constexpr int kDepth = 1000000;
  auto root = std::make_unique<TSiteNode>("site");
  TSiteNode* node = root.get();
  for (int level = 0; level < kDepth; ++level) node = &node->AddChild("n", 8);
  int deepest = 0;
  ForEachSiteNode(*root, [&](const TSiteNode&, int level) { deepest = std::max(deepest, level); });
  EXPECT_EQ(deepest, kDepth);
  root.reset();
}

}  // namespace
}  // namespace tarnbeck
