// The site tree: the folders and pages of the web site below a root node that carries the report's
// domain, built from the requests or read from the report's stored lines, with a hit count per page.
// Every node below the root runs the Day Span report of its page path.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/locale.h"
#include "core/analyze_log.h"

namespace tarnbeck {

constexpr int kSiteRootImage = 9;

// Nodes own their children and know their parent, so they are neither copied nor moved.
class TSiteNode {
 public:
  explicit TSiteNode(std::string text, int imageIndex = kSiteRootImage)
      : Text(std::move(text)), ImageIndex(imageIndex) {}
  ~TSiteNode();
  TSiteNode(const TSiteNode&) = delete;
  TSiteNode& operator=(const TSiteNode&) = delete;

  std::string Text;     // one path segment; the root's is the domain
  int ImageIndex;       // in the program's file image list
  std::string HitText;  // the second column: the page's hit count and a blank, or empty

  TSiteNode* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<TSiteNode>>& Children() const { return children_; }
  TSiteNode& AddChild(std::string text, int imageIndex);
  void DeleteChildren();

 private:
  friend void SortSiteTree(TSiteNode& root, const Locale& locale);

  TSiteNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TSiteNode>> children_;
};

// Calls visit for every node below the root with its level, depth first, a node before its children.
void ForEachSiteNode(const TSiteNode& root, const std::function<void(const TSiteNode& node, int level)>& visit);

// The image of a node by the extension of its text.
int SiteImageIndex(std::string_view text);

// Replaces the nodes below the root with the pages of at most limit + 1 successful requests, newest
// first; each request adds at most the first node missing along its path, imaged by its extension.
// Returns the information message to show when the logs carry no status and every request was taken
// as successful, else "".
std::string BuildSiteTree(const TLogAnalyzer& analyzer, TSiteNode& root, int limit);
// Orders the children of every node: folders first, then by extension, then by name, case ignored.
void SortSiteTree(TSiteNode& root, const Locale& locale);

// The lines of the report's "SiteTree" field: depth-first, each node as level - 1 slashes and its text.
std::vector<std::string> SaveSiteTree(const TSiteNode& root);
// Replaces the nodes below the root with the stored lines. A line more than one level deeper than the
// one before throws TarnbeckError "Error reading site tree"; the nodes read before it stay.
void LoadSiteTree(TSiteNode& root, const std::vector<std::string>& lines);

// "/" followed by the texts from the root's child down to the node, joined with "/".
std::string SitePagePath(const TSiteNode& node);

// One counted page: the requested text cut before its last "?".
struct TRequestData {
  std::string Page;
  uint16_t Hash;  // StrHash16 of Page
  int32_t Count;
};

// The successful requests (below 400 with bytes sent, or 304) of every page whose text holds a ".",
// query strings ignored, in the order the pages first occur in the store.
std::vector<TRequestData> CountPageHits(const TLogAnalyzer& analyzer);
// Loads the stored lines below the root and shows each page's hit count. After a bad line the nodes
// read so far keep their counts before the error is passed on.
void RefreshSiteTree(const TLogAnalyzer& analyzer, TSiteNode& root, const std::vector<std::string>& lines);

}  // namespace tarnbeck
