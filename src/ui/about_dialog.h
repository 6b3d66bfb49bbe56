// The About dialog: the program's picture, its name and version, and a link to the product page.
#pragma once

#include <QDialog>
#include <QIcon>
#include <string>

namespace tarnbeck {

class TfrmAbout : public QDialog {
  Q_OBJECT

 public:
  // productUrl: the product page; shown as a link when it is an http, https or ftp address.
  TfrmAbout(const std::string& productUrl, QWidget* parent = nullptr);
};

// The program's picture, also the windows' icon.
QIcon ProgramIcon();

}  // namespace tarnbeck
