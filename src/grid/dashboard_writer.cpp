/*
 * Builds the dashboard in two stages. AddReport renders each report at once into sections_ and
 * notes its anchor and title in groups_; Page then puts the head, the headline cards, the table of
 * contents made from groups_ and the finished sections around each other. Since AddReport keeps
 * only text, a grid and its chart may go away after the call. Fixed markup is added with +=,
 * whereas captions, titles and figures pass through Append, which escapes them; new text from a
 * grid has to take the same way.
 */
#include "grid/dashboard_writer.h"

#include <algorithm>
#include <cstdio>

#include "base/locale.h"
#include "base/web_address.h"
#include "grid/dashboard_style.h"
#include "grid/html_writer.h"
#include "grid/svg_chart.h"
#include "grid/vr_markup.h"

namespace tarnbeck {
namespace {

// No remote loading of any kind, no script, no plugin; the style sheet and the charts are inline.
constexpr std::string_view kContentPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'";
// Reports without a category are listed under this heading, together with those whose category has
// this very name.
constexpr std::string_view kOtherReports = "Summary";

void Append(std::string& html, std::string_view text) { AppendHtmlEscaped(html, text); }

// The caption line without the blanks it starts with.
std::string_view Title(std::string_view captionLine) {
  while (!captionLine.empty() && captionLine.front() == ' ') captionLine.remove_prefix(1);
  return captionLine;
}

// Header and body cells both ask the column, not the single cell, so a caption stands on the same
// side as its values.
bool RightAligned(const TVrColumn& column) { return column.Kind != kVrText && column.Kind != kVrMarkup; }

void AppendHead(std::string& html, const TVrColumns& columns) {
  html += "<thead><tr>";
  for (int c = 0; c < columns.Count(); ++c) {
    html += RightAligned(columns.Items(c)) ? "<th class=\"n\">" : "<th>";
    Append(html, columns.Items(c).Caption);
    html += "</th>";
  }
  html += "</tr></thead>";
}

void AppendRow(std::string& html, const TVrColumns& columns, const TVrRow& row) {
  const bool bold = row.HasChildren() || row.Heading != 0;
  html += "<tr";
  if (bold || row.Level() > 0) {
    html += " class=\"";
    if (bold) html += "h";
    // A bold row at level 1 gets the class "h l1", a plain one at level 3 gets "l2": the style
    // sheet has two indents, so deeper levels share the second. A plain top-level row gets no
    // class.
    if (row.Level() > 0) html += std::string(bold ? " l" : "l") + (row.Level() > 1 ? "2" : "1");
    html += "\"";
  }
  html += ">";
  for (int c = 0; c < columns.Count(); ++c) {
    html += RightAligned(columns.Items(c)) ? "<td class=\"n\">" : "<td>";
    AppendHtmlCell(html, row, c, THtmlDialect::Html5);
    html += "</td>";
  }
  html += "</tr>\n";
}

// The rows in display order, sub-rows after their row, up to limit.
void CollectRows(const TVrRow& row, std::vector<const TVrRow*>& rows, size_t limit) {
  // Tested for each row, sub-rows included. As a parent is added before its children, a cut list
  // never holds a sub-row without its parent.
  if (rows.size() >= limit) return;
  rows.push_back(&row);
  for (int i = 0; i < row.ChildCount(); ++i) CollectRows(row.Child(i), rows, limit);
}

size_t CountRows(const TVrRow& row) {
  size_t count = 1;
  for (int i = 0; i < row.ChildCount(); ++i) count += CountRows(row.Child(i));
  return count;
}

void AppendTable(std::string& html, const TVrTree& grid) {
  std::vector<const TVrRow*> rows;
  size_t total = 0;
  for (int i = 0; i < grid.Rows().Count(); ++i) {
    // The vector is shared by all top-level rows, so the limit holds for the whole table. The loop
    // runs on after it is reached, because the total below still has to count the remaining rows.
    CollectRows(grid.Rows().Items(i), rows, kDashboardRowLimit);
    total += CountRows(grid.Rows().Items(i));
  }
  const TVrColumns& columns = grid.Columns();
  const auto count = [&](size_t value) { return NumberText(grid.GetLocale(), static_cast<double>(value), 0); };
  // With 25 rows, 10 are shown and the summary offers 15 more. With 1200 rows, 10 are shown, 990
  // wait behind the summary, and the closing line names 1000 of 1200.
  const size_t shown = std::min<size_t>(rows.size(), kDashboardShownRows);
  html += "<div class=\"table-wrap\"><table>";
  AppendHead(html, columns);
  html += "<tbody>\n";
  for (size_t i = 0; i < shown; ++i) AppendRow(html, columns, *rows[i]);
  html += "</tbody></table></div>\n";
  if (rows.size() > shown) {
    html += "<details><summary>" + count(rows.size() - shown) + " more rows</summary><div class=\"table-wrap\"><table>";
    AppendHead(html, columns);
    html += "<tbody>\n";
    for (size_t i = shown; i < rows.size(); ++i) AppendRow(html, columns, *rows[i]);
    html += "</tbody></table></div></details>\n";
  }
  if (total > rows.size())
    html += "<p class=\"limit\">The first " + count(rows.size()) + " of " + count(total) +
            " rows: the dashboard shows at most " + count(kDashboardRowLimit) +
            " rows of each report; the HTML, RTF and Excel exports hold them all.</p>\n";
}

void AppendChart(std::string& html, const TDashboardSection& section) {
  if (section.Chart == nullptr) return;
  if (section.ChartKind == TDashboardChart::Series) {
    html += SeriesChartSvg(*section.Chart);
  } else if (section.ChartKind == TDashboardChart::Bars) {
    // Takes the raw points, not PieSlices(), so the bars contain no merged slice. The minimum
    // keeps the end iterator within a list of fewer than ten points.
    const std::vector<TChartPoint>& points = section.Chart->Series4.Points;
    html += BarChartSvg({points.begin(), points.begin() + std::min<ptrdiff_t>(std::ssize(points), kDashboardBars)});
  }
}

// wide: a figure of several words (the period), set smaller.
void AppendCard(std::string& html, std::string_view name, std::string_view figure, bool wide = false) {
  html += wide ? "<div class=\"card wide\"><span class=\"figure\">" : "<div class=\"card\"><span class=\"figure\">";
  Append(html, figure);
  html += "</span><span class=\"name\">";
  Append(html, name);
  html += "</span></div>\n";
}

}  // namespace

void TDashboardPage::AddReport(const TVrTree& grid, const std::string& captionLine, const TDashboardSection& section) {
  const std::string_view title = Title(captionLine);
  // The conditional yields a temporary string in both cases; binding it to a const reference keeps
  // it alive to the end of the method.
  const std::string& category = section.Category.empty() ? std::string(kOtherReports) : section.Category;
  auto group = std::find_if(groups_.begin(), groups_.end(), [&](const TGroup& g) { return g.Category == category; });
  // Inserting may move the vector's storage, so the iterator is taken from insert. Reports A and C
  // of one category with B of another between them are listed as A, C, then B, while the sections
  // stay in the order A, B, C.
  if (group == groups_.end()) group = groups_.insert(groups_.end(), TGroup{category, {}});
  group->Entries.push_back({section.Id, std::string(title)});

  sections_ += "<section class=\"report\" id=\"";
  // The same Id, escaped the same way, is the link target in the table of contents; the two must
  // stay equal for the link to work.
  Append(sections_, section.Id);
  sections_ += "\"><h2>";
  Append(sections_, title);
  sections_ += "</h2>\n";
  AppendChart(sections_, section);
  AppendTable(sections_, grid);
  sections_ += "</section>\n";
}

std::string TDashboardPage::Page(const TDashboardHeadline& headline) const {
  const std::string site = headline.Site.empty() ? "Web site" : headline.Site;
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  // A policy in a meta element governs only what comes after it, so it stands before the style
  // element.
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(kContentPolicy) + "\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<meta name=\"color-scheme\" content=\"light dark\">\n<title>";
  Append(html, site);
  html += " \xE2\x80\x93 statistics, ";
  Append(html, headline.Period);
  html += "</title>\n<style>";
  html += kDashboardStyle;
  html += "</style>\n</head>\n<body>\n<header><h1>";
  Append(html, site);
  html += "</h1><p class=\"period\">";
  Append(html, headline.Period);
  html += "</p></header>\n<section class=\"cards\" aria-label=\"Headline figures\">\n";
  AppendCard(html, "Hits", headline.Hits);
  AppendCard(html, "Visits", headline.Visits);
  AppendCard(html, "Data transferred", headline.Data);
  AppendCard(html, "Failed requests", headline.Failed);
  AppendCard(html, "Period", headline.Period, true);
  html += "</section>\n<nav class=\"toc\" aria-label=\"Reports\"><div>\n";
  for (const TGroup& group : groups_) {
    html += "<div><h3>";
    Append(html, group.Category);
    html += "</h3><ul>";
    for (const TEntry& entry : group.Entries) {
      html += "<li><a href=\"#";
      Append(html, entry.Id);
      html += "\">";
      Append(html, entry.Title);
      html += "</a></li>";
    }
    html += "</ul></div>\n";
  }
  html += "</div></nav>\n<main>\n";
  // Already escaped while it was built; passing it through Append would show its tags as text.
  html += sections_;
  html += "</main>\n<footer><p>Created with ";
  // Without a usable address, as with the constructor's default, the credit is plain text.
  if (IsWebAddress(creditAddress_)) {
    html += "<a href=\"";
    Append(html, creditAddress_);
    html += "\">";
    html += kHtmlCreditText;
    html += "</a>";
  } else {
    html += kHtmlCreditText;
  }
  html += "</p></footer>\n</body>\n</html>\n";
  return html;
}

}  // namespace tarnbeck
