// The report grid on screen: a TVrTree shown as a list of rows with their sub-rows, painted by
// cell kind and format, with title-click sorting, column sizing and the grid's keys. The tree
// stays the only truth: its visible-row list gives the rows, its selected index the selection,
// its columns the widths.
//
// Keys (without modifiers or with Shift alone): Page Up / Page Down move the selection and the
// first row in view by a page; Home / End go to the first / last row; Up / Down move the
// selection by one row; Left / Right scroll by one column; "+" opens the selected row's sub-rows,
// "-" closes them, or on a row without open sub-rows closes the branch the row is in. The same
// keys with Ctrl or Alt do nothing.
#pragma once

#include <QTreeView>

#include "grid/vr_tree.h"

namespace tarnbeck {

class TVrGridHeader;
class TVrGridModel;

class TVrGrid : public QTreeView, public TVrTreeView {
  Q_OBJECT

 public:
  explicit TVrGrid(QWidget* parent = nullptr);
  ~TVrGrid() override;

  // Not owned; the grid becomes the tree's view until another tree (or null) is set.
  void SetTree(TVrTree* tree);
  TVrTree* Tree() const { return tree_; }
  TVrGridModel& Model() const { return *model_; }
  TVrGridHeader& Header() const { return *header_; }

  // Selects a row of the visible-row list through the tree's SelectRow and scrolls to it.
  void SelectRow(int visibleIndex);
  // Opens or closes the sub-rows of a row of the visible-row list, as its expand button does.
  void ToggleRow(int visibleIndex);
  // Height of every row: the font's character height and 5 pixels.
  int RowHeight() const;

  // TVrTreeView: the tree's requests.
  void Invalidate() override;
  void UpdateLayout() override;
  void InvalidateRow(int visibleIndex) override;
  void TreeDestroyed() override;

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void TitleClicked(int col);
  void ApplyColumns();
  void ApplyFont();
  void SyncCurrent();
  void FollowView(const QModelIndex& index);
  void UpdateViewState();
  bool OnExpandButton(const QModelIndex& index, int x) const;
  bool ToggleCheckBox(const QModelIndex& index);
  void MoveByKey(int key);
  void ExpandByKey(bool expand);
  void ScrollToRow(int top);
  void ScrollToColumn(int col);

  TVrTree* tree_ = nullptr;
  TVrGridModel* model_;
  TVrGridHeader* header_;
  bool syncing_ = false;  // the view follows the tree's selection: no SelectRow back
};

}  // namespace tarnbeck
