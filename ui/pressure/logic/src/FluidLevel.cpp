#include "tavix/pressure/FluidLevel.h"

#include "tavix/core/MessageText.h"
#include "tavix/pressure/PressureText.h"

#include <cmath>

namespace tavix {

double GasColumnPressure(double pc, double h) {
    return pc + h * (pc + 0.1) / 12500;
}

double GasVoidFraction(double v) {
    if (v >= 0.6) {
        return v / (v + 1);
    }
    if (v > 0.3) {
        return v / (1.2 * v + 0.183);
    }
    return v / (1.2 * v + 0.183) + v / (2.5 * v + 0.46);
}

std::optional<double> BisectRoot(const std::function<double(double)>& f, double lo, double hi,
                                 double tol) {
    double flo = f(lo);
    const double fhi = f(hi);
    if (!std::isfinite(flo) || !std::isfinite(fhi)) {
        return std::nullopt;
    }
    if (flo == 0) {
        return lo;
    }
    if (fhi == 0) {
        return hi;
    }
    if ((flo > 0) == (fhi > 0)) {
        return std::nullopt; // no root between the ends
    }
    double mid = (lo + hi) / 2;
    // Halving from a width of at most 1e3 to 1e-3 takes about 20 passes; the cap
    // only guards against a tolerance below the doubles' spacing.
    for (int pass = 0; hi - lo >= tol && pass < 200; ++pass) {
        mid = (lo + hi) / 2;
        const double fm = f(mid);
        if (!std::isfinite(fm)) {
            return std::nullopt;
        }
        if (fm == 0) {
            return mid;
        }
        if ((fm > 0) == (flo > 0)) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
        }
    }
    return mid;
}

namespace {

double OilLog(const TFluidLevelParams& in, double x, double p1) {
    return std::log(1 + in.Bb * x / (in.Bb * p1 + in.Aa));
}

double LiquidHead(const TFluidLevelParams& in, double x, double p1, double dh) {
    return OilLog(in, x, p1) * dh * (1 - in.Fw) * in.RhoO / (100 * in.Bb * x) +
           dh * in.RhoW * in.Fw / 100;
}

// A column of no length (its bottom at or above its top) adds nothing. The
// bracket starts near 0 rather than at 0.01 MPa: a short column (a foam layer, a
// level just above the pump) rises by less than that, and its root would lie
// outside [0.01, 100]. Columns under a millimetre add nothing measurable.
std::optional<double> Column(double h1, double h2, const std::function<double(double)>& f) {
    if (h2 - h1 < 1e-3) {
        return 0.0;
    }
    return BisectRoot(f, 1e-9, 100, 0.001);
}

std::optional<double> OilColumn(const TFluidLevelParams& in, double p1, double h1, double h2) {
    return Column(h1, h2, [&](double x) { return OilColumnResidual(in, x, p1, h1, h2); });
}
std::optional<double> LiquidColumn(const TFluidLevelParams& in, double p1, double h1, double h2) {
    return Column(h1, h2, [&](double x) { return LiquidColumnResidual(in, x, p1, h1, h2); });
}
std::optional<double> MixtureColumn(const TFluidLevelParams& in, double p1, double h1, double h2,
                                    double phi) {
    return Column(h1, h2, [&](double x) { return MixtureColumnResidual(in, x, p1, h1, h2, phi); });
}

// Superficial gas velocity (m/s) at mean temperature tm (K) and pressure pm.
double GasVelocity(const TFluidLevelParams& in, double tm, double pm) {
    return in.V0 * in.Standard.Pressure * tm / (in.Standard.TemperatureK() * pm) / 86400 / in.A;
}

std::optional<double> OpenWell(const TFluidLevelParams& in, double pc, double level) {
    double pL = 0, dpo = 0, hT = 0;
    if (level > in.Hp) {
        pL = GasColumnPressure(pc, in.Hp);
        hT = level;
    } else {
        pL = GasColumnPressure(pc, level);
        const auto oil = OilColumn(in, pL, level, in.Hp);
        if (!oil) {
            return std::nullopt;
        }
        dpo = *oil;
        hT = in.Hp;
    }
    const double tk = in.T + 273.15;
    const double tt = tk - (in.H - hT) * in.G / 100;
    const double tm = (tk + tt) / 2;
    const double pp = pL + dpo;
    double p = pp;
    for (int pass = 0; pass < kFluidLevelMaxPasses; ++pass) {
        const double pm = (p + pp) / 2;
        const double phi = 1 - GasVoidFraction(GasVelocity(in, tm, pm));
        const auto x = MixtureColumn(in, pp, in.Hp, in.H, phi);
        if (!x) {
            return std::nullopt;
        }
        const double next = pp + *x;
        if (std::fabs(next - p) <= 0.001) {
            return next;
        }
        p = next;
    }
    return std::nullopt;
}

// The level, oil column and liquid column of the shut-in well from level L.
std::optional<double> ShutInFrom(const TFluidLevelParams& in, double pc, double level) {
    const double pL = GasColumnPressure(pc, level);
    const auto oil = OilColumn(in, pL, level, in.Hp);
    if (!oil) {
        return std::nullopt;
    }
    const auto x = LiquidColumn(in, pL + *oil, in.Hp, in.H);
    if (!x) {
        return std::nullopt;
    }
    return pL + *oil + *x;
}

std::optional<double> ShutInFoam(const TFluidLevelParams& in, double pc, double level) {
    const auto first = ShutInFrom(in, pc, level);
    if (!first) {
        return std::nullopt;
    }
    const TFoamCorrection foam = FoamLevelCorrection(in, pc, *first);
    return ShutInFrom(in, pc, level + foam.LevelShift);
}

std::optional<double> OpenWellFoam(const TFluidLevelParams& in, double pc, double level) {
    const double tk = in.T + 273.15;
    double p = in.Pb;
    for (int pass = 0; pass < kFluidLevelMaxPasses; ++pass) {
        const TFoamCorrection foam = FoamLevelCorrection(in, pc, p);
        const double shifted = level + foam.LevelShift;
        const double n = level + foam.FoamHeight;
        const double pL = GasColumnPressure(pc, shifted);
        const auto oil = OilColumn(in, pL, shifted, n);
        if (!oil) {
            return std::nullopt;
        }
        const double pN = pL + *oil;
        const double tN = tk - (in.H - n) * in.G / 100;
        const double tm = (tk + tN) / 2;
        const double pm = (p + pN) / 2;
        const double phi = 1 - GasVoidFraction(GasVelocity(in, tm, pm));
        const auto x = MixtureColumn(in, pN, n, in.H, phi);
        if (!x) {
            return std::nullopt;
        }
        const double next = pN + *x;
        if (!std::isfinite(next)) {
            return std::nullopt;
        }
        if (std::fabs(next - p) <= 0.001) {
            return next;
        }
        p = next;
    }
    return std::nullopt;
}

} // namespace

double OilColumnResidual(const TFluidLevelParams& in, double x, double p1, double h1, double h2) {
    return std::sqrt(OilLog(in, x, p1) * (h2 - h1) * in.RhoO / (100 * in.Bb)) - x;
}

double LiquidColumnResidual(const TFluidLevelParams& in, double x, double p1, double h1,
                            double h2) {
    return LiquidHead(in, x, p1, h2 - h1) - x;
}

double MixtureColumnResidual(const TFluidLevelParams& in, double x, double p1, double h1, double h2,
                             double phi) {
    return phi * LiquidHead(in, x, p1, h2 - h1) - x;
}

TFoamCorrection FoamLevelCorrection(const TFluidLevelParams& in, double pc, double p) {
    const double tk = in.T + 273.15;
    const double vo = 1 / in.RhoF;
    const double vg = in.R * 0.1 * tk / (273 * (p + 0.1));
    const double vw = in.Fw / (1000 * in.RhoO * (1 - in.Fw));
    const double rhoM = (vo * in.RhoF + vg * in.RhoG + vw * 1000) / (vo + vg + vw);
    TFoamCorrection c;
    c.FoamHeight = (0.5 * in.Pb - pc) / (9.8 * rhoM);
    const double rhoL = 1000 * in.Fw + in.RhoF * (1 - in.Fw);
    c.LevelShift = c.FoamHeight * (1 - rhoM / rhoL);
    return c;
}

std::optional<TFluidLevelMissing> CheckFluidLevelInputs(int method, const TFluidLevelParams& in) {
    struct TCheck {
        const char* Field;
        bool Missing;
        const char* Key;
        int Order[4]; // per method; 0 when the method does not check it
    };
    const bool m1or3 = method == 1 || method == 3;
    const TCheck checks[] = {
        {"Hp", in.Hp == 0, "message4560", {1, 1, 1, 0}},
        {"H", in.H == 0, "message4561", {2, 2, 3, 1}},
        {"G", in.G == 0, method == 1 ? "message4562" : "message4563", {8, 3, 2, 2}},
        {"RhoO", in.RhoO == 0, "message4564", {3, 4, 4, 3}},
        {"RhoW", in.RhoW == 0, m1or3 ? "message4565" : "message4566", {4, 5, 5, 4}},
        {"Fw", in.Fw == 0, "message4567", {5, 6, 6, 5}},
        {"T",
         method == 2 ? in.T * 1.8 + 32 == 0 : in.T + 273.15 == 0,
         "message4568",
         {6, 11, 15, 11}},
        {"A", in.A == 0, "message4569", {7, 10, 13, 9}},
        {"V0", in.V0 == 0, "message4570", {9, 9, 12, 8}},
        {"Aa", in.Aa == 0, "message4571", {10, 7, 7, 6}},
        {"Bb", in.Bb == 0, "message4572", {11, 8, 8, 7}},
        {"R", in.R == 0, "message4573", {0, 0, 9, 10}},
        {"RhoF", in.RhoF == 0, "message4574", {0, 0, 10, 12}},
        {"RhoG", in.RhoG == 0, "message4575", {0, 0, 11, 13}},
        {"Pb", in.Pb == 0, "message4576", {0, 0, 14, 14}},
    };
    if (method < 1 || method > 4) {
        return std::nullopt;
    }
    const TCheck* first = nullptr;
    for (const TCheck& c : checks) {
        const int order = c.Order[method - 1];
        if (order > 0 && c.Missing && (!first || order < first->Order[method - 1])) {
            first = &c;
        }
    }
    if (!first) {
        return std::nullopt;
    }
    return TFluidLevelMissing{first->Key, first->Field};
}

std::optional<double> ConvertFluidLevelRow(int method, const TFluidLevelParams& in, double pc,
                                           double level) {
    switch (method) {
    case 1:
        return OpenWell(in, pc, level);
    case 2:
        return ShutInFrom(in, pc, level);
    case 3:
        return ShutInFoam(in, pc, level);
    case 4:
        return OpenWellFoam(in, pc, level);
    default:
        return std::nullopt;
    }
}

TFluidLevelRun ConvertFluidLevel(int method, const TFluidLevelParams& in,
                                 const std::vector<double>& casingPressures,
                                 const std::vector<double>& levels) {
    TFluidLevelRun run;
    const size_t n = std::min(casingPressures.size(), levels.size());
    for (size_t i = 0; i < n; ++i) {
        std::optional<double> p = ConvertFluidLevelRow(method, in, casingPressures[i], levels[i]);
        if (p && !std::isfinite(*p)) {
            p.reset();
        }
        if (!p) {
            run.NotConverged.push_back(static_cast<int>(i) + 1);
        }
        run.Pressures.push_back(p);
    }
    return run;
}

std::string NotConvergedText(const std::vector<int>& rows, std::string_view language) {
    return GetMessageText("message4578", language) + JoinRows(rows);
}

} // namespace tavix
