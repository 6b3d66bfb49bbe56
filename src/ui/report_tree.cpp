/*
 * Builds the report tree from the catalog and finds its nodes again. Nodes made by NewActionNode
 * hold a pointer to their catalog entry, not a copy, and FindActionNode compares addresses, so the
 * entries must stay in place as long as the tree uses them. BuildReportTree puts the site root
 * last, and SetSiteRootText relies on that position.
 */
#include "ui/report_tree.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QTreeWidgetItemIterator>

namespace tarnbeck {
namespace {

constexpr int kActionRole = Qt::UserRole;

}  // namespace

QTreeWidgetItem* NewActionNode(const TReportAction& action, const QString& text) {
  auto* node = new QTreeWidgetItem({text});
  node->setIcon(0, QIcon::fromTheme(QString::fromLatin1(action.Icon != nullptr ? action.Icon : ""),
                                    QApplication::style()->standardIcon(QStyle::SP_FileIcon)));
  node->setData(0, kActionRole, QVariant::fromValue(static_cast<const void*>(&action)));
  return node;
}

void BuildReportTree(QTreeWidget& tree, const QString& siteRootText) {
  tree.clear();
  QTreeWidgetItem* category = nullptr;
  TReportCategory lastCategory = kNoCategory;
  const TReportAction* siteRoot = nullptr;
  for (const TReportAction& action : ReportCatalog()) {
    // Noted before the tag test below, so the root is found even if its tag is not positive, and
    // added after the loop to come last.
    if (action.Tag == kTagSiteRoot) siteRoot = &action;
    if (action.Tag <= 0) continue;
    QTreeWidgetItem* node = NewActionNode(action, QString::fromUtf8(action.Caption));
    if (action.Category == kNoCategory) {
      tree.addTopLevelItem(node);
      continue;
    }
    // Only a change of category starts a new node, so a category's reports must be adjacent in the
    // catalog: A, A, B, A would give two nodes for A.
    if (category == nullptr || lastCategory != action.Category) {
      category = new QTreeWidgetItem({QString::fromUtf8(action.Category.Name)});
      category->setIcon(
          0, QIcon::fromTheme(QStringLiteral("folder"), QApplication::style()->standardIcon(QStyle::SP_DirIcon)));
      tree.addTopLevelItem(category);
      lastCategory = action.Category;
    }
    category->addChild(node);
  }
  if (siteRoot != nullptr) tree.addTopLevelItem(NewActionNode(*siteRoot, siteRootText));
  // Called for its other effect, hiding the root when the text is empty.
  SetSiteRootText(tree, siteRootText);
  tree.expandAll();
}

void SetSiteRootText(QTreeWidget& tree, const QString& text) {
  const int last = tree.topLevelItemCount() - 1;
  QTreeWidgetItem* root = last >= 0 ? tree.topLevelItem(last) : nullptr;
  if (root == nullptr || NodeAction(root) == nullptr || NodeAction(root)->Tag != kTagSiteRoot) return;
  root->setText(0, text);
  // Without a domain there is no site to show: a nameless node would only puzzle.
  root->setHidden(text.isEmpty());
}

const TReportAction* NodeAction(const QTreeWidgetItem* node) {
  if (node == nullptr) return nullptr;
  return static_cast<const TReportAction*>(node->data(0, kActionRole).value<const void*>());
}

QTreeWidgetItem* FindTreeNode(const QTreeWidget& tree, const QString& text) {
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it != nullptr; ++it)
    if ((*it)->text(0) == text) return *it;
  return nullptr;
}

QTreeWidgetItem* FindActionNode(const QTreeWidget& tree, const TReportAction& action) {
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it != nullptr; ++it)
    if (NodeAction(*it) == &action) return *it;
  return nullptr;
}

// Stops below the top-level node: "docs" and "a.htm" under the root give "/docs/a.htm", and the
// root itself gives an empty path.
QString NodePath(const QTreeWidgetItem* node) {
  QString path;
  for (; node != nullptr && node->parent() != nullptr; node = node->parent()) path.prepend(u'/' + node->text(0));
  return path;
}

}  // namespace tarnbeck
