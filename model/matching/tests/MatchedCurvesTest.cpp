// Matched curves: the native history against the line source's 1/2 E1
// superposition (Boost.Math), the coordinate systems of a buildup after one
// drawdown, the radial-flow level, and the report's value under a safe key.

#include "tavix/matching/MatchedCurves.h"

#include "FitTestSupport.h"
#include "TempDir.h"
#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace tavix {
namespace {

constexpr double kPi = 30.0;      // MPa
constexpr double kK = 0.05;       // um2
constexpr double kRate = 20.0;    // m3/d
constexpr double kShutIn = 24.0;  // h
constexpr double kTestEnd = 72.0; // h

TWellDataRecord Well() {
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.B() = 1.0;
    well.rw() = 0.1;
    well.h() = 10.0;
    well.q() = kRate;
    return well;
}

// The homogeneous root model without storage and skin: at tD above 1e3 its
// well pressure is the line source's 1/2 E1(1/(4 tD)) to 1e-4.
std::unique_ptr<TModel> LineSourceLike(double storage = 1e-7, double skin = 0) {
    auto model = TModelFactory().CreateModel("AAAAAAAAAA");
    model->Params[0].Value = kK;
    model->Params[1].Value = skin;
    model->Params[2].Value = storage;
    return model;
}

double TimeFactor() {
    const TWellDataRecord w = Well();
    return 3.6 * kK / (w.phi() * w.mu() * w.Ct() * w.rw() * w.rw());
}

double PressureFactor() {
    const TWellDataRecord w = Well();
    return kK * w.h() / (0.001842 * kRate * w.mu() * w.B());
}

// 1/2 E1(1/(4 tD)) superposed over the drawdown and the buildup, in MPa.
double LineSourcePressure(double t) {
    const auto half = [](double tD) { return 0.5 * boost::math::expint(1, 1.0 / (4.0 * tD)); };
    double drop = half(TimeFactor() * t);
    if (t > kShutIn) {
        drop -= half(TimeFactor() * (t - kShutIn));
    }
    return kPi - drop / PressureFactor();
}

TFlowPeriods Schedule() {
    return {{kShutIn, kTestEnd}, {kRate, 0.0}};
}

// The measured buildup (the line source), from the shut-in on.
TNativeMatchedInputs BuildupInputs(int coordinateSystem) {
    TNativeMatchedInputs in;
    in.Periods = Schedule();
    in.CurrentPeriod = 2;
    in.CoordinateSystem = coordinateSystem;
    in.T.push_back(kShutIn);
    for (double dt = 0.01; dt < kTestEnd - kShutIn; dt *= 1.2) {
        in.T.push_back(kShutIn + dt);
    }
    for (double t : in.T) {
        in.P.push_back(LineSourcePressure(t));
    }
    return in;
}

// One drawdown over the whole test from the initial pressure (two measured
// points: the model's curves span the period whatever they are).
TNativeMatchedInputs DrawdownInputs() {
    TNativeMatchedInputs in;
    in.Periods = {{kTestEnd}, {kRate}};
    in.T = {0.0, 1.0};
    in.P = {kPi, kPi - 1};
    in.InitialPressure = kPi;
    return in;
}

TEST(MatchedCurves, GridHasTenPointsADecadePerPeriod) {
    const std::vector<double> one = MatchedCurveGrid({{10.0}, {5.0}});
    // 1e-5 .. 10 h: six decades, 60 points and the end.
    ASSERT_EQ(one.size(), 61u);
    EXPECT_DOUBLE_EQ(one.front(), 1e-5);
    EXPECT_DOUBLE_EQ(one.back(), 10.0);
    EXPECT_NEAR(one[10] / one[0], 10.0, 1e-9);
    const std::vector<double> two = MatchedCurveGrid(Schedule());
    // The second period starts again within a step at or below 1e-5 h after
    // the first one's end, and its steps, counted back from its end, are whole
    // tenths of a decade up to the end itself (48 h is not a whole number of
    // them from 1e-5 h).
    const auto second = std::find_if(two.begin(), two.end(), [](double t) { return t > kShutIn; });
    ASSERT_NE(second, two.end());
    EXPECT_LE(*second - kShutIn, 1e-5 * (1 + 1e-9));
    EXPECT_GT(*second - kShutIn, 1e-5 / std::pow(10.0, 0.1));
    EXPECT_DOUBLE_EQ(two.back(), kTestEnd);
    ASSERT_GT(two.end() - second, 3);
    for (auto it = second + 1; it != two.end(); ++it) {
        EXPECT_NEAR((*it - kShutIn) / (*(it - 1) - kShutIn), std::pow(10.0, 0.1), 1e-9) << *it;
    }
}

TEST(MatchedCurves, HistoryOfDrawdownAndBuildupIsTheLineSourceSuperposition) {
    auto model = LineSourceLike();
    const TMatchedCurveSet set = ComputeNativeMatchedCurves(*model, Well(),
                                                            {.Periods = Schedule(),
                                                             .CurrentPeriod = 2,
                                                             .CoordinateSystem = 1,
                                                             .T = {kShutIn, kShutIn + 1},
                                                             .P = {0, 0},
                                                             .InitialPressure = kPi,
                                                             .Clock = {}});
    EXPECT_NEAR(set.C0t, TimeFactor(), 1e-9 * TimeFactor());
    EXPECT_NEAR(set.C0p, PressureFactor(), 1e-9 * PressureFactor());
    EXPECT_DOUBLE_EQ(set.C0q, 1.0 / kRate);
    // The dimensionless plot's time is tD/CD, as the plot's axis.
    const double cd = model->DimensionlessParams.GetItem(0).Value;
    ASSERT_GT(cd, 0);
    EXPECT_NEAR(set.DimensionlessTimeFactor(), TimeFactor() / cd, 1e-9 * TimeFactor() / cd);
    int compared = 0;
    for (std::size_t i = 0; i < set.HistoryTimes.size(); ++i) {
        const double t = set.HistoryTimes[i];
        const double since = t > kShutIn ? t - kShutIn : t;
        if (since < 0.1) {
            continue; // the finite well differs from a line at tD below 1e4
        }
        const double expected = LineSourcePressure(t);
        EXPECT_NEAR(set.HistoryPressures[i], expected, 1e-4 * (kPi - expected)) << t;
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

// A model matched on a gas buildup's pseudo-time is superposed on that clock:
// its history is drawn back on the test time (at a real time t of the buildup
// the line source at the clock's time), its period's coordinates stay on the
// clock, as the period's plots read the measured points (the curve spans the
// buildup's length in pseudo-time).
TEST(MatchedCurves, AModelMatchedOnAShutInClockIsDrawnOnTheTestTime) {
    TGasTableConditions gas;
    gas.ReferencePressure = 10.0;
    gas.Temperature = 90.0;
    gas.Gamma = 0.65;
    std::vector<double> recordT, recordP;
    for (int i = 0; i <= 80; ++i) {
        recordT.push_back(i);
        recordP.push_back(5.0); // the clock runs at about 0.55 within the shut-in
    }
    const std::vector<std::pair<double, double>> shutIns{{kShutIn, kTestEnd}};
    TNativeMatchedInputs in{.Periods = Schedule(),
                            .CurrentPeriod = 2,
                            .CoordinateSystem = 1,
                            .T = {kShutIn, kShutIn + 1},
                            .P = {0, 0},
                            .InitialPressure = kPi,
                            .Clock = {}};
    in.Clock = TGasShutInClock(gas, recordT, recordP, shutIns);
    const double rate = (in.Clock(kTestEnd) - kShutIn) / (kTestEnd - kShutIn);
    ASSERT_LT(rate, 0.7);
    auto model = LineSourceLike();
    const TMatchedCurveSet set = ComputeNativeMatchedCurves(*model, Well(), in);
    const auto half = [](double tD) { return 0.5 * boost::math::expint(1, 1.0 / (4.0 * tD)); };
    int compared = 0;
    for (std::size_t i = 0; i < set.HistoryTimes.size(); ++i) {
        const double t = set.HistoryTimes[i];
        if (t < kShutIn + 0.2) {
            continue; // the finite well differs from a line at tD below 1e4
        }
        const double tau = in.Clock(t);
        const double expected =
            kPi -
            (half(TimeFactor() * tau) - half(TimeFactor() * (tau - kShutIn))) / PressureFactor();
        EXPECT_NEAR(set.HistoryPressures[i], expected, 1e-4 * (kPi - expected)) << t;
        ++compared;
    }
    EXPECT_GT(compared, 20);
    EXPECT_NEAR(set.HistoryTimes.back(), kTestEnd, 1e-9);
    ASSERT_FALSE(set.ModelX.empty());
    EXPECT_NEAR(set.ModelX.back(), in.Clock(kTestEnd) - kShutIn, 1e-9);
    ASSERT_FALSE(set.DataX.empty());
    EXPECT_NEAR(set.DataX.back(), in.Clock(kShutIn + 1) - kShutIn, 1e-9);
}

// The slug model's curves at the generating values of the reference slug
// solution (tests/data/slug.csv: Ramey and Agarwal's, by mpmath): the history is
// the pressure itself, p0 at the opening rising to the model's pi, on the
// measured points (within the 1 % of the rise that the two skin forms differ
// by); the period's log-log curve is the rise p - p0 the data show.
TEST(MatchedCurves, ASlugTestsHistoryRisesFromTheOpeningPressureToPi) {
    constexpr double p0 = 12.0;
    constexpr double pi = 25.0;
    constexpr double rate = 23.4;
    TWellDataRecord well;
    well.phi() = 0.15;
    well.mu() = 1.0;
    well.Ct() = 1.5e-3;
    well.B() = 1.0;
    well.rw() = 0.1;
    well.h() = 10.0;
    well.q() = rate;
    well[18] = p0;
    auto slug = TModelFactory().CreateModel("BAAAAAAAAA");
    ASSERT_NE(slug, nullptr);
    ASSERT_EQ(slug->Params.Count(), 4);
    slug->Params[0].Value = 0.05;
    slug->Params[1].Value = 2.0;
    slug->Params[2].Value = 0.3;
    slug->Params[3].Value = pi;
    TNativeMatchedInputs in{.Periods = {{4.0}, {rate}},
                            .CurrentPeriod = 1,
                            .T = {0},
                            .P = {p0},
                            .InitialPressure = std::nullopt,
                            .Clock = {}};
    std::vector<double> t, rise;
    for (const auto& row : test::ReadTable("slug.csv")) {
        t.push_back(row.at("t_h"));
        rise.push_back(row.at("dp"));
        in.T.push_back(row.at("t_h"));
        in.P.push_back(p0 + row.at("dp"));
    }
    const TMatchedCurveSet set = ComputeNativeMatchedCurves(*slug, well, in);
    EXPECT_DOUBLE_EQ(set.InitialPressure, pi);
    // The curves at the measured times, by log-linear interpolation on the
    // grid's tenth of a decade (about 0.01 MPa on this rise).
    const auto at = [](const std::vector<double>& x, const std::vector<double>& y, double v) {
        if (!x.empty() && v == x.back())
            return y.back();
        const auto hi = std::upper_bound(x.begin(), x.end(), v);
        if (hi == x.begin() || hi == x.end())
            return std::numeric_limits<double>::quiet_NaN();
        const std::size_t j = static_cast<std::size_t>(hi - x.begin());
        const double f = std::log(v / x[j - 1]) / std::log(x[j] / x[j - 1]);
        return y[j - 1] + f * (y[j] - y[j - 1]);
    };
    ASSERT_FALSE(set.HistoryTimes.empty());
    EXPECT_NEAR(set.HistoryPressures.front(), p0, 0.01 * (pi - p0));
    EXPECT_NEAR(set.HistoryPressures.back(), p0 + rise.back(), 0.01 * (pi - p0));
    for (std::size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE("t " + std::to_string(t[i]) + " h");
        EXPECT_NEAR(at(set.HistoryTimes, set.HistoryPressures, t[i]), p0 + rise[i],
                    0.01 * rise[i] + 0.002 * (pi - p0));
        EXPECT_NEAR(at(set.ModelX, set.ModelDeltaP, t[i]), rise[i],
                    0.01 * rise[i] + 0.002 * (pi - p0));
    }
}

TEST(MatchedCurves, InitialPressureIsEstimatedFromThePeriodsFirstPoint) {
    auto model = LineSourceLike();
    TNativeMatchedInputs in = BuildupInputs(1);
    const TMatchedCurveSet set = ComputeNativeMatchedCurves(*model, Well(), in);
    EXPECT_NEAR(set.InitialPressure, kPi, 1e-3);
    // The model's buildup curve lies on the measured one.
    ASSERT_EQ(set.DataX.size(), in.T.size() - 1);
    for (std::size_t i = 0; i < set.DataX.size(); i += 7) {
        const double t = kShutIn + set.DataX[i];
        const double dp = std::abs(LineSourcePressure(t) - LineSourcePressure(kShutIn));
        EXPECT_NEAR(set.DataDeltaP[i], dp, 1e-12);
    }
}

TEST(MatchedCurves, MultiRateSystemsEqualHornerAndEquivalentTimeAfterOneDrawdown) {
    std::vector<double> dt, dp;
    for (double x = 0.01; x < 48; x *= 1.3) {
        dt.push_back(x);
        dp.push_back(std::log(1 + x));
    }
    const TFlowPeriods periods = Schedule();
    const TCoordinateCurve horner = PeriodCoordinates(dt, dp, periods, 2, 2);
    const TCoordinateCurve agarwal = PeriodCoordinates(dt, dp, periods, 2, 3);
    const TCoordinateCurve four = PeriodCoordinates(dt, dp, periods, 2, 4);
    const TCoordinateCurve five = PeriodCoordinates(dt, dp, periods, 2, 5);
    ASSERT_EQ(horner.X.size(), dt.size());
    ASSERT_EQ(four.X.size(), dt.size());
    ASSERT_EQ(five.X.size(), dt.size());
    for (std::size_t i = 0; i < dt.size(); ++i) {
        EXPECT_NEAR(horner.X[i], dt[i] / (kShutIn + dt[i]), 1e-14);
        EXPECT_NEAR(agarwal.X[i], kShutIn * dt[i] / (kShutIn + dt[i]), 1e-12);
        EXPECT_NEAR(four.X[i], horner.X[i], 1e-12 * horner.X[i]);
        EXPECT_NEAR(five.X[i], agarwal.X[i], 1e-12 * agarwal.X[i]);
        EXPECT_NEAR(five.Derivative[i], agarwal.Derivative[i],
                    1e-9 * std::abs(agarwal.Derivative[i]));
    }
    // On the flowing period the shut-in systems draw no data.
    for (int system : {2, 3, 4}) {
        EXPECT_TRUE(PeriodCoordinates(dt, dp, periods, 1, system).X.empty()) << system;
    }
}

TEST(MatchedCurves, RadialFlowDerivativeLevelsAndEarlyTimeConstants) {
    // A drawdown with storage and skin: over the last decade the model's
    // pressure change grows by 0.5 ln(t2/t1) dimensionless, the level drawn.
    auto model = LineSourceLike(0.01, 2.0);
    const TNativeMatchedInputs in = DrawdownInputs();
    const TMatchedCurveSet set = ComputeNativeMatchedCurves(*model, Well(), in);
    const std::size_t n = set.ModelX.size();
    ASSERT_GT(n, 50u);
    const double slope = (set.ModelDeltaP[n - 1] - set.ModelDeltaP[n - 11]) /
                         std::log(set.ModelX[n - 1] / set.ModelX[n - 11]);
    EXPECT_NEAR(slope * set.C0p, 0.5, 0.005);
    EXPECT_NEAR(slope, set.RadialLevel, 0.01 * set.RadialLevel);
    EXPECT_DOUBLE_EQ(set.DimensionlessRadialLevel, 0.5);
    EXPECT_DOUBLE_EQ(set.RadialLevel, 0.5 * 0.001842 * kRate / (kK * 10.0));
    EXPECT_DOUBLE_EQ(RadialFlowLevel(0, Well(), false), 0.5);
    // The line source by hand, in SI units: the derivative's radial level is
    // q mu B / (4 pi k h) with q in m3/s, mu in Pa s, k in m2 (the program holds
    // k in um2 on both roads: the Python requests convert to the modules' mD and
    // back), in Pa; within the 0.001842's four digits.
    for (const bool python : {false, true}) {
        const TWellDataRecord w = Well();
        const double k = 0.05; // um2
        const double hand = (std::abs(w.q()) / 86400) * (w.mu() * 1e-3) * w.B() /
                            (4 * std::acos(-1.0) * (k * 1e-12) * w.h()) / 1e6;
        EXPECT_NEAR(RadialFlowLevel(k, w, python), hand, 1e-4 * hand) << python;
    }
    // A first fit parameter of 0 draws nothing.
    model->Params[0].Value = 0;
    EXPECT_THROW(ComputeNativeMatchedCurves(*model, Well(), in), std::runtime_error);

    EXPECT_DOUBLE_EQ(kEarlyTimeConstant, 16.0 / (9.0 * M_PI));
    EXPECT_DOUBLE_EQ(kEarlyTimeConstantThird, 16.0 / (9.0 * 3.1415926));
    EXPECT_DOUBLE_EQ(EarlyTimeValue(2.0, 4.0, 1.0), 2.0);
    EXPECT_TRUE(std::isnan(EarlyTimeValue(1.0, 1.0, 1.0)));
}

// The model's auxiliary curves of a drawdown on the line source, against its
// closed form: dp = 1/2 E1(a / t) / PF with a = 1 / (4 TF), so
// d(dp)/dt = exp(-a / t) / (2 PF t) (PPD), and the log-log slope of that
// derivative, |d |lg d(dp)/dt| / d lg t|, is 1 - a / t (SLPD). The window
// derivative on the grid's ten points a decade (ratio r = 10^0.1) takes 1/t as
// 2 ln r / (t (r - 1/r)), 0.88 % low: the PPD within 1.5 %, the SLPD (a
// difference of logarithms) within 0.003.
TEST(MatchedCurves, TheModelsPpdAndSlpdFollowTheLineSource) {
    auto model = LineSourceLike();
    const TNativeMatchedInputs in = DrawdownInputs();
    const TMatchedCurveSet set = ComputeNativeMatchedCurves(*model, Well(), in);
    ASSERT_EQ(set.ModelPpdX.size(), set.ModelX.size());
    ASSERT_EQ(set.ModelPpdY.size(), set.ModelX.size());
    ASSERT_EQ(set.ModelSlpdY.size(), set.ModelX.size());
    const double a = 1.0 / (4.0 * TimeFactor());
    int compared = 0, slopes = 0;
    for (std::size_t i = 1; i + 1 < set.ModelX.size(); ++i) {
        const double t = set.ModelPpdX[i];
        if (t < 0.01) {
            continue; // the finite well differs from a line at tD below 1e4
        }
        const double ppd = std::exp(-a / t) / (2 * PressureFactor() * t);
        EXPECT_NEAR(set.ModelPpdY[i], ppd, 0.015 * ppd) << t;
        ++compared;
        // |lg| of the derivative has a kink where it is 1; the slope is taken
        // away from it (the window spans a few neighbours).
        if (ppd < 0.5) {
            EXPECT_NEAR(set.ModelSlpdY[i], 1 - a / t, 0.003) << t;
            ++slopes;
        }
    }
    EXPECT_GT(compared, 30);
    EXPECT_GT(slopes, 20);
}

TEST(MatchedCurves, AFailingModelIsReportedNotDrawn) {
    auto model = LineSourceLike();
    TWellDataRecord well = Well();
    well.q() = 0; // no rate normaliser
    EXPECT_THROW(ComputeNativeMatchedCurves(*model, well, BuildupInputs(1)), std::runtime_error);
}

// A model without a value at the curve's first times says why, though the
// later times of the run had values (their evaluations cleared the status):
// the heat-loss interference well at a fitted skin so negative that its early
// impedance is not above 0. Before, the box said only "no value at 0.000010 h".
TEST(MatchedCurves, AModelWithoutAnEarlyValueSaysWhy) {
    auto model = TModelFactory().CreateModel("AAADAAYAAA");
    ASSERT_NE(model, nullptr);
    for (const auto& [code, value] :
         {std::pair{"18.13", 144938.0}, std::pair{"17.1", 15.16}, std::pair{"17.2", -9.642},
          std::pair{"18.4", 0.1001}, std::pair{"34.1", 13232.0}, std::pair{"44.9", 1.023}}) {
        ASSERT_NE(model->Params.FindByCode(code), nullptr) << code;
        model->Params.FindByCode(code)->Value = value;
    }
    try {
        ComputeNativeMatchedCurves(*model, Well(), DrawdownInputs());
        ADD_FAILURE() << "a curve was drawn";
    } catch (const std::runtime_error& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("the skin S so negative"), std::string::npos) << what;
        EXPECT_EQ(what.find("no value at"), std::string::npos) << what;
    }
}

TEST(MatchedCurves, ReportValueGoesUnderASanitisedKey) {
    test::TTempDir dir;
    test::TScopedEnv home("TAVIX_HOME", dir.Path().string());
    ResetFolders();
    const std::string well = "W=1[x]\n[Additional]\r;y";
    const std::filesystem::path file =
        WriteMatchedValueForReport("english", well, "AAAAAAAAAA", 1234.5);
    ASSERT_FALSE(file.empty());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // One section and one key line: nothing of the name opens a section or a key.
    EXPECT_EQ(text.str(), "[MNFX]\nW_1_x___Additional___yMNFX_Value0=1234.5\n") << text.str();
    EXPECT_DOUBLE_EQ(TIniFile(file).ReadFloat("MNFX", "W_1_x___Additional___yMNFX_Value0", 0),
                     1234.5);
    // The slug test writes nothing.
    EXPECT_TRUE(WriteMatchedValueForReport("english", "S", "BAAAAAAAAA", 1).empty());
    EXPECT_FALSE(TIniFile(file).ValueExists("MNFX", "SMNFX_Value0"));
    ResetFolders();
}

} // namespace
} // namespace tavix

// The drawdown view belongs to the codes whose 8th and 9th letters are "KA" or
// "JA", whatever the others are; a shorter code or another pair has none.
TEST(MatchedCurves, TheDrawdownViewsKindIsTheCodesEighthAndNinthLetters) {
    const struct {
        const char* Code;
        const char* Kind;
    } cases[] = {{"AAAAAAAKAA", "KA"}, {"AAAAAAAJAA", "JA"}, {"AAAABABJAA", "JA"},
                 {"A0AAAAVKAA", "KA"}, {"AAAAAAAKBA", ""},   {"AAAAAAAKB", ""},
                 {"AAAAAAAAAA", ""},   {"AAAAAAAK", ""},     {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(tavix::DrawdownViewKind(c.Code), c.Kind) << c.Code;
}
