/*
 * Builds the about dialog and turns the contact entries of an ini file into clickable lines. The
 * constructor reads the entries, WebLinkOf and MailLinkOf decide whether each can be a link, and
 * LinkLabel shows it as a link or as plain text. An entry that is empty gets no line at all.
 */
#include "tavix/ui/main/AboutForm.h"

#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/ProgramVersion.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace fs = std::filesystem;

namespace tavix {

// A missing key reads as an empty string. An ETavixError is absorbed, and whatever was read before
// it is still returned, so the dialog opens without a usable file.
TAboutContact ReadAboutContact(const fs::path& programFolder) {
    TAboutContact contact;
    try {
        TIniFile ini(programFolder / "Config" / "About.ini");
        contact.Web = ini.ReadString("Contact", "Web", "");
        contact.Email = ini.ReadString("Contact", "Email", "");
    } catch (const ETavixError&) {
        // No contact lines.
    }
    return contact;
}

// Returns an empty string unless the text is a strict http or https URL with a host. A bare host
// name without a scheme is therefore displayed but cannot be clicked.
std::string WebLinkOf(std::string_view web) {
    // The size is passed along because a string_view need not end in a null character.
    QUrl url(QString::fromUtf8(web.data(), static_cast<qsizetype>(web.size())), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http") ||
        url.host().isEmpty()) {
        return {};
    }
    return url.toString().toStdString();
}

std::string MailLinkOf(std::string_view email) {
    // A plain address: one "@", no blanks, no query or further scheme parts.
    if (email.empty() || email.find_first_of(" \t?&:/\\\"<>") != std::string_view::npos) {
        return {};
    }
    // Both sides of the "@" must be non-empty, and a second "@" is refused.
    size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= email.size() ||
        email.find('@', at + 1) != std::string_view::npos) {
        return {};
    }
    return "mailto:" + std::string(email);
}

namespace {

QLabel* LinkLabel(QWidget* parent, const QString& name, const std::string& text,
                  const std::string& link) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    if (link.empty()) {
        label->setText(QString::fromStdString(text));
    } else {
        // Both values are escaped because they land inside markup. The two-argument arg()
        // substitutes in one pass, so a "%2" within the link is not replaced again.
        label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(QString::fromStdString(link).toHtmlEscaped(),
                                QString::fromStdString(text).toHtmlEscaped()));
        label->setTextFormat(Qt::RichText);
        label->setCursor(Qt::PointingHandCursor);
        // The link opens through the desktop, never through a shell.
        QObject::connect(label, &QLabel::linkActivated, label,
                         [](const QString& href) { QDesktopServices::openUrl(QUrl(href)); });
    }
    return label;
}

} // namespace

TAboutFrm::TAboutFrm(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("AboutFrm"));
    setWindowTitle(QStringLiteral("关于"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("试井分析平台"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    f.setPixelSize(18);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* version =
        new QLabel(QStringLiteral("Tavix V") +
                       QString::fromLatin1(ProgramVersion.data(),
                                           static_cast<qsizetype>(ProgramVersion.size())),
                   this);
    version->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(version);
    auto* warning = new QLabel(
        QStringLiteral("警告：本计算机程序受著作权法和国际条约保护。\n"
                       "未经授权擅自复制或传播本程序的全部或部分，\n"
                       "将受到民事和刑事制裁，并将在法律许可的范围内受到最大程度的起诉。"),
        this);
    warning->setObjectName(QStringLiteral("Label3"));
    warning->setWordWrap(true);
    layout->addWidget(warning);
    // The file is read whenever a dialog is constructed, so an edited contact shows up the next
    // time without a restart.
    TAboutContact contact = ReadAboutContact(ActiveProgramFolder());
    if (!contact.Web.empty()) {
        layout->addWidget(
            LinkLabel(this, QStringLiteral("Label5"), contact.Web, WebLinkOf(contact.Web)));
    }
    if (!contact.Email.empty()) {
        layout->addWidget(
            LinkLabel(this, QStringLiteral("Email"), contact.Email, MailLinkOf(contact.Email)));
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    layout->addLayout(row);
}

} // namespace tavix
