// The Levenberg-Marquardt search and the confidence intervals on problems with
// certified answers: NIST StRD nonlinear regression datasets (tests/data/nist,
// certified values and standard deviations of the estimates), and Student's t
// quantiles from SciPy (tests/data/student_t.csv, make_references.py).

#include "FitTestSupport.h"

#include "tavix/matching/Confidence.h"
#include "tavix/matching/LeastSquares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace tavix;

namespace {

struct TDataset {
    std::string Name;
    std::string Model;
    std::vector<double> Start[2];
    std::vector<double> Certified;
    std::vector<double> Deviation;
    double Rss = 0;
    std::vector<double> X, Y;
};

std::vector<double> Numbers(std::istream& in) {
    std::vector<double> v;
    double x = 0;
    while (in >> x) {
        v.push_back(x);
    }
    return v;
}

TDataset ReadDataset(const std::string& name) {
    std::ifstream in(std::string(TAVIX_TEST_DATA_DIR) + "/nist/" + name + ".txt");
    EXPECT_TRUE(in) << name;
    TDataset d;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string key;
        row >> key;
        if (key == "name") {
            row >> d.Name;
        } else if (key == "model") {
            row >> d.Model;
        } else if (key == "start1") {
            d.Start[0] = Numbers(row);
        } else if (key == "start2") {
            d.Start[1] = Numbers(row);
        } else if (key == "certified") {
            d.Certified = Numbers(row);
        } else if (key == "deviation") {
            d.Deviation = Numbers(row);
        } else if (key == "rss") {
            row >> d.Rss;
        } else if (key == "x") {
            d.X = Numbers(row);
        } else if (key == "y") {
            d.Y = Numbers(row);
        }
    }
    return d;
}

// The datasets' model functions, as NIST writes them.
double Model(const std::string& model, const std::vector<double>& b, double x) {
    if (model == "misra1a") {
        return b[0] * (1 - std::exp(-b[1] * x));
    }
    if (model == "misra1b") {
        return b[0] * (1 - std::pow(1 + b[1] * x / 2, -2));
    }
    if (model == "misra1c") {
        return b[0] * (1 - std::pow(1 + 2 * b[1] * x, -0.5));
    }
    if (model == "misra1d") {
        return b[0] * b[1] * x / (1 + b[1] * x);
    }
    if (model == "mgh09") {
        return b[0] * (x * x + x * b[1]) / (x * x + x * b[2] + b[3]);
    }
    if (model == "mgh10") {
        return b[0] * std::exp(b[1] / (x + b[2]));
    }
    if (model == "rat43") {
        return b[0] / std::pow(1 + std::exp(b[1] - b[2] * x), 1 / b[3]);
    }
    throw std::invalid_argument(model);
}

// Residuals y - f(x; b) of the parameters in scaled variables.
TResidualFunc Residuals(const TDataset& d, const std::vector<TParameterScale>& scales) {
    return [&d, scales](std::span<const double> u) {
        std::vector<double> b(u.size());
        for (std::size_t j = 0; j < u.size(); ++j) {
            b[j] = scales[j].FromUnit(u[j]);
        }
        TResidualVector r;
        for (std::size_t i = 0; i < d.X.size(); ++i) {
            r.Values.push_back(d.Y[i] - Model(d.Model, b, d.X[i]));
            r.Used.push_back(1);
        }
        r.Tally();
        return r;
    };
}

// Runs the search from a start with every parameter searched on the logarithm
// over [1e-8, 1e8] (all certified values here are positive).
struct TRun {
    TLeastSquaresOutcome Outcome;
    std::vector<double> Values;
    std::vector<TParameterInterval> Intervals;
};

TRun Fit(const TDataset& d, const std::vector<double>& start, TCovariance covariance) {
    std::vector<TParameterScale> scales(start.size(), TParameterScale::ForBounds(1e-8, 1e8));
    std::vector<double> u;
    for (std::size_t j = 0; j < start.size(); ++j) {
        u.push_back(scales[j].ToUnit(start[j]));
    }
    const TResidualFunc residuals = Residuals(d, scales);
    TFitControl control;
    TEvaluationCounter counter(TFitEngine::LevenbergMarquardt, control);
    // To the certificates' precision, below the matching's default tolerances.
    TLeastSquaresSettings settings;
    settings.ForwardTolerance = 1e-10;
    settings.Tolerance = 1e-14;
    TRun run;
    run.Outcome = LevenbergMarquardt(residuals, u, residuals(u), scales, settings, counter);
    for (std::size_t j = 0; j < u.size(); ++j) {
        run.Values.push_back(scales[j].FromUnit(run.Outcome.U[j]));
    }
    Eigen::MatrixXd jacobian;
    TEvaluationCounter intervals(TFitEngine::LevenbergMarquardt, control);
    EXPECT_TRUE(ResidualJacobian(residuals, run.Outcome.U, run.Outcome.Residuals, scales, 1e-5,
                                 true, intervals, jacobian));
    run.Intervals =
        ConfidenceIntervals(jacobian, run.Outcome.Residuals, run.Outcome.U, scales, covariance);
    return run;
}

// Certified values to 1e-6, the residual sum of squares to 1e-8 and the
// certified standard deviations to 1e-4, from both NIST starts; the 95 %
// interval is the value -/+ t(0.975, m - n) deviations on these log scales up to
// the second order of the deviation.
TEST(LevenbergMarquardt, ReachesNistCertifiedValuesAndDeviations) {
    for (const char* name :
         {"Misra1a", "Misra1b", "Misra1c", "Misra1d", "MGH09", "MGH10", "Rat43"}) {
        const TDataset d = ReadDataset(name);
        ASSERT_EQ(d.X.size(), d.Y.size());
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(std::string(name) + " start " + std::to_string(start + 1));
            const TRun run = Fit(d, d.Start[start], TCovariance::Classical);
            EXPECT_EQ(run.Outcome.End, TFitEnd::Converged);
            EXPECT_NEAR(run.Outcome.Residuals.Sum, d.Rss, 1e-8 * d.Rss);
            const double t =
                StudentQuantile(0.975, static_cast<double>(d.X.size() - d.Certified.size()));
            for (std::size_t j = 0; j < d.Certified.size(); ++j) {
                EXPECT_NEAR(run.Values[j], d.Certified[j], 1e-6 * d.Certified[j]) << j;
                ASSERT_TRUE(run.Intervals[j].Determined) << j;
                EXPECT_NEAR(run.Intervals[j].StandardError, d.Deviation[j], 1e-4 * d.Deviation[j])
                    << j;
                const double relative = t * d.Deviation[j] / d.Certified[j];
                EXPECT_NEAR(std::log(run.Intervals[j].Upper / run.Values[j]), relative,
                            0.5 * relative * relative + 1e-4 * relative);
                EXPECT_NEAR(std::log(run.Values[j] / run.Intervals[j].Lower), relative,
                            0.5 * relative * relative + 1e-4 * relative);
            }
        }
    }
}

TEST(StudentQuantile, AgreesWithScipy) {
    for (const auto& row : test::ReadTable("student_t.csv")) {
        const double p = row.at("p");
        const double dof = row.at("dof");
        EXPECT_NEAR(StudentQuantile(p, dof), row.at("t"), 1e-10 * row.at("t"))
            << "p " << p << " dof " << dof;
        EXPECT_NEAR(StudentQuantile(1 - p, dof), -row.at("t"), 1e-10 * row.at("t"));
    }
    EXPECT_TRUE(std::isnan(StudentQuantile(1.0, 5)));
    EXPECT_TRUE(std::isnan(StudentQuantile(0.9, 0)));
}

// y = a b x + c: a and b enter only as a product, so J'J is singular in the
// direction that trades one for the other; c stays determined.
TEST(ConfidenceIntervals, ParametersOfASingularDirectionAreNotDetermined) {
    const std::vector<double> x = {1, 2, 3, 4, 5, 6};
    const std::vector<double> y = {3.1, 4.9, 7.2, 8.8, 11.1, 13.0};
    std::vector<TParameterScale> scales(3, TParameterScale::ForBounds(-10, 10));
    const TResidualFunc residuals = [&](std::span<const double> u) {
        const double a = scales[0].FromUnit(u[0]);
        const double b = scales[1].FromUnit(u[1]);
        const double c = scales[2].FromUnit(u[2]);
        TResidualVector r;
        for (std::size_t i = 0; i < x.size(); ++i) {
            r.Values.push_back(y[i] - (a * b * x[i] + c));
            r.Used.push_back(1);
        }
        r.Tally();
        return r;
    };
    const std::vector<double> u = {scales[0].ToUnit(2.0), scales[1].ToUnit(1.0),
                                   scales[2].ToUnit(1.0)};
    TFitControl control;
    TEvaluationCounter counter(TFitEngine::LevenbergMarquardt, control);
    Eigen::MatrixXd jacobian;
    ASSERT_TRUE(
        ResidualJacobian(residuals, u, residuals(u), scales, 1e-5, true, counter, jacobian));
    for (TCovariance kind : {TCovariance::Classical, TCovariance::Robust}) {
        const auto intervals = ConfidenceIntervals(jacobian, residuals(u), u, scales, kind);
        EXPECT_FALSE(intervals[0].Determined);
        EXPECT_FALSE(intervals[1].Determined);
        EXPECT_TRUE(std::isnan(intervals[0].Lower));
        ASSERT_TRUE(intervals[2].Determined);
        EXPECT_LT(intervals[2].Lower, 1.0);
        EXPECT_GT(intervals[2].Upper, 1.0);
    }
    // No degree of freedom left: nothing is determined.
    TResidualVector three = residuals(u);
    std::fill(three.Used.begin() + 3, three.Used.end(), 0);
    three.Tally();
    for (const auto& interval :
         ConfidenceIntervals(jacobian, three, u, scales, TCovariance::Classical)) {
        EXPECT_FALSE(interval.Determined);
    }
}

// The residuals y - a - b x of a straight line, a and b in the scaled
// variables of `scales`.
TResidualFunc LineResiduals(const std::vector<double>& x, const std::vector<double>& y,
                            const std::vector<TParameterScale>& scales) {
    return [&x, &y, scales](std::span<const double> u) {
        const double a = scales[0].FromUnit(u[0]), b = scales[1].FromUnit(u[1]);
        TResidualVector r;
        for (std::size_t i = 0; i < x.size(); ++i) {
            r.Values.push_back(y[i] - a - b * x[i]);
            r.Used.push_back(1);
        }
        r.Tally();
        return r;
    };
}

// The measures of the convergence tests on a straight line fitted to noisy
// points, whose optimum and standard errors the textbook's closed forms give
// (not the search): at the optimum the residuals are orthogonal to the
// Jacobian (cosine 0) and the Gauss-Newton step is nil; a slope one standard
// error off (the intercept at its best for that slope) gives a step of one
// standard error back to the optimum, a standard error there of
// sqrt((m - 1) / (m - 2)) times the optimum's (the misfit has grown by one
// standard error squared) and a cosine of 1 / sqrt(m - 1); a variable at its
// bound whose gradient points out of the box is held there and left out.
TEST(Stationarity, MeasuresTheDistanceToTheOptimumOfAStraightLine) {
    const std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<double> y = {1.1, 2.9, 5.2, 6.8, 9.1, 11.2, 12.8, 15.1, 17.0, 18.9};
    const double n = static_cast<double>(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    double rss = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        rss += std::pow(y[i] - intercept - slope * x[i], 2);
    }
    const double slopeError = std::sqrt(rss / (n - 2) / (sxx - sx * sx / n));
    // a and b on linear scales over [-10, 10] and [0, 10].
    const std::vector<TParameterScale> scales = {TParameterScale::ForBounds(-10, 10),
                                                 TParameterScale::ForBounds(0, 10)};
    const TResidualFunc residuals = LineResiduals(x, y, scales);
    TFitControl control;
    TEvaluationCounter counter(TFitEngine::LevenbergMarquardt, control);
    const auto at = [&](double a, double b) {
        const std::vector<double> u = {scales[0].ToUnit(a), scales[1].ToUnit(b)};
        Eigen::MatrixXd jacobian;
        EXPECT_TRUE(
            ResidualJacobian(residuals, u, residuals(u), scales, 1e-5, true, counter, jacobian));
        return Stationarity(jacobian, residuals(u), u, 1e-4);
    };
    const TStationarity optimum = at(intercept, slope);
    EXPECT_LT(optimum.Cosine, 1e-8);
    EXPECT_LT(optimum.Moves[1] / optimum.Errors[1], 1e-6);
    EXPECT_EQ(optimum.Freedom, n - 2);
    // The slope's standard error, as the textbook's (in the scaled variable).
    EXPECT_NEAR(optimum.Errors[1] * 10, slopeError, 1e-6 * slopeError);

    const double a = intercept - slopeError * sx / n; // the best intercept for that slope
    const TStationarity off = at(a, slope + slopeError);
    EXPECT_NEAR(off.Moves[1] * 10, slopeError, 1e-6 * slopeError);
    EXPECT_NEAR(off.Moves[1] / off.Errors[1], std::sqrt((n - 2) / (n - 1)), 1e-6);
    EXPECT_NEAR(off.Cosine, 1 / std::sqrt(n - 1), 1e-6);
    EXPECT_TRUE(off.AtBound.empty());

    // At the lower bound 0 of its box the slope is free: the data pull it up,
    // into the box. At the upper bound 10 too: they pull it down.
    EXPECT_TRUE(at(intercept, 0).AtBound.empty());
    EXPECT_TRUE(at(intercept, 10).AtBound.empty());
}

TEST(Stationarity, AVariableHeldAtItsBoundIsLeftOut) {
    // The slope's box [3, 10] lies above the data's slope of about 2: at its
    // lower bound the gradient points out of the box, and the slope is held.
    const std::vector<double> x = {0, 1, 2, 3, 4};
    const std::vector<double> y = {1.0, 3.1, 4.9, 7.0, 9.1};
    const std::vector<TParameterScale> scales = {TParameterScale::ForBounds(-10, 10),
                                                 TParameterScale::ForBounds(3, 10)};
    const TResidualFunc residuals = LineResiduals(x, y, scales);
    TFitControl control;
    TEvaluationCounter counter(TFitEngine::LevenbergMarquardt, control);
    // The intercept at its best for a slope of 3: the mean of y - 3 x.
    double best = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        best += (y[i] - 3 * x[i]) / static_cast<double>(x.size());
    }
    const std::vector<double> u = {scales[0].ToUnit(best), 0.0};
    Eigen::MatrixXd jacobian;
    ASSERT_TRUE(
        ResidualJacobian(residuals, u, residuals(u), scales, 1e-5, true, counter, jacobian));
    const TStationarity held = Stationarity(jacobian, residuals(u), u, 1e-4);
    ASSERT_EQ(held.AtBound, (std::vector<int>{1}));
    EXPECT_TRUE(std::isnan(held.Moves[1]));
    EXPECT_TRUE(std::isfinite(held.Moves[0]));
    // With the slope held, the intercept is at its best: stationary.
    EXPECT_LT(held.Cosine, 1e-6);
}

// The intervals keep to each value's domain: a positive value on a linear
// scale near 0, whose linear interval would reach below 0, gets the interval
// of its logarithm, value * exp(-/+ t sigma / value); a storativity ratio's
// upper end at most 1; a value of either sign keeps the linear interval.
TEST(ConfidenceIntervals, StayInsideEachValuesDomain) {
    // One residual per point, r_i = y_i - c x_i: the linear interval of c is
    // c -/+ t sigma, its logarithmic one c exp(-/+ t sigma / c).
    const std::vector<double> x = {1, 2, 3, 4, 5};
    const std::vector<double> y = {0.3, -0.2, 0.4, -0.1, 0.6};
    const std::vector<TParameterScale> scales = {TParameterScale::ForBounds(0, 1)};
    const TResidualFunc residuals = [&](std::span<const double> u) {
        TResidualVector r;
        for (std::size_t i = 0; i < x.size(); ++i) {
            r.Values.push_back(y[i] - scales[0].FromUnit(u[0]) * x[i]);
            r.Used.push_back(1);
        }
        r.Tally();
        return r;
    };
    double sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += x[i] * y[i];
        sxx += x[i] * x[i];
    }
    const double c = sxy / sxx;
    const std::vector<double> u = {scales[0].ToUnit(c)};
    TFitControl control;
    TEvaluationCounter counter(TFitEngine::LevenbergMarquardt, control);
    Eigen::MatrixXd jacobian;
    ASSERT_TRUE(
        ResidualJacobian(residuals, u, residuals(u), scales, 1e-5, true, counter, jacobian));
    const TResidualVector r = residuals(u);
    const auto interval = [&](TParameterDomain domain) {
        const TParameterDomain domains[] = {domain};
        return ConfidenceIntervals(jacobian, r, u, scales, TCovariance::Classical, 0.95, nullptr, 0,
                                   domains)[0];
    };
    const TParameterInterval real = interval(TParameterDomain::Real);
    ASSERT_TRUE(real.Determined);
    ASSERT_LT(real.Lower, 0); // the linear interval leaves the domain
    const double t = (real.Upper - c) / real.StandardError;
    for (TParameterDomain domain : {TParameterDomain::Positive, TParameterDomain::UnitInterval}) {
        const TParameterInterval positive = interval(domain);
        ASSERT_TRUE(positive.Determined);
        EXPECT_NEAR(positive.Lower, c * std::exp(-t * real.StandardError / c), 1e-9);
        EXPECT_NEAR(positive.Upper, c * std::exp(t * real.StandardError / c), 1e-9);
        EXPECT_GT(positive.Lower, 0);
    }
    // A ratio near 1 with a wide interval: its upper end is 1.
    const std::vector<double> high = {1.2, 1.5, 2.9, 4.1, 3.9};
    const TResidualFunc nearOne = [&](std::span<const double> v) {
        TResidualVector q;
        for (std::size_t i = 0; i < x.size(); ++i) {
            q.Values.push_back(high[i] - scales[0].FromUnit(v[0]) * x[i]);
            q.Used.push_back(1);
        }
        q.Tally();
        return q;
    };
    double shx = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        shx += x[i] * high[i];
    }
    const std::vector<double> w = {scales[0].ToUnit(shx / sxx)};
    ASSERT_TRUE(ResidualJacobian(nearOne, w, nearOne(w), scales, 1e-5, true, counter, jacobian));
    const TParameterDomain unit[] = {TParameterDomain::UnitInterval};
    const TParameterInterval ratio = ConfidenceIntervals(
        jacobian, nearOne(w), w, scales, TCovariance::Classical, 0.95, nullptr, 0, unit)[0];
    ASSERT_TRUE(ratio.Determined);
    EXPECT_EQ(ratio.Upper, 1.0);
    EXPECT_LT(ratio.Lower, shx / sxx);
}

// Residuals of one variable with a chosen shape, for the search's own rules.
TLeastSquaresOutcome Search(const TResidualFunc& residuals, double u0,
                            TLeastSquaresSettings settings, long* evaluations = nullptr) {
    const std::vector<TParameterScale> scales = {TParameterScale::ForBounds(0, 1)};
    TFitControl control;
    TEvaluationCounter counter(TFitEngine::LevenbergMarquardt, control);
    const std::vector<double> start = {u0};
    auto out = LevenbergMarquardt(residuals, start, residuals(start), scales, settings, counter);
    if (evaluations != nullptr) {
        *evaluations = counter.Count();
    }
    return out;
}

TResidualFunc OneResidual(std::function<double(double)> f) {
    return [f](std::span<const double> u) {
        TResidualVector r;
        r.Values = {f(u[0])};
        r.Used = {1};
        r.Tally();
        return r;
    };
}

TEST(LevenbergMarquardt, KeepsItsStepsInsideTheBoundsAndEndsWhereNoStepLowersTheMisfit) {
    // A minimum beyond the upper bound: the full step stops 1e-4 inside it, the
    // shorter damped ones creep up to the bound, never beyond.
    std::vector<double> tried;
    auto out = Search(OneResidual([&tried](double u) {
                          tried.push_back(u);
                          return u - 2.0;
                      }),
                      0.5, {});
    EXPECT_EQ(out.End, TFitEnd::Converged);
    EXPECT_DOUBLE_EQ(tried.at(2), 1.0 - 1e-4); // start, Jacobian, first step
    EXPECT_GE(out.U[0], 1.0 - 1e-4);
    for (double u : tried) {
        EXPECT_LE(u, 1.0);
    }

    // Starting at the minimum: a forward-difference Jacobian, damping retries
    // within their bound, none of which lowers the misfit, and a central-
    // difference Jacobian (two evaluations) that confirms the minimum.
    long evaluations = 0;
    TLeastSquaresSettings settings;
    settings.MaxRetries = 7;
    out = Search(OneResidual([](double u) { return std::pow(u - 0.3, 2) + 1.0; }), 0.3, settings,
                 &evaluations);
    EXPECT_EQ(out.End, TFitEnd::Converged);
    EXPECT_LE(evaluations, 1 + settings.MaxRetries + 2);
    EXPECT_EQ(out.U[0], 0.3);
}

TEST(LevenbergMarquardt, ConfirmsTheEndOnCentralDifferencesFromTheStartingDamping) {
    // The residual (u - 0.3)(u - 0.299), from 0.297, where its slope is -0.005:
    // the coarse forward difference (h 0.03) gives +0.025, every damped step
    // climbs and the damping rises tenfold each time until the steps are too
    // short to try. The central differences have the slope; from the damping
    // the refusals left, their step would be shorter still and the run would
    // end where it began, short of the root at 0.299.
    TLeastSquaresSettings settings;
    settings.RelativeStep = 0.1;
    settings.CentralStep = 1e-4;
    const auto out =
        Search(OneResidual([](double u) { return (u - 0.3) * (u - 0.299); }), 0.297, settings);
    EXPECT_EQ(out.End, TFitEnd::Converged);
    EXPECT_NEAR(out.U[0], 0.299, 1e-6);
}

TEST(LevenbergMarquardt, RejectsStepsToPointsWithoutUsableResiduals) {
    // The residual is undefined beyond u = 0.6, where a full step would land.
    const TResidualFunc residuals = [](std::span<const double> u) {
        if (u[0] > 0.6) {
            return TResidualVector::Failed(1);
        }
        TResidualVector r;
        r.Values = {10.0 * (u[0] - 0.7)};
        r.Used = {1};
        r.Tally();
        return r;
    };
    const auto out = Search(residuals, 0.1, {});
    EXPECT_TRUE(out.Residuals.Usable());
    EXPECT_LE(out.U[0], 0.6);
    EXPECT_GT(out.U[0], 0.59);
}

TEST(LevenbergMarquardt, SaysSoWhenTheIterationLimitComesFirst) {
    TLeastSquaresSettings settings;
    settings.MaxIterations = 2;
    // Rosenbrock's valley in residual form, from far away.
    const std::vector<TParameterScale> scales(2, TParameterScale::ForBounds(-5, 5));
    const TResidualFunc residuals = [&](std::span<const double> u) {
        const double a = scales[0].FromUnit(u[0]);
        const double b = scales[1].FromUnit(u[1]);
        TResidualVector r;
        r.Values = {10 * (b - a * a), 1 - a};
        r.Used = {1, 1};
        r.Tally();
        return r;
    };
    TFitControl control;
    TEvaluationCounter counter(TFitEngine::LevenbergMarquardt, control);
    const std::vector<double> u = {scales[0].ToUnit(-3.0), scales[1].ToUnit(-4.0)};
    auto out = LevenbergMarquardt(residuals, u, residuals(u), scales, settings, counter);
    EXPECT_EQ(out.End, TFitEnd::IterationLimit);
    EXPECT_EQ(out.Iterations, 2);
    settings.MaxIterations = 1000;
    out = LevenbergMarquardt(residuals, u, residuals(u), scales, settings, counter);
    EXPECT_EQ(out.End, TFitEnd::Converged);
    EXPECT_NEAR(scales[0].FromUnit(out.U[0]), 1.0, 1e-6);
    EXPECT_NEAR(scales[1].FromUnit(out.U[1]), 1.0, 1e-6);
}

} // namespace
