/*
 * Runs who-is queries for a domain and lets the user edit the table of servers they go to. Execute
 * picks server and query on the GUI thread, hands them to the worker, and shows the answer or the
 * error when the worker is done, while ShowActivity blinks a light as data arrives. The server
 * table lives in servers_, and serverRows_ mirrors it row for row for the grid. Closing goes
 * through done, which settles unsaved edits before it cancels a running query and waits for its
 * thread.
 */
#include "ui/whois_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/whois_lookup.h"
#include "core/classification_tables.h"
#include "ui/program_title.h"
#include "ui/text_decode.h"
#include "ui/vr_grid.h"
#include "ui/worker_thread.h"

namespace tarnbeck {
namespace {

constexpr int kCountryColumn = 0;
constexpr int kCodeColumn = 1;
constexpr int kServerColumn = 2;

// The state indexes the colour table unchecked and must be 0, 1 or 2.
QString LightStyle(int state) {
  static const char* const kColours[] = {"rgb(150, 150, 150)", "rgb(0, 210, 0)", "rgb(0, 110, 0)"};
  return QStringLiteral("background: %1; border: 1px solid rgb(80, 80, 80); border-radius: 6px;")
      .arg(QString::fromLatin1(kColours[state]));
}

}  // namespace

TfrmWhoIs::TfrmWhoIs(const std::string& programFolder, const TWhoIsOptions& options, QWidget* parent, THelpHook help)
    : QDialog(parent),
      serverFile_(programFolder + kTopDomainFile),
      options_(options),
      worker_(new TWorkerThread(this)) {
  setObjectName(QStringLiteral("frmWhoIs"));
  setWindowTitle(QStringLiteral("Who Is"));

  auto* result = new QWidget(this);
  result->setObjectName(QStringLiteral("Result"));
  edDomain_ = new QLineEdit(result);
  edDomain_->setObjectName(QStringLiteral("edDomain"));
  edServer_ = new QLineEdit(result);
  edServer_->setObjectName(QStringLiteral("edServer"));
  // Filled by Execute with the server it chose; servers are changed on the other page.
  edServer_->setReadOnly(true);
  memResult_ = new QPlainTextEdit(result);
  memResult_->setObjectName(QStringLiteral("memResult"));
  memResult_->setAccessibleName(QStringLiteral("Answer"));
  memResult_->setReadOnly(true);
  memResult_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memResult_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memResult_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* fields = new QFormLayout;
  fields->addRow(tr("&Domain:"), edDomain_);
  fields->addRow(tr("&Server:"), edServer_);
  auto* resultLayout = new QVBoxLayout(result);
  resultLayout->addLayout(fields);
  resultLayout->addWidget(memResult_, 1);

  auto* serverPage = new QWidget(this);
  serverPage->setObjectName(QStringLiteral("Servers"));
  serverRows_.Options = {vtoHorizLines, vtoVertLines, vtoHorizScroll, vtoVertScroll};
  serverRows_.Columns().Add("Country", kVrText).Width = 250;
  serverRows_.Columns().Add("", kVrText).Width = 50;
  serverRows_.Columns().Add("Server", kVrText).Width = 250;
  grid_ = new TVrGrid(serverPage);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->setAccessibleName(QStringLiteral("Who-is servers"));
  // The grid keeps a plain pointer to serverRows_. As a member, the tree is destroyed before the
  // child widgets, so the grid relies on TreeDestroyed to let go of it.
  grid_->SetTree(&serverRows_);
  connect(grid_, &QAbstractItemView::doubleClicked, this, &TfrmWhoIs::EditServer);
  auto* btnEdit = new QPushButton(tr("&Edit..."), serverPage);
  btnEdit->setObjectName(QStringLiteral("btnEdit"));
  connect(btnEdit, &QPushButton::clicked, this, &TfrmWhoIs::EditServer);
  auto* btnSave = new QPushButton(tr("S&ave"), serverPage);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  connect(btnSave, &QPushButton::clicked, this, &TfrmWhoIs::SaveServers);
  auto* serverButtons = new QHBoxLayout;
  serverButtons->addWidget(btnEdit);
  serverButtons->addWidget(btnSave);
  serverButtons->addStretch(1);
  auto* serverLayout = new QVBoxLayout(serverPage);
  serverLayout->addWidget(grid_, 1);
  serverLayout->addLayout(serverButtons);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("Pages"));
  pages_->addTab(result, tr("&Result"));
  pages_->addTab(serverPage, tr("Ser&vers"));

  lblActivity_ = new QLabel(this);
  lblActivity_->setObjectName(QStringLiteral("lblActivity"));
  lblActivity_->setAccessibleName(QStringLiteral("Data arriving"));
  lblActivity_->setFixedSize(12, 12);
  lblActivity_->setStyleSheet(LightStyle(0));
  auto* buttons = new QDialogButtonBox(this);
  btnExecute_ = buttons->addButton(tr("E&xecute"), QDialogButtonBox::ActionRole);
  btnExecute_->setObjectName(QStringLiteral("btnExecute"));
  // Enter in the domain field then starts the query.
  btnExecute_->setDefault(true);
  connect(btnExecute_, &QPushButton::clicked, this, &TfrmWhoIs::Execute);
  QPushButton* btnClose = buttons->addButton(QDialogButtonBox::Close);
  btnClose->setText(tr("&Close"));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  QPushButton* btnHelp = buttons->addButton(QDialogButtonBox::Help);
  btnHelp->setText(tr("&Help"));
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  // The hook is copied into the handler and may be empty, in which case the button does nothing.
  connect(buttons, &QDialogButtonBox::helpRequested, this, [help] {
    if (help) help(QStringLiteral("WhoIslookup"));
  });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblActivity_);
  bottom->addWidget(buttons, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(bottom);
  resize(620, 440);

  // Copies of options_ made for the worker still point to this dialog's flag, so the dialog must
  // not go before the thread has ended.
  options_.Cancel = &cancel_;
  // May be called on the worker's thread, where widgets must not be touched, so the change of the
  // light is queued to the dialog's own thread.
  options_.Activity = [this](TWhoIsActivity activity) {
    QMetaObject::invokeMethod(
        this, [this, activity] { ShowActivity(activity); }, Qt::QueuedConnection);
  };
  try {
    // On failure the message waits for the event loop, and its text is decoded at once because the
    // exception is gone by then.
    servers_.Read(serverFile_);
  } catch (const std::exception& error) {
    // The dialog opens all the same: without servers every query ends in "Can not find top domain".
    QTimer::singleShot(0, this,
                       [this, text = DecodeText(error.what())] { QMessageBox::critical(this, ProgramTitle(), text); });
  }
  FillServers();
}

TfrmWhoIs::~TfrmWhoIs() {
  // Raised before the wait; otherwise closing could last as long as the query does.
  cancel_ = true;
  worker_->StopAndWait();
}

void TfrmWhoIs::SetAddress(const QString& address) {
  edDomain_->setText(address);
  // ShowWhoIs calls this before exec, so the short delay lets the dialog appear before the query
  // starts.
  if (!address.isEmpty()) QTimer::singleShot(100, this, &TfrmWhoIs::Execute);
}

bool TfrmWhoIs::Querying() const { return worker_->Busy(); }

void TfrmWhoIs::Execute() {
  // One query at a time: disabling the button does not stop the timer set by SetAddress from
  // coming here.
  if (Querying()) return;
  TWhoIsRequest request;
  try {
    // Prepared before anything is cleared, so a rejected domain leaves the previous answer on
    // show.
    request = PrepareWhoIs(servers_, edDomain_->text().toStdString());
  } catch (const std::exception& error) {
    QMessageBox::critical(this, ProgramTitle(), DecodeText(error.what()));
    if (edDomain_->text().trimmed().isEmpty()) edDomain_->setFocus();
    return;
  }
  memResult_->clear();
  edServer_->setText(DecodeText(request.Server));
  btnExecute_->setEnabled(false);
  // Shared by both functions below: the first fills the strings on the worker, the second reads
  // them after it has finished, and they live as long as either needs them.
  auto answer = std::make_shared<std::string>();
  auto error = std::make_shared<std::string>();
  // The query works on copies of request and options, so edits to the server table meanwhile do
  // not affect it. A failure crosses over as text, with an empty error string meaning success.
  worker_->Start(
      [request, options = options_, answer, error](std::stop_token) {
        try {
          *answer = WhoIsQuery(request.Server, request.Query, options);
        } catch (const std::exception& failure) {
          *error = failure.what();
        }
      },
      [this, answer, error] {
        btnExecute_->setEnabled(true);
        // Puts the light out after a failed query too, when the end of the data may not have been
        // reported.
        ShowActivity(TWhoIsActivity::DataEnded);
        if (!error->empty()) {
          QMessageBox::critical(this, ProgramTitle(), DecodeText(*error));
          return;
        }
        // Plain text: an answer is never taken as markup.
        QStringList lines;
        // Each line is decoded on its own, so the encoding of one does not decide that of the
        // others.
        for (const std::string& line : WhoIsAnswerLines(*answer)) lines << DecodeText(line);
        memResult_->setPlainText(lines.join(u'\n'));
      });
}

void TfrmWhoIs::ShowActivity(TWhoIsActivity activity) {
  // The light goes to 1 when data starts, and further reports switch it 2, 1, 2 and so on. A
  // report that finds it at 0 lights it as 1.
  if (activity == TWhoIsActivity::DataEnded)
    light_ = 0;
  else if (activity == TWhoIsActivity::DataStarted)
    light_ = 1;
  else
    light_ = light_ == 1 ? 2 : 1;
  lblActivity_->setStyleSheet(LightStyle(light_));
}

// Keeps the order of servers_.Rows(), since EditServer uses a row's position as the index into
// that table.
void TfrmWhoIs::FillServers() {
  serverRows_.Rows().Clear();
  for (const TWhoIsServer& server : servers_.Rows()) {
    TVrRow& row = serverRows_.Rows().Add();
    row.SetText(kCountryColumn, server.Country);
    row.SetText(kCodeColumn, server.Code);
    row.SetText(kServerColumn, server.Server);
  }
}

void TfrmWhoIs::EditServer() {
  const TVrRow* selected = serverRows_.SelectedRow();
  if (selected == nullptr) return;
  // Finds the selected row's position by address. The selection is one of these rows, so the
  // search ends; two rows with equal texts are still told apart.
  size_t index = 0;
  while (&serverRows_.Rows().Items(static_cast<int>(index)) != selected) ++index;
  const TWhoIsServer& server = servers_.Rows()[index];
  bool ok = false;
  const QString text = QInputDialog::getText(this, QStringLiteral("Who Is Server"),
                                             QStringLiteral("Server for ") + DecodeText(server.Country),
                                             QLineEdit::Normal, DecodeText(server.Server), &ok);
  // Cancelling leaves the table untouched; an empty text confirmed with OK still goes on to
  // SetServer.
  if (!ok) return;
  try {
    servers_.SetServer(index, text.toStdString());
  } catch (const std::exception& error) {
    QMessageBox::critical(this, ProgramTitle(), DecodeText(error.what()));
    return;
  }
  // Shows the text as the table now holds it, not as it was typed.
  serverRows_.Rows().Items(static_cast<int>(index)).SetText(kServerColumn, servers_.Rows()[index].Server);
}

// A failure ends here in a message and is not passed on, so done asks Modified() afterwards
// whether the table was saved.
void TfrmWhoIs::SaveServers() {
  try {
    servers_.Save(serverFile_);
  } catch (const std::exception& error) {
    QMessageBox::critical(this, ProgramTitle(), DecodeText(error.what()));
  }
}

// Close and Escape arrive here through reject, so the question about unsaved edits is asked on
// both ways out.
void TfrmWhoIs::done(int result) {
  if (servers_.Modified()) {
    const auto answer = QMessageBox::question(this, ProgramTitle(), QStringLiteral("Save changes?"),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Returning without QDialog::done keeps the dialog open, with a running query left alone. "No"
    // goes on and drops the edits with the dialog.
    if (answer == QMessageBox::Cancel) return;
    if (answer == QMessageBox::Yes) {
      SaveServers();
      if (servers_.Modified()) return;  // not saved: the edits stay on show
    }
  }
  // A query still out is cancelled; its thread ends at the next poll.
  cancel_ = true;
  // cancel_ is not lowered again, so a dialog that has been closed cannot serve for further
  // queries; ShowWhoIs builds a new one for each call.
  worker_->StopAndWait();
  QDialog::done(result);
}

void ShowWhoIs(QWidget* parent, const std::string& programFolder, const TWhoIsOptions& options, const QString& address,
               THelpHook help) {
  TfrmWhoIs dialog(programFolder, options, parent, std::move(help));
  // Just sets the timer; the query starts once exec runs the event loop. An empty address opens
  // the dialog without a query.
  dialog.SetAddress(address);
  dialog.exec();
}

}  // namespace tarnbeck
