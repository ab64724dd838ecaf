// The number field: what each typed text stores or refuses, in a locale with a
// decimal point and in one with a decimal comma; the value kept exactly and
// shown with significant digits; a refusal names the field and the text.

#include "GuiTestSupport.h"

#include "tavix/ui/common/BaseDialog.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace tavix {
namespace {

struct TTypedCase {
    const char* Typed;
    const char* Locale;
    std::optional<double> Stored; // nothing: refused, the old value stays
};

// The table of typed numbers: the total compressibility 1.4503e-3 1/MPa as a
// user may type it.
const TTypedCase TypedCases[] = {
    {"1.4503e-3", "C", 1.4503e-3},      {"1.4503E-03", "C", 1.4503e-3},
    {"0.0014503", "C", 0.0014503},      {" 0.0014503 ", "C", 0.0014503},
    {"0,0014503", "C", std::nullopt},  // a point locale: the comma is no decimal mark
    {"0,0014503", "de_DE", 0.0014503}, // a comma locale
    {"1,4503e-3", "de_DE", 1.4503e-3},  {"1.4503e-3", "de_DE", 1.4503e-3}, // a point is always read
    {"1.234,5", "de_DE", std::nullopt}, // grouping is not a number typed into a field
    {"abc", "C", std::nullopt},         {"1.4503e", "C", std::nullopt},
    {"1e999", "C", std::nullopt},  // not finite
    {"1e-320", "C", std::nullopt}, // subnormal: the field could not keep it as typed
    {"2e16", "C", std::nullopt},   // outside the field's range
};

TEST(NumberBox, EachTypedTextIsStoredAsReadOrRefusedWithTheOldValueKept) {
    test::TestApplication();
    TNumberBox::ShowRefusals = false;
    for (const TTypedCase& c : TypedCases) {
        SCOPED_TRACE(std::string(c.Typed) + " in " + c.Locale);
        QWidget form;
        auto* layout = new QFormLayout(&form);
        auto* box = new TNumberBox(&form);
        box->setObjectName(QStringLiteral("CtEdit"));
        box->setDecimals(6); // a form's old fixed decimals do not round the value
        box->setRange(-1e15, 1e15);
        box->setLocale(QLocale(QString::fromLatin1(c.Locale)));
        layout->addRow(QStringLiteral("Total compressibility:"), box);
        box->setValue(5);
        QSignalSpy refused(box, &TNumberBox::Refused);
        form.show();
        box->setFocus();
        box->Edit()->selectAll();
        QTest::keyClicks(box->Edit(), QString::fromLatin1(c.Typed));
        EXPECT_EQ(box->Edit()->text(), QString::fromLatin1(c.Typed)) << "every key is taken";
        QTest::keyClick(box, Qt::Key_Return);
        if (c.Stored) {
            EXPECT_EQ(box->value(), *c.Stored);
            EXPECT_EQ(refused.count(), 0);
        } else {
            EXPECT_EQ(box->value(), 5);
            ASSERT_EQ(refused.count(), 1);
            EXPECT_EQ(refused[0][0].toString(), QStringLiteral("Total compressibility"));
            EXPECT_EQ(refused[0][1].toString(), QString::fromLatin1(c.Typed).trimmed());
            EXPECT_EQ(box->Edit()->text(), QStringLiteral("5")) << "the old value shows";
        }
    }
    TNumberBox::ShowRefusals = true;
}

TEST(NumberBox, ValuesShowWithSignificantDigitsAndStayExact) {
    test::TestApplication();
    const std::pair<double, const char*> shown[] = {
        {0.0014503, "0.0014503"},
        {1.4503e-9, "1.4503e-09"},
        {26.5, "26.5"},
        {0, "0"},
        {123456.789, "123456.789"},
        {-0.3, "-0.3"},
    };
    for (const auto& [value, text] : shown) {
        TNumberBox box;
        box.setRange(-1e15, 1e15);
        box.setValue(value);
        EXPECT_EQ(box.value(), value) << text;
        EXPECT_EQ(box.text(), QString::fromLatin1(text));
    }
}

TEST(NumberBox, ALeftFieldRefusesItsTextAsEnterDoes) {
    test::TestApplication();
    TNumberBox::ShowRefusals = false;
    QWidget form;
    auto* layout = new QFormLayout(&form);
    auto* box = new TNumberBox(&form);
    auto* other = new TNumberBox(&form);
    layout->addRow(QStringLiteral("Porosity:"), box);
    layout->addRow(QStringLiteral("Thickness:"), other);
    box->setValue(0.2);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QSignalSpy refused(box, &TNumberBox::Refused);
    box->setFocus();
    box->Edit()->selectAll();
    QTest::keyClicks(box->Edit(), QStringLiteral("0.2x"));
    other->setFocus();
    EXPECT_EQ(box->value(), 0.2);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused[0][0].toString(), QStringLiteral("Porosity"));
    TNumberBox::ShowRefusals = true;
}

// A refused field stays marked until a value is taken there, and while it is
// marked neither its dialog's accept nor the required-field check of its box
// lets the dialog be confirmed; the old value is what the field holds.
TEST(NumberBox, ARefusedFieldKeepsItsDialogFromBeingConfirmed) {
    test::TestApplication();
    TNumberBox::ShowRefusals = false;
    TfmBase dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new QGroupBox(&dialog);
    layout->addWidget(box);
    auto* rows = new QFormLayout(box);
    auto* porosity = new TNumberBox(box);
    auto* thickness = new TNumberBox(box);
    rows->addRow(QStringLiteral("Porosity:"), porosity);
    rows->addRow(QStringLiteral("Thickness:"), thickness);
    porosity->setRange(0, 1);
    porosity->setValue(0.2);
    thickness->setRange(0, 1000);
    thickness->setValue(10);
    dialog.show();
    // Each message box the checks show, closed and counted.
    int boxes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes, &dialog] {
        if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            shown && shown != &dialog) {
            ++boxes;
            shown->reject();
        }
    });
    closer.start(5);
    const auto type = [](TNumberBox* field, const QString& text) {
        field->setFocus();
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), text);
        return field->EndEdit();
    };

    ASSERT_FALSE(type(porosity, QStringLiteral("0,2x")));
    EXPECT_TRUE(porosity->IsRefused());
    EXPECT_EQ(porosity->value(), 0.2);
    EXPECT_EQ(porosity->Edit()->palette().color(QPalette::Text), QColor(Qt::red));
    // Another field's edit leaves the mark as it is.
    ASSERT_TRUE(type(thickness, QStringLiteral("12")));
    EXPECT_TRUE(porosity->IsRefused());
    EXPECT_FALSE(dialog.CheckRequiredInputs(box));
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(dialog.focusWidget() == porosity || dialog.focusWidget() == porosity->Edit());
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "accepted with a refused field";
    EXPECT_EQ(boxes, 2);

    // A number out of range is refused too; the same number as before, typed,
    // is taken and clears the mark.
    ASSERT_FALSE(type(porosity, QStringLiteral("1.5")));
    EXPECT_TRUE(porosity->IsRefused());
    ASSERT_TRUE(type(porosity, QStringLiteral("0.2")));
    EXPECT_FALSE(porosity->IsRefused());
    EXPECT_NE(porosity->Edit()->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(dialog.CheckRequiredInputs(box));

    // A value the form sets clears the mark as well.
    ASSERT_FALSE(type(porosity, QStringLiteral("abc")));
    porosity->SetInternalValue(0.25);
    EXPECT_FALSE(porosity->IsRefused());
    const int shown = boxes;
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(boxes, shown);
    TNumberBox::ShowRefusals = true;
}

// The field's name in a refusal is the label the user sees beside it, however
// deep the field sits in its window's layouts (a row inside a column, a grid
// inside a group), never its object name.
TEST(NumberBox, TheFieldIsNamedByItsLabelInNestedLayouts) {
    test::TestApplication();
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    auto* radius = new QLabel(QStringLiteral("Drainage radius:"), &window);
    auto* edit1 = new TNumberBox(&window);
    edit1->setObjectName(QStringLiteral("Edit1"));
    row->addWidget(radius);
    row->addWidget(edit1);
    row->addWidget(new QLabel(QStringLiteral("m"), &window));
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    auto* edt1 = new TNumberBox(&window);
    edt1->setObjectName(QStringLiteral("edt1"));
    auto* edt2 = new TNumberBox(&window);
    edt2->setObjectName(QStringLiteral("edt2"));
    grid->addWidget(new QLabel(QStringLiteral("静压："), &window), 0, 0);
    grid->addWidget(edt1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("MPa"), &window), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Oil saturation"), &window), 1, 0);
    grid->addWidget(edt2, 1, 1);
    auto* lonely = new TNumberBox(&window);
    lonely->setObjectName(QStringLiteral("edt3"));
    lonely->setAccessibleName(QStringLiteral("Skin"));
    outer->addWidget(lonely);
    EXPECT_EQ(edit1->FieldName(), QStringLiteral("Drainage radius"));
    EXPECT_EQ(edt1->FieldName(), QStringLiteral("静压"));
    EXPECT_EQ(edt2->FieldName(), QStringLiteral("Oil saturation"));
    EXPECT_EQ(lonely->FieldName(), QStringLiteral("Skin"));
}

// A field of a quantity takes its physics' range (internal units) and refuses
// an absurd value where it is typed, saying the field and the range.
TEST(NumberBox, AFieldOfAQuantityRefusesAValueBeyondItsRangeNamingTheRange) {
    test::TestApplication();
    const std::pair<const char*, bool> typed[] = {
        {"99999999999999999999999", false},
        {"500.5", false},
        {"-0.1", false},
        {"500", true},
        {"0", true},
        {"-0", true},
        {"25.3", true},
    };
    for (const auto& [text, taken] : typed) {
        SCOPED_TRACE(text);
        QWidget form;
        auto* layout = new QFormLayout(&form);
        auto* box = new TNumberBox(&form);
        box->SetQuantity(TQuantity::Pressure);
        layout->addRow(QStringLiteral("Average reservoir pressure:"), box);
        box->setValue(30);
        form.show();
        box->setFocus();
        box->Edit()->selectAll();
        QTest::keyClicks(box->Edit(), QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        // The refusal is said at the field, in no message box.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        const QString shown = box->property("tavixRefusal").toString();
        EXPECT_EQ(box->toolTip(), shown);
        if (taken) {
            EXPECT_EQ(box->value(), TNumberBox::ReadNumber(QString::fromLatin1(text)).value());
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        } else {
            EXPECT_EQ(box->value(), 30);
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Average reservoir pressure")))
                << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("0 to 500 MPa")) ||
                        shown.contains(QStringLiteral("0 至 500 MPa")))
                << shown.toStdString();
        }
    }
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// A field of a quantity with a unit: it shows and takes the unit system's unit,
// the form reads the internal value, a refusal names the range and the value
// kept in the unit shown, and a switch of the unit keeps the internal value.
TEST(NumberBox, AFieldWithAUnitTakesFieldValuesAndRefusesInTheUnitShown) {
    test::TestApplication();
    TNumberBox::ShowRefusals = false;
    const TParamUnitRecord psi{"psi", 145.0377, 0};
    QWidget form;
    auto* layout = new QFormLayout(&form);
    auto* box = new TNumberBox(&form);
    layout->addRow(QStringLiteral("Reservoir pressure:"), box);
    box->SetUnit(psi);
    box->SetInternalRange(0, 200); // MPa
    box->SetInternalValue(25);
    EXPECT_NEAR(box->value(), 3625.9425, 1e-9);
    EXPECT_DOUBLE_EQ(box->maximum(), 29007.54);
    form.show();
    const auto type = [&](const char* text) {
        box->setFocus();
        box->Edit()->selectAll();
        QTest::keyClicks(box->Edit(), QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
    };
    type("3626");
    EXPECT_NEAR(box->InternalValue(), 3626 / 145.0377, 1e-12);
    // 30000 psi is above 200 MPa: refused, the old value kept; the message
    // names the range and the value in psi.
    QSignalSpy refused(box, &TNumberBox::Refused);
    box->setFocus();
    box->Edit()->selectAll();
    QTest::keyClicks(box->Edit(), QStringLiteral("30000"));
    const std::string message = box->RefusalText(QStringLiteral("30000"), "english");
    EXPECT_NE(message.find("0 to 29007.54 psi"), std::string::npos) << message;
    EXPECT_NE(message.find("3626 psi"), std::string::npos) << message;
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(refused.count(), 1);
    EXPECT_NEAR(box->InternalValue(), 3626 / 145.0377, 1e-12);
    // A stored value whose conversion carries the factor's noise shows the
    // digits the unit file's factor holds, and stays exact underneath.
    const TParamUnitRecord ft{"ft", 3.28084, 0};
    auto* radius = new TNumberBox(&form);
    radius->SetUnit(ft);
    const double stored = 0.290000000928 / 3.28084;
    radius->SetInternalValue(stored);
    EXPECT_EQ(radius->Edit()->text(), QStringLiteral("0.29"));
    EXPECT_DOUBLE_EQ(radius->InternalValue(), stored);
    // Back to the internal unit: the same stored value, shown as MPa.
    box->SetUnit({"MPa", 1, 0});
    EXPECT_NEAR(box->value(), 3626 / 145.0377, 1e-12);
    EXPECT_DOUBLE_EQ(box->maximum(), 200);
    TNumberBox::ShowRefusals = true;
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// Absurd values typed into the number fields of a form, each followed at once
// by Tab and more typing: each is refused at its field (red, its tool tip
// naming the field, the value, the range and the unit) without a message box,
// so every key typed next reaches the next field; the field keeps its value,
// and nothing else of the form changes.
TEST(NumberBox, ARefusalSaysItselfAtTheFieldAndTheKeysTypedNextAreKept) {
    test::TestApplication();
    struct TCase {
        const char* Caption;
        TQuantity Quantity;
        double Old;
        const char* Typed;
        const char* Range; // as the English refusal says it
    };
    const TCase cases[] = {
        {"Porosity", TQuantity::Fraction, 0.2, "1.5", "0 to 1"},
        {"Thickness", TQuantity::Length, 10, "-5", "0 to 100000 m"},
        {"Rate", TQuantity::Rate, 50, "1e15", "-100000000 to 100000000 m3/d"},
        {"Time", TQuantity::Time, 24, "1e30", "0 to 1000000 h"},
        {"Pressure", TQuantity::Pressure, 25, "NaN", "MPa"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        QWidget form;
        auto* layout = new QFormLayout(&form);
        auto* field = new TNumberBox(&form);
        auto* next = new TNumberBox(&form);
        field->SetQuantity(c.Quantity);
        next->SetQuantity(TQuantity::Length);
        field->setToolTip(QStringLiteral("the form's own hint"));
        layout->addRow(QString::fromLatin1(c.Caption) + QStringLiteral(":"), field);
        layout->addRow(QStringLiteral("Next:"), next);
        field->setValue(c.Old);
        next->setValue(10);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        field->setFocus();
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), QString::fromLatin1(c.Typed));
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no box takes the keys";
        ASSERT_TRUE(next->hasFocus());
        next->Edit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(next->value(), 12) << "the keys after the refusal reached the next field";
        EXPECT_EQ(field->value(), c.Old);
        EXPECT_TRUE(field->IsRefused());
        const QString said = field->toolTip();
        EXPECT_EQ(said,
                  ToQString(field->RefusalText(QString::fromLatin1(c.Typed), ActiveLanguage())));
        // The refusal in both languages: the field, the value, the range, the unit.
        for (const char* language : {"english", "chinese"}) {
            const std::string text = field->RefusalText(QString::fromLatin1(c.Typed), language);
            EXPECT_EQ(text.rfind(c.Caption, 0), 0u) << text;
            EXPECT_NE(text.find(c.Typed), std::string::npos) << text;
            if (std::string(language) == "english") {
                EXPECT_NE(text.find(c.Range), std::string::npos) << text;
            }
        }
        // A value taken clears the mark and gives the form's hint back.
        field->SetInternalValue(c.Old);
        EXPECT_FALSE(field->IsRefused());
        EXPECT_EQ(field->toolTip(), QStringLiteral("the form's own hint"));
    }
}

} // namespace
} // namespace tavix
