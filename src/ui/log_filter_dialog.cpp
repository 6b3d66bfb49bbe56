/*
 * Lets the user edit a copy of one filter record and hands it back only when OK passes the checks.
 * The constructor builds the controls, fills them from the record and only then connects the
 * signals that tick the criterion boxes, so filling does not disturb the stored bits. On OK the
 * controls are read into a fresh record, its ranges are checked, and the result replaces the
 * dialog's copy; a refusal or Cancel leaves that copy as it was. Several lists use an item's
 * position as the stored code, so their item order is part of the record's format.
 */
#include "ui/log_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <iterator>

#include "base/date_time.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

// Goes in first wherever it is used, so index 0 means no choice; the signal handlers that tick a
// box for an index above 0 count on that.
constexpr const char* kAny = "<ANY>";

// The status lists' items; each stands for the number in its first three characters.
constexpr const char* kStatusItems[] = {"100 Continue",
                                        "101 Switching Protocols",
                                        "200 OK",
                                        "201 Created",
                                        "202 Accepted",
                                        "203 Non-Authoritative Information",
                                        "204 No Content",
                                        "205 Reset Content",
                                        "206 Partial Content",
                                        "300 Multiple Choices",
                                        "301 Moved Permanently",
                                        "302 Moved Temporarily",
                                        "303 See Other",
                                        "304 Not Modified",
                                        "305 Use Proxy",
                                        "400 Bad Request",
                                        "401 Unauthorized",
                                        "402 Payment Required",
                                        "403 Forbidden",
                                        "404 Not Found",
                                        "405 Method Not Allowed",
                                        "406 Not Acceptable",
                                        "407 Proxy Authentication Required",
                                        "408 Request Time-Out",
                                        "409 Conflict",
                                        "410 Gone",
                                        "411 Length Required",
                                        "412 Precondition Failed",
                                        "413 Request Entity Too Large",
                                        "414 Request-URI Too Large",
                                        "415 Unsupported Media Type",
                                        "500 Server Error",
                                        "501 Not Implemented",
                                        "502 Bad Gateway",
                                        "503 Out of Resources",
                                        "504 Gateway Time-Out",
                                        "505 HTTP Version not supported"};

// Proposals only: the boxes that offer them are editable and the record stores the text, not a
// position, so entries here can be added or reordered without changing what a stored filter means.
constexpr const char* kOpSystemSuggestions[] = {"Windows 3.x",    "Windows 95",     "Windows 97",
                                                "Windows NT 3.x", "Windows NT 4.0", "Windows 2000",
                                                "Linux",          "Solaris",        "Mac"};
constexpr const char* kBrowserSuggestions[] = {
    "Netscape 1.x",    "Netscape 2.x",    "Netscape 3.x",    "Netscape 4.x",    "Netscape 5.x", "IE Explorer 1.x",
    "IE Explorer 2.x", "IE Explorer 3.x", "IE Explorer 4.x", "IE Explorer 5.x", "Opera",        "Lynx"};

// The method codes' words, by code.
constexpr const char* kMethodItems[] = {kAny, "GET", "PUT", "HEAD", "POST"};

// Day 0 of the date-time values, 30 December 1899.
const QDate kDayZero(1899, 12, 30);

// The whole part of the value counts days from day 0 and the fraction is the time of day: 1.5 is
// 31 December 1899 at 12:00, of which this gives the date.
QDate DateOf(double value) {
  const TDateParts parts = DecodeDate(WholeDays(value));
  return {parts.Year, parts.Month, parts.Day};
}

// Takes hours, minutes and seconds only; a finer fraction in the record is not carried into the
// control, and so is not written back by OK.
QTime TimeOf(double value) {
  const TTimeParts parts = DecodeTime(value);
  return {parts.Hour, parts.Minute, parts.Second};
}

// The inverse of DateOf and TimeOf: 31 December 1899 encodes to 1 and 12:00:00 to 0.5, giving 1.5.
// The milliseconds are passed as 0.
double DateTimeValue(const QDate& date, const QTime& time) {
  double day = 0;
  double clock = 0;
  TryEncodeDate(date.year(), date.month(), date.day(), day);
  TryEncodeTime(time.hour(), time.minute(), time.second(), 0, clock);
  return day + clock;
}

// The number is kept as the item's data, so that SelectStatus and ReadControls work by status and
// not by position: "404 Not Found" carries 404, and <ANY> carries 0.
void FillStatusList(QComboBox& list) {
  list.addItem(QString::fromLatin1(kAny), 0);
  for (const char* item : kStatusItems) list.addItem(QString::fromLatin1(item), QString::fromLatin1(item, 3).toInt());
}

// Selects the item of the status; a status the list does not name gets an item of its own, so that
// OK gives it back unchanged.
void SelectStatus(QComboBox& list, int status) {
  // A record's 0 finds <ANY>. A status such as 418 is not in the list, so findData gives -1 and an
  // item "418" carrying that number is appended and selected.
  int index = list.findData(status);
  if (index < 0) {
    list.addItem(QString::number(status), status);
    index = list.count() - 1;
  }
  list.setCurrentIndex(index);
}

// Takes a range whose last pointer is one past the final item. NoInsert keeps text the user enters
// from joining the suggestions.
QComboBox* SuggestionBox(const char* const* first, const char* const* last) {
  auto* box = new QComboBox;
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const char* const* item = first; item != last; ++item) box->addItem(QString::fromLatin1(*item));
  return box;
}

// Makes a new label on each call, because a widget can sit in only one grid cell.
QLabel* SubStringHint() { return new QLabel(QObject::tr("[Sub string search]")); }

// A field beside its criterion's check box: screen readers name it after the box.
template <class Field>
Field* Named(Field* field, const char* objectName, const QString& accessibleName) {
  // Returning the field in its own type lets a caller create, name and store it in one expression.
  field->setObjectName(QString::fromLatin1(objectName));
  field->setAccessibleName(accessibleName);
  return field;
}

QCheckBox* CriterionBox(const QString& caption, const char* objectName) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(QString::fromLatin1(objectName));
  return box;
}

void Tick(QCheckBox* box, bool on) { box->setChecked(on); }

// Widgets side by side from the left; filling the line's width when `fill` is set.
QHBoxLayout* Line(std::initializer_list<QWidget*> widgets, bool fill = false) {
  auto* line = new QHBoxLayout;
  for (QWidget* widget : widgets) line->addWidget(widget);
  // The trailing stretch takes up the spare width, so the widgets keep their natural size at the
  // left instead of being pulled apart.
  if (!fill) line->addStretch();
  return line;
}

}  // namespace

// The three steps depend on their order: ShowRecord writes through pointers that BuildControls
// sets, and KeepBoxesInStep must come last, or showing a stored text would tick a box whose bit is
// off. The record is copied, so the caller's own stays untouched while the dialog is open.
TfrmLogFilter::TfrmLogFilter(TFilterDialogMode mode, const TFilterData& filter, QWidget* parent)
    : QDialog(parent), filter_(filter) {
  setWindowTitle(tr("Log Filter"));
  BuildControls(mode);
  ShowRecord();
  KeepBoxesInStep();
}

// The widgets are created without a parent; they become the dialog's children, and are deleted
// with it, once their layouts are added to the layout installed on the dialog. Having the same
// parent also makes the two radio buttons exclude each other.
void TfrmLogFilter::BuildControls(TFilterDialogMode mode) {
  rbInclude_ = new QRadioButton(tr("&Include Filter"));
  rbInclude_->setObjectName(QStringLiteral("rbInclude"));
  rbExclude_ = new QRadioButton(tr("E&xclude Filter"));
  rbExclude_->setObjectName(QStringLiteral("rbExclude"));
  auto* kind = new QHBoxLayout;
  kind->addWidget(rbInclude_);
  kind->addWidget(rbExclude_);
  kind->addStretch();

  // Columns: the check box, the lower bound (or the whole field), "to", the upper bound, a hint.
  auto* grid = new QGridLayout;
  // Columns 1 and 3 hold the lower and upper bounds and share the spare width equally.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  int row = 0;
  // The three helpers share the row counter by reference, so the order of the calls below is the
  // order of the rows on screen. Here the field spans columns 1 to 3, leaving column 4 for the
  // hint.
  const auto addRow = [&](QCheckBox* box, QWidget* field, QWidget* hint) {
    grid->addWidget(box, row, 0);
    grid->addWidget(field, row, 1, 1, 3);
    grid->addWidget(hint, row, 4);
    ++row;
  };
  const auto addRangeRow = [&](QCheckBox* box, QLayout* from, QLabel* to, QLayout* upper) {
    grid->addWidget(box, row, 0);
    grid->addLayout(from, row, 1);
    grid->addWidget(to, row, 2);
    grid->addLayout(upper, row, 3);
    ++row;
  };
  const auto addLayoutRow = [&](QCheckBox* box, QLayout* fields) {
    grid->addWidget(box, row, 0);
    grid->addLayout(fields, row, 1, 1, 4);
    ++row;
  };

  cbDomain_ = CriterionBox(tr("&Domain name"), "cbDomain");
  edDomain_ = Named(new QLineEdit, "edDomain", tr("Domain name"));
  addRow(cbDomain_, edDomain_, SubStringHint());
  cbReferrer_ = CriterionBox(tr("&Referrer"), "cbReferrer");
  edReferrer_ = Named(new QLineEdit, "edReferrer", tr("Referrer"));
  addRow(cbReferrer_, edReferrer_, SubStringHint());
  cbUserName_ = CriterionBox(tr("&User name"), "cbUserName");
  edUserName_ = Named(new QLineEdit, "edUserName", tr("User name"));
  addRow(cbUserName_, edUserName_, SubStringHint());
  cbRequest_ = CriterionBox(tr("Re&quested file"), "cbRequest");
  edRequest_ = Named(new QLineEdit, "edRequest", tr("Requested file"));
  addRow(cbRequest_, edRequest_, SubStringHint());
  cbOpSystem_ = CriterionBox(tr("O&p. system"), "cbOpSystem");
  edOpSystem_ = Named(SuggestionBox(std::begin(kOpSystemSuggestions), std::end(kOpSystemSuggestions)), "edOpSystem",
                      tr("Op. system"));
  addRow(cbOpSystem_, edOpSystem_, SubStringHint());
  cbBrowser_ = CriterionBox(tr("&Browser"), "cbBrowser");
  edBrowser_ =
      Named(SuggestionBox(std::begin(kBrowserSuggestions), std::end(kBrowserSuggestions)), "edBrowser", tr("Browser"));
  addRow(cbBrowser_, edBrowser_, SubStringHint());

  cbDate_ = CriterionBox(tr("D&ate, from"), "cbDate");
  const auto dateBox = [](const char* name, const QString& accessible) {
    auto* box = Named(new QDateEdit, name, accessible);
    box->setCalendarPopup(true);
    // Keeps the day part from going below 0, so that adding the clock part in DateTimeValue moves
    // forward in time. It also lets day 0 itself be shown, which stands for no date.
    box->setMinimumDate(kDayZero);
    return box;
  };
  const auto timeBox = [](const char* name, const QString& accessible) {
    auto* box = Named(new QTimeEdit, name, accessible);
    // A fixed 24-hour format with seconds shows every part of the time that is written back; a
    // locale's short time format may leave the seconds out.
    box->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return box;
  };
  dtDateFrom_ = dateBox("dtDateFrom", tr("Date from"));
  dtTimeFrom_ = timeBox("dtTimeFrom", tr("Time from"));
  dtDateTo_ = dateBox("dtDateTo", tr("Date to"));
  dtTimeTo_ = timeBox("dtTimeTo", tr("Time to"));
  auto* dateTo = new QLabel(tr("&to"));
  // A label's mnemonic moves the focus to its buddy, so Alt+T reaches the upper date.
  dateTo->setBuddy(dtDateTo_);
  addRangeRow(cbDate_, Line({dtDateFrom_, dtTimeFrom_}, true), dateTo, Line({dtDateTo_, dtTimeTo_}, true));

  cbStatus_ = CriterionBox(tr("&Status, from"), "cbStatus");
  lbStatusFrom_ = Named(new QComboBox, "lbStatusFrom", tr("Status from"));
  lbStatusTo_ = Named(new QComboBox, "lbStatusTo", tr("Status to"));
  FillStatusList(*lbStatusFrom_);
  FillStatusList(*lbStatusTo_);
  auto* statusTo = new QLabel(tr("to"));
  statusTo->setBuddy(lbStatusTo_);
  addRangeRow(cbStatus_, Line({lbStatusFrom_}, true), statusTo, Line({lbStatusTo_}, true));

  cbDayOfWeek_ = CriterionBox(tr("Day of &week"), "cbDayOfWeek");
  lbDayOfWeek_ = Named(new QComboBox, "lbDayOfWeek", tr("Day of week"));
  // With <ANY> at 0, the list index is the record's day number: Sunday is 1, Wednesday 4 and
  // Saturday 7.
  lbDayOfWeek_->addItem(QString::fromLatin1(kAny));
  // Sunday first, as the record counts the days; Qt counts Monday as 1 and Sunday as 7.
  for (const int day : {7, 1, 2, 3, 4, 5, 6}) lbDayOfWeek_->addItem(QLocale().dayName(day, QLocale::LongFormat));
  addLayoutRow(cbDayOfWeek_, Line({lbDayOfWeek_}));

  cbHourOfDay_ = CriterionBox(tr("Hour o&f day"), "cbHourOfDay");
  seHourOfDay_ = Named(new QSpinBox, "seHourOfDay", tr("Hour of day"));
  // Every value in this range is a real hour, 0 being midnight, so the spin box cannot express
  // "any"; the check box alone does.
  seHourOfDay_->setRange(0, 23);
  addLayoutRow(cbHourOfDay_, Line({seHourOfDay_}));

  cbRequestType_ = CriterionBox(tr("Request t&ype"), "cbRequestType");
  lbRequestType_ = Named(new QComboBox, "lbRequestType", tr("Request type"));
  // The index is stored as the method code, GET as 1 up to POST as 4. Reordering the words would
  // change the meaning of stored filters, and a new one also needs the limit in ShowRecord raised.
  for (const char* item : kMethodItems) lbRequestType_->addItem(QString::fromLatin1(item));
  addLayoutRow(cbRequestType_, Line({lbRequestType_}));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(kind);
  layout->addLayout(grid);
  // In the other mode the pointer stays null, which ShowRecord and ReadControls test before using
  // it.
  if (mode == TFilterDialogMode::AdHocFilter) {
    cbTrackUsers_ = new QCheckBox(tr("Trac&k users"));
    cbTrackUsers_->setObjectName(QStringLiteral("cbTrackUsers"));
    layout->addWidget(cbTrackUsers_);
  }
  layout->addStretch();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
  buttons->button(QDialogButtonBox::Help)->setText(tr("&Help"));
  // Goes to the overridden accept, so OK closes the dialog only after the validation there.
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmLogFilter::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmLogFilter::reject);
  // The hook is looked up at the click, not at the connection, so it can be set after
  // construction, as EditFilter does.
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (help_) help_(QStringLiteral("FilterLogFiles"));
  });
  layout->addWidget(buttons);
}

// Fields are filled even where their criterion's bit is off, so values the user has switched off
// remain visible and are still there after OK.
void TfrmLogFilter::ShowRecord() {
  const TFilterData& f = filter_;
  (f.Exclude ? rbExclude_ : rbInclude_)->setChecked(true);
  const auto on = [&f](int32_t bit) { return (f.Filters & bit) != 0; };
  Tick(cbDomain_, on(kFilterDomain));
  Tick(cbReferrer_, on(kFilterReferrer));
  Tick(cbUserName_, on(kFilterUserName));
  Tick(cbRequest_, on(kFilterRequest));
  Tick(cbOpSystem_, on(kFilterOpSystem));
  Tick(cbBrowser_, on(kFilterBrowser));
  Tick(cbDate_, on(kFilterDate));
  Tick(cbStatus_, on(kFilterStatus));
  Tick(cbDayOfWeek_, on(kFilterDayOfWeek));
  Tick(cbHourOfDay_, on(kFilterHourOfDay));
  Tick(cbRequestType_, on(kFilterRequestType));
  edDomain_->setText(DecodeText(f.Domain));
  edReferrer_->setText(DecodeText(f.Referrer));
  edUserName_->setText(DecodeText(f.UserName));
  edRequest_->setText(DecodeText(f.Request));
  // A combo box makes its first item current when items are added; clearing that leaves no
  // suggestion selected behind the record's own text.
  for (QComboBox* box : {edOpSystem_, edBrowser_}) box->setCurrentIndex(-1);
  edOpSystem_->setEditText(DecodeText(f.OpSystem));
  edBrowser_->setEditText(DecodeText(f.Browser));
  dtDateFrom_->setDate(DateOf(f.DateFrom));
  dtTimeFrom_->setTime(TimeOf(f.DateFrom));
  dtDateTo_->setDate(DateOf(f.DateTo));
  dtTimeTo_->setTime(TimeOf(f.DateTo));
  SelectStatus(*lbStatusFrom_, f.StatusFrom);
  SelectStatus(*lbStatusTo_, f.StatusTo);
  // A day above 7 has no item and is shown as <ANY>, which OK then stores as 0. The request type
  // below is handled alike, with 4 as its last code.
  lbDayOfWeek_->setCurrentIndex(f.DayOfWeek <= 7 ? f.DayOfWeek : 0);
  seHourOfDay_->setValue(f.HourOfDay);
  lbRequestType_->setCurrentIndex(f.RequestType <= 4 ? f.RequestType : 0);
  if (cbTrackUsers_ != nullptr) cbTrackUsers_->setChecked(f.TrackUser);
}

// Connected after ShowRecord, so that only the user's editing moves the boxes.
void TfrmLogFilter::KeepBoxesInStep() {
  // The link runs one way, from field to box: entering text ticks the box and emptying the field
  // clears it, but a click on the box leaves the field alone. So a criterion can be switched off
  // without losing its text.
  const auto textTicks = [](QCheckBox* box) { return [box](const QString& text) { Tick(box, !text.isEmpty()); }; };
  connect(edDomain_, &QLineEdit::textChanged, this, textTicks(cbDomain_));
  connect(edReferrer_, &QLineEdit::textChanged, this, textTicks(cbReferrer_));
  connect(edUserName_, &QLineEdit::textChanged, this, textTicks(cbUserName_));
  connect(edRequest_, &QLineEdit::textChanged, this, textTicks(cbRequest_));
  connect(edOpSystem_, &QComboBox::editTextChanged, this, textTicks(cbOpSystem_));
  connect(edBrowser_, &QComboBox::editTextChanged, this, textTicks(cbBrowser_));

  // Choosing GET, at index 1, ticks the request type box; going back to <ANY>, at index 0, clears
  // it.
  const auto listTicks = [](QCheckBox* box) { return [box](int index) { Tick(box, index > 0); }; };
  connect(lbDayOfWeek_, &QComboBox::currentIndexChanged, this, listTicks(cbDayOfWeek_));
  connect(lbStatusFrom_, &QComboBox::currentIndexChanged, this, listTicks(cbStatus_));
  connect(lbStatusTo_, &QComboBox::currentIndexChanged, this, listTicks(cbStatus_));
  connect(lbRequestType_, &QComboBox::currentIndexChanged, this, listTicks(cbRequestType_));

  // A date or time that is not day 0, or midnight, asks for the date criterion.
  for (QDateEdit* box : {dtDateFrom_, dtDateTo_})
    connect(box, &QDateEdit::dateChanged, this, [this](const QDate& date) { Tick(cbDate_, date != kDayZero); });
  for (QTimeEdit* box : {dtTimeFrom_, dtTimeTo_})
    connect(box, &QTimeEdit::timeChanged, this, [this](const QTime& time) { Tick(cbDate_, time != QTime(0, 0)); });
  // Any change ticks the box, a change to 0 included, since midnight is as good a choice as any
  // other hour. Only a click on the box clears it again.
  connect(seHourOfDay_, &QSpinBox::valueChanged, this, [this] { Tick(cbHourOfDay_, true); });
}

// Starts from the dialog's record so that what has no control keeps its value, such as TrackUser
// when that box was not created. The dialog's own record is not touched, so a refused OK changes
// nothing.
TFilterData TfrmLogFilter::ReadControls() const {
  TFilterData f = filter_;
  const std::pair<QCheckBox*, int32_t> bits[] = {
      {cbDomain_, kFilterDomain},           {cbUserName_, kFilterUserName},   {cbDate_, kFilterDate},
      {cbDayOfWeek_, kFilterDayOfWeek},     {cbHourOfDay_, kFilterHourOfDay}, {cbRequest_, kFilterRequest},
      {cbStatus_, kFilterStatus},           {cbOpSystem_, kFilterOpSystem},   {cbBrowser_, kFilterBrowser},
      {cbRequestType_, kFilterRequestType}, {cbReferrer_, kFilterReferrer}};
  // The mask is built anew from the boxes; without the reset, a criterion the user has unticked
  // would keep its bit.
  f.Filters = 0;
  for (const auto& [box, bit] : bits)
    if (box->isChecked()) f.Filters |= bit;
  f.Exclude = rbExclude_->isChecked();
  // The second argument is the bytes that ShowRecord decoded for the same field; filter_ still
  // holds them, since accept replaces it only after this has returned.
  f.Domain = TextBytes(edDomain_->text(), filter_.Domain);
  f.Referrer = TextBytes(edReferrer_->text(), filter_.Referrer);
  f.UserName = TextBytes(edUserName_->text(), filter_.UserName);
  f.Request = TextBytes(edRequest_->text(), filter_.Request);
  f.OpSystem = TextBytes(edOpSystem_->currentText(), filter_.OpSystem);
  f.Browser = TextBytes(edBrowser_->currentText(), filter_.Browser);
  f.DateFrom = DateTimeValue(dtDateFrom_->date(), dtTimeFrom_->time());
  f.DateTo = DateTimeValue(dtDateTo_->date(), dtTimeTo_->time());
  f.DayOfWeek = static_cast<uint8_t>(lbDayOfWeek_->currentIndex());
  f.HourOfDay = static_cast<uint8_t>(seHourOfDay_->value());
  // Reads the item's number, not its position: "404 Not Found" is at index 20 but gives 404, and a
  // status appended by SelectStatus gives its own number.
  f.StatusFrom = static_cast<uint16_t>(lbStatusFrom_->currentData().toInt());
  f.StatusTo = static_cast<uint16_t>(lbStatusTo_->currentData().toInt());
  f.RequestType = static_cast<uint8_t>(lbRequestType_->currentIndex());
  if (cbTrackUsers_ != nullptr) f.TrackUser = cbTrackUsers_->isChecked();
  return f;
}

// A ticked range that ends before it starts would match no request at all.
bool TfrmLogFilter::Validate(const TFilterData& f) {
  // Returns false so that a failed check can report, set the focus and leave in one statement. The
  // date check picks the field at fault: from 10 March 14:00 to 10 March 09:00 the dates agree, so
  // the upper time gets the focus; with an upper date of 9 March it would be the upper date.
  const auto refuse = [this](const QString& message, QWidget* field) {
    QMessageBox::critical(this, windowTitle(), message);
    field->setFocus();
    return false;
  };
  // With both bounds on day 0 the values are times of day, compared as they are.
  if ((f.Filters & kFilterDate) != 0 && f.DateFrom > f.DateTo)
    return refuse(tr("The date range ends before it starts."),
                  dtDateFrom_->date() > dtDateTo_->date() ? static_cast<QWidget*>(dtDateTo_) : dtTimeTo_);
  // A "to" of <ANY> asks for exactly the "from" status.
  if ((f.Filters & kFilterStatus) != 0 && f.StatusTo >= 100 && f.StatusFrom > f.StatusTo)
    return refuse(tr("The status range ends before it starts."), lbStatusTo_);
  // Equal bounds pass, as a range of one value. Reversed bounds also pass while their box is
  // unticked, because the bit is tested first; they are stored as entered. From 404 to <ANY>
  // passes since the upper value 0 is below 100, while from 500 to 404 is refused.
  return true;
}

void TfrmLogFilter::accept() {
  const TFilterData edited = ReadControls();
  // Returning without calling the base class keeps the dialog open with the user's entries in
  // place.
  if (!Validate(edited)) return;
  // Stored before the dialog closes, so Filter gives the edited record as soon as exec returns.
  filter_ = edited;
  QDialog::accept();
}

// The caller's record is assigned only after OK; on Cancel it keeps its old contents and the
// result is false. The record is copied out while the dialog still exists, since Filter returns a
// reference into it.
bool EditFilter(TFilterDialogMode mode, TFilterData& filter, QWidget* parent, THelpHook help) {
  TfrmLogFilter dialog(mode, filter, parent);
  dialog.SetHelpHook(std::move(help));
  if (dialog.exec() != QDialog::Accepted) return false;
  filter = dialog.Filter();
  return true;
}

}  // namespace tarnbeck
