// The well-data dialogs as windows, on real documents (tools/demo-document) with
// the fake runner: the basic well form keeps what its dependent dialogs return
// until "确定" and leaves the document as it was on "取消"; the relative
// permeability dialog computes its curves off the window's thread and its
// three-phase table only on "确定"; the table dialog's limits; the shape picker's
// pictures; a stored text that cannot be read gives a notice; every text of the
// forms is in both languages.

#include "FluidTestSupport.h"

#include "tavix/core/IniFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Param.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/charts/ChartWindows.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/welldata/CurveChart.h"
#include "tavix/ui/welldata/FluidPropertyFrm.h"
#include "tavix/ui/welldata/GasFrms.h"
#include "tavix/ui/welldata/LayerFrm.h"
#include "tavix/ui/welldata/NeighbourWellFrms.h"
#include "tavix/ui/welldata/RelPermFrms.h"
#include "tavix/ui/welldata/RockSetupFrms.h"
#include "tavix/ui/welldata/ShapePickerFrm.h"
#include "tavix/ui/welldata/WellInfoFrm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tavix {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A demo document in a temporary folder with its session open. Folder is declared before Session
// and so outlives it, and the destructor closes the session while both still exist.
struct TDoc {
    explicit TDoc(TDemoFluid fluid = TDemoFluid::Oil, bool neighbours = false) {
        TestApplication();
        // Language and unit system are set before any form is built. The tests compare Chinese
        // captions and metric values, and those that need another language or system switch the
        // form itself.
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder / "well.tavix",
                          {.Fluid = fluid, .NeighbourWells = neighbours});
        // The tests read IsModified as a record of what a dialog did to the document, so the flag
        // must start cleared.
        Session.SetModified(false);
    }
    ~TDoc() { Session.Close(); }
    // The reference leads into the data of the open document. After the session is closed and
    // opened again it has to be fetched anew.
    TBaseDataManager& Base() { return Session.DataManager()->BaseData; }
    TTempDir Folder;
    TDocumentSession Session;
};

// The first form takes results from its dependent dialogs and is rejected; the second takes the
// same results, is refused once for a bad radius and is then accepted. The document is compared
// after each step.
TEST(WellInfoFrm, DependentDialogsAreKeptUntilOkAndCancelChangesNothing) {
    TDoc doc(TDemoFluid::Condensate);
    doc.Base().MultiphaseSettings.TXSQXJson = "stored";
    const TBaseDataManager& base = doc.Base();
    // These are copies. base refers to the live document, so comparing it with itself later would
    // prove nothing.
    const MultiphaseFlowDataRecord settingsBefore = base.MultiphaseSettings;
    const std::vector<double> before = [&] {
        std::vector<double> v;
        for (int i = 0; i < base.BaseParams.Count(); ++i) {
            v.push_back(base.BaseParams[i].Value);
        }
        return v;
    }();
    std::vector<std::string> shown;
    int relPermKind = -1;
    std::string relPermText;
    // The hooks take the place of the message boxes and dependent dialogs, so the clicks run
    // through without a window waiting for a user. What they capture is declared before the forms
    // and outlives them.
    const auto makeForm = [&] {
        auto form = std::make_unique<TBaseDataInfoInputFrm>(doc.Session, nullptr, nullptr);
        form->ShowMessage = [&](const std::string& key, const std::string& text) {
            shown.push_back(key + text);
        };
        form->Ask = [](const std::string&) { return false; };
        // A filled optional stands for a dialog that was confirmed with this text; an empty one,
        // as in the stress test, stands for no result.
        form->RunRelPerm = [&](int kind, const std::string& text) {
            relPermKind = kind;
            relPermText = text;
            return std::optional<std::string>("new relperm");
        };
        // The first number goes to the shape factor field and, on "确定", to parameter 2.11; the
        // second goes to 2.12.
        form->RunShapePicker = [] { return std::optional(std::pair(21.8369, 0.3)); };
        return form;
    };
    {
        auto form = makeForm();
        // The lists of the language and the document's choices.
        EXPECT_EQ(form->LiquidTypeCbx->count(), 10);
        // The list index is the fluid kind itself: the condensate document has LiquidType 8, and
        // entry 8 is selected.
        EXPECT_EQ(form->LiquidTypeCbx->currentIndex(), 8);
        EXPECT_EQ(form->WellNameEdt->text().toStdString(), "Demo-1");
        EXPECT_TRUE(form->BitBtn4->isEnabled());
        // The dialog must be given the fluid picked in the form and the text stored in the
        // document.
        form->BitBtn4->click();
        EXPECT_EQ(relPermKind, 8);
        EXPECT_EQ(relPermText, "stored");
        form->findChild<QPushButton*>("ShapeBtn")->click();
        EXPECT_DOUBLE_EQ(form->FactorEdt->value(), 21.8369);
        // A fluid pick: kind 4 enables relative permeability, not adsorption.
        form->PickFluid(4);
        EXPECT_FALSE(form->BitBtn3->isEnabled());
        EXPECT_EQ(form->MethodCbx->currentIndex(), 1);
        form->reject();
    }
    // The form now holds a new relative permeability text, a new shape factor and another fluid.
    // None of them may have reached the document.
    EXPECT_EQ(base.MultiphaseSettings, settingsBefore);
    EXPECT_EQ(base.WellBaseInfo.LiquidType, 8);
    EXPECT_FALSE(doc.Session.IsModified());
    // The comparison is exact, so even a value written back after a rounding conversion would be
    // noticed.
    for (int i = 0; i < base.BaseParams.Count(); ++i) {
        ASSERT_EQ(base.BaseParams[i].Value, before[static_cast<size_t>(i)]) << i;
    }

    // "确定": a refused field names its caption; then the dialogs' results are written.
    auto form = makeForm();
    // The dependent dialogs are run before the radius is spoiled, so their results also have to
    // survive the refused "确定".
    form->BitBtn4->click();
    form->findChild<QPushButton*>("ShapeBtn")->click();
    // (A radius beyond 10 m is refused at the field itself, by its range.)
    form->RadiusEdt->setValue(0.005);
    form->findChild<QPushButton*>("Button1")->click();
    ASSERT_EQ(shown.size(), 1u);
    // 0.005 lies below the lower limit of 0.01, and the notice gives the limits together with the
    // field's caption.
    EXPECT_EQ(shown[0], "0.01 < 井半径(rw) < 10");
    EXPECT_FALSE(doc.Session.IsModified());
    // The click puts 0.1 into the field, which is inside the limits, so the next "确定" goes
    // through.
    form->RadiusChbox->click();
    EXPECT_DOUBLE_EQ(form->RadiusEdt->value(), 0.1);
    form->findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The results of both dialogs reach the document only with this accepted confirmation.
    EXPECT_EQ(base.MultiphaseSettings.TXSQXJson, "new relperm");
    EXPECT_DOUBLE_EQ(base.BaseParams.FindByCode("2.11")->Value, 21.8369);
    EXPECT_DOUBLE_EQ(base.BaseParams.FindByCode("2.12")->Value, 0.3);
    EXPECT_TRUE(doc.Session.IsModified());
}

TEST(WellInfoFrm, NeighbourWellsOfTheMultiWellPanelAreKeptUntilOk) {
    TDoc doc(TDemoFluid::Oil, true);
    // A copy, so that it still shows the old wells after the second form has stored the edited
    // ones.
    const TaryOn_WellInfo stored = doc.Base().OnWellInfo;
    const TaryOn_WellInfo edited = {{"Well1", "1", "2", "3", "4"}};
    TaryOn_WellInfo productionWells;
    const auto makeForm = [&] {
        auto form = std::make_unique<TBaseDataInfoInputFrm>(doc.Session, nullptr, nullptr);
        // Each new form must hand over the stored wells. This holds for the second form as well,
        // because the first one is rejected.
        form->RunNeighbourWells = [&](const TaryOn_WellInfo& wells) {
            EXPECT_EQ(wells, stored);
            return std::optional(edited);
        };
        // The result is an optional that holds an empty list. It means a confirmed dialog without
        // any points, which has to replace the stored points and not count as a cancel.
        form->RunNeighbourProduction = [&](const TaryOn_WellInfo& wells,
                                           const TaryLJ_ProduceInfo&) {
            productionWells = wells;
            return std::optional(TaryLJ_ProduceInfo{});
        };
        return form;
    };
    auto form = makeForm();
    // The panel is hidden as designed; its buttons still work.
    EXPECT_TRUE(form->findChild<QWidget*>("MultiWellPnl")->isHidden());
    // QPushButton::click works on a hidden button as long as it is enabled, so the panel need not
    // be shown.
    form->findChild<QPushButton*>("LWellBaseInfoBtn")->click();
    form->findChild<QPushButton*>("LWellProduceInfoBtn")->click();
    // The production dialog lists the wells as edited, not as stored.
    EXPECT_EQ(productionWells, edited);
    form->reject();
    EXPECT_EQ(doc.Base().OnWellInfo, stored);
    // The five stored points are still there although the production dialog returned an empty
    // list.
    EXPECT_EQ(doc.Base().LJProduceInfo.size(), 5u);
    EXPECT_FALSE(doc.Session.IsModified());

    form = makeForm();
    form->findChild<QPushButton*>("LWellBaseInfoBtn")->click();
    form->findChild<QPushButton*>("LWellProduceInfoBtn")->click();
    form->findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(doc.Base().OnWellInfo, edited);
    // On "确定" the same empty list does replace the five points.
    EXPECT_TRUE(doc.Base().LJProduceInfo.empty());
    EXPECT_TRUE(doc.Session.IsModified());
}

TEST(WellInfoFrm, StressNeedsTheReservoirPressure) {
    TDoc doc;
    // Parameter 2.8 is the reservoir pressure; 0 counts as not given.
    doc.Base().BaseParams.FindByCode("2.8")->Value = 0;
    TBaseDataInfoInputFrm form(doc.Session, nullptr, nullptr);
    std::vector<std::string> shown;
    form.ShowMessage = [&](const std::string& key, const std::string&) { shown.push_back(key); };
    bool opened = false;
    // The hook records that the dialog was reached and returns no result, so nothing is taken over
    // from it.
    form.RunStress = [&](double, const std::string&) {
        opened = true;
        return std::optional<std::string>();
    };
    form.BitBtn2->click();
    EXPECT_FALSE(opened);
    EXPECT_EQ(shown, std::vector<std::string>{"message3700"});
    // The value is changed in the document while the form is open, and the next click succeeds.
    // The form must therefore read the pressure at the click and not keep the one it was built
    // with.
    doc.Base().BaseParams.FindByCode("2.8")->Value = 30;
    form.BitBtn2->click();
    EXPECT_TRUE(opened);
}

TEST(RelPermFrm, CurvesOffTheWindowThreadAndTheTableOnlyOnOk) {
    TestApplication();
    TFakePvt pvt;
    // A request with both saturations belongs to the three-phase table and has to be recognised
    // first, since the branch below would treat it as a two-phase request at its Sw.
    pvt.Runner.SetHandler([](const TJson& request) -> std::optional<TPythonReply> {
        const TJson& p = request["par"]["BasicPar"];
        if (p.contains("Sw") && p.contains("Sg")) {
            return TPythonReply{true, R"({"R": [0.3, 0, 0, 0, 0]})", {}};
        }
        // Takes Sw if present, otherwise Sg. The answer is two straight lines, s and 1 - s, so a
        // value at a given saturation is known in advance: at s = 1 the first curve gives 1.
        const double s = p.value("Sw", p.value("Sg", 0.0));
        return TPythonReply{true, TJson{{"R", {s, 1 - s}}}.dump(), {}};
    });
    TfmXSQXSetup dialog(&pvt.Dm, nullptr);
    dialog.SetFluidKind(0);
    dialog.SetSettingsJson("");
    // The curves are calculated on a worker. Without this wait the checks could run before the
    // results have arrived.
    dialog.WaitIdle();
    EXPECT_TRUE(dialog.Pages()->isTabVisible(0));
    EXPECT_FALSE(dialog.Pages()->isTabVisible(1));
    EXPECT_TRUE(dialog.Pages()->isTabVisible(2));
    EXPECT_FALSE(dialog.Ternary()->isHidden());
    // No three-phase request before "确定".
    const auto threePhase = [&] {
        // Counts the requests by their id, so two-phase requests do not disturb the result.
        const std::vector<std::string> ids = pvt.Ids();
        return std::count(ids.begin(), ids.end(), "Rock_PVT.RP_OilGasWater");
    };
    EXPECT_EQ(threePhase(), 0);
    EXPECT_EQ(dialog.Chart(TRelPermPair::OilWater)->CurveCount(), 3);

    // A burst of edits makes one calculation.
    const std::size_t before = pvt.Runner.RequestCount();
    // The three edits follow each other without a wait, so they should be gathered into one
    // calculation with the last value, 0.13.
    for (double v : {0.11, 0.12, 0.13}) {
        dialog.Edit(TRelPermPair::OilWater, 2)->setValue(v);
    }
    dialog.WaitIdle();
    // 46 is 2 times 23, where 23 is the number of saturations in the grid. Three separate
    // calculations would have made 138 requests.
    EXPECT_EQ(pvt.Runner.RequestCount() - before, 46u);

    dialog.Confirm();
    dialog.WaitIdle();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The table asks once for each pair of saturations, 23 times 23 = 529. The total leaves no
    // room for a second run of the two-phase curves.
    EXPECT_EQ(pvt.Runner.RequestCount() - before, 46u + 529u);
    EXPECT_EQ(threePhase(), 529);
    const TJson json = TJson::parse(dialog.SettingsJson());
    // The last edit of the burst is the one that gets stored.
    EXPECT_EQ(json["OilWater"]["KrowMax"], 0.13);
    EXPECT_EQ(json["OilGasWater"].size(), 23u);
    // The fake gives 0.3 as the first of five numbers for each pair, so this number is the one the
    // table keeps.
    EXPECT_EQ(json["OilGasWater"][4][7], 0.3);
    // Index 22 is the last of the 23 grid points, with saturation 1, where the fake's first curve
    // is 1.
    EXPECT_NEAR(json["OilGas"]["DATA1"][22].get<double>(), 1.0, 1e-12);
}

TEST(RelPermFrm, AFailedRequestClearsTheCurveAndKeepsTheDialogOpen) {
    TestApplication();
    TFakePvt pvt;
    // Each request fails, as it would if the Python module raised an error, so neither the first
    // calculation nor the one on "确定" can succeed.
    pvt.Runner.SetHandler([](const TJson&) -> std::optional<TPythonReply> {
        return TPythonReply{false, {}, "the module raised an error"};
    });
    TfmXSQXSetup dialog(&pvt.Dm, nullptr);
    std::vector<TFormMessage> shown;
    dialog.ShowMessage = [&](const TFormMessage& m) { shown.push_back(m); };
    dialog.SetFluidKind(4);
    // The text is cut off and cannot be parsed. The dialog must mark it as refused and still go on
    // to calculate.
    dialog.SetSettingsJson("{broken");
    dialog.WaitIdle();
    EXPECT_TRUE(dialog.SettingsRefused());
    // The notice about the unreadable text must be there once the dialog is shown, and exactly
    // once.
    dialog.show();
    EXPECT_EQ(Keys(shown), std::vector<std::string>{SettingsRefusedMessage});
    // The failure leaves an empty chart with a status text in place of curves.
    EXPECT_EQ(dialog.Chart(TRelPermPair::OilWater)->CurveCount(), 0);
    EXPECT_FALSE(dialog.Chart(TRelPermPair::OilWater)->Status().isEmpty());
    dialog.Confirm();
    dialog.WaitIdle();
    // The failed confirmation adds one notice of its own after the first.
    EXPECT_EQ(Keys(shown), (std::vector<std::string>{SettingsRefusedMessage, "message3708"}));
    EXPECT_TRUE(dialog.isVisible());
    // The old text is returned unchanged, broken as it is, so a failed confirmation does not
    // overwrite what was stored.
    EXPECT_EQ(dialog.SettingsJson(), "{broken");
    dialog.reject();
}

// A dialog as the program opens it from the window registry.
template <typename TForm>
std::unique_ptr<TForm> Opened(const char* className, TDoc& doc) {
    // A fresh registry is filled on each call and is gone when the call returns, so the window has
    // to live on without it.
    TWindowRegistry windows;
    RegisterWellDataWindows(windows);
    std::unique_ptr<QWidget> w =
        windows.Create(className, {nullptr, &doc.Session, nullptr, nullptr});
    auto* form = dynamic_cast<TForm*>(w.get());
    EXPECT_NE(form, nullptr) << className;
    // Ownership moves from the QWidget pointer to the typed one. The release comes first, so that
    // the two never own the same window.
    w.release();
    return std::unique_ptr<TForm>(form);
}

// Opened as the report window's data button opens it.
TEST(RelPermTableFrm, TwentyRowsValuesFromZeroToOne) {
    TDoc doc;
    auto opened = Opened<TXDSTLQXFrm>("TXDSTLQXFrm", doc);
    ASSERT_NE(opened, nullptr);
    TXDSTLQXFrm& form = *opened;
    std::vector<std::string> shown;
    form.ShowMessage = [&](const TFormMessage& m) { shown.push_back(m.Key); };
    // Confirming an empty table is refused with a notice and stores nothing.
    form.findChild<QPushButton*>("OkBtn")->click();
    EXPECT_EQ(shown, std::vector<std::string>{"message447"});
    // The 21st call goes past the limit: the table stays at 20 rows and message361 appears.
    for (int i = 0; i < 21; ++i) {
        form.AddRow();
    }
    EXPECT_EQ(form.Table()->rowCount(), 20);
    EXPECT_EQ(shown.back(), "message361");
    form.Table()->item(0, 1)->setText("1");
    // 1 in the neighbouring cell is accepted, while a value just above it is refused at once and
    // the cell is set to "0". The small excess shows that the check is not softened by rounding.
    form.Table()->item(0, 2)->setText("1.0000000001");
    EXPECT_EQ(shown.back(), "message362");
    EXPECT_EQ(form.Table()->item(0, 2)->text().toStdString(), "0");
    // The lower end is treated the same way: a negative entry becomes "0".
    form.Table()->item(1, 0)->setText("-0.1");
    EXPECT_EQ(form.Table()->item(1, 0)->text().toStdString(), "0");
    form.findChild<QPushButton*>("OkBtn")->click();
    ASSERT_EQ(doc.Base().OilAndWater.size(), 20u);
    // The values are stored as text. The record shows the accepted "1" beside the refused cell
    // that was set back to "0".
    EXPECT_EQ(doc.Base().OilAndWater[0], (TOilAndWaterRecord{"0", "1", "0"}));
    EXPECT_TRUE(doc.Session.IsModified());
}

TEST(RockFrms, SettingsTextsAndCurves) {
    TestApplication();
    TfmYLMGSetup stress(30);
    // "[1]" is valid JSON but not an object, so it has to be refused just like text that cannot be
    // parsed.
    stress.SetSettingsJson("[1]");
    EXPECT_TRUE(stress.SettingsRefused());
    stress.GammaEdit()->setValue(0.01);
    // No WaitIdle follows, unlike for the adsorption dialog below: the result is read directly
    // after Confirm.
    stress.Confirm();
    const TJson json = TJson::parse(stress.SettingsJson());
    // The expected value is exp(-gamma (30 - P)) at the first grid pressure of 0.2 MPa: exp(-0.01
    // * 29.8) = exp(-0.298) = 0.7423013.
    EXPECT_NEAR(json["k_kinitial"][0].get<double>(), 0.7423013, 1e-7);
    EXPECT_EQ(json["k_kinitial"].size(), 150u);

    TFakePvt pvt;
    TfmXFXXSetup adsorption(&pvt.Dm, nullptr);
    adsorption.SetSettingsJson("");
    adsorption.Confirm();
    // The adsorption curve comes from a worker, so the dialog's result is settled only after this
    // wait.
    adsorption.WaitIdle();
    EXPECT_EQ(adsorption.result(), QDialog::Accepted);
    const TJson ad = TJson::parse(adsorption.SettingsJson());
    EXPECT_EQ(ad["VL"], 6.0);
    EXPECT_EQ(ad["V"].size(), 150u);
    EXPECT_EQ(adsorption.Chart()->CurveCount(), 1);
}

// The program's bridge is the one road to Python while it lives: a dialog
// built without a bridge of its own sends its requests through it, and opening
// and closing any of them leaves it the instance, its requests still answered.
TEST(WellDataFrms, AWindowWithoutABridgeBorrowsTheProgramsAndLeavesItWorking) {
    TDoc doc(TDemoFluid::Gas);
    TFakePvt program;
    // Creating the fake must have made its bridge the program's instance. Without that the windows
    // below would have nothing to borrow.
    ASSERT_EQ(TdmModel::Instance(), &program.Dm);
    struct TCase {
        const char* Name;
        std::function<void()> OpenAndClose;
        bool Requests; // whether the window itself asks Python
    };
    // The windows with true ask Python and get null as their bridge. The stress dialog makes no
    // request, and the relative permeability dialog is only built and destroyed, without settings
    // that would start a calculation.
    const TCase cases[] = {
        {"stress sensitivity",
         [] {
             TfmYLMGSetup stress(30);
             stress.show();
             stress.Confirm();
         },
         false},
        {"adsorption",
         [] {
             TfmXFXXSetup adsorption(nullptr, nullptr);
             adsorption.SetSettingsJson("");
             adsorption.Confirm();
             adsorption.WaitIdle();
             EXPECT_EQ(adsorption.result(), QDialog::Accepted);
         },
         true},
        {"relative permeability", [] { TfmXSQXSetup relPerm(nullptr, nullptr); }, false},
        {"fluid properties",
         [&doc] {
             TWellInformationParamFrm form(&doc.Session, nullptr);
             form.ShowMessage = [](const TFormMessage& m) { ADD_FAILURE() << m.Key; };
             form.Box(B::Zg)->click();
             form.Calculate();
             form.WaitIdle();
             // The number is the fake's answer for Z, so it proves that the form's request went
             // through the borrowed bridge.
             EXPECT_EQ(form.State()[F::Zg], 0.912345678);
         },
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The count is taken anew for each window, since the check below adds a request of its own
        // in every round.
        const size_t before = program.Runner.RequestCount();
        c.OpenAndClose();
        // Compares two booleans: a window that should ask must have asked, and one that should not
        // must have left the count alone.
        EXPECT_EQ(program.Runner.RequestCount() > before, c.Requests);
        // A window that had replaced the instance and removed it on closing would leave a null or
        // different pointer here. ASSERT stops before that pointer is used.
        ASSERT_EQ(TdmModel::Instance(), &program.Dm);
        std::string answer;
        EXPECT_TRUE(TdmModel::Instance()->Send(
            PVTRequest("Gas_PVT.Z", {{"GasType", "DryGas"}, {"Z_method", "DAK"}}), answer));
        // The bridge must still deliver an answer, not merely exist.
        EXPECT_NE(answer.find("0.912345678"), std::string::npos) << answer;
    }
}

TEST(ShapePickerFrm, ClicksOnThePictures) {
    TestApplication();
    TSelectCaFrm picker;
    QTest::mouseClick(picker.Panel(12), Qt::LeftButton);
    // The second pick replaces the first, so panel 12 has to lose its mark.
    QTest::mouseClick(picker.Panel(3), Qt::LeftButton);
    EXPECT_EQ(picker.SelectedShape(), 3);
    EXPECT_TRUE(picker.Panel(3)->Selected());
    EXPECT_FALSE(picker.Panel(12)->Selected());
    // A click on the selected picture takes the selection back, and 0 means that no shape is
    // selected.
    QTest::mouseClick(picker.Panel(3), Qt::LeftButton);
    EXPECT_EQ(picker.SelectedShape(), 0);
    // Without a selected shape the choice still gives a shape factor, 31.62.
    EXPECT_DOUBLE_EQ(picker.Choice().CA, 31.62);
}

TEST(NeighbourWellFrms, AtMostFiveWellsNumberedAfterTheLastRowAndStoredOnlyOnOk) {
    TDoc doc;
    // Notices and questions go into the same list, so their order can be checked too. The answer
    // given here is the reply to each question.
    const auto makeForm = [&](std::vector<std::string>& asked, bool answer) {
        auto form = Opened<TLWellBaseInfoFrm>("TLWellBaseInfoFrm", doc);
        form->ShowMessage = [&asked](const TFormMessage& m) { asked.push_back(m.Key); };
        form->AskOkCancel = [&asked, answer](const std::string& key) {
            asked.push_back(key);
            return answer;
        };
        return form;
    };
    // Reads the labels from the table as shown, not from the records behind it.
    const auto names = [](const TLWellBaseInfoFrm& form) {
        std::vector<std::string> out;
        for (int r = 0; r < form.List()->rowCount(); ++r) {
            out.push_back(form.List()->item(r, 0)->text().toStdString());
        }
        return out;
    };
    std::vector<std::string> asked;
    auto form = makeForm(asked, true);
    // There is no row yet, so there is nothing to delete.
    EXPECT_FALSE(form->DeleteButton()->isEnabled());
    for (int i = 0; i < 3; ++i) {
        form->findChild<QPushButton*>("AddWellBtn")->click();
    }
    // A new well starts with "0" for its two coordinates and with empty texts after them.
    EXPECT_EQ(form->Wells()[0], (TOn_WellInfoRecord{"Well1", "0", "0", "", ""}));
    // Deleting Well2 asks first; the next well follows the last row's number.
    form->List()->setCurrentCell(1, 2);
    EXPECT_TRUE(form->DeleteButton()->isEnabled());
    form->DeleteButton()->click();
    // Two rows are left, Well1 and Well3. Counting them would give Well3 a second time; going on
    // from the last label gives Well4.
    form->findChild<QPushButton*>("AddWellBtn")->click();
    EXPECT_EQ(names(*form), (std::vector<std::string>{"Well1", "Well3", "Well4"}));
    // Three rows are present, so the first two additions fill the list to five and the third is
    // refused.
    for (int i = 0; i < 3; ++i) {
        form->findChild<QPushButton*>("AddWellBtn")->click();
    }
    EXPECT_EQ(names(*form).size(), MaxNeighbourWells);
    // message209 is the question before deleting, message207 the notice at the limit.
    EXPECT_EQ(asked, (std::vector<std::string>{"message209", "message207"}));
    // Values are kept as typed; the label is not editable.
    form->List()->item(0, 3)->setText("-50");
    form->List()->item(0, 1)->setText("120.5");
    // The production points refer to their wells by this label, so typing over it would break the
    // link.
    EXPECT_FALSE(form->List()->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(form->Wells()[0], (TOn_WellInfoRecord{"Well1", "120.5", "0", "-50", ""}));

    // "取消" leaves the document as it was.
    form->findChild<QPushButton*>("CancelBtn")->click();
    EXPECT_TRUE(doc.Base().OnWellInfo.empty());
    EXPECT_FALSE(doc.Session.IsModified());

    // A refused question deletes nothing; "确定" stores the rows in list order.
    std::vector<std::string> asked2;
    // The new form answers each question with no, so the deletion below must have no effect.
    form = makeForm(asked2, false);
    form->AddWell();
    form->AddWell();
    form->List()->item(1, 4)->setText("72");
    form->List()->setCurrentCell(0, 0);
    form->DeleteWell();
    EXPECT_EQ(form->Wells().size(), 2u);
    form->findChild<QPushButton*>("OkBtn")->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(doc.Base().OnWellInfo,
              (TaryOn_WellInfo{{"Well1", "0", "0", "", ""}, {"Well2", "0", "0", "", "72"}}));
    EXPECT_TRUE(doc.Session.IsModified());
    // Saved in the document file and shown again.
    doc.Session.Save();
    // Closing and reopening drops the data in memory, so what the next form shows has been read
    // from the file.
    doc.Session.Close();
    doc.Session.Open(doc.Folder / "well.tavix");
    form = makeForm(asked2, false);
    EXPECT_EQ(names(*form), (std::vector<std::string>{"Well1", "Well2"}));
    EXPECT_EQ(form->List()->item(1, 4)->text().toStdString(), "72");
}

TEST(NeighbourWellFrms, TheMapDrawsTheRowsShownBySignOfTheRate) {
    TDoc doc(TDemoFluid::Oil, true);
    TLWellBaseInfoFrm list(doc.Base().OnWellInfo);
    // The demo document has three wells, so the added one is row 3, which is what the map must
    // receive beyond the stored ones.
    list.AddWell();
    list.List()->item(3, 1)->setText("-40");
    // Column 3 is the rate. At 0 the well is neither producer nor injector and must be missing
    // from both series.
    list.List()->item(3, 3)->setText("0");
    TaryOn_WellInfo mapped;
    list.ShowMap = [&](const TaryOn_WellInfo& wells) { mapped = wells; };
    list.findChild<QPushButton*>("btn1")->click();
    // The rows of the list, not the stored ones.
    ASSERT_EQ(mapped.size(), 4u);
    EXPECT_EQ(mapped[3].X_Pos, "-40");
    EXPECT_EQ(doc.Base().OnWellInfo.size(), 3u);

    // Producers (with the tested well at the origin) and injectors; a rate of 0
    // is not drawn; a row that is not a number ends the drawing with a notice.
    mapped.push_back({"Well5", "10", "10", "", ""});
    // This row is valid and would be a producer at (20, 20). It stands after the unreadable Well5,
    // and its absence from the points shows that the drawing ended there.
    mapped.push_back({"Well6", "20", "20", "15", ""});
    TYzljUnitfrm1 map(mapped);
    std::vector<TFormMessage> shown;
    map.ShowMessage = [&](const TFormMessage& m) { shown.push_back(m); };
    // Copies a series into plain pairs so that it can be compared as a whole.
    const auto points = [](QCPGraph* g) {
        std::vector<std::pair<double, double>> out;
        for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) {
            out.push_back({it->key, it->value});
        }
        return out;
    };
    using Points = std::vector<std::pair<double, double>>;
    // (The chart keeps a series' points in the order of X.)
    EXPECT_EQ(points(map.Producers()), (Points{{0, 0}, {180, -610}, {350, 420}}));
    // The well with the negative rate is the only injector.
    EXPECT_EQ(points(map.Injectors()), (Points{{-520, 260}}));
    EXPECT_EQ(map.Injectors()->scatterStyle().shape(), QCPScatterStyle::ssTriangleInverted);
    // Both ranges are symmetric, which keeps the tested well in the centre, and wide enough for
    // the drawn points: the largest distances are 520 in X and 610 in Y.
    EXPECT_EQ(map.Chart()->xAxis->range(), QCPRange(-800, 800));
    EXPECT_EQ(map.Chart()->yAxis->range(), QCPRange(-1000, 1000));
    map.show();
    // The notice names the well whose row could not be read, and the map stays open with the
    // points drawn before it.
    EXPECT_EQ(shown, (std::vector<TFormMessage>{{"message3709", "Well5", TFormBox::Plain}}));
    EXPECT_TRUE(map.isVisible());
    map.ApplyLanguage("english");
    EXPECT_EQ(map.Producers()->name().toStdString(), "Producer");
    map.reject();
}

TEST(NeighbourWellFrms, ProductionPointsPerWellRenumberedAndStoredOnlyOnOk) {
    TDoc doc(TDemoFluid::Oil, true);
    // Points of a well that is no longer listed.
    doc.Base().LJProduceInfo.push_back({"Gone", "4_1", "1", "2", "3"});
    // The copy includes the point of the unlisted well, so the comparison after the cancel covers
    // that one as well.
    const TaryLJ_ProduceInfo stored = doc.Base().LJProduceInfo;
    const auto makeForm = [&] {
        auto form = Opened<TLWellProduceInfoFrm>("TLWellProduceInfoFrm", doc);
        // Only the question message399 is answered with yes. Any other question would be declined,
        // and the expected result would not come about.
        form->AskOkCancel = [](const std::string& key) { return key == "message399"; };
        return form;
    };
    auto form = makeForm();
    QTreeWidget* tree = form->List();
    // Three wells are listed; "Gone" gets no branch of its own.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(2)->child(1)->text(0).toStdString(), "3_2");
    EXPECT_FALSE(tree->topLevelItem(0)->flags() & Qt::ItemIsEditable);

    // "添加" under a well only; the new point is numbered after the others.
    form->Focus(2, 0);
    // The focus is on a point and not on a well, so nothing is added and the well keeps its two
    // points.
    form->AddPoint();
    EXPECT_EQ(form->Tree()[2].Points.size(), 2u);
    form->Focus(1);
    form->findChild<QPushButton*>("AddBtn")->click();
    EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0).toStdString(), "2_2");
    tree->topLevelItem(1)->child(1)->setText(2, "31.5");
    // "删除" of a well does nothing; deleting a first point renumbers the rest.
    form->Focus(2);
    // With the focus on the well itself, neither the well nor its points may go.
    form->DeletePoint();
    form->Focus(2, 0);
    form->findChild<QPushButton*>("DeleteBtn")->click();
    ASSERT_EQ(form->Tree()[2].Points.size(), 1u);
    // The remaining point keeps its values of 36, 25.9 and 28, but moves up from "3_2" to "3_1".
    EXPECT_EQ(form->Tree()[2].Points[0], (TProductionPoint{"3_1", "36", "25.9", "28"}));

    form->reject();
    // Additions, edits and the deletion are all dropped, and the point of "Gone" is still stored.
    EXPECT_EQ(doc.Base().LJProduceInfo, stored);
    EXPECT_FALSE(doc.Session.IsModified());

    form = makeForm();
    form->Focus(1);
    form->AddPoint();
    form->List()->topLevelItem(1)->child(1)->setText(1, "48");
    form->Confirm();
    // Confirming writes what the tree holds, in the order of the wells. The point of "Gone" is
    // therefore no longer there, and the cells left untyped in "2_2" are stored as empty texts.
    const TaryLJ_ProduceInfo expected = {
        {"Well1", "1_1", "24", "27.5", "45"},  {"Well1", "1_2", "48", "27.1", "44"},
        {"Well2", "2_1", "24", "33.2", "-80"}, {"Well2", "2_2", "48", "", ""},
        {"Well3", "3_1", "12", "26.4", "30"},  {"Well3", "3_2", "36", "25.9", "28"}};
    EXPECT_EQ(doc.Base().LJProduceInfo, expected);
    EXPECT_TRUE(doc.Session.IsModified());
}

TEST(WellDataFrms, CurveChartTextsFollowTheLanguage) {
    TestApplication();
    TFakePvt pvt;
    // Two-phase requests get a pair of numbers, the others a single one. Both forms are needed so
    // that the relative permeability and adsorption charts each have curves to keep.
    pvt.Runner.SetHandler([](const TJson& request) -> std::optional<TPythonReply> {
        const TJson& p = request["par"]["BasicPar"];
        if (p.contains("Sw") || p.contains("Sg")) {
            const double s = p.value("Sw", p.value("Sg", 0.0));
            return TPythonReply{true, TJson{{"R", {s, 1 - s}}}.dump(), {}};
        }
        return TPythonReply{true, R"({"R": 0.01})", {}};
    });
    TfmXSQXSetup relPerm(&pvt.Dm, nullptr);
    relPerm.SetSettingsJson("");
    relPerm.WaitIdle();
    TfmXFXXSetup adsorption(&pvt.Dm, nullptr);
    adsorption.SetSettingsJson("");
    adsorption.WaitIdle();
    TfmYLMGSetup stress(30);
    // Each pair of texts holds the Chinese one first and the English one second, matching the loop
    // index below.
    struct TCase {
        TCurveChart* Chart;
        const char* Caption[2];
        const char* Left[2];
        const char* Bottom[2];
    };
    const TCase cases[] = {
        {relPerm.Chart(TRelPermPair::OilGas),
         {"油气两相曲线", "Oil-gas curves"},
         {"相对渗透率", "Relative permeability"},
         {"Sg", "Sg"}},
        {adsorption.Chart(),
         {"吸附效应曲线", "Adsorption curve"},
         {"吸附量", "Adsorbed volume"},
         {"压力(Mpa)", "Pressure(MPa)"}},
        {stress.CompressibilityChart(),
         {"岩石压缩系数曲线", "Rock compressibility curve"},
         {"岩石压缩系数", "Rock compressibility ratio"},
         {"压力(Mpa)", "Pressure(MPa)"}},
    };
    // English comes second and is applied to dialogs that already show Chinese, so the switch
    // itself is tested and not only the first setting.
    for (int l = 0; l < 2; ++l) {
        const std::string language = l == 0 ? "chinese" : "english";
        for (TLanguageFrm* dialog :
             std::initializer_list<TLanguageFrm*>{&relPerm, &adsorption, &stress}) {
            dialog->ApplyLanguage(language);
        }
        for (const TCase& c : cases) {
            EXPECT_EQ(c.Chart->Caption().toStdString(), c.Caption[l]) << language;
            EXPECT_EQ(c.Chart->Plot()->yAxis->label().toStdString(), c.Left[l]) << language;
            EXPECT_EQ(c.Chart->Plot()->xAxis->label().toStdString(), c.Bottom[l]) << language;
            // The curves stay drawn.
            EXPECT_GE(c.Chart->CurveCount(), 1) << c.Caption[0];
        }
    }
    relPerm.ApplyLanguage("english");
    // This chart is checked apart from the cases because only its caption is compared; no
    // three-phase table has been calculated for it.
    EXPECT_EQ(relPerm.Ternary()->Caption().toStdString(), "Oil-gas-water curves");
}

// The relative-permeability table's titles are not cut in either language.
TEST(RelPermTableFrm, ColumnTitlesFitTheirColumns) {
    TDoc doc;
    auto opened = Opened<TXDSTLQXFrm>("TXDSTLQXFrm", doc);
    ASSERT_NE(opened, nullptr);
    for (const char* language : {"chinese", "english"}) {
        opened->ApplyLanguage(language);
        // The header gets its final section widths and font when the window is shown and its
        // events are handled, so measuring earlier could give other numbers.
        opened->show();
        QApplication::processEvents();
        QHeaderView* header = opened->Table()->horizontalHeader();
        for (int c = 0; c < opened->Table()->columnCount(); ++c) {
            const QString title = opened->Table()->horizontalHeaderItem(c)->text();
            // The width of the title in the header's own font must not exceed the column. Both are
            // in pixels.
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title))
                << language << " " << title.toStdString();
        }
    }
}

TEST(WellDataFrms, TheProgramOpensTheWellForm) {
    TWindowRegistry windows;
    RegisterWellDataWindows(windows);
    TDoc doc;
    const std::unique_ptr<QWidget> w =
        windows.Create("TBaseDataInfoInputFrm", {nullptr, &doc.Session, nullptr, nullptr});
    auto* form = dynamic_cast<TBaseDataInfoInputFrm*>(w.get());
    ASSERT_NE(form, nullptr);
    // The name comes from the demo document, which shows that the session reached the form through
    // the registry.
    EXPECT_EQ(form->Form().WellName, "Demo-1");
}

// The separator in field units: its fields shown in scf/STB, °F and psi (the
// textbook factors: 1 m3/m3 = 5.6146 scf/STB, 1 MPa = 145.0377 psi), a typed
// 100 °F held as 310.93 K, the fields left as shown held exactly.
TEST(SeparatorFrm, FieldsInTheUnitSystemsUnits) {
    TestApplication();
    TSeparatorFrm form(DefaultSeparator);
    form.ApplyUnitSystem("FieldUnit");
    // One row for each field, with a tolerance that fits the precision of the textbook factors:
    // 100 m3/m3 is shown as 561.46 scf/STB, and 5.41032 MPa as about 784.70 psi. The last field
    // has no unit and is not converted.
    const struct {
        int Field;
        const char* Unit;
        double Shown;
        double Within;
    } cases[] = {
        {0, "RsoSatEdtUnit", 100 * 5.6146, 0.01},
        {1, "T_sep1EdtUnit", 90.0, 1e-3},
        {2, "P_sep1EdtUnit", 5.41032 * 145.0377, 1e-3},
        {3, "GOR_sep1EdtUnit", 1000 * 5.6146, 0.1},
        {4, "rg_sep1EdtUnit", 0.71, 1e-12},
    };
    const char* labels[] = {"scf/STB", "°F", "psi", "scf/STB", ""};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Unit);
        EXPECT_NEAR(form.Edit(c.Field)->value(), c.Shown, c.Within);
        const auto* unit = form.findChild<QLabel*>(c.Unit);
        ASSERT_NE(unit, nullptr);
        // The labels are indexed by field number, so their order has to follow the cases.
        EXPECT_EQ(unit->text(), QString::fromUtf8(labels[c.Field]));
    }
    // Only the temperature is edited, so the checks after Confirm can tell a typed field from an
    // untouched one.
    form.Edit(1)->setValue(100);
    form.Confirm();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_NEAR(form.Values().T_sep1, (100 - 32) / 1.8 + 273.15, 1e-9);
    // The tolerance is far finer than a value rounded for display would allow after conversion
    // back. An untouched field must therefore keep its original metric value.
    EXPECT_NEAR(form.Values().P_sep1, DefaultSeparator.P_sep1, 1e-12);
    EXPECT_NEAR(form.Values().RsoSat, DefaultSeparator.RsoSat, 1e-9);
}

// The layers in field units: thicknesses shown and typed in ft (1 ft = 0.3048
// m), held in m; the shares and the total follow from the metres.
TEST(LayerFrm, ThicknessesInTheUnitSystemsLength) {
    TestApplication();
    TfmLayer form(10, "");
    form.ApplyUnitSystem("FieldUnit");
    QTableWidget* table = form.Grid();
    ASSERT_GE(table->rowCount(), 3); // the unit row, one layer, the total
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("ft"));
    // 10 m is shown as 10 / 0.3048, about 32.808 ft.
    EXPECT_NEAR(table->item(1, 2)->text().toDouble(), 10 / 0.3048, 1e-3);
    form.AddLayer();
    table->item(2, 2)->setText(QStringLiteral("16.4042")); // 5 m
    ASSERT_EQ(form.Layers().Rows().size(), 2u);
    // The typed feet are held as metres: 16.4042 * 0.3048 is 5 m within the tolerance.
    EXPECT_NEAR(std::stod(form.Layers().Rows()[1].Thickness), 5.0, 1e-5);
    // Typing into the second layer must not convert the first one back from its rounded text, so
    // it is still 10 m almost exactly.
    EXPECT_NEAR(std::stod(form.Layers().Rows()[0].Thickness), 10.0, 1e-9);
    EXPECT_NEAR(table->item(2, 2)->text().toDouble(), 16.4042, 1e-4);
    // The added layer has moved the total down to row 3. It is 15 m, about 49.213 ft.
    EXPECT_NEAR(table->item(3, 2)->text().toDouble(), 15 / 0.3048, 1e-3); // the total
    // The share is 5 of 15 m, 33.33 percent, and does not depend on the unit shown.
    EXPECT_NEAR(std::stod(form.Layers().Rows()[1].Share), 100.0 / 3, 0.01);
    // Back in metric units the same metres, converted once.
    form.ApplyUnitSystem("StandUnit");
    EXPECT_NEAR(table->item(2, 2)->text().toDouble(), 5.0, 1e-5);
}

// Every text a dialog shows now: its caption, its buttons and labels, its
// tables' column titles and cells, and the texts drawn on its charts.
QStringList ShownTexts(QWidget* form) {
    // findChildren searches all levels and also returns hidden widgets, so texts that are not
    // visible at the moment are collected as well.
    QStringList texts{form->windowTitle()};
    for (const QAbstractButton* b : form->findChildren<QAbstractButton*>())
        texts << b->text() << b->toolTip();
    for (const QLabel* l : form->findChildren<QLabel*>())
        texts << l->text();
    for (const QTableWidget* table : form->findChildren<QTableWidget*>())
        for (int c = 0; c < table->columnCount(); ++c) {
            // Columns without a header item and empty cells give null and are skipped.
            if (const QTableWidgetItem* h = table->horizontalHeaderItem(c))
                texts << h->text();
            for (int r = 0; r < table->rowCount(); ++r)
                if (const QTableWidgetItem* item = table->item(r, c))
                    texts << item->text();
        }
    // Of the items drawn on a chart only text items are taken; axis labels are not among them.
    for (QCustomPlot* chart : form->findChildren<QCustomPlot*>())
        for (int i = 0; i < chart->itemCount(); ++i)
            if (const auto* text = qobject_cast<QCPItemText*>(chart->item(i)))
                texts << text->text();
    return texts;
}

bool HasChinese(const QString& text) {
    // The first range runs from the CJK punctuation to the end of the unified ideographs, the
    // second covers the full-width forms. A character such as 压 (U+538B) counts, while ° (U+00B0)
    // does not.
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) ||
               (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    });
}

// The layer and gas-composition dialogs in English: not one Chinese character
// in anything they show, the layers' schematic and the total row included;
// in Chinese the same dialogs show their Chinese texts.
TEST(WellDataFrms, LayerAndCompositionDialogsInEnglishShowNoChinese) {
    TDoc doc(TDemoFluid::Gas);
    std::vector<std::unique_ptr<TWellDataDialog>> forms;
    auto layers = std::make_unique<TfmLayer>(10, "");
    // With a second layer the schematic and the table have more than one entry to translate.
    layers->AddLayer();
    forms.push_back(std::move(layers));
    forms.push_back(std::make_unique<TGasBuildupFrm>(doc.Session));
    for (const auto& form : forms) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->ApplyLanguage("english");
        const QStringList texts = ShownTexts(form.get());
        // Without this lower limit the loop below would also pass if no text had been collected.
        EXPECT_GT(texts.size(), 10);
        for (const QString& text : texts)
            EXPECT_FALSE(HasChinese(text)) << text.toStdString();
        form->ApplyLanguage("chinese");
        const QStringList zh = ShownTexts(form.get());
        // This is the counter-check: the same collection must find Chinese when it is there, or
        // the English result would mean nothing.
        EXPECT_TRUE(std::any_of(zh.begin(), zh.end(), HasChinese));
    }
    // The names read in English follow the grid's rows: nitrogen first, the total last.
    QTableWidget* grid = static_cast<TGasBuildupFrm*>(forms[1].get())->Grid();
    // The loop left the dialog in Chinese, so English has to be applied again before the names are
    // read.
    forms[1]->ApplyLanguage("english");
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("Nitrogen (N2)"));
    EXPECT_EQ(grid->item(grid->rowCount() - 1, 1)->text(), QStringLiteral("Total"));
}

TEST(WellDataFrms, EveryTextOfTheFormsIsInBothLanguages) {
    TDoc doc;
    TFakePvt pvt;
    // The forms are declared after doc and pvt and so are destroyed before them, which matters
    // because several were given the session or the bridge.
    std::vector<std::unique_ptr<QWidget>> forms;
    forms.push_back(std::make_unique<TBaseDataInfoInputFrm>(doc.Session, nullptr, nullptr));
    forms.push_back(std::make_unique<TfmXSQXSetup>(&pvt.Dm, nullptr));
    forms.push_back(std::make_unique<TXDSTLQXFrm>(doc.Session));
    forms.push_back(std::make_unique<TfmXFXXSetup>(&pvt.Dm, nullptr));
    forms.push_back(std::make_unique<TfmYLMGSetup>(30));
    forms.push_back(std::make_unique<TSelectCaFrm>());
    forms.push_back(std::make_unique<TSeparatorFrm>(DefaultSeparator));
    forms.push_back(std::make_unique<TLWellBaseInfoFrm>(TaryOn_WellInfo{}));
    forms.push_back(std::make_unique<TYzljUnitfrm1>(TaryOn_WellInfo{}));
    forms.push_back(
        std::make_unique<TLWellProduceInfoFrm>(TaryOn_WellInfo{}, TaryLJ_ProduceInfo{}));
    forms.push_back(std::make_unique<TfmLayer>(10, ""));
    forms.push_back(std::make_unique<TGasBuildupFrm>(doc.Session));
    for (const char* language : {"chinese", "english"}) {
        // The texts are read from the program's own language files, so a key missing there is
        // found even if the form would show some other text in its place.
        const TIniFile texts(ActiveProgramFolder() / "Config" / "language" /
                             (std::string(language) + ".ini"));
        for (const auto& form : forms) {
            // Each form has a section in the language file under its object name.
            const std::string section = form->objectName().toStdString();
            std::set<std::string> keys;
            CollectCaptionKeys(form.get(), {"lblStatus"}, keys);
            // The column titles of the dialogs' grids are read by "<grid>Column<n>".
            for (const QTableWidget* table : form->findChildren<QTableWidget*>()) {
                for (int c = 0; c < table->columnCount(); ++c) {
                    // A key is added for each column of each table, for example the table's object
                    // name followed by "Column0.Caption".
                    keys.insert(table->objectName().toStdString() + "Column" + std::to_string(c) +
                                ".Caption");
                }
            }
            EXPECT_TRUE(texts.ValueExists(section, section + ".Caption")) << language << section;
            for (const std::string& key : keys) {
                // EXPECT lets the loop continue, so one run lists all missing keys with their
                // language and section.
                EXPECT_TRUE(texts.ValueExists(section, key))
                    << language << " " << section << " " << key;
            }
        }
    }
}

} // namespace
} // namespace tavix
