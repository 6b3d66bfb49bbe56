// The Log Data view: every stored request as one line of ten columns (host, login, user, date,
// request, status, bytes, referrer, agent, visit). The view is virtual: each visible cell is
// formatted from the analyzer's store when it is painted, so a million requests need no rows or
// strings of their own.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "base/locale.h"
#include "store/settings.h"

namespace tarnbeck {

class TLogAnalyzer;

class TLogDataModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TLogDataModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Not owned; null shows nothing. Call again whenever the analyzer's store changed.
  void SetAnalyzer(const TLogAnalyzer* analyzer);
  const TLogAnalyzer* Analyzer() const { return analyzer_; }
  // Dates are written in the locale's short date and long time.
  void SetLocale(const Locale& locale);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const TLogAnalyzer* analyzer_ = nullptr;
  Locale locale_ = Locale::C();
};

class TLogDataView : public QTableView {
  Q_OBJECT

 public:
  explicit TLogDataView(QWidget* parent = nullptr);

  // Not owned; the view shows its store until another analyzer (or null) is set.
  void SetAnalyzer(const TLogAnalyzer* analyzer);
  void SetLocale(const Locale& locale) { model_->SetLocale(locale); }
  TLogDataModel& Model() const { return *model_; }

  // The widths of the ten columns in pixels, as the settings keep them ("ColWidths", "LogData0"..).
  void SetColumnWidths(const TLogDataWidths& widths);
  TLogDataWidths ColumnWidths() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ApplyRowHeight();

  TLogDataModel* model_;
};

}  // namespace tarnbeck
