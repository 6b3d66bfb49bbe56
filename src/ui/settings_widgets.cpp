/*
 * Makes and sets up the widgets the settings pages have in common; new widgets and layouts come
 * without a parent and belong to the page once its layout takes them.
 */
#include "ui/settings_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

namespace tarnbeck {

QPushButton* PageButton(const QString& text, const QString& objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  button->setAutoDefault(false);
  return button;
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  // Screen readers name text boxes after their label, but not lists: those take its text.
  static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
  // Turns "&Name" into "Name" and "A && B" into "A & B". A name the widget already has is kept.
  if (buddy->accessibleName().isEmpty())
    buddy->setAccessibleName(QString(text).replace(mnemonic, QStringLiteral("\\1")));
  return label;
}

void SetUpPageList(QTreeWidget& list, const QStringList& columns, const QString& objectName) {
  list.setObjectName(objectName);
  list.setHeaderLabels(columns);
  list.setRootIsDecorated(false);
  list.setUniformRowHeights(true);
  list.setSelectionMode(QAbstractItemView::SingleSelection);
  list.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QHBoxLayout* ListWithButtons(QWidget* list, std::initializer_list<QWidget*> buttons) {
  auto* column = new QVBoxLayout;
  for (QWidget* button : buttons) column->addWidget(button);
  column->addStretch();
  auto* row = new QHBoxLayout;
  // The stretch of 1 gives spare width to the list, so the buttons keep theirs.
  row->addWidget(list, 1);
  row->addLayout(column);
  return row;
}

void EnableWithSelection(QTreeWidget& list, std::initializer_list<QWidget*> controls) {
  // The initializer list's array ends with the call, so the pointers are copied for the lambda to
  // keep.
  const std::vector<QWidget*> widgets(controls);
  const auto update = [&list, widgets] {
    for (QWidget* widget : widgets) widget->setEnabled(!list.selectedItems().isEmpty());
  };
  // The signal reports only later changes, so the starting state is set here. The controls must
  // live as long as the list can signal.
  update();
  QObject::connect(&list, &QTreeWidget::itemSelectionChanged, &list, update);
}

}  // namespace tarnbeck
