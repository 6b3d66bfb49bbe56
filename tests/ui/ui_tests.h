// The Qt Test suites of the desktop program, run one after the other by main.cpp.
#pragma once

namespace tarnbeck::test {

// The result is that of QTest::qExec: zero when no test failed, so a caller running several suites
// has to combine the results.
int RunTextDecodeTests(int argc, char** argv);
int RunVrGridTests(int argc, char** argv);
int RunChartViewTests(int argc, char** argv);
int RunLogDataViewTests(int argc, char** argv);
int RunLogFilterDialogTests(int argc, char** argv);
int RunSelectReportDialogTests(int argc, char** argv);
int RunOptionsDialogTests(int argc, char** argv);
int RunExportDialogTests(int argc, char** argv);
int RunPrintTests(int argc, char** argv);
int RunReportSettingsDialogTests(int argc, char** argv);
int RunWindowPartsTests(int argc, char** argv);
int RunMainWindowTests(int argc, char** argv);
int RunUnsavedReportTests(int argc, char** argv);
// The test class sits in an unnamed namespace of its .cpp file, so other files can start the suite
// only through this function. The same holds for the tracking and targets suites below.
int RunSiteTreeTests(int argc, char** argv);
int RunTrackingTests(int argc, char** argv);
int RunTargetsDialogTests(int argc, char** argv);
int RunHostLookupTests(int argc, char** argv);
int RunReportSessionTests(int argc, char** argv);
int RunRemoteFetchTests(int argc, char** argv);

}  // namespace tarnbeck::test
