// Answering the modal message box that an action opens, for tests of code that asks or warns.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>

namespace tarnbeck::test {

// Runs `action`, which opens a modal message box, closes the box with `answer` (its default
// acceptance when NoButton) and returns the box's text; "no message box" when none came.
inline QString MessageBoxTextOf(const std::function<void()>& action,
                                QMessageBox::StandardButton answer = QMessageBox::NoButton) {
  QString text = QStringLiteral("no message box");
  QTimer::singleShot(0, [&text, answer] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      text = box->text();
      if (answer == QMessageBox::NoButton)
        box->accept();
      else
        box->button(answer)->click();
    }
  });
  action();
  return text;
}

}  // namespace tarnbeck::test
