// The ribbon of the main window on a 1366x768 screen: in either language every
// command button of every page shows its whole caption, inside the window.

#include "ProgramFixture.h"

#include "tavix/ui/main/RibbonButton.h"

#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace tavix {
namespace {

using test::TProgram;

// Every button of the ribbon's pages whose caption a user cannot read whole,
// with why.
std::vector<std::string> CutCaptions(TMainFrm& window) {
    std::vector<std::string> faults;
    auto* ribbon = window.findChild<QTabWidget*>(QStringLiteral("bsRibbon1"));
    if (!ribbon)
        return {"no ribbon"};
    for (int page = 0; page < ribbon->count(); ++page) {
        if (!ribbon->isTabVisible(page))
            continue;
        ribbon->setCurrentIndex(page);
        QApplication::processEvents();
        for (auto* group : ribbon->widget(page)->findChildren<QGroupBox*>()) {
            const QRect box(group->mapTo(&window, QPoint(0, 0)), group->size());
            const std::string where = group->title().toStdString() + " / ";
            if (!window.rect().contains(box))
                faults.push_back(where + "the group leaves the window");
            const int title = group->fontMetrics().horizontalAdvance(group->title());
            if (title > group->width())
                faults.push_back(where + "the group's title is wider than the group");
            for (auto* button : group->findChildren<QToolButton*>()) {
                if (button->isHidden())
                    continue;
                const std::string name =
                    where + button->defaultAction()->iconText().toStdString() + ": ";
                if (!box.contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size())))
                    faults.push_back(name + "the button leaves its group");
                if (button->width() < button->sizeHint().width())
                    faults.push_back(name + "narrower than its text (" +
                                     std::to_string(button->width()) + " < " +
                                     std::to_string(button->sizeHint().width()) + ")");
                const QStringList lines = button->text().split(QLatin1Char('\n'));
                const QFontMetrics metrics = button->fontMetrics();
                // The caption is drawn inside the button's frame.
                const int frame =
                    button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
                int height = 0;
                for (const QString& line : lines) {
                    if (metrics.horizontalAdvance(line) + 2 * frame > button->width())
                        faults.push_back(name + "the line \"" + line.toStdString() +
                                         "\" is wider than the button");
                    height += metrics.lineSpacing();
                }
                if (lines.size() > 2)
                    faults.push_back(name + "more than two lines");
                if (height + 2 * frame > button->height())
                    faults.push_back(name + "the lines are taller than the button");
                // The caption shown is the command's, whatever the breaks.
                if (lines.join(QLatin1Char(' ')).simplified().remove(QLatin1Char(' ')) !=
                    button->defaultAction()->iconText().simplified().remove(QLatin1Char(' ')))
                    faults.push_back(name + "shows \"" + button->text().toStdString() + "\"");
            }
        }
    }
    return faults;
}

TEST(RibbonCaptions, EveryCaptionIsWholeOnA1366Screen) {
    test::ExpectNoFaultsOnA1366Screen(CutCaptions);
}

// A switch of language sets the new captions, broken afresh.
TEST(RibbonCaptions, ALanguageSwitchBreaksTheNewCaptions) {
    TProgram p;
    p.Window->LanguageMenu_Click("english");
    auto* button = p.Window->findChild<QToolButton*>(QStringLiteral("btn_actShortAnalyse"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Short-term\n(no tp)"));
    p.Window->LanguageMenu_Click("chinese");
    EXPECT_EQ(button->text().remove(QLatin1Char('\n')), QStringLiteral("不考虑tp的短期分析"));
    EXPECT_TRUE(button->text().contains(QLatin1Char('\n')));
    EXPECT_FALSE(button->text().contains(QStringLiteral("t\np")));
}

// Where a caption breaks: the narrowest two lines, at a blank, after a hyphen
// inside a word or between Chinese characters, never inside a Latin word nor
// before a closing bracket; a caption that fits stays on one line, a Chinese
// one up to six characters.
TEST(RibbonCaptions, ACaptionBreaksWhereItReadsWell) {
    const QFontMetrics metrics(QApplication::font());
    const int narrow = metrics.horizontalAdvance(QStringLiteral("Mo"));
    struct TCase {
        const char* Caption;
        int MaxLine;
        const char* Shown;
    };
    const TCase cases[] = {
        {"Model", 1000, "Model"},
        {"Model", narrow, "Model"},
        {"Straight line", narrow, "Straight\nline"},
        {"  Straight line ", 1000, "Straight line"},
        {"Short-term (no tp)", narrow, "Short-term\n(no tp)"},
        {"Multi-well", narrow, "Multi-\nwell"},
        {"a -b", narrow, "a\n-b"},
        {"导数剖面分析", narrow, "导数剖面分析"},
        {"压力恢复储量计算", narrow, "压力恢复\n储量计算"},
        {"考虑tp的短期分析", narrow, "考虑tp的\n短期分析"},
        {"压力恢复（MPa）", narrow, "压力恢复\n（MPa）"},
        {"Two\nlines", narrow, "Two\nlines"},
        {"", narrow, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WrappedCaption(QString::fromUtf8(c.Caption), metrics, c.MaxLine).toStdString(),
                  c.Shown)
            << c.Caption;
}

} // namespace
} // namespace tavix
