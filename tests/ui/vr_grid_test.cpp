#include "ui/vr_grid.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "app/report_frame.h"
#include "message_box_probe.h"
#include "ui/vr_cell_painter.h"
#include "ui/vr_grid_header.h"
#include "ui/vr_grid_model.h"
#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

constexpr int kWidth = 100;  // every column of the test grids

// The main window's report grid: every option but editing, and the three report formats.
void SetUpLikeReportGrid(TVrTree& tree) {
  tree.Options = {vtoHorizLines, vtoVertLines,           vtoHorizScroll,
                  vtoVertScroll, vtoMouseSizeHiddenCols, vtoSortOnTitleClick};
  tree.ZerosAsBlank = true;
  AddReportFormats(tree);
}

void Declare(TVrTree& tree, const std::vector<std::pair<const char*, TVrCellKind>>& columns) {
  tree.Rows().Clear();
  tree.Columns().Clear();
  tree.BeginUpdate();
  for (const auto& [caption, kind] : columns) tree.Columns().Add(caption, kind).Width = kWidth;
}

// Name (text), Hits (integer), Share (percent): "beta" 5 with sub-rows "b1" 2 and "b2" 3, "alpha" 0,
// "gamma" 9. The sub-rows start collapsed.
void FillSmallReport(TVrTree& tree) {
  Declare(tree, {{"Name", kVrText}, {"Hits", kVrInteger}, {"Share", kVrPercent}});
  const auto add = [](TVrRow& row, const char* name, int hits, double share) {
    row.SetText(0, name);
    row.SetInteger(1, hits);
    row.SetFloat(2, share);
  };
  TVrRow& beta = tree.Rows().Add();
  add(beta, "beta", 5, 0.25);
  add(tree.Rows().AddChild(beta), "b1", 2, 0.1);
  add(tree.Rows().AddChild(beta), "b2", 3, 0.15);
  add(tree.Rows().Add(), "alpha", 0, 0);
  add(tree.Rows().Add(), "gamma", 9, 0.75);
  tree.EndUpdate();
}

void FillNumberedRows(TVrTree& tree, int count, int columns = 1) {
  std::vector<std::pair<const char*, TVrCellKind>> declared(static_cast<size_t>(columns), {"n", kVrInteger});
  Declare(tree, declared);
  for (int i = 0; i < count; ++i) tree.Rows().Add().SetInteger(0, i);
  tree.EndUpdate();
}

QStringList ShownColumn(const TVrGrid& grid, int col) {
  QStringList texts;
  for (int r = 0; r < grid.Model().rowCount(); ++r) texts << grid.Model().index(r, col).data().toString();
  return texts;
}

// Sizes the grid so that exactly `rows` whole rows fit below the title row.
void FitRows(TVrGrid& grid, int rows) {
  grid.resize(450, 300);
  const int viewportHeight = rows * grid.RowHeight() + grid.RowHeight() / 2;
  grid.resize(450, 300 + viewportHeight - grid.viewport()->height());
}

QPoint SectionCenter(const TVrGridHeader& header, int col) {
  return {header.sectionViewportPosition(col) + header.sectionSize(col) / 2, header.height() / 2};
}

int DividerX(const TVrGridHeader& header, int col) {
  return header.sectionViewportPosition(col) + header.sectionSize(col);
}

std::vector<int> Widths(const TVrTree& tree) {
  std::vector<int> widths;
  for (int c = 0; c < tree.Columns().Count(); ++c) widths.push_back(tree.Columns().Items(c).Width);
  return widths;
}

class VrGridTest : public QObject {
  Q_OBJECT

  // Every test gets a fresh tree set up as the main window's report grid, shown by a fresh grid.
  std::unique_ptr<TVrTree> tree_;
  std::unique_ptr<TVrGrid> grid_;

  bool Show() {
    grid_->show();
    return QTest::qWaitForWindowExposed(grid_.get());
  }

 private slots:
  void init() {
    tree_ = std::make_unique<TVrTree>();
    SetUpLikeReportGrid(*tree_);
    grid_ = std::make_unique<TVrGrid>();
    grid_->SetTree(tree_.get());
  }

  void cleanup() {
    grid_.reset();  // before the tree it shows
    tree_.reset();
  }

  void ShowsVisibleRowsWithTheirDisplayTexts() {
    TVrTree& tree = *tree_;
    FillSmallReport(tree);
    TVrGrid& grid = *grid_;
    QCOMPARE(grid.Model().columnCount(), 3);
    QCOMPARE(grid.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Hits"));
    QCOMPARE(ShownColumn(grid, 0), (QStringList{"beta", "alpha", "gamma"}));
    // A zero is blank on screen with ZerosAsBlank; percentages carry their sign.
    QCOMPARE(ShownColumn(grid, 1), (QStringList{"5", "", "9"}));
    QCOMPARE(ShownColumn(grid, 2), (QStringList{"25.00%", "", "75.00%"}));
    QCOMPARE(grid.Model().index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    QCOMPARE(grid.Model().index(0, 0).data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("collapsed, 2 sub-rows"));
  }

  // Qt's model checker watches the grid's model through what a report's life does to it: rows
  // filled, opened and closed, sorted, cleared and filled anew, the tree let go.
  void ModelKeepsQtsRulesThroughAReportsLife() {
    QAbstractItemModelTester tester(&grid_->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    FillSmallReport(*tree_);
    QVERIFY(Show());
    grid_->ToggleRow(0);
    grid_->ToggleRow(0);
    grid_->ToggleRow(0);
    QTest::mouseClick(grid_->Header().viewport(), Qt::LeftButton, {}, SectionCenter(grid_->Header(), 1));
    tree_->Rows().Clear();
    tree_->EndUpdate();
    FillNumberedRows(*tree_, 40, 2);
    grid_->SetTree(nullptr);
    QCOMPARE(grid_->Model().rowCount(), 0);
  }

  // A grid may outlive its tree (a dialog's members go before its child widgets): it lets go of it.
  void AGridOutlivesItsTree() {
    FillSmallReport(*tree_);
    QVERIFY(Show());
    QCOMPARE(grid_->Model().rowCount(), 3);
    tree_.reset();
    QCOMPARE(grid_->Tree(), nullptr);
    QCOMPARE(grid_->Model().rowCount(), 0);
    grid_->viewport()->repaint();
  }

  void ExpandButtonOpensAndClosesSubRows() {
    TVrTree& tree = *tree_;
    FillSmallReport(tree);
    TVrGrid& grid = *grid_;
    QVERIFY(Show());
    const QRect firstRow = grid.visualRect(grid.Model().index(0, 0));
    const QPoint button(firstRow.left() + kVrIndent / 2, firstRow.center().y());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button);
    QCOMPARE(ShownColumn(grid, 0), (QStringList{"beta", "b1", "b2", "alpha", "gamma"}));
    QVERIFY(tree.Rows().Items(0).Expanded);
    // The click on the button selects nothing.
    QCOMPARE(tree.SelectedIndex(), 0);
    // A click on the text of a row with sub-rows selects it and leaves it open.
    const QRect alphaRow = grid.visualRect(grid.Model().index(3, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, alphaRow.center());
    QCOMPARE(tree.SelectedIndex(), 3);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button);
    QCOMPARE(ShownColumn(grid, 0), (QStringList{"beta", "alpha", "gamma"}));
    // The selection stays on "alpha", two places up now.
    QCOMPARE(tree.SelectedIndex(), 1);
    QCOMPARE(grid.currentIndex().row(), 1);
  }

  void CollapsingAParentWithASelectedSubRowSelectsTheParent() {
    TVrTree& tree = *tree_;
    FillSmallReport(tree);
    std::vector<std::string> fired;
    tree.OnSelectedRowChange = [&fired](TVrTree&, TVrRow& row) { fired.push_back(row.GetText(0)); };
    TVrGrid& grid = *grid_;
    grid.ToggleRow(0);
    grid.SelectRow(2);
    QCOMPARE(tree.SelectedRow()->GetText(0), std::string("b2"));
    QTest::keyClick(&grid, Qt::Key_Minus);
    QCOMPARE(grid.Model().rowCount(), 3);
    QCOMPARE(tree.SelectedIndex(), 0);
    QCOMPARE(fired.back(), std::string("beta"));
    QTest::keyClick(&grid, Qt::Key_Plus);
    QCOMPARE(grid.Model().rowCount(), 5);
    QCOMPARE(tree.SelectedIndex(), 0);
    QTest::keyClick(&grid, Qt::Key_Minus);  // on the parent itself
    QCOMPARE(grid.Model().rowCount(), 3);
    QTest::keyClick(&grid, Qt::Key_Minus);  // on a row without sub-rows and without a parent
    QCOMPARE(grid.Model().rowCount(), 3);
  }

  void TitleClickSortsAndShowsTheArrow() {
    TVrTree& tree = *tree_;
    FillSmallReport(tree);
    TVrGrid& grid = *grid_;
    QVERIFY(Show());
    TVrGridHeader& header = grid.Header();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, SectionCenter(header, 1));
    QCOMPARE(ShownColumn(grid, 0), (QStringList{"gamma", "beta", "alpha"}));  // numbers largest first
    QCOMPARE(tree.Columns().Items(1).SortState, kVrSortDown);
    QCOMPARE(header.sortIndicatorSection(), 1);
    QCOMPARE(header.sortIndicatorOrder(), Qt::DescendingOrder);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, SectionCenter(header, 1));
    QCOMPARE(ShownColumn(grid, 0), (QStringList{"alpha", "beta", "gamma"}));
    QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
    // Another column: its first click sorts texts from A and clears the first column's arrow.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, SectionCenter(header, 0));
    QCOMPARE(tree.Columns().Items(1).SortState, 0);
    QCOMPARE(header.sortIndicatorSection(), 0);
    grid.ToggleRow(1);  // sub-rows are sorted as well
    QCOMPARE(ShownColumn(grid, 0), (QStringList{"alpha", "beta", "b1", "b2", "gamma"}));
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, SectionCenter(header, 0));
    QCOMPARE(ShownColumn(grid, 0), (QStringList{"gamma", "beta", "b2", "b1", "alpha"}));
    QCOMPARE(tree.SelectedIndex(), 0);  // the sort selects the first row again
  }

  void TitleClickWithoutTheOptionDoesNotSort() {
    TVrTree& tree = *tree_;
    tree.Options.Exclude(vtoSortOnTitleClick);
    FillSmallReport(tree);
    TVrGrid& grid = *grid_;
    QVERIFY(Show());
    QTest::mouseClick(grid.Header().viewport(), Qt::LeftButton, {}, SectionCenter(grid.Header(), 1));
    QCOMPARE(ShownColumn(grid, 0), (QStringList{"beta", "alpha", "gamma"}));
    QCOMPARE(tree.Columns().Items(1).SortState, 0);
  }

  void SortOnAMarkupColumnReportsTheError() {
    TVrTree& tree = *tree_;
    Declare(tree, {{"Path", kVrMarkup}});
    for (const char* text : {"b", "a"}) tree.Rows().Add().SetText(0, text);
    tree.EndUpdate();
    TVrGrid& grid = *grid_;
    QVERIFY(Show());
    const QString message = MessageBoxTextOf(
        [&] { QTest::mouseClick(grid.Header().viewport(), Qt::LeftButton, {}, SectionCenter(grid.Header(), 0)); });
    QCOMPARE(message, QStringLiteral("Bad column type in sort"));
    QCOMPARE(ShownColumn(grid, 0), (QStringList{"b", "a"}));
  }

  void DraggingADividerPastTheLeftEdgeHidesTheColumn() {
    TVrTree& tree = *tree_;
    FillNumberedRows(tree, 3, 4);
    TVrGrid& grid = *grid_;
    grid.Header().SetWidthScale(1);  // screen pixels are the tree's
    grid.resize(600, 200);
    QVERIFY(Show());
    TVrGridHeader& header = grid.Header();
    QWidget* titles = header.viewport();
    const int y = header.height() / 2;

    // The third column's divider, dragged left of that column's left edge: it hides and the second
    // column follows the mouse.
    QTest::mousePress(titles, Qt::LeftButton, {}, QPoint(DividerX(header, 2), y));
    QTest::mouseMove(titles, QPoint(150, y));
    QTest::mouseRelease(titles, Qt::LeftButton, {}, QPoint(150, y));
    QCOMPARE(Widths(tree), (std::vector<int>{100, 50, 0, 100}));
    QCOMPARE(header.sectionSize(2), 0);

    // Just right of the shared divider lies the hidden column's: a double click brings it back.
    QCOMPARE(header.DividerAt(148), 1);
    QCOMPARE(header.DividerAt(155), 2);
    QTest::mouseDClick(titles, Qt::LeftButton, {}, QPoint(155, y));
    QCOMPARE(Widths(tree), (std::vector<int>{100, 50, 64, 100}));

    // The first column stops at width 0 instead of moving on.
    QTest::mousePress(titles, Qt::LeftButton, {}, QPoint(DividerX(header, 0) - 2, y));
    QTest::mouseMove(titles, QPoint(1, y));
    QTest::mouseMove(titles, QPoint(0, y));
    QTest::mouseRelease(titles, Qt::LeftButton, {}, QPoint(0, y));
    QCOMPARE(Widths(tree), (std::vector<int>{0, 50, 64, 100}));

    // A hidden column is widened again by dragging its divider.
    QTest::mousePress(titles, Qt::LeftButton, {}, QPoint(3, y));
    QTest::mouseMove(titles, QPoint(80, y));
    QTest::mouseRelease(titles, Qt::LeftButton, {}, QPoint(80, y));
    QCOMPARE(Widths(tree), (std::vector<int>{80, 50, 64, 100}));
    // A resized column is given the default width back by a double click too.
    QTest::mouseDClick(titles, Qt::LeftButton, {}, QPoint(DividerX(header, 3), y));
    QCOMPARE(tree.Columns().Items(3).Width, kVrDefaultColWidth);
  }

  void ColumnWidthsGrowWithTheFont() {
    TVrTree& tree = *tree_;
    TVrGrid& grid = *grid_;
    QFont font = grid.font();
    font.setPixelSize(20);
    grid.setFont(font);
    FillNumberedRows(tree, 1, 2);
    const double scale = grid.Header().WidthScale();
    QVERIFY(scale > 1.5);
    QCOMPARE(grid.Header().sectionSize(1), qRound(kWidth * scale));
    grid.Header().SetColumnWidth(1, qRound(40 * scale));
    QCOMPARE(tree.Columns().Items(1).Width, 40);
    font.setPixelSize(4);  // a small font never narrows the columns
    grid.setFont(font);
    QCOMPARE(grid.Header().WidthScale(), 1.0);
    QCOMPARE(grid.Header().sectionSize(1), 40);
  }

  void HiddenColumnsStayHiddenWithoutTheOption() {
    TVrTree& tree = *tree_;
    FillNumberedRows(tree, 1, 3);
    tree.Columns().Items(1).Width = 0;
    TVrGrid& grid = *grid_;
    grid.Header().SetWidthScale(1);
    tree.Options.Exclude(vtoMouseSizeHiddenCols);
    QCOMPARE(grid.Header().DividerAt(103), 0);
    tree.Options.Include(vtoMouseSizeHiddenCols);
    QCOMPARE(grid.Header().DividerAt(103), 1);
    QCOMPARE(grid.Header().DividerAt(40), -1);
  }

  void PageKeysMoveTheSelectionAndTheViewByAPage() {
    TVrTree& tree = *tree_;
    FillNumberedRows(tree, 100);
    int fired = 0;
    tree.OnSelectedRowChange = [&fired](TVrTree&, TVrRow&) { ++fired; };
    TVrGrid& grid = *grid_;
    QVERIFY(Show());
    FitRows(grid, 20);
    QCOMPARE(tree.ViewState.RowsInView, 20);
    struct Step {
      Qt::Key Key;
      Qt::KeyboardModifiers Modifiers;
      int Selected;
      int Top;
    };
    const Step steps[] = {
        {Qt::Key_PageDown, {}, 20, 20},
        {Qt::Key_PageDown, Qt::ShiftModifier, 40, 40},
        {Qt::Key_PageUp, {}, 20, 20},
        {Qt::Key_Down, Qt::ControlModifier, 20, 20},  // Ctrl with an arrow does nothing
        {Qt::Key_End, Qt::ControlModifier, 20, 20},
        {Qt::Key_Up, {}, 19, 19},    // leaving the view scrolls one row
        {Qt::Key_Down, {}, 20, 19},  // inside the view: no scrolling
        {Qt::Key_End, {}, 99, 80},
        {Qt::Key_PageDown, {}, 99, 80},  // already on the last row
        {Qt::Key_Home, {}, 0, 0},
        {Qt::Key_PageUp, {}, 0, 0},
    };
    for (const Step& step : steps) {
      QTest::keyClick(&grid, step.Key, step.Modifiers);
      QCOMPARE(tree.SelectedIndex(), step.Selected);
      QCOMPARE(tree.ViewState.TopRow, step.Top);
      QCOMPARE(grid.verticalScrollBar()->value(), step.Top);
      QCOMPARE(grid.currentIndex().row(), step.Selected);
    }
    QCOMPARE(fired, 7);  // every move of the selection went through SelectRow
  }

  void LeftAndRightScrollByOneColumn() {
    TVrTree& tree = *tree_;
    FillNumberedRows(tree, 5, 8);
    tree.Columns().Items(1).Width = 0;
    TVrGrid& grid = *grid_;
    grid.Header().SetWidthScale(1);
    grid.resize(350, 200);
    QVERIFY(Show());
    QTest::keyClick(&grid, Qt::Key_Left);
    QCOMPARE(tree.ViewState.LeftCol, 0);
    QTest::keyClick(&grid, Qt::Key_Right);  // over the hidden second column
    QCOMPARE(tree.ViewState.LeftCol, 2);
    QCOMPARE(grid.Header().offset(), 100);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(tree.ViewState.LeftCol, 2);
    QTest::keyClick(&grid, Qt::Key_Left);
    QCOMPARE(tree.ViewState.LeftCol, 0);
  }

  void PaintsSelectionShadingLinesAndMarkupColours() {
    TVrTree& tree = *tree_;
    Declare(tree, {{"Path", kVrMarkup}, {"Count", kVrInteger}});
    for (int i = 0; i < 3; ++i) {
      TVrRow& row = tree.Rows().Add();
      row.SetText(0, "\\CFF0000WWWW\\C- x");
      row.SetInteger(1, i + 1);
      if (i == 1) row.SetCellFormat(-1, kFormatShaded);
    }
    tree.EndUpdate();
    TVrGrid& grid = *grid_;
    grid.Header().SetWidthScale(1);
    grid.resize(300, 200);
    QVERIFY(Show());
    const QImage image = grid.viewport()->grab().toImage();
    const auto colourAt = [&](int row, int x) {
      const QRect rect = grid.visualRect(grid.Model().index(row, 1));
      return image.pixelColor(rect.left() + x, rect.top() + 2).rgb();
    };
    QCOMPARE(colourAt(0, 5), kVrSelectedColor.rgb());
    QCOMPARE(colourAt(1, 5), QColor(255, 255, 234).rgb());
    QCOMPARE(colourAt(2, 5), grid.palette().color(QPalette::Base).rgb());
    const QRect cell = grid.visualRect(grid.Model().index(2, 1));
    QCOMPARE(image.pixelColor(cell.left() + 5, cell.bottom()).rgb(), QColor(192, 192, 192).rgb());
    QCOMPARE(image.pixelColor(cell.right(), cell.top() + 3).rgb(), QColor(192, 192, 192).rgb());

    int reds = 0;
    const QRect path = grid.visualRect(grid.Model().index(2, 0));
    for (int x = path.left(); x <= path.right(); ++x)
      for (int y = path.top(); y <= path.bottom(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++reds;
      }
    QVERIFY(reds > 10);
    // A reader gets the text without its escapes.
    QCOMPARE(grid.Model().index(2, 0).data().toString(), QStringLiteral("WWWW x"));
  }

  void ScreenReadersSeeCellsAndHeadersAndCanSelect() {
    TVrTree& tree = *tree_;
    FillSmallReport(tree);
    TVrGrid& grid = *grid_;
    QVERIFY(Show());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(accessible != nullptr);
    QAccessibleTableInterface* table = accessible->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("gamma"));
    QCOMPARE(table->cellAt(2, 2)->text(QAccessible::Name), QStringLiteral("75.00%"));
    const QList<QAccessibleInterface*> headers = table->cellAt(0, 1)->tableCellInterface()->columnHeaderCells();
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.first()->text(QAccessible::Name), QStringLiteral("Hits"));
    QVERIFY(table->selectRow(2));
    QCOMPARE(tree.SelectedIndex(), 2);
  }
};

}  // namespace

int RunVrGridTests(int argc, char** argv) {
  VrGridTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "vr_grid_test.moc"
