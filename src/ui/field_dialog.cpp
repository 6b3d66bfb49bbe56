/*
 * Builds a form with one text box per entry of the caller's vector, runs it modally and, on OK,
 * writes the texts back into the same entries. On Cancel the vector is untouched.
 */
#include "ui/field_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/dialog_buttons.h"
#include "ui/text_decode.h"

namespace tarnbeck {

bool EditFields(const QString& caption, const QString& objectName, std::vector<TDialogField>& fields, QWidget* parent,
                const THelpHook& help, const QString& topic) {
  QDialog dialog(parent);
  dialog.setObjectName(objectName);
  dialog.setWindowTitle(caption);
  auto* form = new QFormLayout;
  // The fields start 10 pixels right of the widest label.
  form->setHorizontalSpacing(10);
  // Kept in the order of fields, so that edits[i] belongs to fields[i] when the texts are written
  // back.
  std::vector<QLineEdit*> edits;
  for (const TDialogField& field : fields) {
    auto* edit = new QLineEdit(DecodeText(field.Text));
    edit->setObjectName(field.ObjectName);
    // Setting the limit cuts a longer text already in the box, and OK then stores the shortened
    // one.
    edit->setMaxLength(field.MaxLength);
    edit->setMinimumWidth(240);
    if (field.Secret) edit->setEchoMode(QLineEdit::Password);
    auto* label = new QLabel(field.Label);
    label->setBuddy(edit);
    form->addRow(label, edit);
    edits.push_back(edit);
  }
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addStretch();
  layout->addWidget(DialogButtons(dialog, help, topic));
  if (dialog.exec() != QDialog::Accepted) return false;
  // The old bytes are passed along with the new text, and replaced only afterwards.
  for (size_t i = 0; i < fields.size(); ++i) fields[i].Text = EncodeText(edits[i]->text(), fields[i].Text);
  return true;
}

}  // namespace tarnbeck
