#pragma once
// Pressure along the tubing of a gas well: a step-wise bottom-hole pressure from
// the pressure at the top of a step (average temperature and z method), and the
// depth profile of pressure, temperature and density built from it for every
// sample of a wellhead record. Units: pressure MPa, depth and diameter m, rates
// m3/d (gas at the standard conditions given), temperatures as the names say,
// density g/cm3.

#include "tavix/core/StandardConditions.h"

#include <vector>

namespace tavix {

// Result of a wellhead-to-depth conversion. A sample is one point of the wellhead
// record; each sample has one list of N values per quantity.
struct TGasPressureConRecord {
    std::vector<double> Depths;                    // N depths, m
    std::vector<std::vector<double>> Pressures;    // per sample, MPa (element 0 not computed)
    std::vector<std::vector<double>> Densities;    // per sample, g/cm3 (element 0 not computed)
    std::vector<std::vector<double>> Temperatures; // per sample, K
};

// Pressure at the bottom of one step of the tubing (MPa). The gas column's weight
// and the friction (Jain's friction factor on a roughness of 1.524e-5 m) are taken
// with the mean temperature of the step and the z at its mean pressure; the mean
// pressure is iterated at most maxIterations times until the bottom pressure
// changes by less than 1 %. A positive gas rate is production, a negative one
// injection (friction then acts against the weight). With a gas rate of 0 the
// static gas column is used. z receives the z-factor of the last pass.
double GasWellBottomholePressure(bool condensate, int maxIterations, double& z,
                                 double topTemperatureK, double bottomTemperatureK, double gamma,
                                 double waterDensity, double bottomDepth, double topDepth,
                                 double diameter, double waterRate, double gasRate,
                                 double topPressure, double yN2, double yCO2, double yH2S,
                                 const TStandardConditions& standard);

// Depth profile from the wellhead (topDepth) to bottomDepth in depthPoints - 1
// equal steps for each sample of the wellhead lists (pressures MPa, temperatures
// degrees Celsius, gas and water rates m3/d; all of the same length). The
// temperature runs linearly from the wellhead temperature to bottomTemperature.
// Throws ETavixError for fewer than 2 depth points, lists of unequal length or
// equal top and bottom depths.
void GasPressureProfile(const std::vector<double>& wellheadPressures,
                        const std::vector<double>& wellheadTemperatures,
                        const std::vector<double>& gasRates, const std::vector<double>& waterRates,
                        double bottomTemperature, double bottomDepth, double topDepth,
                        double diameter, double gamma, double yN2, double yCO2, double yH2S,
                        int depthPoints, bool condensate, TGasPressureConRecord& result,
                        const TStandardConditions& standard);

} // namespace tavix
