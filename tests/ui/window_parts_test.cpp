// The main window's pieces that need no window: the command line, the context-action rules, the
// addresses given to the browser, the locale taken from Qt, the report tree, the HTML view's loading,
// the About dialog's version.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "app/report_frame.h"
#include "ui/about_dialog.h"
#include "ui/command_line.h"
#include "ui/context_actions.h"
#include "ui/html_view.h"
#include "ui/open_in_browser.h"
#include "ui/qt_locale.h"
#include "ui/report_tree.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

using TSteps = std::vector<std::pair<int, std::string>>;

// Reduces each step to its kind and report name, so a whole command line can be compared with one
// literal list. The step's LogFile is dropped here, which is why CommandLineLogFiles calls
// ReadCommandLine itself.
TSteps Steps(const QStringList& parameters) {
  TSteps steps;
  for (const TCommandStep& step : ReadCommandLine(parameters)) steps.emplace_back(step.Kind, step.ReportName);
  return steps;
}

// A grid with the referrer reports' four columns (label, hits, users, targets) and one row.
struct TOneRowGrid {
  TVrTree tree;
  // Points at a row that the tree member holds, so it is valid only as long as this object lives,
  // and a copy of the struct would still point into the first one's tree.
  TVrRow* row;
  explicit TOneRowGrid(const char* first, const char* second, int targets) {
    // Starts from no columns, so that the indices 0 to 3 used below belong to the four columns
    // added here.
    tree.Columns().Clear();
    tree.Columns().Add("Label", kVrText);
    tree.Columns().Add("Second", kVrText);
    tree.Columns().Add("Hits", kVrInteger);
    tree.Columns().Add("Targets", kVrInteger);
    row = &tree.Rows().Add();
    row->SetText(0, first);
    row->SetText(1, second);
    // Cells 1 and 3 are what the tests vary. Cell 2, the hits, stays unset.
    row->SetInteger(3, targets);
  }
};

// QTest runs the private slots as tests and calls a slot ending in _data first to get the rows for
// its namesake. There is no init or cleanup here: each test builds what it needs, and one that
// changes process-wide state has to put it back itself.
class WindowPartsTest : public QObject {
  Q_OBJECT

 private slots:
  void CommandLineSteps() {
    constexpr int kHelp = TCommandStep::kShowHelp;
    constexpr int kOpen = TCommandStep::kOpenReport;
    QCOMPARE(Steps({"RSample site"}), (TSteps{{kOpen, "Sample site"}}));
    // The letter in either case; blanks around the name go, the name's case stays.
    QCOMPARE(Steps({"r  Sample Site  "}), (TSteps{{kOpen, "Sample Site"}}));
    QCOMPARE(Steps({"?"}), (TSteps{{kHelp, ""}}));
    // Q, empty and unknown parameters change nothing.
    QCOMPARE(Steps({"Q", "", "xyz", "-R"}), TSteps{});
    // Blanks only after the letter: an empty name, which shows the selection.
    QCOMPARE(Steps({"R   "}), (TSteps{{kOpen, ""}}));
    // Steps keep the order of the parameters. The "q" in the middle adds none, so four parameters
    // give three steps.
    QCOMPARE(Steps({"?", "q", "Ra", "Rb"}), (TSteps{{kHelp, ""}, {kOpen, "a"}, {kOpen, "b"}}));
  }

  // A parameter of no known kind is a log file when it is an absolute path or names a file of the
  // current folder; the path handed on is absolute.
  void CommandLineLogFiles_data() {
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<int>("kind");  // -1: no step
    QTest::addColumn<QString>("path");
    // QTest checks the type of each streamed value against its column, which is declared int, so
    // the kinds are turned into int here and in the rows below.
    constexpr int kLog = TCommandStep::kOpenLogFile;
    QTest::newRow("absolute") << "/var/log/a b.log" << kLog << "/var/log/a b.log";
    QTest::newRow("absolute, missing") << "/no/such/access.log" << kLog << "/no/such/access.log";
    QTest::newRow("absolute, wildcard") << "/var/log/*.log" << kLog << "/var/log/*.log";
    // HERE stands for the test's temporary folder, whose name is known only at run time. The test
    // puts the word in place of the real path before comparing.
    QTest::newRow("relative file") << "access.log" << kLog << "HERE/access.log";
    // The expected path shows that "." and ".." are resolved, not just appended to the current
    // folder.
    QTest::newRow("relative file below") << "./sub/../access.log" << kLog << "HERE/access.log";
    QTest::newRow("relative, missing") << "missing.log" << -1 << "";
    // The test creates this folder, so the row shows that existing is not enough: a relative name
    // has to be that of a file.
    QTest::newRow("relative folder") << "sub" << -1 << "";
    // A file whose name starts with R is still a report name; ./ makes it a file.
    QTest::newRow("R file is a report") << "Rotated.log" << int(TCommandStep::kOpenReport) << "";
    QTest::newRow("R file after ./") << "./Rotated.log" << kLog << "HERE/Rotated.log";
    QTest::newRow("question mark") << "?" << int(TCommandStep::kShowHelp) << "";
  }
  // Runs once per row above, each time in a new temporary folder holding an empty folder "sub" and
  // two empty files. Their content plays no part; only their names and kinds matter.
  void CommandLineLogFiles() {
    QFETCH(QString, parameter);
    QFETCH(int, kind);
    QFETCH(QString, path);
    QTemporaryDir here;
    QVERIFY(QDir(here.path()).mkdir(QStringLiteral("sub")));
    for (const char* name : {"access.log", "Rotated.log"}) {
      QFile file(here.filePath(QString::fromLatin1(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The current folder belongs to the whole process. It is switched only around the call that
    // resolves relative names and put back before the checks, because a failing check returns at
    // once and would leave later tests in a folder that is already deleted.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here.path()));
    const std::vector<TCommandStep> steps = ReadCommandLine({parameter});
    QDir::setCurrent(before);
    // A negative kind marks a parameter that must give no step at all, so there is no steps[0] to
    // look at.
    if (kind < 0) {
      QVERIFY(steps.empty());
      return;
    }
    QCOMPARE(steps.size(), size_t{1});
    QCOMPARE(int(steps[0].Kind), kind);
    // The temporary path may lead through a symbolic link, while the current folder is reported
    // with links resolved. Without the canonical form the replacement below could miss, and HERE
    // would not appear.
    const QString real = QDir(here.path()).canonicalPath();
    QCOMPARE(QString::fromStdString(steps[0].LogFile).replace(real, QStringLiteral("HERE")), path);
    // The leading R is taken as the command letter, so "Rotated.log" leaves the report name
    // "otated.log".
    if (kind == TCommandStep::kOpenReport) QCOMPARE(steps[0].ReportName, std::string("otated.log"));
  }

  void HelpMessageNamesEveryForm() {
    const QStringList lines = CommandLineHelpText().split(u'\n');
    // Exactly four lines also means no line break at the end, since split would return an empty
    // fifth entry for it.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("Command line parameters:"));
    QCOMPARE(lines[1], QStringLiteral("? = This help"));
    // The quiet option follows the report form directly, with no line break between them, so both
    // are expected in this one line.
    QCOMPARE(lines[2], QStringLiteral("R\"<Name>\" = Start with report \"<Name>\"Q = quiet, don't show any errors if "
                                      "report can't be loaded"));
    QVERIFY(lines[3].startsWith(QStringLiteral("<Log file> ... = Open the log files as one unsaved report")));
  }

  void TargetHitsNeedAReferrerReportAndTargets() {
    const TOneRowGrid none("www.a.example", "", 0);
    const TOneRowGrid three("www.a.example", "", 3);
    for (const int code : {16, 17, 18}) {
      QVERIFY(!ContextStates(code, none.row).TargetHits);
      QVERIFY(ContextStates(code, three.row).TargetHits);
      // JumpURL depends on the code alone for these reports: it is on even with no row given.
      QVERIFY(ContextStates(code, nullptr).JumpURL);
    }
    // The row with 3 targets is used on purpose: it would turn TargetHits on for codes 16 to 18,
    // so here only the code can keep it off. The message names the code that failed, which the
    // loop would otherwise hide.
    for (const int code : {0, 1, 8, 19, 21})
      QVERIFY2(!ContextStates(code, three.row).TargetHits && !ContextStates(code, three.row).JumpURL,
               qPrintable(QString::number(code)));
  }

  void WhoIsOfPageReferringNeedsTheSecondCell() {
    const TOneRowGrid empty("/index.html", "", 0);
    const TOneRowGrid filled("/index.html", "http://www.a.example/", 0);
    // For these two codes WhoIs follows the row's second cell: off when it is empty, on when it
    // holds an address, and off when there is no row.
    for (const int code : {19, 20}) {
      QVERIFY(!ContextStates(code, empty.row).WhoIs);
      QVERIFY(ContextStates(code, filled.row).WhoIs);
      QVERIFY(!ContextStates(code, nullptr).WhoIs);
    }
    // These codes offer WhoIs without looking at a row, whereas those in the next line refuse it
    // even with the second cell filled.
    for (const int code : {8, 9, 10, 16, 17, 18}) QVERIFY(ContextStates(code, nullptr).WhoIs);
    for (const int code : {0, 1, 7, 21}) QVERIFY(!ContextStates(code, filled.row).WhoIs);
    QVERIFY(ContextStates(9, nullptr).DNSLookup && ContextStates(10, nullptr).DNSLookup);
    QVERIFY(!ContextStates(16, nullptr).DNSLookup);
  }

  void DomainOfAnAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("domain");
    QTest::newRow("scheme, host and path") << "http://www.a.example/docs/x.htm"
                                           << "www.a.example";
    QTest::newRow("no path") << "https://www.a.example"
                             << "www.a.example";
    QTest::newRow("no scheme") << "www.a.example/docs/x.htm"
                               << "www.a.example";
    QTest::newRow("host only") << "www.a.example"
                               << "www.a.example";
  }
  // The domain is what remains once the scheme in front and the path behind are cut off. Either
  // may be absent, and a bare host comes back unchanged.
  void DomainOfAnAddress() {
    QFETCH(QString, address);
    QFETCH(QString, domain);
    QCOMPARE(QString::fromStdString(AddressDomain(address.toStdString())), domain);
  }

  void OnlyWebAddressesGoToTheBrowser_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    QTest::newRow("http") << "http://www.a.example/p?q=1"
                          << "http://www.a.example/p?q=1";
    QTest::newRow("https") << "https://www.a.example/"
                           << "https://www.a.example/";
    QTest::newRow("ftp") << "ftp://files.a.example/x.gz"
                         << "ftp://files.a.example/x.gz";
    QTest::newRow("host of a referrer report") << "www.a.example"
                                               << "http://www.a.example";
    // A scheme other than http, https or ftp gives an empty URL, as does empty text. The rows down
    // to the last one expect that.
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>"
                          << "";
    QTest::newRow("other scheme") << "smb://server/share"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void OnlyWebAddressesGoToTheBrowser() {
    QFETCH(QString, text);
    QFETCH(QString, url);
    QCOMPARE(BrowserUrl(text.toStdString()).toString(), url);
  }

  void LocaleFromQtForms() {
    QCOMPARE(QString::fromStdString(StrftimePattern("dd.MM.yyyy")), QStringLiteral("%d.%m.%Y"));
    // With AP in the pattern, Qt's h counts on the 12-hour clock, hence %I; the HH in the next
    // pattern becomes %H. There the time zone mark t is dropped together with the blank before it.
    QCOMPARE(QString::fromStdString(StrftimePattern("h:mm:ss AP")), QStringLiteral("%I:%M:%S %p"));
    QCOMPARE(QString::fromStdString(StrftimePattern("HH:mm:ss t")), QStringLiteral("%H:%M:%S"));
    // A single d gives the same %d as dd, and quoted text is copied without its quotes.
    QCOMPARE(QString::fromStdString(StrftimePattern("d 'de' MMMM")), QStringLiteral("%d de %B"));

    // The locales are named explicitly, so the results don't depend on the settings of the machine
    // running the test.
    const Locale german = LocaleFromQt(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(QString::fromStdString(german.ShortDateFormat), QStringLiteral("%d.%m.%Y"));
    QCOMPARE(german.DecimalSeparator, ',');
    QCOMPARE(german.ThousandSeparator, '.');
    // Day names are counted from 0 for Sunday, unlike QLocale, where Monday is 1 and Sunday 7.
    // Months are counted from 0 too, so index 2 is March.
    QCOMPARE(QString::fromStdString(german.LongDayNames[0]), QStringLiteral("Sonntag"));
    QCOMPARE(QString::fromStdString(german.LongMonthNames[2]), QStringLiteral("M\u00e4rz"));
    // Two decimals are asked for, so 1234567.5 gets a padding zero: "1.234.567,50".
    QCOMPARE(QString::fromStdString(NumberText(german, 1234567.5, 2)), QStringLiteral("1.234.567,50"));

    const Locale american = LocaleFromQt(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(QString::fromStdString(american.ShortDateFormat), QStringLiteral("%m/%d/%Y"));
    QCOMPARE(QString::fromStdString(american.LongTimeFormat), QStringLiteral("%I:%M:%S %p"));
    QCOMPARE(QString::fromStdString(american.CurrencyPrefix), QStringLiteral("$"));
  }

  void ReportTreeFromTheCatalog() {
    QTreeWidget tree;
    // The second argument becomes the text of the last top-level node, the root of the site tree.
    BuildReportTree(tree, QStringLiteral("www.a.example"));
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) top << tree.topLevelItem(i)->text(0);
    QCOMPARE(top, (QStringList{"General", "Log Data", "Visitors", "Time period", "Referring", "Pages", "Search Engines",
                               "Errors", "www.a.example"}));
    // Lists the texts of the nodes directly below the top-level node at the given position,
    // counted from 0 as in the list above: 2 is "Visitors", 7 is "Errors".
    const auto children = [&](int index) {
      QStringList texts;
      for (int i = 0; i < tree.topLevelItem(index)->childCount(); ++i)
        texts << tree.topLevelItem(index)->child(i)->text(0);
      return texts;
    };
    QCOMPARE(children(2),
             (QStringList{"Top Domains", "Domains", "Browser", "Operating System", "Authenticated Users", "Paths"}));
    QCOMPARE(children(3), (QStringList{"Weekday", "Hour of day", "Daily Access", "Weekly Access", "Monthly Access"}));
    QCOMPARE(children(4), (QStringList{"Domains", "Pages", "URL", "Page Referring", "Target Referring"}));
    QCOMPARE(children(5), (QStringList{"Top Entry", "Top Exit", "Most Visited"}));
    QCOMPARE(children(6), (QStringList{"Search Engines", "Phrases/Engine", "Phrase", "Keywords", "Spiders"}));
    QCOMPARE(children(7), (QStringList{"Missing Files (404 errors)", "404 Errors Referrers", "Other Errors"}));
    // Category nodes carry no action; the site tree's root carries Build Site Tree.
    QVERIFY(NodeAction(tree.topLevelItem(2)) == nullptr);
    QCOMPARE(QString(NodeAction(tree.topLevelItem(8))->Name), QStringLiteral("actBuildSiteTree"));
    QCOMPARE(FindTreeNode(tree, QStringLiteral("www.a.example")), tree.topLevelItem(8));
    // The first "Domains" in tree order is the visitors' one.
    QCOMPARE(FindTreeNode(tree, QStringLiteral("Domains")), tree.topLevelItem(2)->child(1));
  }

  void DaySpanPathLeavesTheRootOut() {
    QTreeWidget tree;
    // Passing the parent to the constructor attaches the item, and the tree deletes its items with
    // itself, so nothing is freed here.
    auto* root = new QTreeWidgetItem(&tree, {"www.a.example"});
    auto* docs = new QTreeWidgetItem(root, {"docs"});
    auto* page = new QTreeWidgetItem(docs, {"x.htm"});
    // Each level below the root adds a slash and its text: "docs" and then "x.htm" give
    // "/docs/x.htm". The root has no such level and gives an empty path.
    QCOMPARE(NodePath(page), QStringLiteral("/docs/x.htm"));
    QCOMPARE(NodePath(root), QString());
  }

  void HtmlViewColoursAsQtReadsThem() {
    // Six-digit colours in tag attributes get the # that Qt expects, whatever the case of the
    // attribute name. The same pattern in running text, written with &quot;, stays as it is. The
    // byte E9 is read as Latin-1 and becomes é; it sits in a literal of its own because a raw
    // string would not interpret the escape.
    QCOMPARE(ViewDocumentText(R"(<TR BGCOLOR="FFDD00"><FONT color="000000">COLOR=&quot;123456&quot; caf)"
                              "\xe9"),
             QStringLiteral(R"(<TR BGCOLOR="#FFDD00"><FONT color="#000000">COLOR=&quot;123456&quot; caf)"
                            "\u00e9"));
  }

  void HtmlViewLoadsLocalFilesOnly() {
    QTemporaryDir dir;
    QFile image(dir.filePath("a.txt"));
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.write("local");
    // Closing writes out the buffered bytes, so that the view finds them when it opens the file by
    // name.
    image.close();
    TBrowserView view;
    // An invalid QVariant means that nothing was loaded. The remote addresses must be refused by
    // their scheme, before the file on disk is read below.
    QVERIFY(!view.loadResource(QTextDocument::ImageResource, QUrl("http://www.a.example/a.png")).isValid());
    QVERIFY(!view.loadResource(QTextDocument::ImageResource, QUrl("ftp://www.a.example/a.png")).isValid());
    QCOMPARE(view.loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(image.fileName())).toByteArray(),
             QByteArray("local"));
  }

  // One version number: the About dialog says the build's, as tarnbeck-cli --version does.
  void AboutShowsTheVersionOfTheBuild() {
    TfrmAbout about("");
    QStringList texts;
    // The dialog is never shown; its labels exist once it is constructed, and findChildren also
    // finds those nested in other widgets.
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    // A label has to match the whole text, not just contain it. TARNBECK_VERSION must be a string
    // literal, as it is joined to "Ver. " at compile time. On failure all label texts are printed.
    QVERIFY2(texts.contains(QStringLiteral("Ver. " TARNBECK_VERSION)), qPrintable(texts.join(u'|')));
  }
};

}  // namespace

// Needs a QApplication to exist already, since some tests create widgets. The result is 0 when all
// tests pass and nonzero otherwise.
int RunWindowPartsTests(int argc, char** argv) {
  WindowPartsTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "window_parts_test.moc"
