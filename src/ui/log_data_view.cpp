/*
 * Presents an analyzer's requests as a table without copying them: the model asks the analyzer for
 * a cell's text when the view needs it. Captions, column count and alignment come from a report
 * action's column list, so header and cells agree. The view owns the model and adds the column
 * widths and a row height that follows the font. A new analyzer goes through SetAnalyzer, whose
 * reset tells the view to read the row count again.
 */
#include "ui/log_data_view.h"

#include <QEvent>
#include <QFont>
#include <QHeaderView>

#include "app/report_catalog.h"
#include "core/analyze_log.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

constexpr int kAgentColumn = 8;
// Every other request line, starting with the first, is shaded in light yellow.
const QColor kShadeColor(255, 255, 234);

// The log data columns are those of the filtered log list: same captions and cell kinds.
const std::vector<TReportColumn>& LogDataColumns() {
  // Looked up at the first call and kept as a reference, so the catalog entry has to exist and
  // stay in place while the program runs.
  static const std::vector<TReportColumn>& columns = FindReportAction("actFilterLogData")->Columns;
  return columns;
}

// Texts stand left; dates and numbers (status, bytes, visit) right.
Qt::Alignment ColumnAlignment(int col) {
  const bool text = LogDataColumns()[static_cast<size_t>(col)].Kind == kVrText;
  return (text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

}  // namespace

// The pointer is not owned: the analyzer must live until another one, or null, is set. Null
// empties the table. The reset must enclose the change, because the view drops its old indexes and
// row count on it.
void TLogDataModel::SetAnalyzer(const TLogAnalyzer* analyzer) {
  beginResetModel();
  analyzer_ = analyzer;
  endResetModel();
}

void TLogDataModel::SetLocale(const Locale& locale) {
  locale_ = locale;
  // An empty model has no corner cells to name, hence the test. Row and column counts stay the
  // same here, so repainting is enough and the selection survives, which a reset would clear.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TLogDataModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a cell, and cells have no rows below them in a flat table.
  return analyzer_ == nullptr || parent.isValid() ? 0 : analyzer_->RequestCount;
}

int TLogDataModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(LogDataColumns().size());
}

QVariant TLogDataModel::data(const QModelIndex& index, int role) const {
  // Also turns away an index whose row lies past the current request count, before it is used to
  // reach into the analyzer.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto request = static_cast<size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return DecodeText(analyzer_->RequestFieldText(index.column(), request, locale_));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(index.column()));
    case Qt::BackgroundRole:
      // Rows count from 0, so the even ones include the first.
      return index.row() % 2 == 0 ? QVariant::fromValue(kShadeColor) : QVariant();
    case Qt::FontRole: {
      if (index.column() != kAgentColumn) return {};
      const std::string_view agent = analyzer_->AgentPool.Get(analyzer_->Requests[request].Agent);
      // A negative result means the agent is not in the table and keeps the normal font; agents
      // that are found are shown in bold.
      if (analyzer_->Tables.FindUserAgent(agent) < 0) return {};
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    default:
      return {};
  }
}

QVariant TLogDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers get no data; the view hides them anyway.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromUtf8(LogDataColumns()[static_cast<size_t>(section)].Caption);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(section));
    default:
      return {};
  }
}

TLogDataView::TLogDataView(QWidget* parent) : QTableView(parent), model_(new TLogDataModel(this)) {
  // The model comes before the widths set at the end of the constructor, since the header has no
  // sections to resize until it knows the columns.
  setModel(model_);
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setEditTriggers(NoEditTriggers);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setShowGrid(true);
  // One fixed height for every row: the view then never measures a row, whatever the store's size.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  // Otherwise the style's minimum could widen narrow columns, and ColumnWidths would return other
  // values than were set.
  horizontalHeader()->setMinimumSectionSize(0);
  ApplyRowHeight();
  SetColumnWidths(kDefaultLogDataWidths);
}

void TLogDataView::SetAnalyzer(const TLogAnalyzer* analyzer) { model_->SetAnalyzer(analyzer); }

void TLogDataView::SetColumnWidths(const TLogDataWidths& widths) {
  for (size_t c = 0; c < widths.size(); ++c) horizontalHeader()->resizeSection(static_cast<int>(c), widths[c]);
}

TLogDataWidths TLogDataView::ColumnWidths() const {
  TLogDataWidths widths{};
  for (size_t c = 0; c < widths.size(); ++c) widths[c] = horizontalHeader()->sectionSize(static_cast<int>(c));
  return widths;
}

void TLogDataView::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // Fixed rows do not adapt to a new font by themselves, so the height is worked out again.
  if (event->type() == QEvent::FontChange) ApplyRowHeight();
}

void TLogDataView::ApplyRowHeight() {
  const int height = fontMetrics().height() + 5;
  // A text height of 16 gives rows of 21 pixels. The minimum is set to the same value so that a
  // larger one from the style cannot stand in the way.
  verticalHeader()->setMinimumSectionSize(height);
  verticalHeader()->setDefaultSectionSize(height);
}

}  // namespace tarnbeck
