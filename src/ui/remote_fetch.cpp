#include "ui/remote_fetch.h"

#include <QMessageBox>
#include <QWidget>

#include "store/memo_codec.h"
#include "ui/download_dialog.h"
#include "ui/remote_status.h"
#include "ui/telnet_window.h"
#include "ui/worker_thread.h"

namespace tarnbeck {

namespace {

// What the steps of the report must never show: its download passwords and the telnet commands
// that answer a password prompt.
std::vector<std::string> ReportSecrets(const TReportDefinition& report) {
  std::vector<std::string> secrets{report.FTPPassword, report.WEBPassword};
  for (const TTelnetCommand& command : ReadTelnetMemo(report.TelnetCommands))
    if (AsksForPassword(command.Prompt)) secrets.push_back(command.Command);
  return secrets;
}

}  // namespace

TRemoteFetch::TRemoteFetch(TWorkerThread& worker, QWidget& window, THelpHook help)
    : QObject(&window), worker_(worker), window_(window), help_(std::move(help)), status_(new TRemoteStatus(this)) {
  connect(status_, &TRemoteStatus::ErrorRaised, this, [this](const QString& message) { errors_ << message; });
}

TRemoteFetch::~TRemoteFetch() { Stop(); }

void TRemoteFetch::Start(const TReportDefinition& report, const std::string& programFolder, const TRemoteLimits& limits,
                         TDone done) {
  Stop();
  report_ = report;
  programFolder_ = programFolder;
  limits_ = limits;
  steps_ = RemoteSteps(report);
  status_->SetSecrets(ReportSecrets(report));
  next_ = 0;
  fetched_ = std::make_shared<TFetchedLogs>();
  done_ = std::move(done);
  NextStep();
}

void TRemoteFetch::Stop() {
  steps_.clear();
  done_ = nullptr;
  if (stepWindow_ != nullptr) {
    stepWindow_->disconnect(this);
    delete stepWindow_;
  }
}

void TRemoteFetch::NextStep() {
  if (next_ >= steps_.size()) {
    TDone done = std::move(done_);
    done_ = nullptr;
    if (done) done(std::move(*fetched_));
    return;
  }
  const TRemoteStep step = steps_[next_++];
  status_->Rearm();
  TRemoteWindow* window = nullptr;
  if (step == TRemoteStep::Telnet)
    window = new TfrmTelnetCmd(*status_, (report_.TelnetOptions & kTelnetAutoClose) != 0, help_, &window_);
  else
    window =
        new TfrmDownload(step == TRemoteStep::Ftp ? TDownloadKind::Ftp : TDownloadKind::Web, *status_, help_, &window_);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::ApplicationModal);
  stepWindow_ = window;
  stepEnded_ = false;
  windowClosed_ = false;
  errors_.clear();
  connect(window, &QDialog::finished, this, [this] {
    windowClosed_ = true;
    Advance();
  });
  window->show();

  const size_t failuresBefore = fetched_->Failures.size();
  worker_.Start(
      [status = status_, step, report = report_, folder = programFolder_, limits = limits_,
       fetched = fetched_](std::stop_token stop) {
        status->Bind(stop);
        try {
          RunRemoteStep(step, report, folder, limits, *status, *fetched);
        } catch (const std::exception& failure) {
          status->Error(failure.what());  // a download folder that cannot be made, say
        }
      },
      [this, failuresBefore] { StepEnded(failuresBefore); });
}

void TRemoteFetch::StepEnded(size_t failuresBefore) {
  // A problem told in a message box ("FTP Host Name is missing") needs no open window to show it.
  const bool told = !errors_.isEmpty();
  if (told)
    QMessageBox::critical(stepWindow_ != nullptr ? static_cast<QWidget*>(stepWindow_) : &window_,
                          stepWindow_ != nullptr ? stepWindow_->windowTitle() : QString(), errors_.join(u'\n'));
  errors_.clear();
  stepEnded_ = true;
  if (stepWindow_ != nullptr && !windowClosed_)
    stepWindow_->StepEnded(!told && fetched_->Failures.size() > failuresBefore);
  Advance();
}

void TRemoteFetch::Advance() {
  if (!stepEnded_ || !windowClosed_ || !done_) return;
  stepEnded_ = false;
  windowClosed_ = false;
  NextStep();
}

}  // namespace tarnbeck
