// TDurmont: the IBessel object of libdurmont.so. It holds no state; the
// real-order Bessel functions and the two large-argument sums are this
// library's own, the other operations are the shared special-function routines.

#include "tavix/specfun/IBessel.h"

#include "DurmontErrors.h"
#include "RealOrderBessel.h"
#include "tavix/specfun/kernels/RefCountedObject.h"
#include "tavix/specfun/kernels/SpecfunKernels.h"

#include <atomic>

namespace tavix::specfun {
namespace {

std::atomic<std::int32_t> LiveObjects{0};

class TDurmont final : public TRefCountedObject<IBessel> {
public:
    TDurmont() { LiveObjects.fetch_add(1, std::memory_order_relaxed); }
    ~TDurmont() override { LiveObjects.fetch_sub(1, std::memory_order_relaxed); }

    void BesselIKnu(double& I, double& K, double x, double nu) override {
        specfun::BesselIKnu(I, K, x, nu);
    }
    double AsymptoticSumNoFactorial(double nu, double x) override {
        return specfun::AsymptoticSumNoFactorial(nu, x);
    }
    double AsymptoticSum(double nu, double x) override { return specfun::AsymptoticSum(nu, x); }
    double AsymptoticSeries(std::int32_t kind, std::int32_t n, double x) override {
        return specfun::AsymptoticSeries(kind, n, x);
    }
    double IntegralK0(double x) override { return specfun::IntegralK0(x); }
    double IntegralK0Tail(double x) override { return specfun::IntegralK0Tail(x); }
    double IntegralI0(double x) override { return specfun::IntegralI0(x); }
    double IntegralI0Tail(double x) override { return specfun::IntegralI0Tail(x); }
    std::int32_t Factorial(std::int32_t n) override { return specfun::Factorial(n); }
    double BesselIntegralCombination1(double x, double y, double c, double q, double r) override {
        return specfun::BesselIntegralCombination1(x, y, c, q, r);
    }
    // K1 enters through K1/K0 up to x = 300; its pole at 0 is reported here.
    double BesselIntegralCombination2(double x, double y, double c, double q, double r) override {
        if (x == 0.0) {
            ReportDurmontError(ESpecfunError::DomainError, "BesselK1", kZeroBesselArgumentText);
        }
        return specfun::BesselIntegralCombination2(x, y, c, q, r);
    }
};

} // namespace
} // namespace tavix::specfun

extern "C" TAVIX_SPECFUN_EXPORT void GetDurmont(tavix::IBessel** bessel) {
    if (bessel) {
        tavix::specfun::HandOut<tavix::IBessel>(new tavix::specfun::TDurmont, bessel);
    }
}

extern "C" TAVIX_SPECFUN_EXPORT std::int32_t DurmontLiveObjects() {
    return tavix::specfun::LiveObjects.load(std::memory_order_relaxed);
}
