#include "app/report_catalog.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "app/report_frame.h"
#include "base/error.h"
#include "core/analyze_log.h"
#include "core/reports/general_report.h"
#include "core/reports/log_data.h"
#include "core/reports/page_reports.h"
#include "core/reports/period_reports.h"
#include "core/reports/referrer_reports.h"
#include "core/reports/search_reports.h"
#include "core/reports/visitor_reports.h"

namespace tarnbeck {
namespace {

void BuildGeneralReport(TReportFrame& frame, TReportContext& context) {
  BuildGeneral(context.Analyzer, frame.Grid, context.Now);
}

// Bold item cells on screen; the written output keeps the plain shading.
void MarkGeneralHeadings(TReportFrame& frame) {
  frame.Grid.Rows().Items(0).SetCellFormat(0, kFormatBold);
  frame.Grid.Rows().Items(12).SetCellFormat(0, kFormatBold);
  frame.Grid.Rows().Items(5).SetCellFormat(0, kFormatBoldShaded);
}

void BuildDaySpanReport(TReportFrame& frame, TReportContext& context) {
  double firstDay = 0;
  double lastDay = 0;
  DaySpanRange(context.Analyzer, context.LastDaysToShow, firstDay, lastDay);
  BuildDaySpan(context.Analyzer, frame.Grid, firstDay, context.Page, lastDay);
  frame.Grid.EndUpdate();
  FeedDaySpanChart(frame.Grid, frame.Chart, frame.CaptionLine);
}

void BuildDailyAccess(TReportFrame& frame, TReportContext& context) {
  BuildDailyReport(context.Analyzer, context.LastDaysToShow, frame.Grid);
}

// The ten columns every time-period report shares, after its label column.
std::vector<TReportColumn> PeriodColumns(const char* label) {
  return {{label, 70, kVrText},           {"Hits", 50, kVrInteger},         {"Hits %", 70, kVrPercent},
          {"Users", 50, kVrInteger},      {"Users %", 70, kVrPercent},      {"Hits per User", 70, kVrNumber2},
          {"Total time", 70, kVrDuration}, {"Time per User", 70, kVrDuration}, {"Bandwidth", 70, kVrFloat},
          {"BW per User", 70, kVrFloat}};
}

// A label, then hits, users and the targets the referred visitors reached.
std::vector<TReportColumn> ReferralColumns(const char* label) {
  return {{label, 220, kVrText}, {"Hits", 50, kVrInteger}, {"Users", 50, kVrInteger}, {"Targets", 50, kVrInteger}};
}

// A label, then the count, its share and the targets reached.
std::vector<TReportColumn> SearchColumns(const char* label, int width) {
  return {{label, width, kVrText}, {"Count", 50, kVrInteger}, {"Count %", 50, kVrPercent}, {"Target", 50, kVrInteger}};
}

// Written to no output and charted nowhere: the list only.
void BuildFilteredLog(TReportFrame& frame, TReportContext& context) {
  if (context.Filter == nullptr) throw TarnbeckError("The filtered log list needs a filter.");
  BuildFilteredLogList(context.Analyzer, frame.Grid, *context.Filter);
  frame.Grid.EndUpdate();
}

template <TReferrerMode Mode>
void BuildReferrers(TReportFrame& frame, TReportContext& context) {
  BuildReferrerReport(context.Analyzer, frame.Grid, Mode, context.ExcludeSearchFromReferrers);
}

void BuildPageReferrers(TReportFrame& frame, TReportContext& context) {
  BuildPageReferring(context.Analyzer, frame.Grid, context.ExcludeSearchFromReferrers);
}

void PrepareReferralWalk(TReportContext& context) {
  ShareReferralWalk(context.Analyzer, context.ExcludeSearchFromReferrers);
}

void PrepareSearchWalk(TReportContext& context) { ShareSearchWalk(context.Analyzer); }

template <TSearchReportMode Mode>
void BuildSearches(TReportFrame& frame, TReportContext& context) {
  BuildSearchReport(context.Analyzer, frame.Grid, Mode);
}

void SetChart(TReportAction& action, TChartFeed feed, std::initializer_list<int> columns) {
  action.Chart = feed;
  std::copy(columns.begin(), columns.end(), action.ChartColumns);
}

// A label, then hits and users with their shares: the visitor share reports.
std::vector<TReportColumn> ShareColumns(const char* label, int width) {
  return {{label, width, kVrText},
          {"Hits", 50, kVrInteger},
          {"Hits %", 50, kVrPercent},
          {"Users", 50, kVrInteger},
          {"Users %", 65, kVrPercent}};
}

// Sorted by hits, users in a pie.
void SetShareReport(TReportAction& action, void (*build)(TReportFrame&, TReportContext&)) {
  action.Build = build;
  action.SortColumn = 1;
  action.Chart = TChartFeed::Pie;
  action.ChartColumns[0] = 0;
  action.ChartColumns[1] = 3;
}

template <typename Analyzer, void (*Builder)(Analyzer&, TVrTree&)>
void BuildFromStore(TReportFrame& frame, TReportContext& context) {
  Builder(context.Analyzer, frame.Grid);
}

// A report built from the store alone, sorted by one column, largest first.
void SetSortedReport(TReportAction& action, void (*build)(TReportFrame&, TReportContext&), int sortColumn) {
  action.Build = build;
  action.SortColumn = sortColumn;
}

// A time-period report: no sort, users and hits charted.
void SetPeriodReport(TReportAction& action, void (*build)(TReportFrame&, TReportContext&)) {
  action.Build = build;
  action.BuildAhead = true;
  action.Chart = TChartFeed::Series;
  action.ChartColumns[0] = 0;
  action.ChartColumns[1] = -1;
  action.ChartColumns[2] = 3;
  action.ChartColumns[3] = 1;
}

TReportAction& Named(std::vector<TReportAction>& actions, std::string_view name) {
  for (TReportAction& action : actions)
    if (name == action.Name) return action;
  throw std::logic_error("no report action " + std::string(name));
}

std::vector<TReportAction> MakeCatalog() {
  const char* kVisitors = "Visitors";
  const char* kTimePeriod = "Time period";
  const char* kReferring = "Referring";
  const char* kPages = "Pages";
  const char* kSearch = "Search Engines";
  const char* kErrors = "Errors";
  std::vector<TReportAction> actions = {
      {"actGeneral", "General", "", kTagTreeNode, false, 1, {{"Item", 200, kVrText}, {"Value", 250, kVrText}}},
      {"actLogData", "Log Data", "", kTagTreeNode, false, 9, {}},
      {"actVisitTopDomain", "Top Domains", kVisitors, kTagTreeNode, true, 7, ShareColumns("Domain", 170)},
      {"actVisitDomains", "Domains", kVisitors, kTagTreeNode, true, 8, ShareColumns("Domain", 170)},
      {"actVisitBrowser", "Browser", kVisitors, kTagTreeNode, true, 3, ShareColumns("Browser", 150)},
      {"actVisitOpSystem", "Operating System", kVisitors, kTagTreeNode, true, 4, ShareColumns("Operating System", 150)},
      {"actVisitAuthUsers", "Authenticated Users", kVisitors, kTagTreeNode, false, 5,
       {{"User Name", 150, kVrText}, {"Hits", 50, kVrInteger}, {"Accepted", 55, kVrInteger}, {"Users", 50, kVrInteger}}},
      {"actVisitPaths", "Paths", kVisitors, kTagTreeNode, false, 6, {{"Path", 400, kVrMarkup}, {"Count", 50, kVrInteger}}},
      {"actFilterLogData", "Filter Log Data", "", kTagNoNode, false, 10,
       {{"Remote Host", 100, kVrText}, {"Login", 50, kVrText}, {"User Name", 70, kVrText}, {"Date", 100, kVrDateTime},
        {"Request", 200, kVrText}, {"Status", 50, kVrInteger}, {"Bytes", 50, kVrInteger}, {"Referrer", 150, kVrText},
        {"User Agent", 150, kVrText}, {"UID", 50, kVrInteger}}},
      {"actDaySpan", "Day Span", "", kTagSiteNode, true, 2,
       {{"Date", 70, kVrDate}, {"Hits", 50, kVrInteger}, {"Users", 50, kVrInteger}, {"Failed", 50, kVrInteger},
        {"Bandwidth", 80, kVrFloat}, {"Total time", 60, kVrDuration}, {"Time/User", 60, kVrDuration},
        {"Entry page", 60, kVrInteger}, {"Exit page", 60, kVrInteger}, {"Only page", 60, kVrInteger}}},
      {"actPopularDay", "Weekday", kTimePeriod, kTagTreeNode, true, 11, PeriodColumns("Weekday")},
      {"actPopularHour", "Hour of day", kTimePeriod, kTagTreeNode, true, 12, PeriodColumns("Hour")},
      {"actTimeDay", "Daily Access", kTimePeriod, kTagTreeNode, true, 11, PeriodColumns("Date")},
      {"actTimeWeek", "Weekly Access", kTimePeriod, kTagTreeNode, true, 11, PeriodColumns("Week")},
      {"actTimeMonth", "Monthly Access", kTimePeriod, kTagTreeNode, true, 11, PeriodColumns("Month")},
      {"actRefDomains", "Domains", kReferring, kTagTreeNode, true, 16, ReferralColumns("Domain name")},
      {"actRefPages", "Pages", kReferring, kTagTreeNode, false, 17, ReferralColumns("Page")},
      {"actRefURL", "URL", kReferring, kTagTreeNode, false, 18, ReferralColumns("URL")},
      {"actRefPageReferring", "Page Referring", kReferring, kTagTreeNode, false, 19,
       {{"URL", 250, kVrText}, {"Referrer", 250, kVrText}, {"Hits", 50, kVrInteger}}},
      {"actRefTarget", "Target Referring", kReferring, kTagTreeNode, false, 20,
       {{"Target", 250, kVrText}, {"Referrer", 250, kVrText}, {"Hits", 50, kVrInteger}}},
      {"actPageTopEntry", "Top Entry", kPages, kTagTreeNode, false, 21, {{"Page", 150, kVrText}, {"Users", 50, kVrInteger}}},
      {"actPageTopExit", "Top Exit", kPages, kTagTreeNode, false, 21, {{"Page", 150, kVrText}, {"Users", 50, kVrInteger}}},
      {"actPageMostVisited", "Most Visited", kPages, kTagTreeNode, false, 21,
       {{"Page", 150, kVrText}, {"Hits", 50, kVrInteger}}},
      {"actSearchEngineEngine", "Search Engines", kSearch, kTagTreeNode, true, 22, SearchColumns("Search Engine", 150)},
      {"actSerashEnginePhraseEngine", "Phrases/Engine", kSearch, kTagTreeNode, false, 23,
       {{"Search Engine", 120, kVrText}, {"Phrase", 200, kVrText}, {"Count", 50, kVrInteger},
        {"Count %", 50, kVrPercent}, {"Target", 50, kVrInteger}}},
      {"actSearchEnginePhrase", "Phrase", kSearch, kTagTreeNode, false, 24, SearchColumns("Phrase", 200)},
      {"actSearchEngineKeyword", "Keywords", kSearch, kTagTreeNode, true, 24, SearchColumns("Keyword", 200)},
      {"actSpiders", "Spiders", kSearch, kTagTreeNode, true, 25,
       {{"Spider", 200, kVrText}, {"Hits", 50, kVrInteger}, {"Occasions", 70, kVrInteger}}},
      {"actError404", "Missing Files (404 errors)", kErrors, kTagTreeNode, false, 26,
       {{"URL", 250, kVrText}, {"Hits", 50, kVrInteger}}},
      {"actError404ref", "404 Errors Referrers", kErrors, kTagTreeNode, false, 27,
       {{"URL", 250, kVrText}, {"Referrer", 250, kVrText}, {"Hits", 50, kVrInteger}}},
      {"actError", "Other Errors", kErrors, kTagTreeNode, false, 28,
       {{"URL", 250, kVrText}, {"Code", 50, kVrInteger}, {"Hits", 50, kVrInteger}, {"Meaning", 250, kVrText}}},
      {"actBuildSiteTree", "Build Site Tree", "", kTagSiteRoot, false, 0, {}},
  };
  TReportAction& general = Named(actions, "actGeneral");
  general.Build = BuildGeneralReport;
  general.AfterFinish = MarkGeneralHeadings;
  TReportAction& daySpan = Named(actions, "actDaySpan");
  daySpan.Build = BuildDaySpanReport;
  daySpan.Chart = TChartFeed::Custom;
  daySpan.Framed = false;
  SetPeriodReport(Named(actions, "actPopularDay"), BuildFromStore<const TLogAnalyzer, BuildWeekdayReport>);
  SetPeriodReport(Named(actions, "actPopularHour"), BuildFromStore<const TLogAnalyzer, BuildHourReport>);
  SetPeriodReport(Named(actions, "actTimeDay"), BuildDailyAccess);
  SetPeriodReport(Named(actions, "actTimeWeek"), BuildFromStore<const TLogAnalyzer, BuildWeeklyReport>);
  SetPeriodReport(Named(actions, "actTimeMonth"), BuildFromStore<const TLogAnalyzer, BuildMonthlyReport>);
  SetShareReport(Named(actions, "actVisitTopDomain"), BuildFromStore<TLogAnalyzer, BuildTopDomainReport>);
  SetShareReport(Named(actions, "actVisitDomains"), BuildFromStore<const TLogAnalyzer, BuildDomainReport>);
  SetShareReport(Named(actions, "actVisitBrowser"), BuildFromStore<TLogAnalyzer, BuildBrowserReport>);
  SetShareReport(Named(actions, "actVisitOpSystem"), BuildFromStore<TLogAnalyzer, BuildOSReport>);
  SetSortedReport(Named(actions, "actVisitAuthUsers"), BuildFromStore<const TLogAnalyzer, BuildAuthUserReport>, -1);
  SetSortedReport(Named(actions, "actVisitPaths"), BuildFromStore<TLogAnalyzer, BuildPathReport>, 1);
  TReportAction& filtered = Named(actions, "actFilterLogData");
  filtered.Build = BuildFilteredLog;
  filtered.Framed = false;
  SetSortedReport(Named(actions, "actRefDomains"), BuildReferrers<kReferrerDomains>, 1);
  SetChart(Named(actions, "actRefDomains"), TChartFeed::Pie, {0, 2});
  SetSortedReport(Named(actions, "actRefPages"), BuildReferrers<kReferrerPages>, 1);
  SetChart(Named(actions, "actRefPages"), TChartFeed::Series, {0, 1, 3, 2});
  SetSortedReport(Named(actions, "actRefURL"), BuildReferrers<kReferrerUrls>, 1);
  SetChart(Named(actions, "actRefURL"), TChartFeed::Series, {0, 1, 3, 2});
  SetSortedReport(Named(actions, "actRefPageReferring"), BuildPageReferrers, 2);
  Named(actions, "actRefPageReferring").SortAfterOutput = true;
  SetSortedReport(Named(actions, "actRefTarget"), BuildFromStore<TLogAnalyzer, BuildTargetReferring>, -1);
  SetSortedReport(Named(actions, "actSearchEngineEngine"), BuildSearches<kSearchEngines>, 1);
  SetChart(Named(actions, "actSearchEngineEngine"), TChartFeed::Pie, {0, 2});
  SetSortedReport(Named(actions, "actSerashEnginePhraseEngine"), BuildSearches<kSearchPhrasesPerEngine>, 2);
  SetChart(Named(actions, "actSerashEnginePhraseEngine"), TChartFeed::Pie, {0, 2});
  SetSortedReport(Named(actions, "actSearchEnginePhrase"), BuildSearches<kSearchPhrases>, 1);
  SetChart(Named(actions, "actSearchEnginePhrase"), TChartFeed::Pie, {0, 2});
  SetSortedReport(Named(actions, "actSearchEngineKeyword"), BuildSearches<kSearchKeywords>, 1);
  SetChart(Named(actions, "actSearchEngineKeyword"), TChartFeed::Pie, {0, 2});
  SetSortedReport(Named(actions, "actSpiders"), BuildFromStore<TLogAnalyzer, BuildSpiderReport>, 1);
  SetChart(Named(actions, "actSpiders"), TChartFeed::Pie, {0, 1});
  SetSortedReport(Named(actions, "actPageTopEntry"), BuildFromStore<TLogAnalyzer, BuildTopEntryReport>, 1);
  SetSortedReport(Named(actions, "actPageTopExit"), BuildFromStore<TLogAnalyzer, BuildTopExitReport>, 1);
  SetSortedReport(Named(actions, "actPageMostVisited"), BuildFromStore<TLogAnalyzer, BuildMostVisitedReport>, 1);
  SetSortedReport(Named(actions, "actError404"), BuildFromStore<const TLogAnalyzer, Build404Report>, 1);
  SetSortedReport(Named(actions, "actError404ref"), BuildFromStore<const TLogAnalyzer, Build404ReferrerReport>, -1);
  SetSortedReport(Named(actions, "actError"), BuildFromStore<const TLogAnalyzer, BuildErrorReport>, 2);
  for (const char* name : {"actRefDomains", "actRefPages", "actRefURL"}) Named(actions, name).Prepare = PrepareReferralWalk;
  for (const char* name : {"actSearchEngineEngine", "actSerashEnginePhraseEngine", "actSearchEnginePhrase",
                           "actSearchEngineKeyword"})
    Named(actions, name).Prepare = PrepareSearchWalk;
  for (const char* name : {"actVisitTopDomain", "actVisitDomains", "actVisitBrowser", "actVisitOpSystem",
                           "actRefDomains", "actRefTarget", "actSearchEngineEngine", "actSpiders"})
    Named(actions, name).BuildAhead = true;
  return actions;
}

}  // namespace

const std::vector<TReportAction>& ReportCatalog() {
  static const std::vector<TReportAction> catalog = MakeCatalog();
  return catalog;
}

const TReportAction* FindReportAction(std::string_view name) {
  for (const TReportAction& action : ReportCatalog())
    if (name == action.Name) return &action;
  return nullptr;
}

std::vector<const TReportAction*> ExportList() {
  std::vector<const TReportAction*> list;
  for (const TReportAction& action : ReportCatalog())
    if (std::string_view(action.Name) == "actGeneral" || *action.Category != '\0') list.push_back(&action);
  return list;
}

}  // namespace tarnbeck
