// IBessel: the interface object of libdurmont.so. Its chief service is the pair
// of modified Bessel functions I_nu(x) and K_nu(x) of real order, computed
// together, and two large-argument series used in ratios of such functions by
// the power-law fluid models. Operations 4 to 11 are the routines of the same
// names in ISpecialFunctions (libfennick.so).
//
// The program and the library share this one declaration; the methods are
// virtual in this order and must not be reordered.

#pragma once

#include "tavix/specfun/RefCounted.h"
#include "tavix/specfun/SpecfunErrors.h"

#include <cstdint>

namespace tavix {

// {1FA1D1AB-A92B-49DD-89C6-2A19036E8A91}
inline constexpr TGuid IID_IBessel{
    0x1FA1D1AB, 0xA92B, 0x49DD, {0x89, 0xC6, 0x2A, 0x19, 0x03, 0x6E, 0x8A, 0x91}};

class IBessel : public IRefCounted {
public:
    static constexpr const TGuid& IID = IID_IBessel;

    // 1. I_nu(x) and K_nu(x) for x > 0 and any real order nu (|nu| <= 10000).
    //    Negative orders: I_-nu = I_nu + (2/pi) sin(nu pi) K_nu, K_-nu = K_nu.
    //    x <= 0 is reported as a domain error and gives NaN in both.
    virtual void BesselIKnu(double& I, double& K, double x, double nu) = 0;
    // 2. 1 + sum_k (-1)^k prod_{j=1..k} (4 nu^2 - j^2)/(8x), summed until a term
    //    falls below 1e-9 (that term left out). Meant for large x (above 300);
    //    where the terms grow before reaching 1e-9 the result is NaN (reported).
    virtual double AsymptoticSumNoFactorial(double nu, double x) = 0;
    // 3. The bracket of the large-argument expansion of I_nu (A&S 9.7.1):
    //    I_nu(x) ~ exp(x)/sqrt(2 pi x) * AsymptoticSum(nu, x); same stopping rule.
    virtual double AsymptoticSum(double nu, double x) = 0;
    // 4. The five-term brackets of A&S 9.7.1 (kind 1, I_n) or 9.7.2 (other kinds, K_n).
    virtual double AsymptoticSeries(std::int32_t kind, std::int32_t n, double x) = 0;
    // 5-8. Integral of K0 from 0 to x and its tail polynomial; the same for I0.
    virtual double IntegralK0(double x) = 0;
    virtual double IntegralK0Tail(double x) = 0;
    virtual double IntegralI0(double x) = 0;
    virtual double IntegralI0Tail(double x) = 0;
    // 9. n! for 0 <= n <= 12, 1 for n <= 0, INT32_MAX above 12 (does not fit).
    virtual std::int32_t Factorial(std::int32_t n) = 0;
    // 10-11. Bessel-integral combinations of the fault and wedge kernels.
    virtual double BesselIntegralCombination1(double x, double y, double c, double q, double r) = 0;
    virtual double BesselIntegralCombination2(double x, double y, double c, double q, double r) = 0;
};

} // namespace tavix

extern "C" {
// Creates a new IBessel object and stores it in *bessel with one reference,
// releasing the object *bessel held before (if any). A null pointer is ignored.
TAVIX_SPECFUN_EXPORT void GetDurmont(tavix::IBessel** bessel);

// Sets the handler that hears of the library's domain errors and
// non-converging iterations (nullptr: none). Safe to call while other threads
// compute: it returns once every running call of the previous handler has
// finished, so the previous context may be freed then. Called from inside a
// handler it does not wait. A handler must therefore not wait for the thread
// that changes the handler.
TAVIX_SPECFUN_EXPORT void SetDurmontErrorHandler(tavix::TSpecfunErrorHandler handler,
                                                 void* context);

// Number of IBessel objects currently alive (for tests of the reference count).
TAVIX_SPECFUN_EXPORT std::int32_t DurmontLiveObjects();
}

namespace tavix {

// A new IBessel in a holder.
inline TIntrusivePtr<IBessel> NewDurmont() {
    IBessel* bessel = nullptr;
    GetDurmont(&bessel);
    return TIntrusivePtr<IBessel>::Adopt(bessel);
}

} // namespace tavix
