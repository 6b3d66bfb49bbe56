// The main window's commands on the address of the selected row: host-name look-ups (one address,
// or every client address through the DNS Lookup dialog), who-is, and the browser.
#include <QAction>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <atomic>
#include <stop_token>

#include "app/resolve_hosts.h"
#include "base/error.h"
#include "core/analyze_log.h"
#include "store/settings.h"
#include "ui/context_actions.h"
#include "ui/dns_lookup_dialog.h"
#include "ui/help_window.h"
#include "ui/log_data_view.h"
#include "ui/main_window.h"
#include "ui/open_in_browser.h"
#include "ui/report_session.h"
#include "ui/text_decode.h"
#include "ui/vr_grid.h"
#include "ui/whois_dialog.h"
#include "ui/worker_thread.h"

namespace tarnbeck {

void TfrmMain::UpdateContextActions() {
  const TVrRow* row = grid_ != nullptr ? grid_->SelectedRow() : nullptr;
  const TContextStates states = ContextStates(reportCode_, row);
  actTarget_->setEnabled(states.TargetHits);
  actJumpURL_->setEnabled(states.JumpURL);
  actJumpTopURL_->setEnabled(states.JumpURL);
  actDNSLookup_->setEnabled(states.DNSLookup && !lookup_->Busy());
  actJumpWhoIs_->setEnabled(states.WhoIs && !lookup_->Busy());
}

void TfrmMain::OpenSelectedAddress(bool domainOnly) {
  const TVrRow* row = grid_->SelectedRow();
  if (tree_->currentItem() == nullptr || !ContextStates(reportCode_, row).JumpURL || row == nullptr ||
      row->HasChildren())
    return;
  const std::string address = row->GetText(0);
  OpenInBrowser(domainOnly ? AddressDomain(address) : address);
}

void TfrmMain::ResolveHostNames() {
  if (Analyzer() == nullptr || Loading()) return;
  // The names go into the store at the end, on the dialog's thread.
  try {
    session_->ChangeInDialog([this](TLogAnalyzer& analyzer) {
      TfrmDNSLookup dialog(analyzer, lookupOptions_, this);
      if (dialog.exec() == QDialog::Accepted)
        SetStatus(QStringLiteral("DNS Lookup: %1 host names found").arg(dialog.Resolved()));
      if (!dialog.Error().empty()) ShowError(DecodeText(dialog.Error()));
    });
  } catch (const TarnbeckError& refused) {
    ShowError(DecodeText(refused.what()));
    return;
  }
  RefreshReportOnShow();
}

void TfrmMain::OpenWhoIs(const QString& address) {
  TWhoIsOptions options;
  if (!programFolder_.empty()) options.QueryTimeoutMs = ReadNetworkSettings(programFolder_).WhoIsTimeout * 1000;
  ShowWhoIs(this, programFolder_, options, address, [this](const QString& topic) { ShowHelpTopic(this, topic); });
}

std::string TfrmMain::SelectedAddress(int column, std::optional<size_t>* line) const {
  if (reportCode_ == kLogDataCode) {
    const int row = logDataView_->currentIndex().row();
    if (Analyzer() == nullptr || row < 0) return {};
    if (line != nullptr) *line = static_cast<size_t>(row);
    return Analyzer()->RequestFieldText(0, static_cast<size_t>(row));
  }
  const TVrRow* row = grid_->SelectedRow();
  return row != nullptr && column < row->CellCount() ? row->GetText(column) : std::string();
}

void TfrmMain::StartHostLookup(const std::string& address, QToolButton* button,
                               std::function<void(const std::optional<std::string>& name)> found) {
  auto name = std::make_shared<std::optional<std::string>>();
  auto error = std::make_shared<std::string>();
  button->setDown(true);
  button->setStyleSheet(QStringLiteral("color: red;"));
  UpdateContextActions();
  lookup_->Start(
      [address, options = lookupOptions_, name, error](std::stop_token stop) {
        std::atomic<bool> cancel{false};
        const std::stop_callback onStop(stop, [&cancel] { cancel = true; });
        try {
          *name = LookUpHostName(address, options, cancel);
        } catch (const std::exception& failure) {
          *error = failure.what();
        }
      },
      [this, button, name, error, found = std::move(found)] {
        button->setDown(false);
        button->setStyleSheet({});
        UpdateContextActions();
        if (!error->empty())
          ShowError(DecodeText(*error));
        else
          found(*name);
      });
}

void TfrmMain::WhoIsSelectedAddress() {
  if (lookup_->Busy()) return;
  // Page Referring and Target Referring name the referrer in their second column.
  const std::string address = SelectedAddress(reportCode_ == 19 || reportCode_ == 20 ? 1 : 0);
  if (address.empty()) return;
  // A host name or a web address is asked about as it is; an IP address is named first.
  StartHostLookup(address, btnWhoIs_, [this, address](const std::optional<std::string>& name) {
    OpenWhoIs(DecodeText(name.value_or(address)));
  });
}

void TfrmMain::LookUpSelectedHost() {
  std::optional<size_t> line;
  const std::string address = SelectedAddress(0, &line);
  if (lookup_->Busy() || address.empty() || address[0] < '1' || address[0] > '9') return;
  StartHostLookup(address, btnDNSLookup_, [this, address, line](const std::optional<std::string>& name) {
    if (!name) return;
    if (line) {
      // The store changes once nothing reads it: after an export or a load in work.
      session_->Change([this, line = *line, address, name = *name](TLogAnalyzer& analyzer) {
        // A tracking switch meanwhile may have given the line to another request.
        if (line >= static_cast<size_t>(analyzer.RequestCount) || analyzer.RequestFieldText(0, line) != address) return;
        analyzer.SetHostName(line, name);
        logDataView_->viewport()->update();
      });
      return;
    }
    for (int r = 0; r < grid_->Rows().Count(); ++r)
      if (TVrRow& row = grid_->Rows().Items(r); row.GetText(0) == address) row.SetText(0, *name);
    gridView_->viewport()->update();
  });
}

}  // namespace tarnbeck
