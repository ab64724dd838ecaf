#include "tavix/wellbore/TraverseFluids.h"

#include "tavix/core/Errors.h"
#include "tavix/core/GasCorrelation.h"
#include "tavix/core/NumberFormat.h"

#include <cmath>
#include <string>

namespace tavix {

namespace {

// Dranchuk and Abou-Kassem (1975), their eleven constants.
namespace dak {
constexpr double A1 = 0.3265;
constexpr double A2 = -1.0700;
constexpr double A3 = -0.5339;
constexpr double A4 = 0.01569;
constexpr double A5 = -0.05165;
constexpr double A6 = 0.5475;
constexpr double A7 = -0.7361;
constexpr double A8 = 0.1844;
constexpr double A9 = 0.1056;
constexpr double A10 = 0.6134;
constexpr double A11 = 0.7210;
} // namespace dak

// Coefficient groups of the DAK equation at one reduced temperature.
struct TDakTerms {
    double c1; // A1 + A2/Tpr + A3/Tpr^3 + A4/Tpr^4 + A5/Tpr^5
    double c2; // A6 + A7/Tpr + A8/Tpr^2
    double c3; // A9 (A7/Tpr + A8/Tpr^2)
    double c4; // A10/Tpr^3
};

TDakTerms DakTerms(double Tpr) {
    using namespace dak;
    const double t2 = Tpr * Tpr;
    const double t3 = t2 * Tpr;
    return {A1 + A2 / Tpr + A3 / t3 + A4 / (t3 * Tpr) + A5 / (t3 * t2), A6 + A7 / Tpr + A8 / t2,
            A9 * (A7 / Tpr + A8 / t2), A10 / t3};
}

double DakZ(const TDakTerms& c, double rho) {
    const double r2 = rho * rho;
    return 1.0 + c.c1 * rho + c.c2 * r2 - c.c3 * r2 * r2 * rho +
           c.c4 * (1.0 + dak::A11 * r2) * r2 * std::exp(-dak::A11 * r2);
}

// z - 0.27 ppr/(rho Tpr) multiplied by rho: zero at the gas's reduced density.
double DakResidual(const TDakTerms& c, double rho, double ppr, double Tpr) {
    const double r2 = rho * rho;
    return rho - 0.27 * ppr / Tpr + c.c1 * r2 + c.c2 * r2 * rho - c.c3 * r2 * r2 * r2 +
           c.c4 * r2 * rho * (1.0 + dak::A11 * r2) * std::exp(-dak::A11 * r2);
}

double DakResidualSlope(const TDakTerms& c, double rho) {
    using dak::A11;
    const double r2 = rho * rho;
    const double r4 = r2 * r2;
    return 1.0 + 2.0 * c.c1 * rho + 3.0 * c.c2 * r2 - 6.0 * c.c3 * r4 * rho +
           c.c4 * (3.0 * r2 + A11 * (3.0 * r4 - 2.0 * A11 * r4 * r2)) * std::exp(-A11 * r2);
}

bool IsPositive(double v) {
    return std::isfinite(v) && v > 0.0;
}

// Hydrocarbon pseudo-critical values (psia, degrees Rankine) from the gravity of
// the hydrocarbon part, mixed with N2, CO2 and H2S by Kay's rule and corrected for
// the sour components.
template <typename HydrocarbonValues>
TPseudoCritical FromGravity(double gamma, double yN2, double yCO2, double yH2S,
                            HydrocarbonValues hydrocarbon) {
    const double yHc = 1.0 - yN2 - yCO2 - yH2S;
    if (!(yHc > 0.0)) {
        throw ETavixError(
            "The gas holds no hydrocarbons (N2 + CO2 + H2S = " + std::to_string(1.0 - yHc) +
            "); its pseudo-critical values cannot come from the gas gravity.");
    }
    const double gHc = (gamma - 0.967 * yN2 - 1.52 * yCO2 - 1.18 * yH2S) / yHc;
    double ppcHc = 0.0;
    double tpcHc = 0.0;
    hydrocarbon(gHc, ppcHc, tpcHc);
    double ppc = yHc * ppcHc + 493.0 * yN2 + 1071.0 * yCO2 + 1306.0 * yH2S;
    double tpc = yHc * tpcHc + 227.0 * yN2 + 548.0 * yCO2 + 672.0 * yH2S;
    GasSourCorrection(ppc, tpc, yCO2, yH2S);
    return {ppc, tpc, gamma};
}

} // namespace

const std::array<std::string_view, GasComponentCount> DocumentComponentOrder = {
    "N2", "CO2", "H2S", "C1", "C2", "C3", "iC4", "nC4", "iC5", "nC5", "C6", "C7+"};

const std::array<TTraverseComponent, GasComponentCount> TraverseComponents = {{
    {"C1", 16.043, 667.058, 343.015},
    {"C2", 30.069, 706.653, 549.58},
    {"C3", 44.096, 616.584, 665.802},
    {"iC4", 58.122, 526.342, 734.058},
    {"nC4", 58.122, 550.563, 765.225},
    {"iC5", 72.149, 489.94, 828.63},
    {"nC5", 72.149, 488.777, 845.46},
    {"C6", 86.175, 440.044, 914.076},
    {"C7+", 100.202, 396.823, 972.234},
    {"N2", 28.013, 492.519, 227.146},
    {"CO2", 44.01, 1069.99, 547.431},
    {"H2S", 34.081, 1305.34, 671.58},
}};

TPseudoCriticalMethod ParsePseudoCriticalMethod(std::string_view name) {
    if (name.empty() || name == "Sutton") {
        return TPseudoCriticalMethod::Sutton;
    }
    if (name == "Standing") {
        return TPseudoCriticalMethod::Standing;
    }
    if (name == "Composition") {
        return TPseudoCriticalMethod::Composition;
    }
    throw ETavixError("Unknown pseudo-critical method \"" + std::string(name) + "\".");
}

TZFactorMethod ParseZFactorMethod(std::string_view name) {
    if (name.empty() || name == "DPR") {
        return TZFactorMethod::DPR;
    }
    if (name == "DAK") {
        return TZFactorMethod::DAK;
    }
    if (name == "Standing") {
        return TZFactorMethod::Standing;
    }
    if (name == "HY") {
        return TZFactorMethod::HY;
    }
    throw ETavixError("Unknown z-factor method \"" + std::string(name) + "\".");
}

TGasViscosityMethod ParseGasViscosityMethod(std::string_view name) {
    if (name.empty() || name == "Lee") {
        return TGasViscosityMethod::Lee;
    }
    if (name == "Carr") {
        return TGasViscosityMethod::Carr;
    }
    if (name == "YJS") {
        return TGasViscosityMethod::YJS;
    }
    if (name == "Lucas") {
        return TGasViscosityMethod::Lucas;
    }
    throw ETavixError("Unknown gas viscosity method \"" + std::string(name) + "\".");
}

void CheckInternalGasMethod(std::string_view name) {
    if (!name.empty() && name != "internal") {
        throw ETavixError("Unknown gas property method \"" + std::string(name) + "\".");
    }
}

double TGasComposition::Fraction(std::string_view name) const {
    if (name == "N2") {
        return NitrogenFraction;
    }
    if (name == "CO2") {
        return CarbonDioxideFraction;
    }
    if (name == "H2S") {
        return HydrogenSulfideFraction;
    }
    for (std::size_t i = 0; i < Hydrocarbons.size(); ++i) {
        if (TraverseComponents[i].Name == name) {
            return Hydrocarbons[i];
        }
    }
    throw ETavixError("Unknown gas component \"" + std::string(name) + "\".");
}

double TGasComposition::MolarMass(std::string_view name) const {
    if (!MolarMasses.empty()) {
        for (std::size_t i = 0; i < DocumentComponentOrder.size() && i < MolarMasses.size(); ++i) {
            if (DocumentComponentOrder[i] == name) {
                return MolarMasses[i];
            }
        }
    }
    for (const auto& c : TraverseComponents) {
        if (c.Name == name) {
            return c.MolarMass;
        }
    }
    throw ETavixError("Unknown gas component \"" + std::string(name) + "\".");
}

TPseudoCritical CalcPseudoCriticalSutton(double gamma, double yN2, double yCO2, double yH2S) {
    return FromGravity(gamma, yN2, yCO2, yH2S, [](double g, double& ppc, double& tpc) {
        ppc = 756.8 - 131.0 * g - 3.6 * g * g;
        tpc = 169.2 + 349.5 * g - 74.0 * g * g;
    });
}

TPseudoCritical CalcPseudoCriticalStanding(double gamma, double yN2, double yCO2, double yH2S) {
    return FromGravity(gamma, yN2, yCO2, yH2S, [](double g, double& ppc, double& tpc) {
        ppc = 706.0 - 51.7 * g - 11.1 * g * g;
        tpc = 187.0 + 330.0 * g - 71.5 * g * g;
    });
}

TPseudoCritical CalcPseudoCriticalComposition(const TGasComposition& composition) {
    double m = 0.0;
    TPseudoCritical pc;
    for (const auto& c : TraverseComponents) {
        const double y = composition.Fraction(c.Name);
        m += y * composition.MolarMass(c.Name);
        pc.Ppc += y * c.CriticalPressure;
        pc.Tpc += y * c.CriticalTemperature;
    }
    pc.Gamma = m / 28.97;
    return pc;
}

TPseudoCritical CalcPseudoCritical(TPseudoCriticalMethod method, double gamma,
                                   const TGasComposition& composition,
                                   const TPseudoCritical& given) {
    const double yN2 = composition.NitrogenFraction;
    const double yCO2 = composition.CarbonDioxideFraction;
    const double yH2S = composition.HydrogenSulfideFraction;
    switch (method) {
    case TPseudoCriticalMethod::Sutton:
        return CalcPseudoCriticalSutton(gamma, yN2, yCO2, yH2S);
    case TPseudoCriticalMethod::Standing:
        return CalcPseudoCriticalStanding(gamma, yN2, yCO2, yH2S);
    case TPseudoCriticalMethod::Composition:
        return CalcPseudoCriticalComposition(composition);
    case TPseudoCriticalMethod::Given:
        break;
    }
    return {given.Ppc, given.Tpc, gamma};
}

TZFactor CalcZFactorDAK(double Tpr, double ppr) {
    if (ppr == 0.0) {
        return {1.0, true};
    }
    const TDakTerms c = DakTerms(Tpr);
    TZFactor result{1.0, false};
    double z = 1.0;
    // Newton steps on the reduced density until a step below 1e-4, then z from
    // the density; done when the equation holds to 0.001, else again from the new
    // z. Both loops are bounded.
    for (int pass = 0; pass < 50; ++pass) {
        double rho = 0.27 * ppr / (z * Tpr);
        for (int step = 0; step < 100; ++step) {
            const double d = DakResidual(c, rho, ppr, Tpr) / DakResidualSlope(c, rho);
            rho -= d;
            if (!std::isfinite(rho) || std::fabs(d) < 1e-4) {
                break;
            }
        }
        const double zNew = DakZ(c, rho);
        if (!IsPositive(rho) || !IsPositive(zNew)) {
            return result;
        }
        z = zNew;
        result.Z = z;
        if (std::fabs(DakResidual(c, rho, ppr, Tpr)) < 0.001) {
            result.Converged = true;
            return result;
        }
    }
    return result;
}

TZFactor CalcZFactorDPR(double Tpr, double ppr) {
    bool converged = false;
    const double z = GasZFactorDPR(Tpr, ppr, &converged);
    if (!IsPositive(z)) {
        return {1.0, false};
    }
    return {z, converged};
}

TZFactor CalcZFactorStanding(double Tpr, double ppr) {
    const double a = 1.39 * std::sqrt(Tpr - 0.92) - 0.36 * Tpr - 0.101;
    const double b = (0.62 - 0.23 * Tpr) * ppr + (0.066 / (Tpr - 0.86) - 0.037) * ppr * ppr +
                     0.32 * std::pow(ppr, 6.0) / std::pow(10.0, 9.0 * (Tpr - 1.0));
    const double c = 0.132 - 0.32 * std::log10(Tpr);
    const double d = std::pow(10.0, 0.3106 - 0.49 * Tpr + 0.1824 * Tpr * Tpr);
    const double z = a + (1.0 - a) / std::exp(b) + c * std::pow(ppr, d);
    if (!IsPositive(z)) {
        return {1.0, false};
    }
    return {z, true};
}

TZFactor CalcZFactorHY(double Tpr, double ppr) {
    if (ppr == 0.0) {
        return {1.0, true};
    }
    const double t = 1.0 / Tpr;
    const double a = 0.06125 * t * std::exp(-1.2 * (1.0 - t) * (1.0 - t));
    const double b2 = 14.76 * t - 9.76 * t * t + 4.58 * t * t * t;
    const double b3 = 90.7 * t - 242.2 * t * t + 42.4 * t * t * t;
    const double e = 2.18 + 2.82 * t;
    TZFactor result{1.0, false};
    // Newton steps on the reduced density y; a step that would leave 0 < y < 1
    // goes half way to that bound instead.
    double y = a * ppr;
    for (int step = 0; step < 100; ++step) {
        const double om = 1.0 - y;
        const double f = -a * ppr + (y + y * y + y * y * y - y * y * y * y) / (om * om * om) -
                         b2 * y * y + b3 * std::pow(y, e);
        const double df =
            (1.0 + 4.0 * y + 4.0 * y * y - 4.0 * y * y * y + y * y * y * y) / (om * om * om * om) -
            2.0 * b2 * y + e * b3 * std::pow(y, e - 1.0);
        double yNew = y - f / df;
        if (!std::isfinite(yNew)) {
            return result;
        }
        if (yNew <= 0.0) {
            yNew = 0.5 * y;
        } else if (yNew >= 1.0) {
            yNew = 0.5 * (y + 1.0);
        }
        const double d = yNew - y;
        y = yNew;
        result.Z = a * ppr / y;
        if (std::fabs(d) < 1e-4) {
            result.Converged = true;
            return result;
        }
    }
    return result;
}

TZFactor CalcZFactor(TZFactorMethod method, double Tpr, double ppr) {
    switch (method) {
    case TZFactorMethod::DAK:
        return CalcZFactorDAK(Tpr, ppr);
    case TZFactorMethod::DPR:
        return CalcZFactorDPR(Tpr, ppr);
    case TZFactorMethod::Standing:
        return CalcZFactorStanding(Tpr, ppr);
    case TZFactorMethod::HY:
        break;
    }
    return CalcZFactorHY(Tpr, ppr);
}

double CalcGasViscosityLee(double p, double T, double gamma, double z) {
    const double m = 28.96 * gamma;
    const double k = (9.4 + 0.02 * m) * std::pow(T, 1.5) / (209.0 + 19.0 * m + T);
    const double x = 3.5 + 986.0 / T + 0.01 * m;
    const double y = 2.4 - 0.2 * x;
    const double rho = m * p / (z * 10.732 * T) / 62.4; // g/cm3
    return 1e-4 * k * std::exp(x * std::pow(rho, y));
}

double CalcGasViscosityCarr(double T, double Tpr, double ppr, double gamma, double yN2, double yCO2,
                            double yH2S) {
    return GasViscosityCKB(gamma, (T - 491.67) / 1.8, Tpr, ppr, yN2, yCO2, yH2S);
}

double LucasViscosity(const TLucasGas& gas, double T, double p) {
    const double tc = gas.CriticalTemperature;
    const double pc = gas.CriticalPressure;
    const double m = gas.MolarMass;
    if (!(tc > 0.0) || !(pc > 0.0) || !(m > 0.0)) {
        throw ETavixError("The Lucas gas viscosity needs a positive molar mass and critical "
                          "temperature and pressure.");
    }
    const double tr = T / tc;
    const double pr = p / pc;
    if (!(tr > 1.0 && tr <= 40.0 && pr > 0.0 && pr <= 100.0)) {
        throw ETavixError("The Lucas gas viscosity holds for a reduced temperature above 1 (up "
                          "to 40) and a reduced pressure above 0 (up to 100); Tr = " +
                          FormatFloatCompact("%.4g", tr) +
                          ", pr = " + FormatFloatCompact("%.4g", pr) + ".");
    }
    // The inverse reduced viscosity (1/micropoise), Tc in K and pc in bar.
    const double xi = 0.176 * std::pow(tc / (m * m * m * pc * pc * pc * pc), 1.0 / 6.0);
    // The polarity factor from the reduced dipole moment.
    const double muR = 52.46 * gas.DipoleMoment * gas.DipoleMoment * pc / (tc * tc);
    double fp0 = 1.0;
    if (muR >= 0.022) {
        fp0 = 1.0 + 30.55 * std::pow(0.292 - gas.CriticalZ, 1.72) *
                        (muR < 0.075 ? 1.0 : std::fabs(0.96 + 0.1 * (tr - 0.7)));
    }
    // The dilute gas: Z1 = eta0 xi.
    const double z1 = (0.807 * std::pow(tr, 0.618) - 0.357 * std::exp(-0.449 * tr) +
                       0.340 * std::exp(-4.058 * tr) + 0.018) *
                      fp0;
    // The dense gas: Z2 = Z1 (1 + a pr^e / (b pr^f + 1 / (1 + c pr^d))).
    const double a = 1.245e-3 / tr * std::exp(5.1726 * std::pow(tr, -0.3286));
    const double b = a * (1.6553 * tr - 1.2723);
    const double c = 0.4489 / tr * std::exp(3.0578 * std::pow(tr, -37.7332));
    const double d = 1.7368 / tr * std::exp(2.2310 * std::pow(tr, -7.6351));
    const double e = 1.3088;
    const double f = 0.9425 * std::exp(-0.1853 * std::pow(tr, 0.4489));
    const double z2 = z1 * (1.0 + a * std::pow(pr, e) /
                                      (b * std::pow(pr, f) + 1.0 / (1.0 + c * std::pow(pr, d))));
    // The polarity factor at pressure (Fq = 1 without a quantum gas).
    const double y = z2 / z1;
    const double fp = (1.0 + (fp0 - 1.0) / (y * y * y)) / fp0;
    return z2 * fp / xi;
}

double CalcGasViscosityLucas(double p, double T, double gamma, double Tpc, double ppc) {
    constexpr double BarPerPsi = 0.0689475729;
    const TLucasGas gas{.MolarMass = 28.96 * gamma,
                        .CriticalTemperature = Tpc / 1.8,
                        .CriticalPressure = ppc * BarPerPsi};
    return 1e-4 * LucasViscosity(gas, T / 1.8, p * BarPerPsi); // micropoise to cP
}

double CalcGasVolumeFactor(double p, double T, double z, const TStandardConditions& standard) {
    constexpr double PsiPerMPa = 145.038;
    return standard.Pressure * PsiPerMPa * z * T / (standard.TemperatureK() * 1.8 * p);
}

double CalcGasCompressibility(double Tpr, double ppr, double ppc, double z) {
    using dak::A10;
    using dak::A11;
    const TDakTerms c = DakTerms(Tpr);
    const double rho = 0.27 * ppr / (z * Tpr);
    const double r2 = rho * rho;
    const double dzdrho = c.c1 + 2.0 * c.c2 * rho - 5.0 * c.c3 * r2 * r2 +
                          2.0 * A10 * rho / (Tpr * Tpr * Tpr) *
                              (1.0 + A11 * r2 - A11 * A11 * r2 * r2) * std::exp(-A11 * r2);
    const double cpr = 1.0 / ppr - 0.27 / (z * z * Tpr) * dzdrho / (1.0 + rho / z * dzdrho);
    return cpr / ppc;
}

double CalcGasDensity(double p, double T, double gamma, double z) {
    // 0.0014935 = 1 / (10.732 * 62.4 lb/ft3 per g/cm3), rounded as published.
    return 0.0014935 * (28.96 * gamma) * p / (z * T);
}

TGasProperties CalcGasProperties(double p, double T, const TPseudoCritical& pc,
                                 const TGasComposition& composition,
                                 const TGasPropertyMethods& methods,
                                 const TStandardConditions& standard) {
    TGasProperties g;
    const double tpr = T / pc.Tpc;
    const double ppr = p / pc.Ppc;
    const TZFactor z = CalcZFactor(methods.ZFactor, tpr, ppr);
    g.Z = z.Z;
    g.ZConverged = z.Converged;
    if (methods.Viscosity == TGasViscosityMethod::Carr) {
        g.Viscosity = CalcGasViscosityCarr(T, tpr, ppr, pc.Gamma, composition.NitrogenFraction,
                                           composition.CarbonDioxideFraction,
                                           composition.HydrogenSulfideFraction);
    } else if (methods.Viscosity == TGasViscosityMethod::Lucas) {
        g.Viscosity = CalcGasViscosityLucas(p, T, pc.Gamma, pc.Tpc, pc.Ppc);
    } else {
        g.Viscosity = CalcGasViscosityLee(p, T, pc.Gamma, g.Z);
    }
    g.VolumeFactor = CalcGasVolumeFactor(p, T, g.Z, standard);
    g.Compressibility = CalcGasCompressibility(tpr, ppr, pc.Ppc, g.Z);
    g.Density = CalcGasDensity(p, T, pc.Gamma, g.Z);
    return g;
}

TWaterVolumeFactorMethod ParseWaterVolumeFactorMethod(int method) {
    if (method == 1 || method == 2) {
        return static_cast<TWaterVolumeFactorMethod>(method);
    }
    throw ETavixError("Unknown water formation volume factor method " + std::to_string(method) +
                      " (1 McCain, 2 Meehan).");
}

TWaterViscosityMethod ParseWaterViscosityMethod(int method) {
    if (method == 1 || method == 2) {
        return static_cast<TWaterViscosityMethod>(method);
    }
    throw ETavixError("Unknown water viscosity method " + std::to_string(method) +
                      " (1 McCain, 2 Beggs and Brill).");
}

void CheckWaterCompressibilityMethod(int method) {
    if (method != 1) {
        throw ETavixError("Unknown water compressibility method " + std::to_string(method) +
                          " (1 is the only one).");
    }
}

double CalcWaterGasSolubility(double p, double Tf, double salinity) {
    const double t2 = Tf * Tf;
    const double t3 = t2 * Tf;
    const double a = 8.15839 - 6.12265e-2 * Tf + 1.91663e-4 * t2 - 2.1654e-7 * t3;
    const double b = 1.01021e-2 - 7.44241e-5 * Tf + 3.05553e-7 * t2 - 2.94883e-10 * t3;
    const double c = -1e-7 * (9.02505 - 0.130237 * Tf + 8.53425e-4 * t2 - 2.34122e-6 * t3 +
                              2.37049e-9 * t2 * t2);
    const double pure = a + b * p + c * p * p;
    if (salinity == 0.0) {
        return pure;
    }
    return pure * std::pow(10.0, -0.0840655 * salinity * std::pow(Tf, -0.285854));
}

double CalcWaterCompressibility(double p, double Tf, double Rsw) {
    const double cw = (3.8546 - 1.34e-4 * p + Tf * (4.77e-7 * p - 0.01052) +
                       Tf * Tf * (3.9267e-5 - 8.8e-10 * p)) *
                      1e-6;
    return cw * (1.0 + 0.0089 * Rsw);
}

double CalcWaterVolumeFactorMcCain(double p, double Tf) {
    const double dVwp =
        -1.95301e-9 * p * Tf - 1.72834e-13 * p * p * Tf - 3.58922e-7 * p - 2.25341e-10 * p * p;
    const double dVwt = -1.0001e-2 + 1.33391e-4 * Tf + 5.50654e-7 * Tf * Tf;
    return (1.0 + dVwp) * (1.0 + dVwt);
}

double CalcWaterVolumeFactorMeehan(double p, double Tf, bool withGas) {
    // Rows a, b, c of a0 + a1 Tf + a2 Tf^2.
    static constexpr double saturated[3][3] = {{0.9911, 6.35e-5, 8.5e-7},
                                               {-1.093e-6, -3.497e-9, 4.57e-12},
                                               {-5e-11, 6.429e-13, -1.43e-15}};
    static constexpr double gasFree[3][3] = {{0.9947, 5.8e-6, 1.02e-6},
                                             {-4.228e-6, 1.8376e-8, -6.77e-11},
                                             {1.3e-10, -1.3855e-12, 4.285e-15}};
    const auto& k = withGas ? saturated : gasFree;
    double coefficient[3];
    for (int i = 0; i < 3; ++i) {
        coefficient[i] = k[i][0] + k[i][1] * Tf + k[i][2] * Tf * Tf;
    }
    return coefficient[0] + coefficient[1] * p + coefficient[2] * p * p;
}

double CalcWaterViscosityMcCain(double p, double Tf, double salinity) {
    const double s = salinity;
    const double a = 109.574 - 8.40564 * s + 0.313314 * s * s + 0.00872213 * s * s * s;
    const double b = 1.12166 - 0.0263951 * s + 6.79461e-4 * s * s + 5.47119e-5 * s * s * s -
                     1.55586e-6 * s * s * s * s;
    return a * std::pow(Tf, -b) * (0.9994 + 4.0295e-5 * p + 3.1062e-9 * p * p);
}

double CalcWaterViscosityBeggsBrill(double Tf) {
    return std::exp(1.003 - 0.01479 * Tf + 1.982e-5 * Tf * Tf);
}

TWaterFailure CalcWaterProperties(double p, double Tf, double standardDensity, double salinity,
                                  bool withGas, const TWaterMethods& methods,
                                  TWaterProperties& out) {
    out = {};
    out.GasSolubility = withGas ? CalcWaterGasSolubility(p, Tf, salinity) : 0.0;
    if (!std::isfinite(out.GasSolubility)) {
        return TWaterFailure::Solubility;
    }
    out.Compressibility = CalcWaterCompressibility(p, Tf, out.GasSolubility);
    if (!std::isfinite(out.Compressibility)) {
        return TWaterFailure::Compressibility;
    }
    out.VolumeFactor = methods.VolumeFactor == TWaterVolumeFactorMethod::Meehan
                           ? CalcWaterVolumeFactorMeehan(p, Tf, withGas)
                           : CalcWaterVolumeFactorMcCain(p, Tf);
    if (!IsPositive(out.VolumeFactor)) {
        return TWaterFailure::VolumeFactor;
    }
    out.Density = standardDensity / out.VolumeFactor;
    if (!IsPositive(out.Density)) {
        return TWaterFailure::Density;
    }
    out.Viscosity = methods.Viscosity == TWaterViscosityMethod::BeggsBrill
                        ? CalcWaterViscosityBeggsBrill(Tf)
                        : CalcWaterViscosityMcCain(p, Tf, salinity);
    if (!IsPositive(out.Viscosity)) {
        return TWaterFailure::Viscosity;
    }
    return TWaterFailure::None;
}

} // namespace tavix
