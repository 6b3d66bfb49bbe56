// The site tree in the main window's report tree: the folders and pages of the web site below the
// node that carries the open report's domain, each with its hit count in the "Hits" column. Built
// from the requests and refreshed from the report's stored form on a worker thread; edited by hand
// through the tree's context menu. Every node below the root runs the Day Span report of its page.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "base/locale.h"

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnbeck {

class TReportSession;
class TSiteNode;
class TWorkerThread;

// The picture of a site tree node by its image number (the engine's file image list).
QIcon SiteNodeIcon(int imageIndex);
// The node's image number, as the engine gave it or "New item" got it.
int SiteNodeImage(const QTreeWidgetItem& node);

class TSiteTree : public QObject {
  Q_OBJECT

 public:
  // locale: how sibling names compare when a build sorts them. The requests are read beside the
  // reports of session, whose analyzer is the open report's.
  TSiteTree(QTreeWidget& tree, QWidget* dialogParent, const Locale& locale, TReportSession& session);
  ~TSiteTree() override;

  // The open report: its domain and the stored form of its tree (the "SiteTree" field). Nothing is
  // shown until Refresh.
  void SetReport(const QString& domain, std::string stored);
  // The most requests a build takes, less one (the "StopBuildTree" setting).
  void SetBuildLimit(int limit) { buildLimit_ = limit; }
  // Where the stored form goes after a build and after every edit: the report's "SiteTree" field.
  void SetStore(std::function<void(const std::string& stored)> store) { store_ = std::move(store); }

  // The root node, found by the domain; null without one.
  QTreeWidgetItem* Root() const;
  // Reloads the nodes from the stored form and shows each page's hits.
  void Refresh();
  // Builds the nodes from the requests, stores them and refreshes.
  void Build();
  // The root was selected: when it has no nodes, asks "Build site Tree?" and builds on Yes.
  void RootSelected();
  // The stored form of the nodes shown, edits included.
  std::string StoredForm() const;
  bool Busy() const;
  // Waits for the build or refresh in work; its result is dropped. The analyzer may change then.
  void Stop();

  QAction* BuildAction() const { return actBuildSiteTree_; }
  // The context menu of the report tree: "Add after", "Add child", "Rename", "Delete", "Build site tree".
  QMenu* ContextMenu() const { return menu_; }

 signals:
  // The nodes below the root were replaced: items the window remembered are gone.
  void NodesReplaced();
  void Refreshed();

 private:
  void RunRefresh(std::string stored, const QString& message);
  void ShowNodes(const TSiteNode& root);
  void UpdateEditActions();
  void AddNode(bool asChild);
  void DeleteNode();
  void StoreEdits();

  QTreeWidget& tree_;
  QWidget* dialogParent_;
  Locale locale_;
  TReportSession& session_;
  TWorkerThread* worker_;
  QString domain_;
  std::string stored_;
  int buildLimit_ = 5000;
  std::function<void(const std::string&)> store_;
  bool showing_ = false;  // nodes being replaced: their changes are not edits

  QMenu* menu_;
  QAction* actAddAfter_;
  QAction* actAddChild_;
  QAction* actRename_;
  QAction* actDelete_;
  QAction* actBuildSiteTree_;
};

}  // namespace tarnbeck
