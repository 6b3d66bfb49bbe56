/*
 * Creates the OK, Cancel and optional Help buttons and connects them to the dialog, which owns the
 * row. The caller still has to put the returned row into its layout. The fixed object names let
 * other code find the buttons.
 */
#include "ui/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace tarnbeck {

QDialogButtonBox* DialogButtons(QDialog& dialog, const THelpHook& help, const QString& topic) {
  QDialogButtonBox::StandardButtons which = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
  if (!topic.isEmpty()) which |= QDialogButtonBox::Help;
  auto* buttons = new QDialogButtonBox(which, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QDialog::tr("&OK"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QDialog::tr("&Cancel"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (!topic.isEmpty()) {
    buttons->button(QDialogButtonBox::Help)->setText(QDialog::tr("&Help"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("btnHelp"));
    // The hook and the topic are copied into the handler, because the references passed in may be
    // gone by the time Help is pressed.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog, [help, topic] {
      if (help) help(topic);
    });
  }
  return buttons;
}

}  // namespace tarnbeck
