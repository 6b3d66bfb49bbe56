/*
 * Keeps the site tree in three forms: stored text, TSiteNode objects and the items on screen.
 * Build makes nodes from the requests on the worker and turns them into stored text; RunRefresh
 * reads that text on the worker again, and ShowNodes makes the items. Edits go the other way, from
 * the items through StoredForm into stored_ and the store callback. The worker gets copies of the
 * settings it needs and returns results through shared pointers, so members are touched only on
 * the tree's own thread. SetReport comes first: without a domain there is no root, and Build and
 * Refresh return at once.
 */
#include "ui/site_tree.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QTreeWidget>
#include <memory>

#include "app/report_catalog.h"
#include "base/error.h"
#include "core/site_tree.h"
#include "store/memo_codec.h"
#include "ui/program_title.h"
#include "ui/report_session.h"
#include "ui/report_tree.h"
#include "ui/text_decode.h"
#include "ui/worker_thread.h"

namespace tarnbeck {
namespace {

constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kBytesRole = Qt::UserRole + 2;  // the node's text as the engine gave it
// SiteNodeIcon has no picture for this number, so added nodes show its "unknown" icon.
constexpr int kNewItemImage = 6;

bool IsSiteNode(const QTreeWidgetItem* node) {
  const TReportAction* action = NodeAction(node);
  return action != nullptr && action->Tag == kTagSiteNode;
}

// The node's text as bytes: the engine's own unless the user renamed it.
std::string NodeBytes(const QTreeWidgetItem& node) {
  // Decoding need not be reversible, so encoding the shown text again could change a name nobody
  // edited. The kept bytes count only while they still decode to what is shown; a renamed or
  // hand-added node gives its text as UTF-8.
  const QByteArray bytes = node.data(0, kBytesRole).toByteArray();
  if (!bytes.isNull() && DecodeText(bytes.toStdString()) == node.text(0)) return bytes.toStdString();
  return node.text(0).toStdString();
}

QTreeWidgetItem* NewSiteItem(const QString& text, int imageIndex) {
  QTreeWidgetItem* item = NewActionNode(*FindReportAction("actDaySpan"), text);
  item->setIcon(0, SiteNodeIcon(imageIndex));
  item->setData(0, kImageRole, imageIndex);
  // Rename calls editItem, which opens no editor on an item without this flag.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// Goes down depth first, keeping each node's raw bytes beside its decoded text for NodeBytes to
// find later.
void AddItems(QTreeWidgetItem& parent, const TSiteNode& node) {
  for (const auto& child : node.Children()) {
    QTreeWidgetItem* item = NewSiteItem(DecodeText(child->Text), child->ImageIndex);
    item->setData(0, kBytesRole, QByteArray::fromStdString(child->Text));
    item->setText(1, DecodeText(child->HitText));
    parent.addChild(item);
    AddItems(*item, *child);
  }
}

// The reverse of AddItems: rebuilds text, image number and nesting from the items. The hit counts
// are left behind, as a refresh works them out anew.
void AddNodes(TSiteNode& parent, const QTreeWidgetItem& item) {
  for (int i = 0; i < item.childCount(); ++i) {
    const QTreeWidgetItem& child = *item.child(i);
    AddNodes(parent.AddChild(NodeBytes(child), SiteNodeImage(child)), child);
  }
}

}  // namespace

// Looks the number up in the table; one without an entry, such as 6, gets the "unknown" icon. In
// both cases the style's picture stands in when the theme has none.
QIcon SiteNodeIcon(int imageIndex) {
  struct TPicture {
    int Image;
    const char* Theme;
    QStyle::StandardPixmap Fallback;
  };
  static const TPicture kPictures[] = {
      {1, "text-x-script", QStyle::SP_FileIcon},
      {2, "application-x-executable", QStyle::SP_FileIcon},
      {3, "text-html", QStyle::SP_FileIcon},
      {4, "image-x-generic", QStyle::SP_FileIcon},
      {5, "text-x-generic", QStyle::SP_FileIcon},
      {7, "package-x-generic", QStyle::SP_FileIcon},
      {8, "folder", QStyle::SP_DirIcon},
      {9, "network-server", QStyle::SP_DriveNetIcon},
      {10, "audio-x-generic", QStyle::SP_MediaVolume},
      {12, "application-pdf", QStyle::SP_FileIcon},
  };
  for (const TPicture& picture : kPictures)
    if (picture.Image == imageIndex)
      return QIcon::fromTheme(QString::fromLatin1(picture.Theme),
                              QApplication::style()->standardIcon(picture.Fallback));
  return QIcon::fromTheme(QStringLiteral("unknown"), QApplication::style()->standardIcon(QStyle::SP_FileIcon));
}

// An item without a stored number counts as a new item.
int SiteNodeImage(const QTreeWidgetItem& node) {
  const QVariant image = node.data(0, kImageRole);
  return image.isValid() ? image.toInt() : kNewItemImage;
}

// The tree is the parent, so this object ends with it, and the worker ends with this object.
TSiteTree::TSiteTree(QTreeWidget& tree, QWidget* dialogParent, const Locale& locale, TReportSession& session)
    : QObject(&tree),
      tree_(tree),
      dialogParent_(dialogParent),
      locale_(locale),
      session_(session),
      worker_(new TWorkerThread(this)) {
  menu_ = new QMenu(&tree_);
  menu_->setObjectName(QStringLiteral("popTree"));
  actAddAfter_ = menu_->addAction(tr("Add &after"), this, [this] { AddNode(false); });
  actAddAfter_->setObjectName(QStringLiteral("actAddAfter"));
  actAddChild_ = menu_->addAction(tr("Add &child"), this, [this] { AddNode(true); });
  actAddChild_->setObjectName(QStringLiteral("actAddChild"));
  actRename_ = menu_->addAction(tr("&Rename"), this, [this] { tree_.editItem(tree_.currentItem(), 0); });
  actRename_->setObjectName(QStringLiteral("actRename"));
  actRename_->setShortcut(QKeySequence(Qt::Key_F2));
  actDelete_ = menu_->addAction(tr("&Delete"), this, &TSiteTree::DeleteNode);
  actDelete_->setObjectName(QStringLiteral("actDeleteNode"));
  actDelete_->setShortcut(QKeySequence::Delete);
  menu_->addSeparator();
  actBuildSiteTree_ = new QAction(tr("&Build Site Tree"), this);
  actBuildSiteTree_->setObjectName(QStringLiteral("actBuildSiteTree"));
  actBuildSiteTree_->setStatusTip(QStringLiteral("Build the site tree from the requests of the logs"));
  connect(actBuildSiteTree_, &QAction::triggered, this, &TSiteTree::Build);
  // This entry is separate from actBuildSiteTree_ and is not disabled by UpdateEditActions; Build
  // does its own checks.
  QAction* build = menu_->addAction(tr("&Build site tree"));
  build->setObjectName(QStringLiteral("actBuildSiteTreeNode"));
  connect(build, &QAction::triggered, this, &TSiteTree::Build);
  // The keys work while the tree has the focus; elsewhere Delete belongs to others.
  for (QAction* action : {actRename_, actDelete_}) {
    action->setShortcutContext(Qt::WidgetShortcut);
    tree_.addAction(action);
  }
  UpdateEditActions();

  tree_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    UpdateEditActions();
    menu_->exec(tree_.viewport()->mapToGlobal(at));
  });
  connect(&tree_, &QTreeWidget::currentItemChanged, this, &TSiteTree::UpdateEditActions);
  // A rename arrives here as a change in column 0. Code that changes the nodes itself blocks the
  // tree's signals, or a half-filled tree could be stored as an edit.
  connect(&tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column == 0 && IsSiteNode(item)) StoreEdits();
  });
  // A job in work reads the session's analyzer, so it has to end before the session changes it.
  connect(&session_, &TReportSession::ReadersStopping, this, &TSiteTree::Stop);
}

// A job uses the analyzer and its completion uses this object, so neither may outlive the wait.
TSiteTree::~TSiteTree() { worker_->StopAndWait(); }

void TSiteTree::SetReport(const QString& domain, std::string stored) {
  // Comes before the new domain is set, so that a late result of the previous report cannot land
  // under the new root.
  Stop();
  domain_ = domain;
  stored_ = std::move(stored);
  tree_.setColumnHidden(1, true);
  UpdateEditActions();
}

QTreeWidgetItem* TSiteTree::Root() const {
  if (domain_.isEmpty()) return nullptr;
  QTreeWidgetItem* root = FindTreeNode(tree_, domain_);
  // A match deeper in the tree, such as a page named like the domain, is not taken for the root.
  return root != nullptr && root->parent() == nullptr ? root : nullptr;
}

bool TSiteTree::Busy() const { return worker_->Busy(); }

void TSiteTree::Stop() {
  session_.StopBeside(*worker_);
  // The completion that would reset the cursor does not run for a dropped job.
  tree_.unsetCursor();
}

void TSiteTree::Refresh() { RunRefresh(stored_, {}); }

void TSiteTree::RunRefresh(std::string stored, const QString& message) {
  if (Root() == nullptr) return;
  Stop();
  // Both lambdas share these: the worker fills them, and the completion reads them once the worker
  // is done.
  auto root = std::make_shared<TSiteNode>(domain_.toStdString());
  auto error = std::make_shared<std::string>();
  const bool reading = session_.ReadBeside(
      *worker_,
      [root, error, stored = std::move(stored)](const TLogAnalyzer& analyzer, std::stop_token) {
        // The failure is carried over as text, because message boxes belong to the interface's
        // thread.
        try {
          RefreshSiteTree(analyzer, *root, ReadMemoLines(stored));
        } catch (const std::exception& failure) {
          *error = failure.what();
        }
      },
      [this, root, error, message] {
        tree_.unsetCursor();
        // Runs after a failure too, showing the nodes read up to then before the error is told.
        ShowNodes(*root);
        if (!message.isEmpty()) QMessageBox::information(dialogParent_, ProgramTitle(), message);
        if (!error->empty()) QMessageBox::critical(dialogParent_, ProgramTitle(), DecodeText(*error));
        emit Refreshed();
      });
  if (reading) tree_.setCursor(Qt::BusyCursor);
}

void TSiteTree::Build() {
  if (Root() == nullptr) return;
  Stop();
  auto built = std::make_shared<std::string>();
  auto message = std::make_shared<std::string>();
  // Domain, limit and locale are captured by value, so setting them anew does not disturb a build
  // in work.
  const bool reading = session_.ReadBeside(
      *worker_,
      [domain = domain_.toStdString(), limit = buildLimit_, locale = locale_, built, message](
          const TLogAnalyzer& analyzer, std::stop_token) {
        TSiteNode root(domain);
        *message = BuildSiteTree(analyzer, root, limit);
        // Sorted before it is saved, so the stored form keeps the order and a refresh need not
        // sort.
        SortSiteTree(root, locale);
        *built = WriteMemoLines(SaveSiteTree(root));
      },
      [this, built, message] {
        stored_ = *built;
        if (store_) store_(stored_);
        // The message box knows line breaks, not carriage returns.
        RunRefresh(stored_, DecodeText(*message).replace(u'\r', u'\n'));
      });
  if (!reading) {
    QMessageBox::information(dialogParent_, ProgramTitle(),
                             QStringLiteral("The requests are being loaded or changed. Build the site tree once that "
                                            "has ended."));
    return;
  }
  tree_.setCursor(Qt::BusyCursor);
}

void TSiteTree::RootSelected() {
  const QTreeWidgetItem* root = Root();
  // Asks only when a build could start and would add something: a root without nodes, requests at
  // hand and no job in work.
  if (root == nullptr || root->childCount() > 0 || session_.Analyzer() == nullptr || Busy()) return;
  if (QMessageBox::question(dialogParent_, ProgramTitle(), QStringLiteral("Build site Tree?"),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
    Build();
}

void TSiteTree::ShowNodes(const TSiteNode& siteRoot) {
  QTreeWidgetItem* root = Root();
  if (root == nullptr) return;
  // Sent while the old items still exist, so that receivers can let go of their pointers before
  // the deletion.
  emit NodesReplaced();
  {
    // The nodes are replaced, not edited; the current node moving off a deleted one runs nothing.
    const QSignalBlocker blocker(&tree_);
    qDeleteAll(root->takeChildren());
    root->setIcon(0, SiteNodeIcon(kSiteRootImage));
    AddItems(*root, siteRoot);
    root->setExpanded(true);
  }
  tree_.setColumnHidden(1, root->childCount() == 0);
  // Needed here because the blocked signals include the one that normally updates the actions.
  UpdateEditActions();
}

std::string TSiteTree::StoredForm() const {
  const QTreeWidgetItem* root = Root();
  // With no root on screen the last stored form is returned, so a tree that is not shown is not
  // replaced by an empty one.
  if (root == nullptr) return stored_;
  TSiteNode node(domain_.toStdString());
  AddNodes(node, *root);
  return WriteMemoLines(SaveSiteTree(node));
}

void TSiteTree::UpdateEditActions() {
  const QTreeWidgetItem* node = tree_.currentItem();
  const bool siteNode = IsSiteNode(node);
  // The root carries the domain the tree is found by: it is neither renamed, deleted nor given siblings.
  actAddAfter_->setEnabled(siteNode);
  // The null check matters: with no current node and no root, both sides would be null and compare
  // equal.
  actAddChild_->setEnabled(siteNode || (node != nullptr && node == Root()));
  actRename_->setEnabled(siteNode);
  actDelete_->setEnabled(siteNode);
  actBuildSiteTree_->setEnabled(Root() != nullptr && session_.Analyzer() != nullptr);
}

void TSiteTree::AddNode(bool asChild) {
  QTreeWidgetItem* node = tree_.currentItem();
  // The actions' enabled state is the rule for what may be added where, so the root takes children
  // but no siblings.
  if (node == nullptr || !(asChild ? actAddChild_ : actAddAfter_)->isEnabled()) return;
  QTreeWidgetItem* item = NewSiteItem(QStringLiteral("New item"), kNewItemImage);
  {
    const QSignalBlocker blocker(&tree_);
    if (asChild) {
      node->addChild(item);
      node->setExpanded(true);
    } else {
      // Directly behind the current node: index 2 puts the new one at 3. The parent exists because
      // only site nodes, which hang below the root, allow this.
      node->parent()->insertChild(node->parent()->indexOfChild(node) + 1, item);
    }
  }
  tree_.setColumnHidden(1, false);
  // Called by hand, as the insertion ran with signals blocked. The selection follows outside the
  // block, so the actions are updated for the new node.
  StoreEdits();
  tree_.setCurrentItem(item);
}

void TSiteTree::DeleteNode() {
  QTreeWidgetItem* node = tree_.currentItem();
  if (!IsSiteNode(node)) return;
  // Sent before the deletion, as in ShowNodes. Deleting the item takes its whole subtree along and
  // removes it from its parent, so the form stored next is without it.
  emit NodesReplaced();
  delete node;
  StoreEdits();
}

void TSiteTree::StoreEdits() {
  stored_ = StoredForm();
  // An empty std::function throws when called, so edits before SetStore stay in stored_ alone.
  if (store_) store_(stored_);
}

}  // namespace tarnbeck
