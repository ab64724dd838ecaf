#include "tavix/matching/Confidence.h"

#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>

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

std::vector<TParameterInterval>
ConfidenceIntervals(const Eigen::MatrixXd& jacobian, const TResidualVector& residuals,
                    std::span<const double> u, std::span<const TParameterScale> scales,
                    TCovariance kind, double level, const TDataNoise* data) {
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
    // The parameters the residuals depend on at all.
    std::vector<Eigen::Index> kept;
    for (Eigen::Index j = 0; j < n; ++j) {
        if (A(j, j) > 0 && std::isfinite(A(j, j))) {
            kept.push_back(j);
        }
    }
    const auto k = static_cast<Eigen::Index>(kept.size());
    if (k == 0) {
        return out;
    }
    // Equilibrated: unit diagonal, so that the conditioning does not depend on
    // how the parameters happen to be scaled.
    Eigen::VectorXd scale(k);
    Eigen::MatrixXd B(k, k);
    for (Eigen::Index a = 0; a < k; ++a) {
        scale(a) = 1.0 / std::sqrt(A(kept[a], kept[a]));
    }
    for (Eigen::Index a = 0; a < k; ++a) {
        for (Eigen::Index b = 0; b < k; ++b) {
            B(a, b) = A(kept[a], kept[b]) * scale(a) * scale(b);
        }
    }
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(B);
    if (eigen.info() != Eigen::Success) {
        return out;
    }
    const Eigen::VectorXd& values = eigen.eigenvalues();
    const Eigen::MatrixXd& vectors = eigen.eigenvectors();
    const double largest = values.maxCoeff();
    std::vector<bool> determined(static_cast<std::size_t>(k), true);
    // The inverse of the equilibrated J'J on the directions it determines.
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
    Eigen::MatrixXd covariance = s2 * inverse;
    if (kind == TCovariance::Robust) {
        // The meat: sum over the used entries of r_i^2 times the equilibrated row's
        // outer product.
        Eigen::MatrixXd meat = Eigen::MatrixXd::Zero(k, k);
        Eigen::VectorXd row(k);
        for (Eigen::Index i = 0; i < jacobian.rows(); ++i) {
            const auto e = static_cast<std::size_t>(i);
            if (e >= residuals.Used.size() || !residuals.Used[e]) {
                continue;
            }
            for (Eigen::Index a = 0; a < k; ++a) {
                row(a) = jacobian(i, kept[a]) * scale(a);
            }
            meat += residuals.Values[e] * residuals.Values[e] * row * row.transpose();
        }
        const double m = residuals.UsedCount;
        covariance = inverse * meat * inverse * (m / dof);
    } else if (kind == TCovariance::Data) {
        // The same sandwich with the data's misfits and the residuals' gradient
        // with respect to them.
        Eigen::MatrixXd meat = Eigen::MatrixXd::Zero(k, k);
        Eigen::VectorXd row(k);
        for (Eigen::Index j = 0; j < data->Gradient.cols(); ++j) {
            const double e = data->Misfits[static_cast<std::size_t>(j)];
            if (!std::isfinite(e)) {
                continue;
            }
            for (Eigen::Index a = 0; a < k; ++a) {
                row(a) = data->Gradient(kept[a], j) * scale(a);
            }
            meat += e * e * row * row.transpose();
        }
        covariance = inverse * meat * inverse * (static_cast<double>(observations) / dof);
    }
    const double t = StudentQuantile(0.5 + 0.5 * level, dof);
    for (Eigen::Index a = 0; a < k; ++a) {
        if (!determined[static_cast<std::size_t>(a)]) {
            continue;
        }
        const auto j = static_cast<std::size_t>(kept[a]);
        const double sigma = std::sqrt(covariance(a, a)) * scale(a);
        if (!std::isfinite(sigma)) {
            continue;
        }
        const TParameterScale& s = scales[j];
        const double x = s.FromUnit(u[j]);
        TParameterInterval& interval = out[j];
        interval.Determined = true;
        interval.StandardError = std::abs(s.Slope(u[j])) * sigma;
        if (s.Logarithmic) {
            const double spread = t * sigma * std::log(s.Upper / s.Lower);
            interval.Lower = x * std::exp(-spread);
            interval.Upper = x * std::exp(spread);
        } else {
            interval.Lower = x - t * interval.StandardError;
            interval.Upper = x + t * interval.StandardError;
        }
    }
    return out;
}

} // namespace tavix
