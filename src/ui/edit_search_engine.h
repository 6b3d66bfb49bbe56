// The "Search Engine" dialog: one row of the search engine table, its name, address pattern,
// phrase starts and whether it is a directory service.
#pragma once

#include <QDialog>
#include <optional>

#include "app/option_tables.h"

class QCheckBox;
class QLineEdit;

namespace tarnbeck {

class TfrmEditSearchEngine : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmEditSearchEngine(const TSearchEngineEntry& engine, QWidget* parent = nullptr);

  // The row as OK wrote it (the row given until then).
  const TSearchEngineEntry& Engine() const { return engine_; }

  // Trims the boxes and checks them in order: a name, a URL and, unless the engine is a directory
  // service, a phrase start. The first one missing is told and focused, and the dialog stays open.
  void accept() override;

 private:
  TSearchEngineEntry engine_;
  QLineEdit* edName_;
  QLineEdit* edURL_;
  QLineEdit* edPhrase_;
  QCheckBox* cbDirectory_;
};

// Shows the dialog for the row; the edited row when it was closed with OK.
std::optional<TSearchEngineEntry> EditSearchEngine(const TSearchEngineEntry& engine, QWidget* parent);

}  // namespace tarnbeck
