#include <QApplication>
#include <cstdio>
#include <cstring>

#include "ui_tests.h"

namespace {

struct TSuite {
  const char* Name;
  int (*Run)(int argc, char** argv);
};

using namespace tarnbeck::test;

// The order of a run of every suite.
constexpr TSuite kSuites[] = {
    {"TextDecode", RunTextDecodeTests},
    {"VrGrid", RunVrGridTests},
    {"ChartView", RunChartViewTests},
    {"LogDataView", RunLogDataViewTests},
    {"LogFilterDialog", RunLogFilterDialogTests},
    {"SelectReportDialog", RunSelectReportDialogTests},
    {"ReportSettingsDialog", RunReportSettingsDialogTests},
    {"OptionsDialog", RunOptionsDialogTests},
    {"ExportDialog", RunExportDialogTests},
    {"Print", RunPrintTests},
    {"WindowParts", RunWindowPartsTests},
    {"MainWindow", RunMainWindowTests},
    {"UnsavedReport", RunUnsavedReportTests},
    {"SiteTree", RunSiteTreeTests},
    {"Tracking", RunTrackingTests},
    {"TargetsDialog", RunTargetsDialogTests},
    {"HostLookup", RunHostLookupTests},
    {"ReportSession", RunReportSessionTests},
    {"RemoteFetch", RunRemoteFetchTests},
};

}  // namespace

// tarnbeck-ui-tests [--suite NAME] [Qt Test arguments]: every suite in turn, or the one named (for
// instance --suite UnsavedReport FileThatIsNoLogIsTold runs one test function of it);
// --list-suites prints the names.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--list-suites") == 0) {
    for (const TSuite& suite : kSuites) std::printf("%s\n", suite.Name);
    return 0;
  }
  const char* chosen = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "--suite") == 0) {
    chosen = argv[2];
    argv[2] = argv[0];  // Qt Test reads the program name and then its own arguments
    argv += 2;
    argc -= 2;
  }
  int failed = 0;
  int run = 0;
  for (const TSuite& suite : kSuites) {
    if (chosen != nullptr && std::strcmp(chosen, suite.Name) != 0) continue;
    failed += suite.Run(argc, argv);
    ++run;
  }
  if (run == 0) {
    std::fprintf(stderr, "tarnbeck-ui-tests: no suite named \"%s\" (--list-suites lists them)\n", chosen);
    return 2;
  }
  return failed == 0 ? 0 : 1;
}
