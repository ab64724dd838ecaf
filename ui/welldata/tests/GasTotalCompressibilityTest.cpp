// The gas well's total compressibility through the form and the real property
// module: whichever button the user presses first (Ct's own "计算", the general
// "计算" and then Ct, or "确定" with Ct following from the phases), the gas
// compressibility Ct is made of is the deviation factor's, never a 0 left by a
// calculation not yet run. The expected numbers are computed on their own by
// tests/data/make_gas_ct_reference.py (mpmath, the Dranchuk-Abou-Kassem root
// and its pressure derivative).

#include "FluidTestSupport.h"
#include "IlvarnRunner.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Param.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/welldata/FluidPropertyFrm.h"

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>

#include <gtest/gtest.h>

#include <functional>

namespace tavix {
namespace {

using namespace test;
using namespace lundertest;
namespace fs = std::filesystem;

// From make_gas_ct_reference.py.
constexpr double ReferenceCg = 0.020488226562531339; // 1/MPa
constexpr double ReferenceCt = 0.0149770617263481;   // 1/MPa
// The module solves z to a residual of 1e-4.
constexpr double Rel = 1e-3;

struct TRealGasForm {
    TRealGasForm()
        : Runner(*IlvarnSuite().LoadedOrNull()), Dm(Runner, IlvarnSuite().Config().LogFileName) {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder / "gas.tavix", {.Fluid = TDemoFluid::Gas});
        Session.DataManager()->BaseData.TestInfos.TestWellType = 0;
        Form = std::make_unique<TWellInformationParamFrm>(&Session, &Dm);
        Form->ShowMessage = [this](const TFormMessage& m) { Messages.push_back(m); };
        Form->AskQuestion = [](const std::string&) { return true; };
        // Typed: the reservoir, the water and the pseudo-criticals; calculated:
        // z, Bg, cg and the viscosity, none of them computed yet.
        const std::pair<F, double> typed[] = {
            {F::h, 10},   {F::Phi, 0.15},   {F::Cf, 0.0005}, {F::So, 0},   {F::Sw, 0.3},
            {F::Sg, 0.7}, {F::pF, 30},      {F::Tf, 80},     {F::Rg, 0.7}, {F::Pc, 4.6},
            {F::Tc, -50}, {F::Cw, 0.00045}, {F::Cg, 0},      {F::Bg, 0},   {F::Zg, 0},
        };
        for (const B b : {B::Rg, B::Pc, B::Tc, B::Cw, B::Co}) {
            Check(b, false);
        }
        for (const B b : {B::Zg, B::Bg, B::Cg, B::MuG}) {
            Check(b, true);
        }
        for (const auto& [f, v] : typed) {
            Form->Edit(f)->setValue(v);
        }
    }
    ~TRealGasForm() {
        Form.reset();
        Session.Close();
    }
    void Check(B box, bool on) {
        if (Form->Box(box)->isChecked() != on) {
            Form->Box(box)->click();
        }
    }

    TApplicationUser App;
    TTempDir Folder;
    TBorrowedRunner Runner;
    TdmModel Dm;
    TDocumentSession Session;
    std::unique_ptr<TWellInformationParamFrm> Form;
    std::vector<TFormMessage> Messages;
};

TEST(GasTotalCompressibility, RightWhicheverButtonIsPressedFirst) {
    ASSERT_NE(IlvarnSuite().LoadedOrNull(), nullptr);
    struct TCase {
        const char* Name;
        std::function<double(TRealGasForm&)> Press; // the Ct that results
    };
    const TCase cases[] = {
        {"Ct's own button first",
         [](TRealGasForm& f) {
             f.Form->CalculateTotalCompressibility();
             f.Form->WaitIdle();
             return f.Form->State()[F::Ct];
         }},
        {"the general calculation, then Ct",
         [](TRealGasForm& f) {
             f.Form->Calculate();
             f.Form->WaitIdle();
             f.Form->CalculateTotalCompressibility();
             f.Form->WaitIdle();
             return f.Form->State()[F::Ct];
         }},
        {"OK with Ct following from the phases",
         [](TRealGasForm& f) {
             f.Form->findChild<QCheckBox*>("CaculateChb")->click();
             EXPECT_TRUE(f.Form->State().CtRelated);
             f.Form->Confirm();
             f.Form->WaitIdle();
             EXPECT_EQ(f.Form->result(), QDialog::Accepted);
             return f.Session.DataManager()->BaseData.BaseParams.FindByCode("2.3")->Value;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRealGasForm f;
        const double ct = c.Press(f);
        for (const TFormMessage& m : f.Messages) {
            ADD_FAILURE() << m.Key << " " << m.Extra;
        }
        EXPECT_NEAR(f.Form->State()[F::Cg], ReferenceCg, Rel * ReferenceCg);
        EXPECT_NEAR(ct, ReferenceCt, Rel * ReferenceCt);
    }
}

} // namespace
} // namespace tavix
