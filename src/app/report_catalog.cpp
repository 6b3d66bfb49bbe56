#include "app/report_catalog.h"

#include "app/report_frame.h"
#include "core/analyze_log.h"
#include "core/reports/general_report.h"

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
      {"actVisitTopDomain", "Top Domains", kVisitors, kTagTreeNode, true, 7, {}},
      {"actVisitDomains", "Domains", kVisitors, kTagTreeNode, true, 8, {}},
      {"actVisitBrowser", "Browser", kVisitors, kTagTreeNode, true, 3, {}},
      {"actVisitOpSystem", "Operating System", kVisitors, kTagTreeNode, true, 4, {}},
      {"actVisitAuthUsers", "Authenticated Users", kVisitors, kTagTreeNode, false, 5, {}},
      {"actVisitPaths", "Paths", kVisitors, kTagTreeNode, false, 6, {}},
      {"actFilterLogData", "Filter Log Data", "", kTagNoNode, false, 10, {}},
      {"actDaySpan", "Day Span", "", kTagSiteNode, true, 2,
       {{"Date", 70, kVrDate}, {"Hits", 50, kVrInteger}, {"Users", 50, kVrInteger}, {"Failed", 50, kVrInteger},
        {"Bandwidth", 80, kVrFloat}, {"Total time", 60, kVrDuration}, {"Time/User", 60, kVrDuration},
        {"Entry page", 60, kVrInteger}, {"Exit page", 60, kVrInteger}, {"Only page", 60, kVrInteger}}},
      {"actPopularDay", "Weekday", kTimePeriod, kTagTreeNode, true, 11, {}},
      {"actPopularHour", "Hour of day", kTimePeriod, kTagTreeNode, true, 12, {}},
      {"actTimeDay", "Daily Access", kTimePeriod, kTagTreeNode, true, 11, {}},
      {"actTimeWeek", "Weekly Access", kTimePeriod, kTagTreeNode, true, 11, {}},
      {"actTimeMonth", "Monthly Access", kTimePeriod, kTagTreeNode, true, 11, {}},
      {"actRefDomains", "Domains", kReferring, kTagTreeNode, true, 16, {}},
      {"actRefPages", "Pages", kReferring, kTagTreeNode, false, 17, {}},
      {"actRefURL", "URL", kReferring, kTagTreeNode, false, 18, {}},
      {"actRefPageReferring", "Page Referring", kReferring, kTagTreeNode, false, 19, {}},
      {"actRefTarget", "Target Referring", kReferring, kTagTreeNode, false, 20, {}},
      {"actPageTopEntry", "Top Entry", kPages, kTagTreeNode, false, 21, {}},
      {"actPageTopExit", "Top Exit", kPages, kTagTreeNode, false, 21, {}},
      {"actPageMostVisited", "Most Visited", kPages, kTagTreeNode, false, 21, {}},
      {"actSearchEngineEngine", "Search Engines", kSearch, kTagTreeNode, true, 22, {}},
      {"actSerashEnginePhraseEngine", "Phrases/Engine", kSearch, kTagTreeNode, false, 23, {}},
      {"actSearchEnginePhrase", "Phrase", kSearch, kTagTreeNode, false, 24, {}},
      {"actSearchEngineKeyword", "Keywords", kSearch, kTagTreeNode, true, 24, {}},
      {"actSpiders", "Spiders", kSearch, kTagTreeNode, true, 25, {}},
      {"actError404", "Missing Files (404 errors)", kErrors, kTagTreeNode, false, 26, {}},
      {"actError404ref", "404 Errors Referrers", kErrors, kTagTreeNode, false, 27, {}},
      {"actError", "Other Errors", kErrors, kTagTreeNode, false, 28, {}},
      {"actBuildSiteTree", "Build Site Tree", "", kTagSiteRoot, false, 0, {}},
  };
  TReportAction& general = actions[0];
  general.Build = BuildGeneralReport;
  general.AfterFinish = MarkGeneralHeadings;
  TReportAction& daySpan = actions[9];
  daySpan.Build = BuildDaySpanReport;
  daySpan.Chart = TChartFeed::Custom;
  daySpan.Framed = false;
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
