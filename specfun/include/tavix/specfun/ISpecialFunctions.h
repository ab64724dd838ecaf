// ISpecialFunctions: the interface object of libfennick.so, 29 special
// functions of real arguments. A member whose row sets Kernel.UsesFennick holds
// one for its life and gives it to its kernel: the low-velocity radial, line,
// wedge and circle members, the dual-porosity low-velocity members and the
// leaky-storage well take their I0, K0, I1 and K1 from it. Kernels elsewhere
// compute with the scaled Bessel functions that these are made of. The
// interface has no identifier of its own (all zeros).
//
// The program and the library share this one declaration; the methods are
// virtual in this order and must not be reordered. No operation reports an
// error: an argument outside a function's domain gives the value stated below
// (mostly NaN).

#pragma once

#include "tavix/specfun/RefCounted.h"

#include <cstdint>

namespace tavix {

inline constexpr TGuid IID_ISpecialFunctions{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

class ISpecialFunctions : public IRefCounted {
public:
    static constexpr const TGuid& IID = IID_ISpecialFunctions;

    // 1-4. Modified Bessel functions of order 0 and 1: the scaled functions the
    //      model kernels compute with (a double's accuracy) times their
    //      exponential factor. I0 and I1 are +inf once e^|x| overflows (above
    //      about 709.78), K0 and K1 0 once e^-x underflows (above about 745);
    //      K0 and K1 are +inf at 0 and NaN below.
    virtual double BesselI0(double x) = 0;
    virtual double BesselK0(double x) = 0;
    virtual double BesselI1(double x) = 0;
    virtual double BesselK1(double x) = 0;
    // 5. The five-term brackets of A&S 9.7.1 (kind 1, I_n) or 9.7.2 (other kinds, K_n).
    virtual double AsymptoticSeries(std::int32_t kind, std::int32_t n, double x) = 0;
    // 6. Integral of K0 from 0 to x (x > 0; NaN otherwise).
    virtual double IntegralK0(double x) = 0;
    // 7. sqrt(x) exp(x) times the integral of K0 from x to infinity (A&S 11.1.9, x >= 7).
    virtual double IntegralK0Tail(double x) = 0;
    // 8. Integral of I0 from 0 to x.
    virtual double IntegralI0(double x) = 0;
    // 9. sqrt(x) exp(-x) times the integral of I0 from 0 to x (A&S 11.1.8, x >= 8).
    virtual double IntegralI0Tail(double x) = 0;
    // 10. E1(x) for x > 0 (0 from 10000 on, below the smallest double); +inf at
    //     0, NaN for x < 0.
    virtual double ExpIntegralE1(double x) = 0;
    // 11. ln Gamma(x) for x > 0 (no guard below).
    virtual double LnGamma(double x) = 0;
    // 12. L1(x)/(x/2), modified Struve function of order 1.
    virtual double StruveL1Series(double x) = 0;
    // 13. L1(x) for x >= 0 (NaN for x < 0).
    virtual double StruveL1(double x) = 0;
    // 14-15. K0(x) L1(x) and K1(x) L0(x) for x >= 0 (the limits 0 and 2/pi at 0).
    virtual double K0TimesL1(double x) = 0;
    virtual double K1TimesL0(double x) = 0;
    // 16. ln Gamma(n + 1/2) for n >= 0.
    virtual double LnGammaHalf(std::int32_t n) = 0;
    // 17. n! for 0 <= n <= 12, 1 for n <= 0, INT32_MAX above 12 (does not fit).
    virtual std::int32_t Factorial(std::int32_t n) = 0;
    // 18. I_nu(x) by its power series (A&S 9.6.10).
    virtual double BesselIPowerSeries(double nu, double x) = 0;
    // 19. I_nu(x) Gamma(nu+1)/(x/2)^nu.
    virtual double BesselIPowerSeriesSum(double nu, double x) = 0;
    // 20. ln Gamma(x), the same routine as 11.
    virtual double LogGamma(double x) = 0;
    // 21-23. erf(x), erfc(x) and exp(x^2) erfc(x).
    virtual double Erf(double x) = 0;
    virtual double Erfc(double x) = 0;
    virtual double ErfcScaled(double x) = 0;
    // 24-25. Regularised incomplete gamma functions Q(a, x) and P(a, x), a > 0, x >= 0.
    virtual double GammaQ(double a, double x) = 0;
    virtual double GammaP(double a, double x) = 0;
    // 26-27. P(a, x) by its series and Q(a, x) by its continued fraction, with
    //        ln Gamma(a) in gln; NaN when 100 steps do not converge.
    virtual void GammaSeries(double& gamser, double& gln, double a, double x) = 0;
    virtual void GammaContinuedFraction(double& gammcf, double& gln, double a, double x) = 0;
    // 28-29. Bessel-integral combinations of the fault and wedge kernels.
    virtual double BesselIntegralCombination1(double x, double y, double c, double q, double r) = 0;
    virtual double BesselIntegralCombination2(double x, double y, double c, double q, double r) = 0;
};

} // namespace tavix

extern "C" {
// Creates a new ISpecialFunctions object and stores it in *functions with one
// reference, releasing the object *functions held before (if any). A null
// pointer is ignored.
TAVIX_SPECFUN_EXPORT void GetFennick(tavix::ISpecialFunctions** functions);

// Number of ISpecialFunctions objects currently alive (for tests of the
// reference count).
TAVIX_SPECFUN_EXPORT std::int32_t FennickLiveObjects();
}

namespace tavix {

// A new ISpecialFunctions in a holder.
inline TIntrusivePtr<ISpecialFunctions> NewFennick() {
    ISpecialFunctions* functions = nullptr;
    GetFennick(&functions);
    return TIntrusivePtr<ISpecialFunctions>::Adopt(functions);
}

} // namespace tavix
