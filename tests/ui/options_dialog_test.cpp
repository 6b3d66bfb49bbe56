/*
 * Drives the options dialog and the two entry dialogs it opens through their own widgets, and
 * checks what ends up on disk. Each test starts from a new temporary folder with six small tables
 * and no settings file; the dialog loads that folder, the test clicks and types, and the files are
 * then compared as exact text. Controls are found by object name, so renaming one in a dialog
 * breaks the tests at run time and not at compile time. A handler for a child dialog has to be
 * registered before the click that opens it, because that click returns only after the child has
 * closed.
 */
#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "message_box_probe.h"
#include "store/ini_file.h"
#include "test_support.h"
#include "ui/edit_search_engine.h"
#include "ui/input_box2.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// Looks through the whole widget tree below the dialog for a child with this object name and this
// type.
template <class Widget>
Widget* Find(const QWidget& dialog, const char* name) {
  // A wrong name and a wrong type both give null here, since findChild matches the two together.
  // The qFatal then ends the whole test run, which is why callers use the result unchecked.
  auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) qFatal("no control %s", name);
  return widget;
}

// Expects the dialog to have a button box that holds the standard button asked for; unlike Find,
// it does not test the result.
QPushButton* Button(const QWidget& dialog, QDialogButtonBox::StandardButton which) {
  return dialog.findChild<QDialogButtonBox*>()->button(which);
}

// Texts in row order, so comparing the result with a list checks the sorting as well as the
// contents.
QStringList Items(const QListWidget& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
  return items;
}

// Qt Test calls the private slots by name. A slot ending in _data supplies the rows for the slot
// of the same name without the ending, and init and cleanup run around every single row, so rows
// share no files.
class OptionsDialogTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TTempDir> dir_;

  std::string Folder() const { return dir_->Dir(); }
  // The raw text of the settings file. The tests take an empty text to mean that no settings were
  // written.
  std::string Settings() const { return ReadFile(dir_->Path(kSettingsFileName)); }
  // Opens the file anew on each call, so it sees what the dialog has just written. The fallback
  // 99999 differs from every value the tests expect, so a missing key fails the comparison and
  // does not pass as a default.
  int Setting(const char* section, const char* key) const {
    return IniFile(dir_->Path(kSettingsFileName)).ReadInteger(section, key, 99999);
  }

  // The six tables of a small program folder.
  void WriteTables() {
    // The entries are already in sorted order and in lower case, which the tests for adding and
    // for duplicates build on.
    dir_->Write("GlobalExclude.txt", "gif\r\npng\r\n");
    dir_->Write("WebPageExts.txt", "html\r\n");
    // The first character of a line is the directory flag, followed by the name, the URL and the
    // phrase starts, parted by tabs. "1Dir" is thus a directory named Dir; its phrase field is
    // empty, but the tab before it stays.
    dir_->Write("SearchEngines.txt", "0Google\t*//www.google.*\t?q=;&q=\r\n1Dir\tdir.example\t\r\n");
    dir_->Write("Spiders.txt", "Googlebot\tGooglebot\r\n");
    // Two rows, so that one can be removed and the file still shows which one was left.
    dir_->Write("UserAgents.txt", "Firefox\tFirefox/\r\nChrome\tChrome/\r\n");
    dir_->Write("OperatingSystems.txt", "Linux\tLinux\r\n");
  }

  std::string AllTables() const {
    std::string all;
    for (const char* name : {"GlobalExclude.txt", "WebPageExts.txt", "SearchEngines.txt", "Spiders.txt",
                             "UserAgents.txt", "OperatingSystems.txt"})
      all += std::string(name) + ":" + ReadFile(dir_->Path(name));
    return all;
  }

 private slots:
  // Replaces the folder before writing, because WriteTables writes through dir_. No settings file
  // is made here; a test that needs one writes it before it opens the dialog.
  void init() {
    dir_ = std::make_unique<TTempDir>();
    WriteTables();
  }
  // Qt Test calls this after a failed test too, so an early return from a check macro does not
  // carry the folder over.
  void cleanup() { dir_.reset(); }

  void ControlsShowTheSettingsFile_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QList<int>>("numbers");  // stop building, days, exclude, single, choice, hours, spinner on
    // The defaults: 5000, 30 days, both boxes checked, the offset taken from the files, and the
    // hours spinner at 0 and disabled.
    QTest::newRow("no settings file") << QString() << QList<int>{5000, 30, 1, 1, 1, 0, 0};
    // The key ExcludeSearshFromRef has to be spelled exactly like this. With another spelling the
    // dialog would not find it and would show the default 1 where the row expects 0.
    QTest::newRow("every key") << QStringLiteral(
                                      "[Log]\nStopBuildTree=1234\n[Reports]\nLastDaysToShow=45\n"
                                      "ExcludeSearshFromRef=0\nNotIncludeSingleTracking=0\nTimeZone=2\n")
                               << QList<int>{1234, 45, 0, 0, 2, 2, 1};
    // A stored 0 selects the file times, choice 0, and not an offset of zero hours.
    QTest::newRow("file times") << QStringLiteral("[Reports]\nTimeZone=0\n") << QList<int>{5000, 30, 1, 1, 0, 0, 0};
    // Any other whole number from -12 to 12 selects the third choice and enables the spinner, so
    // -7 gives choice 2, hours -7 and spinner 1.
    QTest::newRow("negative offset") << QStringLiteral("[Reports]\nTimeZone=-7\n")
                                     << QList<int>{5000, 30, 1, 1, 2, -7, 1};
    // Values out of range are replaced by the default and not moved to the nearest limit: 5 days
    // gives 30 and not the minimum 10, and TimeZone=40 gives choice 1 and not an offset of 12.
    QTest::newRow("bad values give the defaults")
        << QStringLiteral("[Log]\nStopBuildTree=abc\n[Reports]\nLastDaysToShow=5\nTimeZone=40\n")
        << QList<int>{5000, 30, 1, 1, 1, 0, 0};
  }
  void ControlsShowTheSettingsFile() {
    QFETCH(QString, ini);
    QFETCH(QList<int>, numbers);
    // For an empty text no file is written at all, so the first row tests a missing file and not
    // an empty one.
    if (!ini.isEmpty()) dir_->Write(kSettingsFileName, ini.toStdString());
    TfrmOptions dialog(Folder());
    QCOMPARE(Find<QTabWidget>(dialog, "PageControl")->currentIndex(), 0);
    // Gathers the controls in the order of the numbers column, so one comparison covers them all.
    // The checked states turn into 0 or 1; the radio buttons become 0 or 1 for the first two and 2
    // when neither of those is checked.
    const QList<int> shown{Find<QSpinBox>(dialog, "seStopBuildTree")->value(),
                           Find<QSpinBox>(dialog, "seLastDaysToShow")->value(),
                           Find<QCheckBox>(dialog, "cbExcludeSearch")->isChecked(),
                           Find<QCheckBox>(dialog, "cbNotIncludeSingle")->isChecked(),
                           Find<QRadioButton>(dialog, "rbFileTimes")->isChecked()    ? 0
                           : Find<QRadioButton>(dialog, "rbFileOffset")->isChecked() ? 1
                                                                                     : 2,
                           Find<QSpinBox>(dialog, "seOffset")->value(),
                           Find<QSpinBox>(dialog, "seOffset")->isEnabled()};
    QCOMPARE(shown, numbers);
    QCOMPARE(Find<QSpinBox>(dialog, "seStopBuildTree")->maximum(), 999999);
    QCOMPARE(Find<QSpinBox>(dialog, "seLastDaysToShow")->minimum(), 10);
    QCOMPARE(Find<QSpinBox>(dialog, "seLastDaysToShow")->maximum(), 9999);
    QCOMPARE(Find<QSpinBox>(dialog, "seOffset")->minimum(), -12);
    QCOMPARE(Find<QSpinBox>(dialog, "seOffset")->maximum(), 12);
    // The tables fill the lists.
    QCOMPARE(Items(*Find<QListWidget>(dialog, "lbExclude")), (QStringList{"gif", "png"}));
    QCOMPARE(Find<QTreeWidget>(dialog, "lvSearchEngines")->topLevelItemCount(), 2);
    // Only a directory engine has an icon: row 0 was read with flag 0 and row 1 with flag 1.
    QVERIFY(Find<QTreeWidget>(dialog, "lvSearchEngines")->topLevelItem(0)->icon(0).isNull());
    QVERIFY(!Find<QTreeWidget>(dialog, "lvSearchEngines")->topLevelItem(1)->icon(0).isNull());
    QCOMPARE(Find<QTreeWidget>(dialog, "lvUserAgents")->topLevelItem(1)->text(1), QStringLiteral("Chrome/"));
  }

  // The lists are saved however the dialog closes, the settings only by OK.
  void CancelKeepsTheListsOnlyOkWritesTheSettings() {
    {
      // This dialog lives only inside the block, so it is gone before the tables are written again
      // and a second dialog loads them.
      TfrmOptions dialog(Folder());
      Find<QSpinBox>(dialog, "seStopBuildTree")->setValue(777);
      // Remove works on the current row, so a row has to be selected before the click.
      Find<QTreeWidget>(dialog, "lvUserAgents")
          ->setCurrentItem(Find<QTreeWidget>(dialog, "lvUserAgents")->topLevelItem(0));
      Find<QPushButton>(dialog, "btnRemoveUserAgents")->click();
      Find<QLineEdit>(dialog, "edExclude")->setText("css");
      Find<QPushButton>(dialog, "btnAddExclude")->click();
      Button(dialog, QDialogButtonBox::Cancel)->click();
      QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    // The 777 typed above was dropped by Cancel, while the two list changes below did reach their
    // files.
    QVERIFY(Settings().empty());
    QCOMPARE(ReadFile(dir_->Path("UserAgents.txt")), std::string("Chrome\tChrome/\r\n"));
    // "css" was added last but stands first, as the list is kept sorted.
    QCOMPARE(ReadFile(dir_->Path("GlobalExclude.txt")), std::string("css\r\ngif\r\npng\r\n"));
    // Puts back the Firefox row that the first dialog removed. Without it, removing row 0 again
    // would delete Chrome and the later check of UserAgents.txt would fail.
    WriteTables();

    TfrmOptions dialog(Folder());
    Find<QSpinBox>(dialog, "seStopBuildTree")->setValue(777);
    Find<QSpinBox>(dialog, "seLastDaysToShow")->setValue(60);
    Find<QCheckBox>(dialog, "cbExcludeSearch")->setChecked(false);
    Find<QTreeWidget>(dialog, "lvUserAgents")
        ->setCurrentItem(Find<QTreeWidget>(dialog, "lvUserAgents")->topLevelItem(0));
    Find<QPushButton>(dialog, "btnRemoveUserAgents")->click();
    Button(dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Setting("Log", "StopBuildTree"), 777);
    QCOMPARE(Setting("Reports", "LastDaysToShow"), 60);
    QCOMPARE(Setting("Reports", "ExcludeSearshFromRef"), 0);
    // This box was not touched and had no key before; OK writes its default 1 all the same.
    QCOMPARE(Setting("Reports", "NotIncludeSingleTracking"), 1);
    // -100 stands for the offset taken from the files. It lies outside -12 to 12, so it cannot be
    // mistaken for a number of hours.
    QCOMPARE(Setting("Reports", "TimeZone"), -100);
    QCOMPARE(ReadFile(dir_->Path("UserAgents.txt")), std::string("Chrome\tChrome/\r\n"));
    // A table without changes has to come through load and save with the same bytes, including the
    // trailing tab of the directory row.
    QCOMPARE(ReadFile(dir_->Path("SearchEngines.txt")),
             std::string("0Google\t*//www.google.*\t?q=;&q=\r\n1Dir\tdir.example\t\r\n"));
  }

  void TimeZoneChoiceIsWrittenAsItsValue_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("readBack");
    // The 5 hours belong to a choice that is no longer active, so 0 is written and the 5 is lost.
    QTest::newRow("time from files") << "rbFileTimes" << 5 << 0 << "rbFileTimes";
    QTest::newRow("offset from files") << "rbFileOffset" << 5 << -100 << "rbFileOffset";
    QTest::newRow("offset of 3") << "rbOffset" << 3 << 3 << "rbOffset";
    QTest::newRow("offset of -12") << "rbOffset" << -12 << -12 << "rbOffset";
    // An offset of 0 and the file times share the stored value 0, so this choice comes back as
    // rbFileTimes when the dialog is opened again.
    QTest::newRow("offset of 0 is the file times") << "rbOffset" << 0 << 0 << "rbFileTimes";
  }
  void TimeZoneChoiceIsWrittenAsItsValue() {
    QFETCH(QString, choice);
    QFETCH(int, hours);
    QFETCH(int, written);
    QFETCH(QString, readBack);
    {
      TfrmOptions dialog(Folder());
      // The hours are set while the offset choice is active, and only then is the tested choice
      // made. This leaves a 5 in the spinner for the first two rows, which must not end up in the
      // file.
      Find<QRadioButton>(dialog, "rbOffset")->setChecked(true);
      Find<QSpinBox>(dialog, "seOffset")->setValue(hours);
      Find<QRadioButton>(dialog, qPrintable(choice))->setChecked(true);
      QCOMPARE(Find<QSpinBox>(dialog, "seOffset")->isEnabled(), choice == "rbOffset");
      Button(dialog, QDialogButtonBox::Ok)->click();
    }
    QCOMPARE(Setting("Reports", "TimeZone"), written);
    // A second dialog has only the file to go by, so it shows how the written value is read.
    TfrmOptions again(Folder());
    QVERIFY(Find<QRadioButton>(again, qPrintable(readBack))->isChecked());
  }

  void SearchEngineDialogChecksItsBoxes() {
    TfrmEditSearchEngine dialog({});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Clicks OK and accepts the message box that follows. When the click opens no box, the result
    // is "no message box", which the last call below relies on.
    const auto okMessage = [&] { return MessageBoxTextOf([&] { Button(dialog, QDialogButtonBox::Ok)->click(); }); };
    // Blanks alone count as missing. The boxes are checked in the order name, URL, phrase start,
    // so each step fills one and expects the message about the next.
    Find<QLineEdit>(dialog, "edName")->setText("   ");
    QCOMPARE(okMessage(), QStringLiteral("\"Name\" is missing"));
    QVERIFY(dialog.isVisible());
    // After the message the focus is in the box that has to be filled.
    QCOMPARE(dialog.focusWidget(), Find<QLineEdit>(dialog, "edName"));
    Find<QLineEdit>(dialog, "edName")->setText("  Directory  ");
    QCOMPARE(okMessage(), QStringLiteral("\"URL\" is missing"));
    QCOMPARE(dialog.focusWidget(), Find<QLineEdit>(dialog, "edURL"));
    Find<QLineEdit>(dialog, "edURL")->setText("dir.example");
    QCOMPARE(okMessage(), QStringLiteral("\"Phrase start with\" is missing"));
    QCOMPARE(dialog.focusWidget(), Find<QLineEdit>(dialog, "edPhrase"));
    QVERIFY(dialog.isVisible());
    // A directory service needs no phrase start.
    Find<QCheckBox>(dialog, "cbDirectory")->setChecked(true);
    QCOMPARE(okMessage(), QStringLiteral("no message box"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The name was typed with blanks on both sides; the engine holds it without them.
    QCOMPARE(dialog.Engine().Name, std::string("Directory"));
    QVERIFY(dialog.Engine().Directory);
    QVERIFY(dialog.Engine().PhraseStarts.empty());
  }

  void SearchEnginesPageAddsEditsAndRemoves() {
    TfrmOptions dialog(Folder());
    dialog.show();
    QTreeWidget* list = Find<QTreeWidget>(dialog, "lvSearchEngines");
    // No row is selected yet, so there is nothing to edit.
    QVERIFY(!Find<QPushButton>(dialog, "btnEditEngine")->isEnabled());
    OnNextDialog<TfrmEditSearchEngine>(&dialog, [](TfrmEditSearchEngine& engine) {
      Find<QLineEdit>(engine, "edName")->setText("Web directory");
      Find<QLineEdit>(engine, "edURL")->setText("webdir.example/");
      Find<QCheckBox>(engine, "cbDirectory")->setChecked(true);
      engine.accept();
    });
    Find<QPushButton>(dialog, "btnAddEngine")->click();
    QCOMPARE(list->topLevelItemCount(), 3);
    // Edit the first row: the dialog shows it.
    list->setCurrentItem(list->topLevelItem(0));
    QVERIFY(Find<QPushButton>(dialog, "btnEditEngine")->isEnabled());
    QString shown;
    OnNextDialog<TfrmEditSearchEngine>(&dialog, [&shown](TfrmEditSearchEngine& engine) {
      shown = Find<QLineEdit>(engine, "edName")->text() + "|" + Find<QLineEdit>(engine, "edURL")->text() + "|" +
              Find<QLineEdit>(engine, "edPhrase")->text();
      // Only the name is changed, so the URL and the phrase starts in the saved row show that the
      // untouched fields survive an edit.
      Find<QLineEdit>(engine, "edName")->setText("Google Search");
      engine.accept();
    });
    Find<QPushButton>(dialog, "btnEditEngine")->click();
    QCOMPARE(shown, QStringLiteral("Google|*//www.google.*|?q=;&q="));
    // Remove the second row; Edit and Remove wait for another selection.
    list->setCurrentItem(list->topLevelItem(1));
    // Row 1 is Dir, since the new engine was added after it. Google and Web directory are left, in
    // that order.
    Find<QPushButton>(dialog, "btnRemoveEngine")->click();
    QVERIFY(!Find<QPushButton>(dialog, "btnEditEngine")->isEnabled());
    QVERIFY(!Find<QPushButton>(dialog, "btnRemoveEngine")->isEnabled());
    Button(dialog, QDialogButtonBox::Ok)->click();
    // The checked directory box is saved as the leading 1, and the missing phrase start as an
    // empty field after the last tab.
    QCOMPARE(ReadFile(dir_->Path("SearchEngines.txt")),
             std::string("0Google Search\t*//www.google.*\t?q=;&q=\r\n1Web directory\twebdir.example/\t\r\n"));
  }

  void ExtensionListsRefuseEmptyAndDuplicateEntries() {
    TfrmOptions dialog(Folder());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Page 2 holds the extension lists. It has to be on show for the edit box to take the focus
    // and the typed keys.
    Find<QTabWidget>(dialog, "PageControl")->setCurrentIndex(2);
    QListWidget* list = Find<QListWidget>(dialog, "lbExclude");
    QLineEdit* edit = Find<QLineEdit>(dialog, "edExclude");
    // "GIF" and " Png " are duplicates once blanks and case are ignored, and the other two are
    // empty. All four leave the list as it was, and the edit box is cleared each time.
    for (const char* text : {"GIF", "   ", "", " Png "}) {
      edit->setText(QString::fromLatin1(text));
      Find<QPushButton>(dialog, "btnAddExclude")->click();
      QCOMPARE(Items(*list), (QStringList{"gif", "png"}));
      QVERIFY(edit->text().isEmpty());
    }
    // Enter in the box adds its text, in sorted place, and the dialog stays open.
    edit->setFocus();
    QTest::keyClicks(edit, " css ");
    // Return in a dialog normally presses the default button, so the page has to handle the key
    // itself to keep the dialog from closing.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(Items(*list), (QStringList{"css", "gif", "png"}));
    QCOMPARE(dialog.focusWidget(), edit);

    QPushButton* remove = Find<QPushButton>(dialog, "btnRemoveExclude");
    QVERIFY(!remove->isEnabled());
    list->setCurrentRow(1);
    QVERIFY(remove->isEnabled());
    remove->click();
    QCOMPARE(Items(*list), (QStringList{"css", "png"}));
    // Two rows are left, but Remove is disabled until one of them is selected, so a second click
    // cannot delete a neighbour.
    QVERIFY(!remove->isEnabled());
    Button(dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(ReadFile(dir_->Path("GlobalExclude.txt")), std::string("css\r\npng\r\n"));
  }

  void AgentPagesUseTheTwoFieldDialog() {
    TfrmOptions dialog(Folder());
    dialog.show();
    // Page 6 has to be visible before the mouse is used, because the position of a row comes from
    // the laid out list.
    Find<QTabWidget>(dialog, "PageControl")->setCurrentIndex(6);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* list = Find<QTreeWidget>(dialog, "lvOpSystems");
    QString caption;
    OnNextDialog<TfrmInputBox2>(&dialog, [&caption](TfrmInputBox2& box) {
      caption = box.windowTitle();
      Find<QLineEdit>(box, "edFirst")->setText("Android");
      Find<QLineEdit>(box, "edSecond")->setText("Android");
      box.accept();
    });
    Find<QPushButton>(dialog, "btnAddOpSystems")->click();
    QCOMPARE(caption, QStringLiteral("Add Operating System"));
    QCOMPARE(list->topLevelItemCount(), 2);
    // A double click edits the row, its values shown.
    QString shown;
    OnNextDialog<TfrmInputBox2>(&dialog, [&](TfrmInputBox2& box) {
      caption = box.windowTitle();
      shown = Find<QLineEdit>(box, "edFirst")->text() + "|" + Find<QLineEdit>(box, "edSecond")->text();
      Find<QLineEdit>(box, "edFirst")->setText("GNU/Linux");
      box.accept();
    });
    // visualItemRect gives viewport coordinates, so the mouse events below go to the viewport and
    // not to the list itself.
    const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
    // An item view takes a double click as one only on the row that was pressed last, so a plain
    // click comes first. It also makes the row current for the Edit button further down.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    QCOMPARE(caption, QStringLiteral("Edit Operating System"));
    QCOMPARE(shown, QStringLiteral("Linux|Linux"));
    // A cancelled edit changes nothing.
    OnNextDialog<TfrmInputBox2>(&dialog, [](TfrmInputBox2& box) {
      Find<QLineEdit>(box, "edFirst")->setText("changed");
      box.reject();
    });
    // Row 0 is still current, so this opens GNU/Linux. The saved file has to show that name and
    // not "changed".
    Find<QPushButton>(dialog, "btnEditOpSystems")->click();
    Button(dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(ReadFile(dir_->Path("OperatingSystems.txt")), std::string("GNU/Linux\tLinux\r\nAndroid\tAndroid\r\n"));
  }

  void AFailedWriteKeepsTheOldTableAndTheDialogOpen() {
    const std::string before = ReadFile(dir_->Path("UserAgents.txt"));
    TfrmOptions dialog(Folder());
    dialog.show();
    OnNextDialog<TfrmInputBox2>(&dialog, [](TfrmInputBox2& box) {
      Find<QLineEdit>(box, "edFirst")->setText("Long");
      // 1000 characters take the user agent table well over the 512 byte limit, while each of the
      // other tables stays far below it.
      Find<QLineEdit>(box, "edSecond")->setText(QString(1000, u'x'));
      box.accept();
    });
    Find<QPushButton>(dialog, "btnAddUserAgents")->click();
    QString message;
    {
      // The new user agent table does not fit, as on a full disk.
      const TFileSizeLimit limit(512);
      // The message is kept outside the block, so the checks run after the limit has ended and do
      // not fail because of it.
      message = MessageBoxTextOf([&] { Button(dialog, QDialogButtonBox::Ok)->click(); });
    }
    QVERIFY2(message.contains(QStringLiteral("UserAgents.txt")), qPrintable(message));
    QVERIFY(dialog.isVisible());
    QCOMPARE(ReadFile(dir_->Path("UserAgents.txt")), before);
    // The settings are not written when a table fails, so a failed OK leaves no half of the change
    // behind in them.
    QVERIFY(Settings().empty());
    // The pattern finds names such as UserAgents.txt.new, a leftover beside the table; a failed
    // save must not leave one.
    QCOMPARE(QDir(QString::fromStdString(Folder())).entryList({"*.txt.*"}, QDir::Files), QStringList());
    // Without the limit the same OK goes through.
    Button(dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The long entry was still in the open dialog after the failure, so the second OK saves it
    // without typing it again.
    QVERIFY(ReadFile(dir_->Path("UserAgents.txt")).size() > 1000);
  }

  void HelpFollowsThePage() {
    TfrmOptions dialog(Folder());
    QStringList topics;
    // The hook receives the topic name, which lets the test collect the topics in page order.
    dialog.SetHelpHook([&topics](const QString& topic) { topics << topic; });
    QTabWidget* pages = Find<QTabWidget>(dialog, "PageControl");
    QStringList titles;
    for (int page = 0; page < pages->count(); ++page) {
      titles << pages->tabText(page);
      pages->setCurrentIndex(page);
      Button(dialog, QDialogButtonBox::Help)->click();
    }
    QCOMPARE(titles,
             (QStringList{"General", "Time", "Files", "Search Engines", "Spiders", "User Agents", "Op. Systems"}));
    // Topics cannot be derived from the titles: the page "User Agents" has the topic
    // OptionsBrowsers.
    QCOMPARE(topics, (QStringList{"OptionsGeneral", "OptionsTime", "OptionsFiles", "OptionsSearchEngines",
                                  "OptionsSpiders", "OptionsBrowsers", "OptionsOpSystems"}));
    // Each topic needs a page in the source tree, for example data/help/OptionsTime.html for
    // OptionsTime. A new page in the dialog therefore needs an entry in both lists and a help
    // file.
    for (const QString& topic : topics)
      QVERIFY2(QFile::exists(QStringLiteral(TARNBECK_SOURCE_DIR "/data/help/") + topic + ".html"), qPrintable(topic));
  }

  void CreateDatabaseAsksFirst() {
    TfrmOptions dialog(Folder());
    dialog.show();
    QPushButton* create = Find<QPushButton>(dialog, "btnCreateDatabase");
    // The button stays disabled until a function to call has been set.
    QVERIFY(!create->isEnabled());
    int created = 0;
    dialog.SetCreateDatabase([&created] { ++created; });
    QVERIFY(create->isEnabled());
    QCOMPARE(MessageBoxTextOf([&] { create->click(); }, QMessageBox::No),
             QStringLiteral("This will destroy all settings, continue?"));
    QCOMPARE(created, 0);
    // Yes to the question; the confirmation follows.
    QString done;
    // The inner handler is registered before Yes is clicked, as the confirmation opens only after
    // the question has closed. No event loop turns between the two statements, so the inner poll
    // cannot take the question for the confirmation.
    OnNextDialog<QMessageBox>(&dialog, [&](QMessageBox& question) {
      OnNextDialog<QMessageBox>(&dialog, [&done](QMessageBox& confirmation) {
        done = confirmation.text();
        confirmation.accept();
      });
      question.button(QMessageBox::Yes)->click();
    });
    // Returns after both boxes have closed, so created and done are final when they are checked.
    create->click();
    QCOMPARE(created, 1);
    QCOMPARE(done, QStringLiteral("Database created"));
  }
};

}  // namespace

// The entry point for the test program, as the class itself is local to this source. The result is
// 0 only when no test failed.
int RunOptionsDialogTests(int argc, char** argv) {
  OptionsDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "options_dialog_test.moc"
