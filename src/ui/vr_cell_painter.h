// Paints one cell of a report grid row: background by format or selection, grid lines, the
// expand button and indentation of sub-rows, and the content by cell kind.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include "grid/vr_tree.h"

class QPainter;
class QWidget;

namespace tarnbeck {

constexpr int kVrIndent = 16;  // per sub-row level, and the width of the expand button zone
inline const QColor kVrSelectedColor{215, 215, 255};

struct TVrCellPaint {
  QRect Rect;  // the cell, its right and bottom grid lines included
  bool Selected = false;
  bool TreeColumn = false;  // first column of a grid with sub-rows: indentation and expand button
  QFont Font;               // the grid's font
  QColor Background;        // the grid's background where no format gives one
  QColor Text;
};

void PaintCell(QPainter& painter, const QWidget& widget, const TVrRow& row, int col, const TVrCellPaint& cell);

// How a column's alignment places texts in its cells and its title.
Qt::Alignment CellAlignment(TVrAlignment alignment);

// Where the expand button of a row sits in its first cell, from the cell's left edge.
inline int ExpandButtonLeft(const TVrRow& row) { return row.Level() * kVrIndent; }

}  // namespace tarnbeck
