// Answering the modal dialogs and message boxes that an action opens.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>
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

// Hands the next modal dialog of type T to answer as soon as it opens (polled while the caller's
// event loop turns, also inside the exec of another dialog).
template <typename T>
void OnNextDialog(QObject* owner, std::function<void(T&)> answer) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, owner, [answer, poll] {
    // The modal window on top; a dialog that was just opened may not be the active one yet.
    T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    for (QWidget* window : QApplication::topLevelWidgets())
      if (dialog == nullptr && window->isVisible() && window->isModal()) dialog = qobject_cast<T*>(window);
    if (dialog == nullptr) return;
    // The answer may open a dialog of its own, whose event loop must not answer this one again.
    poll->stop();
    poll->deleteLater();
    answer(*dialog);
  });
  poll->start(20);
}

}  // namespace tarnbeck::test
