// Every operation of ISpecialFunctions against the mpmath tables of
// make_tables.py, with the allowed error per argument interval. The budgets sit
// just above the errors the approximations are published with (A&S, Numerical
// Recipes) or, for the exact series, a little above their stopping rules.

#include "SpecfunTestSupport.h"
#include "tavix/specfun/ISpecialFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

using test::Args;
using test::kInf;
using test::TErrorBudget;
using test::TTable;

class FennickReference : public ::testing::Test {
protected:
    TIntrusivePtr<ISpecialFunctions> F = NewFennick();
};

TEST_F(FennickReference, IntegerOrderBessel) {
    const TTable t("integer_bessel.csv");
    // The scaled functions of the model kernels times their exponential factor:
    // a double's accuracy at every argument.
    TErrorBudget i0("BesselI0", {{-kInf, kInf, 3e-15}});
    TErrorBudget i1("BesselI1", {{-kInf, kInf, 3e-15}});
    TErrorBudget k0("BesselK0", {{-kInf, 0, 0}, {0, kInf, 3e-15}});
    TErrorBudget k1("BesselK1", {{-kInf, 0, 0}, {0, kInf, 3e-15}});
    for (const auto& r : t.Rows()) {
        const double x = r[t.Column("x")];
        i0.Check(x, F->BesselI0(x), r[t.Column("i0")], Args({x}));
        i1.Check(x, F->BesselI1(x), r[t.Column("i1")], Args({x}));
        k0.Check(x, F->BesselK0(x), r[t.Column("k0")], Args({x}));
        k1.Check(x, F->BesselK1(x), r[t.Column("k1")], Args({x}));
    }
}

TEST_F(FennickReference, AsymptoticSeries) {
    const TTable t("asymptotic_series.csv");
    TErrorBudget budget("AsymptoticSeries", {{0, kInf, 1e-14}});
    for (const auto& r : t.Rows()) {
        const auto kind = static_cast<std::int32_t>(r[0]);
        const auto n = static_cast<std::int32_t>(r[1]);
        const double x = r[2];
        budget.Check(x, F->AsymptoticSeries(kind, n, x), r[3], Args({r[0], r[1], x}));
    }
}

TEST_F(FennickReference, IntegralsOfK0AndI0) {
    const TTable t("integrals.csv");
    TErrorBudget k0("IntegralK0",
                    {{-kInf, 0, 0}, {0, 15.0000001, 3e-10}, {15.0000001, kInf, 1e-14}});
    // A&S 11.1.8 is a fit with an error of about 2e-6 of its value.
    TErrorBudget i0("IntegralI0", {{-kInf, 10, 2e-13}, {10, kInf, 6e-6}});
    for (const auto& r : t.Rows()) {
        const double x = r[t.Column("x")];
        k0.Check(x, F->IntegralK0(x), r[t.Column("int_k0")], Args({x}));
        i0.Check(x, F->IntegralI0(x), r[t.Column("int_i0")], Args({x}));
    }
    const TTable tails("integral_tails.csv");
    TErrorBudget k0Tail("IntegralK0Tail", {{7, kInf, 6e-8}});
    TErrorBudget i0Tail("IntegralI0Tail", {{8, kInf, 6e-6}});
    for (const auto& r : tails.Rows()) {
        const double x = r[tails.Column("x")];
        k0Tail.Check(x, F->IntegralK0Tail(x), r[tails.Column("k0_tail")], Args({x}));
        if (x >= 8) {
            i0Tail.Check(x, F->IntegralI0Tail(x), r[tails.Column("i0_tail")], Args({x}));
        }
    }
}

TEST_F(FennickReference, ExponentialIntegral) {
    const TTable t("e1.csv");
    // A&S 5.1.53 is accurate to 2e-7 absolute (plus the rounding of its
    // constant), 5.1.56 to 5e-5 relative.
    TErrorBudget e1("ExpIntegralE1", {{0, 1, 0, 2.5e-7}, {1, 1e4, 5e-5}});
    for (const auto& r : t.Rows()) {
        e1.Check(r[0], F->ExpIntegralE1(r[0]), r[1], Args({r[0]}));
    }
}

TEST_F(FennickReference, LogGamma) {
    const TTable t("lngamma.csv");
    TErrorBudget lnGamma("LnGamma", {{0, kInf, 1e-10, 3e-10}});
    for (const auto& r : t.Rows()) {
        lnGamma.Check(r[0], F->LnGamma(r[0]), r[1], Args({r[0]}));
        EXPECT_EQ(F->LogGamma(r[0]), F->LnGamma(r[0]));
    }
    const TTable half("lngamma_half.csv");
    TErrorBudget lnGammaHalf("LnGammaHalf", {{0, kInf, 1e-14, 1e-15}});
    for (const auto& r : half.Rows()) {
        const auto n = static_cast<std::int32_t>(r[0]);
        lnGammaHalf.Check(r[0], F->LnGammaHalf(n), r[1], Args({r[0]}));
    }
}

TEST_F(FennickReference, StruveFunctions) {
    const TTable t("struve.csv");
    TErrorBudget l1("StruveL1", {{0, kInf, 1e-9, 1e-10}});
    TErrorBudget l1Series("StruveL1Series", {{0, kInf, 1e-9, 1e-8}});
    // The products stop at a relative change of 1e-5; above x = 100 they use
    // the leading term of K, off by about 3/(8x).
    TErrorBudget k0l1("K0TimesL1", {{0, 100.0000001, 2e-5}, {100.0000001, kInf, 4e-3}});
    TErrorBudget k1l0("K1TimesL0", {{0, 100.0000001, 2e-5}, {100.0000001, kInf, 4e-3}});
    for (const auto& r : t.Rows()) {
        const double x = r[t.Column("x")];
        const double l1Ref = r[t.Column("l1")];
        if (x <= 50) {
            l1.Check(x, F->StruveL1(x), l1Ref, Args({x}));
            l1Series.Check(x, F->StruveL1Series(x), l1Ref / (x / 2), Args({x}));
        }
        k0l1.Check(x, F->K0TimesL1(x), r[t.Column("k0_l1")], Args({x}));
        k1l0.Check(x, F->K1TimesL0(x), r[t.Column("k1_l0")], Args({x}));
    }
}

TEST_F(FennickReference, BesselIPowerSeries) {
    const TTable t("bessel_real_order.csv");
    TErrorBudget series("BesselIPowerSeries", {{0, 30.0000001, 5e-9}});
    TErrorBudget sum("BesselIPowerSeriesSum", {{0, 30.0000001, 5e-9}});
    int checked = 0;
    for (const auto& r : t.Rows()) {
        const double nu = r[t.Column("nu")];
        const double x = r[t.Column("x")];
        // The series holds for orders above -1 (Gamma(nu + 1) finite).
        if (nu <= -1 || x > 30) {
            continue;
        }
        const double i = r[t.Column("i")];
        series.Check(x, F->BesselIPowerSeries(nu, x), i, Args({nu, x}));
        sum.Check(x, F->BesselIPowerSeriesSum(nu, x), i * std::tgamma(nu + 1) / std::pow(x / 2, nu),
                  Args({nu, x}));
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(FennickReference, ErrorFunctions) {
    const TTable t("error_functions.csv");
    TErrorBudget erf("Erf", {{-kInf, kInf, 3e-7, 1e-15}});
    TErrorBudget erfc("Erfc", {{-kInf, kInf, 3e-7, 1e-300}});
    TErrorBudget scaled("ErfcScaled", {{-kInf, 20, 3e-7}, {20, kInf, 1e-14}});
    for (const auto& r : t.Rows()) {
        const double x = r[t.Column("x")];
        erf.Check(x, F->Erf(x), r[t.Column("erf")], Args({x}));
        erfc.Check(x, F->Erfc(x), r[t.Column("erfc")], Args({x}));
        scaled.Check(x, F->ErfcScaled(x), r[t.Column("erfc_scaled")], Args({x}));
    }
}

TEST_F(FennickReference, IncompleteGamma) {
    const TTable t("incomplete_gamma.csv");
    TErrorBudget p("GammaP", {{0, kInf, 5e-7, 1e-15}});
    TErrorBudget q("GammaQ", {{0, kInf, 5e-7, 1e-15}});
    TErrorBudget parts("GammaSeries/GammaContinuedFraction", {{0, kInf, 5e-7}});
    TErrorBudget gln("gln", {{0, kInf, 1e-10, 3e-10}});
    for (const auto& r : t.Rows()) {
        const double a = r[t.Column("a")];
        const double x = r[t.Column("x")];
        const double pRef = r[t.Column("p")];
        const double qRef = r[t.Column("q")];
        p.Check(x, F->GammaP(a, x), pRef, Args({a, x}));
        q.Check(x, F->GammaQ(a, x), qRef, Args({a, x}));
        double value = 0;
        double lnGammaA = 0;
        if (x < a + 1) {
            F->GammaSeries(value, lnGammaA, a, x);
            parts.Check(x, value, pRef, Args({a, x}));
        } else {
            F->GammaContinuedFraction(value, lnGammaA, a, x);
            parts.Check(x, value, qRef, Args({a, x}));
        }
        gln.Check(a, lnGammaA, r[t.Column("lngamma_a")], Args({a}));
    }
}

TEST_F(FennickReference, BesselIntegralCombinations) {
    const TTable t("combinations.csv");
    // The error of the integral of I0 from x = 10 (about 2e-6) grows in
    // combination 2, a difference of nearly equal terms, to about 1e-4.
    TErrorBudget c1("BesselIntegralCombination1",
                    {{0, 300.0000001, 1e-5}, {300.0000001, kInf, 1e-5}});
    TErrorBudget c2("BesselIntegralCombination2",
                    {{0, 300.0000001, 1.5e-4}, {300.0000001, kInf, 1.5e-4}});
    for (const auto& r : t.Rows()) {
        const double x = r[0], y = r[1], c = r[2], q = r[3], rr = r[4];
        c1.Check(x, F->BesselIntegralCombination1(x, y, c, q, rr), r[5], Args({x, y, c, q, rr}));
        c2.Check(x, F->BesselIntegralCombination2(x, y, c, q, rr), r[6], Args({x, y, c, q, rr}));
    }
}

TEST_F(FennickReference, Factorial) {
    std::int64_t exact = 1;
    for (std::int32_t n = 1; n <= 12; ++n) {
        exact *= n;
        EXPECT_EQ(F->Factorial(n), exact) << n;
    }
    EXPECT_EQ(F->Factorial(0), 1);
    EXPECT_EQ(F->Factorial(-3), 1);
    // 13! does not fit 32 bits: a saturated value, never a wrapped product.
    EXPECT_EQ(F->Factorial(13), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(F->Factorial(std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::max());
}

} // namespace
} // namespace tavix
