// A small dialog of labelled text fields with OK and Cancel: the "FTP Options" dialog (site, user,
// password) and the two-field "WEB Options" dialog (user, password). Secret fields are masked.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "ui/help_hook.h"

class QWidget;

namespace tarnbeck {

struct TDialogField {
  QString Label;       // with its mnemonic
  QString ObjectName;  // of the edit box
  std::string Text;
  bool Secret = false;
  int MaxLength = 32767;
};

// Shows the fields under the caption; true on OK, each field's Text then holding what was typed. A
// help topic adds the Help button. objectName names the dialog.
bool EditFields(const QString& caption, const QString& objectName, std::vector<TDialogField>& fields,
                QWidget* parent = nullptr, const THelpHook& help = {}, const QString& topic = {});

}  // namespace tarnbeck
