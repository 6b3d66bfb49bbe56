/*
 * Drives the report selection dialog with simulated clicks and keys, then checks its widgets, the
 * store and the remembered row. A test adds its reports to a fresh temporary store, writes the
 * remembered row if it needs one, and only then opens the dialog, which gets that same store. Test
 * and dialog thus share the store's current record: FindReport moves to a report, and a ReadReport
 * or DeleteReport after it works on that one.
 */
#include "ui/select_report_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "core/diverse.h"
#include "message_box_probe.h"
#include "store/report_store.h"
#include "store/settings.h"
#include "test_store.h"
#include "test_support.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// One line of a report's file lists, ticked.
std::string Ticked(const std::string& entry) { return "1" + entry + "\r\n"; }

// The pointer is dereferenced at once, so the dialog must have a tree widget with this object
// name.
QTreeWidget& List(const QDialog& dialog) { return *dialog.findChild<QTreeWidget*>(QStringLiteral("lvSites")); }

// Gives null when no button has that object name; the callers use the result unchecked.
QPushButton* Button(const QDialog& dialog, const char* name) {
  return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

QStringList Names(const QDialog& dialog) {
  QStringList names;
  for (int i = 0; i < List(dialog).topLevelItemCount(); ++i) names << List(dialog).topLevelItem(i)->text(0);
  return names;
}

// The four buttons that need a selected row, as "enabled" flags.
QList<bool> RowButtons(const QDialog& dialog) {
  // The expected lists in the tests follow this order: edit, delete, copy, OK.
  return {Button(dialog, "btnEdit")->isEnabled(), Button(dialog, "btnDelete")->isEnabled(),
          Button(dialog, "btnCopy")->isEnabled(), Button(dialog, "btnOK")->isEnabled()};
}

// Mouse events go to the viewport, because visualItemRect gives viewport coordinates and an item
// view takes its clicks there. The list must be shown and the row in view.
void ClickRow(QTreeWidget& list, int row, bool twice = false) {
  const QPoint center = list.visualItemRect(list.topLevelItem(row)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, center);
  if (twice) QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, center);
}

// QtTest calls init before and cleanup after each test function, and again for each data row, so
// no report carries over from one to the next.
class SelectReportDialogTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TTestStore> test_;

  // The domain follows from the name: "Shop" gets "Shop.example". The file lists are stored as
  // given, so entries must already have the form that Ticked builds.
  void Add(const std::string& name, const std::string& logFiles = "", const std::string& ftpFiles = "") {
    TReportDefinition report;
    report.Name = name;
    report.Domain = name + ".example";
    report.LogFiles = logFiles;
    report.FTPFiles = ftpFiles;
    test_->Store().InsertReport(report);
  }

  // A fresh dialog over the store, shown.
  std::unique_ptr<TfrmSelectReport> Open() {
    auto dialog = std::make_unique<TfrmSelectReport>(test_->Store(), test_->Dir().Dir(), Locale::C());
    dialog->show();
    // QVERIFY returns without a value and can't be used in a function that returns one; qFatal
    // ends the whole run instead.
    if (!QTest::qWaitForWindowExposed(dialog.get())) qFatal("the dialog did not show");
    return dialog;
  }

 private slots:
  void init() { test_ = std::make_unique<TTestStore>(); }
  // The dialogs are locals of the tests, so they are gone before the store they refer to is
  // destroyed here.
  void cleanup() { test_.reset(); }

  void AnEmptyStoreTellsHowToCreateAReport() {
    const auto dialog = Open();
    QCOMPARE(List(*dialog).topLevelItemCount(), 0);
    const auto* hint = dialog->findChild<QLabel*>(QStringLiteral("lblNoReports"));
    QVERIFY(hint->isVisible());
    QVERIFY(hint->text().contains(QStringLiteral("New...")));
    QCOMPARE(RowButtons(*dialog), (QList<bool>{false, false, false, false}));
    // With a report the hint goes.
    Add("Shop");
    const auto filled = Open();
    QVERIFY(!filled->findChild<QLabel*>(QStringLiteral("lblNoReports"))->isVisible());
  }

  void RowsSummarizeEachReportsFiles() {
    const std::string log =
        test_->Dir().Write("access.log", Combined("a", "10:00:00") + Combined("b", "11:00:00", "/a", 200, "12"));
    // Forty letters are no valid gzip data, so the row expected below must come about without
    // unpacking the file.
    const std::string gzip = test_->Dir().Write("old.log.gz", std::string(40, 'x'));
    Add("Local", Ticked(log));
    Add("Ftp only", "", Ticked("/logs/access.log"));
    Add("Nothing");
    Add("Packed", Ticked(gzip));
    const auto dialog = Open();
    // Rows are sorted by name, not by insertion: "Local" was added first but comes second. The
    // expected table below uses the sorted order.
    QCOMPARE(Names(*dialog), (QStringList{"Ftp only", "Local", "Nothing", "Packed"}));
    struct Expected {
      int Image;
      QString Domain, Size, Dates;
    };
    const Expected expected[] = {
        {9, "Ftp only.example", "??? bytes", "(No local files)"},
        {8, "Local.example", QString::fromStdString(FormatByteSize(static_cast<double>(ReadFile(log).size()))),
         "2000-10-10 - 2000-10-12"},
        {11, "Nothing.example", "0 bytes", "(No files selected)"},
        {7, "Packed.example", "40 bytes", "(Compressed files)"},
    };
    for (int row = 0; row < 4; ++row) {
      const QTreeWidgetItem* item = List(*dialog).topLevelItem(row);
      // The row keeps its image number as user data, which can be compared; of the icon itself
      // only its presence is checked.
      QCOMPARE(item->data(0, Qt::UserRole).toInt(), expected[row].Image);
      QVERIFY(!item->icon(0).isNull());
      QCOMPARE(item->text(1), expected[row].Domain);
      QCOMPARE(item->text(2), expected[row].Size);
      QCOMPARE(item->text(3), expected[row].Dates);
    }
  }

  void TheLastReportIsPreselected_data() {
    // Row numbers count from 0, and -1 stands for no row. With three reports, 5 lies past the end
    // and must select nothing.
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("selected");
    QTest::newRow("second") << 1 << 1;
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("beyond the list") << 5 << -1;
    QTest::newRow("none") << -1 << -1;
  }

  void TheLastReportIsPreselected() {
    QFETCH(int, last);
    QFETCH(int, selected);
    for (const char* name : {"A", "B", "C"}) Add(name);
    // Must come before Open, as the row is selected while the dialog opens.
    WriteLastReport(test_->Dir().Dir(), last);
    const auto dialog = Open();
    const QList<QTreeWidgetItem*> rows = List(*dialog).selectedItems();
    QCOMPARE(rows.isEmpty() ? -1 : List(*dialog).indexOfTopLevelItem(rows.first()), selected);
    const bool any = selected >= 0;
    QCOMPARE(RowButtons(*dialog), (QList<bool>{any, any, any, any}));
    // The current item must match the selection too, since the arrow keys start from it.
    if (any) QCOMPARE(List(*dialog).currentItem(), rows.first());
    // A click on a row enables the buttons.
    ClickRow(List(*dialog), 2);
    QCOMPARE(RowButtons(*dialog), (QList<bool>{true, true, true, true}));
  }

  void DeleteAsksFirst() {
    for (const char* name : {"A", "B"}) Add(name);
    const auto dialog = Open();
    ClickRow(List(*dialog), 0);
    const auto clickDelete = [&dialog] { Button(*dialog, "btnDelete")->click(); };
    QCOMPARE(MessageBoxTextOf(clickDelete, QMessageBox::No),
             QStringLiteral("Delete the report \"A\" with its log filters?"));
    QCOMPARE(Names(*dialog), (QStringList{"A", "B"}));
    QVERIFY(test_->Store().FindReport("A"));
    // No new click is needed: after the No, row "A" is still selected.
    MessageBoxTextOf(clickDelete, QMessageBox::Yes);
    QCOMPARE(Names(*dialog), QStringList{"B"});
    QVERIFY(!test_->Store().FindReport("A"));
    // "B" remains, but the deletion leaves no row selected, so the buttons go off.
    QCOMPARE(RowButtons(*dialog), (QList<bool>{false, false, false, false}));
  }

  void CopyNamesTheCopiesAndSelectsThem() {
    Add("A", Ticked("/var/log/a.log"));
    Add("B");
    const auto dialog = Open();
    for (const char* expected : {"Copy of A", "Copy (2) of A"}) {
      // Each copy takes over the selection, so "A" is selected again; otherwise the second pass
      // would copy "Copy of A".
      ClickRow(List(*dialog), Names(*dialog).indexOf("A"));
      Button(*dialog, "btnCopy")->click();
      QCOMPARE(List(*dialog).selectedItems().value(0)->text(0), QString::fromLatin1(expected));
      QVERIFY(test_->Store().FindReport(expected));
      // Reads the record that FindReport has just moved to, which shows that the copy took the log
      // files along.
      QCOMPARE(test_->Store().ReadReport().LogFiles, Ticked("/var/log/a.log"));
    }
    // "(" sorts before "o", which puts the second copy ahead of the first.
    QCOMPARE(Names(*dialog), (QStringList{"A", "B", "Copy (2) of A", "Copy of A"}));
  }

  void DoubleClickChoosesTheReportAndRemembersIt() {
    for (const char* name : {"A", "B", "C"}) Add(name);
    const auto dialog = Open();
    ClickRow(List(*dialog), 2, true);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->ChosenName(), std::string("C"));
    // There is no FindReport before this: the dialog itself must leave the store on the chosen
    // report.
    QCOMPARE(test_->Store().ReadReport().Name, std::string("C"));
    QCOMPARE(ReadLastReport(test_->Dir().Dir()), 2);
  }

  void ArrowsAndEnterChooseAReport() {
    for (const char* name : {"A", "B", "C"}) Add(name);
    WriteLastReport(test_->Dir().Dir(), 0);
    const auto dialog = Open();
    // Key focus needs an active window, which may come later than the exposure Open waits for.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QCOMPARE(dialog->focusWidget(), &List(*dialog));
    // Moves from the remembered row 0 to row 1, hence "B" below.
    QTest::keyClick(&List(*dialog), Qt::Key_Down);
    QTest::keyClick(&List(*dialog), Qt::Key_Return);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->ChosenName(), std::string("B"));
  }

  void AReportGoneMeanwhileIsNotFound() {
    for (const char* name : {"A", "B"}) Add(name);
    WriteLastReport(test_->Dir().Dir(), 1);
    const auto dialog = Open();
    // DeleteReport takes no name, so the store must first be moved to "B".
    QVERIFY(test_->Store().FindReport("B"));
    test_->Store().DeleteReport();  // by another program, while the dialog is open
    QCOMPARE(MessageBoxTextOf([&dialog] { Button(*dialog, "btnOK")->click(); }), QStringLiteral("Can not find report"));
    // Rejected is 0, also the result of a dialog not yet closed, so this proves only that it was
    // not accepted.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(dialog->ChosenName().empty());
    // Still the value written at the start: a failed choice must not change the remembered row.
    QCOMPARE(ReadLastReport(test_->Dir().Dir()), 1);
  }

  void HelpAsksForTheTopic() {
    // Declared before the dialog, whose hook holds a reference to it, and so destroyed after it.
    QStringList topics;
    const auto dialog = Open();
    dialog->SetHelpHook([&topics](const QString& topic) { topics << topic; });
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    QCOMPARE(topics, QStringList{"SelectReport"});
  }
};

}  // namespace

// The caller must have created the QApplication, as the tests show widgets. The result is 0 when
// all tests pass.
int RunSelectReportDialogTests(int argc, char** argv) {
  SelectReportDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "select_report_dialog_test.moc"
