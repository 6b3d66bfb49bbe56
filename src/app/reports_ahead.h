// Reports of an export built ahead of their turn on a second thread while the export thread builds
// and writes the others.
#pragma once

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
  // Starts building the available actions marked BuildAhead, in their order, each into a grid of
  // its own that takes the look of like. The analyzer's tables must stay frozen until this is
  // destroyed.
  TReportsAhead(const std::vector<const TReportAction*>& actions, const TVrTree& like, TReportContext& context);
  // Stops after the report being built and waits for the thread.
  ~TReportsAhead();
  TReportsAhead(const TReportsAhead&) = delete;
  TReportsAhead& operator=(const TReportsAhead&) = delete;

  bool Empty() const { return built_.empty(); }
  // Whether the action at this position of the list is built here.
  bool Builds(size_t position) { return At(position) != nullptr; }
  // Waits until that report is built, then writes it through frame's output and feeds frame's
  // chart as RunReport would, and frees its grid. Rethrows the builder's error.
  void Complete(size_t position, TReportFrame& frame);

 private:
  struct TBuilt {
    size_t Position;  // in the export's list
    const TReportAction* Action;
    std::unique_ptr<TVrTree> Grid;
    std::string CaptionLine;
    uint8_t ReportCode = 0;
    bool Done = false;
    std::exception_ptr Error;
  };

  void Run(TReportContext& context);
  TBuilt* At(size_t position);

  std::vector<TBuilt> built_;
  std::mutex mutex_;
  std::condition_variable doneChanged_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace tarnbeck
