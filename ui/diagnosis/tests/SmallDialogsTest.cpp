// The new-data question and the oil saturation dialog; the saturation goes into
// the base data of a real demonstration document.

#include "SeriesManagerTestSupport.h"

#include "tavix/core/MessageText.h"
#include "tavix/ui/diagnosis/SmallDialogs.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>

namespace tavix {
namespace {

class SmallDialogs : public test::TSeriesManagerTest {};

TEST_F(SmallDialogs, NewDataQuestionAnswersOnlyWithOk) {
    struct Case {
        bool keep, regenerate;
        bool keepResults, dropPeriod;
    };
    for (const Case c : {Case{false, false, false, true}, Case{true, true, true, false}}) {
        TfrmBaseDataChange dialog;
        dialog.show();
        // Escape and closing leave the question open.
        dialog.reject();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        dialog.chkKeepSimValue->setChecked(c.keep);
        (c.regenerate ? dialog.rbNewModel : dialog.rbDelModel)->setChecked(true);
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.KeepResults(), c.keepResults);
        EXPECT_EQ(dialog.DropPeriod(), c.dropPeriod);
    }
}

TEST_F(SmallDialogs, OilSaturationTakenOnlyStrictlyBetweenZeroAndOne) {
    OpenBuildupWithModel();
    TParam* so = Document().BaseData.BaseParams.FindByCode("2.5");
    ASSERT_NE(so, nullptr);
    const double before = so->Value;
    for (const double value : {0.0, 1.0, -0.2, 1.5}) {
        TSo_Param_Frm dialog(&Document());
        std::vector<std::string> messages;
        dialog.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
        dialog.cxcrncydtOil_StaturEdt->setValue(value);
        dialog.btn1->click();
        EXPECT_EQ(messages, std::vector<std::string>{GetMessageText("message287", "chinese")})
            << value;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << value;
        EXPECT_EQ(so->Value, before) << value;
    }
    for (const double value : {0.000001, 0.999999}) {
        TSo_Param_Frm dialog(&Document());
        dialog.ShowMessage = [](const std::string& text) { ADD_FAILURE() << text; };
        dialog.cxcrncydtOil_StaturEdt->setValue(value);
        dialog.btn1->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << value;
        EXPECT_DOUBLE_EQ(so->Value, value);
    }
    // Cancel changes nothing.
    TSo_Param_Frm dialog(&Document());
    dialog.cxcrncydtOil_StaturEdt->setValue(0.5);
    dialog.btn2->click();
    EXPECT_DOUBLE_EQ(so->Value, 0.999999);
}

} // namespace
} // namespace tavix
