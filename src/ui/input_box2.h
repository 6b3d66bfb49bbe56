// A small dialog that asks for two texts, each beside its label: the spider, user agent and
// operating system editors use it for a row's name and ID.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <utility>

class QLineEdit;

namespace tarnbeck {

class TfrmInputBox2 : public QDialog {
  Q_OBJECT

 public:
  // The texts are bytes, shown decoded.
  TfrmInputBox2(const QString& caption, const QString& firstLabel, const QString& secondLabel, const std::string& first,
                const std::string& second, QWidget* parent = nullptr);

  // The two texts as bytes: those left unchanged as given, edited ones as UTF-8.
  std::pair<std::string, std::string> Values() const;

 private:
  std::string first_;
  std::string second_;
  QLineEdit* edFirst_;
  QLineEdit* edSecond_;
};

// Shows the dialog; the two texts when it was closed with OK.
std::optional<std::pair<std::string, std::string>> InputBox2(QWidget* parent, const QString& caption,
                                                             const QString& firstLabel, const QString& secondLabel,
                                                             const std::string& first = {},
                                                             const std::string& second = {});

}  // namespace tarnbeck
