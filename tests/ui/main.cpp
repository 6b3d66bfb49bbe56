#include <QApplication>

#include "ui_tests.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failed = 0;
  for (const auto run :
       {tarnbeck::test::RunTextDecodeTests, tarnbeck::test::RunVrGridTests, tarnbeck::test::RunChartViewTests,
        tarnbeck::test::RunLogDataViewTests, tarnbeck::test::RunLogFilterDialogTests,
        tarnbeck::test::RunSelectReportDialogTests, tarnbeck::test::RunReportSettingsDialogTests,
        tarnbeck::test::RunOptionsDialogTests, tarnbeck::test::RunExportDialogTests, tarnbeck::test::RunPrintTests,
        tarnbeck::test::RunWindowPartsTests, tarnbeck::test::RunMainWindowTests, tarnbeck::test::RunUnsavedReportTests,
        tarnbeck::test::RunSiteTreeTests, tarnbeck::test::RunTrackingTests, tarnbeck::test::RunTargetsDialogTests,
        tarnbeck::test::RunHostLookupTests, tarnbeck::test::RunRemoteFetchTests})
    failed += run(argc, argv);
  return failed == 0 ? 0 : 1;
}
