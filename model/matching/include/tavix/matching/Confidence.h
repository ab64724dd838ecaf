#pragma once
// Confidence intervals of fitted parameters from the residual Jacobian J at the
// optimum, in the scaled variables of Scaling.h, with m the residual entries
// used, n the parameters and r the residuals:
//   classical  covariance = s^2 (J'J)^-1,  s^2 = r'r / (m - n);
//   robust     covariance = (J'J)^-1 (sum_i r_i^2 J_i' J_i) (J'J)^-1 m / (m - n),
//              the heteroscedasticity-consistent form (White's, with the HC1
//              factor), which stays right when the residuals' scatter differs
//              from point to point.
//   data       covariance = (J'J)^-1 B diag(e_j^2) B' (J'J)^-1 N / (N - n),
//              B = J' dr/dy, for residuals that are functions r(u, y) of N
//              measured values y_j with independent noise, e_j the misfit of
//              value j at the optimum: White's form taken back to the data, which
//              stays right when several residuals restate the same values (the
//              textbook residuals' derivative group, whose entries share the
//              pressure points of their windows).
// The matching's residuals are of the second kind: under a relative pressure
// noise the late-time derivative residuals scatter ten times more than the
// early ones, and the classical form, which spreads one s^2 over all of them,
// gives 95 % intervals that contain the true values about a third of the time.
// Residuals in time order (the pressure history's) correlate where the noise
// of a gauge does or the model leaves a systematic misfit. Their noise is
// taken as first-order autoregressive, Sigma_ij = rho^|i - j|, rho the value
// whose expected correlation of the fit's residuals (lower than rho: the fit
// takes up a share of a correlated noise) is the measured one; then
//   covariance = s^2 (J'J)^-1 J' Sigma J (J'J)^-1,  s^2 = r'r / tr(P Sigma P),
// P the projection on the residuals, and the m entries count as
// m (1 - rho) / (1 + rho) effective independent points, the quantile's
// degrees of freedom those less n. White residuals give the classical form.
// These are statistical intervals of the chosen model: they hold the value
// the model would take for the noise of the record, not the uncertainty of
// the model's choice.
// The interval of level L is the value -/+ t sigma with Student's t of m - n
// (data: N - n; correlated: effective points - n) degrees of freedom, mapped back through the
// scaling: a linear parameter gets value -/+ t sigma (upper - lower), a logarithmic one the
// multiplicative value * exp(-/+ t sigma ln(upper / lower)); a parameter that only takes positive
// values (TParameterDomain) gets its interval on its logarithm whatever its scale,
// value * exp(-/+ t sigma_x / value), so that it never leaves its domain (a storativity ratio's
// upper end at most 1), and one at 0 none. A parameter the residuals do not
// determine (a zero column of J, or a share of a direction in which J'J is
// singular or ill-conditioned) gets no interval; neither does any parameter when
// m <= n, nor one whose interval spans more than three decades.

#include "tavix/matching/LeastSquares.h"
#include "tavix/matching/Scaling.h"

#include <Eigen/Core>

#include <limits>
#include <span>
#include <vector>

namespace tavix {

struct TParameterInterval {
    bool Determined = false;
    double Lower = std::numeric_limits<double>::quiet_NaN(); // in the parameter's units
    double Upper = std::numeric_limits<double>::quiet_NaN();
    // The linearised standard deviation of the parameter, in its units.
    double StandardError = std::numeric_limits<double>::quiet_NaN();
    // The independent points the interval counts (the residuals' effective
    // number when they correlate in time).
    double EffectivePoints = std::numeric_limits<double>::quiet_NaN();
};

// The widest interval shown: upper over lower, three decades.
inline constexpr double MaxIntervalRatio = 1000;

enum class TCovariance { Classical, Robust, Data };

// Where a fitted parameter's values lie: anywhere (a skin), above 0 (a
// permeability, a storage, a distance, an interporosity coefficient), or in
// (0, 1] (a storativity ratio).
enum class TParameterDomain { Real, Positive, UnitInterval };

// What the data form needs besides the Jacobian.
struct TDataNoise {
    // J' dr/dy_j: one row per parameter (scaled variables), one column per value.
    Eigen::MatrixXd Gradient;
    // e_j, each value's misfit at the optimum; a value that is not finite does
    // not count.
    std::vector<double> Misfits;
};

// The quantile of Student's t distribution with dof degrees of freedom at
// probability p (0 < p < 1), from the regularised incomplete beta function;
// NaN for arguments outside those ranges.
double StudentQuantile(double p, double dof);

// The regularised incomplete beta function I_x(a, b) (a, b > 0, 0 <= x <= 1) by
// its continued fraction; NaN outside that domain.
double RegularizedIncompleteBeta(double a, double b, double x);

// The intervals of the parameters u (scaled) with the Jacobian at u and the
// residuals there. Equilibrated J'J with an eigenvalue below 1e-10 of the
// largest counts as ill-conditioned; a parameter with a component of 0.05 or
// more in such a direction is not determined. The data form needs `data`
// (with a column per value); without it nothing is determined.
// serialEntries: how many leading residual entries are in time order (0:
// none), whose serial correlation counts.
std::vector<TParameterInterval>
ConfidenceIntervals(const Eigen::MatrixXd& jacobian, const TResidualVector& residuals,
                    std::span<const double> u, std::span<const TParameterScale> scales,
                    TCovariance covariance, double level = 0.95, const TDataNoise* data = nullptr,
                    std::size_t serialEntries = 0, std::span<const TParameterDomain> domains = {});

// The first-order serial correlation of the first `entries` residuals (the
// used neighbours' products over the used squares); 0 without any.
double SerialCorrelation(const TResidualVector& residuals, std::size_t entries);

} // namespace tavix
