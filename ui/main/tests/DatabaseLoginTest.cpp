// The password dialog of an enciphered database file: installed as the engine's
// login, it is asked when a cursor meets the file without its password; OK with
// the right password opens the rows, Cancel ends the opening quietly.

#include "GuiTestSupport.h"

#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Table.h"
#include "tavix/ui/main/DatabaseLogin.h"

#include "TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace tavix;

// Answers the next login form: types the text and presses OK, or Cancel; notes
// the file name it showed.
void AnswerLogin(const QString& password, bool ok, QString* shown) {
    QTimer::singleShot(0, [=] {
        auto* form = qobject_cast<TTinyDBLoginForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        *shown = form->DatabaseEdit()->text();
        EXPECT_TRUE(form->DatabaseEdit()->isReadOnly());
        EXPECT_EQ(form->PasswordEdit()->echoMode(), QLineEdit::Password);
        form->PasswordEdit()->setText(password);
        (ok ? form->OkButton() : form->CancelButton())->click();
    });
}

} // namespace

TEST(DatabaseLogin, TheDialogOpensAnEncipheredFileWithItsPassword) {
    test::TApplicationUser app;
    test::TTempDir dir;
    const std::string path = (dir.Path() / "sealed.tavix").string();
    tinydb::TCreateOptions options;
    options.Encrypt = true;
    options.EncryptAlgoName = "Twofish";
    options.Password = "油井";
    tinydb::TTinyDatabase::CreateDatabase(path, options);
    {
        tinydb::TTinyDatabase db;
        db.SetDatabaseName("sealed-write");
        db.SetFileName(path);
        db.SetPassword("油井");
        db.CreateTable("T", {tinydb::MakeFieldItem("name", tinydb::ftString, 10)});
        tinydb::TTinyTable t;
        t.SetDatabaseName("sealed-write");
        t.SetTableName("T");
        t.Open();
        t.AppendRecord({std::string("well A")});
        t.Close();
    }

    InstallDatabaseLogin();
    tinydb::TTinyDatabase db;
    db.SetDatabaseName("sealed-read");
    db.SetFileName(path);
    tinydb::TTinyTable t;
    t.SetDatabaseName("sealed-read");
    t.SetTableName("T");
    QString shown;
    AnswerLogin(QString(), false, &shown);
    EXPECT_THROW(t.Open(), tinydb::EAbort);
    EXPECT_EQ(shown.toStdString(), path);
    AnswerLogin(QStringLiteral("wrong"), true, &shown);
    EXPECT_THROW(t.Open(), tinydb::EDatabaseError);
    AnswerLogin(QStringLiteral("油井"), true, &shown);
    t.Open();
    EXPECT_EQ(t.FieldByName("name").AsString(), "well A");
    t.Close();
    tinydb::SetLoginDialog(nullptr);
}

TEST(DatabaseLogin, TheFormSpeaksTheChosenLanguage) {
    test::TApplicationUser app;
    for (const auto& [language, caption, password] :
         {std::tuple{"chinese", "数据库登录", "密码："},
          std::tuple{"english", "Database Login", "Password:"}}) {
        TTinyDBLoginForm form(QStringLiteral("a.tavix"));
        ApplyFormLanguage(&form, language, std::filesystem::path(TAVIX_SOURCE_DIR) / "data");
        EXPECT_EQ(form.windowTitle().toStdString(), caption);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("PasswordLabel"))->text().toStdString(),
                  password);
        EXPECT_EQ(form.size(), QSize(281, 154));
    }
}
