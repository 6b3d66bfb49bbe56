/*
 * Edits one table row through its own copy: the constructor fills the boxes from it, and accept
 * writes them back only after its checks have passed. EditSearchEngine runs the dialog modally and
 * returns that copy, so the caller's row stays as it was and Cancel yields nullopt.
 */
#include "ui/edit_search_engine.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/check_edit_filled.h"
#include "ui/dialog_buttons.h"
#include "ui/text_decode.h"

namespace tarnbeck {

TfrmEditSearchEngine::TfrmEditSearchEngine(const TSearchEngineEntry& engine, QWidget* parent)
    : QDialog(parent), engine_(engine) {
  setObjectName(QStringLiteral("frmEditSearchEngine"));
  setWindowTitle(tr("Search Engine"));
  // The box has no parent yet: the layout set on the dialog further down takes ownership of it.
  const auto box = [this](const char* name, const std::string& text) {
    auto* edit = new QLineEdit(DecodeText(text));
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    return edit;
  };
  edName_ = box("edName", engine.Name);
  edURL_ = box("edURL", engine.Url);
  edURL_->setToolTip(
      tr("The start of the referring address, such as //www.example.com/search; "
         "between asterisks it may stand anywhere in the address"));
  edPhrase_ = box("edPhrase", engine.PhraseStarts);
  edPhrase_->setToolTip(tr("The text after which the search phrase stands, such as ?q=;&q="));
  auto* hint = new QLabel(tr("(Use semicolon to separate multiple phrases)"));
  hint->setObjectName(QStringLiteral("lblPhraseHint"));
  hint->setEnabled(false);
  cbDirectory_ = new QCheckBox(tr("Search Engine is a &directory service"));
  cbDirectory_->setObjectName(QStringLiteral("cbDirectory"));
  cbDirectory_->setChecked(engine.Directory);

  auto* form = new QFormLayout;
  form->addRow(tr("&Name"), edName_);
  form->addRow(tr("&URL"), edURL_);
  form->addRow(tr("&Phrase start with"), edPhrase_);
  form->addRow(QString(), hint);
  form->addRow(QString(), cbDirectory_);
  edName_->setAccessibleName(tr("Name"));
  edURL_->setAccessibleName(tr("URL"));
  edPhrase_->setAccessibleName(tr("Phrase start with"));
  edPhrase_->setAccessibleDescription(hint->text());

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(DialogButtons(*this));
  // The window keeps to its size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// A true result from CheckEditFilled ends the attempt. Nothing is written to engine_ before the
// last check, so a refused OK leaves the whole row unchanged.
void TfrmEditSearchEngine::accept() {
  if (CheckEditFilled(edName_, tr("\"Name\" is missing"))) return;
  if (CheckEditFilled(edURL_, tr("\"URL\" is missing"))) return;
  // A directory service takes its phrase from the path: it needs no phrase start.
  edPhrase_->setText(edPhrase_->text().trimmed());
  // With the box ticked, && skips the check and an empty phrase passes; unticked, the same empty
  // phrase keeps the dialog open.
  if (!cbDirectory_->isChecked() && CheckEditFilled(edPhrase_, tr("\"Phrase start with\" is missing"))) return;
  // Each field's old bytes go to EncodeText together with the new text, so they must be read
  // before the assignment replaces them.
  engine_.Name = EncodeText(edName_->text(), engine_.Name);
  engine_.Url = EncodeText(edURL_->text(), engine_.Url);
  engine_.PhraseStarts = EncodeText(edPhrase_->text(), engine_.PhraseStarts);
  engine_.Directory = cbDirectory_->isChecked();
  QDialog::accept();
}

std::optional<TSearchEngineEntry> EditSearchEngine(const TSearchEngineEntry& engine, QWidget* parent) {
  TfrmEditSearchEngine dialog(engine, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Engine();
}

}  // namespace tarnbeck
