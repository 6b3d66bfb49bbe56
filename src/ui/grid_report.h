// The report grid as a printed table: the title on the first page, the column headers on every
// page, one line per row of the visible-row list and a footer with the date and the page number.
// The columns share the printable width as they share the grid's width; texts that do not fit
// their column are cut. Rows are painted straight onto the pages, one after the other, so a long
// report never becomes one picture in memory.
#pragma once

#include <QPageLayout>
#include <QString>

#include "base/locale.h"
#include "grid/vr_tree.h"

class QPagedPaintDevice;
class QPainter;

namespace tarnbeck {

constexpr int kMaxPrintColumns = 32;

class TVrGridReport {
 public:
  // Throws TarnbeckError "Max 32 columns in Grid" for a grid of more columns.
  explicit TVrGridReport(const TVrTree& grid);

  // Portrait for the main window.
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;

  // Paints every page on the device, whose page layout is already set, between begin and end of
  // painter; the footer's date is today in the grid's locale.
  void Paint(QPagedPaintDevice& device, QPainter& painter, const QString& title) const;

 private:
  struct TSlot {
    int Column;  // of the grid
    double Left;
    double Width;
    Qt::Alignment Alignment;
  };

  const TVrTree& grid_;
};

}  // namespace tarnbeck
