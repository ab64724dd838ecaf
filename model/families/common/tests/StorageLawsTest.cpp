// The changing-storage laws and the storage closures: against their defining
// forms transcribed in mpmath, their neutral values and limits, the worked
// factors of the laws, and the time-constant ruling through the model
// framework's TimeFactor.

#include "tavix/families/common/StorageLaws.h"
#include "TestSupport.h"
#include "tavix/families/common/Media.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavix::families;

namespace {

using test::Value;

TStorageKind Kind(const std::string& text) {
    return text == "F" ? TStorageKind::F : TStorageKind::H;
}

TEST(StorageLaws, AgainstMpmath) {
    const auto table = test::ReadTable("storage.csv");
    ASSERT_EQ(table.Rows.size(), 2u * (5u + 3u) * 5u);
    for (const auto& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        const double expected = row.Number("factor");
        const double s = row.Number("s");
        const double cd = row.Number("cd");
        const TStorageLaw law{row.Text("law") == "multiplier" ? TStorageLawKind::Multiplier
                                                              : TStorageLawKind::EarlyLate,
                              Kind(row.Text("kind")), row.Number("first"), row.Number("second")};
        // (1e-15 absolute where a negative amplitude brings the factor near 0)
        EXPECT_NEAR(Value(StorageFactor(law, s, cd)), expected, 1e-13 * std::abs(expected) + 1e-15);
    }
}

// Neutral parameters give exactly 1, so a changing-storage member with them is
// its constant-storage sibling bit for bit; at large s each law reaches its
// early-time limit.
TEST(StorageLaws, NeutralValuesAndLimits) {
    for (TStorageKind kind : {TStorageKind::F, TStorageKind::H}) {
        for (double s : {1e-9, 1e-3, 1.0, 1e3, 1e9}) {
            EXPECT_EQ(Value(EarlyLateStorageFactor(kind, s, 123.0, 45.0, 123.0)), 1.0);
            EXPECT_EQ(Value(ChangingStorageMultiplier(kind, 0.0, 3.0, 100.0, s)), 1.0);
        }
        const double s = 1e12;
        // Early/late: from CD/Ca at early time.
        EXPECT_NEAR(Value(EarlyLateStorageFactor(kind, s, 100.0, 10.0, 20.0)), 5.0, 1e-8);
        // At small s every law tends to 1.
        EXPECT_NEAR(Value(EarlyLateStorageFactor(kind, 1e-12, 100.0, 10.0, 20.0)), 1.0, 1e-9);
        EXPECT_NEAR(Value(ChangingStorageMultiplier(kind, -0.5, 2.0, 100.0, 1e-12)), 1.0, 1e-9);
    }
    // The multiplier at large s: 1 + CD CphiD/tau (F), 1 + 2 CD CphiD/(sqrt(pi) tau) (H),
    // tau = |CphiD| CD alphaD.
    EXPECT_NEAR(Value(ChangingStorageMultiplier(TStorageKind::F, 0.5, 4.0, 100.0, 1e12)), 1.25,
                1e-8);
    EXPECT_NEAR(Value(ChangingStorageMultiplier(TStorageKind::H, -0.5, 4.0, 100.0, 1e12)),
                1.0 - 0.5 / std::sqrt(M_PI), 1e-8);
    // alphaD = 0: both kinds are 1 + CD CphiD s.
    EXPECT_NEAR(Value(ChangingStorageMultiplier(TStorageKind::F, 2.0, 0.0, 10.0, 0.5)), 11.0,
                1e-14);
    EXPECT_NEAR(Value(ChangingStorageMultiplier(TStorageKind::H, 2.0, 0.0, 10.0, 0.5)), 11.0,
                1e-14);
}

// The worked values of the laws: the multiplier at s = 1 (26, 31.7845, 0.384310),
// the early/late factors with CD 100, Ca 50, alpha 10 at s = 0.01 (1.090909091 F,
// 1.083836173 H) and with CD 100, Ca 10, tau 5 at s = 0.01 and 1 (1.4285714, 8.5).
// The published H values carry the error of their erfcx fits (3e-7 in erfcx, 1.2e-8
// in the factor at s = 0.01); the exact factor is 1.0838361848 (mpmath).
TEST(StorageLaws, WorkedValuesOfTheLaws) {
    EXPECT_NEAR(Value(ChangingStorageMultiplier(TStorageKind::F, 0.5, 0.02, 100.0, 1.0)), 26.0,
                1e-12);
    EXPECT_NEAR(Value(ChangingStorageMultiplier(TStorageKind::H, 0.5, 0.02, 100.0, 1.0)), 31.7845,
                1e-4);
    EXPECT_NEAR(Value(ChangingStorageMultiplier(TStorageKind::H, -0.5, 1.0, 2.0, 1.0)), 0.384310,
                1e-6);
    EXPECT_NEAR(Value(EarlyLateStorageFactor(TStorageKind::F, 0.01, 100.0, 10.0, 50.0)),
                1.090909091, 1e-9);
    EXPECT_NEAR(Value(EarlyLateStorageFactor(TStorageKind::H, 0.01, 100.0, 10.0, 50.0)),
                1.083836173, 2e-8);
    EXPECT_NEAR(Value(EarlyLateStorageFactor(TStorageKind::H, 0.01, 100.0, 10.0, 50.0)),
                1.0838361848, 1e-10);
    EXPECT_NEAR(Value(EarlyLateStorageFactor(TStorageKind::F, 0.01, 100.0, 5.0, 10.0)), 1.4285714,
                1e-7);
    EXPECT_NEAR(Value(EarlyLateStorageFactor(TStorageKind::F, 1.0, 100.0, 5.0, 10.0)), 8.5, 1e-12);
}

// The H-type law has no parameter ranges: it is continuous where the published law switches
// between two fits (alphaD crossing 0.7 and 4.5 with CphiD < 0).
TEST(StorageLaws, HTypeContinuousAcrossTheFormerSwitches) {
    for (double edge : {0.7, 4.5}) {
        for (double s : {1e-3, 1.0, 1e3}) {
            const double below = Value(ChangingStorageMultiplier(
                TStorageKind::H, -0.8, std::nextafter(edge, 0.0), 50.0, s));
            const double above = Value(ChangingStorageMultiplier(
                TStorageKind::H, -0.8, std::nextafter(edge, 9.0), 50.0, s));
            EXPECT_NEAR(below, above, 1e-12 * std::abs(above)) << edge << " " << s;
        }
    }
}

// An H-type well in real time (CphiD 2, alphaD 0.5, CD 100, S 2) against mpmath's
// Stehfest inversion at 40 digits on the real axis.
TEST(StorageLaws, HTypeWellInRealTime) {
    const THomogeneousMedium h;
    const auto table = test::ReadTable("inversions.csv");
    int rows = 0;
    for (const auto& row : table.Rows) {
        if (row.Text("case") != "h_multiplier_cd100_s2") {
            continue;
        }
        const double p = tavix::StehfestSum(
            [&](double s) {
                return Value(ChangingStorageMultiplier(TStorageKind::H, 2.0, 0.5, 100.0, s)) *
                       Value(WellTerm(s, h, 100.0, 2.0));
            },
            row.Number("tD"));
        EXPECT_NEAR(p, row.Number("p"), 3e-3 * row.Number("p")) << row.Describe();
        ++rows;
    }
    EXPECT_EQ(rows, 6);
}

// The closures: storage alone, skin and storage, the tD/CD form and the M/s^2
// term, each against the form it stands for.
TEST(StorageLaws, Closures) {
    const THomogeneousMedium h;
    const double cd = 300.0;
    const double skin = 2.0;
    for (double s : {1e-6, 1e-2, 10.0}) {
        const double well = Value(WellTerm(s, h, cd, skin));
        // The reservoir's pressure with the skin inside, then storage.
        EXPECT_NEAR(Value(StorageClosure(s, Value(WellTerm(s, h, 0.0, skin)), cd)), well,
                    1e-13 * well);
        // In tD/CD: sigma = CD s, the transform divided by CD.
        const double sigma = cd * s;
        EXPECT_NEAR(Value(ScaledTimeStorageClosure(sigma, Value(WellTerm(s, h, 0.0, skin)), cd)),
                    well / cd, 1e-13 * well / cd);
        // M/s^2 outside storage adds M tD; inside, storage acts on it too.
        const double p = Value(WellTerm(s, h, 0.0, skin));
        const double m = 0.2;
        EXPECT_NEAR(
            Value(StorageClosureWithLinearTerm(s, p, cd, m, TLinearTermPlacement::OutsideStorage)),
            well + m / (s * s), 1e-13 * (well + m / (s * s)));
        const double inside = p + m / (s * s);
        EXPECT_NEAR(
            Value(StorageClosureWithLinearTerm(s, p, cd, m, TLinearTermPlacement::InsideStorage)),
            inside / (1.0 + cd * s * s * inside), 1e-13 * well);
    }
    // The skin as a pressure drop S/s: early unit slope tD/CD and the late line
    // 1/2 (ln tD + 0.80907) + S, as with the effective radius.
    const auto additive = [&](double tD) {
        return tavix::StehfestSum(
            [&](double s) {
                return Value(StorageSkinClosure(s, Value(WellTerm(s, h, 0.0, 0.0)), cd, skin));
            },
            tD);
    };
    EXPECT_NEAR(additive(1.0), 1.0 / cd, 1e-3 / cd);
    const double late = 0.5 * (std::log(1e9) + 0.80907) + skin;
    EXPECT_NEAR(additive(1e9), late, 1e-3 * late);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TKernelResult bad[] = {
        StorageClosure(1.0, 1.0, -1.0),
        StorageSkinClosure(1.0, 1.0, 1.0, nan),
        ScaledTimeStorageClosure(1.0, 1.0, 0.0),
        StorageClosureWithLinearTerm(1.0, 1.0, 1.0, nan, TLinearTermPlacement::InsideStorage),
        ChangingStorageMultiplier(TStorageKind::F, 1.0, -1.0, 10.0, 1.0),
        ChangingStorageMultiplier(TStorageKind::H, 1.0, 1.0, -10.0, 1.0),
        ChangingStorageMultiplier(TStorageKind::F, nan, 1.0, 10.0, 1.0),
        ChangingStorageMultiplier(TStorageKind::F, 1.0, 1.0, 10.0, 0.0),
        EarlyLateStorageFactor(TStorageKind::H, 1.0, 10.0, 1.0, 0.0),
        EarlyLateStorageFactor(TStorageKind::F, 1.0, 10.0, -1.0, 5.0),
    };
    for (const TKernelResult& r : bad) {
        EXPECT_EQ(r.Status, TKernelStatus::OutOfRange) << KernelStatusText(r);
    }
}

// A changing-storage member in the framework: k, S and the time of the change in
// hours ("21.4"), the change made dimensionless with the model's own TimeFactor
// (the ruling) or, as the published constant has it, with the permeability left out. CD 1e9
// and Ca 1e7 keep the well storage-dominated throughout the change.
class TChangingStorageModel : public tavix::TModel {
public:
    static constexpr double Cd = 1e9;
    static constexpr double Ca = 1e7;
    bool WithPermeability = true;
    tavix::TWellDataRecord Well;

    void DefineIdentity() override { ModelCode = "AAAABAAAAA"; }
    void DefineCurveFamily() override {}
    void DefineParams() override {
        TModel::DefineParams();
        Params.Add("17.3").Value = 0.05; // k, um2
        Params.Add("21.4").Value = 0.2;  // the time of the change, h
    }
    double LaplaceSolution(double s) override {
        const double timeFactor =
            WithPermeability ? TimeFactor(Well) : TimeFactor(Well) / Params[0].Value;
        const double alpha = DimensionlessStorageTime(Params[1].Value, timeFactor);
        const THomogeneousMedium h;
        return Value(EarlyLateStorageFactor(TStorageKind::F, s, Cd, alpha, Ca)) *
               Value(WellTerm(s, h, Cd, 0.0));
    }
    // The real time (h) at which pwD Ca/tD, 1 before the change and Ca/CD after it,
    // passes halfway (1.6 times the time constant for the F law).
    double ChangeTime() {
        const double level = 0.5 * (1.0 + Ca / Cd);
        double previous = 0.0;
        for (int i = 0; i <= 600; ++i) {
            const double t = 1e-4 * std::pow(10.0, i / 100.0);
            const double tD = TimeFactor(Well) * t;
            const double g = StehfestInversion(tD) * Ca / tD;
            if (g < level) {
                const double t0 = 1e-4 * std::pow(10.0, (i - 1) / 100.0);
                return t0 * std::pow(t / t0, (previous - level) / (previous - g));
            }
            previous = g;
        }
        return NAN;
    }
};

// The ruling: the storage change stays at its real time when k doubles with
// "21.4" fixed; its dimensionless time doubles, as tD does. The published constant
// (without k) moves the change to half the real time.
TEST(StorageLaws, TimeConstantTakesThePermeability) {
    auto model = tavix::NewModel<TChangingStorageModel>();
    model->Well.phi() = 0.2;
    model->Well.mu() = 1.0;
    model->Well.Ct() = 1e-3;
    model->Well.rw() = 0.1;
    for (bool withK : {true, false}) {
        model->WithPermeability = withK;
        model->Params[0].Value = 0.05;
        const double before = model->ChangeTime();
        model->Params[0].Value = 0.1;
        const double after = model->ChangeTime();
        SCOPED_TRACE(withK ? "with k" : "without k");
        if (withK) {
            EXPECT_NEAR(before, 1.6 * 0.2, 0.05); // where "21.4" puts it
        }
        EXPECT_NEAR(after / before, withK ? 1.0 : 0.5, 0.01);
    }
}

} // namespace
