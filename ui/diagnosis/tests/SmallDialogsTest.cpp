// The new-data question and the oil saturation dialog; the saturation goes into
// the base data of a real demonstration document.

#include "SeriesManagerTestSupport.h"

#include "tavix/core/MessageText.h"
#include "tavix/ui/diagnosis/SmallDialogs.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace tavix {
namespace {

// The question's test needs no document, while the saturation test opens the buildup and reads
// each dialog's effect back from the document's own parameter.
class SmallDialogs : public test::TSeriesManagerTest {};

// The question keeps the model and its fitted values unless the user chooses
// otherwise, says what a choice loses, and is declined by Cancel, Escape and its
// close button.
TEST_F(SmallDialogs, NewDataQuestionKeepsByDefaultAndCanBeDeclined) {
    {
        TfrmBaseDataChange dialog;
        dialog.show();
        EXPECT_TRUE(dialog.chkKeepSimValue->isChecked());
        EXPECT_TRUE(dialog.rbNewModel->isChecked());
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(dialog.lblLoss->text().contains(
            QString::fromStdString(GetMessageText("message5905", "chinese"))));
        dialog.btnOK->click();
        // The dialog is shown with show() and not exec(), so the outcome is read from result()
        // after the click.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.KeepResults());
        EXPECT_FALSE(dialog.DropPeriod());
    }
    const std::vector<std::function<void(TfrmBaseDataChange&)>> declines = {
        [](TfrmBaseDataChange& d) { d.btnCancel->click(); },
        [](TfrmBaseDataChange& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TfrmBaseDataChange& d) { d.close(); },
    };
    for (size_t i = 0; i < declines.size(); ++i) {
        TfrmBaseDataChange dialog;
        dialog.show();
        // The choice that loses most is set first, so a decline has something to discard. A new
        // QDialog's result() already equals Rejected, so it is the visibility check that proves
        // the dialog was really closed.
        dialog.rbDelModel->setChecked(true);
        declines[i](dialog);
        EXPECT_FALSE(dialog.isVisible()) << i;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << i;
    }
    // The first two flags are what the user sets, the next two what the dialog must report, and
    // the last the messages its label must contain.
    struct Case {
        bool keep, remove;
        bool keepResults, dropPeriod;
        std::vector<const char*> said;
    };
    // The two choices are independent: with keep and remove both true the results are kept and the
    // period still dropped, so only message5904 is required. The fourth combination, keep without
    // remove, is the default checked above.
    for (const Case& c : {Case{false, true, false, true, {"message5903", "message5904"}},
                          Case{true, true, true, true, {"message5904"}},
                          Case{false, false, false, false, {"message5903"}}}) {
        TfrmBaseDataChange dialog;
        dialog.show();
        dialog.chkKeepSimValue->setChecked(c.keep);
        (c.remove ? dialog.rbDelModel : dialog.rbNewModel)->setChecked(true);
        for (const char* key : c.said) {
            EXPECT_TRUE(dialog.lblLoss->text().contains(
                QString::fromStdString(GetMessageText(key, "chinese"))))
                << key;
        }
        // The default's text must give way as soon as either choice loses something.
        EXPECT_FALSE(dialog.lblLoss->text().contains(
            QString::fromStdString(GetMessageText("message5905", "chinese"))));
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
    // Both bounds themselves, then a value beyond each.
    for (const double value : {0.0, 1.0, -0.2, 1.5}) {
        TSo_Param_Frm dialog(&Document());
        std::vector<std::string> messages;
        dialog.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
        dialog.cxcrncydtOil_StaturEdt->setValue(value);
        dialog.btn1->click();
        // Comparing the whole list also proves that the refusal is said just once per click.
        EXPECT_EQ(messages, std::vector<std::string>{GetMessageText("message287", "chinese")})
            << value;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << value;
        EXPECT_EQ(so->Value, before) << value;
    }
    // The edit must hold six decimals: rounded to five, 0.000001 would become 0 and 0.999999 would
    // become 1, and both would be refused.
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
    // 0.5 would be accepted by the other button, so only the cancel can keep it out; the value
    // left is the loop's last, 0.999999.
    dialog.cxcrncydtOil_StaturEdt->setValue(0.5);
    dialog.btn2->click();
    EXPECT_DOUBLE_EQ(so->Value, 0.999999);
}

} // namespace
} // namespace tavix
