// A second, independent opinion between the table points: Boost.Math on dense
// sweeps of the arguments, with the same error budgets as the mpmath tables.

#include "SpecfunTestSupport.h"
#include "tavix/specfun/ISpecialFunctions.h"

#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/expint.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

using test::Args;
using test::kInf;
using test::TErrorBudget;

// n points spread evenly in log x between lo and hi.
template <class F>
void LogSweep(double lo, double hi, int n, F f) {
    for (int i = 0; i <= n; ++i) {
        f(lo * std::pow(hi / lo, static_cast<double>(i) / n));
    }
}

TEST(FennickSecondOpinion, IntegerOrderBessel) {
    auto f = NewFennick();
    namespace bm = boost::math;
    TErrorBudget i0("BesselI0", {{0, kInf, 4e-15}});
    TErrorBudget i1("BesselI1", {{0, kInf, 4e-15}});
    TErrorBudget k0("BesselK0", {{0, kInf, 4e-15}});
    TErrorBudget k1("BesselK1", {{0, kInf, 4e-15}});
    LogSweep(1e-6, 700, 4000, [&](double x) {
        i0.Check(x, f->BesselI0(x), bm::cyl_bessel_i(0, x), Args({x}));
        i1.Check(x, f->BesselI1(x), bm::cyl_bessel_i(1, x), Args({x}));
        k0.Check(x, f->BesselK0(x), bm::cyl_bessel_k(0, x), Args({x}));
        k1.Check(x, f->BesselK1(x), bm::cyl_bessel_k(1, x), Args({x}));
    });
}

TEST(FennickSecondOpinion, ExponentialIntegralGammaAndErrorFunctions) {
    auto f = NewFennick();
    namespace bm = boost::math;
    TErrorBudget e1("ExpIntegralE1", {{0, 1, 0, 2.5e-7}, {1, 1e4, 5e-5}});
    LogSweep(1e-6, 700, 3000,
             [&](double x) { e1.Check(x, f->ExpIntegralE1(x), bm::expint(1, x), Args({x})); });
    TErrorBudget lnGamma("LnGamma", {{0, kInf, 1e-10, 3e-10}});
    LogSweep(0.01, 170, 2000,
             [&](double x) { lnGamma.Check(x, f->LnGamma(x), bm::lgamma(x), Args({x})); });
    TErrorBudget erf("Erf", {{-kInf, kInf, 3e-7, 1e-15}});
    TErrorBudget erfc("Erfc", {{-kInf, kInf, 3e-7, 1e-300}});
    TErrorBudget scaled("ErfcScaled", {{-kInf, 20, 3e-7}, {20, kInf, 1e-12}});
    for (int i = -600; i <= 2500; ++i) {
        const double x = i / 100.0;
        erf.Check(x, f->Erf(x), bm::erf(x), Args({x}));
        erfc.Check(x, f->Erfc(x), bm::erfc(x), Args({x}));
        // exp(x^2) erfc(x) in long double, which holds x^2 up to 25^2.
        const long double xl = x;
        const double ref = static_cast<double>(std::exp(xl * xl) * bm::erfc(xl));
        scaled.Check(x, f->ErfcScaled(x), ref, Args({x}));
    }
    TErrorBudget p("GammaP", {{0, kInf, 5e-7, 1e-15}});
    TErrorBudget q("GammaQ", {{0, kInf, 5e-7, 1e-15}});
    for (double a : {0.5, 1.0, 2.0, 7.5, 20.0}) {
        LogSweep(1e-3, 40, 400, [&](double x) {
            p.Check(x, f->GammaP(a, x), bm::gamma_p(a, x), Args({a, x}));
            q.Check(x, f->GammaQ(a, x), bm::gamma_q(a, x), Args({a, x}));
        });
    }
}

TEST(FennickSecondOpinion, RealOrderPowerSeries) {
    auto f = NewFennick();
    TErrorBudget series("BesselIPowerSeries", {{0, 25.0000001, 5e-9}});
    for (double nu : {0.0, 0.1, 0.5, 0.9, 1.0, 1.7, 2.5}) {
        LogSweep(1e-3, 25, 200, [&](double x) {
            series.Check(x, f->BesselIPowerSeries(nu, x), boost::math::cyl_bessel_i(nu, x),
                         Args({nu, x}));
        });
    }
}

} // namespace
} // namespace tavix
