/*
 * Shares an export's reports between two threads. The second thread does the shared preparation,
 * then claims waiting reports through Next and builds each into its own grid. The export thread
 * calls Complete at a report's turn and either waits for that grid and writes it, or takes the
 * unclaimed report back. The mutex guards each report's State, which decides who owns it.
 */
#include "app/reports_ahead.h"

#include <algorithm>

#include "app/run_report.h"
#include "grid/chart_model.h"

namespace tarnbeck {

TReportsAhead::TReportsAhead(const std::vector<const TReportAction*>& actions, const TVrTree& like,
                             const TLogAnalyzer& analyzer, const TReportContext& context) {
  for (size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i]->Available()) continue;
    const auto prepare = actions[i]->Prepare;
    if (prepare != nullptr && std::find(prepares_.begin(), prepares_.end(), prepare) == prepares_.end())
      prepares_.push_back(prepare);
    if (actions[i]->BuildAhead) built_.push_back({.Position = i, .Action = actions[i]});
  }
  // The look and the lists must be complete before the thread starts: it reads them without a
  // lock, and pointers into built_ stay good only because nothing is added later.
  look_.CopyLook(like);
  if (!built_.empty() || !prepares_.empty())
    thread_ = std::thread([this, &analyzer, &context] { Run(analyzer, context); });
}

TReportsAhead::~TReportsAhead() {
  stop_ = true;
  // Destroying a thread that is still joinable would end the program.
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

void TReportsAhead::Run(const TLogAnalyzer& analyzer, const TReportContext& context) noexcept {
  // Tells the handler below whether a report was in hand when the error came; null means there is
  // none to blame.
  TBuilt* current = nullptr;
  try {
    Prepare(analyzer, context);
    while ((current = Next()) != nullptr) {
      Build(*current, analyzer, context);
      current = nullptr;
    }
  } catch (...) {
    if (current != nullptr) Fail(*current, std::current_exception());
    stop_ = true;
  }
}

void TReportsAhead::Prepare(const TLogAnalyzer& analyzer, const TReportContext& context) {
  for (const auto prepare : prepares_) {
    if (stop_) return;
    try {
      prepare(analyzer, context);
    } catch (...) {
      // Only work done early: a report that needs it does it again in its turn and meets the error.
    }
  }
}

void TReportsAhead::Build(TBuilt& built, const TLogAnalyzer& analyzer, const TReportContext& context) {
  built.Grid = std::make_unique<TVrTree>();
  built.Grid->CopyLook(look_);
  TChartModel chart;  // builders built ahead never feed it: the chart is fed when a report is written
  TReportFrame frame(*built.Grid, chart);
  BuildReportRows(*built.Action, frame, analyzer, context);
  // The grid is filled without the lock, since a report marked Building is touched by this thread
  // alone. Setting Built under the lock hands it over.
  std::lock_guard lock(mutex_);
  built.CaptionLine = std::move(frame.CaptionLine);
  built.ReportCode = frame.ReportCode;
  built.State = TState::Built;
  builtChanged_.notify_all();
}

void TReportsAhead::Fail(TBuilt& built, std::exception_ptr error) noexcept {
  // After a failure the export ends at that report: nothing more is worth building.
  stop_ = true;
  std::lock_guard lock(mutex_);
  built.Error = error;
  built.State = TState::Built;
  builtChanged_.notify_all();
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
      return false;
    }
    // Both Build and Fail end in Built, so a failed report wakes this wait too and its error is
    // rethrown below.
    builtChanged_.wait(lock, [built] { return built->State == TState::Built; });
  }
  if (built->Error) std::rethrow_exception(built->Error);
  // Joins the grid built ahead with the caller's chart and output, so that CompleteReport works as
  // it does for a report run in its turn.
  TReportFrame finishing(*built->Grid, frame.Chart);
  finishing.ReportCode = built->ReportCode;
  finishing.CaptionLine = built->CaptionLine;
  finishing.Output = frame.Output;
  CompleteReport(*built->Action, finishing);
  built->Grid.reset();
  return true;
}

}  // namespace tarnbeck
