#include "tavix/ui/main/DatabaseLogin.h"

#include "tavix/tinydb/Database.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace tavix {

TTinyDBLoginForm::TTinyDBLoginForm(const QString& databaseName, QWidget* parent)
    : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("TinyDBLoginForm"));
    setWindowTitle(QStringLiteral("Database Login"));
    setFixedSize(281, 154);
    setLayoutDirection(QApplication::layoutDirection());

    auto* back = new QFrame(this);
    back->setObjectName(QStringLiteral("BackPanel"));
    back->setFrameStyle(QFrame::Panel | QFrame::Raised);
    back->setGeometry(8, 8, width() - 16, 75);

    auto* databaseLabel = new QLabel(QStringLiteral("Database:"), back);
    databaseLabel->setObjectName(QStringLiteral("DatabaseLabel"));
    databaseLabel->move(12, 15);
    auto* passwordLabel = new QLabel(QStringLiteral("Password:"), back);
    passwordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    passwordLabel->move(12, 45);

    DatabaseEdit_ = new QLineEdit(databaseName, back);
    DatabaseEdit_->setObjectName(QStringLiteral("DatabaseEdit"));
    DatabaseEdit_->setGeometry(86, 12, back->width() - 98, 21);
    DatabaseEdit_->setReadOnly(true);
    DatabaseEdit_->setFocusPolicy(Qt::NoFocus);
    DatabaseEdit_->setBackgroundRole(QPalette::Button);

    PasswordEdit_ = new QLineEdit(back);
    PasswordEdit_->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit_->setGeometry(86, 42, back->width() - 98, 21);
    PasswordEdit_->setEchoMode(QLineEdit::Password);

    OkButton_ = new QPushButton(QStringLiteral("&OK"), this);
    OkButton_->setObjectName(QStringLiteral("OkButton"));
    OkButton_->setGeometry(109, 94, 75, 25);
    OkButton_->setDefault(true);
    CancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelButton_->setObjectName(QStringLiteral("CancelButton"));
    CancelButton_->setGeometry(191, 94, 75, 25);
    connect(OkButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    PasswordEdit_->setFocus();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

std::optional<std::string> AskDatabasePassword(const std::string& databaseName) {
    TTinyDBLoginForm form(QString::fromStdString(databaseName), QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    std::string password = form.PasswordEdit()->text().toStdString();
    form.PasswordEdit()->clear();
    return password;
}

void InstallDatabaseLogin() {
    tinydb::SetLoginDialog(&AskDatabasePassword);
}

} // namespace tavix
