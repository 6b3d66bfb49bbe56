#include "ui/report_session.h"

#include <algorithm>
#include <utility>

#include "app/tracking_switch.h"
#include "base/error.h"
#include "core/analyze_log.h"
#include "ui/text_decode.h"
#include "ui/worker_thread.h"

namespace tarnbeck {

TReportSession::TReportSession(QObject* parent)
    : QObject(parent),
      loader_(new TWorkerThread(this)),
      builder_(new TWorkerThread(this)),
      exporter_(new TWorkerThread(this)) {}

TReportSession::~TReportSession() { Stop(); }

bool TReportSession::Loading() const { return loader_->Busy(); }

bool TReportSession::Building() const { return builder_->Busy(); }

bool TReportSession::Exporting() const { return exporter_->Busy(); }

bool TReportSession::ReadingBeside() const {
  return std::any_of(beside_.begin(), beside_.end(),
                     [](const QPointer<TWorkerThread>& worker) { return worker != nullptr && worker->Busy(); });
}

void TReportSession::Open(std::unique_ptr<TLogAnalyzer> analyzer) {
  Stop();
  emit ReadersStopping();
  tracking_.reset();
  analyzer_ = std::move(analyzer);
  if (analyzer_ != nullptr) tracking_ = std::make_unique<TTrackingSwitch>(*analyzer_);
}

void TReportSession::Close() { Open(nullptr); }

void TReportSession::Stop() {
  waiting_.clear();
  loader_->StopAndWait();
  StopBuild();
  exporter_->StopAndWait();
  StopReadingBeside();
  changing_ = false;
}

void TReportSession::Cancel() {
  loader_->RequestStop();
  exporter_->RequestStop();
}

void TReportSession::Change(TChange change, TDone done) {
  if (analyzer_ == nullptr) return;
  waiting_.push_back({std::move(change), std::move(done)});
  RunWaitingChanges();
}

void TReportSession::RunWaitingChanges() {
  // A change's done may start an export or a change of its own: each turn looks again.
  while (!waiting_.empty() && !changing_ && !Loading() && !Exporting() && !ReadingBeside()) {
    const TWaitingChange next = std::move(waiting_.front());
    waiting_.pop_front();
    // The build in work would read the change half made: it is built again once the change is done.
    std::optional<TBuild> resumed = nextBuild_ ? nextBuild_ : build_;
    StopBuild();
    changing_ = true;
    RunChange(next.Change);
    changing_ = false;
    if (resumed) Build(std::move(resumed->Job), std::move(resumed->Done));
    if (next.Done) next.Done();
  }
}

void TReportSession::RunChange(const TChange& change) {
  try {
    change(*analyzer_);
  } catch (const std::exception& error) {
    emit ChangeFailed(DecodeText(error.what()));
  }
}

void TReportSession::BeginChangeNow() {
  if (analyzer_ == nullptr) throw TarnbeckError("No report is open.");
  if (Exporting()) throw TarnbeckError("An export is running. Try again once it has ended, or cancel it.");
  if (changing_) throw TarnbeckError("The report's requests are being changed. Try again once that has ended.");
  changing_ = true;
  StopBuild();
  emit ReadersStopping();
  StopReadingBeside();
}

void TReportSession::ChangeInDialog(TChange change) {
  BeginChangeNow();
  RunChange(change);
  changing_ = false;
  RunWaitingChanges();
}

void TReportSession::ChangeInBackground(TJob change, TDone done) {
  BeginChangeNow();
  Start(*loader_, std::move(change), [this, done = std::move(done)] {
    changing_ = false;
    RunWaitingChanges();
    done();
  });
}

void TReportSession::SwitchTracking(bool on, std::vector<std::string> sites,
                                    std::function<void(const std::string& error)> done) {
  auto error = std::make_shared<std::string>();
  ChangeInBackground(
      [tracking = tracking_.get(), on, sites = std::move(sites), error](TLogAnalyzer&, std::stop_token) {
        try {
          if (!on)
            tracking->Deactivate();
          else if (!sites.empty())
            tracking->Activate(sites);
        } catch (const std::exception& failure) {
          *error = failure.what();
        }
      },
      [error, done = std::move(done)] { done(*error); });
}

bool TReportSession::Build(TJob job, TDone done) {
  if (!MayRead() || Exporting()) return false;
  nextBuild_ = TBuild{std::move(job), std::move(done)};
  // The build in work is asked to stop; its end starts this one.
  if (builder_->Busy()) {
    builder_->RequestStop();
    return true;
  }
  BuildNext();
  return true;
}

void TReportSession::BuildNext() {
  build_ = std::move(nextBuild_);
  nextBuild_.reset();
  Start(*builder_, build_->Job, [this] {
    if (nextBuild_) {
      BuildNext();
      return;
    }
    const TDone done = std::move(build_->Done);
    build_.reset();
    done();
  });
}

void TReportSession::StopBuild() {
  builder_->StopAndWait();
  build_.reset();
  nextBuild_.reset();
}

bool TReportSession::Export(TJob job, TDone done) {
  if (!MayRead() || Exporting()) return false;
  StopBuild();
  Start(*exporter_, std::move(job), [this, done = std::move(done)] {
    RunWaitingChanges();
    done();
  });
  return true;
}

bool TReportSession::ReadBeside(TWorkerThread& worker, TRead job, TDone done) {
  if (!MayRead()) return false;
  if (std::find(beside_.begin(), beside_.end(), &worker) == beside_.end()) beside_.emplace_back(&worker);
  worker.StopAndWait();
  Start(worker, std::move(job), [this, done = std::move(done)] {
    done();
    RunWaitingChanges();
  });
  return true;
}

void TReportSession::Start(TWorkerThread& worker, TJob job, TDone done) {
  worker.Start([analyzer = analyzer_.get(), job = std::move(job)](std::stop_token stop) { job(*analyzer, stop); },
               std::move(done));
}

void TReportSession::StopReadingBeside() {
  for (const QPointer<TWorkerThread>& worker : beside_)
    if (worker != nullptr) worker->StopAndWait();
}

void TReportSession::StopBeside(TWorkerThread& worker) {
  worker.StopAndWait();
  RunWaitingChanges();
}

}  // namespace tarnbeck
