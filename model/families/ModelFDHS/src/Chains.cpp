// The linear chain of zones and caves (Chains.h).

#include "tavix/families/ModelFDHS/Chains.h"

#include "tavix/families/common/KernelChecks.h"

#include <cmath>

namespace tavix::ModelFDHS {

using namespace families;

double ZoneAdmittance(double g, double ql, double load) {
    const double e = std::exp(-2.0 * ql);
    const double t = -std::expm1(-2.0 * ql); // 1 - e, with its digits as ql -> 0
    // The limit of the ratio below as the load grows; put into it directly, an infinite load gives
    // infinity over infinity, NaN.
    if (std::isinf(load)) {
        return g * (1.0 + e) / t;
    }
    // A zone of no length hands its load on unchanged: g = 2, ql = 0, load = 3 give e = 1, t = 0
    // and 2 * 6 / 4 = 3.
    return g * (load * (1.0 + e) + g * t) / (g * (1.0 + e) + load * t);
}

TKernelResult LinearChainPressure(double s, std::span<const TLinearZone> zones,
                                  TOuterBoundary end) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (zones.empty() || zones.size() > MaxLinearZones) {
        return OutOfRange("zone count of the chain outside 1 to 16");
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const TLinearZone& zone = zones[i];
        if (!IsPositive(zone.Mobility) || !IsPositive(zone.Diffusivity)) {
            return OutOfRange("a zone's mobility or diffusivity ratio not a positive number");
        }
        const bool last = i + 1 == zones.size();
        // An unbounded last zone's length is never read below, so it goes unchecked.
        if (last && end == TOuterBoundary::Infinite) {
            break;
        }
        // Zero passes: a cave may start at the well's face or touch the next cave.
        if (!IsNonNegative(zone.Length)) {
            return OutOfRange("a zone's length negative: the faces are out of order");
        }
        // At zero length t is 0, so a constant-pressure end would divide by zero and a closed one
        // give no admittance at all.
        if (last && !(zone.Length > 0.0)) {
            return OutOfRange("the cave reaches the outer end: no zone between them");
        }
        if (!last && !IsNonNegative(zone.CaveStorage)) {
            return OutOfRange("a cave's storage negative or not a number");
        }
    }
    // The admittance at the near end of the last zone, then inward.
    const TLinearZone& far = zones.back();
    const double q = std::sqrt(s / far.Diffusivity);
    const double g = far.Mobility * q;
    // With no far end nothing comes back, so the admittance is the root itself.
    double y = g;
    if (end == TOuterBoundary::Closed) {
        y = ZoneAdmittance(g, q * far.Length, 0.0);
    } else if (end == TOuterBoundary::ConstantPressure) {
        y = ZoneAdmittance(g, q * far.Length, INFINITY);
    }
    // Starts at the last zone but one: three zones give i = 1, then 0, and a single zone skips the
    // loop.
    for (std::size_t i = zones.size() - 1; i-- > 0;) {
        const TLinearZone& zone = zones[i];
        const double qi = std::sqrt(s / zone.Diffusivity);
        y = ZoneAdmittance(zone.Mobility * qi, qi * zone.Length, y + s * zone.CaveStorage);
    }
    // One unbounded zone with unit ratios at s = 4 has y = 2, hence a pressure of 1/8.
    return FiniteOrNoValue(1.0 / (s * y));
}

} // namespace tavix::ModelFDHS
