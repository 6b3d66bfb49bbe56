// The check of a required text box that the dialogs run on OK.
#pragma once

#include <QString>

class QLineEdit;

namespace tarnbeck {

// Trims the box's text. When nothing is left, shows the message in an error box, gives the box the
// focus when it is visible and returns true; otherwise returns false.
bool CheckEditFilled(QLineEdit* box, const QString& message);

}  // namespace tarnbeck
