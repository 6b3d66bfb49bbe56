// The button row under a dialog: "&OK", "&Cancel" and, with a topic, "&Help", wired to the dialog's
// accept and reject and to the help hook.
#pragma once

#include <QString>

#include "ui/help_hook.h"

class QDialog;
class QDialogButtonBox;

namespace tarnbeck {

// An empty topic leaves the Help button out; an unset hook makes it do nothing.
QDialogButtonBox* DialogButtons(QDialog& dialog, const THelpHook& help = {}, const QString& topic = {});

}  // namespace tarnbeck
