#include "tavix/core/GasCorrelation.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

constexpr double PsiPerMPa = 145.038;

// Coefficient groups of the DPR equation at one reduced temperature.
struct TDprTerms {
    double c1; // A1 + A2/Tpr + A3/Tpr^3
    double c2; // A4 + A5/Tpr
    double c3; // A5*A6/Tpr
    double c4; // A7/Tpr^3
};

TDprTerms DprTerms(double Tpr) {
    using namespace dpr;
    const double t3 = Tpr * Tpr * Tpr;
    return {A1 + A2 / Tpr + A3 / t3, A4 + A5 / Tpr, A5 * A6 / Tpr, A7 / t3};
}

// z - 0.27 ppr/(rho Tpr) multiplied by rho: zero at the reduced density of the gas.
double DprResidual(const TDprTerms& c, double rho, double ppr, double Tpr) {
    using dpr::A8;
    const double r2 = rho * rho;
    return rho - 0.27 * ppr / Tpr + c.c1 * r2 + c.c2 * r2 * rho + c.c3 * r2 * r2 * r2 +
           c.c4 * r2 * rho * (1.0 + A8 * r2) * std::exp(-A8 * r2);
}

double DprResidualSlope(const TDprTerms& c, double rho) {
    using dpr::A8;
    const double r2 = rho * rho;
    const double r4 = r2 * r2;
    return 1.0 + 2.0 * c.c1 * rho + 3.0 * c.c2 * r2 + 6.0 * c.c3 * r4 * rho +
           c.c4 * (3.0 * r2 + A8 * (3.0 * r4 - 2.0 * A8 * r4 * r2)) * std::exp(-A8 * r2);
}

double DprZ(const TDprTerms& c, double rho) {
    using dpr::A8;
    const double r2 = rho * rho;
    return 1.0 + c.c1 * rho + c.c2 * r2 + c.c3 * r2 * r2 * rho +
           c.c4 * r2 * (1.0 + A8 * r2) * std::exp(-A8 * r2);
}

} // namespace

void GasPseudoCritical(bool condensate, double& ppc, double& tpc, double gamma, double yN2,
                       double yCO2, double yH2S) {
    const double yNonHc = yN2 + yCO2 + yH2S;
    double g = gamma;
    if (yNonHc < 1.0) {
        // Gravity of the hydrocarbon part: molar masses of N2, CO2, H2S over air.
        g = (gamma - (28.013 * yN2 + 44.01 * yCO2 + 34.076 * yH2S) / 28.97) / (1.0 - yNonHc);
    }
    g = std::clamp(g, 0.55, 3.7);

    // Hydrocarbon pseudo-critical values, psia and degrees Rankine.
    double ppcHc;
    double tpcHc;
    if (condensate) {
        ppcHc = 671.1 + 14.0 * g - 34.3 * g * g;
        tpcHc = 120.1 + 429.0 * g - 62.9 * g * g;
    } else {
        ppcHc = 744.0 - 125.4 * g + 5.9 * g * g;
        tpcHc = 164.3 + 357.7 * g - 67.7 * g * g;
    }

    // Kay's rule with the critical values of N2, CO2 and H2S.
    const double yHc = 1.0 - yNonHc;
    const double tpcMix = yHc * tpcHc + 227.0 * yN2 + 548.0 * yCO2 + 672.0 * yH2S;
    const double ppcMix = yHc * ppcHc + 493.0 * yN2 + 1071.0 * yCO2 + 1306.0 * yH2S;

    double ppcPsia = ppcMix;
    double tpcRankine = tpcMix;
    GasSourCorrection(ppcPsia, tpcRankine, yCO2, yH2S);
    ppc = ppcPsia / PsiPerMPa;
    tpc = tpcRankine / 1.8 - 273.15;
}

void GasSourCorrection(double& ppc, double& tpcRankine, double yCO2, double yH2S) {
    const double a = yCO2 + yH2S;
    const double e = 120.0 * (std::pow(a, 0.9) - std::pow(a, 1.6)) +
                     15.0 * (std::sqrt(yH2S) - std::pow(yH2S, 4.0));
    const double corrected = tpcRankine - e;
    ppc = ppc * corrected / (tpcRankine + yH2S * (1.0 - yH2S) * e);
    tpcRankine = corrected;
}

double GasViscosityCKB(double gamma, double T, double Tpr, double ppr, double yN2, double yCO2,
                       double yH2S) {
    // Viscosity at one atmosphere (cp = mPa s), temperature in degrees Fahrenheit.
    const double lg = std::log10(gamma);
    const double mu1 = (1.709e-5 - 2.062e-6 * gamma) * (1.8 * T + 32.0) + 0.008188 - 0.00615 * lg +
                       yN2 * (0.00848 * lg + 0.00959) + yCO2 * (0.00908 * lg + 0.00624) +
                       yH2S * (0.00849 * lg + 0.00373);

    // Dempsey's fit of ln(mu Tpr / mu1), a cubic in ppr for each power of Tpr.
    static constexpr double a[16] = {-2.4621182,   2.97054714,   -0.286264054, 0.00805420522,
                                     2.80860949,   -3.49803305,  0.36037302,   -0.0104432413,
                                     -0.793385684, 1.39643306,   -0.149144925, 0.00441015512,
                                     0.0839387178, -0.186408848, 0.0203367881, -0.000609579263};
    double poly = 0.0;
    double tPower = 1.0;
    for (int row = 0; row < 4; ++row) {
        const double* c = a + 4 * row;
        poly += tPower * (c[0] + ppr * (c[1] + ppr * (c[2] + ppr * c[3])));
        tPower *= Tpr;
    }
    return mu1 * std::exp(poly) / Tpr;
}

double GasZFactorDPR(double Tpr, double ppr, bool* converged) {
    const TDprTerms c = DprTerms(Tpr);
    double z = 1.0;
    if (converged) {
        *converged = false;
    }
    for (int pass = 0; pass < 100; ++pass) {
        double rho = 0.27 * ppr / (z * Tpr);
        for (int step = 0; step < 100; ++step) {
            const double rhoNew = rho - DprResidual(c, rho, ppr, Tpr) / DprResidualSlope(c, rho);
            if (!std::isfinite(rhoNew)) {
                rho = rhoNew;
                break;
            }
            const bool done = std::fabs(rho - rhoNew) < 0.001;
            rho = rhoNew;
            if (done) {
                break;
            }
        }
        z = DprZ(c, rho);
        if (std::fabs(DprResidual(c, rho, ppr, Tpr)) < 0.001) {
            if (converged) {
                *converged = true;
            }
            break;
        }
    }
    return z;
}

double GasCompressibilityDPR(double Tpr, double ppr, double Ppc, double z) {
    using dpr::A8;
    const TDprTerms c = DprTerms(Tpr);
    const double rho = 0.27 * ppr / (z * Tpr);
    const double r2 = rho * rho;
    const double dzdrho =
        c.c1 + 2.0 * c.c2 * rho + 5.0 * c.c3 * r2 * r2 +
        2.0 * c.c4 * rho * (1.0 + A8 * r2 - A8 * A8 * r2 * r2) * std::exp(-A8 * r2);
    return 1.0 / (ppr * Ppc) - (1.0 / z) * (0.27 / Tpr) * dzdrho / (z + rho * dzdrho) / Ppc;
}

double GasDensity(double gamma, double T, double p, double z) {
    // rho = p M / (z R T) in lb/ft3 with p in psia, M = 28.96 gamma, T in degrees
    // Rankine, then converted to g/cm3; 0.0014935 holds R and that conversion.
    return 0.0014935 * (PsiPerMPa * p) * (28.96 * gamma) / (z * 1.8 * (T + 273.15));
}

} // namespace tavix
