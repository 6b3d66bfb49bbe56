// Reports of an export built ahead of their turn on a second thread while the export thread builds
// and writes the others.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/report_catalog.h"
#include "app/report_frame.h"
#include "grid/vr_tree.h"

namespace tarnbeck {

class TReportsAhead {
 public:
  // Starts the second thread: it does the Prepare work of the available actions, then builds those
  // marked BuildAhead, in their order, each into a grid of its own that takes the look of like. It
  // only reads the analyzer, whose tables must stay frozen until this is destroyed; the analyzer
  // and the context must outlive it.
  TReportsAhead(const std::vector<const TReportAction*>& actions, const TVrTree& like, const TLogAnalyzer& analyzer,
                const TReportContext& context);
  // Stops after the report being built and waits for the thread.
  ~TReportsAhead();
  TReportsAhead(const TReportsAhead&) = delete;
  TReportsAhead& operator=(const TReportsAhead&) = delete;

  // At the report's turn (position in the list): when it has been built ahead, or is being built,
  // waits for it, writes it through frame's output, feeds frame's chart as RunReport would and
  // frees its grid; rethrows the error of building it. False, and the second thread leaves the
  // report alone, when nobody has begun it: the caller runs it itself.
  bool Complete(size_t position, TReportFrame& frame);

 private:
  enum class TState : uint8_t { Waiting, Building, Built, Taken };
  struct TBuilt {
    size_t Position;  // in the export's list
    const TReportAction* Action;
    std::unique_ptr<TVrTree> Grid = nullptr;  // made by the second thread when it begins the report
    std::string CaptionLine = {};
    uint8_t ReportCode = 0;
    TState State = TState::Waiting;
    std::exception_ptr Error = nullptr;
  };

  // The thread's body: nothing escapes it. A failure while building a report (an allocation as
  // much as the builder's own error) is that report's error and ends the building ahead.
  void Run(const TLogAnalyzer& analyzer, const TReportContext& context) noexcept;
  void Prepare(const TLogAnalyzer& analyzer, const TReportContext& context);
  void Build(TBuilt& built, const TLogAnalyzer& analyzer, const TReportContext& context);
  // The next report to build, marked Building; null when none is left or the export ends.
  TBuilt* Next();
  // Hands the report over as Built with its error; stops the thread.
  void Fail(TBuilt& built, std::exception_ptr error) noexcept;

  std::vector<void (*)(const TLogAnalyzer&, const TReportContext&)> prepares_;  // each once
  std::vector<TBuilt> built_;
  TVrTree look_;  // the look every grid built ahead takes, copied on the export's thread
  std::mutex mutex_;
  std::condition_variable builtChanged_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tarnbeck
