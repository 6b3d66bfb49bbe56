/*
 * Lets the user gather the log files of a report, on one page for local files and on another that
 * serves both FTP and WEB. Both pages keep their entries in a TFlaggedList, which the owner
 * reaches through List(), and their buttons add to it or remove from it. The remote page also
 * holds a download folder, set and read back through SetFolder and Folder, and a login line whose
 * text comes from outside. It does not open the login options itself but passes the click on as
 * the signal OptionsClicked.
 */
#include "ui/file_pages.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/flagged_list.h"
#include "ui/settings_widgets.h"
#include "ui/text_decode.h"

namespace tarnbeck {
namespace {

// A folder chosen in the system's folder browser, or the empty text.
QString ChooseFolder(QWidget* parent, const QString& start) {
  // Cancel gives a null QString, which the callers recognise with isEmpty().
  return QFileDialog::getExistingDirectory(parent, QWidget::tr("Select directory"), start);
}

}  // namespace

TLocalFilesPage::TLocalFilesPage(QWidget* parent) : QWidget(parent) {
  lvFiles_ = new TFlaggedList(tr("Filename/Directory"));
  lvFiles_->setObjectName(QStringLiteral("lvLocalFiles"));
  lvFiles_->AcceptFileDrops();
  auto* btnAddFile = PageButton(tr("Add &file..."), QStringLiteral("btnAddFile"));
  auto* btnAddDir = PageButton(tr("Add &directory..."), QStringLiteral("btnAddDirectory"));
  auto* btnRemove = PageButton(tr("&Remove"), QStringLiteral("btnRemoveFile"));
  EnableWithSelection(*lvFiles_, {btnRemove});

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuddyLabel(tr("F&iles / Directories to include in report"), lvFiles_));
  layout->addLayout(ListWithButtons(lvFiles_, {btnAddFile, btnAddDir, btnRemove}), 1);
  auto* note = new QLabel(tr("Wildcards can be used in filenames"));
  note->setObjectName(QStringLiteral("lblWildcards"));
  layout->addWidget(note);

  connect(btnAddFile, &QPushButton::clicked, this, &TLocalFilesPage::AddFiles);
  connect(btnAddDir, &QPushButton::clicked, this, &TLocalFilesPage::AddDirectory);
  // Removal goes straight to the list, with no question asked first.
  connect(btnRemove, &QPushButton::clicked, lvFiles_, &TFlaggedList::RemoveSelected);
}

void TLocalFilesPage::AddFiles() {
  const QStringList files = QFileDialog::getOpenFileNames(
      this, tr("Add file"), QString(), tr("Log files (*.log);;GZip files (*.gz);;ZIP files (*.zip);;All files (*)"));
  // Each chosen file becomes an entry of its own. After Cancel the list of files is empty, so
  // nothing is added and only the focus returns to the list.
  for (const QString& file : files) lvFiles_->AddEntry(file.toStdString());
  lvFiles_->setFocus();
}

void TLocalFilesPage::AddDirectory() {
  const QString folder = ChooseFolder(this, QString());
  // Every file of the folder: "*" matches names with and without a dot.
  if (!folder.isEmpty()) lvFiles_->AddEntry((QDir(folder).filePath(QStringLiteral("*"))).toStdString());
  lvFiles_->setFocus();
}

// One class serves both kinds; they differ in wording, in object names and in the text AddFile
// starts with. The prefix goes into the names, so the list is lvFTPFiles or lvWEBFiles.
TRemoteFilesPage::TRemoteFilesPage(TRemoteKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  const bool ftp = kind == TRemoteKind::Ftp;
  const QString prefix = ftp ? QStringLiteral("FTP") : QStringLiteral("WEB");
  lvFiles_ = new TFlaggedList(tr("Filename"));
  lvFiles_->setObjectName(QStringLiteral("lv%1Files").arg(prefix));
  auto* btnAdd = PageButton(tr("&Add file"), QStringLiteral("btnAdd%1File").arg(prefix));
  auto* btnRemove = PageButton(tr("&Remove"), QStringLiteral("btnRemove%1File").arg(prefix));
  EnableWithSelection(*lvFiles_, {btnRemove});
  auto* btnOptions =
      PageButton(ftp ? tr("FTP O&ptions...") : tr("WEB O&ptions..."), QStringLiteral("btn%1Options").arg(prefix));

  edFolder_ = new QLineEdit;
  edFolder_->setObjectName(QStringLiteral("ed%1Download").arg(prefix));
  auto* btnBrowse = new QToolButton;
  btnBrowse->setObjectName(QStringLiteral("btn%1Browse").arg(prefix));
  btnBrowse->setText(QStringLiteral("..."));
  btnBrowse->setToolTip(tr("Choose the download folder"));
  btnBrowse->setAccessibleName(tr("Choose the download folder"));
  lblLogin_ = new QLabel;
  lblLogin_->setObjectName(QStringLiteral("lbl%1Login").arg(prefix));
  // The line is shown literally: left to guess the format, the label could take a user name with
  // angle brackets for markup.
  lblLogin_->setTextFormat(Qt::PlainText);
  lblLogin_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  lblLogin_->setAccessibleDescription(ftp ? tr("FTP site ; user name ; password (masked)")
                                          : tr("\"user name\",\"password (masked)\""));

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(BuddyLabel(tr("&Download files to"), edFolder_));
  folderRow->addWidget(edFolder_, 1);
  folderRow->addWidget(btnBrowse);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuddyLabel(tr("F&iles to include in report"), lvFiles_));
  layout->addLayout(ListWithButtons(lvFiles_, {btnAdd, btnRemove, btnOptions}), 1);
  layout->addLayout(folderRow);
  layout->addWidget(lblLogin_);

  connect(btnAdd, &QPushButton::clicked, this, &TRemoteFilesPage::AddFile);
  // The list's InsertPressed signal and the Add button share one slot, so both add the same
  // starting entry.
  connect(lvFiles_, &TFlaggedList::InsertPressed, this, &TRemoteFilesPage::AddFile);
  connect(btnRemove, &QPushButton::clicked, lvFiles_, &TFlaggedList::RemoveSelected);
  // A signal is connected to a signal here: whoever owns the page handles the options and can then
  // refresh the line through SetLoginLine.
  connect(btnOptions, &QPushButton::clicked, this, &TRemoteFilesPage::OptionsClicked);
  connect(btnBrowse, &QToolButton::clicked, this, &TRemoteFilesPage::BrowseFolder);
}

void TRemoteFilesPage::AddFile() {
  lvFiles_->setFocus();
  // The entry is only a starting text for the user to complete, and its form depends on the kind
  // of page.
  lvFiles_->AddEntry(kind_ == TRemoteKind::Ftp ? "FTP File" : "http://", true);
}

// The default is shown as placeholder text and not as content, so an untouched blank field still
// reads back as blank and keeps meaning the default.
void TRemoteFilesPage::SetFolder(const std::string& folder, const QString& defaultFolder) {
  folder_ = folder;
  defaultFolder_ = defaultFolder;
  edFolder_->setText(DecodeText(folder));
  edFolder_->setPlaceholderText(defaultFolder);
}

// folder_ still holds the bytes given to SetFolder, which EncodeText receives beside the text now
// in the field. Typing or browsing changes the field alone.
std::string TRemoteFilesPage::Folder() const { return EncodeText(edFolder_->text(), folder_); }

void TRemoteFilesPage::SetLoginLine(const QString& text) { lblLogin_->setText(text); }

void TRemoteFilesPage::BrowseFolder() {
  // A field of blanks counts as empty, so browsing then starts in the default folder.
  const QString start = edFolder_->text().trimmed().isEmpty() ? defaultFolder_ : edFolder_->text();
  const QString folder = ChooseFolder(this, start);
  // Cancel keeps the folder already in the field.
  if (!folder.isEmpty()) edFolder_->setText(folder);
}

}  // namespace tarnbeck
