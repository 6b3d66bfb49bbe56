// The track panel below the report tree: the open report's tracked referring sites, each with a
// tick and the number of requests it referred, and the commands that edit the list and switch
// tracking on and off. The panel keeps the list and tells each edit; the main window stores the edits
// and does the switching.
#pragma once

#include <QTreeWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "app/tracking_switch.h"

class QAction;
class QMenu;

namespace tarnbeck {

class TTrackPanel : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TTrackPanel(QWidget* parent = nullptr);

  // Replaces the items by the stored list ("Track" field); counts[i] is the referral count of the
  // list's i-th site (shown when 1 or more).
  void SetSites(const std::string& trackMemo, const std::vector<int32_t>& counts);
  // No report's list: the panel is empty and TrackMemo is not to be stored.
  void Clear();
  bool HasList() const { return hasList_; }
  // The stored form of the items, ticks included.
  std::string TrackMemo() const;
  std::vector<std::string> TickedSites() const;
  // The panel's colour while tracking is on.
  void ShowActive(bool active);

  QAction* AddAction() const { return actAddTrackURL_; }
  QAction* EditAction() const { return actEditTrackURL_; }
  QAction* RemoveAction() const { return actRemoveTrackURL_; }
  QAction* ActiveAction() const { return actTrackActive_; }
  QMenu* ContextMenu() const { return menu_; }

 signals:
  // A site was added, renamed, removed, ticked or unticked: the edit is to be stored.
  void ListEdited(const TTrackListEdit& edit);

 private:
  void UpdateActions();
  // Tells a tick the user set or cleared.
  void TickChanged(QTreeWidgetItem* item, int column);
  void AddSite();
  void EditSite();
  void RemoveSite();

  bool hasList_ = false;
  QMenu* menu_;
  QAction* actAddTrackURL_;
  QAction* actEditTrackURL_;
  QAction* actRemoveTrackURL_;
  QAction* actTrackActive_;
};

}  // namespace tarnbeck
