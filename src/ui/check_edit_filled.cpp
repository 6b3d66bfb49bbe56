/*
 * Trims a required text box and reports an empty one, returning true when the dialog must stay
 * open.
 */
#include "ui/check_edit_filled.h"

#include <QLineEdit>
#include <QMessageBox>

namespace tarnbeck {

bool CheckEditFilled(QLineEdit* box, const QString& message) {
  box->setText(box->text().trimmed());
  if (!box->text().isEmpty()) return false;
  QMessageBox::critical(box->window(), box->window()->windowTitle(), message);
  if (box->isVisible()) box->setFocus();
  return true;
}

}  // namespace tarnbeck
