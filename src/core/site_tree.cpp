/*
 * Turns requested URLs into a tree of path segments, sorts it, writes it out as indented lines and
 * reads it back, and puts hit counts on its nodes. BuildSiteTree grows the tree from the request
 * store; SaveSiteTree and LoadSiteTree carry it through text, one line per node. RefreshSiteTree
 * counts the pages, loads the lines and then matches the two by page path, so counts can be set
 * only once the nodes are in place. Walks over whole trees keep a list of pending nodes instead of
 * recursing.
 */
#include "core/site_tree.h"

#include <algorithm>
#include <unordered_map>

#include "base/error.h"
#include "core/hash_string_list.h"

namespace tarnbeck {
namespace {

constexpr int kNoExtensionImage = 8;
constexpr int kOtherImage = 6;
constexpr size_t kMaxPathChars = 1023;
constexpr const char* kStatusMissing = "Request status is missing.\rBuilding site tree assuming all requests is OK.";

// Changes only a to z, so the result does not depend on the C locale and bytes of multi-byte
// characters pass through unchanged.
std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Visits every node below the root with its level, depth first, a node before its children. Without
// recursion: a stored tree may be deeper than the call stack allows.
template <class Node, class Visit>
void ForEachBelow(Node& root, Visit visit) {
  std::vector<std::pair<Node*, int>> pending;
  const auto pushChildren = [&](Node& node, int level) {
    const auto& children = node.Children();
    // Pushed last to first, because the list is popped from its back: the first child is then
    // visited first, with all its descendants, before its next sibling.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.emplace_back(child->get(), level + 1);
  };
  pushChildren(root, 0);
  while (!pending.empty()) {
    // Copied out rather than referenced, since pushChildren may reallocate pending.
    const auto [node, level] = pending.back();
    pending.pop_back();
    visit(*node, level);
    pushChildren(*node, level);
  }
}

// A build starts from an empty tree, so every child is made by it and can be found by parent and text
// without walking long sibling lists.
struct TChildKey {
  const TSiteNode* Parent;
  // A view into the child's own Text when stored in the index, so a node's Text must not change
  // and the node must not be deleted while the index is in use.
  std::string_view Text;
  bool operator==(const TChildKey&) const = default;
};

struct TChildKeyHash {
  size_t operator()(const TChildKey& key) const {
    return std::hash<std::string_view>{}(key.Text) * 31 + std::hash<const void*>{}(key.Parent);
  }
};

using TChildIndex = std::unordered_map<TChildKey, TSiteNode*, TChildKeyHash>;

// The segments of a requested text: its first character (the leading "/") dropped, at most 1023
// characters after it, split at every "/"; a final "/" ends the last segment without starting one.
void SplitSegments(std::string_view url, std::vector<std::string_view>& segments) {
  segments.clear();
  if (url.empty()) return;
  const std::string_view text = url.substr(1, kMaxPathChars);
  size_t start = 0;
  while (start < text.size()) {
    // Without a further "/" the segment runs to the end of the text, and start then passes the end
    // and stops the loop. Empty segments inside are kept: "/docs//a.htm/" gives "docs", "" and
    // "a.htm".
    const size_t end = std::min(text.find('/', start), text.size());
    segments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Adds the first node missing along the path; a path leading out of its folder adds nothing.
void AddFirstMissingNode(TSiteNode& root, TChildIndex& index, const std::vector<std::string_view>& segments) {
  if (std::find(segments.begin(), segments.end(), "..") != segments.end()) return;
  TSiteNode* node = &root;
  // Follows the segments for as long as nodes exist and stops after adding one. Requests for
  // "/docs/a/b.htm" on an empty tree thus add "docs" the first time, "a" the second and "b.htm"
  // the third; a fourth changes nothing.
  for (const std::string_view segment : segments) {
    const auto found = index.find({node, segment});
    if (found == index.end()) {
      TSiteNode& child = node->AddChild(std::string(segment), SiteImageIndex(segment));
      index.emplace(TChildKey{node, child.Text}, &child);
      return;
    }
    node = found->second;
  }
}

// Sort keys worked out once per node instead of at each comparison. The key owns its node during
// the sort, so the exact text stays at hand for the last tie-break.
struct TSiblingKey {
  std::string Extension;  // from the last "." on, lower-cased; empty for a folder
  std::string Name;       // lower-cased
  std::unique_ptr<TSiteNode> Node;
};

TSiblingKey SiblingKey(std::unique_ptr<TSiteNode> node) {
  const size_t dot = node->Text.rfind('.');
  std::string extension =
      dot == std::string::npos ? std::string() : LowerAscii(std::string_view(node->Text).substr(dot));
  // Braced initializers are evaluated left to right, so the name is read from node before node is
  // moved away.
  return {std::move(extension), LowerAscii(node->Text), std::move(node)};
}

// Siblings whose extensions differ only in case would be equal by extension yet ordered by name
// against a third; the name and then the exact text break such ties so the order stays strict.
bool SiblingBefore(const TSiblingKey& a, const TSiblingKey& b, const TextCollator& collator) {
  if (const int order = collator.Compare(a.Extension, b.Extension); order != 0) return order < 0;
  if (const int order = collator.Compare(a.Name, b.Name); order != 0) return order < 0;
  return a.Node->Text < b.Node->Text;
}

// Cuts at the last "?", so "/a.cgi?x?y" becomes "/a.cgi?x".
std::string_view PageOf(std::string_view url) {
  const size_t query = url.rfind('?');
  return query == std::string_view::npos ? url : url.substr(0, query);
}

void ShowPageHits(TSiteNode& root, const std::vector<TRequestData>& pages) {
  // Points into pages, which must stay unchanged during the walk. Several pages may share a 16-bit
  // hash, hence the multimap and the comparison of the full path below.
  std::unordered_multimap<uint16_t, const TRequestData*> byHash;
  for (const TRequestData& page : pages) byHash.emplace(page.Hash, &page);
  ForEachBelow(root, [&](TSiteNode& node, int) {
    // Cleared first, so that a node without a counted page shows nothing instead of an earlier
    // count.
    node.HitText.clear();
    const std::string path = SitePagePath(node);
    for (auto [match, last] = byHash.equal_range(StrHash16(path)); match != last; ++match) {
      if (match->second->Page != path) continue;
      node.HitText = std::to_string(match->second->Count) + " ";
      break;
    }
  });
}

}  // namespace

TSiteNode::~TSiteNode() { DeleteChildren(); }

// The returned reference stays valid when more children are added: growth of children_ moves the
// owning pointers, not the nodes.
TSiteNode& TSiteNode::AddChild(std::string text, int imageIndex) {
  auto child = std::make_unique<TSiteNode>(std::move(text), imageIndex);
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

void TSiteNode::DeleteChildren() {
  // Taken apart level by level rather than by nested destructors, for the same reason as ForEachBelow.
  std::vector<std::unique_ptr<TSiteNode>> pending = std::move(children_);
  children_.clear();
  while (!pending.empty()) {
    std::unique_ptr<TSiteNode> node = std::move(pending.back());
    pending.pop_back();
    for (std::unique_ptr<TSiteNode>& child : node->children_) pending.push_back(std::move(child));
    // The node dies at the end of this pass; with no children left, its destructor has nothing to
    // descend into.
    node->children_.clear();
  }
}

void ForEachSiteNode(const TSiteNode& root, const std::function<void(const TSiteNode& node, int level)>& visit) {
  ForEachBelow(root, visit);
}

// The case of the extension is ignored: "a.Html" gives 3. Without a dot, or with nothing after the
// last one, the result is 8; an extension absent from the table, as in "a.css", gives 6.
int SiteImageIndex(std::string_view text) {
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == text.size()) return kNoExtensionImage;
  static constexpr struct {
    std::string_view Extension;
    int Image;
  } kImages[] = {{"CGI", 1}, {"PL", 1},  {"EXE", 2}, {"HTM", 3},  {"HTML", 3}, {"ASP", 3},
                 {"BMP", 4}, {"GIF", 4}, {"TIF", 4}, {"TIFF", 4}, {"JPG", 4},  {"JPEG", 4},
                 {"PNG", 4}, {"TXT", 5}, {"ZIP", 7}, {"GZ", 7},   {"WAV", 10}, {"PDF", 12}};
  const std::string extension = UpperAscii(text.substr(dot + 1));
  for (const auto& entry : kImages)
    if (entry.Extension == extension) return entry.Image;
  return kOtherImage;
}

std::string BuildSiteTree(const TLogAnalyzer& analyzer, TSiteNode& root, int limit) {
  root.DeleteChildren();
  TChildIndex index;
  std::vector<std::string_view> segments;
  // Goes from the newest request back and stops once limit falls below 0, so a limit of 0 still
  // takes one request. Accepted requests use up the limit even when they add no node, as with a
  // path already complete or one holding "..".
  const auto walk = [&](const auto& used) {
    for (int32_t i = analyzer.RequestCount - 1; i >= 0 && limit >= 0; --i) {
      const TLogRequest& request = analyzer.Requests[static_cast<size_t>(i)];
      if (!used(request.Status)) continue;
      SplitSegments(analyzer.UrlPool.Get(request.Url), segments);
      AddFirstMissingNode(root, index, segments);
      --limit;
    }
  };
  bool anySuccess = false;
  bool anyMissing = false;
  // The test also notes which statuses it met, which decides below whether a second walk is
  // needed.
  walk([&](uint16_t status) {
    anyMissing = anyMissing || status == 0;
    anySuccess = anySuccess || status == 200 || status == 302;
    return status == 200 || status == 302;
  });
  if (anySuccess || !anyMissing) return "";
  // Reached only if the first walk accepted nothing, so limit still has its full value and the
  // tree is still empty.
  walk([](uint16_t status) { return status == 0; });
  return kStatusMissing;
}

void SortSiteTree(TSiteNode& root, const Locale& locale) {
  const TextCollator collator(locale);
  std::vector<TSiteNode*> pending{&root};
  while (!pending.empty()) {
    std::vector<std::unique_ptr<TSiteNode>>& children = pending.back()->children_;
    pending.pop_back();
    std::vector<TSiblingKey> keys;
    keys.reserve(children.size());
    // Moves every child out and leaves null pointers in children; the loop after the sort refills
    // the same slots, so the vector keeps its size throughout.
    for (std::unique_ptr<TSiteNode>& child : children) keys.push_back(SiblingKey(std::move(child)));
    std::sort(keys.begin(), keys.end(),
              [&](const TSiblingKey& a, const TSiblingKey& b) { return SiblingBefore(a, b, collator); });
    for (size_t i = 0; i < keys.size(); ++i) {
      children[i] = std::move(keys[i].Node);
      pending.push_back(children[i].get());
    }
  }
}

std::vector<std::string> SaveSiteTree(const TSiteNode& root) {
  std::vector<std::string> lines;
  ForEachBelow(root, [&](const TSiteNode& node, int level) {
    // Levels start at 1 below the root, so the slash count cannot go negative. A page "a.htm"
    // inside "docs" gives the lines "docs" and "/a.htm".
    lines.push_back(std::string(static_cast<size_t>(level - 1), '/') + node.Text);
  });
  return lines;
}

void LoadSiteTree(TSiteNode& root, const std::vector<std::string>& lines) {
  root.DeleteChildren();
  TSiteNode* previous = nullptr;
  size_t previousLevel = 0;
  for (const std::string& line : lines) {
    // Leading blanks count as levels just as slashes do. A line of nothing else has no match, and
    // its length is taken instead, giving a node with empty text.
    const size_t indent = std::min(line.find_first_not_of(" /"), line.size());
    const size_t depth = indent + 1;
    TSiteNode* parent = &root;
    if (previous != nullptr) {
      if (depth > previousLevel + 1) throw TarnbeckError("Error reading site tree");
      parent = previous;
      // Climbs from the previous node to the new one's parent. From level 3 to depth 2 it takes
      // two steps, ending at level 1; for a depth one below the previous node it takes none. As
      // depth is at least 1, the unsigned level cannot wrap.
      for (size_t level = previousLevel; level >= depth; --level) parent = parent->Parent();
    }
    std::string text = line.substr(indent);
    const int image = SiteImageIndex(text);
    previous = &parent->AddChild(std::move(text), image);
    // The first line goes under the root whatever its indent, so its level is 1 and not its depth;
    // later lines are measured from that.
    previousLevel = parent == &root ? 1 : depth;
  }
}

std::string SitePagePath(const TSiteNode& node) {
  std::vector<const std::string*> texts;
  // Stops at the node without a parent, so the root's text stays out of the path and the root
  // itself gives "/".
  for (const TSiteNode* step = &node; step->Parent() != nullptr; step = step->Parent()) texts.push_back(&step->Text);
  std::string path = "/";
  for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
    if (text != texts.rbegin()) path += '/';
    path += **text;
  }
  return path;
}

std::vector<TRequestData> CountPageHits(const TLogAnalyzer& analyzer) {
  constexpr int64_t kUnseen = -1;
  constexpr int64_t kNotCounted = -2;
  std::vector<TRequestData> pages;
  // Each pool text is classified once; requests mostly repeat texts already seen.
  std::vector<int64_t> slotOfUrl(analyzer.UrlPool.DenseCount(), kUnseen);
  // The keys view the pool's texts, not the strings in pages, whose short texts would move when
  // that vector grows.
  std::unordered_map<std::string_view, int64_t> slotOfPage;
  for (int32_t i = 0; i < analyzer.RequestCount; ++i) {
    const TLogRequest& request = analyzer.Requests[static_cast<size_t>(i)];
    if (!((request.Status < 400 && request.Bytes > 0) || request.Status == 304)) continue;
    int64_t& slot = slotOfUrl[analyzer.UrlPool.DenseId(request.Url)];
    if (slot == kUnseen) {
      const std::string_view url = analyzer.UrlPool.Get(request.Url);
      if (url.find('.') == std::string_view::npos) {
        slot = kNotCounted;
      } else {
        const std::string_view page = PageOf(url);
        const auto [found, added] = slotOfPage.emplace(page, static_cast<int64_t>(pages.size()));
        if (added) pages.push_back({std::string(page), StrHash16(page), 0});
        slot = found->second;
      }
    }
    if (slot != kNotCounted) ++pages[static_cast<size_t>(slot)].Count;
  }
  return pages;
}

void RefreshSiteTree(const TLogAnalyzer& analyzer, TSiteNode& root, const std::vector<std::string>& lines) {
  // Counted before the tree is touched, so the same counts serve both the full tree and one cut
  // short by a bad line.
  const std::vector<TRequestData> pages = CountPageHits(analyzer);
  root.ImageIndex = kSiteRootImage;
  try {
    LoadSiteTree(root, lines);
  } catch (const TarnbeckError&) {
    ShowPageHits(root, pages);
    throw;
  }
  ShowPageHits(root, pages);
}

}  // namespace tarnbeck
