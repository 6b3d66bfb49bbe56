// Small pieces the pages of the report settings share: their buttons, the labels that name a list
// or field, and buttons that need a selected line.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace tarnbeck {

// A push button that never takes Enter from the dialog's OK.
QPushButton* PageButton(const QString& text, const QString& objectName);
// A label whose mnemonic focuses buddy; screen readers name buddy after it.
QLabel* BuddyLabel(const QString& text, QWidget* buddy);
// A list of lines under column headers, one line selected at a time, edited by no click.
void SetUpPageList(QTreeWidget& list, const QStringList& columns, const QString& objectName);
// The list with its buttons in a column at its right.
QHBoxLayout* ListWithButtons(QWidget* list, std::initializer_list<QWidget*> buttons);
// The controls are enabled exactly while the list has a selected line.
void EnableWithSelection(QTreeWidget& list, std::initializer_list<QWidget*> controls);

}  // namespace tarnbeck
