#pragma once
// The password dialog of an enciphered database file, and its installation as
// the database engine's login dialog. The engine asks it when a cursor or a
// maintenance operation meets an enciphered file without a valid password.

#include "tavix/ui/common/LanguageForm.h"

#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace tavix {

class TTinyDBLoginForm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TTinyDBLoginForm(const QString& databaseName, QWidget* parent = nullptr);
    QLineEdit* PasswordEdit() const { return PasswordEdit_; }
    QLineEdit* DatabaseEdit() const { return DatabaseEdit_; }
    QPushButton* OkButton() const { return OkButton_; }
    QPushButton* CancelButton() const { return CancelButton_; }

private:
    QLineEdit* DatabaseEdit_ = nullptr;
    QLineEdit* PasswordEdit_ = nullptr;
    QPushButton* OkButton_ = nullptr;
    QPushButton* CancelButton_ = nullptr;
};

// Shows the dialog modally: the password typed, or nothing after Cancel. The
// typed text is cleared from the edit before the form goes.
std::optional<std::string> AskDatabasePassword(const std::string& databaseName);
// Makes AskDatabasePassword the engine's login dialog.
void InstallDatabaseLogin();

} // namespace tavix
