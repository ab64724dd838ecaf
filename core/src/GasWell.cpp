#include "tavix/core/GasWell.h"

#include "tavix/core/Errors.h"
#include "tavix/core/GasCorrelation.h"

#include <cmath>

namespace tavix {

double GasWellBottomholePressure(bool condensate, int maxIterations, double& z,
                                 double topTemperatureK, double bottomTemperatureK, double gamma,
                                 double waterDensity, double bottomDepth, double topDepth,
                                 double diameter, double waterRate, double gasRate,
                                 double topPressure, double yN2, double yCO2, double yH2S,
                                 const TStandardConditions& standard) {
    double ppc = 0.0;
    double tpc = 0.0;
    GasPseudoCritical(condensate, ppc, tpc, gamma, yN2, yCO2, yH2S);
    const double tpcK = tpc + 273.15;

    // Mass factor: total mass rate over gas mass rate (water density g/cm3, the
    // air density at the standard conditions of the rates). A shut-in well holds
    // a static gas column, whose weight is that of the gas alone.
    double massFactor = 1.0;
    if (gasRate != 0.0) {
        const double waterMass = waterRate * waterDensity * 1000.0 / 86400.0;
        const double gasMass = std::fabs(gasRate) * gamma * AirStandardDensity(standard) / 86400.0;
        massFactor = 1.0 + waterMass / gasMass;
    }

    const double meanTemperature = 0.5 * (topTemperatureK + bottomTemperatureK);
    double pEstimate = topPressure;
    double pNew = topPressure;
    for (int pass = 0; pass < maxIterations; ++pass) {
        const double meanPressure = 0.5 * (pEstimate + topPressure);
        const double tpr = meanTemperature / tpcK;
        const double ppr = meanPressure / ppc;
        z = GasZFactorDPR(tpr, ppr);

        // Weight of the column over the step (depths m, temperature K).
        const double s =
            0.03418 * gamma * (bottomDepth - topDepth) * massFactor / (meanTemperature * z);
        const double e2s = std::exp(2.0 * s);

        double friction = 0.0;
        if (gasRate != 0.0) {
            const double mu =
                GasViscosityCKB(gamma, meanTemperature - 273.15, tpr, ppr, yN2, yCO2, yH2S);
            const double reynolds = 0.01776 * gasRate * gamma / (diameter * mu);
            const double jain =
                1.14 - 2.0 * std::log10(1.524e-5 / diameter +
                                        21.25 / std::pow(std::fabs(reynolds * massFactor), 0.9));
            const double f = 1.0 / (jain * jain);
            const double qtz = gasRate * meanTemperature * z;
            friction = 1.324e-18 * f * qtz * qtz * (e2s - 1.0) / std::pow(diameter, 5.0);
            if (gasRate < 0.0) {
                friction = -friction; // injection: friction works against the weight
            }
        }
        pNew = std::sqrt(topPressure * topPressure * e2s + friction);
        // The fresher value is returned once the change is below the tolerance.
        if (std::fabs(pEstimate - pNew) / pEstimate < 0.01) {
            return pNew;
        }
        pEstimate = pNew;
    }
    return pNew;
}

void GasPressureProfile(const std::vector<double>& wellheadPressures,
                        const std::vector<double>& wellheadTemperatures,
                        const std::vector<double>& gasRates, const std::vector<double>& waterRates,
                        double bottomTemperature, double bottomDepth, double topDepth,
                        double diameter, double gamma, double yN2, double yCO2, double yH2S,
                        int depthPoints, bool condensate, TGasPressureConRecord& result,
                        const TStandardConditions& standard) {
    if (depthPoints < 2) {
        throw ETavixError("The gas-well pressure profile needs at least 2 depth points.");
    }
    const std::size_t samples = wellheadPressures.size();
    if (wellheadTemperatures.size() != samples || gasRates.size() != samples ||
        waterRates.size() != samples) {
        throw ETavixError("The wellhead pressure, temperature and rate lists differ in length.");
    }
    if (bottomDepth == topDepth) {
        throw ETavixError("The gas-well pressure profile needs a bottom depth below the top.");
    }
    const auto n = static_cast<std::size_t>(depthPoints);

    TGasPressureConRecord out;
    out.Depths.resize(n);
    const double step = (bottomDepth - topDepth) / static_cast<double>(n - 1);
    out.Depths[0] = topDepth;
    for (std::size_t k = 1; k + 1 < n; ++k) {
        out.Depths[k] = out.Depths[k - 1] + step;
    }
    out.Depths[n - 1] = bottomDepth;

    out.Pressures.assign(samples, std::vector<double>(n, 0.0));
    out.Densities.assign(samples, std::vector<double>(n, 0.0));
    out.Temperatures.assign(samples, std::vector<double>(n, 0.0));
    for (std::size_t j = 0; j < samples; ++j) {
        std::vector<double>& t = out.Temperatures[j];
        const double gradient =
            (bottomTemperature - wellheadTemperatures[j]) / (bottomDepth - topDepth);
        t[0] = wellheadTemperatures[j] + 273.15;
        for (std::size_t k = 1; k + 1 < n; ++k) {
            t[k] = t[k - 1] + step * gradient;
        }
        t[n - 1] = bottomTemperature + 273.15;

        std::vector<double>& p = out.Pressures[j];
        std::vector<double>& rho = out.Densities[j];
        // The wellhead point itself, so that the profile starts at the measured value.
        double ppc = 0.0;
        double tpc = 0.0;
        GasPseudoCritical(condensate, ppc, tpc, gamma, yN2, yCO2, yH2S);
        const double zHead = GasZFactorDPR(t[0] / (tpc + 273.15), wellheadPressures[j] / ppc);
        p[0] = wellheadPressures[j];
        rho[0] = GasDensity(gamma, t[0] - 273.15, p[0], zHead);
        for (std::size_t k = 1; k < n; ++k) {
            double z = 1.0;
            p[k] = GasWellBottomholePressure(
                condensate, 100, z, t[k - 1], t[k], gamma, 1.0, out.Depths[k], out.Depths[k - 1],
                diameter, waterRates[j], gasRates[j], p[k - 1], yN2, yCO2, yH2S, standard);
            rho[k] = GasDensity(gamma, t[k] - 273.15, p[k], z);
        }
    }
    result = std::move(out);
}

} // namespace tavix
