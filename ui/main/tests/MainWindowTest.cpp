// The main window: its rules without widgets (titles, memory text, settings,
// About links), and the window itself under the offscreen platform (busy lock,
// language change, closing with a modified document).

#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/WaitBox.h"
#include "tavix/ui/main/AboutForm.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/MainWindowLogic.h"
#include "tavix/ui/main/Splash.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tavix;

// The language name is compared exactly and "chinese" alone gives the Chinese title, so a
// capitalised "Chinese", an unknown language and an empty name all fall to the English one.
TEST(MainWindowLogic, TitlesAndCaptions) {
    EXPECT_EQ(ApplicationTitleFor("chinese"), "Tavix试井解释软件平台");
    for (const char* other : {"english", "Chinese", "french", ""}) {
        EXPECT_EQ(ApplicationTitleFor(other), "Tavix Well test analysis platform") << other;
    }
    // Without a file name the caption is the given title in Chinese, while English ignores that
    // title for the application's own. An empty title falls back to the application title, and a
    // file name switches to the prefix with the path in brackets.
    EXPECT_EQ(MainCaption("chinese", "标题", "前缀", {}), "标题");
    EXPECT_EQ(MainCaption("english", "标题", "前缀", {}), "Tavix Well test analysis platform");
    EXPECT_EQ(MainCaption("chinese", "", "", {}), "Tavix试井解释软件平台");
    EXPECT_EQ(MainCaption("chinese", "标题", "前缀", "/d/w.tavix"), "前缀[/d/w.tavix]");
}

TEST(MainWindowLogic, MemoryText) {
    // Sizes go in as bytes and are shown in units of 1048576 bytes.
    const std::int64_t MiB = 1048576;
    EXPECT_EQ(MemoryText(0, "chinese"), "内存占用 : 0 MB");
    EXPECT_EQ(MemoryText(10 * MiB, "chinese"), "内存占用 : 10 MB");
    // The real resident size: small processes are not shown negative.
    EXPECT_EQ(MemoryText(20 * MiB + MiB / 2, "english"), "Memory : 20.5 MB");
    // 1234 MiB and a quarter is 1234.25, shown to one decimal as 1,234.3: the half rounds up and
    // thousands are grouped. A whole number drops its decimal, as the next check shows.
    EXPECT_EQ(MemoryText(1234 * MiB + MiB / 4, "chinese"), "内存占用 : 1,234.3 MB");
    EXPECT_EQ(MemoryText(1234567 * MiB, "chinese"), "内存占用 : 1,234,567 MB");
    // A negative size is shown as zero.
    EXPECT_EQ(MemoryText(-5, "chinese"), "内存占用 : 0 MB");
    EXPECT_TRUE(WindowEnabledForBusyCount(0));
    // A count below zero, as after one decrement too many, leaves the window enabled instead of
    // locking it.
    EXPECT_TRUE(WindowEnabledForBusyCount(-1));
    EXPECT_FALSE(WindowEnabledForBusyCount(1));
}

TEST(MainWindowLogic, LanguageAndUnitSettings) {
    test::TTempDir folder;
    // The test does not make the "cfg" folder, so the write further down has to create it along
    // with the file.
    const fs::path config = folder.Path() / "cfg" / "config.ini";
    // Missing file: the defaults, compared exactly.
    EXPECT_TRUE(IsConfiguredSetting(config, "Language", "Language", "chinese", "chinese"));
    EXPECT_FALSE(IsConfiguredSetting(config, "Language", "Language", "chinese", "Chinese"));
    ASSERT_TRUE(WriteSetting(config, "Unit", "Unit", "FieldUnit"));
    // The fourth argument is the default for a missing entry and the last the value asked about;
    // here the stored FieldUnit must win over the default StandUnit.
    EXPECT_TRUE(IsConfiguredSetting(config, "Unit", "Unit", "StandUnit", "FieldUnit"));
    EXPECT_FALSE(IsConfiguredSetting(config, "Unit", "Unit", "StandUnit", "fieldunit"));
}

TEST(MainWindowLogic, AboutLinksOpenOnlyWebAndMailAddresses) {
    EXPECT_EQ(WebLinkOf("https://example.org/tavix"), "https://example.org/tavix");
    // A refused address comes back as an empty string, not as an error.
    EXPECT_EQ(WebLinkOf("file:///etc/passwd"), "");
    EXPECT_EQ(WebLinkOf("javascript:alert(1)"), "");
    EXPECT_EQ(MailLinkOf("support@example.org"), "mailto:support@example.org");
    // A question mark in a mailto link starts header fields such as the subject, so an address
    // that contains one is refused whole.
    EXPECT_EQ(MailLinkOf("a@b?subject=x"), "");
    EXPECT_EQ(MailLinkOf("no-at-sign"), "");
}

namespace {

// A document service in memory that begins open and modified. Save clears the modified flag and
// Close counts its calls, so a test can tell which of them the window made.
class TModifiedDocument : public IDocumentService {
public:
    bool Opened = true;
    bool Modified = true;
    int Closed = 0;
    bool IsOpen() const override { return Opened; }
    bool IsModified() const override { return Modified; }
    fs::path FileName() const override { return "/wells/A-1.tavix"; }
    bool IsDocumentFile(const fs::path&) const override { return true; }
    bool New(const fs::path&, std::string&) override { return true; }
    bool Open(const fs::path&, std::string&) override { return true; }
    bool Save(std::string&) override {
        Modified = false;
        return true;
    }
    // Leaves Modified set, unlike Save, so a cleared flag shows that the window took the plain
    // save.
    bool SaveAs(const fs::path&, std::string&) override { return true; }
    void Close() override {
        ++Closed;
        Opened = false;
    }
};

// Presses the button with this caption on the next message box that opens.
void AnswerNextBox(const QString& caption) {
    // Call this before the action that opens the box: the action blocks in the box's own event
    // loop, and the zero timer fires there, when the box is already the active modal widget.
    QTimer::singleShot(0, [caption] {
        auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < 3; ++i) {
            // Hidden buttons are passed over, so a caption left on one cannot be taken for the
            // answer.
            if (box->Button(i)->isVisible() && box->Button(i)->text() == caption) {
                box->Button(i)->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
        // Ends the box's modal loop after the failure is recorded; otherwise the test would hang
        // in it.
        box->reject();
    });
}

} // namespace

TEST(MainWindow, ClosingAModifiedDocumentAsksFirst) {
    test::TApplicationUser app;
    test::UseFixtureHome();
    TModifiedDocument document;
    TMainFrm window(document, nullptr);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Tavix试井解释软件平台[/wells/A-1.tavix] *");
    EXPECT_TRUE(window.Action("actFileSave")->isEnabled());

    // Cancel must stop the close entirely: the window stays visible and the document is not
    // closed.
    AnswerNextBox("取消");
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(document.Closed, 0);

    AnswerNextBox("是");
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(document.Modified) << "Yes saved the named document in place";
    EXPECT_EQ(document.Closed, 1);
}

TEST(MainWindow, BusyCountDisablesTheWindowAndLanguageChangeIsWritten) {
    test::TApplicationUser app;
    const fs::path share = test::UseFixtureHome();
    test::TTempDir folder;
    // Settings go to the temporary folder, so the language written below does not touch the
    // fixture's files. The window gets a pointer to this object, so it is declared first and
    // destroyed last.
    TdmMain dm(
        TFolders{share, folder.Path() / "config", folder.Path() / "data", folder.Path() / "run"});
    TUnavailableDocumentService document;
    TMainFrm window(document, &dm);
    window.show();
    // The test calls the timer's handler itself, so each change of the busy count is applied at a
    // known point without waiting for a real tick.
    window.Timer1Timer();
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(window.MemoryPanel()->text().startsWith("内存占用 : "));
    EXPECT_EQ(LoadingBox(), nullptr);
    dm.IncBusyCount();
    window.Timer1Timer();
    EXPECT_FALSE(window.isEnabled());
    ASSERT_NE(LoadingBox(), nullptr); // the wait box, whose Stop stays usable
    EXPECT_TRUE(LoadingBox()->isVisible());
    EXPECT_TRUE(LoadingBox()->isEnabled());
    dm.DecBusyCount();
    window.Timer1Timer();
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(LoadingBox(), nullptr);

    // Both languages of the program data are offered, the configured one ticked.
    QStringList names;
    for (QAction* a : window.LanguageMenu()->actions()) {
        // An asterisk marks the ticked entry, so one list comparison checks names, order and tick
        // together.
        names << a->text() + (a->isChecked() ? "*" : "");
    }
    EXPECT_EQ(names, (QStringList{"chinese*", "english"}));
    window.LanguageMenu_Click("english");
    EXPECT_EQ(dm.Language, "english");
    EXPECT_TRUE(
        IsConfiguredSetting(dm.ConfigFileName(), "Language", "Language", "chinese", "english"));
    EXPECT_EQ(window.Ribbon()->tabText(0), "File");
    EXPECT_EQ(window.LanguageMenu()->title(), "Language") << "menus are the form's own";
    EXPECT_EQ(window.Action("actFileNew")->text(), "New");
    EXPECT_EQ(window.windowTitle(), "Tavix Well test analysis platform");
    // The title is also read through a free function, outside the window, and must follow the menu
    // as well.
    EXPECT_EQ(ApplicationTitle(), "Tavix Well test analysis platform");
    window.UnitMenu_Click("FieldUnit");
    EXPECT_EQ(dm.UnitSystem, "FieldUnit");
    EXPECT_EQ(window.Action("actFileNew")->text(), "New") << "a unit change changes no text";
    window.LanguageMenu_Click("chinese");
    EXPECT_EQ(ApplicationTitle(), "Tavix试井解释软件平台");
    // The fixture's Chinese file has no main-window section: the design texts
    // were replaced by the English ones and stay, as a missing key keeps a text.
    EXPECT_EQ(window.windowTitle(), "Tavix试井解释软件平台");
}

TEST(MainWindow, SecondStartRaisesAMinimisedWindowMaximised) {
    test::TApplicationUser app;
    TUnavailableDocumentService document;
    TMainFrm window(document, nullptr);
    window.showMinimized();
    window.RaiseWindow();
    EXPECT_TRUE(window.isMaximized());
    // The stay-on-top flag must not remain set, or the window would cover other programs after
    // being raised.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint) << "raised, not kept on top";
}

TEST(Splash, ShownForThreeTicks) {
    test::TApplicationUser app;
    TSplashFrm splash(nullptr, 5);
    splash.show();
    QEventLoop loop;
    // The three ticks must fit into these 100 ms; the time left over would let a counter that did
    // not stop run past three.
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(splash.Ticks(), TSplashFrm::TickCount) << "the counter stops at three";
    // Started, it returns at once and goes away by itself after its three ticks.
    QPointer<TSplashFrm> started = StartSplash(5);
    ASSERT_TRUE(started);
    EXPECT_TRUE(started->isVisible());
    EXPECT_LT(started->Ticks(), TSplashFrm::TickCount);
    QEventLoop wait;
    QTimer::singleShot(400, &wait, &QEventLoop::quit);
    wait.exec();
    // Qt carries out deleteLater only when its deferred event is handled; this flushes any such
    // event still queued before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(started) << "closed and freed after three ticks";
}

// Pictures of the main window in both languages, written to
// <build>/screenshots/ for the documentation.
