#include "app/reports_ahead.h"

#include <stdexcept>

#include "app/run_report.h"
#include "grid/chart_model.h"

namespace tarnbeck {

TReportsAhead::TReportsAhead(const std::vector<const TReportAction*>& actions, const TVrTree& like,
                             TReportContext& context) {
  for (size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i]->Available() || !actions[i]->BuildAhead) continue;
    TBuilt& built = built_.emplace_back();
    built.Position = i;
    built.Action = actions[i];
    built.Grid = std::make_unique<TVrTree>();
    built.Grid->CopyLook(like);
  }
  if (!built_.empty()) thread_ = std::thread([this, &context] { Run(context); });
}

TReportsAhead::~TReportsAhead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (thread_.joinable()) thread_.join();
}

TReportsAhead::TBuilt* TReportsAhead::At(size_t position) {
  for (TBuilt& built : built_)
    if (built.Position == position) return &built;
  return nullptr;
}

void TReportsAhead::Run(TReportContext& context) {
  TChartModel chart;  // builders built ahead never feed it: the chart is fed when a report is written
  for (size_t i = 0; i < built_.size(); ++i) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    TBuilt& built = built_[i];
    TReportFrame frame(*built.Grid, chart);
    std::exception_ptr error;
    try {
      BuildReportRows(*built.Action, frame, context);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    built.CaptionLine = frame.CaptionLine;
    built.ReportCode = frame.ReportCode;
    // After a failure nothing more is built: the later reports carry the same error.
    for (size_t j = i; j < (error ? built_.size() : i + 1); ++j) {
      built_[j].Done = true;
      built_[j].Error = error;
    }
    doneChanged_.notify_all();
    if (error) return;
  }
}

void TReportsAhead::Complete(size_t position, TReportFrame& frame) {
  TBuilt* const found = At(position);
  if (found == nullptr || !found->Grid) throw std::logic_error("report not built ahead");
  TBuilt& built = *found;
  {
    std::unique_lock lock(mutex_);
    doneChanged_.wait(lock, [&built] { return built.Done; });
  }
  if (built.Error) std::rethrow_exception(built.Error);
  TReportFrame finishing(*built.Grid, frame.Chart);
  finishing.ReportCode = built.ReportCode;
  finishing.CaptionLine = built.CaptionLine;
  finishing.Output = frame.Output;
  CompleteReport(*built.Action, finishing);
  built.Grid.reset();
}

}  // namespace tarnbeck
