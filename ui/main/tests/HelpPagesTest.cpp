// The help pages: every page a help button of the program opens (each call of
// ShowHtmlHelp in the window libraries) exists in Chinese and in English and
// opens in the help viewer with its pictures and links; the help buttons of the
// main window's own dialogs and F1 open their pages, and F1 over the main window
// the contents page.

#include "ProgramFixture.h"

#include "tavix/core/DmMain.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/main/CoordinateSelectForm.h"

#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace tavix {
namespace {

using test::TProgram;

// The pages the help buttons name: the string literals of every ShowHtmlHelp
// and SetHelpPage call of the window libraries ("page" or "page#section"), and
// the page constants the calls pass.
std::set<std::string> PagesOfTheHelpButtons() {
    std::set<std::string> pages;
    const std::regex call(R"((ShowHtmlHelp|SetHelpPage)\([^;]*;)");
    const std::regex literal(R"rx("([^"]+\.html?(#[a-z0-9-]+)?)")rx");
    const std::regex constant(R"rx(HelpPage\s*=\s*"([^"]+)")rx");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TAVIX_SOURCE_DIR) / "ui")) {
        const fs::path& file = entry.path();
        if (file.extension() != ".cpp" || file.parent_path().filename() == "tests")
            continue;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (auto c = std::sregex_iterator(source.begin(), source.end(), call);
             c != std::sregex_iterator(); ++c) {
            const std::string s = c->str();
            for (auto l = std::sregex_iterator(s.begin(), s.end(), literal);
                 l != std::sregex_iterator(); ++l)
                pages.insert((*l)[1]);
        }
        for (auto k = std::sregex_iterator(source.begin(), source.end(), constant);
             k != std::sregex_iterator(); ++k)
            pages.insert((*k)[1]);
    }
    return pages;
}

THelpViewer* ViewerOf(QWidget& window) {
    return window.window()->findChild<THelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
}

TEST(HelpPages, EveryHelpButtonsPageExistsInBothLanguagesAndOpensWithItsPictures) {
    TProgram p;
    const std::set<std::string> pages = PagesOfTheHelpButtons();
    // The 17 callers of the windows on the road to the diagnosis name 17 pages
    // with the contents page; the model selection, its boundaries, the matching
    // dialog and the pre-processing dialogs' sections add 13.
    ASSERT_GE(pages.size(), 30u);
    ASSERT_TRUE(pages.count("index.html"));
    ASSERT_TRUE(pages.count("5.数据预处理.html#thinning"));
    for (const char* language : {"chinese", "english"}) {
        p.Window->LanguageMenu_Click(language);
        ASSERT_EQ(ActiveLanguage(), language);
        for (const std::string& page : pages) {
            SCOPED_TRACE(std::string(language) + " " + page);
            const auto file = HelpPageFile(ActiveProgramFolder(), page, language);
            ASSERT_TRUE(file.has_value());
            EXPECT_EQ(file->parent_path().filename() == "english",
                      std::string(language) == "english");
            QWidget owner;
            ASSERT_TRUE(ShowHtmlHelp(&owner, page));
            THelpViewer* viewer = ViewerOf(owner);
            ASSERT_NE(viewer, nullptr);
            EXPECT_EQ(viewer->Page(), *file);
            // A section is opened where the page has it.
            const std::string section(SplitHelpTopic(page).Section);
            EXPECT_EQ(viewer->Section(), section);
            if (!section.empty()) {
                std::ifstream in(*file);
                std::stringstream text;
                text << in.rdbuf();
                EXPECT_NE(text.str().find("<a name=\"" + section + "\">"), std::string::npos)
                    << "the page has no section " << section;
            }
            // Every picture and every link of the page is there.
            const std::string html = viewer->Browser()->toHtml().toStdString();
            const std::regex ref(R"rx((src|href)="([^"#]+)")rx");
            int pictures = 0;
            for (auto r = std::sregex_iterator(html.begin(), html.end(), ref);
                 r != std::sregex_iterator(); ++r) {
                const std::string target =
                    QUrl::fromPercentEncoding(QByteArray::fromStdString((*r)[2])).toStdString();
                EXPECT_TRUE(fs::is_regular_file(file->parent_path() / target)) << target;
                if ((*r)[1] == "src") {
                    ++pictures;
                    EXPECT_FALSE(viewer->Browser()
                                     ->document()
                                     ->resource(QTextDocument::ImageResource,
                                                QUrl(QString::fromStdString((*r)[2])))
                                     .isNull())
                        << target;
                }
            }
            EXPECT_GE(pictures, 1) << "a picture of the window";
        }
    }
    // A page that is not there, or outside the help folder, says so.
    test::TModalWatcher watcher;
    QWidget owner;
    EXPECT_FALSE(ShowHtmlHelp(&owner, "missing.htm"));
    EXPECT_FALSE(ShowHtmlHelp(&owner, "../Config/config.ini"));
}

TEST(HelpPages, HelpButtonsAndF1OpenTheirPages) {
    TProgram p;
    p.Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.Window.get()));
    const fs::path share = ActiveProgramFolder();

    // The ribbon's help and F1 over the main window: the contents page.
    p.Window->Action("actHelp")->trigger();
    THelpViewer* viewer = ViewerOf(*p.Window);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Page(), share / "help" / "index.html");
    // A link of the contents page opens its page in the viewer (as a click on it
    // does: the link taken relative to the page).
    viewer->Browser()->setSource(
        viewer->Browser()->source().resolved(QUrl(QStringLiteral("42.htm"))));
    EXPECT_EQ(viewer->Page(), share / "help" / "42.htm");
    viewer->close();
    QApplication::processEvents();
    p.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.Window.get()));
    QTest::keyClick(p.Window.get(), Qt::Key_F1);
    viewer = ViewerOf(*p.Window);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Page(), share / "help" / "index.html");
    viewer->close();

    // A dialog's help button, and F1 in it, in English.
    p.Window->LanguageMenu_Click("english");
    TCoordinateSelectFrm dialog(*p.Window, &p.Session(), p.Window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ApplyFormLanguage(&dialog, "english", share);
    QPushButton* help = dialog.findChild<QPushButton*>(QStringLiteral("Button3"));
    ASSERT_NE(help, nullptr);
    help->click();
    viewer = ViewerOf(dialog);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Page(), share / "help" / "english" / "6.1坐标变换选择.html");
    viewer->close();
    QApplication::processEvents();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_F1);
    viewer = ViewerOf(dialog);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Page(), share / "help" / "english" / "6.1坐标变换选择.html");
}

} // namespace
} // namespace tavix
