// The program's style: a drop-down list opens below its box, never over it
// with the current item under the pointer; a text field takes no more than its
// limit and says so.

#include "GuiTestSupport.h"

#include "tavix/ui/common/FieldLimit.h"
#include "tavix/ui/common/ProgramStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(ProgramStyle, DropDownListsOpenBelowTheirBox) {
    test::TestApplication();
    TProgramStyle style(QStringLiteral("Fusion"));
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup), 0);
    QWidget window;
    window.setStyle(&style);
    window.resize(300, 400);
    auto* box = new QComboBox(&window);
    box->setStyle(&style);
    box->setGeometry(20, 150, 200, 24);
    for (const char* item : {"A", "B", "C", "D", "E"}) {
        box->addItem(QString::fromLatin1(item));
    }
    box->setCurrentIndex(3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->showPopup();
    QWidget* popup = box->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const int boxBottom = box->mapToGlobal(QPoint(0, box->height())).y();
    EXPECT_GE(popup->geometry().top(), boxBottom - 1)
        << "the list opens below the box, not over it";
    box->hidePopup();
}

TEST(ProgramStyle, ATextFieldTakesItsLimitAndSaysIt) {
    test::TestApplication();
    QLineEdit field;
    LimitTextField(&field, 5, QStringLiteral("at most 5"));
    field.show();
    field.setFocus();
    QSignalSpy refused(&field, &QLineEdit::inputRejected);
    field.insert(QStringLiteral("试井"));
    QTest::keyClicks(&field, QStringLiteral("abcd"));
    EXPECT_EQ(field.text(), QStringLiteral("试井abc"));
    EXPECT_GE(refused.count(), 1);
    EXPECT_EQ(field.toolTip(), QStringLiteral("at most 5"));
}

} // namespace
} // namespace tavix
