// The thermal-recovery member's inversion term: the kernel plus its coupling to
// the heat flow.

#include "tavix/core/ChangingStorage.h"
#include "tavix/families/model21/Models.h"

#include <cmath>

namespace tavix {

double TModel2101::InversionTerm(double s) {
    const double p = LaplaceSolution(s);
    const int at = IndexOfAddress(DimensionlessParams, "18.12");
    const double x = at >= 0 ? DimensionlessParams[at].Value : 0.0;
    if (x == 0.0 || std::isnan(p)) {
        return p;
    }
    // Thermal data in the order "45.0", "45.3" to "45.9"; "45.1" and "45.2" are
    // the model's own fit values.
    const auto& d = ContextValues().ThermalData;
    const double beta = Params.FindByCode("45.1")->Value;
    const double thermalSkin = Params.FindByCode("45.2")->Value;
    const double t = ThermalCouplingLaplaceTerm(s, d[7], d[6], d[5], d[4], d[3], d[2], d[1],
                                                thermalSkin, beta, d[0]);
    const double cd = DimensionlessParams[0].Value;
    const double value = p + s * s * cd * p * t * d[5] * x;
    if (!std::isfinite(value)) {
        NoteProblem(families::OutOfRange("the water-heat coupling has no value for the "
                                         "thermal data (base \"45.0\", \"45.3\" to \"45.9\")"),
                    "");
        return std::nan("");
    }
    return value;
}

} // namespace tavix
