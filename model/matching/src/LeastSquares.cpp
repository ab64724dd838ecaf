#include "tavix/matching/LeastSquares.h"

#include "tavix/matrix/Matrix.h"

#include <Eigen/SVD>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace tavix {

void TResidualVector::Tally() {
    UsedCount = 0;
    double sum = 0;
    for (std::size_t i = 0; i < Values.size(); ++i) {
        if (i < Used.size() && Used[i]) {
            ++UsedCount;
            sum += Values[i] * Values[i];
        }
    }
    Sum = UsedCount > 0 && std::isfinite(sum) ? sum : std::numeric_limits<double>::infinity();
}

TResidualVector TResidualVector::Failed(std::size_t n) {
    TResidualVector r;
    r.Values.assign(n, 0.0);
    r.Used.assign(n, 0);
    return r;
}

namespace {

// The step along u_j: towards the inside of [0, 1].
double SignedStep(double u, double h) {
    return u + h <= 1.0 ? h : -h;
}

void FillColumn(const TResidualVector& a, const TResidualVector& b, double h, Eigen::Index column,
                Eigen::MatrixXd& jacobian) {
    for (std::size_t i = 0; i < a.Values.size(); ++i) {
        const bool both = a.Usable() && b.Usable() && a.Used[i] && b.Used[i];
        jacobian(static_cast<Eigen::Index>(i), column) =
            both ? (a.Values[i] - b.Values[i]) / h : 0.0;
    }
}

// (-3 r(u) + 4 r(u + s) - r(u + 2s)) / 2s, an entry left out at any of the
// three points giving 0.
void OneSidedColumn(const TResidualVector& at, const TResidualVector& near,
                    const TResidualVector& far, double s, Eigen::Index column,
                    Eigen::MatrixXd& jacobian) {
    const bool usable = at.Usable() && near.Usable() && far.Usable();
    for (std::size_t i = 0; i < at.Values.size(); ++i) {
        const bool all = usable && at.Used[i] && near.Used[i] && far.Used[i];
        jacobian(static_cast<Eigen::Index>(i), column) =
            all ? (-3.0 * at.Values[i] + 4.0 * near.Values[i] - far.Values[i]) / (2.0 * s) : 0.0;
    }
}

} // namespace

bool ResidualJacobian(const TResidualFunc& residuals, std::span<const double> u,
                      const TResidualVector& r0, std::span<const TParameterScale> scales,
                      double relativeStep, bool central, TEvaluationCounter& counter,
                      Eigen::MatrixXd& jacobian) {
    const auto rows = static_cast<Eigen::Index>(r0.Values.size());
    const auto cols = static_cast<Eigen::Index>(u.size());
    jacobian.setZero(rows, cols);
    std::vector<double> point(u.begin(), u.end());
    for (Eigen::Index j = 0; j < cols; ++j) {
        const auto k = static_cast<std::size_t>(j);
        const double h = scales[k].Step(u[k], relativeStep);
        if (central && u[k] - h >= 0.0 && u[k] + h <= 1.0) {
            if (!counter.Next()) {
                return false;
            }
            point[k] = u[k] + h;
            const TResidualVector up = residuals(point);
            counter.Done(r0.Sum);
            if (!counter.Next()) {
                return false;
            }
            point[k] = u[k] - h;
            const TResidualVector down = residuals(point);
            counter.Done(r0.Sum);
            FillColumn(up, down, 2.0 * h, j, jacobian);
        } else if (central && (u[k] + 2.0 * h <= 1.0 || u[k] - 2.0 * h >= 0.0)) {
            // Against a bound: the one-sided difference of the same (second)
            // order through u, u + s and u + 2s, s towards the inside, so that
            // the central step's truncation holds there too.
            const double s = u[k] + 2.0 * h <= 1.0 ? h : -h;
            if (!counter.Next()) {
                return false;
            }
            point[k] = u[k] + s;
            const TResidualVector near = residuals(point);
            counter.Done(r0.Sum);
            if (!counter.Next()) {
                return false;
            }
            point[k] = u[k] + 2.0 * s;
            const TResidualVector far = residuals(point);
            counter.Done(r0.Sum);
            OneSidedColumn(r0, near, far, s, j, jacobian);
        } else {
            if (!counter.Next()) {
                return false;
            }
            const double step = SignedStep(u[k], h);
            point[k] = u[k] + step;
            const TResidualVector moved = residuals(point);
            counter.Done(r0.Sum);
            FillColumn(moved, r0, step, j, jacobian);
        }
        point[k] = u[k];
    }
    return true;
}

namespace {

// The normal equations of a Gauss-Newton step on the matrix object: A0 = J'J
// and g = -J'r, the residuals not used counting as 0.
struct TNormalEquations {
    std::unique_ptr<TMatrix> A0;
    std::unique_ptr<TMatrix> G;
};

TNormalEquations NormalEquations(const Eigen::MatrixXd& jacobian, const TResidualVector& residuals,
                                 int m) {
    const int rows = static_cast<int>(residuals.Values.size());
    TMatrix J(rows, m);
    TMatrix r(rows, 1);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < m; ++j) {
            J.Set(i + 1, j + 1, jacobian(i, j));
        }
        const auto k = static_cast<std::size_t>(i);
        r.Set(i + 1, 1, residuals.Used[k] ? residuals.Values[k] : 0.0);
    }
    const auto Jt = J.Transpose();
    TNormalEquations e{Jt->Multiply(J), Jt->Multiply(r)};
    e.G->Scale(-1);
    return e;
}

// The held variables out of the equations: their rows and columns of A0 those
// of a variable of its own, their g 0, so that their steps are 0.
void Hold(TNormalEquations& e, const std::vector<bool>& held) {
    const int m = static_cast<int>(held.size());
    for (int j = 1; j <= m; ++j) {
        if (!held[static_cast<std::size_t>(j - 1)]) {
            continue;
        }
        for (int k = 1; k <= m; ++k) {
            e.A0->Set(j, k, 0.0);
            e.A0->Set(k, j, 0.0);
        }
        e.A0->Set(j, j, 0.0);
        e.G->Set(j, 1, 0.0);
    }
}

// The smallest curvature of a parameter the residuals depend on (a diagonal
// entry of A0 above 0); infinity where they depend on none.
double SmallestCurvature(const TMatrix& A0, int m) {
    double smallest = std::numeric_limits<double>::infinity();
    for (int j = 1; j <= m; ++j) {
        const double d = static_cast<double>(A0.Get(j, j));
        if (d > 0) {
            smallest = std::min(smallest, d);
        }
    }
    return smallest;
}

// The step of (A0 + lambda I) step = g into `step`; false where it is not
// finite or the damped matrix is singular (the caller then damps harder).
bool DampedStep(const TNormalEquations& e, double lambda, int m, std::vector<double>& step) {
    TMatrix A(1, 1);
    A.Assign(*e.A0);
    for (int j = 1; j <= m; ++j) {
        A.Set(j, j, A.Get(j, j) + lambda);
    }
    bool finite = true;
    try {
        const auto delta = A.Solve(*e.G);
        for (int j = 0; j < m; ++j) {
            step[static_cast<std::size_t>(j)] = static_cast<double>(delta->Get(j + 1, 1));
            finite = finite && std::isfinite(step[static_cast<std::size_t>(j)]);
        }
    } catch (const std::exception&) {
        finite = false;
    }
    return finite;
}

// The decrease the linearised residuals promise for a step: 2 step'g - step'A0 step.
double PromisedDecrease(const TNormalEquations& e, const std::vector<double>& step, int m) {
    double promised = 0;
    for (int j = 0; j < m; ++j) {
        double curvature = 0;
        for (int k = 0; k < m; ++k) {
            curvature +=
                static_cast<double>(e.A0->Get(j + 1, k + 1)) * step[static_cast<std::size_t>(k)];
        }
        promised += step[static_cast<std::size_t>(j)] *
                    (2.0 * static_cast<double>(e.G->Get(j + 1, 1)) - curvature);
    }
    return promised;
}

// The trial point u + step, each coordinate kept inside [0, 1] by the margin,
// into `trial`; returns the largest move of a coordinate.
double ClampedTrial(const std::vector<double>& u, const std::vector<double>& step, double margin,
                    std::vector<double>& trial) {
    double size = 0;
    for (std::size_t k = 0; k < u.size(); ++k) {
        trial[k] = u[k] + step[k];
        if (trial[k] < 0.0) {
            trial[k] = margin;
        } else if (trial[k] > 1.0) {
            trial[k] = 1.0 - margin;
        }
        size = std::max(size, std::abs(trial[k] - u[k]));
    }
    return size;
}

} // namespace

// Setup, then each iteration: the Jacobian, the normal equations, and damped
// steps tried (the damping raised after each refused one) until one lowers the
// residuals or nothing worth an evaluation is left; the run ends converged when
// that happens on central differences.
TLeastSquaresOutcome LevenbergMarquardt(const TResidualFunc& residuals, std::vector<double> u0,
                                        TResidualVector r0, std::span<const TParameterScale> scales,
                                        const TLeastSquaresSettings& settings,
                                        TEvaluationCounter& counter) {
    const int m = static_cast<int>(u0.size());
    TLeastSquaresOutcome out;
    out.U = std::move(u0);
    out.Residuals = std::move(r0);
    double lambda = settings.Lambda;
    Eigen::MatrixXd jacobian;
    // Forward differences until the run looks converged, then central ones.
    bool central = false;
    std::vector<double> step(static_cast<std::size_t>(m));
    std::vector<double> trial(static_cast<std::size_t>(m));
    for (out.Iterations = 0; out.Iterations < settings.MaxIterations; ++out.Iterations) {
        if (!ResidualJacobian(residuals, out.U, out.Residuals, scales,
                              central ? settings.CentralStep : settings.RelativeStep, central,
                              counter, jacobian)) {
            out.End = counter.EndReason();
            return out;
        }
        TNormalEquations equations = NormalEquations(jacobian, out.Residuals, m);
        if (settings.Held.size() == static_cast<std::size_t>(m)) {
            Hold(equations, settings.Held);
        }
        // A step damped by much less than the smallest curvature is close to
        // the Gauss-Newton step.
        const double smallest = SmallestCurvature(*equations.A0, m);
        if (!std::isfinite(smallest)) {
            out.End = TFitEnd::Converged; // the residuals depend on no parameter here
            return out;
        }
        // A relative decrease below this, promised or brought by a step close to
        // the Gauss-Newton one, is within the error of the Jacobian (forward
        // differences) or of the residuals themselves (central ones).
        const double tolerance = central ? settings.Tolerance : settings.ForwardTolerance;
        const double before = out.Residuals.Sum;
        bool still = false;
        bool accepted = false;
        for (int retry = 0; retry < settings.MaxRetries && !still && !accepted;
             ++retry, lambda *= settings.LambdaFactor) {
            if (!DampedStep(equations, lambda, m, step)) {
                continue;
            }
            const double promised = PromisedDecrease(equations, step, m);
            const bool nearGaussNewton = lambda <= 0.01 * smallest;
            const double size = ClampedTrial(out.U, step, settings.Margin, trial);
            if ((nearGaussNewton && promised <= tolerance * before) ||
                size <= settings.StepTolerance) {
                still = true; // nothing worth an evaluation is left
                break;
            }
            if (!counter.Next()) {
                out.End = counter.EndReason();
                return out;
            }
            TResidualVector next = residuals(trial);
            counter.Done(std::min(before, next.Sum));
            if (next.Usable() && next.Sum < before) {
                out.U = trial;
                out.Residuals = std::move(next);
                still = nearGaussNewton && before - out.Residuals.Sum <= tolerance * before;
                lambda /= settings.LambdaFactor;
                accepted = true;
                break;
            }
            // A near Gauss-Newton step that does not bring the small decrease it
            // promised: damping it further only shrinks the same step.
            still = nearGaussNewton && promised <= settings.ForwardTolerance * before;
        }
        still = still || !accepted || out.Residuals.Sum == 0.0;
        if (still && (central || out.Residuals.Sum == 0.0)) {
            out.End = TFitEnd::Converged;
            ++out.Iterations;
            return out;
        }
        if (still) {
            // The damping that the forward differences' refused steps raised
            // (by up to LambdaFactor^MaxRetries) says nothing of the central
            // Jacobian: kept, its first damped steps would be too short to
            // count and end the run at once, short of the optimum.
            central = true;
            lambda = settings.Lambda;
        }
    }
    out.End = TFitEnd::IterationLimit;
    return out;
}

// The free variables' columns of J on the used rows, equilibrated to unit
// norm, decomposed; the projection of r on their span and the Gauss-Newton
// step from it, taken back through the equilibration.
TStationarity Stationarity(const Eigen::MatrixXd& jacobian, const TResidualVector& r,
                           std::span<const double> u, double margin) {
    TStationarity out;
    const auto n = static_cast<Eigen::Index>(u.size());
    std::vector<Eigen::Index> rows;
    for (std::size_t i = 0; i < r.Values.size() && i < r.Used.size(); ++i) {
        if (r.Used[i] && static_cast<Eigen::Index>(i) < jacobian.rows()) {
            rows.push_back(static_cast<Eigen::Index>(i));
        }
    }
    const auto m = static_cast<Eigen::Index>(rows.size());
    if (m == 0 || jacobian.cols() != n) {
        return out;
    }
    out.Freedom = static_cast<double>(m - n);
    Eigen::VectorXd res(m);
    for (Eigen::Index i = 0; i < m; ++i) {
        res(i) = r.Values[static_cast<std::size_t>(rows[static_cast<std::size_t>(i)])];
    }
    std::vector<Eigen::Index> free;
    std::vector<double> norms;
    for (Eigen::Index j = 0; j < n; ++j) {
        double g = 0, norm = 0;
        for (Eigen::Index i = 0; i < m; ++i) {
            const double e = jacobian(rows[static_cast<std::size_t>(i)], j);
            g += e * res(i);
            norm += e * e;
        }
        const double uj = u[static_cast<std::size_t>(j)];
        const bool held = (uj <= 2 * margin && g > 0) || (uj >= 1 - 2 * margin && g < 0);
        if (held) {
            out.AtBound.push_back(static_cast<int>(j));
        } else if (norm > 0 && std::isfinite(norm)) {
            free.push_back(j);
            norms.push_back(std::sqrt(norm));
        }
    }
    const double rNorm = res.norm();
    out.Moves.assign(u.size(), std::numeric_limits<double>::quiet_NaN());
    out.Errors = out.Moves;
    if (free.empty() || !(rNorm > 0)) {
        out.Cosine = 0;
        return out;
    }
    const auto k = static_cast<Eigen::Index>(free.size());
    Eigen::MatrixXd je(m, k);
    for (Eigen::Index i = 0; i < m; ++i) {
        for (Eigen::Index a = 0; a < k; ++a) {
            je(i, a) =
                jacobian(rows[static_cast<std::size_t>(i)], free[static_cast<std::size_t>(a)]) /
                norms[static_cast<std::size_t>(a)];
        }
    }
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(je, Eigen::ComputeThinU | Eigen::ComputeThinV);
    const Eigen::VectorXd& sv = svd.singularValues();
    Eigen::Index rank = 0;
    while (rank < sv.size() && sv(rank) > 1e-5 * sv(0)) {
        ++rank;
    }
    const Eigen::VectorXd projected = svd.matrixU().leftCols(rank).transpose() * res;
    out.Cosine = projected.norm() / rNorm;
    const Eigen::MatrixXd v = svd.matrixV().leftCols(rank);
    const Eigen::VectorXd inverse = sv.head(rank).cwiseInverse();
    const Eigen::VectorXd step = -(v * inverse.cwiseProduct(projected));
    const double dof = out.Freedom;
    const double s2 = dof > 0 ? r.Sum / dof : std::numeric_limits<double>::quiet_NaN();
    for (Eigen::Index a = 0; a < k; ++a) {
        const auto j = static_cast<std::size_t>(free[static_cast<std::size_t>(a)]);
        const double variance = v.row(a).cwiseProduct(inverse.transpose()).squaredNorm();
        out.Moves[j] = std::abs(step(a)) / norms[static_cast<std::size_t>(a)];
        out.Errors[j] = std::sqrt(s2 * variance) / norms[static_cast<std::size_t>(a)];
    }
    return out;
}

} // namespace tavix
