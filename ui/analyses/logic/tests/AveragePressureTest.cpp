// The average-pressure and reserves methods against the physics they stand on:
// buildups of a well at the centre of a closed circle (the textbook eigenfunction
// series, written here) and of an infinite reservoir (the line source), and the
// published forms of the settled formulas evaluated in the test.

#include "tavix/analyses/AveragePressure.h"
#include "tavix/analyses/Reserves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tavix {
namespace {

// The n-th positive zero of J1 by Newton's method from McMahon's expansion.
double J1Zero(int n) {
    const double beta = (n + 0.25) * std::numbers::pi;
    double x = beta - 3 / (8 * beta);
    for (int i = 0; i < 50; ++i) {
        // d/dx J1 = J0 - J1 / x
        const double j1 = std::cyl_bessel_j(1.0, x);
        const double step = j1 / (std::cyl_bessel_j(0.0, x) - j1 / x);
        x -= step;
        if (std::fabs(step) < 1e-15 * x)
            break;
    }
    return x;
}

// Dimensionless pressure at the well (rD = 1) of a line source at the centre of a
// closed circle of radius reD (constant rate from tD = 0):
//   pD = 2 tD/reD^2 + 1/(2 reD^2) + ln reD - 3/4
//        - 2 sum exp(-an^2 tD/reD^2) J0(an/reD) / (an^2 J0(an)^2),  J1(an) = 0;
// before the boundary is felt (tD/reD^2 < 0.01, where the two differ by
// E1(25) ~ 1e-12) the infinite line source E1(1/(4 tD))/2.
double LineSourcePD(double tD) {
    return -0.5 * std::expint(-1 / (4 * tD));
}
double ClosedCirclePDSeries(double tD, double reD) {
    static std::vector<double> zeros;
    if (zeros.empty())
        for (int n = 1; n <= 400; ++n)
            zeros.push_back(J1Zero(n));
    const double tau = tD / (reD * reD);
    double sum = 0;
    for (double a : zeros) {
        const double e = std::exp(-a * a * tau);
        if (e < 1e-18)
            break;
        const double j0 = std::cyl_bessel_j(0.0, a);
        sum += e * std::cyl_bessel_j(0.0, a / reD) / (a * a * j0 * j0);
    }
    return 2 * tau + 0.5 / (reD * reD) + std::log(reD) - 0.75 - 2 * sum;
}
double ClosedCirclePD(double tD, double reD) {
    return tD / (reD * reD) < 0.01 ? LineSourcePD(tD) : ClosedCirclePDSeries(tD, reD);
}

// The well and reservoir of the synthetic tests (internal units).
struct TReservoir {
    double k = 0.05, h = 10, phi = 0.2, mu = 1, ct = 1e-3, B = 1.2, q = 50, rw = 0.1, re = 300;
    double pi = 30;
    double TimeFactor() const { return 3.6 * k / (phi * mu * ct * rw * rw); } // tD per h
    // MPa per pD: q B mu / (2 pi k h) in the internal units, 1/(172.8 pi) = 0.001842.
    double PressureFactor() const { return q * B * mu / (172.8 * std::numbers::pi * k * h); }
    double Area() const { return std::numbers::pi * re * re; }
    double PoreVolume() const { return Area() * h * phi; }
    double ReD() const { return re / rw; }
};

// A buildup after producing tp hours: elapsed times and shut-in pressures from 1.
struct TBuildup {
    TaryDouble dt{0.0}, p{0.0};
};
template <class PD>
TBuildup MakeBuildup(const TReservoir& r, double tp, const std::vector<double>& times, PD pD) {
    TBuildup b;
    const double c = r.TimeFactor();
    for (double t : times) {
        b.dt.push_back(t);
        b.p.push_back(r.pi - r.PressureFactor() * (pD(c * (tp + t)) - pD(c * t)));
    }
    return b;
}

std::vector<double> LogTimes(double from, double to, int count) {
    std::vector<double> t;
    for (int i = 0; i < count; ++i)
        t.push_back(from * std::pow(to / from, double(i) / (count - 1)));
    return t;
}

// The record points (from 1) whose time lies in [from, to].
std::pair<int, int> Band(const TaryDouble& dt, double from, double to) {
    int first = 0, last = 0;
    for (size_t i = 1; i < dt.size(); ++i)
        if (dt[i] >= from && dt[i] <= to) {
            if (!first)
                first = int(i);
            last = int(i);
        }
    return {first, last};
}

TEST(ClosedCircleOracle, SeriesMeetsTheLineSourceAndMaterialBalance) {
    const TReservoir r;
    // Where the series takes over from the line source the two agree ...
    const double tD = 0.01 * r.ReD() * r.ReD();
    EXPECT_NEAR(ClosedCirclePDSeries(tD, r.ReD()), LineSourcePD(tD), 1e-9);
    // ... and late in the drawdown the pressure falls at the material-balance rate.
    const double t1 = 3e6 / 90000 * 10, t2 = t1 + 1; // h
    const double c = r.TimeFactor();
    const double rate =
        r.PressureFactor() * (ClosedCirclePD(c * t2, r.ReD()) - ClosedCirclePD(c * t1, r.ReD()));
    EXPECT_NEAR(rate, r.q * r.B / (24 * r.ct * r.PoreVolume()), 1e-9);
}

// The average pressure of a closed-circle buildup after a drawdown of tp hours,
// by material balance, and by the methods.
class ClosedCircleBuildup : public ::testing::Test {
protected:
    TReservoir R;
    double Tp = 500; // h: the drawdown reached pseudo-steady flow (tDA = 1.6)
    TBuildup Data = MakeBuildup(R, Tp, LogTimes(0.001, 100, 241),
                                [this](double tD) { return ClosedCirclePD(tD, R.ReD()); });
    double MaterialBalance() const { return R.pi - R.q * R.B * Tp / (24 * R.ct * R.PoreVolume()); }
    TSemilogInputs Inputs(int first, int last) const {
        TSemilogInputs in;
        EXPECT_TRUE(FitSemilogLine(Data.dt, Data.p, first, last, in.Slope, in.Intercept));
        in.Permeability = R.k;
        in.Porosity = R.phi;
        in.Viscosity = R.mu;
        in.Compressibility = R.ct;
        in.Area = R.Area();
        in.Thickness = R.h;
        in.Rate = R.q;
        in.ShapeFactor = 31.62;
        in.EndTime = Data.dt[size_t(last)];
        return in;
    }
};

TEST_F(ClosedCircleBuildup, DietzTypeMethodGivesTheMaterialBalancePressure) {
    // The semi-log line of the radial flow, well before the boundary is felt.
    const auto [first, last] = Band(Data.dt, 0.005, 0.1);
    const TSemilogInputs in = Inputs(first, last);
    EXPECT_NEAR(in.Slope, std::log(10.0) / 2 * R.PressureFactor(), 2e-3 * in.Slope);
    const double exact = MaterialBalance();
    for (auto method :
         {TAveragePressureMethod::ConstantVolumeElastic, TAveragePressureMethod::SinglePoint}) {
        const double dietz = SemilogAveragePressure(method, in);
        EXPECT_NEAR(dietz, exact, 1e-3 * exact);
        // Closer still than the 0.1 % asked: a tenth of a percent of the drop.
        EXPECT_NEAR(dietz, exact, 1e-3 * (R.pi - exact));
    }
}

TEST_F(ClosedCircleBuildup, ModifiedMuskatGivesTheMaterialBalancePressure) {
    // The late buildup, where the first eigenmode is left.
    const auto [first, last] = Band(Data.dt, 15, 40);
    const double muskat = MuskatAveragePressure(Data.dt, Data.p, first, last);
    EXPECT_NEAR(muskat, MaterialBalance(), 1e-2 * MaterialBalance());
    EXPECT_NEAR(muskat, MaterialBalance(), 1e-3 * (R.pi - MaterialBalance()));
    // Too few points: no value.
    EXPECT_TRUE(std::isnan(MuskatAveragePressure(Data.dt, Data.p, first, first + 1)));
}

TEST_F(ClosedCircleBuildup, PoreVolumeFromTheBuildup) {
    const auto [first, last] = Band(Data.dt, 15, 40);
    TReservesInputs in{R.q, R.B, R.ct, R.phi, R.h, 0.7, 0};
    const TReserves res = BuildupReserves(Data.dt, Data.p, MaterialBalance(), first, last, in);
    ASSERT_TRUE(res.Fitted) << res.Problem;
    EXPECT_NEAR(res.PoreVolume, R.PoreVolume(), 1e-2 * R.PoreVolume());
    EXPECT_NEAR(res.Area, R.Area(), 1e-2 * R.Area());
    EXPECT_NEAR(res.Reserve, 0.7 * res.PoreVolume, 1e-9 * res.PoreVolume);
    // A static pressure not above the band's pressures has no logarithm.
    EXPECT_EQ(BuildupReserves(Data.dt, Data.p, Data.p[size_t(last)], first, last, in).Problem,
              "message4477");
    // No compressibility: no volume, never 0 or an infinity.
    in.Compressibility = 0;
    const TReserves none = BuildupReserves(Data.dt, Data.p, MaterialBalance(), first, last, in);
    EXPECT_TRUE(std::isnan(none.PoreVolume) && std::isnan(none.Area) && std::isnan(none.Reserve));
    EXPECT_EQ(none.Problem, "message4473");
}

TEST(ClosedCircleDrawdown, PoreVolumeFromThePseudoSteadyDerivative) {
    const TReservoir r;
    const double c = r.TimeFactor();
    TaryDouble dpdt{0.0};
    for (double t : LogTimes(1, 400, 120)) {
        const double d = 1e-3 * t;
        dpdt.push_back(
            r.PressureFactor() *
            (ClosedCirclePD(c * (t + d), r.ReD()) - ClosedCirclePD(c * (t - d), r.ReD())) /
            (2 * d));
    }
    const std::vector<double> t = LogTimes(1, 400, 120);
    TaryDouble times{0.0};
    times.insert(times.end(), t.begin(), t.end());
    const auto [first, last] = Band(times, 150, 400);
    const TReserves res = DrawdownReserves(dpdt, first, last, {r.q, r.B, r.ct, r.phi, r.h, 0.6, 2});
    ASSERT_TRUE(res.Fitted);
    EXPECT_NEAR(res.PoreVolume, r.PoreVolume(), 1e-2 * r.PoreVolume());
    EXPECT_NEAR(res.Area, r.Area(), 1e-2 * r.Area());
    EXPECT_NEAR(res.Reserve, 0.6 * res.PoreVolume, 1e-9 * res.PoreVolume);
    // Coal-bed gas (kind 6) has no saturation rule: no reserve.
    EXPECT_TRUE(std::isnan(
        DrawdownReserves(dpdt, first, last, {r.q, r.B, r.ct, r.phi, r.h, 0.6, 6}).Reserve));
    EXPECT_EQ(DrawdownReserves(dpdt, first, first, {r.q, r.B, r.ct, r.phi, r.h, 0.6, 2}).Problem,
              "message4471");
}

TEST(InfiniteBuildup, KuchukRadialAndHassanKabirInterceptsTendToTheInitialPressure) {
    const TReservoir r;
    const double tp = 1;
    const TBuildup data = MakeBuildup(r, tp, LogTimes(0.01, 1000, 161), LineSourcePD);
    const auto [first, last] = Band(data.dt, 100, 1000); // dt >> tp
    const int n = int(data.dt.size()) - 1;
    for (int tag : {PressureMethodKuchukRadial, PressureMethodHassanKabir}) {
        const TCartesianPoints points = BuildMethodPoints(tag, data.dt, data.p, n, 0.1, 0);
        const TCartesianFit fit = FitCartesianRange(points, first, last);
        ASSERT_TRUE(fit.Fitted) << tag;
        EXPECT_TRUE(fit.Problem.empty()) << tag;
        EXPECT_NEAR(fit.Extrapolated, r.pi, 1e-4 * (r.pi - data.p[1])) << tag;
        EXPECT_DOUBLE_EQ(fit.EndPressure, data.p[size_t(n)]);
    }
    // A line that rises towards larger X is not a buildup's: no extrapolated
    // pressure.
    TCartesianPoints rising =
        BuildMethodPoints(PressureMethodKuchukRadial, data.dt, data.p, n, 0, 0);
    for (double& x : rising.X)
        x = -x;
    const TCartesianFit wrong = FitCartesianRange(rising, first, last);
    EXPECT_TRUE(std::isnan(wrong.Extrapolated));
    EXPECT_EQ(wrong.Problem, "message4472");
    EXPECT_EQ(FitCartesianRange(rising, first, first).Problem, "message4471");
}

// Each settled formula and mended constant against its published form, evaluated
// here from its definition.
TEST(SemilogMethods, SettledFormsAgainstTheirPublishedDefinitions) {
    TSemilogInputs in;
    in.Slope = 0.8;
    in.Intercept = 25;
    in.Permeability = 0.03;
    in.Porosity = 0.15;
    in.Viscosity = 2;
    in.Compressibility = 2e-3;
    in.Area = 4e5;
    in.Thickness = 12;
    in.Rate = 40;
    in.ShapeFactor = 21.8369;
    in.RecoveryRate = 0.05;
    in.EndTime = 30;
    const double m = in.Slope, b = in.Intercept, k = in.Permeability;
    const double g = in.Porosity * in.Viscosity * in.Compressibility * in.Area;
    // The time (h) at which tDA = 3.6 k dt / G reaches 1/CA.
    const double dietzTime = g / (3.6 * k * in.ShapeFactor);
    // The time at which the semi-log line rises Rmdp MPa a day:
    // m / (ln 10 dt) = Rmdp / 24.
    const double recoveryTime = 24 * m / (std::log(10.0) * in.RecoveryRate);
    // The slope's permeability, 0.002121 q B mu / (k h) with B = 1, enters Song I
    // through |m| h / q.
    const double song = std::fabs(m) * in.Area * in.Thickness / in.Rate;
    using M = TAveragePressureMethod;
    const struct {
        M Method;
        double Expected;
    } cases[] = {
        {M::ConstantVolumeElastic, m * std::log10(dietzTime) + b},
        {M::SinglePoint, m * std::log10(dietzTime) + b},
        {M::RecoveryVelocity, m * std::log10(recoveryTime) + b},
        {M::SongI, m * std::log10(16.67 * 7.3113924e-5 * song) + b},
        {M::SongIWater, m * std::log10(16.67 * 3.2733012e-4 * song) + b},
        {M::KeI, m * std::log10(50 / 10.0) + b},
        {M::KeIWater, m * std::log10(0.0393 * g / k) + b},
        {M::ConstantVolumeWater, m * std::log10(0.0145 * g / k) + b},
        {M::ExtrapolatedTimeWater, m * std::log10(1.1245 * g / (k * in.ShapeFactor)) + b},
        {M::ExtrapolatedTimeElastic, m * std::log10(0.28112 * g / (k * in.ShapeFactor)) + b},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SemilogAveragePressure(c.Method, in), c.Expected, 1e-12) << int(c.Method);
    // The mended constants themselves.
    EXPECT_NEAR(RecoveryVelocityConstant, 24 / std::log(10.0), 1e-15);
    const double a1 = J1Zero(1), j0 = std::cyl_bessel_j(0.0, a1);
    EXPECT_NEAR(BuildupReserveConstant,
                3.6 * 0.001842 * 2 * std::numbers::pi / (j0 * j0 * std::log(10.0)), 1e-5);
    // For the circle (CA = 31.62) the general Dietz form is the fixed 0.0088.
    in.ShapeFactor = 31.62;
    EXPECT_NEAR(SemilogAveragePressure(M::ConstantVolumeElastic, in),
                m * std::log10(0.0088 * g / k) + b, m * std::log10(0.0088 / 0.0087848) + 1e-12);
}

TEST(SemilogMethods, RecoveryVelocityEdgeCaseAndMissingInputs) {
    TSemilogInputs in;
    in.Slope = -2;
    in.Intercept = 20;
    in.RecoveryRate = 0.01;
    // |m| 24 / (ln 10 Rmdp) = 2084.6 (2028.4 with the earlier 10.142).
    const double expected = -2 * std::log10(2 * 24 / (std::log(10.0) * 0.01)) + 20;
    EXPECT_NEAR(SemilogAveragePressure(TAveragePressureMethod::RecoveryVelocity, in), expected,
                1e-12);
    EXPECT_NEAR(expected, -2 * std::log10(2084.6135) + 20, 1e-6);
    // A recovery rate of 0 is taken as 0.01.
    in.RecoveryRate = 0;
    EXPECT_NEAR(SemilogAveragePressure(TAveragePressureMethod::RecoveryVelocity, in), expected,
                1e-12);
    // Without k, phi, Ct, A or CA the methods that read them give no value.
    for (auto method :
         {TAveragePressureMethod::ConstantVolumeWater,
          TAveragePressureMethod::ConstantVolumeElastic, TAveragePressureMethod::SinglePoint,
          TAveragePressureMethod::KeIWater, TAveragePressureMethod::SongI})
        EXPECT_TRUE(std::isnan(SemilogAveragePressure(method, in))) << int(method);
}

TEST(SemilogMethods, SlotsByFluid) {
    TSemilogInputs in;
    in.Slope = 1;
    in.Intercept = 20;
    const auto codes = [](const std::vector<TSemilogSlot>& slots) {
        std::vector<std::string> c;
        for (const auto& s : slots)
            c.push_back(s.Code);
        return c;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(codes(SemilogSlots(true, in, 21)),
              (V{"17.15", "17.14", "37.12", "37.13", "37.14", "37.15", "37.16", "37.17", "17.11"}));
    EXPECT_EQ(codes(SemilogSlots(false, in, 21)),
              (V{"17.15", "17.14", "37.12", "37.18", "37.13", "37.14", "37.15", "37.19", "37.16",
                 "37.17", "17.11"}));
    // The water well's Ke I reads the 0.0393 time, the other wells' lg 50 - m.
    EXPECT_TRUE(std::isnan(SemilogSlots(true, in, 21)[7].Value));
    EXPECT_DOUBLE_EQ(SemilogSlots(false, in, 21)[9].Value, std::log10(50.0) + 20 - 1);
    EXPECT_EQ(SemilogNodeNames(true, "english").size(), 9u);
    EXPECT_EQ(SemilogNodeNames(false, "chinese")[9], "松1法 ");
}

TEST(CartesianMethods, PointsOfEachMethod) {
    const TaryDouble dt{0, 0.5, 1, 4}, p{0, 20, 20, 21};
    const auto hu = BuildMethodPoints(PressureMethodHu, dt, p, 3, 0, 0);
    // Each point's own change from the first pressure over its own time: no
    // change is replaced by an invented one.
    EXPECT_DOUBLE_EQ(hu.X[1], 0);
    EXPECT_DOUBLE_EQ(hu.X[2], 0);
    EXPECT_DOUBLE_EQ(hu.X[3], 1.0 / 4);
    // At Δt = 0 the point has no abscissa.
    EXPECT_TRUE(
        std::isnan(BuildMethodPoints(PressureMethodHu, TaryDouble{0, 0, 1, 4}, p, 3, 0, 0).X[1]));
    EXPECT_DOUBLE_EQ(BuildMethodPoints(PressureMethodHassanKabir, dt, p, 3, 0.1, 0).X[3], 1 / 4.1);
    EXPECT_DOUBLE_EQ(BuildMethodPoints(PressureMethodKuchukLinear, dt, p, 3, 0, 0).X[3], 0.5);
    const auto muskat = BuildMethodPoints(PressureMethodMuskat, dt, p, 3, 0, 25);
    EXPECT_DOUBLE_EQ(muskat.X[3], 4);
    EXPECT_DOUBLE_EQ(muskat.Y[3], std::log10(4.0));
    // Pavg at a pressure: no logarithm, the point is left out (NaN).
    EXPECT_TRUE(std::isnan(BuildMethodPoints(PressureMethodMuskat, dt, p, 3, 0, 21).Y[3]));
    // A zero elapsed time has no 1/dt.
    EXPECT_TRUE(std::isnan(
        BuildMethodPoints(PressureMethodKuchukRadial, TaryDouble{0, 0, 1, 4}, p, 3, 0, 0).X[1]));
    const struct {
        int Tag, Id;
    } ids[] = {{101, 82}, {102, 83}, {103, 84}, {104, 85}, {105, 86}, {106, 81}, {107, 0}};
    for (const auto& c : ids)
        EXPECT_EQ(PressureAnalysisMethodId(c.Tag), c.Id);
}

TEST(PressureBar, MuskatSliderAndKeys) {
    const double pmax = 31.27;
    EXPECT_DOUBLE_EQ(MuskatPavgAtPosition(0, pmax), pmax);
    EXPECT_DOUBLE_EQ(MuskatPavgAtPosition(5000, pmax), pmax + 500);
    EXPECT_EQ(MuskatSliderPosition(30, pmax), 0);      // below Pmax: raised to it
    EXPECT_EQ(MuskatSliderPosition(9999, pmax), 5000); // beyond the slider: its end
    EXPECT_EQ(MuskatSliderPosition(10.25, 10), 2);     // 2.5 to the even 2
    EXPECT_EQ(MuskatSliderPosition(10.35, 10), 4);     // 3.5 to the even 4
    for (char32_t c : {U'0', U'9', U'.', U'\b'})
        EXPECT_TRUE(IsPavgKey(c));
    for (char32_t c : {U'-', U'e', U'a', U' '})
        EXPECT_FALSE(IsPavgKey(c));
}

TEST(PressureBar, PeriodPressuresByNearestTime) {
    const TaryDouble history{0, 1, 2, 3, 4, 5}, pressures{0, 10, 11, 12, 13, 14};
    // 2.5 has no sample; the later times are still found. 3.0000004 is 3 within
    // the tolerance.
    const TaryDouble period{0, 2, 2.5, 3.0000004, 5};
    const TaryDouble p = PeriodPressuresFromHistory(period, 4, history, pressures, 5);
    EXPECT_DOUBLE_EQ(p[1], 11);
    EXPECT_TRUE(std::isnan(p[2]));
    EXPECT_DOUBLE_EQ(p[3], 12);
    EXPECT_DOUBLE_EQ(p[4], 14);
}

TEST(MaterialBalance, VolumesAndChecks) {
    const TReservesInputs oil{20, 1.1, 1e-3, 0.12, 8, 0.65, 0};
    const TMaterialBalance r = MaterialBalanceReserves(150, 0.1, 240, oil);
    ASSERT_TRUE(r.Computed);
    // The circle of 150 m, 8 m thick, by mpmath: pi re^2, pi re^2 phi h, and
    // the 220 reservoir m3 of 240 h at 20 m3/d (B 1.1) over the ring's volume.
    EXPECT_NEAR(r.FracturePorosity, 3.89045589356006e-4, 1e-17);
    EXPECT_NEAR(r.Area, 70685.8347057703, 1e-9);
    EXPECT_NEAR(r.PoreVolume, 67858.4013175395, 1e-9);
    EXPECT_NEAR(r.Reserve, 0.65 * r.PoreVolume, 1e-9);
    const struct {
        double Re;
        const char* Problem;
    } bad[] = {{0, "message4478"}, {0.1, "message4479"}, {0.05, "message4479"}};
    for (const auto& c : bad) {
        const TMaterialBalance b = MaterialBalanceReserves(c.Re, 0.1, 240, oil);
        EXPECT_FALSE(b.Computed);
        EXPECT_EQ(b.Problem, c.Problem);
    }
    // Which wells must give Pf and a saturation first: oil-type So, gas-type Sg.
    const struct {
        int Kind;
        double Pf, So, Sg;
        bool Asks;
    } gates[] = {{0, 30, 0.7, 0, false}, {0, 30, 0, 0.3, true},  {4, 0, 0.7, 0, true},
                 {2, 30, 0.7, 0, true},  {3, 30, 0, 0.6, false}, {6, 0, 0, 0, false},
                 {9, 0, 0, 0, false}};
    for (const auto& g : gates)
        EXPECT_EQ(NeedsReserveParameters(g.Kind, g.Pf, g.So, g.Sg), g.Asks) << g.Kind;
    // Gas-type wells use Sg, kinds 6 to 9 have no reserve.
    EXPECT_EQ(ReserveSaturationKind(3), 1);
    EXPECT_EQ(ReserveSaturationKind(4), 0);
    EXPECT_TRUE(std::isnan(
        MaterialBalanceReserves(150, 0.1, 240, {20, 1.1, 1e-3, 0.12, 8, 0.65, 7}).Reserve));
}

} // namespace
} // namespace tavix
