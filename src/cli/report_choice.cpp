/*
 * Finds the catalog's reports for the names a user types. ResolveReportNames splits the value at
 * commas and ResolveOne compares each part, in lower case, with the names NamesOf builds for each
 * report. A part must fit exactly one report, except "all", which stands for many. No match throws
 * with the nearest names from Suggestions, and several matches throw with their full captions.
 * Those captions come from CategoryCaption, in a form that NamesOf accepts as well.
 */
#include "cli/report_choice.h"

#include <algorithm>
#include <cctype>

#include "cli/options.h"
#include "core/diverse.h"

namespace tarnbeck::cli {
namespace {

// How far a name may be from a known one to be offered in its place: one edit in three
// characters, at most three.
constexpr size_t kFarthestSuggestion = 3;
constexpr size_t kMostSuggestions = 3;

std::string Lower(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for a negative char, hence the step through unsigned char for bytes above
  // 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The names a report answers to, in lower case; the first is the action name.
std::vector<std::string> NamesOf(const TReportAction& action) {
  std::vector<std::string> names = {Lower(action.Name), Lower(action.Caption)};
  const std::string category = Lower(action.Category.Name);
  // Without this test a report that has no category would also answer to names such as "/browser".
  if (!category.empty()) {
    for (const char* join : {"/", " ", " - "}) names.push_back(category + join + Lower(action.Caption));
  }
  return names;
}

// Edits (insertions, deletions, changes) from one text to the other.
size_t EditDistance(const std::string& a, const std::string& b) {
  // One row of the distance table is enough: after round i, row[j] is the distance from the first
  // i characters of a to the first j of b. From "ab" to "b" the row goes from 0 1 to 1 1 to 2 1,
  // so the result is 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous round's value at j - 1, which the row itself has already overwritten by
    // the time it is needed.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Suggestions(const std::string& name) {
  // Whole division: a name of 2 characters may differ by 1 edit, one of 7 by 2, one of 30 by 3.
  const size_t farthest = std::clamp<size_t>(name.size() / 3, 1, kFarthestSuggestion);
  std::vector<std::pair<size_t, std::string>> near;
  for (const TReportAction& action : ReportCatalog()) {
    if (!action.Available()) continue;
    size_t best = std::string::npos;
    for (const std::string& known : NamesOf(action)) best = std::min(best, EditDistance(name, known));
    // Also a name that starts like a known one ("referring/dom").
    for (const std::string& known : NamesOf(action))
      if (name.size() >= 4 && known.rfind(name, 0) == 0) best = 0;
    // A name that begins a known one has distance 0 here and so sorts before the misspellings.
    if (best <= farthest) near.emplace_back(best, CategoryCaption(action));
  }
  // Stable, so that equally near names stay in catalog order.
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (near.empty()) return "";
  std::string text = "; did you mean ";
  for (size_t i = 0; i < near.size() && i < kMostSuggestions; ++i)
    text += (i > 0 ? ", \"" : "\"") + near[i].second + "\"";
  return text + "?";
}

std::vector<const TReportAction*> ResolveOne(const std::string& given) {
  const std::string name = Lower(Trim(given));
  if (name == "all") {
    std::vector<const TReportAction*> all;
    // Reports that are not available are skipped for "all" but returned when named, so the caller
    // has to check Available().
    for (const TReportAction* action : ExportList())
      if (action->Available()) all.push_back(action);
    return all;
  }
  std::vector<const TReportAction*> found;
  for (const TReportAction& action : ReportCatalog()) {
    const std::vector<std::string> names = NamesOf(action);
    // A report is added once however many of its names fit, so more than one entry means different
    // reports.
    if (std::find(names.begin(), names.end(), name) != names.end()) found.push_back(&action);
  }
  if (found.empty())
    throw UsageError("unknown report \"" + given + "\"" + Suggestions(name) +
                     " (tarnbeck-cli catalog lists the names)");
  if (found.size() > 1) {
    std::string choices;
    for (const TReportAction* action : found)
      choices += (choices.empty() ? "\"" : ", \"") + CategoryCaption(*action) + "\"";
    throw UsageError("\"" + given + "\" names more than one report: " + choices);
  }
  return found;
}

}  // namespace

std::string CategoryCaption(const TReportAction& action) {
  const std::string category = action.Category.Name;
  return category.empty() ? action.Caption : category + "/" + action.Caption;
}

std::vector<const TReportAction*> ResolveReportNames(const std::string& value) {
  std::vector<const TReportAction*> reports;
  for (const std::string& name : SplitList(value, ',')) {
    const std::vector<const TReportAction*> named = ResolveOne(name);
    // The order given is kept and repeats are not removed: a name given twice yields its report
    // twice.
    reports.insert(reports.end(), named.begin(), named.end());
  }
  if (reports.empty()) throw UsageError("--report needs a report name");
  return reports;
}

}  // namespace tarnbeck::cli
