/*
 * Prints grids and charts to PDF files, reads their text back with pdftotext, and drives the
 * preview window and the message for a printer that cannot open. The sample site is opened once in
 * initTestCase and shared; Run turns it into a grid and a chart, which a report object then paints
 * through PrintPdf or a preview. The machine needs pdftotext on its path, and the memory test
 * reads Linux's /proc.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "app/open_report.h"
#include "app/program_store.h"
#include "app/report_frame.h"
#include "app/run_report.h"
#include "base/date_time.h"
#include "base/error.h"
#include "core/analyze_log.h"
#include "message_box_probe.h"
#include "sample_home.h"
#include "test_support.h"
#include "ui/grid_report.h"
#include "ui/image_report.h"
#include "ui/main_window.h"
#include "ui/print_preview.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// The pages of a PDF file as pdftotext reads them, in reading order.
QStringList PdfPages(const std::string& path) {
  // The final "-" sends the text to standard output, and -layout keeps the words of a line
  // together as they stand on the page.
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(path), "-"});
  // A missing program, a timeout and an error exit all give an empty list. Callers have to check
  // the number of pages first, or a loop over no pages would pass without testing anything.
  if (!reader.waitForFinished(kWait) || reader.exitCode() != 0) return {};
  // pdftotext ends each page with a form feed, so two pages split into three pieces, the last one
  // empty. Only that last piece is dropped; a blank page in the middle stays and keeps the page
  // numbers right.
  QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// Prints to a PDF file of A4 pages at path; the folder in TARNBECK_PRINTOUT_DIR gets a copy named
// keepAs as well (for looking at the pages).
bool PrintPdf(const std::string& path, QPageLayout::Orientation orientation, const TPaintPages& paint,
              const char* keepAs = nullptr) {
  // The format, paper, orientation and file name are all set before painting begins, since the
  // page layout depends on them.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(orientation);
  printer.setOutputFileName(QString::fromStdString(path));
  if (!PaintPrintout(printer, paint)) return false;
  const char* folder = std::getenv("TARNBECK_PRINTOUT_DIR");
  // The copy needs both the variable and a name, so a normal run writes nothing outside the path
  // it was given.
  if (folder != nullptr && keepAs != nullptr)
    std::ofstream(std::string(folder) + "/" + keepAs, std::ios::binary) << ReadFile(path);
  return true;
}

// Reads one value of this process in kB. The field is given with its colon; from "VmRSS:   51200
// kB" atoll skips the blanks and stops before the unit, giving 51200. A field that is not there
// gives -1.
long long MemoryKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field));
  return -1;
}

class PrintTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSampleHome> home_;
  // The opened sample report, read by each call of Run and not opened again between tests.
  TOpenedReport sample_;

  // Runs the report on the sample site into grid and chart.
  void Run(const char* name, TVrTree& grid, TChartModel& chart) {
    // The formats and the locale are set before the report runs. The C locale keeps dates and
    // numbers the same on every machine, so they can be compared with the printed text.
    AddReportFormats(grid);
    grid.SetLocale(Locale::C());
    TReportFrame frame(grid, chart);
    TReportContext context;
    context.Now = Now();
    // The name has to be that of an existing report action, as the result of the lookup is used
    // unchecked.
    RunReport(*FindReportAction(name), frame, *sample_.Analyzer, context);
  }

 private slots:
  void initTestCase() {
    home_ = std::make_unique<TSampleHome>();
    TLoadObserver quiet;
    // The store lives only in this function, while sample_ is used by the tests long after it has
    // gone.
    TProgramStore program(home_->Dir().Dir());
    sample_ =
        OpenStoredReport(program.Store(), "Sample site", home_->Dir().Dir(), ReadSettings(home_->Dir().Dir()), quiet);
  }
  void cleanupTestCase() {
    // The report is released first, then the home folder it was opened from.
    sample_ = {};
    home_.reset();
  }

  // The Referring Domains report: title, column headers, footer, first and last rows.
  void GridPrintoutReadsBack() {
    TVrTree grid;
    TChartModel chart;
    Run("actRefDomains", grid, chart);
    // The checks below read the first and the last visible row, so an empty report has to stop the
    // test here.
    QVERIFY(grid.Rows().VisibleCount() > 3);
    const std::string path = home_->Dir().Path("domains.pdf");
    TVrGridReport report(grid);
    QVERIFY(PrintPdf(
        path, report.Orientation,
        [&](QPrinter& device, QPainter& painter) { report.Paint(device, painter, QStringLiteral("  Domains")); },
        "referring-domains.pdf"));
    const QStringList pages = PdfPages(path);
    QVERIFY(!pages.isEmpty());
    QVERIFY(pages.first().trimmed().startsWith(QStringLiteral("Domains")));
    for (int p = 0; p < pages.size(); ++p) {
      for (int c = 0; c < grid.Columns().Count(); ++c)
        QVERIFY2(pages[p].contains(QString::fromStdString(grid.Columns().Items(c).Caption)), qPrintable(pages[p]));
      // Pages are numbered from 1, so the text at index 0 has to contain "Page 1".
      QVERIFY(pages[p].contains(QStringLiteral("Page %1").arg(p + 1)));
      QVERIFY(pages[p].contains(QString::fromStdString(ShortDateText(Locale::C(), Now()))));
    }
    QVERIFY(pages.first().contains(QString::fromStdString(grid.Rows().Visible(0).GetText(0))));
    // Finding the last visible row on the last page shows that the printout was not cut short.
    const TVrRow& last = grid.Rows().Visible(grid.Rows().VisibleCount() - 1);
    QVERIFY(pages.last().contains(QString::fromStdString(last.GetText(0))));
  }

  // 61,000 rows: many pages, each with the headers; the rows are painted page by page, so the
  // printout needs little memory beside the grid.
  void LongReportPrintsPageByPage() {
    TVrTree grid;
    grid.Columns().Clear();
    grid.Columns().Add("Page", kVrText).Width = 300;
    grid.Columns().Add("Hits", kVrInteger).Width = 60;
    constexpr int kRows = 61000;
    grid.BeginUpdate();
    for (int i = 0; i < kRows; ++i) {
      TVrRow& row = grid.Rows().Add();
      // Each row carries its own number, so /page-0.html and /page-60999.html mark the two ends of
      // the printout.
      row.SetText(0, "/page-" + std::to_string(i) + ".html");
      row.SetInteger(1, i);
    }
    grid.EndUpdate();
    const std::string path = home_->Dir().Path("long.pdf");
    TVrGridReport report(grid);
    // Writing 5 to clear_refs resets the peak VmHWM to the memory in use now. The stream is a
    // temporary and closes at the end of the statement, so the reset is done before the next line
    // measures.
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak below starts from here
    const long long before = MemoryKb("VmRSS:");
    QVERIFY(PrintPdf(path, report.Orientation, [&](QPrinter& device, QPainter& painter) {
      report.Paint(device, painter, QStringLiteral("  Long"));
    }));
    // The peak while printing less the memory in use before it, both in kB. The limit of 64 * 1024
    // kB is 64 MB, and the grid does not count because it was filled earlier.
    const long long growth = MemoryKb("VmHWM:") - before;
    qInfo("Printing %d rows took %lld kB more at its peak", kRows, growth);
    QVERIFY2(growth < 64 * 1024, qPrintable(QString::number(growth)));
    const QStringList pages = PdfPages(path);
    // More than 500 pages for 61,000 rows means fewer than 122 rows on a page.
    QVERIFY2(pages.size() > 500, qPrintable(QString::number(pages.size())));
    for (int p = 0; p < pages.size(); ++p)
      QVERIFY(pages[p].contains(QStringLiteral("Page ")) && pages[p].contains(QStringLiteral("Hits")) &&
              pages[p].contains(QStringLiteral("Page %1").arg(p + 1)));
    QVERIFY(pages.first().contains(QStringLiteral("/page-0.html")));
    QVERIFY(pages.last().contains(QStringLiteral("/page-60999.html")));
  }

  void TooManyColumnsIsRefused() {
    TVrTree grid;
    grid.Columns().Clear();
    for (int c = 0; c < kMaxPrintColumns; ++c) grid.Columns().Add("C" + std::to_string(c), kVrText);
    // Exactly kMaxPrintColumns columns have to be accepted. This stands outside the try block, so
    // an error here fails the test and is not taken for the expected one.
    TVrGridReport fits(grid);
    grid.Columns().Add("One too many", kVrText);
    try {
      TVrGridReport report(grid);
      QFAIL("no error");
    } catch (const TarnbeckError& error) {
      // The message is compared with the number written out, so a change of kMaxPrintColumns needs
      // a change here too.
      QCOMPARE(QString::fromStdString(error.what()), QStringLiteral("Max 32 columns in Grid"));
    }
  }

  // The Weekday chart on one landscape page, its texts still text.
  void ChartPrintoutReadsBack() {
    TVrTree grid;
    TChartModel chart;
    // Run fills the grid and the chart from the same report, so the grid can supply a label to
    // look for in the printed chart.
    Run("actPopularDay", grid, chart);
    const std::string path = home_->Dir().Path("weekday.pdf");
    TImageReport report(chart);
    QVERIFY(PrintPdf(
        path, report.Orientation,
        [&](QPrinter& device, QPainter& painter) { report.Paint(device, painter, QStringLiteral("Printed chart")); },
        "weekday-chart.pdf"));
    const QStringList pages = PdfPages(path);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().contains(QStringLiteral("Printed chart")));
    QVERIFY2(pages.first().contains(QString::fromStdString(grid.Rows().Items(0).GetText(0))),
             qPrintable(pages.first()));
  }

  // The preview of a grid of several pages: page buttons and keys, the page label, the zoom box.
  void PreviewTurnsPagesAndZooms() {
    TVrTree grid;
    grid.Columns().Clear();
    grid.Columns().Add("Page", kVrText).Width = 200;
    for (int i = 0; i < 150; ++i) grid.Rows().Add().SetText(0, "/page-" + std::to_string(i));
    TVrGridReport report(grid);
    QPrinter printer(QPrinter::HighResolution);
    // PDF output lets the preview work on a machine without any printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    TfrmPrintPreview preview(
        printer, [&](QPrinter& device, QPainter& painter) { report.Paint(device, painter, QStringLiteral("Pages")); },
        true);
    preview.show();
    preview.activateWindow();
    // The key presses below depend on the focus, so the window has to be active first.
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    // The preview lays out its pages while the event loop turns, so the count is waited for and
    // not read at once.
    QTRY_VERIFY(preview.Preview().pageCount() > 1);
    const int pages = preview.Preview().pageCount();
    auto* label = preview.findChild<QLabel*>(QStringLiteral("lblPageNumber"));
    QCOMPARE(preview.windowTitle(), QStringLiteral("Print Preview"));
    QCOMPARE(label->text(), QStringLiteral("Page 1 of %1").arg(pages));
    QTest::keyClick(&preview, Qt::Key_End);
    // One arg call replaces both places marked %1, so with three pages this reads "Page 3 of 3".
    QCOMPARE(label->text(), QStringLiteral("Page %1 of %1").arg(pages));
    QTest::keyClick(&preview, Qt::Key_PageUp);
    QCOMPARE(label->text(), QStringLiteral("Page %1 of %2").arg(pages - 1).arg(pages));
    // With Ctrl, Page Up goes to the first page and not just one page back.
    QTest::keyClick(&preview, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(label->text(), QStringLiteral("Page 1 of %1").arg(pages));
    preview.findChild<QWidget*>(QStringLiteral("btnNextPage"))->setFocus();
    QTest::mouseClick(preview.findChild<QWidget*>(QStringLiteral("btnNextPage")), Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("Page 2 of %1").arg(pages));
    auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("cbZoom"));
    QStringList choices;
    for (int i = 0; i < zoom->count(); ++i) choices << zoom->itemText(i);
    QCOMPARE(choices, (QStringList{"25 %", "50 %", "100 %", "150 %", "200 %", "300 %", "Hela sidan", "Bredd"}));
    // A combo box emits textActivated only when the user picks an entry, so setting the text in
    // code would not reach the preview. The signal is emitted directly instead.
    emit zoom->textActivated(QStringLiteral("150 %"));
    QCOMPARE(preview.Preview().zoomFactor(), 1.5);
    QCOMPARE(zoom->currentText(), QStringLiteral("150 %"));
    emit zoom->textActivated(QStringLiteral("Hela sidan"));
    QCOMPARE(preview.Preview().zoomMode(), QPrintPreviewWidget::FitInView);
    // After fitting the page the box shows the resulting percentage and not the words that were
    // chosen.
    QVERIFY(zoom->currentText().endsWith(QStringLiteral(" %")));
  }

  // The window previews the grid on show; more than 32 columns are refused before any preview.
  void PreviewFromTheWindow() {
    TfrmMain window(std::string(), Locale::C());
    // Answers the choice of a report with nothing and without a dialog, so no window waits for a
    // user.
    window.SetReportChooser([](QWidget*, TDM1&) { return std::optional<std::string>(); });
    window.show();
    QVERIFY(window.OpenReport("Sample site"));
    // The preview takes the grid on show, so loading and building have to be finished and the
    // report in place before the action is triggered.
    QTRY_VERIFY_WITH_TIMEOUT(!window.Loading() && !window.Building() && window.ReportCode() == 1, kWait);
    QString title;
    QString pageLabel;
    OnNextDialog<TfrmPrintPreview>(this, [&](TfrmPrintPreview& preview) {
      title = preview.windowTitle();
      // Turns the event loop inside the handler. That works because OnNextDialog has stopped its
      // timer by now and does not answer this preview a second time.
      QTRY_VERIFY(preview.Preview().pageCount() > 0);
      pageLabel = preview.findChild<QLabel*>(QStringLiteral("lblPageNumber"))->text();
      preview.accept();
    });
    window.findChild<QAction*>(QStringLiteral("actPrintPreview"))->trigger();
    QCOMPARE(title, QStringLiteral("Print Preview"));
    QCOMPARE(pageLabel, QStringLiteral("Page 1 of 1"));
  }

  // A printer that cannot be opened is told, not taken for a printout.
  void APrinterThatCannotOpenIsTold() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the output file cannot be created and the printer fails to
    // open.
    printer.setOutputFileName(QString::fromStdString(home_->Dir().Path("no-such-folder/out.pdf")));
    bool painted = false;
    QString message;
    OnNextDialog<QPrintDialog>(this, [&message, this](QPrintDialog& dialog) {
      // Registered before the print dialog is accepted, because the error message opens only after
      // that dialog has closed.
      OnNextDialog<QMessageBox>(this, [&message](QMessageBox& box) {
        message = box.text();
        box.accept();
      });
      dialog.accept();
    });
    // Returns once both dialogs have been answered. The paint function only sets a flag, which
    // shows whether painting was started on the printer that failed.
    PrintWithDialog(
        printer, [&painted](QPrinter&, QPainter&) { painted = true; }, nullptr);
    QVERIFY(!painted);
    QVERIFY2(message.contains(QStringLiteral("out.pdf")) && message.contains(QStringLiteral("nothing was printed")),
             qPrintable(message));
  }
};

}  // namespace

// Creates the test object and returns 0 only when no test failed; the arguments go to Qt Test,
// which can pick single tests by name.
int RunPrintTests(int argc, char** argv) {
  PrintTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "print_test.moc"
