// Answering the modal dialogs and message boxes that an action opens, for tests of code that asks
// or warns.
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

// Runs answer on the next modal dialog of type T as soon as it shows.
template <class T>
void OnNextDialog(std::function<void(T&)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [answer, poll] {
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      answer(*dialog);
    }
  });
  poll->start(20);
}

}  // namespace tarnbeck::test
