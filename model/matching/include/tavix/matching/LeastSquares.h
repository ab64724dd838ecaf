#pragma once
// The Levenberg-Marquardt least-squares search on a residual vector, in the
// scaled variables u of Scaling.h (each in [0, 1]), on the matrix object of
// platform/matrix, and the finite-difference Jacobian it and the confidence
// intervals share.
//
// The search keeps the damping of the original matching: lambda starts at 0.1
// and is multiplied by 10 after a step that does not lower the misfit and
// divided by 10 after one that does; a step that leaves the unit interval stops
// 1e-4 inside it. What it changes: the step comes from the Jacobian of the
// residual vector (not of squared per-point terms), a step that is not finite or
// leads to residuals that are not usable is rejected, the damping retries of one
// iteration are bounded, and the run ends only when a step close to the
// Gauss-Newton step (damped by less than a hundredth of the smallest curvature)
// promises or brings no decrease beyond the residuals' precision, or when no
// damped step lowers the misfit at all; a heavily damped tiny step far from the
// minimum is never taken for convergence. The Jacobian is taken by forward
// differences until then, and the end is confirmed with central differences,
// from the starting damping again, whose smaller error moves the point on to
// the minimum of the residuals themselves rather than of their
// forward-difference linearisation.

#include "tavix/matching/FitControl.h"
#include "tavix/matching/Scaling.h"

#include <Eigen/Core>

#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace tavix {

// One evaluation of a residual vector. Its length is fixed for a run; an entry
// that does not count (a point left out) is 0 and not Used.
struct TResidualVector {
    std::vector<double> Values;
    std::vector<unsigned char> Used;
    int UsedCount = 0;
    // Sum of the squares of the used entries; infinite when the evaluation failed,
    // used no entry or met a value that is not finite.
    double Sum = std::numeric_limits<double>::infinity();

    bool Usable() const { return UsedCount > 0 && Sum < std::numeric_limits<double>::infinity(); }
    // Recounts UsedCount and Sum from Values and Used.
    void Tally();
    // A failed evaluation of n entries.
    static TResidualVector Failed(std::size_t n);
};

using TResidualFunc = std::function<TResidualVector(std::span<const double> u)>;

// The relative rounding that a model's inverted curve carries: a Stehfest sum
// of fourteen terms, whose weights' magnitudes add up to some 6.5e8, leaves
// about 5e-8 of pD.
inline constexpr double kCurveRelativeRounding = 5e-8;
// The difference steps, relative to the variable, that balance a difference's
// truncation against that rounding: near its square root for a forward
// difference; for a central one, below its cube root (3.7e-3) by the sharper
// curvature of the derivative residuals, whose fits a step of 4e-3 left a
// Gauss-Newton step short of their optimum. A step of 1e-6 would leave a tenth
// of a derivative in the rounding.
inline constexpr double kForwardDifferenceStep = 2e-4;
inline constexpr double kCentralDifferenceStep = 1e-3;

struct TLeastSquaresSettings {
    double Lambda = 0.1;       // initial damping
    double LambdaFactor = 10;  // damping factor c
    int MaxIterations = 10000; // outer iterations
    int MaxRetries = 40;       // damping retries within one iteration
    double Margin = 1e-4;      // a clamped step stops this far inside [0, 1]
    // Difference steps, relative to the variable: forward ones, and the central
    // ones of the run's last phase. These suit residuals computed to near the
    // double's rounding; a fit of the model's inverted curves takes
    // kForwardDifferenceStep and kCentralDifferenceStep.
    double RelativeStep = 1e-6;
    double CentralStep = 1e-6;
    double StepTolerance = 1e-10; // largest change of u that counts as no step
    // Relative decreases of the misfit that count as none: promised or brought by a
    // step close to the Gauss-Newton one, they end the forward-difference phase
    // (ForwardTolerance) and then the run (Tolerance). The model's inverted curves
    // carry a roundoff that the derivative residuals magnify to about 1e-9 of the
    // misfit; 1e-8 stays above it and leaves the point within a few thousandths
    // of a standard deviation of the minimum.
    double ForwardTolerance = 1e-6;
    double Tolerance = 1e-8;
    // Variables held where they are (one flag each; empty: none): left out of
    // every step, as for a value resting on its bound while the others are
    // refined.
    std::vector<bool> Held;
};

struct TLeastSquaresOutcome {
    std::vector<double> U;     // the last accepted point
    TResidualVector Residuals; // at U
    int Iterations = 0;
    TFitEnd End = TFitEnd::Converged;
};

// Runs the search from u0, whose residuals r0 the caller has evaluated (usable).
// Every further evaluation goes through the counter; a stop or the evaluation
// limit ends the run with the last accepted point.
TLeastSquaresOutcome LevenbergMarquardt(const TResidualFunc& residuals, std::vector<double> u0,
                                        TResidualVector r0, std::span<const TParameterScale> scales,
                                        const TLeastSquaresSettings& settings,
                                        TEvaluationCounter& counter);

// The Jacobian of the residuals at u by forward differences (central ones when
// `central`; against a bound, the one-sided difference of the same order),
// each step relative to its variable (TParameterScale::Step) and taken towards
// the inside of [0, 1]. An entry left out at either point gives 0
// in that row. False when the counter ends the run first; an evaluation that
// fails gives a zero column.
bool ResidualJacobian(const TResidualFunc& residuals, std::span<const double> u,
                      const TResidualVector& r0, std::span<const TParameterScale> scales,
                      double relativeStep, bool central, TEvaluationCounter& counter,
                      Eigen::MatrixXd& jacobian);

// How far a point is from a stationary point of the residuals, from their
// Jacobian J there (TConvergenceTests in AutoMatch.h applies the tests):
//   AtBound   the variables within twice `margin` of 0 or 1 whose gradient
//             points out of the unit interval: held by their bound, the
//             others free;
//   Cosine    the cosine of the angle between the residuals and the space of
//             the free columns of J, |P r| / |r| (0 at a stationary point of
//             the free variables; scale-free, and the Gauss-Newton decrease
//             g'(J'J)^-1 g over the misfit is its square);
//   Moves     each free variable's move by the Gauss-Newton step there, and
//   Errors    its standard error (r'r / (m - n) (J'J)^-1), both on the
//             directions J'J determines (singular values above 1e-5 of the
//             largest, the columns equilibrated); NaN for a variable that is
//             not free.
struct TStationarity {
    std::vector<int> AtBound;
    double Cosine = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> Moves, Errors;
    double Freedom = 0; // m - n: the used entries less the variables
};
TStationarity Stationarity(const Eigen::MatrixXd& jacobian, const TResidualVector& residuals,
                           std::span<const double> u, double margin);

} // namespace tavix
