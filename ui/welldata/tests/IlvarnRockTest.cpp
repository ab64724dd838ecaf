// The rock dialogs' curves through the real Python side: each dialog computes
// its curves on its worker with the repository's property module in the
// embedded interpreter, and "确定" stores them; the stored curves are checked
// against the closed forms written out here (Langmuir's isotherm, Corey's power
// law with its linear extrapolation, Stone's first three-phase model with the
// Fayers-Matthews minimum oil saturation), one test per kind of request.

#include "FluidTestSupport.h"
#include "IlvarnRunner.h"

#include "tavix/core/PseudoPressureBuild.h"
#include "tavix/ui/welldata/RelPermFrms.h"
#include "tavix/ui/welldata/RockSetupFrms.h"

#include <QDoubleSpinBox>

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

using namespace test;
using namespace lundertest;

// The program's bridge over the suite's interpreter.
struct TRealPython {
    TRealPython()
        : Runner(*IlvarnSuite().LoadedOrNull()), Dm(Runner, IlvarnSuite().Config().LogFileName) {}
    TBorrowedRunner Runner;
    TdmModel Dm;
};

bool InterpreterStarted() {
    return IlvarnSuite().LoadedOrNull() != nullptr;
}

// The dialog confirmed with the values typed into its fields (page order).
template <typename TDialog>
TJson Confirmed(TDialog& dialog) {
    dialog.Confirm();
    dialog.WaitIdle();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    return TJson::parse(dialog.SettingsJson());
}

TEST(IlvarnRockCurves, LangmuirVolumeAndSlopeAgainstTheClosedForms) {
    TestApplication();
    ASSERT_TRUE(InterpreterStarted());
    TRealPython python;
    TfmXFXXSetup dialog(&python.Dm, nullptr);
    dialog.SetSettingsJson("");
    const TJson json = Confirmed(dialog);
    // The defaults: Langmuir pressure PL 6 MPa stored as "VL", volume VL
    // 0.05 m3/t as "VP".
    EXPECT_EQ(json["VL"], 6.0);
    EXPECT_EQ(json["VP"], 0.05);
    const std::vector<double> V = json["V"], dVdP = json["DVDP"];
    ASSERT_EQ(V.size(), 150u);
    ASSERT_EQ(dVdP.size(), 150u);
    // V = VL P / (PL + P), dV/dP = VL PL / (PL + P)^2 at grid pressures
    // 0.2 + i 200/149 MPa (mpmath, 30 digits).
    struct TRow {
        std::size_t I;
        double V, DVDP;
    };
    const TRow rows[] = {{0, 0.00161290322580645, 0.00780437044745057},
                         {4, 0.0240689175078315, 0.00224140346405215},
                         {22, 0.0416037416882678, 0.000234990512124441},
                         {74, 0.0471571757463209, 2.69388324576878e-5},
                         {149, 0.048545101842871, 7.05576215872454e-6}};
    for (const TRow& r : rows) {
        EXPECT_NEAR(V[r.I], r.V, 1e-14 * r.V) << r.I;
        EXPECT_NEAR(dVdP[r.I], r.DVDP, 1e-13 * r.DVDP) << r.I;
    }
    const TaryDouble grid = RockPressureGrid();
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const double P = grid[i];
        EXPECT_NEAR(V[i], 0.05 * P / (6 + P), 1e-15) << P;
        EXPECT_NEAR(dVdP[i], 0.05 * 6 / ((6 + P) * (6 + P)), 1e-15) << P;
    }
}

// Corey's law of one pair, phase i at saturation Si and phase j at 1 - Si:
// zero at or below the residual, Kmax s^n up to the end point, then constant
// or (extrapolation 1) rising linearly to 1 at full saturation.
struct TCorey {
    double Sir, Sjr, KriMax, KrjMax, Ni, Nj, Extrapolation;
    double Phase(double S, double Sr, double Sor, double Kmax, double n) const {
        const double span = 1 - Sir - Sjr;
        if (S <= Sr) {
            return 0;
        }
        if (S - Sr <= span) {
            return Kmax * std::pow((S - Sr) / span, n);
        }
        return Kmax + Extrapolation * (1 - Kmax) * (S - (1 - Sor)) / Sor;
    }
    double Kri(double Si) const { return Phase(Si, Sir, Sjr, KriMax, Ni); }
    double Krj(double Si) const { return Phase(1 - Si, Sjr, Sir, KrjMax, Nj); }
};

// The fields of the pages in their order on the page.
void Type(TfmXSQXSetup& dialog, TRelPermPair pair, const std::array<double, 6>& values) {
    for (int f = 0; f < 6; ++f) {
        dialog.Edit(pair, f)->setValue(values[static_cast<std::size_t>(f)]);
    }
}

// Oil-water: Swr, Sorw, Krow max, Krwo max, Krow and Krwo exponents.
const std::array<double, 6> OilWaterFields = {0.2, 0.15, 1.0, 0.6, 2.5, 3.0};
const TCorey OilWater{0.2, 0.15, 0.6, 1.0, 3.0, 2.5, 0}; // Krwo, Krow over Sw
// Oil-gas: Sgr, Sorg, Krog max, Krgo max, Krog and Krgo exponents.
const std::array<double, 6> OilGasFields = {0.05, 0.2, 1.0, 0.8, 2.0, 1.5};
const TCorey OilGas{0.05, 0.2, 0.8, 1.0, 1.5, 2.0, 0}; // Krgo, Krog over Sg

TEST(IlvarnRockCurves, TwoPhaseCurvesOfEveryPairAreCoreysLaw) {
    TestApplication();
    ASSERT_TRUE(InterpreterStarted());
    TRealPython python;
    // Gas-water: Swr, Sgr, Krwg max, Krgw max, Krwg and Krgw exponents; the
    // curves are extrapolated to 1.
    const std::array<double, 6> gasWaterFields = {0.25, 0.1, 0.5, 0.9, 3.0, 2.0};
    const TCorey gasWater{0.25, 0.1, 0.5, 0.9, 3.0, 2.0, 1}; // Krwg, Krgw over Sw
    struct TCase {
        int FluidKind;
        TRelPermPair Pair;
        const char* Name;
        std::array<double, 6> Fields;
        TCorey Law;
    };
    const TCase cases[] = {{4, TRelPermPair::OilWater, "OilWater", OilWaterFields, OilWater},
                           {3, TRelPermPair::OilGas, "OilGas", OilGasFields, OilGas},
                           {7, TRelPermPair::GasWater, "GasWater", gasWaterFields, gasWater}};
    const TaryDouble grid = PvtSaturationGrid();
    for (const TCase& c : cases) {
        TfmXSQXSetup dialog(&python.Dm, nullptr);
        dialog.SetFluidKind(c.FluidKind);
        dialog.SetSettingsJson("");
        Type(dialog, c.Pair, c.Fields);
        const TJson json = Confirmed(dialog);
        const std::vector<double> data1 = json[c.Name]["DATA1"], data2 = json[c.Name]["DATA2"];
        ASSERT_EQ(data1.size(), grid.size()) << c.Name;
        ASSERT_EQ(data2.size(), grid.size()) << c.Name;
        for (std::size_t k = 0; k < grid.size(); ++k) {
            EXPECT_NEAR(data1[k], c.Law.Kri(grid[k]), 1e-13) << c.Name << " S " << grid[k];
            EXPECT_NEAR(data2[k], c.Law.Krj(grid[k]), 1e-13) << c.Name << " S " << grid[k];
        }
        // The gas-water curves reach 1 at either end.
        if (c.Pair == TRelPermPair::GasWater) {
            EXPECT_NEAR(data1.back(), 1.0, 1e-13);
            EXPECT_NEAR(data2.front(), 1.0, 1e-13);
        }
    }
}

TEST(IlvarnRockCurves, ThreePhaseTableIsStonesFirstModel) {
    TestApplication();
    ASSERT_TRUE(InterpreterStarted());
    TRealPython python;
    TfmXSQXSetup dialog(&python.Dm, nullptr);
    dialog.SetFluidKind(5);
    dialog.SetSettingsJson("");
    Type(dialog, TRelPermPair::OilWater, OilWaterFields);
    Type(dialog, TRelPermPair::OilGas, OilGasFields);
    const TJson json = Confirmed(dialog);
    const TaryDouble grid = PvtSaturationGrid();
    const TJson& table = json["OilGasWater"];
    ASSERT_EQ(table.size(), grid.size());
    // Stone I (Aziz and Settari's form, Krocw = 1):
    //   Kro = So* Krow(Sw) Krog(Sg) / ((1 - Sw*) (1 - Sg*)),
    //   So* = (So - Som)/(1 - Swc - Som), Sw* = (Sw - Swc)/(...), Sg* = Sg/(...),
    // with Fayers and Matthews' minimum oil saturation
    //   Som = Sorw + Sg (Sorw - Sorg)/(Sorg + Swc - 1),
    // and 0 outside the three-phase region.
    const double Swc = 0.2, Sorw = 0.15, Sorg = 0.2;
    int inside = 0;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        ASSERT_EQ(table[i].size(), grid.size());
        for (std::size_t j = 0; j < grid.size(); ++j) {
            const double Sg = grid[i], Sw = grid[j], So = 1 - Sg - Sw;
            const double Som = Sorw + Sg * (Sorw - Sorg) / (Sorg + Swc - 1);
            const double span = 1 - Swc - Som;
            double kro = 0;
            if (So > Som && Sw > Swc && Sg < span && So - Som < span && Sw - Swc < span) {
                const double soStar = (So - Som) / span, swStar = (Sw - Swc) / span,
                             sgStar = Sg / span;
                kro = soStar * OilWater.Krj(Sw) * OilGas.Krj(Sg) / ((1 - swStar) * (1 - sgStar));
                ++inside;
            }
            EXPECT_NEAR(table[i][j].get<double>(), kro, 1e-13) << "Sg " << Sg << " Sw " << Sw;
        }
    }
    // The check covers the region where the model gives oil, not only zeros.
    EXPECT_GT(inside, 50);
}

} // namespace
} // namespace tavix
