/*
 * Drives the log filter dialog the way a user would: a filter record goes in, controls are read or
 * edited, OK, Cancel or Help is clicked, and the record handed back is compared. Sample records at
 * the top feed the tests, and two of the tests run once for each row of a data table. Dialogs are
 * opened with show(), which does not block, so a test can click and then read result() itself. The
 * tests share no state; each builds its own dialogs. The runner at the end needs a live
 * QApplication.
 */
#include "ui/log_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QtTest>
#include <tuple>

#include "message_box_probe.h"
#include "test_support.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

// A clock time on 30 December 1899, which stands for a time without a date, as in the "times only"
// row further down.
double Clock(int hour, int minute, int second) { return At(1899, 12, 30, hour, minute, second); }

// Every field the dialog edits or keeps.
auto Fields(const TFilterData& f) {
  // The tuple holds references, so the record must outlive the comparison. A field left out here
  // is not compared, and its loss in the dialog would go unnoticed.
  return std::tie(f.Exclude, f.Filters, f.Domain, f.Referrer, f.UserName, f.DateFrom, f.DateTo, f.DayOfWeek,
                  f.HourOfDay, f.Request, f.StatusFrom, f.StatusTo, f.OpSystem, f.Browser, f.RequestType, f.TrackUser,
                  f.TrackBackwards);
}

TFilterData EveryCriterion() {
  TFilterData f;
  // 2047 is 2^11 - 1, so the low eleven flag bits are all set.
  f.Filters = 2047;
  f.Domain = "aol.com";
  f.Referrer = "google.";
  f.UserName = "anna";
  f.Request = "/shop/";
  f.OpSystem = "Windows 95";
  f.Browser = "Opera";
  f.DateFrom = At(2026, 11, 2, 8, 30, 5);
  f.DateTo = At(2026, 11, 20, 17, 0, 0);
  f.DayOfWeek = 3;
  f.HourOfDay = 0;
  f.StatusFrom = 400;
  f.StatusTo = 415;
  f.RequestType = 4;
  f.TrackUser = true;
  f.TrackBackwards = true;
  return f;
}

// An exclude filter with a time-only range, Latin-1 bytes, a status the lists do not name and
// values without their boxes ticked.
TFilterData Unusual() {
  TFilterData f;
  f.Exclude = true;
  f.Filters = kFilterDate | kFilterStatus | kFilterDomain;
  // The dot ends the hex escape; a hex digit in its place would be read as part of it.
  f.Domain = "caf\xE9.example";
  f.UserName = "not ticked";
  f.DateFrom = Clock(8, 0, 0);
  f.DateTo = Clock(17, 0, 0);
  f.StatusFrom = 418;
  // 0 is below 418, yet OK has to accept this record with the status box ticked: a zero end means
  // no upper limit, not an inverted range.
  f.StatusTo = 0;
  f.DayOfWeek = 7;
  f.HourOfDay = 23;
  f.RequestType = 1;
  return f;
}

template <class Widget>
Widget* Find(const QDialog& dialog, const char* name) {
  auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
  // qFatal ends the whole run, so callers can use the result without a null check. A control of
  // another type under that name ends it too.
  if (widget == nullptr) qFatal("no control %s", name);
  return widget;
}

QPushButton* Button(const QDialog& dialog, QDialogButtonBox::StandardButton which) {
  return dialog.findChild<QDialogButtonBox*>()->button(which);
}

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test but fills the rows for the slot of the same name, so the two names must change together.
class LogFilterDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void OkGivesTheSameRecordBack_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("which");
    // The first number is cast to the dialog mode, the second indexes the records array of the
    // test: 0 is a default record, 1 EveryCriterion, 2 Unusual.
    QTest::newRow("new report filter") << 0 << 0;
    QTest::newRow("every criterion, ad hoc") << 1 << 1;
    QTest::newRow("exclude, times only, odd status") << 0 << 2;
  }

  void OkGivesTheSameRecordBack() {
    QFETCH(int, mode);
    QFETCH(int, which);
    const TFilterData records[] = {TFilterData{}, EveryCriterion(), Unusual()};
    const TFilterData& given = records[which];
    TfrmLogFilter dialog(static_cast<TFilterDialogMode>(mode), given);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Dates are doubles compared exactly, so they must come back without any rounding.
    QVERIFY(Fields(dialog.Filter()) == Fields(given));
  }

  void ControlsShowTheRecord() {
    TfrmLogFilter dialog(TFilterDialogMode::AdHocFilter, EveryCriterion());
    QCOMPARE(Find<QComboBox>(dialog, "lbStatusFrom")->currentText(), QStringLiteral("400 Bad Request"));
    QCOMPARE(Find<QComboBox>(dialog, "lbStatusTo")->currentText(), QStringLiteral("415 Unsupported Media Type"));
    QCOMPARE(Find<QComboBox>(dialog, "lbDayOfWeek")->currentIndex(), 3);
    // Seven days plus <ANY> at index 0, which is why day 3 sits at index 3.
    QCOMPARE(Find<QComboBox>(dialog, "lbDayOfWeek")->count(), 8);
    QCOMPARE(Find<QComboBox>(dialog, "lbRequestType")->currentText(), QStringLiteral("POST"));
    QCOMPARE(Find<QComboBox>(dialog, "edBrowser")->currentText(), QStringLiteral("Opera"));
    QCOMPARE(Find<QDateEdit>(dialog, "dtDateFrom")->date(), QDate(2026, 11, 2));
    QCOMPARE(Find<QTimeEdit>(dialog, "dtTimeFrom")->time(), QTime(8, 30, 5));
    QVERIFY(Find<QDateEdit>(dialog, "dtDateTo")->calendarPopup());
    QVERIFY(Find<QCheckBox>(dialog, "cbTrackUsers")->isChecked());
    // A report's filter has no "Track users".
    TfrmLogFilter reportFilter(TFilterDialogMode::ReportFilter, TFilterData{});
    QVERIFY(reportFilter.findChild<QCheckBox*>(QStringLiteral("cbTrackUsers")) == nullptr);
    // A new record shows hour 12 although its box is not ticked.
    QCOMPARE(Find<QSpinBox>(reportFilter, "seHourOfDay")->value(), 12);
    QCOMPARE(Find<QComboBox>(reportFilter, "lbStatusTo")->currentText(), QStringLiteral("<ANY>"));
    QCOMPARE(Find<QTimeEdit>(reportFilter, "dtTimeTo")->time(), QTime(23, 59, 59));
  }

  void EditingKeepsTheBoxesInStep() {
    TfrmLogFilter dialog(TFilterDialogMode::AdHocFilter, TFilterData{});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Nothing is ticked by showing the record.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));

    QLineEdit* domain = Find<QLineEdit>(dialog, "edDomain");
    QTest::keyClicks(domain, "aol");
    QVERIFY(Find<QCheckBox>(dialog, "cbDomain")->isChecked());
    domain->clear();
    QVERIFY(!Find<QCheckBox>(dialog, "cbDomain")->isChecked());

    // Typing into an editable combo box goes to its inner line edit, so the keys are sent there.
    QTest::keyClicks(Find<QComboBox>(dialog, "edOpSystem")->lineEdit(), "Linux");
    QVERIFY(Find<QCheckBox>(dialog, "cbOpSystem")->isChecked());

    // Both status lists drive one box. Each pass puts its list back to <ANY>, so the box is seen
    // going off with both lists at <ANY>.
    const std::pair<const char*, const char*> lists[] = {{"lbDayOfWeek", "cbDayOfWeek"},
                                                         {"lbStatusFrom", "cbStatus"},
                                                         {"lbStatusTo", "cbStatus"},
                                                         {"lbRequestType", "cbRequestType"}};
    for (const auto& [list, box] : lists) {
      Find<QComboBox>(dialog, list)->setCurrentIndex(2);
      QVERIFY2(Find<QCheckBox>(dialog, box)->isChecked(), list);
      Find<QComboBox>(dialog, list)->setCurrentIndex(0);  // <ANY>
      QVERIFY2(!Find<QCheckBox>(dialog, box)->isChecked(), list);
    }

    QCheckBox* date = Find<QCheckBox>(dialog, "cbDate");
    Find<QTimeEdit>(dialog, "dtTimeFrom")->setTime(QTime(8, 0));
    QVERIFY(date->isChecked());
    // Midnight is the starting value, so this puts the whole range back to its defaults and the
    // box goes off again.
    Find<QTimeEdit>(dialog, "dtTimeFrom")->setTime(QTime(0, 0));
    QVERIFY(!date->isChecked());
    Find<QDateEdit>(dialog, "dtDateTo")->setDate(QDate(2026, 11, 9));
    QVERIFY(date->isChecked());

    // The spin box already shows 12, and setting an equal value emits no change signal; 13 is a
    // real edit.
    Find<QSpinBox>(dialog, "seHourOfDay")->setValue(12 + 1);
    QVERIFY(Find<QCheckBox>(dialog, "cbHourOfDay")->isChecked());
  }

  void InvertedRangesAreRefusedWithTheFieldFocused_data() {
    QTest::addColumn<double>("dateFrom");
    QTest::addColumn<double>("dateTo");
    QTest::addColumn<int>("statusFrom");
    QTest::addColumn<int>("statusTo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // The end has the later clock time, 23:00 against 0:00, but the earlier day, so the date field
    // is the one to correct.
    QTest::newRow("dates") << At(2026, 11, 9) << At(2026, 11, 2, 23) << 0 << 0
                           << "The date range ends before it starts."
                           << "dtDateTo";
    // The days are equal and only 18:00 against 8:00 is inverted, so focus belongs on the time.
    QTest::newRow("times of one day") << At(2026, 11, 9, 18) << At(2026, 11, 9, 8) << 0 << 0
                                      << "The date range ends before it starts."
                                      << "dtTimeTo";
    // A range of times alone does not wrap past midnight: 17:00 to 8:00 is refused.
    QTest::newRow("times only") << Clock(17, 0, 0) << Clock(8, 0, 0) << 0 << 0
                                << "The date range ends before it starts."
                                << "dtTimeTo";
    // The times run from 0:00 to 23:59:59 and pass, so the refusal can only come from 404 against
    // 400.
    QTest::newRow("statuses") << 0.0 << Clock(23, 59, 59) << 404 << 400 << "The status range ends before it starts."
                              << "lbStatusTo";
  }

  void InvertedRangesAreRefusedWithTheFieldFocused() {
    QFETCH(double, dateFrom);
    QFETCH(double, dateTo);
    QFETCH(int, statusFrom);
    QFETCH(int, statusTo);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    TFilterData filter;
    // Both boxes are ticked for every row; the 0 to 0 statuses of the date rows set no limits and
    // raise no message.
    filter.Filters = kFilterDate | kFilterStatus;
    filter.DateFrom = dateFrom;
    filter.DateTo = dateTo;
    filter.StatusFrom = static_cast<uint16_t>(statusFrom);
    filter.StatusTo = static_cast<uint16_t>(statusTo);
    TfrmLogFilter dialog(TFilterDialogMode::ReportFilter, filter);
    dialog.show();
    // Waits for activation, not just exposure, because Qt gives keyboard focus only within the
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The click runs inside the callback so that the message box it opens can be caught and its
    // text returned.
    QCOMPARE(MessageBoxTextOf([&dialog] { QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton); }),
             message);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.focusWidget()->objectName(), focused);
    // The same ranges without their boxes ticked are no criterion, and pass.
    Find<QCheckBox>(dialog, "cbDate")->setChecked(false);
    Find<QCheckBox>(dialog, "cbStatus")->setChecked(false);
    QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void CancelKeepsTheRecordAndHelpAsksForTheTopic() {
    QStringList topics;
    TFilterData filter = EveryCriterion();
    TfrmLogFilter dialog(TFilterDialogMode::AdHocFilter, filter);
    // The hook captures topics by reference, so the list is declared before the dialog and
    // outlives it.
    dialog.SetHelpHook([&topics](const QString& topic) { topics << topic; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(Button(dialog, QDialogButtonBox::Help), Qt::LeftButton);
    QCOMPARE(topics, QStringList{"FilterLogFiles"});
    Find<QLineEdit>(dialog, "edDomain")->setText(QStringLiteral("changed"));
    QTest::mouseClick(Button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The edit reached the control but not the record, which still holds the domain it was given.
    QCOMPARE(dialog.Filter().Domain, std::string("aol.com"));
    // Without a hook the button does nothing.
    TfrmLogFilter quiet(TFilterDialogMode::ReportFilter, filter);
    quiet.show();
    QTest::mouseClick(Button(quiet, QDialogButtonBox::Help), Qt::LeftButton);
    QVERIFY(quiet.isVisible());
  }
};

}  // namespace

// Returns the number of failed tests, 0 when all pass, which the caller can add up over several
// suites.
int RunLogFilterDialogTests(int argc, char** argv) {
  LogFilterDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "log_filter_dialog_test.moc"
