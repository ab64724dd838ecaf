// The partially penetrating wells with a fracture in transient dual porosity
// and in a layer whose thickness changes with the radius: their kernels on the
// vertical series summed in time, the outer modes' count and the conversions.

#include "tavix/families/model32/PartialPenetration.h"

#include "tavix/core/StraightLineWellData.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/common/VerticalSeries.h"
#include "tavix/model/Model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace tavix::model32 {

namespace {

using namespace families;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = 3.14159265358979323846;

bool Usable(double x) {
    return x > 0.0 && std::isfinite(x);
}

double FitValue(const TModel& model, std::string_view code) {
    const TParam* p = model.Params.FindByCode(code);
    return p != nullptr ? p->Value : NaN;
}

void SetDimensionless(TModel& model, std::string_view code, double value) {
    if (TParam* p = model.DimensionlessParams.FindByCode(code)) {
        p->Value = value;
    }
}

// The fracture and matrix of the rows with blocks: u = s f(s), f the transient
// cylindrical blocks'.
TKernelResult MediumVariable(double s, double omega, double lambda) {
    const TKernelResult f = TTransientDualPorosity{omega, lambda, TBlockShape::Cylinder}(s);
    return f ? KernelValue(s * f.Value) : f;
}

// V/s through skin and storage.
TKernelResult Closed(double s, const TVerticalSeriesValue& v, double cd, double skin) {
    return v.Sum ? StorageSkinClosure(s, v.Sum.Value / s, cd, skin) : v.Sum;
}

// The strips of a uniform-flux fracture of half-length xf read at x0 on it, each
// side's integral over 2 xf.
TWellSource FractureRead(double xf, double x0) {
    return {.Kind = TWellSource::TKind::Strips,
            .Weight = {0.5 / xf, 0.5 / xf},
            .Reach = {(1.0 + x0) * xf, (1.0 - x0) * xf}};
}

// ---- Two zones of different thickness --------------------------------------------------

// Beyond this exponent a reflected mode no longer changes a double of its own.
constexpr double ReflectionReach = 46.0;
// The most inner modes that meet the zone boundary (each takes every outer mode).
constexpr int MaxCoupledModes = 1 << 16;

// sin(x)/x, its series where x is small (a coinciding pair of eigenvalues).
double Sinc(double x) {
    return std::abs(x) < 1e-4 ? 1.0 - x * x / 6.0 : std::sin(x) / x;
}

// The integral over the inner zone's heights m .. m + 1 of cos(omega z + phi).
double Cosine(double m, double omega, double phi) {
    return std::cos(omega * (m + 0.5) + phi) * Sinc(0.5 * omega);
}

// In: CD, S, R, eta, M, H1, H2, b, zt (and xf for the fracture, Variant 1).
TKernelResult TwoThickness(double s, const TKernelCall& call) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const double radius = call.In[2];
    const double eta = call.In[3];
    const double mobility = call.In[4];
    const double h1 = call.In[5];
    const double h2 = call.In[6];
    const double b = call.In[7];
    const double zt = call.In[8];
    const bool fractured = call.Spec.Kernel.Variant == 1;
    const double xf = fractured ? call.In[9] : 0.0;
    if (!(radius > 1.0) || !std::isfinite(radius)) {
        return OutOfRange("the inner zone's radius not above the well's");
    }
    if (!Usable(eta) || !Usable(mobility) || !Usable(h1) || !Usable(h2)) {
        return OutOfRange("a zone's thickness or permeability not a positive number");
    }
    // A thinner outer zone would seal part of the inner zone's face at R, where the
    // outer zone's modes have no heights to be integrated over: the match then
    // describes no reservoir (its Laplace function has singularities off the
    // negative axis, a curve no inversion on the real axis follows).
    if (!(eta >= 1.0 - 1e-12)) {
        return OutOfRange("outer zone thinner than the inner zone (eta below 1)");
    }
    const double m = 0.5 * (eta - 1.0); // the inner zone's base in the outer zone's heights
    const double slack = 1e-12;
    if (!(b > 0.0 && b <= 1.0) || !(zt >= m - slack && zt + b <= m + 1.0 + slack)) {
        return OutOfRange("open interval outside the inner zone");
    }
    if (!(xf >= 0.0 && xf < radius)) {
        return OutOfRange("fracture half-length negative or reaching the zone boundary");
    }
    const TOpenInterval interval{.HD = h1, .Z1D = (zt - m) * h1, .Z2D = (zt + b - m) * h1};
    const TWellSource source = xf > 0.0 ? TWellSource{.Kind = TWellSource::TKind::Strips,
                                                      .Weight = {1.0 / xf, 0.0},
                                                      .Reach = {xf, 0.0}}
                                        : FiniteRadiusWell;
    const TVerticalSeriesValue single = WellSeries(s, interval, source);
    if (!single.Sum) {
        return single.Sum;
    }
    // The outer modes: their eigenvalues, and each one's pressure at the middle of
    // the interval per unit flux through R, chi_j(zm)/|chi_j|^2 / (M gamma_j K1/K0).
    const double count = std::floor(OuterModeCount(eta, radius)) + (fractured ? 10.0 : 5.0);
    const int outer = static_cast<int>(count);
    constexpr int MaxOuter = 256;
    if (!(outer >= 1 && outer <= MaxOuter)) {
        return OutOfRange("outer mode count below 1");
    }
    const double zm = zt + 0.5 * b;
    std::array<double, MaxOuter + 1> kappa{};
    std::array<double, MaxOuter + 1> response{};
    for (int j = 0; j <= outer; ++j) {
        const double k = j * Pi / eta;
        const double gamma = std::sqrt(k * k / (h2 * h2) + s / mobility);
        const double shape = j == 0 ? 1.0 / eta : 2.0 * std::cos(k * zm) / eta;
        kappa[static_cast<std::size_t>(j)] = k;
        response[static_cast<std::size_t>(j)] =
            shape / (mobility * gamma * BesselK1OverK0Accurate(radius * gamma));
    }
    // Each inner mode as the single zone's and what its reflection at R adds.
    const double factor = 2.0 / (b * Pi * b * Pi);
    // The fracture's reflection is read at its centre, the well's on its face.
    const bool strip = xf > 0.0;
    const double reach = strip ? 2.0 * radius - xf : 2.0 * (radius - 1.0);
    double added = 0.0;
    for (int n = 0;; ++n) {
        const double psi = n * Pi;
        const double lambda = psi / h1;
        const double beta = std::sqrt(lambda * lambda + s);
        if (reach * beta > ReflectionReach) {
            break;
        }
        if (n >= MaxCoupledModes) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the zones' coupled modes reached their bound");
        }
        // The inner mode's flux projected on each outer mode over the inner zone's
        // heights (the integral of cos(kappa z) cos(psi (z - m))), the outer modes'
        // pressure it makes at the middle of the interval, matched there to the
        // mode's own: the factor of its reflection.
        double sigma = 0.0;
        for (int j = 0; j <= outer; ++j) {
            const double k = kappa[static_cast<std::size_t>(j)];
            const double x = 0.5 * (Cosine(m, k + psi, -psi * m) + Cosine(m, k - psi, psi * m));
            sigma += response[static_cast<std::size_t>(j)] * x;
        }
        sigma *= beta;
        const double c = std::cos(psi * (zm - m));
        const TScaledBessel at = ScaledBessel(radius * beta);
        // B e^(2 R beta): the reflected mode's factor, scaled.
        const double reflected = (at.K1 * sigma - c * at.K0) / (at.I1 * sigma + c * at.I0);
        double change = 0.0;
        if (strip) {
            // The reflection read at the fracture's centre: B Ii(xf beta)/(xf beta).
            change =
                reflected * ScaledIntegralI0(xf * beta) * std::exp(-reach * beta) / (xf * beta);
        } else {
            const TScaledBessel w = ScaledBessel(beta);
            const double d = reflected * std::exp(-reach * beta);
            change = (w.K0 + d * w.I0) / (beta * (w.K1 - d * w.I1)) - w.K0 / (beta * w.K1);
        }
        double weight = 1.0;
        if (n > 0) {
            const double dz = std::sin(lambda * interval.Z2D) - std::sin(lambda * interval.Z1D);
            weight = factor * dz * dz / (n * n);
        }
        added += weight * change;
    }
    const TVerticalSeriesValue v{FiniteOrNoValue(single.Sum.Value + added)};
    return Closed(s, v, call.In[0], call.In[1]);
}

} // namespace

double OuterModeCount(double eta, double innerRadius) {
    constexpr std::array<double, 7> Etas = {0.1, 0.5, 1.0, 5.0, 10.0, 15.0, 20.0};
    constexpr std::array<double, 4> Radii = {2.0, 20.0, 100.0, 200.0};
    constexpr std::array<std::array<double, 4>, 7> Counts = {{{1, 1, 1, 1},
                                                              {7, 1, 1, 1},
                                                              {13, 3, 1, 1},
                                                              {60, 13, 8, 6},
                                                              {100, 25, 13, 8},
                                                              {120, 40, 22, 13},
                                                              {150, 55, 30, 20}}};
    if (eta < 0.1) {
        return 1.0;
    }
    for (std::size_t i = 0; i + 1 < Etas.size(); ++i) {
        if (!(Etas[i] <= eta && eta <= Etas[i + 1])) {
            continue;
        }
        const double t = (eta - Etas[i]) / (Etas[i + 1] - Etas[i]);
        double value = 0.0;
        if (innerRadius > Radii.back()) {
            value = Counts[i].back() + t * (Counts[i + 1].back() - Counts[i].back());
        } else {
            for (std::size_t j = 0; j + 1 < Radii.size(); ++j) {
                if (Radii[j] <= innerRadius && innerRadius <= Radii[j + 1]) {
                    const double u = (innerRadius - Radii[j]) / (Radii[j + 1] - Radii[j]);
                    const double low = Counts[i][j] + u * (Counts[i][j + 1] - Counts[i][j]);
                    const double high =
                        Counts[i + 1][j] + u * (Counts[i + 1][j + 1] - Counts[i + 1][j]);
                    value = low + t * (high - low);
                    break;
                }
            }
        }
        if (value != 0.0) {
            return value;
        }
    }
    return 0.0;
}

void ConvertWings(TModel& model, const TWellDataRecord& well) {
    const double kh = model.Params.Empty() ? NaN : model.Params[0].Value;
    const double kv = model.Params.Count() > 1 ? model.Params[1].Value : NaN;
    const bool usable = Usable(kh) && Usable(kv) && Usable(well.rw());
    const double scale = usable ? std::sqrt(kh / kv) / well.rw() : NaN;
    SetDimensionless(model, "57.0", scale * FitValue(model, "57.0"));
    SetDimensionless(model, "57.1", scale * FitValue(model, "57.1"));
}

void ConvertZones(TModel& model, const TWellDataRecord& well) {
    std::array<double, 4> k{NaN, NaN, NaN, NaN}; // k1, kv1, k2, kv2
    for (std::size_t i = 0; i < k.size() && static_cast<int>(i) < model.Params.Count(); ++i) {
        k[i] = model.Params[static_cast<int>(i)].Value;
    }
    const double h = well.h();
    const double rw = well.rw();
    const bool layer = Usable(h) && Usable(rw);
    const auto scaled = [&](double kh, double kv) {
        return layer && Usable(kh) && Usable(kv) ? std::sqrt(kh / kv) * h / rw : NaN;
    };
    SetDimensionless(model, "19.2", layer ? FitValue(model, "58.0") / h : NaN);
    SetDimensionless(model, "19.3", Usable(k[0]) && Usable(k[2]) ? k[2] / k[0] : NaN);
    SetDimensionless(model, "57.9", scaled(k[0], k[1]));
    SetDimensionless(model, "58.0", scaled(k[2], k[3]));
    SetDimensionless(model, "51.1", layer ? FitValue(model, "58.1") / h : NaN);
}

// In: CD, S, z1D, z2D, b, xf, omega, lambda.
TKernelResult FracturedColumn(double s, const TKernelCall& call) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const double xf = call.In[5];
    if (!(xf >= 0.0) || !std::isfinite(xf)) {
        return OutOfRange("fracture half-length negative or not a number");
    }
    const TKernelResult u = MediumVariable(s, call.In[6], call.In[7]);
    if (!u) {
        return u;
    }
    const TOpenInterval interval =
        IntervalFromDepths(call.In[2], call.In[3], call.In[4], TFace::NoFlow, TFace::NoFlow);
    const TWellSource source = xf > 0.0 ? FractureRead(xf, EquivalentReadPoint) : FiniteRadiusWell;
    return Closed(s, WellSeries(u.Value, interval, source), call.In[0], call.In[1]);
}

// In: CD, S, z1D, z2D, e1D, e2D, L1, L2, omega, lambda, b. The mean pressure at the
// fracture's centre over the open interval, per unit rate over the whole face:
// (L V_inner + Le V_wings) / (L1 L + L2 Le), L and Le the two intervals' lengths.
TKernelResult VaryingHeightFracture(double s, const TKernelCall& call) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const double inner = call.In[6];
    const double wing = call.In[7];
    if (!(inner >= 0.0 && wing >= 0.0) || !std::isfinite(inner + wing)) {
        return OutOfRange("fracture length negative or not a number");
    }
    const TKernelResult u = MediumVariable(s, call.In[8], call.In[9]);
    if (!u) {
        return u;
    }
    const TOpenInterval interval =
        IntervalFromDepths(call.In[2], call.In[3], call.In[10], TFace::NoFlow, TFace::NoFlow);
    if (const TKernelResult check = CheckOpenInterval(interval); !check) {
        return check;
    }
    const double e1 = call.In[4];
    const double e2 = call.In[5];
    if (wing > 0.0 && !(e1 >= 0.0 && e2 >= e1 && e2 <= interval.HD * (1.0 + 1e-12))) {
        return OutOfRange("the fracture wings' interval outside the layer");
    }
    const double length = interval.Z2D - interval.Z1D;
    const double wingLength = wing > 0.0 ? e2 - e1 : 0.0;
    const double face = inner * length + wing * wingLength;
    if (face == 0.0) {
        return Closed(s, WellSeries(u.Value, interval, FiniteRadiusWell), call.In[0], call.In[1]);
    }
    double sum = 0.0;
    if (inner > 0.0) {
        const TWellSource strip{
            .Kind = TWellSource::TKind::Strips, .Weight = {1.0, 0.0}, .Reach = {inner, 0.0}};
        const TVerticalSeriesValue v = WellSeries(u.Value, interval, strip);
        if (!v.Sum) {
            return v.Sum;
        }
        sum += length * v.Sum.Value;
    }
    if (wingLength > 0.0) {
        const TWellSource wings{.Kind = TWellSource::TKind::Strips,
                                .Weight = {1.0, -1.0},
                                .Reach = {inner + wing, inner}};
        const TVerticalSeriesValue v = WellSeriesBetween(u.Value, interval, e1, e2, wings);
        if (!v.Sum) {
            return v.Sum;
        }
        sum += wingLength * v.Sum.Value;
    }
    const TVerticalSeriesValue v{FiniteOrNoValue(sum / face)};
    return Closed(s, v, call.In[0], call.In[1]);
}

TKernelResult TwoThicknessWell(double s, const TKernelCall& call) {
    return TwoThickness(s, call);
}

} // namespace tavix::model32
