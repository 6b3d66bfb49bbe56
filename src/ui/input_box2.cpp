/*
 * Edits two byte strings as decoded text and gives them back as bytes. The constructor keeps the
 * original bytes beside the boxes, and Values passes them to EncodeText together with the current
 * texts. InputBox2 wraps this in one modal call, so its callers deal with strings and not with the
 * dialog.
 */
#include "ui/input_box2.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/dialog_buttons.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

// The boxes start this far right of the wider label.
constexpr int kLabelGap = 10;

}  // namespace

TfrmInputBox2::TfrmInputBox2(const QString& caption, const QString& firstLabel, const QString& secondLabel,
                             const std::string& first, const std::string& second, QWidget* parent)
    : QDialog(parent), first_(first), second_(second) {
  setObjectName(QStringLiteral("frmInputBox2"));
  setWindowTitle(caption);
  edFirst_ = new QLineEdit(DecodeText(first));
  edFirst_->setObjectName(QStringLiteral("edFirst"));
  edSecond_ = new QLineEdit(DecodeText(second));
  edSecond_->setObjectName(QStringLiteral("edSecond"));
  // Room for about 40 average characters, measured in the dialog's font so that it grows with
  // larger fonts.
  for (QLineEdit* box : {edFirst_, edSecond_}) box->setMinimumWidth(fontMetrics().averageCharWidth() * 40);

  // The labels share one column, so both boxes start right of the wider one.
  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(kLabelGap);
  // The buddy lets the label's "&" shortcut move the focus to its box. The accessible name is the
  // same text without the mark, so "&Name" is announced as "Name".
  const auto addRow = [&](int row, const QString& text, QLineEdit* box) {
    auto* label = new QLabel(text);
    label->setBuddy(box);
    box->setAccessibleName(QString(text).remove(u'&'));
    fields->addWidget(label, row, 0);
    fields->addWidget(box, row, 1);
  };
  addRow(0, firstLabel, edFirst_);
  addRow(1, secondLabel, edSecond_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(DialogButtons(*this));
  // Ties the dialog to its layout's preferred size; the user cannot resize it, and longer labels
  // widen it by themselves.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// May be called after the dialog has closed, since hiding it leaves the boxes and their texts in
// place.
std::pair<std::string, std::string> TfrmInputBox2::Values() const {
  return {EncodeText(edFirst_->text(), first_), EncodeText(edSecond_->text(), second_)};
}

std::optional<std::pair<std::string, std::string>> InputBox2(QWidget* parent, const QString& caption,
                                                             const QString& firstLabel, const QString& secondLabel,
                                                             const std::string& first, const std::string& second) {
  TfrmInputBox2 dialog(caption, firstLabel, secondLabel, first, second, parent);
  // Closing the window any other way than by accepting it drops what was typed. The empty optional
  // differs from a pair of empty texts, which is a valid answer.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Values();
}

}  // namespace tarnbeck
