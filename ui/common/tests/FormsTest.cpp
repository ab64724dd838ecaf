// Language-aware forms, the bilingual message box, the required-field check and
// help pages.

#include "GuiTestSupport.h"

#include "tavix/ui/common/BaseDialog.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace tavix;

namespace {

// A form with one component of each kind the language file reaches.
struct TTestForm {
    QWidget Form;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QToolButton* SpeedButton1;
    QGroupBox* GroupBox1;
    QAction* Action1;
    QLabel* Inner; // inside another window owned by the form
    TTestForm() {
        Form.setObjectName("TestFrm");
        Form.setWindowTitle("design");
        auto make = [&](auto* w, const char* name, const char* text) {
            w->setObjectName(name);
            w->setText(text);
            return w;
        };
        Label1 = make(new QLabel(&Form), "Label1", "井名");
        Label2 = make(new QLabel(&Form), "Label2", "cleared");
        Label3 = make(new QLabel(&Form), "Label3", "kept");
        CheckBox1 = make(new QCheckBox(&Form), "CheckBox1", "拟压力");
        Button1 = make(new QPushButton(&Form), "Button1", "计算");
        SpeedButton1 = make(new QToolButton(&Form), "SpeedButton1", "放大");
        GroupBox1 = new QGroupBox("储层", &Form);
        GroupBox1->setObjectName("GroupBox1");
        Action1 = new QAction("运行", &Form);
        Action1->setObjectName("Action1");
        auto* dialog = new QWidget(&Form, Qt::Dialog);
        Inner = make(new QLabel(dialog), "Label1", "inner");
    }
};

} // namespace

TEST(LanguageForms, CaptionsAndHintsFromTheLanguageFile) {
    test::TApplicationUser app;
    const fs::path share = test::UseFixtureHome();
    TTestForm f;
    ApplyFormLanguage(&f.Form, "english", share);
    EXPECT_EQ(f.Form.windowTitle(), "Test form");
    EXPECT_EQ(f.Label1->text(), "Well name");
    EXPECT_EQ(f.Label2->text(), "") << "an empty value clears the caption";
    EXPECT_EQ(f.Label3->text(), "kept") << "a missing key keeps it";
    EXPECT_EQ(f.CheckBox1->text(), "Use pseudo-pressure");
    EXPECT_EQ(f.Button1->text(), "Calculate");
    EXPECT_EQ(f.Button1->toolTip(), "Computes the properties");
    EXPECT_EQ(f.SpeedButton1->text(), "放大") << "a tool button's caption never changes";
    EXPECT_EQ(f.SpeedButton1->toolTip(), "Zoom");
    EXPECT_EQ(f.GroupBox1->title(), "Reservoir");
    EXPECT_EQ(f.Action1->text(), "Run");
    EXPECT_EQ(f.Inner->text(), "inner") << "another window's components are its own";

    // Back to Chinese: only the keys of that file change; a language without a
    // file, or a name that is not a plain file name, changes nothing.
    ApplyFormLanguage(&f.Form, "chinese", share);
    EXPECT_EQ(f.Form.windowTitle(), "测试窗体");
    EXPECT_EQ(f.Label1->text(), "井名");
    EXPECT_EQ(f.Button1->text(), "Calculate");
    for (const char* language : {"klingon", "../english", "", ".."}) {
        ApplyFormLanguage(&f.Form, language, share);
        EXPECT_EQ(f.Form.windowTitle(), "测试窗体") << language;
    }
    EXPECT_EQ(ListIniNames(share / "Config" / "language"),
              (std::vector<std::string>{"chinese", "english"}));
    EXPECT_TRUE(ListIniNames(share / "missing").empty());
    // A language with only its message folder is offered too.
    fs::create_directories(share / "Config" / "language" / "russian");
    std::ofstream(share / "Config" / "language" / "russian" / "MessageName.ini") << "[Message]\n";
    fs::create_directories(share / "Config" / "language" / "empty");
    EXPECT_EQ(ListLanguageNames(share / "Config" / "language"),
              (std::vector<std::string>{"chinese", "english", "russian"}));
    fs::remove_all(share / "Config" / "language" / "russian");
}

TEST(MessageBox, ButtonsByStyleAndLanguage) {
    struct TCase {
        const char* Language;
        const char* Style;
        // caption (empty: hidden), result, slot for each of the three buttons
        std::array<std::tuple<std::string, int, int>, 3> Buttons;
    } cases[] = {
        {"chinese", "MB_YESNO", {{{"是", IdYes, 1}, {"否", IdNo, 2}, {"", 0, 2}}}},
        {"english", "MB_OK", {{{"OK", IdOk, 2}, {"", 0, 1}, {"", 0, 2}}}},
        {"chinese", "MB_OKCANCEL", {{{"确定", IdOk, 1}, {"取消", IdCancel, 2}, {"", 0, 2}}}},
        {"english", "MB_YES", {{{"YES", IdYes, 2}, {"", 0, 1}, {"", 0, 2}}}},
        {"english",
         "MB_YESNOCANCEL",
         {{{"YES", IdYes, 0}, {"NO", IdNo, 1}, {"CANCEL", IdCancel, 2}}}},
        {"chinese", "MB_YESNOCANCEL", {{{"是", IdYes, 0}, {"否", IdNo, 1}, {"取消", IdCancel, 2}}}},
        // Other languages and styles keep the design buttons.
        {"french", "MB_YESNO", {{{"OK", IdOk, 0}, {"Cancel", IdCancel, 1}, {"&Help", 0, 2}}}},
        {"english", "MB_ABORT", {{{"OK", IdOk, 0}, {"Cancel", IdCancel, 1}, {"&Help", 0, 2}}}},
    };
    for (const TCase& c : cases) {
        TMessageBoxButtons b = MessageBoxButtons(c.Language, c.Style);
        for (size_t i = 0; i < 3; ++i) {
            const auto& [caption, result, slot] = c.Buttons[i];
            SCOPED_TRACE(std::string(c.Language) + " " + c.Style + " button " + std::to_string(i));
            EXPECT_EQ(b[i].Visible, !caption.empty());
            if (!caption.empty()) {
                EXPECT_EQ(b[i].Caption, caption);
                EXPECT_EQ(b[i].Result, result);
                EXPECT_EQ(b[i].Slot, slot);
            }
        }
    }
}

TEST(MessageBox, KeysAndButtonsGiveTheirResults) {
    test::TApplicationUser app;
    auto run = [](const char* style, const std::function<void(Tzzmessagebox&)>& act) {
        Tzzmessagebox box;
        box.showmessageboxs("是否保存？", "提示信息", "chinese", style);
        QTimer::singleShot(0, &box, [&] { act(box); });
        box.exec();
        return box.Result();
    };
    EXPECT_EQ(run("MB_YESNO", [](Tzzmessagebox& b) { QTest::keyClick(&b, Qt::Key_Escape); }), IdNo);
    EXPECT_EQ(run("MB_YESNO", [](Tzzmessagebox& b) { QTest::keyClick(&b, Qt::Key_Return); }),
              IdYes);
    EXPECT_EQ(run("MB_YESNOCANCEL", [](Tzzmessagebox& b) { b.Button(2)->click(); }), IdCancel);
    // "Save it? YES/NO/CANCEL": Escape and the close button are Cancel, never the
    // No that drops the changes.
    EXPECT_EQ(run("MB_YESNOCANCEL", [](Tzzmessagebox& b) { QTest::keyClick(&b, Qt::Key_Escape); }),
              IdCancel);
    EXPECT_EQ(run("MB_YESNOCANCEL", [](Tzzmessagebox& b) { b.close(); }), IdCancel);
    EXPECT_EQ(run("MB_OKCANCEL", [](Tzzmessagebox& b) { QTest::keyClick(&b, Qt::Key_Escape); }),
              IdCancel);
    EXPECT_EQ(run("MB_OK", [](Tzzmessagebox& b) { QTest::keyClick(&b, Qt::Key_Escape); }),
              IdCancel);
    EXPECT_EQ(run("MB_OK", [](Tzzmessagebox& b) { b.close(); }), IdCancel)
        << "closing the box is never consent";
}

// A text wider than the box's least size is shown whole: the box kept the size
// it was made with (no text yet) and cut the text off at its right edge. A
// text wider than half the screen wraps in a box that fits over the middle of
// its window.
TEST(MessageBox, ALongTextIsShownWhole) {
    test::TApplicationUser app;
    const std::string refusal = "The slug-test transform needs a period whose pressure rises.";
    std::string reasons;
    for (int i = 0; i < 6; ++i)
        reasons += refusal + " ";
    for (const std::string& text : {refusal, reasons}) {
        SCOPED_TRACE(text.size());
        Tzzmessagebox box;
        box.showmessageboxs(text, "Note", "english", "MB_OK");
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        auto* label = box.findChild<QLabel*>(QStringLiteral("lbl1"));
        ASSERT_NE(label, nullptr);
        ASSERT_GT(label->fontMetrics().horizontalAdvance(QString::fromStdString(text)),
                  box.minimumWidth());
        EXPECT_TRUE(box.rect().contains(label->geometry().translated(label->parentWidget()->pos())))
            << "the box is " << box.width() << " wide, its text " << label->width();
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_LE(box.width(), box.screen()->availableGeometry().width() / 2);
    }
}

TEST(BaseDialog, RequiredEntries) {
    auto edit = [](int tag, std::string text, bool invalid = false, std::string hint = "") {
        TRequiredEntry e;
        e.Tag = tag;
        e.IsTextEdit = true;
        e.Text = std::move(text);
        e.Invalid = invalid;
        e.Hint = std::move(hint);
        return e;
    };
    auto hidden = edit(1, "");
    hidden.Visible = false;
    auto disabled = edit(1, " ", true);
    disabled.Enabled = false;
    TRequiredEntry combo;
    combo.Tag = 1;
    struct TCase {
        std::vector<TRequiredEntry> Entries;
        int Failed;
        std::string Message;
    } cases[] = {
        {{}, -1, ""},
        {{edit(1, "12"), edit(1, "  ", false, "X")}, 1, "X"},
        {{edit(1, "")}, 0, std::string(RequiredEntryText)},
        {{edit(1, "12", true)}, 0, std::string(InvalidEntryText)},
        {{edit(0, "abc", true)}, 0, std::string(InvalidEntryText)}, // red but not required
        {{hidden, disabled, combo, edit(0, "")}, -1, ""},
    };
    for (const TCase& c : cases) {
        TRequiredCheck r = CheckRequiredEntries(c.Entries);
        EXPECT_EQ(r.Passed, c.Failed < 0);
        EXPECT_EQ(r.FailedIndex, c.Failed);
        EXPECT_EQ(r.Message, c.Message);
    }
}

TEST(BaseDialog, CheckFocusesTheFailingEdit) {
    test::TApplicationUser app;
    TfmBase dialog;
    auto* box = new QGroupBox(&dialog);
    auto* a = new QLineEdit("1", box);
    a->setProperty("tag", 1);
    auto* b = new QLineEdit("", box);
    b->setProperty("tag", 1);
    b->setToolTip("请输入厚度");
    dialog.show();
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            w->close();
        }
    });
    EXPECT_FALSE(dialog.CheckRequiredInputs(box));
    EXPECT_EQ(dialog.focusWidget(), b);
    b->setText("5");
    EXPECT_TRUE(dialog.CheckRequiredInputs(box));
}

TEST(Help, PagesStayInsideTheHelpFolder) {
    const fs::path share = test::UseFixtureHome();
    EXPECT_EQ(HelpPageFile(share, "42.htm"), share / "help" / "42.htm");
    for (const char* page :
         {"", "missing.htm", "../Config/language/english.ini", "/etc/passwd", "sub/../42.htm"}) {
        EXPECT_FALSE(HelpPageFile(share, page).has_value()) << page;
    }
}
