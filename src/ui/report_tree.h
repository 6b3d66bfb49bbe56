// The report tree of the main window, built from the report catalog: the reports without a category
// at the top level, each category as a node over its reports (in catalog order), and last the site
// tree's root, named by the open report's domain.
#pragma once

#include <QString>
#include <QTreeWidget>
#include <string>

#include "app/report_catalog.h"

namespace tarnbeck {

// Replaces the tree's nodes. siteRootText: the open report's domain.
void BuildReportTree(QTreeWidget& tree, const QString& siteRootText);

// Names the site tree's root after the open report's domain; the root is hidden while there is none.
void SetSiteRootText(QTreeWidget& tree, const QString& text);

// A node that runs the action when it is selected.
QTreeWidgetItem* NewActionNode(const TReportAction& action, const QString& text);

// The action a node carries; null for a category node.
const TReportAction* NodeAction(const QTreeWidgetItem* node);

// The first node, in tree order, whose text is exactly text; null when none.
QTreeWidgetItem* FindTreeNode(const QTreeWidget& tree, const QString& text);

// The first node, in tree order, that carries the action; null when none.
QTreeWidgetItem* FindActionNode(const QTreeWidget& tree, const TReportAction& action);

// "/" and the text of each node from the top-level node's child down to node: the page of a site
// tree node.
QString NodePath(const QTreeWidgetItem* node);

}  // namespace tarnbeck
