// The partially penetrating wells with a fracture in transient dual porosity
// and in a layer whose thickness changes with the radius: their kernels on the
// vertical series summed in time, the outer zone's modes summed whole, and the
// conversions.

#include "tavix/families/model32/PartialPenetration.h"

#include "tavix/core/StraightLineWellData.h"
#include "tavix/families/common/DenseSolve.h"
#include "tavix/families/common/EulerTail.h"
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
#include <utility>
#include <vector>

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

// V/s through storage and a skin of 0 or above (a drop at the fracture's face).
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
// Each inner mode's sum over the outer modes: its tolerance, relative to its terms'
// magnitudes, and the most outer modes it takes.
constexpr double OuterTolerance = 1e-10;
constexpr int MaxOuterModes = 1 << 17;
// An outer eigenvalue this close to an inner one takes the overlap's form that
// holds for coinciding ones (the other loses digits as the two meet).
constexpr double Coinciding = 1e-3;
// The direct terms past an inner mode's resonance before its rest is transformed.
constexpr int FirstOuterTerms = 32;
// The work of the coupling as s falls to 0: every inner mode n pi / H1 below
// ReflectionReach over twice the distance to the zone boundary meets R, and
// each takes its outer modes to past its resonance, so the work grows as the
// square of that count times (eta + 2) (measured: 1 s for a 100-point curve at
// a count of 370 with eta 2; 3.5 s at 570; 1.5 s at 220 with eta 8). A layer
// that thick for its anisotropy so near the boundary (H1 5e4, or 3000 with R
// 2) took minutes a curve and then met the sums' bounds: above this work the
// zones' modes are matched as one system (below).
constexpr double MaxCouplingWork = 4.0e5;

// sin(x)/x, its series where x is small (a coinciding pair of eigenvalues).
double Sinc(double x) {
    return std::abs(x) < 1e-4 ? 1.0 - x * x / 6.0 : std::sin(x) / x;
}

// The integral over the inner zone's heights m .. m + 1 of cos(omega z + phi).
double Cosine(double m, double omega, double phi) {
    return std::cos(omega * (m + 0.5) + phi) * Sinc(0.5 * omega);
}

// The outer zone's modes j >= 1 seen from the middle zm of the open interval:
// kappa_j = j pi/eta and the weights' geometry, Read_j = 2 cos(kappa zm)/eta, Upper_j
// = Read_j kappa sin(kappa (m + 1)), Lower_j = Read_j kappa sin(kappa m); kept per
// thread for the last geometry and extended as the sums reach further.
struct TOuterGeometry {
    double Eta = NaN;
    double Zm = NaN;
    std::vector<double> Kappa, Read, Upper, Lower;

    void Extend(int last) {
        const double m = 0.5 * (Eta - 1.0);
        for (int j = static_cast<int>(Kappa.size()); j <= last; ++j) {
            const double k = j * Pi / Eta;
            const double read = 2.0 * std::cos(k * Zm) / Eta;
            Kappa.push_back(k);
            Read.push_back(read);
            Upper.push_back(read * k * std::sin(k * (m + 1.0)));
            Lower.push_back(read * k * std::sin(k * m));
        }
    }
};

TOuterGeometry& OuterGeometry(double eta, double zm) {
    thread_local TOuterGeometry geometry;
    if (!(geometry.Eta == eta && geometry.Zm == zm)) {
        geometry.Eta = eta;
        geometry.Zm = zm;
        for (std::vector<double>* v :
             {&geometry.Kappa, &geometry.Read, &geometry.Upper, &geometry.Lower}) {
            v->clear();
        }
    }
    return geometry;
}

// One oscillation of the outer modes' weights: Coefficient sin(j Theta).
struct TOuterHarmonic {
    double Coefficient = 0.0;
    double Theta = 0.0; // in (0, pi)
};
using TOuterHarmonics = std::array<TOuterHarmonic, 4>;

// cos(kappa zm) (c sin(kappa (m + 1)) - sin(kappa m)) as sines of j: (c/2) (sin j
// theta(m + 1 + zm) + sin j theta(m + 1 - zm)) - (sin j theta(m + zm) + sin j
// theta(m - zm))/2, theta(x) = pi x/eta; each angle reduced to (0, pi) (a sine of a
// multiple of pi is 0), those of one angle merged.
TOuterHarmonics OuterHarmonics(double eta, double m, double zm, double c) {
    const std::array<std::pair<double, double>, 4> parts = {
        {{0.5 * c, m + 1.0 + zm}, {0.5 * c, m + 1.0 - zm}, {-0.5, m + zm}, {-0.5, m - zm}}};
    TOuterHarmonics out{};
    std::size_t count = 0;
    for (const auto& [coefficient, height] : parts) {
        double theta = std::remainder(Pi * height / eta, 2.0 * Pi);
        double a = coefficient;
        if (theta < 0.0) {
            theta = -theta;
            a = -a;
        }
        if (theta < 1e-12 || Pi - theta < 1e-12) {
            continue;
        }
        const auto same = std::find_if(
            out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count),
            [theta](const TOuterHarmonic& h) { return std::abs(h.Theta - theta) < 1e-12; });
        if (same != out.begin() + static_cast<std::ptrdiff_t>(count)) {
            same->Coefficient += a;
        } else {
            out[count++] = {a, theta};
        }
    }
    return out;
}

// The outer zone's modes at one s: each one's pressure at zm per unit flux through R,
// Read_j U_j with U_j = 1/(M gamma_j K1/K0(R gamma_j)), gamma_j = sqrt(kappa_j^2/H2^2 +
// s/M), and the sums over them of the inner modes' fluxes.
class TOuterModes {
public:
    TOuterModes(double s, double eta, double zm, double mobility, double h2, double radius)
        : Geometry_(OuterGeometry(eta, zm)), S_(s), Eta_(eta), M_(0.5 * (eta - 1.0)), Zm_(zm),
          Mobility_(mobility), H2_(h2), Radius_(radius) {
        for (const double c : {1.0, -1.0}) {
            Harmonics_[c > 0.0 ? 0 : 1] = OuterHarmonics(eta, M_, zm, c);
        }
        double gap = 2.0;
        for (const TOuterHarmonics& set : Harmonics_) {
            for (const TOuterHarmonic& h : set) {
                if (h.Coefficient != 0.0) {
                    gap = std::min(gap, 2.0 * std::sin(0.5 * h.Theta));
                }
            }
        }
        const double first = std::ceil(EulerTailReach / gap);
        FirstTerms_ = first < MaxOuterModes ? std::max(FirstOuterTerms, static_cast<int>(first))
                                            : MaxOuterModes;
    }

    // The sum over the outer modes of their pressures at zm times the overlaps of
    // their eigenfunctions with the inner mode n's over the inner zone's heights,
    // int cos(kappa z) cos(psi (z - m)) dz = kappa (c sin(kappa (m + 1)) - sin(kappa
    // m))/(kappa^2 - psi^2), psi = n pi, c = (-1)^n: the terms up to past the
    // resonance kappa = psi directly, the rest by the Euler transform of its
    // harmonics (EulerTail.h), the direct terms doubling until the rest's error is
    // below OuterTolerance of the terms' magnitudes; at MaxOuterModes no value.
    TKernelResult Projected(int n) {
        const double psi = n * Pi;
        const double c = n % 2 == 0 ? 1.0 : -1.0;
        const TOuterHarmonics& harmonics = Harmonics_[n % 2 == 0 ? 0 : 1];
        Reach(0);
        double sum = n == 0 ? Responses_[0] / Eta_ : 0.0;
        double scale = std::abs(sum);
        int done = 0;
        const double resonance = std::ceil(n * Eta_);
        for (int extra = FirstTerms_;; extra *= 2) {
            if (!(resonance + extra + EulerTailOrders < MaxOuterModes)) {
                return NoValue(TKernelStatus::NoConvergence,
                               "the outer zone's modes reached their bound");
            }
            const int last = static_cast<int>(resonance) + extra;
            Reach(last + 1 + EulerTailOrders);
            for (int j = done + 1; j <= last; ++j) {
                const double k = Geometry_.Kappa[static_cast<std::size_t>(j)];
                double term = 0.0;
                if (std::abs(k - psi) < Coinciding) {
                    const double x =
                        0.5 * (Cosine(M_, k + psi, -psi * M_) + Cosine(M_, k - psi, psi * M_));
                    term = Geometry_.Read[static_cast<std::size_t>(j)] *
                           Responses_[static_cast<std::size_t>(j)] * x;
                } else {
                    term = Responses_[static_cast<std::size_t>(j)] *
                           (c * Geometry_.Upper[static_cast<std::size_t>(j)] -
                            Geometry_.Lower[static_cast<std::size_t>(j)]) /
                           ((k - psi) * (k + psi));
                }
                sum += term;
                scale += std::abs(term);
            }
            done = last;
            // The rest: sum_h a_h sin(j theta_h) g(j), g(j) = 2 U_j kappa_j/(eta (kappa_j^2
            // - psi^2)), from g's differences after the last direct term.
            TForwardDifferences g{};
            for (std::size_t q = 0; q < g.size(); ++q) {
                const int j = last + 1 + static_cast<int>(q);
                const double k = Geometry_.Kappa[static_cast<std::size_t>(j)];
                g[q] = 2.0 * Responses_[static_cast<std::size_t>(j)] * k /
                       (Eta_ * (k - psi) * (k + psi));
            }
            const TForwardDifferences differences = ForwardDifferences(g, g.size());
            const double allowed = OuterTolerance * scale;
            double tail = 0.0;
            double error = 0.0;
            bool ready = true;
            for (const TOuterHarmonic& h : harmonics) {
                if (h.Coefficient == 0.0) {
                    continue;
                }
                const TEulerTail part = EulerTail(h.Theta, -0.5 * Pi, last, differences,
                                                  differences.size(), 1e-2 * allowed);
                tail += h.Coefficient * part.Value;
                error += std::abs(h.Coefficient) * part.Error;
                ready = ready && part.Ready;
            }
            if (!std::isfinite(sum + tail)) {
                return NoValue(TKernelStatus::NotFinite);
            }
            if (ready && error <= allowed) {
                return KernelValue(sum + tail);
            }
        }
    }

private:
    // The geometry and U_j made up to j = last.
    void Reach(int last) {
        Geometry_.Extend(last);
        for (std::size_t i = Responses_.size(); i <= static_cast<std::size_t>(last); ++i) {
            const double k = Geometry_.Kappa[i];
            const double gamma = std::sqrt(k * k / (H2_ * H2_) + S_ / Mobility_);
            Responses_.push_back(1.0 / (Mobility_ * gamma * BesselK1OverK0(Radius_ * gamma)));
        }
    }

    TOuterGeometry& Geometry_;
    double S_, Eta_, M_, Zm_, Mobility_, H2_, Radius_;
    std::array<TOuterHarmonics, 2> Harmonics_{}; // n even, n odd
    int FirstTerms_ = FirstOuterTerms;
    std::vector<double> Responses_;
};

// ---- The zones' modes matched across the zone boundary --------------------------------
//
// Where the outer zone is thinner than the inner one, or the inner modes that meet
// the boundary are too many for each to be reflected on its own sum, the two zones'
// modes are matched across the boundary as one linear system at each s. The faces
// meet at R over the heights both zones have, [max(0, m), min(eta, m + 1)]; the rest
// of either face is sealed. The flux over the common heights is expanded in the
// modes of the thinner zone (which span exactly that face), the fluxes match there
// (dp1/dr = M dp2/dr) and the pressures match in the mean against the same modes.
// Each inner mode n is a(r) = alpha K0(beta r) + B I0(beta r), its pressure at R
// a(R) = c + D a'(R): c its pressure with R sealed, D its impedance there; the
// outer mode j answers a flux with the pressure Z_j = K0/(M gamma K1)(R gamma).
// The counts are fixed by the geometry (never by s, which a Stehfest sum needs
// smooth). With the outer zone thicker: the inner modes whose reflection reaches
// the source above 1e-6 as s falls to 0, at least 40, and the outer modes that
// span their heights half as finely again. With it thinner, where the flux's edges at the sealed
// face set the pace: the outer modes that span the heights of the inner modes reaching above 1e-12,
// at least 40, and the inner modes that resolve them three times over. Doubling both counts moves
// the late level by 3e-4 with the outer zone thinner (1e-3 with kv/kh 0.001 in the inner zone), by
// 1e-7 with it thicker.

// The inner modes' reach of 1e-6 (13.85 = -ln 1e-6), the least counts and the
// most work (the inner count times the outer count times the smaller of the two,
// the cost of the system's product and its solve) a system may take.
constexpr double MatchedReach = 13.85;
constexpr int MatchedLeast = 40;
constexpr double MaxMatchedWork = 6e7;

struct TMatchedCounts {
    int Inner = 0;
    int Outer = 0;
    double Work() const { return static_cast<double>(Inner) * Outer * std::min(Inner, Outer); }
};

// Counts above a million take no system (the work's bound refuses them first).
TMatchedCounts MatchedCounts(double eta, double h1, double reach) {
    const auto count = [](double x) { return static_cast<int>(std::min(std::ceil(x), 1e6)); };
    const double reaching = MatchedReach * h1 / (Pi * reach);
    TMatchedCounts counts;
    if (eta >= 1.0) {
        counts.Inner = std::max(MatchedLeast, count(reaching));
        counts.Outer = count(1.5 * counts.Inner * eta) + MatchedLeast;
    } else {
        counts.Outer = std::max(MatchedLeast, count(3.0 * reaching * eta));
        counts.Inner = std::max(count(reaching), count(3.0 * counts.Outer / eta) + MatchedLeast);
    }
    return counts;
}

// O(n, j), the integral over the common heights of cos(n pi (z - m)) cos(j pi z/eta):
// (1/2) the integrals of cos((psi +- kappa) z - psi m), each L cos(omega mid + phi)
// sinc(omega L/2) over the heights' length L and middle mid; kept per thread for
// the last geometry.
const Eigen::MatrixXd& MatchedOverlaps(double eta, const TMatchedCounts& counts) {
    thread_local struct {
        double Eta = NaN;
        int Inner = 0, Outer = 0;
        Eigen::MatrixXd O;
    } cache;
    if (cache.Eta == eta && cache.Inner == counts.Inner && cache.Outer == counts.Outer) {
        return cache.O;
    }
    const double m = 0.5 * (eta - 1.0);
    const double lo = std::max(0.0, m);
    const double hi = std::min(eta, m + 1.0);
    const double length = hi - lo;
    const double mid = 0.5 * (lo + hi);
    const auto integral = [&](double omega, double phi) {
        return length * std::cos(omega * mid + phi) * Sinc(0.5 * omega * length);
    };
    cache.O.resize(counts.Inner, counts.Outer);
    for (int n = 0; n < counts.Inner; ++n) {
        const double psi = n * Pi;
        for (int j = 0; j < counts.Outer; ++j) {
            const double kappa = j * Pi / eta;
            cache.O(n, j) =
                0.5 * (integral(psi + kappa, -psi * m) + integral(psi - kappa, -psi * m));
        }
    }
    cache.Eta = eta;
    cache.Inner = counts.Inner;
    cache.Outer = counts.Outer;
    return cache.O;
}

struct TMatchedZones {
    double S, Eta, Mobility, H1, H2, Radius, Xf, B, Zt; // lengths in well radii
    TMatchedCounts Counts;
};

// What the boundary adds to the single zone's V at s: the sum over the inner modes
// of their mean over the open interval times the change of their flux at R from
// the single zone's, each read at the source (the well's face, or the fracture's
// centre through the integral of I0, as the reflections of the other road).
TKernelResult MatchedChange(const TMatchedZones& z) {
    const int inner = z.Counts.Inner;
    const int outer = z.Counts.Outer;
    const Eigen::MatrixXd& o = MatchedOverlaps(z.Eta, z.Counts);
    const double m = 0.5 * (z.Eta - 1.0);
    const bool strip = z.Xf > 0.0;
    Eigen::VectorXd mean(inner), eps(inner), c(inner), impedance(inner), freeFlux(inner),
        read(inner);
    for (int n = 0; n < inner; ++n) {
        const double psi = n * Pi;
        eps(n) = n == 0 ? 1.0 : 2.0;
        mean(n) =
            n == 0 ? 1.0
                   : (std::sin(psi * (z.Zt + z.B - m)) - std::sin(psi * (z.Zt - m))) / (z.B * psi);
        const double q = eps(n) * mean(n); // the mode's flux at the source
        const double lambda = psi / z.H1;
        const double beta = std::sqrt(lambda * lambda + z.S);
        const TScaledBessel r = ScaledBessel(z.Radius * beta);
        double free = 0.0;
        if (strip) {
            // The strip's axisymmetric field q Ii(xf beta)/(xf beta) K0(beta r).
            const double e = std::exp(-beta * (z.Radius - z.Xf));
            const double ii = ScaledIntegralI0(z.Xf * beta) / (z.Xf * beta);
            free = q * ii * r.K0 * e;
            freeFlux(n) = -q * ii * beta * r.K1 * e;
            impedance(n) = r.I0 / (beta * r.I1);
            read(n) = std::exp(-beta * z.Radius) / (beta * r.I1);
        } else {
            // The well's face holds the flux q whatever B is: A = (q + beta B I1(beta))/(beta
            // K1(beta)); e the decay from the face to R.
            const double e = std::exp(-beta * (z.Radius - 1.0));
            const TScaledBessel w = ScaledBessel(beta);
            const double q0 = r.I0 + w.I1 * r.K0 * e * e / w.K1;
            const double g = beta * (r.I1 - w.I1 * r.K1 * e * e / w.K1);
            free = q * r.K0 / (beta * w.K1) * e;
            freeFlux(n) = -q * r.K1 / w.K1 * e;
            impedance(n) = q0 / g;
            read(n) = e / (g * beta * w.K1);
        }
        c(n) = free - impedance(n) * freeFlux(n);
    }
    Eigen::VectorXd response(outer), epsOuter(outer);
    for (int j = 0; j < outer; ++j) {
        const double kappa = j * Pi / z.Eta;
        const double gamma = std::sqrt(kappa * kappa / (z.H2 * z.H2) + z.S / z.Mobility);
        response(j) = 1.0 / (z.Mobility * gamma * BesselK1OverK0(z.Radius * gamma));
        epsOuter(j) = j == 0 ? 1.0 : 2.0;
    }
    Eigen::VectorXd flux(inner);
    if (z.Eta >= 1.0) {
        // The inner modes' fluxes f: (c_k + D_k f_k)/eps_k + sum_n Y_kn f_n = 0, Y = O
        // diag(eps_j Z_j/eta) O^T.
        THeapDenseSystem system(inner);
        const Eigen::VectorXd weight = (epsOuter.array() * response.array() / z.Eta).matrix();
        system.A.noalias() = o * weight.asDiagonal() * o.transpose();
        system.A.diagonal() += (impedance.array() / eps.array()).matrix();
        system.B = -(c.array() / eps.array()).matrix();
        if (const TKernelResult solved = system.SolveSymmetric(); !solved) {
            return solved;
        }
        flux = system.B;
    } else {
        // The flux over the outer zone's heights, sum_j g_j cos(kappa_j z): sum_n c_n O_nl
        // + sum_j (O^T diag(eps_n D_n) O)_lj g_j + eta Z_l g_l/eps_l = 0; f = eps O g.
        THeapDenseSystem system(outer);
        const Eigen::VectorXd weight = (eps.array() * impedance.array()).matrix();
        system.A.noalias() = o.transpose() * weight.asDiagonal() * o;
        system.A.diagonal() += (z.Eta * response.array() / epsOuter.array()).matrix();
        system.B = -(o.transpose() * c);
        if (const TKernelResult solved = system.SolveSymmetric(); !solved) {
            return solved;
        }
        flux = (eps.array() * (o * system.B).array()).matrix();
    }
    return FiniteOrNoValue((mean.array() * read.array() * (flux - freeFlux).array()).sum());
}

// In: CD, S, R, eta, M, H1, H2, b, zt (and xf for the fracture, Variant 1). V of
// the two zones at s, the lengths R, H1, H2 and xf in well radii times
// frame.Length (eta, M, b and zt are ratios).
TKernelResult TwoThickness(double s, const TKernelCall& call, const TWellFrame& frame) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const double k = frame.Length;
    const double radius = call.In[2] * k;
    const double eta = call.In[3];
    const double mobility = call.In[4];
    const double h1 = call.In[5] * k;
    const double h2 = call.In[6] * k;
    const double b = call.In[7];
    const double zt = call.In[8];
    const bool fractured = call.Spec.Kernel.Variant == 1;
    const double xf = fractured ? call.In[9] * k : 0.0;
    if (!(radius > 1.0) || !std::isfinite(radius)) {
        return OutOfRange("the inner zone's radius not above the well's (effective) radius");
    }
    if (!Usable(eta) || !Usable(mobility) || !Usable(h1) || !Usable(h2)) {
        return OutOfRange("a zone's thickness or permeability not a positive number");
    }
    const double m = 0.5 * (eta - 1.0); // the inner zone's base in the outer zone's heights
    const double slack = 1e-12;
    if (!(b > 0.0 && b <= 1.0) || !(zt >= m - slack && zt + b <= m + 1.0 + slack)) {
        return OutOfRange("open interval outside the inner zone");
    }
    if (!(xf >= 0.0 && xf < radius)) {
        return OutOfRange("fracture half-length negative or reaching the zone boundary");
    }
    // The fracture's reflection is read at its centre, the well's on its face.
    const bool strip = xf > 0.0;
    const double reach = strip ? 2.0 * radius - xf : 2.0 * (radius - 1.0);
    // An outer zone thinner than the inner one seals part of the inner zone's face,
    // which no inner mode's own reflection describes (matched at the middle of the
    // interval, each mode would pass flux through heights the outer zone does not
    // have and read its pressure there: at eta 0.1 and R 5, 32 % below a grid
    // solution of the zones at s = 0.01); a coupling too large for the modes' own
    // sums is matched as one system too.
    const double coupled = ReflectionReach * h1 / (Pi * reach);
    const bool matched = eta < 1.0 || !(coupled * coupled * (eta + 2.0) <= MaxCouplingWork);
    const TMatchedCounts counts = MatchedCounts(eta, h1, reach);
    if (matched && !(counts.Work() <= MaxMatchedWork)) {
        return OutOfRange("the zones' coupling needs more vertical modes than the member solves "
                          "(H1 too large for the zone radius R: a thinner or less anisotropic "
                          "inner zone, or R farther out; or an outer zone too thin for the "
                          "inner one)");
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
    if (matched) {
        const TKernelResult change =
            MatchedChange({s, eta, mobility, h1, h2, radius, xf, b, zt, counts});
        return change ? FiniteOrNoValue(single.Sum.Value + change.Value) : change;
    }
    // The outer modes, summed for each inner mode until their rest no longer counts.
    const double zm = zt + 0.5 * b;
    TOuterModes outer(s, eta, zm, mobility, h2, radius);
    // Each inner mode as the single zone's and what its reflection at R adds.
    const double factor = 2.0 / (b * Pi * b * Pi);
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
        // heights, the outer modes' pressure it makes at the middle of the interval,
        // matched there to the mode's own: the factor of its reflection.
        const TKernelResult projected = outer.Projected(n);
        if (!projected) {
            return projected;
        }
        const double sigma = beta * projected.Value;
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
    return FiniteOrNoValue(single.Sum.Value + added);
}

} // namespace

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

// The well takes a skin below 0 as the well of the effective radius
// (SeriesWellPressure); the fracture's skin is a drop at its face, never below 0
// (its list's domain), as the fractured columns' are.
TKernelResult TwoThicknessWell(double s, const TKernelCall& call) {
    if (call.Spec.Kernel.Variant == 1) {
        return Closed(s, {TwoThickness(s, call, TWellFrame{})}, call.In[0], call.In[1]);
    }
    return SeriesWellPressure(s, call.In[0], call.In[1],
                              [&call](double sigma, const TWellFrame& frame) {
                                  return TwoThickness(sigma, call, frame);
                              });
}

} // namespace tavix::model32
