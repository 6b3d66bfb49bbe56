/*
 * Keeps a list of sites as tree items, each with a tick, and reports what the user changes.
 * SetSites loads the list from its stored form and TrackMemo writes it back in row order; hasList_
 * tells a loaded but empty list from none at all. Each edit first changes the items and then emits
 * ListEdited, so a receiver that asks for TrackMemo gets the new state. UpdateActions adapts the
 * commands to the current item and the ticks.
 */
#include "ui/track_panel.h"

#include <QAction>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>

#include "store/memo_codec.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

constexpr int kBytesRole = Qt::UserRole;       // the site's text as stored, unless the user changed it
constexpr int kTickedRole = Qt::UserRole + 1;  // the tick last told

// The stored bytes count only while they still decode to the shown text. A site stored as the
// single byte E9 and shown as "é" gives E9 back; once renamed, it gives the UTF-8 bytes of the new
// name.
std::string SiteBytes(const QTreeWidgetItem& item) {
  const QByteArray bytes = item.data(0, kBytesRole).toByteArray();
  if (!bytes.isNull() && DecodeText(bytes.toStdString()) == item.text(0)) return bytes.toStdString();
  return item.text(0).toStdString();
}

// Builds the item outside any tree, so setting its tick reports no change. The remembered tick
// starts equal to the real one, and the caller has to add the item to the panel.
QTreeWidgetItem* NewSiteItem(const std::string& text, bool ticked) {
  auto* item = new QTreeWidgetItem({DecodeText(text)});
  item->setData(0, kBytesRole, QByteArray::fromStdString(text));
  // Names are changed only through the EditSite dialog, never in place.
  item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
  item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
  item->setData(0, kTickedRole, ticked);
  item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// The panel's own keys: Insert and Delete also serve other parts of the window.
QAction* PanelAction(QWidget* panel, const QString& text, const char* name, QKeySequence key = {}) {
  auto* action = new QAction(text, panel);
  action->setObjectName(QString::fromLatin1(name));
  if (!key.isEmpty()) {
    action->setShortcut(key);
    // The key works only while the panel itself has the focus, and for that the action must also
    // be added to the panel.
    action->setShortcutContext(Qt::WidgetShortcut);
    panel->addAction(action);
  }
  return action;
}

}  // namespace

TTrackPanel::TTrackPanel(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("lvTrack"));
  setAccessibleName(QStringLiteral("Tracked sites"));
  setColumnCount(2);
  setHeaderLabels({QStringLiteral("Site"), QStringLiteral("Hits")});
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
  header()->resizeSection(1, 50);
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAutoFillBackground(true);

  actAddTrackURL_ = PanelAction(this, tr("&Add site"), "actAddTrackURL", QKeySequence(Qt::Key_Insert));
  connect(actAddTrackURL_, &QAction::triggered, this, &TTrackPanel::AddSite);
  actEditTrackURL_ = PanelAction(this, tr("&Edit site"), "actEditTrackURL");
  connect(actEditTrackURL_, &QAction::triggered, this, &TTrackPanel::EditSite);
  actRemoveTrackURL_ = PanelAction(this, tr("&Remove site"), "actRemoveTrackURL", QKeySequence::Delete);
  connect(actRemoveTrackURL_, &QAction::triggered, this, &TTrackPanel::RemoveSite);
  actTrackActive_ = PanelAction(this, tr("Acti&vate tracking"), "actTrackActive");
  actTrackActive_->setCheckable(true);

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("popTrack"));
  menu_->addActions({actAddTrackURL_, actEditTrackURL_, actRemoveTrackURL_});
  menu_->addSeparator();
  menu_->addAction(actTrackActive_);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The tracking action can be switched from outside through ActiveAction() without a signal
    // handled here, so the states are refreshed just before the menu opens.
    UpdateActions();
    menu_->exec(viewport()->mapToGlobal(at));
  });
  connect(this, &QTreeWidget::currentItemChanged, this, &TTrackPanel::UpdateActions);
  connect(this, &QTreeWidget::itemChanged, this, &TTrackPanel::UpdateActions);
  connect(this, &QTreeWidget::itemChanged, this, &TTrackPanel::TickChanged);
  // Comes last because it calls UpdateActions, which needs all four actions.
  Clear();
}

void TTrackPanel::SetSites(const std::string& trackMemo, const std::vector<int32_t>& counts) {
  clear();
  const std::vector<TFlaggedEntry> sites = ReadFlaggedMemo(trackMemo);
  for (size_t i = 0; i < sites.size(); ++i) {
    QTreeWidgetItem* item = NewSiteItem(sites[i].Text, sites[i].Active);
    // counts may be shorter than the list. With three sites and counts 4 and 0, the first shows 4
    // and the other two stay blank.
    if (i < counts.size() && counts[i] > 0) item->setText(1, QString::number(counts[i]));
    addTopLevelItem(item);
  }
  hasList_ = true;
  UpdateActions();
}

void TTrackPanel::Clear() {
  clear();
  hasList_ = false;
  UpdateActions();
}

std::string TTrackPanel::TrackMemo() const {
  std::vector<TFlaggedEntry> sites;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const QTreeWidgetItem& item = *topLevelItem(i);
    sites.push_back({item.checkState(0) == Qt::Checked, SiteBytes(item)});
  }
  return WriteFlaggedMemo(sites);
}

std::vector<std::string> TTrackPanel::TickedSites() const {
  std::vector<std::string> sites;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->checkState(0) == Qt::Checked) sites.push_back(SiteBytes(*topLevelItem(i)));
  return sites;
}

void TTrackPanel::ShowActive(bool active) {
  QPalette colours = palette();
  // When tracking is off, the base colour comes from the application's default palette, not from
  // the panel's own, which may still hold the tint.
  colours.setColor(QPalette::Base, active ? QColor(255, 217, 217) : QPalette().color(QPalette::Base));
  setPalette(colours);
}

void TTrackPanel::UpdateActions() {
  actAddTrackURL_->setEnabled(hasList_);
  actEditTrackURL_->setEnabled(currentItem() != nullptr);
  actRemoveTrackURL_->setEnabled(currentItem() != nullptr);
  // Switching off stays possible whatever is ticked.
  actTrackActive_->setEnabled(actTrackActive_->isChecked() || !TickedSites().empty());
}

void TTrackPanel::TickChanged(QTreeWidgetItem* item, int column) {
  const bool ticked = item->checkState(0) == Qt::Checked;
  // itemChanged also fires for names, hit counts and stored roles, so the tick is compared with
  // the last one told.
  if (column != 0 || item->data(0, kTickedRole).toBool() == ticked) return;
  // This fires itemChanged again from inside the handler. The role already holds the new tick by
  // then, so the nested call returns and the edit is told once.
  item->setData(0, kTickedRole, ticked);
  emit ListEdited({ticked ? TTrackEdit::Tick : TTrackEdit::Untick, SiteBytes(*item)});
}

void TTrackPanel::AddSite() {
  if (!hasList_) return;
  const QString text = QInputDialog::getText(this, QStringLiteral("Add site"), QStringLiteral("Name"));
  // Covers both a cancelled dialog and an empty name, as getText returns an empty text for either.
  if (text.isEmpty()) return;
  addTopLevelItem(NewSiteItem(text.toStdString(), false));
  // Adding an item does not emit itemChanged, so the actions are refreshed by hand.
  UpdateActions();
  emit ListEdited({TTrackEdit::Add, text.toStdString()});
}

void TTrackPanel::EditSite() {
  QTreeWidgetItem* item = currentItem();
  if (item == nullptr) return;
  bool ok = false;
  const QString text = QInputDialog::getText(this, QStringLiteral("Edit site"), QStringLiteral("Name"),
                                             QLineEdit::Normal, item->text(0), &ok);
  if (!ok || text.isEmpty() || text == item->text(0)) return;
  // Taken before the text changes, because afterwards SiteBytes would give the new name.
  const std::string old = SiteBytes(*item);
  item->setText(0, text);
  // The hits were counted for the old name, so they are cleared.
  item->setText(1, {});
  emit ListEdited({TTrackEdit::Rename, old, SiteBytes(*item)});
}

void TTrackPanel::RemoveSite() {
  QTreeWidgetItem* item = currentItem();
  if (item == nullptr) return;
  // Read first, since the item is gone after the delete. Deleting it also takes it out of the
  // tree.
  const std::string site = SiteBytes(*item);
  delete item;
  UpdateActions();
  emit ListEdited({TTrackEdit::Remove, site});
}

}  // namespace tarnbeck
