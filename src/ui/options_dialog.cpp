/*
 * Builds the options dialog, fills it from the settings and tables of one folder and writes them
 * back. The constructor reads both before it makes a widget, then builds the tabs and fills them
 * last, since filling needs the widgets. The two kinds of data take different paths: the lists are
 * edited in place in tables_ and redrawn after a change, so a row's index in a widget is its index
 * in the vector, while the settings stay in their controls until accept() reads them. EditOptions
 * constructs the dialog, tells a failed read and runs it.
 */
#include "ui/options_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/error.h"
#include "ui/edit_search_engine.h"
#include "ui/input_box2.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

// The help topic of each page, in page order.
constexpr const char* kPageTopics[] = {"OptionsGeneral", "OptionsTime",     "OptionsFiles",    "OptionsSearchEngines",
                                       "OptionsSpiders", "OptionsBrowsers", "OptionsOpSystems"};

QPushButton* Button(const QString& text, const char* objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(objectName));
  // In a QDialog a focused auto-default button takes over as the default one, so Enter would press
  // it instead of OK.
  button->setAutoDefault(false);
  return button;
}

// The buddy gets the focus on the caption's Alt letter. Its accessible name is the caption without
// the mark: "&User" is read as "User".
QLabel* Caption(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  buddy->setAccessibleName(QString(text).remove(u'&'));
  return label;
}

// The shared look of the search engine and agent lists. Selected() relies on the single selection
// set here, as it looks at the first selected item only.
QTreeWidget* RowList(const char* objectName, const QStringList& columns) {
  auto* list = new QTreeWidget;
  list->setObjectName(QString::fromLatin1(objectName));
  list->setHeaderLabels(columns);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->header()->setStretchLastSection(true);
  return list;
}

// A list with its buttons in a column at its right.
QWidget* ListWithButtons(QLabel* caption, QWidget* list, std::initializer_list<QPushButton*> buttons,
                         QLabel* note = nullptr) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(caption, 0, 0, 1, 2);
  grid->addWidget(list, 1, 0);
  auto* column = new QVBoxLayout;
  for (QPushButton* button : buttons) column->addWidget(button);
  // The stretch below the last button keeps the column at the top when the list grows; row 1 of
  // the grid takes the spare height.
  column->addStretch();
  grid->addLayout(column, 1, 1);
  if (note != nullptr) grid->addWidget(note, 2, 0, 1, 2);
  grid->setRowStretch(1, 1);
  return page;
}

// Gives the selected row, or -1 when nothing is selected. Callers use the result directly as an
// index into the table behind the list, so the list must hold the rows in table order.
int Selected(const QTreeWidget* list) {
  const QList<QTreeWidgetItem*> items = list->selectedItems();
  return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}

// Making the item current also selects it, which fires itemSelectionChanged and so enables the
// Edit and Remove buttons. A row outside the list is ignored.
void SelectRow(QTreeWidget* list, int row) {
  if (row < 0 || row >= list->topLevelItemCount()) return;
  list->setCurrentItem(list->topLevelItem(row));
  list->scrollToItem(list->topLevelItem(row));
}

}  // namespace

// The initializers read from folder_, not from the parameter, which has been moved from by then;
// folder_ must therefore stay declared before settings_ and tables_. A read that throws ends the
// construction before the body makes any widget.
TfrmOptions::TfrmOptions(std::string folder, QWidget* parent)
    : QDialog(parent),
      folder_(std::move(folder)),
      settings_(ReadOptionSettings(folder_)),
      tables_(ReadOptionTables(folder_)) {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(tr("Options"));

  pages_ = new QTabWidget;
  pages_->setObjectName(QStringLiteral("PageControl"));
  // ShowHelp looks up the topic by tab index, so the tabs must be added in the order of
  // kPageTopics; a tab added or moved here needs the same change there.
  pages_->addTab(GeneralPage(), tr("General"));
  pages_->addTab(TimePage(), tr("Time"));
  pages_->addTab(FilesPage(), tr("Files"));
  pages_->addTab(SearchEnginesPage(), tr("Search Engines"));
  pages_->addTab(
      AgentPage(spiders_, tables_.Spiders, tr("Spider"), "lvSpiders", tr("Recognized Serach Enginge &Spiders")),
      tr("Spiders"));
  pages_->addTab(AgentPage(userAgents_, tables_.UserAgents, tr("User Agent"), "lvUserAgents",
                           tr("Recognized &User Agents"), tr("Note: you don't have to add Netscape.")),
                 tr("User Agents"));
  pages_->addTab(AgentPage(opSystems_, tables_.OperatingSystems, tr("Operating System"), "lvOpSystems",
                           tr("Recognized Operating &Systems")),
                 tr("Op. Systems"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
  buttons->button(QDialogButtonBox::Help)->setText(tr("&Help"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmOptions::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmOptions::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, &TfrmOptions::ShowHelp);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addWidget(buttons);

  // The fill steps use spin boxes, lists and buttons made by the page builders above, so they
  // can't run earlier.
  ShowSettings();
  FillExtensions(exclude_);
  FillExtensions(webPages_);
  FillSearchEngines();
  for (const TAgentPage* page : {&spiders_, &userAgents_, &opSystems_}) FillAgents(*page);
  pages_->setCurrentIndex(0);
  // At least 700 by 460, and larger in a direction where the contents ask for more: a size hint of
  // 640 by 500 gives 700 by 500.
  resize(QSize(700, 460).expandedTo(sizeHint()));
}

void TfrmOptions::SetCreateDatabase(TCreateDatabase create) {
  createDatabase_ = std::move(create);
  // An empty function converts to false, so passing one disables the button again. The button
  // exists by now, because the constructor made it.
  btnCreateDatabase_->setEnabled(static_cast<bool>(createDatabase_));
}

QWidget* TfrmOptions::GeneralPage() {
  seStopBuildTree_ = new QSpinBox;
  seStopBuildTree_->setObjectName(QStringLiteral("seStopBuildTree"));
  // A spin box clamps what setValue gives it, so a setting outside the range is shown as the
  // nearest limit, and ReadControls then returns that limit.
  seStopBuildTree_->setRange(kStopBuildTreeRange.Min, kStopBuildTreeRange.Max);
  seStopBuildTree_->setAccessibleName(tr("Stop building site tree after, lines"));
  auto* stopLabel = new QLabel(tr("&Stop building site tree after"));
  stopLabel->setBuddy(seStopBuildTree_);
  seLastDaysToShow_ = new QSpinBox;
  seLastDaysToShow_->setObjectName(QStringLiteral("seLastDaysToShow"));
  seLastDaysToShow_->setRange(kLastDaysToShowRange.Min, kLastDaysToShowRange.Max);
  seLastDaysToShow_->setAccessibleName(tr("Show last days in lists"));
  auto* daysLabel = new QLabel(tr("Show &last"));
  daysLabel->setBuddy(seLastDaysToShow_);

  auto* numbers = new QGridLayout;
  numbers->addWidget(stopLabel, 0, 0);
  numbers->addWidget(seStopBuildTree_, 0, 1);
  numbers->addWidget(new QLabel(tr("Lines")), 0, 2);
  numbers->addWidget(daysLabel, 1, 0);
  numbers->addWidget(seLastDaysToShow_, 1, 1);
  numbers->addWidget(new QLabel(tr("days in lists.")), 1, 2);
  numbers->setColumnStretch(3, 1);

  cbExcludeSearch_ = new QCheckBox(tr("E&xclude Search Engines from Referrering"));
  cbExcludeSearch_->setObjectName(QStringLiteral("cbExcludeSearch"));
  cbNotIncludeSingle_ = new QCheckBox(tr("Don't include &visitors with only one hit in tracking"));
  cbNotIncludeSingle_->setObjectName(QStringLiteral("cbNotIncludeSingle"));

  auto* database = new QGroupBox(tr("Report database"));
  btnCreateDatabase_ = Button(tr("Create &Database"), "btnCreateDatabase");
  // Stays off until SetCreateDatabase brings a function to run.
  btnCreateDatabase_->setEnabled(false);
  connect(btnCreateDatabase_, &QPushButton::clicked, this, &TfrmOptions::CreateDatabase);
  auto* warning = new QLabel(tr("This will destroy all settings."));
  warning->setObjectName(QStringLiteral("lblDatabaseWarning"));
  btnCreateDatabase_->setAccessibleDescription(warning->text());
  auto* databaseLine = new QHBoxLayout(database);
  databaseLine->addWidget(btnCreateDatabase_);
  databaseLine->addWidget(warning, 1);

  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(numbers);
  layout->addSpacing(6);
  layout->addWidget(cbExcludeSearch_);
  layout->addWidget(cbNotIncludeSingle_);
  layout->addStretch();
  layout->addWidget(database);
  return page;
}

QWidget* TfrmOptions::TimePage() {
  rbFileTimes_ = new QRadioButton(tr("Use &time from files"));
  rbFileTimes_->setObjectName(QStringLiteral("rbFileTimes"));
  rbFileOffset_ = new QRadioButton(tr("Use time &zone offset from files"));
  rbFileOffset_->setObjectName(QStringLiteral("rbFileOffset"));
  rbOffset_ = new QRadioButton(tr("S&pecify offset:"));
  rbOffset_->setObjectName(QStringLiteral("rbOffset"));
  // The group makes the three choices exclusive by itself, whatever widget or layout each button
  // ends up in. ReadControls depends on one of them being checked.
  auto* group = new QButtonGroup(this);
  for (QRadioButton* choice : {rbFileTimes_, rbFileOffset_, rbOffset_}) group->addButton(choice);
  seOffset_ = new QSpinBox;
  seOffset_->setObjectName(QStringLiteral("seOffset"));
  seOffset_->setRange(kTimeZoneHoursRange.Min, kTimeZoneHoursRange.Max);
  seOffset_->setSuffix(tr(" hours"));
  seOffset_->setAccessibleName(tr("Offset in hours"));
  // The signal comes only when the state of rbOffset_ changes, so it can't set the first state of
  // the spin box; ShowSettings does that.
  connect(rbOffset_, &QRadioButton::toggled, seOffset_, &QSpinBox::setEnabled);

  auto* offsetLine = new QHBoxLayout;
  offsetLine->addWidget(rbOffset_);
  offsetLine->addWidget(seOffset_);
  offsetLine->addStretch();
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(rbFileTimes_);
  layout->addWidget(rbFileOffset_);
  layout->addLayout(offsetLine);
  layout->addStretch();
  return page;
}

// Builds one extension list with its edit box and buttons and records them in the given struct.
// The struct keeps a pointer to the vector, so both must live as long as the dialog; the callers
// pass members of it. The suffix "Exclude" gives the object names lbExclude, edExclude,
// btnAddExclude and btnRemoveExclude.
QWidget* TfrmOptions::ExtensionBox(TExtensionList& list, std::vector<std::string>& items, const QString& caption,
                                   const char* suffix, const QString& addText, const QString& removeText) {
  list.Items = &items;
  list.List = new QListWidget;
  list.List->setObjectName(QStringLiteral("lb") + QString::fromLatin1(suffix));
  list.Edit = new QLineEdit;
  list.Edit->setObjectName(QStringLiteral("ed") + QString::fromLatin1(suffix));
  list.Edit->setAccessibleName(tr("New extension for: %1").arg(QString(caption).remove(u'&')));
  list.Edit->setPlaceholderText(tr("Extension without dot"));
  // Enter in the box adds its text (see eventFilter) instead of closing the dialog.
  list.Edit->installEventFilter(this);
  // qPrintable points into a temporary that lives until the end of this statement; Button has
  // copied the name into a QString by then.
  auto* add = Button(addText, qPrintable(QStringLiteral("btnAdd") + QString::fromLatin1(suffix)));
  list.Remove = Button(removeText, qPrintable(QStringLiteral("btnRemove") + QString::fromLatin1(suffix)));
  list.Remove->setEnabled(false);
  // The handlers capture this pointer by value. They run long after the function has returned, and
  // the struct it points to is still there as a member.
  TExtensionList* self = &list;
  connect(add, &QPushButton::clicked, this, [this, self] { AddExtension(*self); });
  connect(list.Remove, &QPushButton::clicked, this, [this, self] { RemoveExtension(*self); });
  connect(list.List, &QListWidget::itemSelectionChanged, this,
          [self] { self->Remove->setEnabled(!self->List->selectedItems().isEmpty()); });

  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(Caption(caption, list.List), 0, 0, 1, 2);
  grid->addWidget(list.List, 1, 0, 1, 2);
  grid->addWidget(list.Edit, 2, 0, 1, 2);
  grid->addWidget(add, 3, 0);
  grid->addWidget(list.Remove, 3, 1);
  grid->setRowStretch(1, 1);
  return box;
}

QWidget* TfrmOptions::FilesPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  // Both boxes share one page, so their captions and buttons use different Alt letters: E, A and R
  // on the left, X, D and M on the right. The same letter twice would be ambiguous.
  layout->addWidget(ExtensionBox(exclude_, tables_.ExcludeExts, tr("&Exclude files with these extensions"), "Exclude",
                                 tr("&Add"), tr("&Remove")));
  layout->addSpacing(12);
  layout->addWidget(ExtensionBox(webPages_, tables_.WebPageExts, tr("E&xtensions recognized as Web pages"), "WebPage",
                                 tr("A&dd"), tr("Re&move")));
  return page;
}

QWidget* TfrmOptions::SearchEnginesPage() {
  lvSearchEngines_ = RowList("lvSearchEngines", {tr("Name"), tr("URL"), tr("Phrase start with")});
  lvSearchEngines_->header()->resizeSection(0, 130);
  lvSearchEngines_->header()->resizeSection(1, 200);
  auto* add = Button(tr("&Add..."), "btnAddEngine");
  btnEditEngine_ = Button(tr("&Edit..."), "btnEditEngine");
  btnRemoveEngine_ = Button(tr("&Remove"), "btnRemoveEngine");
  connect(add, &QPushButton::clicked, this, &TfrmOptions::AddSearchEngine);
  connect(btnEditEngine_, &QPushButton::clicked, this, &TfrmOptions::EditSearchEngine);
  connect(btnRemoveEngine_, &QPushButton::clicked, this, &TfrmOptions::RemoveSearchEngine);
  // The slot takes no arguments, so the clicked item and column are dropped and EditSearchEngine
  // works on the selected row instead.
  connect(lvSearchEngines_, &QTreeWidget::itemDoubleClicked, this, &TfrmOptions::EditSearchEngine);
  connect(lvSearchEngines_, &QTreeWidget::itemSelectionChanged, this, [this] {
    const bool selected = Selected(lvSearchEngines_) >= 0;
    btnEditEngine_->setEnabled(selected);
    btnRemoveEngine_->setEnabled(selected);
  });
  auto* note = new QLabel(tr("A folder mark shows a directory service, whose phrase is taken from the path."));
  note->setWordWrap(true);
  return ListWithButtons(Caption(tr("Reconized Search &Engines"), lvSearchEngines_), lvSearchEngines_,
                         {add, btnEditEngine_, btnRemoveEngine_}, note);
}

// Serves the three tabs that hold name and ID pairs. The struct ties the widgets to one vector of
// tables_, and the handlers reach both through it, so the same add, edit and remove code works for
// each tab. Rows points to the vector itself, not to its elements, and stays valid when the vector
// grows.
QWidget* TfrmOptions::AgentPage(TAgentPage& page, std::vector<TAgentEntry>& rows, const QString& kind,
                                const char* objectName, const QString& caption, const QString& note) {
  page.Rows = &rows;
  page.Kind = kind;
  page.List = RowList(objectName, {tr("Name"), tr("ID")});
  page.List->header()->resizeSection(0, 200);
  // Drops the two-letter prefix of the list's name: "lvSpiders" leaves "Spiders", and the buttons
  // become btnAddSpiders, btnEditSpiders and btnRemoveSpiders.
  const QString suffix = QString::fromLatin1(objectName).mid(2);
  auto* add = Button(tr("&Add..."), qPrintable(QStringLiteral("btnAdd") + suffix));
  page.Edit = Button(tr("&Edit..."), qPrintable(QStringLiteral("btnEdit") + suffix));
  page.Remove = Button(tr("&Remove"), qPrintable(QStringLiteral("btnRemove") + suffix));
  TAgentPage* self = &page;
  connect(add, &QPushButton::clicked, this, [this, self] { AddAgent(*self); });
  connect(page.Edit, &QPushButton::clicked, this, [this, self] { EditAgent(*self); });
  connect(page.Remove, &QPushButton::clicked, this, [this, self] { RemoveAgent(*self); });
  connect(page.List, &QTreeWidget::itemDoubleClicked, this, [this, self] { EditAgent(*self); });
  connect(page.List, &QTreeWidget::itemSelectionChanged, this, [self] {
    const bool selected = Selected(self->List) >= 0;
    self->Edit->setEnabled(selected);
    self->Remove->setEnabled(selected);
  });
  // Without a note no label is made, and ListWithButtons leaves the bottom row of the grid out.
  QLabel* noteLabel = note.isEmpty() ? nullptr : new QLabel(note);
  return ListWithButtons(Caption(caption, page.List), page.List, {add, page.Edit, page.Remove}, noteLabel);
}

void TfrmOptions::ShowSettings() {
  seStopBuildTree_->setValue(settings_.StopBuildTree);
  seLastDaysToShow_->setValue(settings_.LastDaysToShow);
  cbExcludeSearch_->setChecked(settings_.ExcludeSearshFromRef);
  cbNotIncludeSingle_->setChecked(settings_.NotIncludeSingleTracking);
  switch (settings_.TimeZoneChoice) {
    case TTimeZoneChoice::FileTimes:
      rbFileTimes_->setChecked(true);
      break;
    case TTimeZoneChoice::FileOffset:
      rbFileOffset_->setChecked(true);
      break;
    case TTimeZoneChoice::FixedOffset:
      rbOffset_->setChecked(true);
      break;
  }
  seOffset_->setValue(settings_.TimeZoneHours);
  // Set by hand because rbOffset_ starts unchecked: when another choice is checked above it
  // doesn't change, no toggled signal comes, and the spin box would stay enabled.
  seOffset_->setEnabled(rbOffset_->isChecked());
}

// The reverse of ShowSettings. It starts from a fresh struct and not from settings_, so a setting
// added to the dialog needs a line in both methods; otherwise the value read at the start is not
// carried over to the write.
TOptionSettings TfrmOptions::ReadControls() const {
  TOptionSettings options;
  options.StopBuildTree = seStopBuildTree_->value();
  options.LastDaysToShow = seLastDaysToShow_->value();
  options.ExcludeSearshFromRef = cbExcludeSearch_->isChecked();
  options.NotIncludeSingleTracking = cbNotIncludeSingle_->isChecked();
  // The fixed offset is what remains when neither of the first two is checked.
  options.TimeZoneChoice = rbFileTimes_->isChecked()    ? TTimeZoneChoice::FileTimes
                           : rbFileOffset_->isChecked() ? TTimeZoneChoice::FileOffset
                                                        : TTimeZoneChoice::FixedOffset;
  // Taken even when the spin box is disabled, so the hours aren't lost while another choice is
  // active.
  options.TimeZoneHours = seOffset_->value();
  return options;
}

// Closes the dialog only after both writes went through. On an exception it returns without
// QDialog::accept(), so exec() goes on and the user can try again or cancel.
void TfrmOptions::accept() {
  const TOptionSettings options = ReadControls();
  try {
    // The tables go first: when their write throws, the settings are not touched. When the
    // settings write throws, the tables have been written already, and the next OK writes them
    // again.
    WriteOptionTables(folder_, tables_);
    WriteOptionSettings(folder_, options);
  } catch (const std::exception& error) {
    QMessageBox::critical(this, windowTitle(), DecodeText(error.what()));
    return;
  }
  settings_ = options;
  QDialog::accept();
}

// The lists are saved however the dialog closes; only the settings wait for OK. A failed write is
// told and the dialog closes all the same, each table file either old or new, never half written.
void TfrmOptions::reject() {
  try {
    WriteOptionTables(folder_, tables_);
  } catch (const std::exception& error) {
    QMessageBox::critical(this, windowTitle(), DecodeText(error.what()));
  }
  QDialog::reject();
}

// Sees the events of both extension edit boxes before the boxes do. Return is the main key and
// Enter the one on the number pad; both add the text to the list that owns the box.
bool TfrmOptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
      for (TExtensionList* list : {&exclude_, &webPages_})
        if (watched == list->Edit) {
          AddExtension(*list);
          // True ends the event here. Passed on, the key press would reach the dialog, which
          // answers it by pressing the default button, OK.
          return true;
        }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmOptions::AddExtension(TExtensionList& list) {
  const std::string text = list.Edit->text().toUtf8().toStdString();
  // The namespace must be written out: the plain name would find this class's own method. The list
  // is redrawn only when the call reports true, but the box is emptied either way, ready for the
  // next extension.
  if (tarnbeck::AddExtension(*list.Items, text)) FillExtensions(list);
  list.Edit->clear();
  list.Edit->setFocus();
}

void TfrmOptions::RemoveExtension(TExtensionList& list) {
  const int row = list.List->currentRow();
  // A list can have a current row with nothing selected, as after FillExtensions, so the row alone
  // doesn't prove that the user picked something.
  if (row < 0 || list.List->selectedItems().isEmpty()) return;
  list.Items->erase(list.Items->begin() + row);
  FillExtensions(list);
}

// Redraws the whole list from its vector, which keeps row numbers and indexes equal after an
// insertion at any place or a removal.
void TfrmOptions::FillExtensions(const TExtensionList& list) {
  list.List->clear();
  for (const std::string& item : *list.Items) list.List->addItem(DecodeText(item));
  list.List->clearSelection();
  // No row is selected after a redraw, so there is nothing to remove until the user picks one.
  list.Remove->setEnabled(false);
}

void TfrmOptions::FillSearchEngines() {
  // The desktop theme's folder icon, or the style's directory icon when the theme has none.
  const QIcon mark =
      QIcon::fromTheme(QStringLiteral("folder"), QApplication::style()->standardIcon(QStyle::SP_DirIcon));
  lvSearchEngines_->clear();
  for (const TSearchEngineEntry& engine : tables_.SearchEngines) {
    auto* item =
        new QTreeWidgetItem({DecodeText(engine.Name), DecodeText(engine.Url), DecodeText(engine.PhraseStarts)});
    // The mark alone says nothing to a screen reader, so the same meaning is also given as tool
    // tip and accessible description.
    if (engine.Directory) {
      item->setIcon(0, mark);
      item->setToolTip(0, tr("Directory service"));
      item->setData(0, Qt::AccessibleDescriptionRole, tr("Directory service"));
    }
    lvSearchEngines_->addTopLevelItem(item);
  }
  // Leaves no selection and both buttons off. A caller that wants a row selected must call
  // SelectRow after this, not before, and that switches the buttons on again.
  lvSearchEngines_->clearSelection();
  btnEditEngine_->setEnabled(false);
  btnRemoveEngine_->setEnabled(false);
}

void TfrmOptions::AddSearchEngine() {
  // Starts from an empty entry; no result means there is nothing to add, and the table stays as it
  // was.
  const std::optional<TSearchEngineEntry> engine = tarnbeck::EditSearchEngine({}, this);
  if (!engine) return;
  tables_.SearchEngines.push_back(*engine);
  FillSearchEngines();
  // The new entry is last: with three engines before, the size is now 4 and row 3 is selected.
  SelectRow(lvSearchEngines_, static_cast<int>(tables_.SearchEngines.size()) - 1);
}

void TfrmOptions::EditSearchEngine() {
  const int row = Selected(lvSearchEngines_);
  if (row < 0) return;
  // The table entry is replaced only when a result comes back, so leaving the editor without one
  // changes nothing. The row number stays valid because the replacement keeps the order.
  const std::optional<TSearchEngineEntry> engine =
      tarnbeck::EditSearchEngine(tables_.SearchEngines[static_cast<size_t>(row)], this);
  if (!engine) return;
  tables_.SearchEngines[static_cast<size_t>(row)] = *engine;
  FillSearchEngines();
  SelectRow(lvSearchEngines_, row);
}

void TfrmOptions::RemoveSearchEngine() {
  const int row = Selected(lvSearchEngines_);
  if (row < 0) return;
  // Selected() has ruled out -1, which would point before the first element. After the redraw no
  // row is selected, so a second removal needs a new choice.
  tables_.SearchEngines.erase(tables_.SearchEngines.begin() + row);
  FillSearchEngines();
}

// The agent counterpart of FillSearchEngines. It runs for all three tabs at the start and for one
// tab after a change to its rows.
void TfrmOptions::FillAgents(const TAgentPage& page) {
  page.List->clear();
  QList<QTreeWidgetItem*> items;
  for (const TAgentEntry& row : *page.Rows) items << new QTreeWidgetItem({DecodeText(row.Name), DecodeText(row.Id)});
  page.List->addTopLevelItems(items);
  page.List->clearSelection();
  page.Edit->setEnabled(false);
  page.Remove->setEnabled(false);
}

void TfrmOptions::AddAgent(TAgentPage& page) {
  // The kind completes the title, so the Spiders tab asks with "Add Spider". The pair returned
  // holds the name first and the ID second.
  const auto values = InputBox2(this, tr("Add %1").arg(page.Kind), tr("&Name"), tr("&ID"));
  if (!values) return;
  page.Rows->push_back({values->first, values->second});
  FillAgents(page);
  SelectRow(page.List, static_cast<int>(page.Rows->size()) - 1);
}

void TfrmOptions::EditAgent(TAgentPage& page) {
  const int row = Selected(page.List);
  if (row < 0) return;
  // A reference into the vector, used again after the input box has closed; nothing may add or
  // erase rows of this table in between, or it would dangle.
  TAgentEntry& entry = (*page.Rows)[static_cast<size_t>(row)];
  const auto values = InputBox2(this, tr("Edit %1").arg(page.Kind), tr("&Name"), tr("&ID"), entry.Name, entry.Id);
  if (!values) return;
  entry = {values->first, values->second};
  FillAgents(page);
  SelectRow(page.List, row);
}

void TfrmOptions::RemoveAgent(TAgentPage& page) {
  const int row = Selected(page.List);
  if (row < 0) return;
  page.Rows->erase(page.Rows->begin() + row);
  FillAgents(page);
}

void TfrmOptions::CreateDatabase() {
  // No is the preselected answer, so a quick Enter destroys nothing. Closing the question without
  // an answer isn't Yes either and ends here.
  if (!createDatabase_ ||
      QMessageBox::question(this, windowTitle(), tr("This will destroy all settings, continue?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  try {
    // A failure is reported by an exception only; returning normally counts as success and leads
    // to the message at the end.
    createDatabase_();
  } catch (const std::exception& error) {
    QMessageBox::critical(this, windowTitle(), DecodeText(error.what()));
    return;
  }
  QMessageBox::information(this, windowTitle(), tr("Database created"));
}

void TfrmOptions::ShowHelp() {
  const int page = pages_->currentIndex();
  // The bounds check covers -1, which a tab widget gives when it has no current page, and a tab
  // beyond the topics. With User Agents open, the index is 5 and the topic "OptionsBrowsers".
  if (help_ && page >= 0 && page < static_cast<int>(std::size(kPageTopics)))
    help_(QString::fromLatin1(kPageTopics[page]));
}

bool EditOptions(const std::string& folder, QWidget* parent, THelpHook help, TCreateDatabase createDatabase) {
  std::unique_ptr<TfrmOptions> dialog;
  try {
    // Constructed inside the try because the constructor reads the files. When that throws there
    // is no dialog yet, so the message hangs on the parent window.
    dialog = std::make_unique<TfrmOptions>(folder, parent);
  } catch (const std::exception& error) {
    QMessageBox::critical(parent, QObject::tr("Options"), DecodeText(error.what()));
    return false;
  }
  dialog->SetHelpHook(std::move(help));
  dialog->SetCreateDatabase(std::move(createDatabase));
  // exec() returns when accept() or reject() has closed the dialog. The unique_ptr then deletes it
  // at once, even when it has a parent, and Qt takes it off the parent's list of children.
  return dialog->exec() == QDialog::Accepted;
}

}  // namespace tarnbeck
