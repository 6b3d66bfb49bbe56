// The item model over a report grid: one model row per row of the grid's visible-row list, one
// column per grid column. Texts are formatted when a row comes into view, never copied up front.
#pragma once

#include <QAbstractTableModel>

#include "grid/vr_tree.h"

namespace tarnbeck {

class TVrGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TVrGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Not owned; null shows nothing.
  void SetTree(TVrTree* tree);
  TVrTree* Tree() const { return tree_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The row of the visible-row list that a model row stands for.
  TVrRow& RowAt(int visibleIndex) const { return tree_->Rows().Visible(visibleIndex); }
  // After the grid's rows or columns changed as a whole.
  void Reload();
  // Opens or closes the sub-rows of one visible row, telling the views which rows came or went.
  void ToggleExpanded(int visibleIndex);
  void RowChanged(int visibleIndex);

 private:
  TVrTree* tree_ = nullptr;
};

// The text a reader sees in a cell: the display form, markup escapes obeyed and removed.
QString CellReadText(const TVrRow& row, int col);

}  // namespace tarnbeck
