// The title row of the report grid: captions, the sort arrow, title clicks, and column sizing by
// the dividers. Dragging a divider left past its column's left edge hides that column and goes on
// sizing the column to its left (never further left than the second column); a double click on a
// divider gives the column the default width back.
#pragma once

#include <QHeaderView>

#include "grid/vr_tree.h"

namespace tarnbeck {

class TVrGridHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit TVrGridHeader(QWidget* parent = nullptr);

  // Not owned; read for its options when a divider is looked for.
  void SetTree(TVrTree* tree) { tree_ = tree; }
  // The column whose right divider is under x (viewport coordinates), or -1. A hidden column's
  // divider lies just right of the divider it shares with its visible neighbour.
  int DividerAt(int x) const;
  // Sizes a column: width in pixels on screen, stored in the tree as the reports count it.
  void SetColumnWidth(int col, int width);
  // The reports size their columns for a font whose digits are 5 pixels wide; on screen the widths
  // grow with the font by this factor (at least 1).
  void SetWidthScale(double scale);
  double WidthScale() const { return widthScale_; }
  // Sizes every column from the tree.
  void ApplyWidths();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void DragTo(int x);

  TVrTree* tree_ = nullptr;
  int sizing_ = -1;     // the column being sized, or -1
  int sizingLeft_ = 0;  // its left edge
  double widthScale_ = 1;
};

}  // namespace tarnbeck
