// The help window: one topic page (data/help/<Topic>.html) at a time, with back and forward.
#pragma once

#include <QDialog>
#include <QString>

namespace tarnbeck {

class TBrowserView;

// The folder of the help pages: "help" beside the program when a copy of the program carries it,
// else the shipped pages (under the install prefix, or in the sources of a build tree).
QString HelpFolder();

class TfrmHelp : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmHelp(QWidget* parent = nullptr);
  // Shows the page of the topic ("GettingStarted"); a missing page shows a line saying so.
  void ShowTopic(const QString& topic);

 private:
  TBrowserView* browser_;
};

// Opens the help window on the topic, made once per parent and raised again later.
void ShowHelpTopic(QWidget* parent, const QString& topic);

}  // namespace tarnbeck
