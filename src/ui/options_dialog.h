// The "Options" dialog: the program-wide preferences of the settings file (General and Time pages)
// and the classification tables (Files, Search Engines, Spiders, User Agents, Op. Systems pages).
// OK writes the tables and the settings; Cancel leaves every file as it was.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "app/option_tables.h"
#include "store/settings.h"
#include "ui/help_hook.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace tarnbeck {

// Recreates the report store empty; throws TarnbeckError when it cannot.
using TCreateDatabase = std::function<void()>;

class TfrmOptions : public QDialog {
  Q_OBJECT

 public:
  // Reads the settings and the tables of the program's folder. Throws TarnbeckError when a table
  // file exists but cannot be read.
  explicit TfrmOptions(std::string folder, QWidget* parent = nullptr);

  // The Help button asks it for the current page's topic; unset, the button does nothing.
  void SetHelpHook(THelpHook hook) { help_ = std::move(hook); }
  // What "Create Database" runs after the user agreed; unset, the button is disabled.
  void SetCreateDatabase(TCreateDatabase create);

  // Writes the six table files and the settings. A file that cannot be written is told and the
  // dialog stays open.
  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One of the extension lists of the Files page.
  struct TExtensionList {
    std::vector<std::string>* Items;
    QListWidget* List;
    QLineEdit* Edit;
    QPushButton* Remove;
  };
  // One of the Spiders, User Agents and Op. Systems pages.
  struct TAgentPage {
    std::vector<TAgentEntry>* Rows;
    QString Kind;  // "Spider", "User Agent", "Operating System": the input dialog's caption
    QTreeWidget* List;
    QPushButton* Edit;
    QPushButton* Remove;
  };

  QWidget* GeneralPage();
  QWidget* TimePage();
  QWidget* FilesPage();
  QWidget* SearchEnginesPage();
  QWidget* AgentPage(TAgentPage& page, std::vector<TAgentEntry>& rows, const QString& kind, const char* objectName,
                     const QString& caption, const QString& note = {});
  QWidget* ExtensionBox(TExtensionList& list, std::vector<std::string>& items, const QString& caption,
                        const char* suffix, const QString& addText, const QString& removeText);
  void ShowSettings();
  TOptionSettings ReadControls() const;

  void AddExtension(TExtensionList& list);
  void RemoveExtension(TExtensionList& list);
  void FillExtensions(const TExtensionList& list);

  void FillSearchEngines();
  void AddSearchEngine();
  void EditSearchEngine();
  void RemoveSearchEngine();

  void FillAgents(const TAgentPage& page);
  void AddAgent(TAgentPage& page);
  void EditAgent(TAgentPage& page);
  void RemoveAgent(TAgentPage& page);

  void CreateDatabase();
  void ShowHelp();

  std::string folder_;
  TOptionSettings settings_;
  TOptionTables tables_;
  THelpHook help_;
  TCreateDatabase createDatabase_;

  QTabWidget* pages_;
  QSpinBox* seStopBuildTree_;
  QSpinBox* seLastDaysToShow_;
  QCheckBox* cbExcludeSearch_;
  QCheckBox* cbNotIncludeSingle_;
  QPushButton* btnCreateDatabase_;
  QRadioButton* rbFileTimes_;
  QRadioButton* rbFileOffset_;
  QRadioButton* rbOffset_;
  QSpinBox* seOffset_;
  TExtensionList exclude_{};
  TExtensionList webPages_{};
  QTreeWidget* lvSearchEngines_;
  QPushButton* btnEditEngine_;
  QPushButton* btnRemoveEngine_;
  TAgentPage spiders_{};
  TAgentPage userAgents_{};
  TAgentPage opSystems_{};
};

// Shows the dialog for the program's folder; true when it was closed with OK. A table that cannot
// be read is told, and the dialog does not open.
bool EditOptions(const std::string& folder, QWidget* parent, THelpHook help, TCreateDatabase createDatabase);

}  // namespace tarnbeck
