// The file pages of the report settings: "Local Files" (files and folders on this computer, chosen,
// typed or dropped) and the "FTP Files" and "WEB Files" pages (remote files, their download folder and
// a line telling the login, its password masked).
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "store/memo_codec.h"

class QLabel;
class QLineEdit;

namespace tarnbeck {

class TFlaggedList;

class TLocalFilesPage : public QWidget {
  Q_OBJECT

 public:
  explicit TLocalFilesPage(QWidget* parent = nullptr);
  TFlaggedList& List() const { return *lvFiles_; }

 private:
  void AddFiles();
  void AddDirectory();

  TFlaggedList* lvFiles_;
};

enum class TRemoteKind { Ftp, Web };

class TRemoteFilesPage : public QWidget {
  Q_OBJECT

 public:
  explicit TRemoteFilesPage(TRemoteKind kind, QWidget* parent = nullptr);
  TFlaggedList& List() const { return *lvFiles_; }

  // The download folder; a blank one means defaultFolder, which the empty field shows.
  void SetFolder(const std::string& folder, const QString& defaultFolder);
  std::string Folder() const;
  // The login line under the list.
  void SetLoginLine(const QString& text);

 signals:
  void OptionsClicked();

 private:
  void AddFile();
  void BrowseFolder();

  TRemoteKind kind_;
  std::string folder_;
  QString defaultFolder_;
  TFlaggedList* lvFiles_;
  QLineEdit* edFolder_;
  QLabel* lblLogin_;
};

}  // namespace tarnbeck
