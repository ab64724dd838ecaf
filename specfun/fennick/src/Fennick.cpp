// TFennick: the ISpecialFunctions object of libfennick.so. It holds no state
// and forwards to the shared special-function routines; its Bessel functions of
// order 0 and 1 are the scaled functions the model kernels compute with, times
// their exponential factor.

#include "tavix/specfun/ISpecialFunctions.h"

#include "tavix/specfun/kernels/RefCountedObject.h"
#include "tavix/specfun/kernels/ScaledBessel.h"
#include "tavix/specfun/kernels/SpecfunKernels.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace tavix::specfun {
namespace {

std::atomic<std::int32_t> LiveObjects{0};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// I0 and I1 at any x (I0 even, I1 odd): +infinity once e^|x| overflows, never
// a cap or 0 in place of the value.
double I0(double x) {
    const double a = std::fabs(x);
    return a == kInf ? kInf : ScaledBesselI0(a) * std::exp(a);
}
double I1(double x) {
    const double a = std::fabs(x);
    const double value = a == kInf ? kInf : ScaledBesselI1(a) * std::exp(a);
    return x < 0.0 ? -value : value;
}
// K0 and K1 for x > 0: +infinity at the pole 0, 0 once e^-x underflows, NaN
// below 0.
double K0(double x) {
    return x == kInf ? 0.0 : ScaledBesselK0(x) * std::exp(-x);
}
double K1(double x) {
    return x == kInf ? 0.0 : ScaledBesselK1(x) * std::exp(-x);
}

// E1 for x > 0; +infinity at its pole 0 and NaN below, where E1 is not real.
double E1(double x) {
    if (x == 0.0) {
        return kInf;
    }
    return x < 0.0 ? kNaN : specfun::ExpIntegralE1(x);
}

class TFennick final : public TRefCountedObject<ISpecialFunctions> {
public:
    TFennick() { LiveObjects.fetch_add(1, std::memory_order_relaxed); }
    ~TFennick() override { LiveObjects.fetch_sub(1, std::memory_order_relaxed); }

    double BesselI0(double x) override { return I0(x); }
    double BesselK0(double x) override { return K0(x); }
    double BesselI1(double x) override { return I1(x); }
    double BesselK1(double x) override { return K1(x); }
    double AsymptoticSeries(std::int32_t kind, std::int32_t n, double x) override {
        return specfun::AsymptoticSeries(kind, n, x);
    }
    double IntegralK0(double x) override { return specfun::IntegralK0(x); }
    double IntegralK0Tail(double x) override { return specfun::IntegralK0Tail(x); }
    double IntegralI0(double x) override { return specfun::IntegralI0(x); }
    double IntegralI0Tail(double x) override { return specfun::IntegralI0Tail(x); }
    double ExpIntegralE1(double x) override { return E1(x); }
    double LnGamma(double x) override { return specfun::LnGamma(x); }
    double StruveL1Series(double x) override { return specfun::StruveL1Series(x); }
    double StruveL1(double x) override { return specfun::StruveL1(x); }
    double K0TimesL1(double x) override { return specfun::K0TimesL1(x); }
    double K1TimesL0(double x) override { return specfun::K1TimesL0(x); }
    double LnGammaHalf(std::int32_t n) override { return specfun::LnGammaHalf(n); }
    std::int32_t Factorial(std::int32_t n) override { return specfun::Factorial(n); }
    double BesselIPowerSeries(double nu, double x) override {
        return specfun::BesselIPowerSeries(nu, x);
    }
    double BesselIPowerSeriesSum(double nu, double x) override {
        return specfun::BesselIPowerSeriesSum(nu, x);
    }
    double LogGamma(double x) override { return specfun::LnGamma(x); }
    double Erf(double x) override { return specfun::Erf(x); }
    double Erfc(double x) override { return specfun::Erfc(x); }
    double ErfcScaled(double x) override { return specfun::ErfcScaled(x); }
    double GammaQ(double a, double x) override { return specfun::GammaQ(a, x); }
    double GammaP(double a, double x) override { return specfun::GammaP(a, x); }
    void GammaSeries(double& gamser, double& gln, double a, double x) override {
        specfun::GammaSeries(gamser, gln, a, x);
    }
    void GammaContinuedFraction(double& gammcf, double& gln, double a, double x) override {
        specfun::GammaContinuedFraction(gammcf, gln, a, x);
    }
    double BesselIntegralCombination1(double x, double y, double c, double q, double r) override {
        return specfun::BesselIntegralCombination1(x, y, c, q, r);
    }
    double BesselIntegralCombination2(double x, double y, double c, double q, double r) override {
        return specfun::BesselIntegralCombination2(x, y, c, q, r);
    }
};

} // namespace
} // namespace tavix::specfun

extern "C" TAVIX_SPECFUN_EXPORT void GetFennick(tavix::ISpecialFunctions** functions) {
    if (functions) {
        tavix::specfun::HandOut<tavix::ISpecialFunctions>(new tavix::specfun::TFennick, functions);
    }
}

extern "C" TAVIX_SPECFUN_EXPORT std::int32_t FennickLiveObjects() {
    return tavix::specfun::LiveObjects.load(std::memory_order_relaxed);
}
