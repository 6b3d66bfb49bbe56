// The site tree in the report tree: building it from the sample site, its hit counts, the edits and
// their storage, the Day Span report of a node and a stored form that cannot be read.
#include "ui/site_tree.h"

#include <QHeaderView>

#include "app/open_report.h"
#include "core/site_tree.h"
#include "main_window_fixture.h"
#include "message_box_probe.h"
#include "store/ini_file.h"
#include "store/settings.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// Each node below the root as "level text|hits|image", depth first.
QStringList Outline(const TSiteNode& root) {
  QStringList lines;
  ForEachSiteNode(root, [&](const TSiteNode& node, int level) {
    lines << QStringLiteral("%1 %2|%3|%4")
                 .arg(level)
                 .arg(QString::fromStdString(node.Text), QString::fromStdString(node.HitText))
                 .arg(node.ImageIndex);
  });
  return lines;
}

void AddOutline(const QTreeWidgetItem& item, int level, QStringList& lines) {
  for (int i = 0; i < item.childCount(); ++i) {
    const QTreeWidgetItem& child = *item.child(i);
    lines << QStringLiteral("%1 %2|%3|%4").arg(level).arg(child.text(0), child.text(1)).arg(SiteNodeImage(child));
    AddOutline(child, level + 1, lines);
  }
}

QStringList Outline(const QTreeWidgetItem& root) {
  QStringList lines;
  AddOutline(root, 1, lines);
  return lines;
}

class SiteTreeTest : public TMainWindowFixture {
  Q_OBJECT

  TSiteTree& SiteTree() { return *window_->findChild<TSiteTree*>(); }
  QTreeWidgetItem* Root() { return FindTreeNode(Tree(), QString::fromLatin1(kSampleDomain)); }
  void WaitForSiteTree() { QTRY_VERIFY_WITH_TIMEOUT(!SiteTree().Busy() && Idle(*window_), kWait); }

  void OpenSample() {
    MakeWindow();
    QVERIFY(window_->OpenReport("Sample site"));
    WaitForGeneral();
    WaitForSiteTree();
  }

  std::string StoredSiteTree() { return home_->StoredReport("Sample site").SiteTree; }

  // Selecting the empty root asks to build; Yes builds.
  void BuildFromTheRoot() {
    QCOMPARE(Root()->childCount(), 0);
    const QString question = MessageBoxTextOf([this] { Tree().setCurrentItem(Root()); }, QMessageBox::Yes);
    QCOMPARE(question, QStringLiteral("Build site Tree?"));
    WaitForSiteTree();
  }

 private slots:
  void cleanup() {
    window_.reset();
    home_.reset();
  }

  // The nodes, their order, pictures and hit counts are the engine's build of the same logs, and
  // the build is stored with the report.
  void BuildGivesTheEnginesTreeWithHits() {
    home_ = std::make_unique<TSampleHome>();
    OpenSample();
    QVERIFY(Tree().isColumnHidden(1));
    BuildFromTheRoot();

    TLoadObserver quiet;
    TProgramStore program(home_->Dir().Dir());
    const TMainSettings settings = ReadSettings(home_->Dir().Dir());
    const TOpenedReport expected =
        OpenStoredReport(program.Store(), "Sample site", home_->Dir().Dir(), settings, quiet);
    TSiteNode built(kSampleDomain);
    BuildSiteTree(*expected.Analyzer, built, settings.StopBuildTree);
    SortSiteTree(built, Locale::C());
    const std::vector<std::string> lines = SaveSiteTree(built);
    TSiteNode refreshed(kSampleDomain);
    RefreshSiteTree(*expected.Analyzer, refreshed, lines);

    QVERIFY(Root()->childCount() > 3);
    QCOMPARE(Outline(*Root()), Outline(refreshed));
    QVERIFY(Outline(*Root()).join(u'\n').contains(QStringLiteral("reading-access-logs.html|47 |3")));
    QVERIFY(!Tree().isColumnHidden(1));
    QCOMPARE(Tree().headerItem()->text(1), QStringLiteral("Hits"));
    QCOMPARE(StoredSiteTree(), WriteMemoLines(lines));
  }

  // Added, renamed and deleted nodes are stored at once and come back when the report is opened again.
  void EditsSurviveReopening() {
    home_ = std::make_unique<TSampleHome>();
    OpenSample();
    BuildFromTheRoot();
    QTreeWidgetItem* first = Root()->child(0);
    const QString deleted = Root()->child(1)->text(0);
    Tree().setCurrentItem(first);
    WaitForSiteTree();
    Action("actAddChild")->trigger();
    QTreeWidgetItem* added = Tree().currentItem();
    QCOMPARE(added->text(0), QStringLiteral("New item"));
    QCOMPARE(added->parent(), first);
    QCOMPARE(SiteNodeImage(*added), 6);
    added->setText(0, QStringLiteral("renamed.html"));  // as the in-place editor leaves it
    Tree().setCurrentItem(Root()->child(1));
    WaitForSiteTree();
    Action("actDeleteNode")->trigger();
    WaitForSiteTree();
    Tree().setCurrentItem(first);
    Action("actAddAfter")->trigger();
    QCOMPARE(Root()->indexOfChild(Tree().currentItem()), 1);
    WaitForSiteTree();
    const QStringList before = Outline(*Root());
    QVERIFY(before.contains(QStringLiteral("2 renamed.html||6")));
    QVERIFY(before.contains(QStringLiteral("1 New item||6")));
    QVERIFY(!before.contains(QStringLiteral("1 ") + deleted, Qt::CaseSensitive));
    QVERIFY(QString::fromStdString(StoredSiteTree()).contains(QStringLiteral("/renamed.html")));

    // On the root only "Add child" is offered: the root keeps the domain it is found by.
    Tree().setCurrentItem(Root());
    QVERIFY(Action("actAddChild")->isEnabled());
    QVERIFY(!Action("actRename")->isEnabled() && !Action("actDeleteNode")->isEnabled() &&
            !Action("actAddAfter")->isEnabled());

    window_.reset();
    OpenSample();
    QStringList after = Outline(*Root());
    // The hit counts are counted anew; the shape and the names are the edited ones.
    QStringList shape = before;
    for (QStringList* lines : {&shape, &after})
      for (QString& line : *lines) line = line.section(u'|', 0, 0);
    QCOMPARE(after, shape);
  }

  // A node's Day Span report: its page path on the caption line.
  void NodeShowsTheDaySpanOfItsPage() {
    home_ = std::make_unique<TSampleHome>();
    OpenSample();
    BuildFromTheRoot();
    QTreeWidgetItem* page = nullptr;
    for (QTreeWidgetItemIterator it(Root()); *it != nullptr && page == nullptr; ++it)
      if ((*it)->text(0) == QStringLiteral("status.json")) page = *it;
    QVERIFY(page != nullptr);
    Tree().setCurrentItem(page);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(*window_) && window_->ReportCode() == FindReportAction("actDaySpan")->ReportCode,
                             kWait);
    QCOMPARE(Caption(), QStringLiteral("  /api/v1/status.json"));
    QVERIFY(window_->ReportGrid()->Rows().Count() > 0);
  }

  // A stored line two levels deeper than the one before: the message, and the nodes read before it.
  void UnreadableStoredTreeIsTold() {
    home_ = std::make_unique<TSampleHome>();
    home_->ChangeReport("Sample site", [](TReportDefinition& report) { report.SiteTree = "api\r\n//deep"; });
    std::unique_ptr<QString> shown(CloseNextMessageBox());
    MakeWindow();
    QVERIFY(window_->OpenReport("Sample site"));
    WaitForGeneral();
    QTRY_COMPARE_WITH_TIMEOUT(*shown, QStringLiteral("Error reading site tree"), kWait);
    QCOMPARE(Outline(*Root()), QStringList{QStringLiteral("1 api||8")});
  }

  // "StopBuildTree" 0: one request builds the tree, so it has one node.
  void BuildStopsAtTheLimit() {
    home_ = std::make_unique<TSampleHome>();
    {
      IniFile ini(SettingsPath(home_->Dir().Dir()));
      ini.WriteInteger("Log", "StopBuildTree", 0);
      ini.Save();
    }
    OpenSample();
    Action("actBuildSiteTree")->trigger();
    WaitForSiteTree();
    QCOMPARE(Root()->childCount(), 1);
  }
};

}  // namespace

int RunSiteTreeTests(int argc, char** argv) {
  SiteTreeTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "site_tree_test.moc"
