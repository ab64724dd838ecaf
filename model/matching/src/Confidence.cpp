#include "tavix/matching/Confidence.h"

#include <Eigen/Eigenvalues>
#include <Eigen/QR>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tavix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The continued fraction of I_x(a, b) (DLMF 8.17.22), by the modified Lentz
// method; converges quickly for x < (a + 1) / (a + b + 2).
double BetaFraction(double a, double b, double x) {
    constexpr double tiny = 1e-300;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    d = 1.0 / (std::abs(d) < tiny ? tiny : d);
    double f = d;
    for (int m = 1; m <= 10000; ++m) {
        const double mm = m;
        // Even step d_2m, then odd step d_2m+1.
        const double even = mm * (b - mm) * x / ((a + 2 * mm - 1) * (a + 2 * mm));
        d = 1.0 + even * d;
        d = 1.0 / (std::abs(d) < tiny ? tiny : d);
        c = 1.0 + even / c;
        c = std::abs(c) < tiny ? tiny : c;
        f *= c * d;
        const double odd = -(a + mm) * (a + b + mm) * x / ((a + 2 * mm) * (a + 2 * mm + 1));
        d = 1.0 + odd * d;
        d = 1.0 / (std::abs(d) < tiny ? tiny : d);
        c = 1.0 + odd / c;
        c = std::abs(c) < tiny ? tiny : c;
        const double delta = c * d;
        f *= delta;
        if (std::abs(delta - 1.0) < 1e-16) {
            break;
        }
    }
    return f;
}

} // namespace

double RegularizedIncompleteBeta(double a, double b, double x) {
    if (!(a > 0) || !(b > 0) || !(x >= 0) || !(x <= 1)) {
        return NaN;
    }
    if (x == 0 || x == 1) {
        return x;
    }
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1.0) / (a + b + 2.0)) {
        return front * BetaFraction(a, b, x) / a;
    }
    return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

double StudentQuantile(double p, double dof) {
    if (!(p > 0) || !(p < 1) || !(dof > 0)) {
        return NaN;
    }
    if (p == 0.5) {
        return 0.0;
    }
    const double tail = p < 0.5 ? p : 1.0 - p; // the upper tail probability beyond |t|
    // P(T > t) = I_{dof/(dof+t^2)}(dof/2, 1/2) / 2, decreasing in t.
    const auto upper = [dof](double t) {
        return 0.5 * RegularizedIncompleteBeta(0.5 * dof, 0.5, dof / (dof + t * t));
    };
    double lo = 0.0;
    double hi = 1.0;
    while (upper(hi) > tail && hi < 1e300) {
        lo = hi;
        hi *= 2.0;
    }
    for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        (upper(mid) > tail ? lo : hi) = mid;
    }
    const double t = 0.5 * (lo + hi);
    return p < 0.5 ? -t : t;
}

namespace {

// Sigma v for the first-order autoregressive correlation Sigma_ij =
// rho^|i - j|, in O(m): a forward and a backward recursion less the diagonal
// they both hold.
Eigen::VectorXd AutoregressiveTimes(double rho, const Eigen::VectorXd& v) {
    const Eigen::Index m = v.size();
    Eigen::VectorXd forward(m), backward(m);
    for (Eigen::Index i = 0; i < m; ++i) {
        forward(i) = v(i) + (i > 0 ? rho * forward(i - 1) : 0.0);
    }
    for (Eigen::Index i = m - 1; i >= 0; --i) {
        backward(i) = v(i) + (i + 1 < m ? rho * backward(i + 1) : 0.0);
    }
    return forward + backward - v;
}

// The residuals of a least-squares fit are P e, P = I - Q Q' (Q an
// orthonormal basis of the Jacobian's columns), so that under an AR(1) noise
// of correlation rho their first-order correlation is
//   E(rho^) = tr(S P Sigma P) / tr(P Sigma P),
// S the shift that pairs each entry with the one before it: lower than rho,
// since the fit takes up a share of the correlated noise. Returns E(rho^) and
// tr(P Sigma P) (= m - tr(Q' Sigma Q)).
std::pair<double, double> ExpectedResidualCorrelation(double rho, const Eigen::MatrixXd& q) {
    const Eigen::Index m = q.rows(), k = q.cols();
    Eigen::MatrixXd sq(m, k); // Sigma Q
    for (Eigen::Index a = 0; a < k; ++a) {
        sq.col(a) = AutoregressiveTimes(rho, q.col(a));
    }
    const Eigen::MatrixXd qsq = q.transpose() * sq;
    const double total = static_cast<double>(m) - qsq.trace();
    // tr(S M) = sum_i M(i - 1, i) for M = Sigma - Q Q'Sigma - Sigma Q Q' + Q (Q'Sigma Q) Q'.
    double lagged = static_cast<double>(m - 1) * rho;
    const Eigen::MatrixXd qm = q * qsq; // Q (Q' Sigma Q)
    for (Eigen::Index i = 1; i < m; ++i) {
        lagged -= q.row(i - 1).dot(sq.row(i)) + sq.row(i - 1).dot(q.row(i));
        lagged += qm.row(i - 1).dot(q.row(i));
    }
    return {total > 0 ? lagged / total : 0.0, total};
}

} // namespace

double SerialCorrelation(const TResidualVector& residuals, std::size_t entries) {
    entries = std::min(entries, residuals.Values.size());
    double products = 0, squares = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        if (!residuals.Used[i]) {
            continue;
        }
        const double r = residuals.Values[i];
        squares += r * r;
        if (i > 0 && residuals.Used[i - 1]) {
            products += r * residuals.Values[i - 1];
        }
    }
    return squares > 0 ? products / squares : 0.0;
}

namespace {

struct TSerialCovariance {
    Eigen::MatrixXd Covariance; // of the equilibrated kept parameters
    double EffectivePoints = 0;
    double Correlation = 0;
};

// The covariance of residuals in time order whose noise is AR(1): rho the
// correlation whose expected residual correlation (ExpectedResidualCorrelation)
// is the one measured, s^2 = r'r / tr(P Sigma P), and
//   covariance = s^2 (J'J)^-1 J' Sigma J (J'J)^-1;
// white noise (no positive correlation beyond what the fit makes) gives the
// classical form. Nothing when other entries count too or the serial ones are
// too few.
std::optional<TSerialCovariance>
SerialCovariance(const Eigen::MatrixXd& jacobian, const TResidualVector& residuals,
                 const std::vector<Eigen::Index>& kept, const Eigen::VectorXd& scale,
                 const Eigen::MatrixXd& inverse, std::size_t serialEntries) {
    const auto k = static_cast<Eigen::Index>(kept.size());
    std::vector<Eigen::Index> rows;
    for (std::size_t i = 0; i < residuals.Used.size(); ++i) {
        if (!residuals.Used[i]) {
            continue;
        }
        if (i >= serialEntries) {
            return std::nullopt; // a derivative group beside the pressures
        }
        rows.push_back(static_cast<Eigen::Index>(i));
    }
    const auto m = static_cast<Eigen::Index>(rows.size());
    if (m <= k + 2) {
        return std::nullopt;
    }
    Eigen::MatrixXd je(m, k);
    Eigen::VectorXd r(m);
    for (Eigen::Index i = 0; i < m; ++i) {
        for (Eigen::Index a = 0; a < k; ++a) {
            je(i, a) = jacobian(rows[static_cast<std::size_t>(i)], kept[a]) * scale(a);
        }
        r(i) = residuals.Values[static_cast<std::size_t>(rows[static_cast<std::size_t>(i)])];
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(je);
    const Eigen::MatrixXd q = (qr.householderQ() * Eigen::MatrixXd::Identity(m, qr.rank())).eval();
    double lagged = 0;
    for (Eigen::Index i = 1; i < m; ++i) {
        lagged += r(i) * r(i - 1);
    }
    const double measured = lagged / r.squaredNorm();
    // E(rho^) rises with rho: the rho that gives the measured one, by bisection.
    double rho = 0;
    if (measured > ExpectedResidualCorrelation(0, q).first) {
        double lo = 0, hi = 0.99;
        if (measured >= ExpectedResidualCorrelation(hi, q).first) {
            lo = hi;
        }
        for (int step = 0; step < 40 && hi - lo > 1e-6; ++step) {
            const double mid = 0.5 * (lo + hi);
            (ExpectedResidualCorrelation(mid, q).first < measured ? lo : hi) = mid;
        }
        rho = 0.5 * (lo + hi);
    }
    const double trace = ExpectedResidualCorrelation(rho, q).second;
    if (!(trace > 0)) {
        return std::nullopt;
    }
    const double s2 = r.squaredNorm() / trace;
    Eigen::MatrixXd sje(m, k);
    for (Eigen::Index a = 0; a < k; ++a) {
        sje.col(a) = AutoregressiveTimes(rho, je.col(a));
    }
    TSerialCovariance out;
    out.Covariance = s2 * inverse * (je.transpose() * sje) * inverse;
    out.Correlation = rho;
    out.EffectivePoints = static_cast<double>(m) * (1 - rho) / (1 + rho);
    return out;
}

// The parameters the residuals depend on at all (kept) and J'J on them,
// equilibrated to a unit diagonal so that the conditioning does not depend on
// how the parameters happen to be scaled: B = D A D, D = diag(Scale).
struct TEquilibrated {
    std::vector<Eigen::Index> Kept;
    Eigen::VectorXd Scale;
    Eigen::MatrixXd B;
};

TEquilibrated Equilibrate(const Eigen::MatrixXd& A) {
    TEquilibrated q;
    for (Eigen::Index j = 0; j < A.rows(); ++j) {
        if (A(j, j) > 0 && std::isfinite(A(j, j))) {
            q.Kept.push_back(j);
        }
    }
    const auto k = static_cast<Eigen::Index>(q.Kept.size());
    q.Scale.resize(k);
    q.B.resize(k, k);
    for (Eigen::Index a = 0; a < k; ++a) {
        q.Scale(a) = 1.0 / std::sqrt(A(q.Kept[a], q.Kept[a]));
    }
    for (Eigen::Index a = 0; a < k; ++a) {
        for (Eigen::Index b = 0; b < k; ++b) {
            q.B(a, b) = A(q.Kept[a], q.Kept[b]) * q.Scale(a) * q.Scale(b);
        }
    }
    return q;
}

// The inverse of the equilibrated J'J on the directions it determines (an
// eigenvalue above 1e-10 of the largest); a parameter with a weight of 0.05 or
// more in a direction it does not determine is marked undetermined. Nothing
// when the eigen-decomposition fails.
std::optional<Eigen::MatrixXd> DeterminedInverse(const Eigen::MatrixXd& B,
                                                 std::vector<bool>& determined) {
    const Eigen::Index k = B.rows();
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(B);
    if (eigen.info() != Eigen::Success) {
        return std::nullopt;
    }
    const Eigen::VectorXd& values = eigen.eigenvalues();
    const Eigen::MatrixXd& vectors = eigen.eigenvectors();
    const double largest = values.maxCoeff();
    determined.assign(static_cast<std::size_t>(k), true);
    Eigen::MatrixXd inverse = Eigen::MatrixXd::Zero(k, k);
    for (Eigen::Index e = 0; e < k; ++e) {
        if (!(values(e) > 1e-10 * largest)) {
            for (Eigen::Index a = 0; a < k; ++a) {
                if (std::abs(vectors(a, e)) >= 0.05) {
                    determined[static_cast<std::size_t>(a)] = false;
                }
            }
            continue;
        }
        inverse += vectors.col(e) * vectors.col(e).transpose() / values(e);
    }
    return inverse;
}

// The meat of the robust sandwich: the sum over the used entries of r_i^2 times
// the equilibrated row's outer product.
Eigen::MatrixXd ResidualMeat(const Eigen::MatrixXd& jacobian, const TResidualVector& residuals,
                             const TEquilibrated& q) {
    const auto k = static_cast<Eigen::Index>(q.Kept.size());
    Eigen::MatrixXd meat = Eigen::MatrixXd::Zero(k, k);
    Eigen::VectorXd row(k);
    for (Eigen::Index i = 0; i < jacobian.rows(); ++i) {
        const auto e = static_cast<std::size_t>(i);
        if (e >= residuals.Used.size() || !residuals.Used[e]) {
            continue;
        }
        for (Eigen::Index a = 0; a < k; ++a) {
            row(a) = jacobian(i, q.Kept[a]) * q.Scale(a);
        }
        meat += residuals.Values[e] * residuals.Values[e] * row * row.transpose();
    }
    return meat;
}

// The same meat with the data's misfits and the residuals' gradient with
// respect to them.
Eigen::MatrixXd DataMeat(const TDataNoise& data, const TEquilibrated& q) {
    const auto k = static_cast<Eigen::Index>(q.Kept.size());
    Eigen::MatrixXd meat = Eigen::MatrixXd::Zero(k, k);
    Eigen::VectorXd row(k);
    for (Eigen::Index j = 0; j < data.Gradient.cols(); ++j) {
        const double e = data.Misfits[static_cast<std::size_t>(j)];
        if (!std::isfinite(e)) {
            continue;
        }
        for (Eigen::Index a = 0; a < k; ++a) {
            row(a) = data.Gradient(q.Kept[a], j) * q.Scale(a);
        }
        meat += e * e * row * row.transpose();
    }
    return meat;
}

// A parameter's interval from the standard deviation sigma of its unit
// coordinate and the Student quantile t, in the parameter's own scale.
void FillInterval(TParameterInterval& interval, const TParameterScale& s, double u, double sigma,
                  double t, double effective, TParameterDomain domain) {
    const double x = s.FromUnit(u);
    interval.Determined = true;
    interval.EffectivePoints = effective;
    interval.StandardError = std::abs(s.Slope(u)) * sigma;
    if (s.Logarithmic) {
        // x's size times and over e^spread (a negative x's Lower the more negative).
        const double spread = t * sigma * s.LogSpan();
        interval.Lower = std::min(x * std::exp(-spread), x * std::exp(spread));
        interval.Upper = std::max(x * std::exp(-spread), x * std::exp(spread));
    } else if (domain != TParameterDomain::Real) {
        // On the logarithm of a positive value: ln x -/+ t sigma_x / x.
        if (!(x > 0)) {
            interval.Determined = false;
            return;
        }
        const double spread = t * interval.StandardError / x;
        interval.Lower = x * std::exp(-spread);
        interval.Upper = x * std::exp(spread);
    } else {
        interval.Lower = x - t * interval.StandardError;
        interval.Upper = x + t * interval.StandardError;
    }
    if (domain == TParameterDomain::UnitInterval) {
        interval.Upper = std::min(interval.Upper, 1.0);
    }
    // An interval of more than three decades says nothing of the value.
    if (interval.Lower > 0 && !(interval.Upper <= MaxIntervalRatio * interval.Lower)) {
        interval.Determined = false;
    }
}

} // namespace

// The steps: the observations and degrees of freedom, the equilibrated J'J and
// its inverse on what it determines, the covariance of the kind asked for (the
// serial form replacing it where it holds), and the intervals.
std::vector<TParameterInterval>
ConfidenceIntervals(const Eigen::MatrixXd& jacobian, const TResidualVector& residuals,
                    std::span<const double> u, std::span<const TParameterScale> scales,
                    TCovariance kind, double level, const TDataNoise* data,
                    std::size_t serialEntries, std::span<const TParameterDomain> domains) {
    const auto n = static_cast<Eigen::Index>(u.size());
    std::vector<TParameterInterval> out(u.size());
    int observations = residuals.UsedCount;
    if (kind == TCovariance::Data) {
        if (data == nullptr || data->Gradient.rows() != n ||
            data->Gradient.cols() != static_cast<Eigen::Index>(data->Misfits.size())) {
            return out;
        }
        observations = static_cast<int>(std::count_if(data->Misfits.begin(), data->Misfits.end(),
                                                      [](double e) { return std::isfinite(e); }));
    }
    const int dof = observations - static_cast<int>(n);
    if (n == 0 || dof <= 0 || !residuals.Usable() || jacobian.cols() != n) {
        return out;
    }
    const double s2 = residuals.Sum / dof;
    const Eigen::MatrixXd A = jacobian.transpose() * jacobian;
    const TEquilibrated q = Equilibrate(A);
    const auto k = static_cast<Eigen::Index>(q.Kept.size());
    if (k == 0) {
        return out;
    }
    std::vector<bool> determined;
    const std::optional<Eigen::MatrixXd> inverse = DeterminedInverse(q.B, determined);
    if (!inverse) {
        return out;
    }
    Eigen::MatrixXd covariance = s2 * *inverse;
    if (kind == TCovariance::Robust) {
        const double m = residuals.UsedCount;
        covariance = *inverse * ResidualMeat(jacobian, residuals, q) * *inverse * (m / dof);
    } else if (kind == TCovariance::Data) {
        covariance =
            *inverse * DataMeat(*data, q) * *inverse * (static_cast<double>(observations) / dof);
    }
    // Residuals in time order: the AR(1) form of their correlation, when it
    // holds them (see the header); the effective points it counts.
    double effective = observations;
    if (serialEntries > 0) {
        if (const auto correlated =
                SerialCovariance(jacobian, residuals, q.Kept, q.Scale, *inverse, serialEntries)) {
            covariance = correlated->Covariance;
            effective = std::max(correlated->EffectivePoints, static_cast<double>(n) + 1);
        }
    }
    const double effectiveDof = effective - static_cast<double>(n);
    const double t = StudentQuantile(0.5 + 0.5 * level, effectiveDof);
    for (Eigen::Index a = 0; a < k; ++a) {
        if (!determined[static_cast<std::size_t>(a)]) {
            continue;
        }
        const auto j = static_cast<std::size_t>(q.Kept[a]);
        const double sigma = std::sqrt(covariance(a, a)) * q.Scale(a);
        if (std::isfinite(sigma)) {
            FillInterval(out[j], scales[j], u[j], sigma, t, effective,
                         j < domains.size() ? domains[j] : TParameterDomain::Real);
        }
    }
    return out;
}

} // namespace tavix
