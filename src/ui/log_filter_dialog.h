// The "Log Filter" dialog: edits one TFilterData, a report's filter or the ad hoc filter of the
// filtered log list. Each criterion has a check box that the editing of its fields keeps in step;
// OK writes the boxes' bits and every field back into the record.
#pragma once

#include <QDialog>

#include "base/filter_data.h"
#include "ui/help_hook.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

namespace tarnbeck {

// A report's filter, or the ad hoc filter, which also offers "Track users".
enum class TFilterDialogMode { ReportFilter, AdHocFilter };

class TfrmLogFilter : public QDialog {
  Q_OBJECT

 public:
  TfrmLogFilter(TFilterDialogMode mode, const TFilterData& filter, QWidget* parent = nullptr);

  // The Help button asks it for the topic "FilterLogFiles"; unset, the button does nothing.
  void SetHelpHook(THelpHook hook) { help_ = std::move(hook); }
  // The record as OK wrote it (the record given until then).
  const TFilterData& Filter() const { return filter_; }

  // Validates; on success writes the record and closes with OK, otherwise shows the problem,
  // focuses the field and stays open.
  void accept() override;

 private:
  void BuildControls(TFilterDialogMode mode);
  void ShowRecord();
  void KeepBoxesInStep();
  TFilterData ReadControls() const;
  bool Validate(const TFilterData& filter);

  TFilterData filter_;
  THelpHook help_;

  QRadioButton* rbInclude_;
  QRadioButton* rbExclude_;
  QCheckBox* cbDomain_;
  QLineEdit* edDomain_;
  QCheckBox* cbReferrer_;
  QLineEdit* edReferrer_;
  QCheckBox* cbUserName_;
  QLineEdit* edUserName_;
  QCheckBox* cbRequest_;
  QLineEdit* edRequest_;
  QCheckBox* cbOpSystem_;
  QComboBox* edOpSystem_;
  QCheckBox* cbBrowser_;
  QComboBox* edBrowser_;
  QCheckBox* cbDate_;
  QDateEdit* dtDateFrom_;
  QTimeEdit* dtTimeFrom_;
  QDateEdit* dtDateTo_;
  QTimeEdit* dtTimeTo_;
  QCheckBox* cbStatus_;
  QComboBox* lbStatusFrom_;
  QComboBox* lbStatusTo_;
  QCheckBox* cbDayOfWeek_;
  QComboBox* lbDayOfWeek_;
  QCheckBox* cbHourOfDay_;
  QSpinBox* seHourOfDay_;
  QCheckBox* cbRequestType_;
  QComboBox* lbRequestType_;
  QCheckBox* cbTrackUsers_ = nullptr;  // the ad hoc filter only
};

// Shows the dialog for the record; true when it was closed with OK, the record then rewritten.
bool EditFilter(TFilterDialogMode mode, TFilterData& filter, QWidget* parent = nullptr, THelpHook help = {});

}  // namespace tarnbeck
