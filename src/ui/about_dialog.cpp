/*
 * Builds the About dialog in one pass in its constructor: the picture on the left, a column of
 * texts beside it and an OK button below. The product address joins the column only when
 * IsWebAddress accepts it, and a click on it goes to OpenInBrowser. ProgramIcon loads the picture
 * from the resources built into the program.
 */
#include "ui/about_dialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "base/web_address.h"
#include "ui/open_in_browser.h"
#include "ui/text_decode.h"

namespace tarnbeck {

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/tarnbeck/tarnbeck.svg")); }

TfrmAbout::TfrmAbout(const std::string& productUrl, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About Tarnbeck"));

  auto* picture = new QLabel(this);
  picture->setPixmap(ProgramIcon().pixmap(64, 64));
  picture->setAccessibleName(QStringLiteral("Tarnbeck"));

  auto* name = new QLabel(QStringLiteral("Tarnbeck"), this);
  QFont nameFont = name->font();
  nameFont.setBold(true);
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.6);
  name->setFont(nameFont);
  auto* title = new QLabel(QStringLiteral("Log File Analyzer"), this);
  auto* version = new QLabel(QStringLiteral("Ver. " TARNBECK_VERSION), this);

  auto* texts = new QVBoxLayout;
  texts->addWidget(name);
  texts->addWidget(title);
  texts->addWidget(version);
  if (IsWebAddress(productUrl)) {
    // The label reads its text as HTML, so the address is escaped: an "&" in a query becomes
    // "&amp;" in the markup. The click handler below keeps the unescaped productUrl.
    const QString address = DecodeText(productUrl).toHtmlEscaped();
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address), this);
    link->setObjectName(QStringLiteral("lblLink"));
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With this on, QLabel would open the link itself and not emit linkActivated, which the next
    // connection needs.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, [productUrl] { OpenInBrowser(productUrl); });
    texts->addWidget(link);
  }
  texts->addStretch();

  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(texts, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tarnbeck
