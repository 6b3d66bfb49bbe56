// The "Filters" page of the report settings: the report's log filters with their summaries and
// ticks. Adding, editing and removing a filter of a stored report is stored at once; the ticks are
// stored by the dialog's OK. A new report has no row yet: its filters are kept here and stored
// with it.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "store/report_store.h"
#include "ui/help_hook.h"

class QTreeWidget;

namespace tarnbeck {

class TFilterListPage : public QWidget {
  Q_OBJECT

 public:
  // reportName: the stored report, empty for a new one.
  TFilterListPage(TDM1& store, std::string reportName, THelpHook help, QWidget* parent = nullptr);

  // With the store on the report just written: adds the kept filters of a new report, then stores
  // every filter's tick.
  void StoreFilters();

  void AddFilter();
  void EditFilter();
  void RemoveFilter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsNewReport() const { return reportName_.empty(); }
  // Positions the store on the report and its selected filter; false when either is gone.
  bool FindSelectedFilter();
  int SelectedRow() const;
  void ShowFilters();
  // Reads the report's filters again after a change; the ticks not yet stored stay.
  void Reread();
  void ShowStoreError(const std::exception& error);

  TDM1& store_;
  const std::string reportName_;
  THelpHook help_;
  std::vector<TFilterRow> rows_;  // in list order
  QTreeWidget* lvFilters_;
};

}  // namespace tarnbeck
