/*
 * Holds the catalogue of reports as one table of entries, each with its name and caption and, for
 * most, the columns, the builder and the chart that go with it. The builders here are thin
 * adapters: they bring the core report functions, whose signatures differ, to one form that takes
 * the frame, the analyzer and the context, and they fill frame.Grid. ReportCatalog makes the table
 * once, and FindReportAction and ExportList hand out pointers into it. Column lists, sort columns
 * and chart columns refer to each other by position, so they have to change together.
 */
#include "app/report_catalog.h"

#include "app/report_frame.h"
#include "base/error.h"
#include "base/locale.h"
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

constexpr TReportCategory kVisitors{"Visitors", 1};
constexpr TReportCategory kTimePeriod{"Time period", 2};
constexpr TReportCategory kReferring{"Referring", 3};
constexpr TReportCategory kPages{"Pages", 4};
constexpr TReportCategory kSearch{"Search Engines", 5};
constexpr TReportCategory kErrors{"Errors", 6};
// ReportCategories returns the categories in this order, which is also the order of their numbers.
// A new category has to be added here as well as above: a catalogue entry could use it without
// that, but a caller going through ReportCategories would not meet it.
constexpr TReportCategory kCategories[] = {kVisitors, kTimePeriod, kReferring, kPages, kSearch, kErrors};

// The arguments are column positions in the report's grid, stored in the fixed order label,
// failed, users, hits. A report without such a column passes -1, as kPeriodChart does for failed,
// since the time-period columns count no failures.
constexpr TReportChart SeriesChart(int label, int failed, int users, int hits) {
  return {TChartFeed::Series, {label, failed, users, hits}};
}
// A pie needs two columns, the label and the value that sizes the slices, so the last two of the
// four places are filled with -1.
constexpr TReportChart PieChart(int label, int value) { return {TChartFeed::Pie, {label, value, -1, -1}}; }
// Every time-period report charts users and hits.
constexpr TReportChart kPeriodChart = SeriesChart(kPeriodLabel, -1, kPeriodUsers, kPeriodHits);
// Every share report charts its users in a pie.
constexpr TReportChart kShareChart = PieChart(kShareLabel, kShareUsers);

// A builder that needs nothing but the store and the tables.
template <void (*Builder)(const TLogAnalyzer&, TVrTree&)>
void BuildFromStore(TReportFrame& frame, const TLogAnalyzer& analyzer, const TReportContext&) {
  // The core function is a template argument, so every use makes a separate function that fits an
  // entry's Build: BuildFromStore<BuildHourReport> calls BuildHourReport with the analyzer and the
  // grid and drops the context. A core function that needs a setting from the context cannot go
  // through here and gets an adapter of its own, as BuildGeneralReport does for the time.
  Builder(analyzer, frame.Grid);
}

// A calendar report's caption says so when the far dates of a log left earlier days out.
template <int (*Builder)(const TLogAnalyzer&, TVrTree&)>
void BuildCalendarReport(TReportFrame& frame, const TLogAnalyzer& analyzer, const TReportContext&) {
  // Besides filling the grid, the core function returns how many days it left out; 0 means the
  // calendar is complete and the caption stays as it is.
  const int leftOutDays = Builder(analyzer, frame.Grid);
  // The note is appended, so the caption line has to be set before the builder runs; setting it
  // afterwards would lose the note. The grid's own locale is used, which keeps the note in the
  // same format as the cells.
  if (leftOutDays > 0) frame.CaptionLine += CalendarCutNote(frame.Grid.GetLocale(), leftOutDays);
}

void BuildGeneralReport(TReportFrame& frame, const TLogAnalyzer& analyzer, const TReportContext& context) {
  // The time comes from the context and is not read from the clock here, so the caller decides
  // which moment the report counts as now.
  BuildGeneral(analyzer, frame.Grid, context.Now);
}

// Bold heading items on screen, shaded still where the row is; the written output keeps the plain
// shading.
void MarkGeneralHeadings(TReportFrame& frame) {
  TVrRows& rows = frame.Grid.Rows();
  for (int i = 0; i < rows.Count(); ++i) {
    TVrRow& row = rows.Items(i);
    // Heading is 0 for an ordinary item row, which keeps its format.
    if (row.Heading == 0) continue;
    // The present format is read before it is replaced, so that a shaded row becomes bold and
    // shaded and a plain one just bold. This makes the step fit for one run on a finished grid: a
    // second run would find kFormatBoldShaded, which is not kFormatShaded, and would take the
    // shading away.
    const bool shaded = row.GetCellFormat(kGeneralItem) == kFormatShaded;
    row.SetCellFormat(kGeneralItem, shaded ? kFormatBoldShaded : kFormatBold);
  }
}

void BuildDaySpanReport(TReportFrame& frame, const TLogAnalyzer& analyzer, const TReportContext& context) {
  double firstDay = 0;
  double lastDay = 0;
  // Fills firstDay and lastDay, passed by reference, from the number of days the context asks for.
  // The zeros above are only starting values.
  DaySpanRange(analyzer, context.LastDaysToShow, firstDay, lastDay);
  // Mind the order of the arguments: the page stands between the first and the last day.
  BuildDaySpan(analyzer, frame.Grid, firstDay, context.Page, lastDay);
  // The update is ended here, before the chart is fed from the grid. The Day Span and Filter Log
  // Data entries are the two marked Framed = false, and their builders are also the two that call
  // EndUpdate themselves; a new builder should follow the same pairing.
  frame.Grid.EndUpdate();
  // The entry's chart feed is Custom, with no column positions given, so the builder feeds the
  // chart itself. The caption line is passed along with it.
  FeedDaySpanChart(frame.Grid, frame.Chart, frame.CaptionLine);
}

// Written to no output and charted nowhere: the list only.
void BuildFilteredLog(TReportFrame& frame, const TLogAnalyzer& analyzer, const TReportContext& context) {
  // The context holds the filter as a pointer that may be null. It is tested before the grid is
  // touched, because the next call dereferences it.
  if (context.Filter == nullptr) throw TarnbeckError("The filtered log list needs a filter.");
  // The result counts the matching log rows, which can be more than the rows put into the grid, as
  // the list is limited by MaxFilterRows.
  const size_t matched = BuildFilteredLogList(analyzer, frame.Grid, *context.Filter);
  const size_t listed = static_cast<size_t>(frame.Grid.Rows().Count());
  // The note appears only when rows are missing from the list. With a limit of 1000 and 2500
  // matches it says that the list stops at 1000 rows and that 1000 of 2500 are shown, with the
  // digits grouped as the locale wants; with exactly 1000 matches there is no note.
  if (matched > listed) {
    const Locale& locale = frame.Grid.GetLocale();
    frame.Note = "The list stops at " + NumberText(locale, analyzer.MaxFilterRows, 0) +
                 " rows: " + NumberText(locale, static_cast<double>(listed), 0) + " of " +
                 NumberText(locale, static_cast<double>(matched), 0) + " matching rows shown.";
  }
  frame.Grid.EndUpdate();
}

template <TReferrerMode Mode>
void BuildReferrers(TReportFrame& frame, const TLogAnalyzer& analyzer, const TReportContext& context) {
  // Mode is fixed by the catalogue entry, so the Domains, Pages and URL reports share this one
  // function and differ in the template argument. The user's choice to leave search engines out
  // comes from the context at run time.
  BuildReferrerReport(analyzer, frame.Grid, Mode, context.ExcludeSearchFromReferrers);
}

void BuildPageReferrers(TReportFrame& frame, const TLogAnalyzer& analyzer, const TReportContext& context) {
  // Takes the same exclusion setting as BuildReferrers, but its catalogue entry names no Prepare
  // step.
  BuildPageReferring(analyzer, frame.Grid, context.ExcludeSearchFromReferrers);
}

void PrepareReferralWalk(const TLogAnalyzer& analyzer, const TReportContext& context) {
  // Passes the same exclusion setting as BuildReferrers. The two have to agree, or the shared walk
  // would be made for another choice of referrers than the reports that follow it.
  ShareReferralWalk(analyzer, context.ExcludeSearchFromReferrers);
}

// The Prepare step of the four reports made by BuildSearches. It needs no setting, so the context
// is left unnamed; the parameter is there to fit the same signature as PrepareReferralWalk.
void PrepareSearchWalk(const TLogAnalyzer& analyzer, const TReportContext&) { ShareSearchWalk(analyzer); }

template <TSearchReportMode Mode>
void BuildSearches(TReportFrame& frame, const TLogAnalyzer& analyzer, const TReportContext&) {
  // One function serves engines, phrases per engine, phrases and keywords. The phrases per engine
  // have a column more than the others, which is why that entry lists its own columns and sorts by
  // kPhraseEngineCount where the others use kSearchCount.
  BuildSearchReport(analyzer, frame.Grid, Mode);
}

// The ten columns every time-period report shares, after its label column.
std::vector<TReportColumn> PeriodColumns(const char* label) {
  // Each column is a title, a width and the kind of value it shows. Five reports use this list and
  // differ in the first title only. kPeriodChart names the label, users and hits by position, so a
  // column inserted or moved here has to be matched in the kPeriod constants.
  return {{label, 70, kVrText},
          {"Hits", 50, kVrInteger},
          {"Hits %", 70, kVrPercent},
          {"Users", 50, kVrInteger},
          {"Users %", 70, kVrPercent},
          {"Hits per User", 70, kVrNumber2},
          {"Total time", 70, kVrDuration},
          {"Time per User", 70, kVrDuration},
          {"Bandwidth", 70, kVrFloat},
          {"BW per User", 70, kVrFloat}};
}

// A label, then hits and users with their shares: the visitor share reports.
std::vector<TReportColumn> ShareColumns(const char* label, int width) {
  // Serves Top Domains, Domains, Browser and Operating System, which also share kShareHits as sort
  // column and kShareChart as chart. Both depend on this order of columns; the width applies to
  // the label column alone.
  return {{label, width, kVrText},
          {"Hits", 50, kVrInteger},
          {"Hits %", 50, kVrPercent},
          {"Users", 50, kVrInteger},
          {"Users %", 65, kVrPercent}};
}

// A label, then hits, users and the targets the referred visitors reached.
std::vector<TReportColumn> ReferralColumns(const char* label) {
  // Used by the three reports that BuildReferrers fills, so one change here reaches them together
  // with their kReferralHits sort and their charts.
  return {{label, 220, kVrText}, {"Hits", 50, kVrInteger}, {"Users", 50, kVrInteger}, {"Targets", 50, kVrInteger}};
}

// A group row per page or target, a sub-row per referrer.
std::vector<TReportColumn> ReferringColumns(const char* group) {
  // Used by Page Referring and Target Referring. The group title is a parameter because the first
  // groups by URL and the second by target.
  return {{group, 250, kVrText}, {"Referrer", 250, kVrText}, {"Hits", 50, kVrInteger}};
}

// A label, then the count, its share and the targets reached.
std::vector<TReportColumn> SearchColumns(const char* label, int width) {
  // Used by the engine, phrase and keyword reports, which sort by kSearchCount and draw their pie
  // from kSearchCountPercent; the count and its share therefore have to keep their places.
  return {{label, width, kVrText}, {"Count", 50, kVrInteger}, {"Count %", 50, kVrPercent}, {"Target", 50, kVrInteger}};
}

// A page and how often it was counted.
std::vector<TReportColumn> PageColumns(const char* count) { return {{"Page", 150, kVrText}, {count, 50, kVrInteger}}; }

// Name is the key FindReportAction compares letter by letter, so it must be unique and a changed
// letter breaks callers that look it up. ReportCode is no key: Weekday and the daily, weekly and
// monthly reports have 11, the three page reports 21, Phrase and Keywords 24. The order of the
// entries is the order in which callers and ExportList see them.
std::vector<TReportAction> MakeCatalog() {
  // Designated initializers must follow the order in which TReportAction declares its fields, and
  // a field left out takes its default. Log Data and Build Site Tree give neither Columns nor
  // Build, so code that goes through the catalogue cannot count on a builder being set by every
  // entry.
  return {
      {.Name = "actGeneral",
       .Caption = "General",
       .Icon = "document-properties",
       .ReportCode = 1,
       .Columns = {{"Item", 200, kVrText}, {"Value", 250, kVrText}},
       .Build = BuildGeneralReport,
       .AfterFinish = MarkGeneralHeadings},
      {.Name = "actLogData", .Caption = "Log Data", .Icon = "text-x-generic", .ReportCode = 9},
      {.Name = "actVisitTopDomain",
       .Caption = "Top Domains",
       .Category = kVisitors,
       .Icon = "preferences-desktop-locale",
       .Graph = true,
       .ReportCode = 7,
       .Columns = ShareColumns("Domain", 170),
       .Build = BuildFromStore<BuildTopDomainReport>,
       .Tables = kTopDomainTable,
       .SortColumn = kShareHits,
       .Chart = kShareChart,
       .BuildAhead = true},
      {.Name = "actVisitDomains",
       .Caption = "Domains",
       .Category = kVisitors,
       .Icon = "network-workgroup",
       .Graph = true,
       .ReportCode = 8,
       .Columns = ShareColumns("Domain", 170),
       .Build = BuildFromStore<BuildDomainReport>,
       .SortColumn = kShareHits,
       .Chart = kShareChart,
       .BuildAhead = true},
      {.Name = "actVisitBrowser",
       .Caption = "Browser",
       .Category = kVisitors,
       .Icon = "applications-internet",
       .Graph = true,
       .ReportCode = 3,
       .Columns = ShareColumns("Browser", 150),
       .Build = BuildFromStore<BuildBrowserReport>,
       .Tables = kUserAgentTable,
       .SortColumn = kShareHits,
       .Chart = kShareChart,
       .BuildAhead = true},
      {.Name = "actVisitOpSystem",
       .Caption = "Operating System",
       .Category = kVisitors,
       .Icon = "computer",
       .Graph = true,
       .ReportCode = 4,
       .Columns = ShareColumns("Operating System", 150),
       .Build = BuildFromStore<BuildOSReport>,
       .Tables = kOperatingSystemTable,
       .SortColumn = kShareHits,
       .Chart = kShareChart,
       .BuildAhead = true},
      {.Name = "actVisitAuthUsers",
       .Caption = "Authenticated Users",
       .Category = kVisitors,
       .Icon = "dialog-password",
       .ReportCode = 5,
       .Columns = {{"User Name", 150, kVrText},
                   {"Hits", 50, kVrInteger},
                   {"Accepted", 55, kVrInteger},
                   {"Users", 50, kVrInteger}},
       .Build = BuildFromStore<BuildAuthUserReport>},
      {.Name = "actVisitPaths",
       .Caption = "Paths",
       .Category = kVisitors,
       .Icon = "go-jump",
       .ReportCode = 6,
       .Columns = {{"Path", 400, kVrMarkup}, {"Count", 50, kVrInteger}},
       .Build = BuildFromStore<BuildPathReport>,
       .Tables = kWebPageExtTable,
       .SortColumn = kPathCount},
      {.Name = "actFilterLogData",
       .Caption = "Filter Log Data",
       .Tag = kTagNoNode,
       .Icon = "edit-find",
       .ReportCode = 10,
       .Columns = {{"Remote Host", 100, kVrText},
                   {"Login", 50, kVrText},
                   {"User Name", 70, kVrText},
                   {"Date", 100, kVrDateTime},
                   {"Request", 200, kVrText},
                   {"Status", 50, kVrInteger},
                   {"Bytes", 50, kVrInteger},
                   {"Referrer", 150, kVrText},
                   {"User Agent", 150, kVrText},
                   {"UID", 50, kVrInteger}},
       .Build = BuildFilteredLog,
       .Framed = false},
      {.Name = "actDaySpan",
       .Caption = "Day Span",
       .Tag = kTagSiteNode,
       .Icon = "x-office-calendar",
       .Graph = true,
       .ReportCode = 2,
       .Columns = {{"Date", 70, kVrDate},
                   {"Hits", 50, kVrInteger},
                   {"Users", 50, kVrInteger},
                   {"Failed", 50, kVrInteger},
                   {"Bandwidth", 80, kVrFloat},
                   {"Total time", 60, kVrDuration},
                   {"Time/User", 60, kVrDuration},
                   {"Entry page", 60, kVrInteger},
                   {"Exit page", 60, kVrInteger},
                   {"Only page", 60, kVrInteger}},
       .Build = BuildDaySpanReport,
       .Chart = {TChartFeed::Custom},
       .Framed = false},
      {.Name = "actPopularDay",
       .Caption = "Weekday",
       .Category = kTimePeriod,
       .Icon = "x-office-calendar",
       .Graph = true,
       .ReportCode = 11,
       .Columns = PeriodColumns("Weekday"),
       .Build = BuildFromStore<BuildWeekdayReport>,
       .Chart = kPeriodChart,
       .BuildAhead = true},
      {.Name = "actPopularHour",
       .Caption = "Hour of day",
       .Category = kTimePeriod,
       .Icon = "x-office-calendar",
       .Graph = true,
       .ReportCode = 12,
       .Columns = PeriodColumns("Hour"),
       .Build = BuildFromStore<BuildHourReport>,
       .Chart = kPeriodChart,
       .BuildAhead = true},
      {.Name = "actTimeDay",
       .Caption = "Daily Access",
       .Category = kTimePeriod,
       .Icon = "x-office-calendar",
       .Graph = true,
       .ReportCode = 11,
       .Columns = PeriodColumns("Date"),
       .Build = BuildCalendarReport<BuildDailyReport>,
       .Chart = kPeriodChart,
       .BuildAhead = true},
      {.Name = "actTimeWeek",
       .Caption = "Weekly Access",
       .Category = kTimePeriod,
       .Icon = "x-office-calendar",
       .Graph = true,
       .ReportCode = 11,
       .Columns = PeriodColumns("Week"),
       .Build = BuildCalendarReport<BuildWeeklyReport>,
       .Chart = kPeriodChart,
       .BuildAhead = true},
      {.Name = "actTimeMonth",
       .Caption = "Monthly Access",
       .Category = kTimePeriod,
       .Icon = "x-office-calendar",
       .Graph = true,
       .ReportCode = 11,
       .Columns = PeriodColumns("Month"),
       .Build = BuildCalendarReport<BuildMonthlyReport>,
       .Chart = kPeriodChart,
       .BuildAhead = true},
      {.Name = "actRefDomains",
       .Caption = "Domains",
       .Category = kReferring,
       .Icon = "network-server",
       .Graph = true,
       .ReportCode = 16,
       .Columns = ReferralColumns("Domain name"),
       .Build = BuildReferrers<kReferrerDomains>,
       .Tables = kSearchEngineTable,
       .SortColumn = kReferralHits,
       .Chart = PieChart(kReferralLabel, kReferralUsers),
       .BuildAhead = true,
       .Prepare = PrepareReferralWalk},
      // The pages and URL reports feed the chart although their Graph view is not offered.
      {.Name = "actRefPages",
       .Caption = "Pages",
       .Category = kReferring,
       .Icon = "text-html",
       .ReportCode = 17,
       .Columns = ReferralColumns("Page"),
       .Build = BuildReferrers<kReferrerPages>,
       .Tables = kSearchEngineTable,
       .SortColumn = kReferralHits,
       .Chart = SeriesChart(kReferralLabel, kReferralHits, kReferralTargets, kReferralUsers),
       .Prepare = PrepareReferralWalk},
      {.Name = "actRefURL",
       .Caption = "URL",
       .Category = kReferring,
       .Icon = "insert-link",
       .ReportCode = 18,
       .Columns = ReferralColumns("URL"),
       .Build = BuildReferrers<kReferrerUrls>,
       .Tables = kSearchEngineTable,
       .SortColumn = kReferralHits,
       .Chart = SeriesChart(kReferralLabel, kReferralHits, kReferralTargets, kReferralUsers),
       .Prepare = PrepareReferralWalk},
      {.Name = "actRefPageReferring",
       .Caption = "Page Referring",
       .Category = kReferring,
       .Icon = "go-previous",
       .ReportCode = 19,
       .Columns = ReferringColumns("URL"),
       .Build = BuildPageReferrers,
       .Tables = kSearchEngineTable,
       .SortColumn = kReferringHits,
       .SortAfterOutput = true},
      {.Name = "actRefTarget",
       .Caption = "Target Referring",
       .Category = kReferring,
       .Icon = "emblem-favorite",
       .ReportCode = 20,
       .Columns = ReferringColumns("Target"),
       .Build = BuildFromStore<BuildTargetReferring>,
       .Tables = kTargetTable,
       .BuildAhead = true},
      {.Name = "actPageTopEntry",
       .Caption = "Top Entry",
       .Category = kPages,
       .Icon = "go-first",
       .ReportCode = 21,
       .Columns = PageColumns("Users"),
       .Build = BuildFromStore<BuildTopEntryReport>,
       .Tables = kWebPageExtTable,
       .SortColumn = kPageCount},
      {.Name = "actPageTopExit",
       .Caption = "Top Exit",
       .Category = kPages,
       .Icon = "go-last",
       .ReportCode = 21,
       .Columns = PageColumns("Users"),
       .Build = BuildFromStore<BuildTopExitReport>,
       .Tables = kWebPageExtTable,
       .SortColumn = kPageCount},
      {.Name = "actPageMostVisited",
       .Caption = "Most Visited",
       .Category = kPages,
       .Icon = "go-top",
       .ReportCode = 21,
       .Columns = PageColumns("Hits"),
       .Build = BuildFromStore<BuildMostVisitedReport>,
       .Tables = kWebPageExtTable,
       .SortColumn = kPageCount},
      {.Name = "actSearchEngineEngine",
       .Caption = "Search Engines",
       .Category = kSearch,
       .Icon = "system-search",
       .Graph = true,
       .ReportCode = 22,
       .Columns = SearchColumns("Search Engine", 150),
       .Build = BuildSearches<kSearchEngines>,
       .Tables = kSearchEngineTable,
       .SortColumn = kSearchCount,
       .Chart = PieChart(kSearchLabel, kSearchCountPercent),
       .BuildAhead = true,
       .Prepare = PrepareSearchWalk},
      {.Name = "actSerashEnginePhraseEngine",
       .Caption = "Phrases/Engine",
       .Category = kSearch,
       .Icon = "edit-find-replace",
       .ReportCode = 23,
       .Columns = {{"Search Engine", 120, kVrText},
                   {"Phrase", 200, kVrText},
                   {"Count", 50, kVrInteger},
                   {"Count %", 50, kVrPercent},
                   {"Target", 50, kVrInteger}},
       .Build = BuildSearches<kSearchPhrasesPerEngine>,
       .Tables = kSearchEngineTable,
       .SortColumn = kPhraseEngineCount,
       .Chart = PieChart(kPhraseEngine, kPhraseEngineCount),
       .Prepare = PrepareSearchWalk},
      {.Name = "actSearchEnginePhrase",
       .Caption = "Phrase",
       .Category = kSearch,
       .Icon = "edit-find",
       .ReportCode = 24,
       .Columns = SearchColumns("Phrase", 200),
       .Build = BuildSearches<kSearchPhrases>,
       .Tables = kSearchEngineTable,
       .SortColumn = kSearchCount,
       .Chart = PieChart(kSearchLabel, kSearchCountPercent),
       .Prepare = PrepareSearchWalk},
      {.Name = "actSearchEngineKeyword",
       .Caption = "Keywords",
       .Category = kSearch,
       .Icon = "insert-text",
       .Graph = true,
       .ReportCode = 24,
       .Columns = SearchColumns("Keyword", 200),
       .Build = BuildSearches<kSearchKeywords>,
       .Tables = kSearchEngineTable,
       .SortColumn = kSearchCount,
       .Chart = PieChart(kSearchLabel, kSearchCountPercent),
       .Prepare = PrepareSearchWalk},
      {.Name = "actSpiders",
       .Caption = "Spiders",
       .Category = kSearch,
       .Icon = "applications-system",
       .Graph = true,
       .ReportCode = 25,
       .Columns = {{"Spider", 200, kVrText}, {"Hits", 50, kVrInteger}, {"Occasions", 70, kVrInteger}},
       .Build = BuildFromStore<BuildSpiderReport>,
       .Tables = kSpiderTable,
       .SortColumn = kSpiderHits,
       .Chart = PieChart(kSpiderName, kSpiderHits),
       .BuildAhead = true},
      {.Name = "actError404",
       .Caption = "Missing Files (404 errors)",
       .Category = kErrors,
       .Icon = "dialog-warning",
       .ReportCode = 26,
       .Columns = {{"URL", 250, kVrText}, {"Hits", 50, kVrInteger}},
       .Build = BuildFromStore<Build404Report>,
       .SortColumn = kPageCount},
      {.Name = "actError404ref",
       .Caption = "404 Errors Referrers",
       .Category = kErrors,
       .Icon = "go-previous",
       .ReportCode = 27,
       .Columns = {{"URL", 250, kVrText}, {"Referrer", 250, kVrText}, {"Hits", 50, kVrInteger}},
       .Build = BuildFromStore<Build404ReferrerReport>},
      {.Name = "actError",
       .Caption = "Other Errors",
       .Category = kErrors,
       .Icon = "dialog-error",
       .ReportCode = 28,
       .Columns =
           {{"URL", 250, kVrText}, {"Code", 50, kVrInteger}, {"Hits", 50, kVrInteger}, {"Meaning", 250, kVrText}},
       .Build = BuildFromStore<BuildErrorReport>,
       .SortColumn = kErrorHits},
      // Its caption becomes the open report's domain.
      {.Name = "actBuildSiteTree", .Caption = "Build Site Tree", .Tag = kTagSiteRoot, .Icon = "folder-remote"},
  };
}

}  // namespace

const std::vector<TReportAction>& ReportCatalog() {
  // Made at the first call; the language guarantees that this happens once even when several
  // threads call at the same time. The vector is const and lives until the program ends, so
  // pointers to its entries stay valid and can be compared to tell reports apart.
  static const std::vector<TReportAction> catalog = MakeCatalog();
  return catalog;
}

// Compares the characters of the name exactly, case included, and returns the first match. An
// unknown name gives nullptr, which the caller has to test; the pointer belongs to the catalogue
// and must not be deleted.
const TReportAction* FindReportAction(std::string_view name) {
  for (const TReportAction& action : ReportCatalog())
    if (name == action.Name) return &action;
  return nullptr;
}

// The span refers to a constant array with static lifetime, so a caller may keep it.
std::span<const TReportCategory> ReportCategories() { return kCategories; }

std::vector<const TReportAction*> ExportList() {
  std::vector<const TReportAction*> list;
  // General belongs to no category and is let in by its name; the other entries qualify by having
  // one. Log Data, Filter Log Data, Day Span and Build Site Tree name none and stay out. A new
  // report is therefore exported as soon as its entry names a category.
  for (const TReportAction& action : ReportCatalog())
    if (std::string_view(action.Name) == "actGeneral" || action.Category != kNoCategory) list.push_back(&action);
  return list;
}

}  // namespace tarnbeck
