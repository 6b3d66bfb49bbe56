#include "app/reports_ahead.h"

#include <algorithm>

#include "app/run_report.h"
#include "grid/chart_model.h"

namespace tarnbeck {

TReportsAhead::TReportsAhead(const std::vector<const TReportAction*>& actions, const TVrTree& like,
                             TReportContext& context) {
  for (size_t i = 0; i < actions.size(); ++i) {
    void (*const prepare)(TReportContext&) = actions[i]->Prepare;
    if (actions[i]->Available() && prepare != nullptr && std::find(prepares_.begin(), prepares_.end(), prepare) == prepares_.end())
      prepares_.push_back(prepare);
    if (!actions[i]->Available() || !actions[i]->BuildAhead) continue;
    TBuilt& built = built_.emplace_back();
    built.Position = i;
    built.Action = actions[i];
    built.Grid = std::make_unique<TVrTree>();
    built.Grid->CopyLook(like);
  }
  if (!built_.empty() || !prepares_.empty()) thread_ = std::thread([this, &context] { Run(context); });
}

TReportsAhead::~TReportsAhead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (thread_.joinable()) thread_.join();
}

TReportsAhead::TBuilt* TReportsAhead::Next() {
  std::lock_guard lock(mutex_);
  if (stop_) return nullptr;
  for (TBuilt& built : built_) {
    if (built.State != TState::Waiting) continue;
    built.State = TState::Building;
    return &built;
  }
  return nullptr;
}

void TReportsAhead::Run(TReportContext& context) {
  for (void (*const prepare)(TReportContext&) : prepares_) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    try {
      prepare(context);
    } catch (...) {
      // Only work done early: a report that needs it does it again in its turn and meets the error.
    }
  }
  TChartModel chart;  // builders built ahead never feed it: the chart is fed when a report is written
  while (TBuilt* const built = Next()) {
    TReportFrame frame(*built->Grid, chart);
    std::exception_ptr error;
    try {
      BuildReportRows(*built->Action, frame, context);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    built->CaptionLine = frame.CaptionLine;
    built->ReportCode = frame.ReportCode;
    built->Error = error;
    built->State = TState::Built;
    // After a failure the export ends at that report: nothing more is worth building.
    if (error) stop_ = true;
    builtChanged_.notify_all();
  }
}

bool TReportsAhead::Complete(size_t position, TReportFrame& frame) {
  TBuilt* built = nullptr;
  for (TBuilt& candidate : built_)
    if (candidate.Position == position) built = &candidate;
  if (built == nullptr) return false;
  {
    std::unique_lock lock(mutex_);
    if (built->State == TState::Waiting) {
      built->State = TState::Taken;
      built->Grid.reset();
      return false;
    }
    builtChanged_.wait(lock, [built] { return built->State == TState::Built; });
  }
  if (built->Error) std::rethrow_exception(built->Error);
  TReportFrame finishing(*built->Grid, frame.Chart);
  finishing.ReportCode = built->ReportCode;
  finishing.CaptionLine = built->CaptionLine;
  finishing.Output = frame.Output;
  CompleteReport(*built->Action, finishing);
  built->Grid.reset();
  return true;
}

}  // namespace tarnbeck
