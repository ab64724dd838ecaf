#include "tavix/core/StraightLine.h"

#include "tavix/core/Errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tavix {

namespace {

using Ext = long double;

constexpr Ext kPi = std::numbers::pi_v<long double>;

Ext Lg(Ext x) {
    return std::log10(x);
}

// 1.1513 (D - lg(k / (Ct phi mu rw^2)) - 0.9077), the common semi-log skin form
// with D the pressure term already divided by the slope.
Ext SkinForm(Ext D, Ext k, Ext Ct, Ext phi, Ext mu, Ext rw) {
    return 1.1513L * (D - Lg(k / (Ct * phi * mu * rw * rw)) - 0.9077L);
}

} // namespace

// ---- Wellbore storage ------------------------------------------------------

double WellboreStorageFromSlope(double q, double B, double m) {
    return static_cast<double>(std::fabs(Ext(q) * B / (24.0L * m)));
}

double DimensionlessStorage(double C, double phi, double Ct, double h, double rw) {
    return static_cast<double>(0.1592L * C / (Ext(phi) * Ct * h * rw * rw));
}

double PermThicknessFromDerivative(double q, double B, double d) {
    return static_cast<double>(std::fabs(0.000921L * q * B / d));
}

// ---- Semi-log flow capacity ------------------------------------------------

double SemilogKh(double x, double y, double m) {
    return static_cast<double>(std::fabs(0.002121L * x * y / m));
}

double SemilogKh8(double /*x*/, double y, double m) {
    return static_cast<double>(std::fabs(0.002121L * y / m));
}

double SemilogKhHalfSlope(double x, double y, double m) {
    return static_cast<double>(std::fabs(0.002121L * x * y / (0.5L * m)));
}

double WedgeKh30(double x, double y, double m) {
    return static_cast<double>(std::fabs(0.025452L * x * y / m));
}

double WedgeKh60(double x, double y, double m) {
    return static_cast<double>(std::fabs(0.012726L * x * y / m));
}

double WedgeKh90(double x, double y, double m) {
    return static_cast<double>(std::fabs(0.008484L * x * y / m));
}

double WedgeKh120(double x, double y, double m) {
    return static_cast<double>(std::fabs(0.006363L * x * y / m));
}

double SemilogPermeability(double a, double m, double h) {
    return static_cast<double>(std::fabs(0.002121L * a / (Ext(m) * h)));
}

double SemilogPermFromRecord(const TWellDataRecord& Well, double m) {
    return static_cast<double>(
        std::fabs(0.002121L * Well.q() * Well.B() * Well.mu() / (Ext(Well.h()) * m)));
}

double HorizontalRadialPerm(const TWellDataRecord& Well, bool LeaveOutViscosity, double m) {
    const Ext qB = Ext(Well.q()) * Well.B();
    const Ext flow = LeaveOutViscosity ? qB : qB * Well.mu();
    return static_cast<double>(std::fabs(0.002121L * flow / (Ext(m) * Well.L())));
}

// ---- Skin --------------------------------------------------------------------

double SemilogSkin1(double p0, double b, double m, double k, double Ct, double phi, double mu,
                    double rw) {
    return static_cast<double>(SkinForm((Ext(b) - p0) / m, k, Ct, phi, mu, rw));
}

double SemilogSkin2(double p0, double b, double m, double k, double Ct, double mu, double rw,
                    double phi) {
    return static_cast<double>(SkinForm((Ext(b) - p0) / m, k, Ct, phi, mu, rw));
}

double SemilogSkin3(double p0, double b, double m, double k, double Ct, double mu, double rw,
                    double phi, double /*u*/) {
    return SemilogSkin2(p0, b, m, k, Ct, mu, rw, phi);
}

double SemilogSkin4(double p0, double m, double b, double k, double Ct, double mu, double rw,
                    double phi) {
    return static_cast<double>(SkinForm(std::fabs((Ext(b) - p0) / m), k, Ct, phi, mu, rw));
}

double SemilogSkin5(double m, double b, double k, double Ct, double mu, double rw, double phi) {
    // The factor is the extended quotient 1 / 0.8686, not the rounded 1.1513.
    return static_cast<double>(
        (1.0L / 0.8686L) * (Ext(b) / m - Lg(Ext(k) / (Ext(Ct) * phi * mu * rw * rw)) - 0.9077L));
}

double HornerSkin(double p0, double b, double m, double k, double Ct, double mu, double rw,
                  double phi, double tp) {
    // b is p*, the line's value at a Horner ratio of 1; lg(tp) carries the whole
    // correction for the producing time.
    return static_cast<double>(
        SkinForm(std::fabs((Ext(b) - p0) / m), Ext(tp) * k, Ct, phi, mu, rw));
}

double SuperpositionSkin(const TTestDataRecord& Rates, int n, double p0, double b, double m,
                         double k, double Ct, double mu, double rw, double phi) {
    const auto& t = Rates.Time;
    const auto& q = Rates.Value;
    if (n < 1 || static_cast<std::size_t>(n) >= t.size() ||
        static_cast<std::size_t>(n) >= q.size()) {
        throw ETavixError("superposition skin: rate index " + std::to_string(n) +
                          " is outside the rate history");
    }
    Ext sum = 0.0L;
    for (int i = 0; i <= n - 2; ++i) {
        sum += Lg(Ext(t[n]) - t[i + 1]) * (Ext(q[i + 1]) - q[i]) / (Ext(q[n]) - q[n - 1]);
    }
    return static_cast<double>(SkinForm((Ext(p0) - b) / m + sum, k, Ct, phi, mu, rw));
}

double SemilogSkinFromRecord(const TWellDataRecord& Well, bool IncludeViscosity, double x, double m,
                             double b, double p0) {
    const Ext mu = IncludeViscosity ? Ext(Well.mu()) : 1.0L;
    return static_cast<double>(
        SkinForm((Ext(b) - p0) / m, x, Well.Ct(), Well.phi(), mu, Well.rw()));
}

double HorizontalRadialSkin(const TWellDataRecord& Well, double p1, double p0, double m) {
    const Ext mobility =
        std::fabs(0.002121L * Well.q() * Well.B() * Well.mu() / (Ext(m) * Well.L()));
    return static_cast<double>(
        SkinForm((Ext(p1) - p0) / m, mobility, Well.Ct(), Well.phi(), Well.mu(), Well.rw()));
}

double SkinPressureDrop(double m, double S) {
    return static_cast<double>(0.8686L * std::fabs(Ext(m)) * S);
}

double AnisotropySkin(double a, double b) {
    return static_cast<double>(
        -2.3026L * Lg((std::pow(Ext(b) / a, 0.25L) + std::pow(Ext(a) / b, 0.25L)) * 0.5L));
}

// ---- Investigation, efficiency and pressures on the line ----------------------

double InvestigationRadius(double k, double mu, double phi, double Ct, double t) {
    return static_cast<double>(3.3526L * std::sqrt(Ext(k) * t / (Ext(mu) * phi * Ct)));
}

double FlowEfficiency(double pe, double dps, double pw) {
    return static_cast<double>((Ext(pe) - pw - dps) / (Ext(pe) - pw));
}

double SemilogLineValue(double b, double m, double t) {
    return static_cast<double>(Ext(b) + Ext(m) * Lg(Ext(t) + 1.0L));
}

double SemilogPressureAtTime(double b, double /*m*/, double B, double t, double S, double h,
                             double q, double Ct, double phi, double rw, double k, double mu) {
    const Ext logs = Lg(t) + Lg(Ext(k) / (Ext(phi) * Ct * rw * rw * mu)) + 0.9077L + 0.8686L * S;
    return static_cast<double>(std::fabs(b + logs * 0.002121L * B * q * mu / (Ext(k) * h)));
}

double SemilogLogTerm(double b, double m, double phi, double Ct, double mu, double A, double k) {
    return static_cast<double>(Ext(b) + Ext(m) * Lg(0.0145L * phi * Ct * mu * A / k));
}

double SemilogPressureExtrapolation(double m, double p, double T2, double tp, double k, double mu,
                                    double phi, double Ct, double c) {
    const Ext T = tp < 1500.0 ? tp : T2;
    return static_cast<double>(Ext(p) - (Ext(m) / 2.3025L) *
                                            std::log(c * 3.6L * k * T / (Ext(mu) * phi * Ct)));
}

double SemilogIntersectionTime(double m1, double m2, double b1, double b2) {
    return static_cast<double>(std::pow(10.0L, (Ext(b2) - b1) / (Ext(m1) - m2)));
}

// ---- Boundaries, areas and distances --------------------------------------------

double WedgeAngleFromSlopes(double m1, double m2) {
    return static_cast<double>(360.0L * m1 / m2);
}

double FaultDistanceFromTime(double k, double mu, double t, double phi, double Ct) {
    return static_cast<double>(1.422L * std::sqrt(Ext(k) * t / (Ext(mu) * phi * Ct)));
}

double DrainageAreaFromSlope(double phi, double Ct, double m, double h, double q, double B) {
    return static_cast<double>(std::fabs(Ext(q) * B / (24.0L * phi * Ct * m * h)));
}

double PssSlopeTerm(double Ct, double m, double q, double B) {
    return static_cast<double>(-0.0001L * q * B / (24.0L * Ct * m));
}

double RadiusFromArea(double V, double phi, double h) {
    return static_cast<double>(std::sqrt(10000.0L * V / (kPi * phi * h)));
}

double ChannelWidthFromLinearSlope(double h, double k, double mu, double phi, double Ct, double m,
                                   double q, double B) {
    return static_cast<double>(std::sqrt(Ext(mu) / (Ext(phi) * Ct * k)) *
                               std::fabs(0.01239L * q * B / (Ext(h) * m)));
}

double CompositeRadiusFromTime(double t, double k, double mu, double phi, double Ct) {
    return static_cast<double>(std::sqrt(Ext(k) / (Ext(mu) * phi * Ct) * t / 0.05L));
}

double HorizontalWellEffectiveRadius(const TWellDataRecord& Well, double re) {
    const Ext L = Well.L();
    const Ext h = Well.h();
    const Ext half = L / (2.0L * re);
    return static_cast<double>(L * std::pow(2.0L * kPi * Well.rw() / h, h / L) /
                               (2.0L + 2.0L * std::sqrt(1.0L - half * half)));
}

double LogRwRatio(const TWellDataRecord& Well, double r) {
    return static_cast<double>(Lg(Ext(Well.rw()) / r));
}

// ---- Fractures, linear, bilinear and spherical flow ------------------------------

double FractureHalfLengthFromSlope(const TWellDataRecord& Well, double m, double k) {
    return static_cast<double>(
        std::fabs(0.006195L * std::fabs(Ext(Well.q())) * Well.B() / (Ext(m) * Well.h())) *
        std::sqrt(Ext(Well.mu()) / (Ext(Well.phi()) * Well.Ct() * k)));
}

double HorizontalLinearFlowLength(const TWellDataRecord& Well, double m, double k) {
    return static_cast<double>(
        std::fabs(std::sqrt(Ext(Well.mu()) / (Ext(Well.phi()) * Well.Ct() * k)) * 0.01239L *
                  Well.q() * Well.B() / (Ext(Well.h()) * m)));
}

double FractureConductivityFromBilinearSlope(const TWellDataRecord& Well, double m, double k) {
    const Ext base = std::fabs(Ext(Well.q())) * Well.B() * Well.mu() / (Ext(Well.h()) * m);
    return static_cast<double>(std::fabs(3.864e-5L * base * base /
                                         std::sqrt(Ext(Well.mu()) * Well.phi() * Well.Ct() * k)));
}

double DimensionlessPressureFromRecord(const TWellDataRecord& Well, double k, double dp) {
    return static_cast<double>(
        std::fabs(Ext(k) * dp * Well.h() / (0.001842L * Well.B() * Well.q() * Well.mu())));
}

double SphericalKvFromSlope(const TWellDataRecord& Well, double a, double b) {
    const Ext base = 0.00027386L * std::sqrt(Ext(Well.phi()) * Well.mu() * Well.Ct()) * Well.q() *
                     Well.B() * Well.mu() / (Ext(a) * b);
    return static_cast<double>(base * base);
}

double SphericalPermFromSlope(const TWellDataRecord& Well, double m) {
    const Ext qBmu = Ext(Well.q()) * Well.B() * Well.mu();
    const Ext inner = 7.5e-8L * qBmu * qBmu * Well.phi() * Well.mu() * Well.Ct() / (Ext(m) * m);
    return static_cast<double>(std::fabs(std::pow(inner, 1.0L / 3.0L)));
}

// ---- Dual porosity ------------------------------------------------------------------

double LambdaFromTime(const TWellDataRecord& Well, double c, double a, double b) {
    return static_cast<double>(4.0L * c *
                               (Ext(Well.phi()) * Well.mu() * Well.Ct() * Well.rw() * Well.rw()) /
                               (3.6L * a * b));
}

double LambdaFromTransition(double m, double omega, double p1, double p2) {
    return static_cast<double>(std::exp(2.303L * (Ext(p1) - p2) / m + 0.23188L) * (1.0L - omega));
}

double OmegaFromSeparation(double p1, double p2, double m) {
    return static_cast<double>(std::pow(10.0L, -(Ext(p1) - p2) / m));
}

// ---- Plain arithmetic ------------------------------------------------------------------

double ProductQuotient(double a, double b, double c) {
    return static_cast<double>(Ext(a) * b / c);
}

double MultiplyValues(double a, double b) {
    return static_cast<double>(Ext(a) * b);
}

double SubtractValues(double a, double b) {
    return static_cast<double>(Ext(a) - b);
}

double Diffusivity(double k, double mu, double phi, double Ct) {
    return static_cast<double>(Ext(k) / (Ext(mu) * phi * Ct));
}

double LayerRatio(double a, double b, double c, double d, double e) {
    const Ext ac = Ext(a) * c;
    return static_cast<double>((ac / e) / ((ac + Ext(b) * d) / e));
}

double CompositeMobilityRatio(double a, double b, double /*c*/, double d) {
    return static_cast<double>((Ext(b) / a) / (Ext(d) / a));
}

double RadiusOfInvestigation(double k, double dt, double phi, double mu, double ct) {
    return 0.10652259378 * std::sqrt(k * dt / phi / mu / ct);
}

double RadialFlowDeparture(const TaryDouble& logDerivative, int first, int last, double m) {
    const double infinite = std::numeric_limits<double>::infinity();
    if (first < 1 || last < first || static_cast<size_t>(last) >= logDerivative.size() ||
        !(std::fabs(m) > 0) || !std::isfinite(m)) {
        return infinite;
    }
    std::vector<double> values;
    for (int i = first; i <= last; ++i) {
        values.push_back(std::fabs(logDerivative[static_cast<size_t>(i)]));
    }
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double held = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    if (!(held > 0) || !std::isfinite(held)) {
        return infinite;
    }
    // The means of up to four consecutive groups of the points, as near equal in
    // count as the points allow.
    const size_t groups = std::min<size_t>(4, n);
    double low = infinite, high = -infinite;
    for (size_t g = 0; g < groups; ++g) {
        const size_t from = g * n / groups, to = (g + 1) * n / groups;
        double sum = 0;
        for (size_t i = from; i < to; ++i) {
            sum += values[i];
        }
        const double mean = sum / static_cast<double>(to - from);
        low = std::min(low, mean);
        high = std::max(high, mean);
    }
    const double line = std::fabs(m) / std::log(10.0);
    const double departure = std::max((high - low) / held, std::fabs(line / held - 1.0));
    return std::isfinite(departure) ? departure : infinite;
}

double FlowRegimeDeparture(const TaryDouble& x, const TaryDouble& logDerivative, int first,
                           int last, double slope) {
    const double infinite = std::numeric_limits<double>::infinity();
    if (first < 1 || last - first < 2 || static_cast<size_t>(last) >= logDerivative.size() ||
        static_cast<size_t>(last) >= x.size() || !std::isfinite(slope) || slope == 0) {
        return infinite;
    }
    // The least-squares slope of lg |derivative| against lg x over the points.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const int n = last - first + 1;
    for (int i = first; i <= last; ++i) {
        const double t = x[static_cast<size_t>(i)];
        const double d = std::fabs(logDerivative[static_cast<size_t>(i)]);
        if (!(t > 0) || !(d > 0) || !std::isfinite(t) || !std::isfinite(d)) {
            return infinite;
        }
        const double u = std::log10(t), v = std::log10(d);
        sx += u;
        sy += v;
        sxx += u * u;
        sxy += u * v;
    }
    const double spread = sxx - sx * sx / n;
    if (!(spread > 0)) {
        return infinite;
    }
    const double found = (sxy - sx * sy / n) / spread;
    const double departure = std::fabs(found - slope) / std::fabs(slope);
    return std::isfinite(departure) ? departure : infinite;
}

TDerivativeTrough DerivativeTrough(const TaryDouble& x, const TaryDouble& logDerivative, int first,
                                   int last) {
    TDerivativeTrough trough;
    if (first < 1 || last - first < 4 || static_cast<size_t>(last) >= logDerivative.size() ||
        static_cast<size_t>(last) >= x.size()) {
        return trough;
    }
    const auto at = [&](int i) { return std::fabs(logDerivative[static_cast<size_t>(i)]); };
    int best = -1;
    double least = std::numeric_limits<double>::infinity();
    for (int i = first + 1; i < last; ++i) {
        const double mean = (at(i - 1) + at(i) + at(i + 1)) / 3;
        if (std::isfinite(mean) && mean < least) {
            least = mean;
            best = i;
        }
    }
    if (best < 0 || !(least > 0)) {
        return trough;
    }
    double before = 0, after = 0;
    for (int i = first; i < best; ++i) {
        before = std::max(before, at(i));
    }
    for (int i = best + 1; i <= last; ++i) {
        after = std::max(after, at(i));
    }
    if (before < 1.1 * least || after < 1.1 * least || !(x[static_cast<size_t>(best)] > 0)) {
        return trough;
    }
    trough.Found = true;
    trough.X = x[static_cast<size_t>(best)];
    trough.Level = least;
    return trough;
}

namespace {

double TroughRatioOfOmega(double omega) {
    return 1 + std::pow(omega, 1 / (1 - omega)) - std::pow(omega, omega / (1 - omega));
}

} // namespace

double OmegaFromTroughRatio(double ratio) {
    if (!(ratio > 0 && ratio < 1)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The ratio rises from 0 to 1 with omega; bisection on lg omega.
    double lo = -12, hi = -1e-12;
    if (!(TroughRatioOfOmega(std::pow(10.0, lo)) < ratio)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    for (int k = 0; k < 200 && hi - lo > 1e-13; ++k) {
        const double mid = (lo + hi) / 2;
        (TroughRatioOfOmega(std::pow(10.0, mid)) < ratio ? lo : hi) = mid;
    }
    return std::pow(10.0, (lo + hi) / 2);
}

double LambdaFromTroughTime(double omega, double tD) {
    if (!(omega > 0 && omega < 1) || !(tD > 0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return omega * std::log(1 / omega) / tD;
}

namespace {

// The measured change at abscissa at, read between the points straight in lg t
// (1-based arrays); NaN outside them.
double ChangeAt(const TaryDouble& times, const TaryDouble& changes, double at) {
    for (size_t i = 2; i < times.size() && i < changes.size(); ++i) {
        const double t0 = times[i - 1], t1 = times[i];
        if (!(t0 > 0 && t1 > t0) || at < t0 || at > t1) {
            continue;
        }
        const double f = std::log10(at / t0) / std::log10(t1 / t0);
        return changes[i - 1] + f * (changes[i] - changes[i - 1]);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace

TDiagnosticStart StartFromDiagnosticLines(const std::vector<TDiagnosticLine>& lines,
                                          const TWellDataRecord& Well, const TaryDouble& times,
                                          const TaryDouble& changes, bool drawdown) {
    TDiagnosticStart start;
    const double qB = std::fabs(Well.q() * Well.B());
    double level = std::numeric_limits<double>::quiet_NaN(), at = level;
    for (const TDiagnosticLine& l : lines) {
        if (!(l.X0 > 0 && l.X1 > 0 && l.Y0 > 0 && l.Y1 > 0) || l.X0 == l.X1) {
            continue;
        }
        const double slope = std::log10(l.Y1 / l.Y0) / std::log10(l.X1 / l.X0);
        if (std::fabs(slope - 1) <= 0.05) {
            const double a = l.Y0 / l.X0; // MPa/h
            const double middle = std::sqrt(l.X0 * l.X1);
            const double dp = std::fabs(ChangeAt(times, changes, middle));
            if (drawdown && std::isfinite(dp) && dp > 1.25 * a * middle) {
                start.C = std::numeric_limits<double>::quiet_NaN();
                start.PoreVolume = qB / (24 * Well.Ct() * a);
                start.Radius = static_cast<double>(
                    std::sqrt(start.PoreVolume / (kPi * Well.phi() * Well.h())));
            } else {
                start.C = qB / (24 * a);
                start.PoreVolume = start.Radius = std::numeric_limits<double>::quiet_NaN();
            }
        } else if (std::fabs(slope) <= 0.05) {
            level = l.Y0;
            at = l.X0;
        }
    }
    if (!std::isfinite(level)) {
        return start;
    }
    start.K = 0.000921 * qB / level * Well.mu() / Well.h();
    // The measured change at the level line's abscissa, straight in lg t.
    {
        const double dp = ChangeAt(times, changes, at);
        if (!std::isfinite(dp)) {
            return start;
        }
        const double m = level * std::log(10.0);
        start.S =
            1.1513 *
            (dp / m - std::log10(at) -
             std::log10(start.K / (Well.phi() * Well.mu() * Well.Ct() * Well.rw() * Well.rw())) -
             0.9077);
    }
    return start;
}

} // namespace tavix
