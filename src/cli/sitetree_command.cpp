// tarnbeck-cli sitetree: builds a stored report's site tree from its requests, or shows the stored one,
// with the hit count of every page.

#include <algorithm>
#include <cstdio>

#include "base/error.h"
#include "base/visible_text.h"
#include "cli/command_report.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/diverse.h"
#include "core/site_tree.h"
#include "store/memo_codec.h"
#include "store/settings.h"

namespace tarnbeck::cli {
namespace {

// Two blanks per level, then the node's text and, for a counted page, its hit count.
void PrintSiteTree(const TSiteNode& root) {
  std::string text = VisibleText(root.Text) + "\n";
  ForEachSiteNode(root, [&](const TSiteNode& node, int level) {
    text.append(2 * static_cast<size_t>(level), ' ').append(VisibleText(node.Text));
    if (!node.HitText.empty()) text.append("  ").append(Trim(node.HitText));
    text += '\n';
  });
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// A message box's line breaks on a terminal.
void PrintInformation(std::string message) {
  std::replace(message.begin(), message.end(), '\r', '\n');
  std::fprintf(stderr, "%s\n", VisibleText(message, TLineBreaks::Kept).c_str());
}

}  // namespace

int SiteTreeCommand(const TCommandContext& context, std::vector<std::string> argList) {
  TArgs args(std::move(argList));
  if (args.Done()) throw UsageError("sitetree needs build or show");
  const std::string action = args.Take();
  if (action != "build" && action != "show") throw UsageError("sitetree takes build or show, not \"" + action + "\"");
  if (args.Done()) throw UsageError("sitetree " + action + " needs a report name");
  const std::string name = args.Take();
  if (!args.Done()) throw UsageError("sitetree " + action + " takes one report name");

  TCommandReport command =
      OpenForCommand(context, name, action == "show" ? TStoreAccess::ReadOnly : TStoreAccess::ReadWrite);
  TOpenedReport& opened = command.Opened;
  const TMainSettings& settings = command.Settings;
  TProgramStore& program = *command.Program;
  if (!opened.Loaded) {
    std::fprintf(stderr, "The report \"%s\" has no domain: it has no site tree.\n",
                 VisibleText(opened.Report.Name).c_str());
    return 0;
  }

  TSiteNode root(opened.Report.Domain);
  std::string storedTree = opened.Report.SiteTree;
  if (action == "build") {
    const std::string message = BuildSiteTree(*opened.Analyzer, root, settings.StopBuildTree);
    if (!message.empty()) PrintInformation(message);
    SortSiteTree(root, Locale::System());
    storedTree = WriteMemoLines(SaveSiteTree(root));
    // Loading may take long; the report is looked up again before its row is written.
    if (!program.Store().FindReport(name)) throw TarnbeckError("Can not find report \"" + name + "\"");
    TReportDefinition report = program.Store().ReadReport();
    report.SiteTree = storedTree;
    program.Store().WriteReport(report);
  } else if (storedTree.empty()) {
    std::fprintf(stderr, "No site tree is stored; tarnbeck-cli sitetree build \"%s\" builds it.\n",
                 VisibleText(name).c_str());
  }

  try {
    RefreshSiteTree(*opened.Analyzer, root, ReadMemoLines(storedTree));
  } catch (const TarnbeckError&) {
    PrintSiteTree(root);  // the nodes read before the bad line
    throw;
  }
  PrintSiteTree(root);
  return 0;
}

}  // namespace tarnbeck::cli
