/*
 * Turns a list of name and count pairs into a two-column grid inside a dialog with OK and Help
 * buttons. The constructor does all the work in order: the tree takes its look from the caller's
 * tree, gets its own columns and one row per pair, and is then handed to the view. The dialog
 * keeps ownership of the tree.
 */
#include "ui/targets_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/vr_grid.h"

namespace tarnbeck {

TfrmTargets::TfrmTargets(const TTargetHits& targets, const TVrTree& look, QWidget* parent, THelpHook help)
    : QDialog(parent), grid_(std::make_unique<TVrTree>()) {
  setObjectName(QStringLiteral("frmTargets"));
  setWindowTitle(QStringLiteral("Targets"));
  grid_->CopyLook(look);
  // The columns start from nothing, so indexes 0 and 1 used for the rows below are these two.
  grid_->Columns().Clear();
  grid_->Columns().Add("File", kVrText).Width = 175;
  grid_->Columns().Add("Count", kVrInteger).Width = 60;
  for (const auto& [target, count] : targets) {
    TVrRow& row = grid_->Rows().Add();
    row.SetText(0, target);
    row.SetInteger(1, count);
  }

  view_ = new TVrGrid(this);
  view_->setObjectName(QStringLiteral("Grid"));
  view_->setAccessibleName(QStringLiteral("Targets reached"));
  view_->SetTree(grid_.get());
  if (grid_->Rows().Count() > 0) view_->SelectRow(0);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Help)->setText(tr("&Help"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // The hook is captured by value because Help can be pressed long after the constructor's
  // parameter is gone.
  connect(buttons, &QDialogButtonBox::helpRequested, this, [help] {
    if (help) help(QStringLiteral("Targets"));
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addWidget(buttons);
  resize(340, 300);
}

}  // namespace tarnbeck
