// The vertical eigen-series of the partially penetrating well: against the
// independent real-time source-function solution (tools/oracles/partial.py) at
// fixed real s and in real time, its limits (the fully penetrating well, spherical
// flow), the late pseudo-skin against the converged oracle, the published formula
// and the fixed term count it replaces, and its refusals.

#include "tavix/families/common/VerticalSeries.h"
#include "TestSupport.h"
#include "tavix/core/ExpIntegral.h"
#include "tavix/model/LaplaceInversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

using namespace tavix::families;

namespace {

constexpr double Pi = 3.14159265358979323846;

TFace FaceOf(const std::string& text) {
    return text == "P" ? TFace::ConstantPressure : TFace::NoFlow;
}

TOpenInterval IntervalOf(const test::TRow& row) {
    return {.HD = row.Number("hd"),
            .Z1D = row.Number("z1"),
            .Z2D = row.Number("z2"),
            .Top = FaceOf(row.Text("top")),
            .Bottom = FaceOf(row.Text("bottom"))};
}

double LineSeries(double s, const TOpenInterval& interval) {
    const auto k0 = [](double x) { return LineSourceK0(x); };
    const TVerticalSeriesValue value = VerticalSeries(s, interval, k0);
    EXPECT_TRUE(value.Sum.HasValue()) << KernelStatusText(value.Sum);
    return value.Sum.Value;
}

// pD(tD) of the line-source series without storage and skin (Stehfest, 12 terms).
double RealTime(double td, const TOpenInterval& interval) {
    return tavix::StehfestSum([&](double s) { return LineSeries(s, interval) / s; }, td, 12);
}

// The term count of a fixed sum that depends on b alone, as older kernels took it.
int FixedCount(double b) {
    return static_cast<int>(std::floor(249.7 * b * b - 72.28 * b * b * b - 239.0 * b + 80.74)) + 1;
}

double FixedPseudoSkin(const TOpenInterval& iv) {
    const double b = iv.Penetration();
    double sum = 0.0;
    for (int n = 1; n <= FixedCount(b); ++n) {
        const double lambda = n * Pi / iv.HD;
        const double d = std::sin(lambda * iv.Z2D) - std::sin(lambda * iv.Z1D);
        sum += d * d / (n * n) * LineSourceK0(lambda);
    }
    return 2.0 / (b * Pi * b * Pi) * sum;
}

TEST(VerticalSeries, LaplaceValuesAgainstTheSourceFunctionSolution) {
    const auto table = test::ReadTable("vertical_series.csv");
    ASSERT_GE(table.Rows.size(), 30u);
    for (const auto& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        const double expected = row.Number("value");
        EXPECT_NEAR(LineSeries(row.Number("s"), IntervalOf(row)), expected, 1e-9 * expected);
    }
}

// The finite-radius source (and its image in a line), whose rest the series sums
// from one interpolant of its far terms: against the plain sum of millions of
// terms (tools/oracles/partial.py), the faces' four kinds, a thick layer, an
// interval next to a face (a harmonic too slow for the Euler transform).
TEST(VerticalSeries, FiniteRadiusSourceAgainstThePlainSum) {
    const auto table = test::ReadTable("cylinder_series.csv");
    ASSERT_GE(table.Rows.size(), 30u);
    for (const auto& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        const double twice = 2.0 * row.Number("ld");
        const auto radial = [twice](double e) {
            return CylinderSource(e) + (twice > 0.0 ? CylinderSourceAt(e, twice) : 0.0);
        };
        const TVerticalSeriesValue value = VerticalSeries(row.Number("s"), IntervalOf(row), radial);
        ASSERT_TRUE(value.Sum.HasValue()) << KernelStatusText(value.Sum);
        const double expected = row.Number("value");
        EXPECT_NEAR(value.Sum.Value, expected, 1e-10 * expected);
    }
}

// The well's own sources summed in time (WellSeries): the line source and the
// finite-radius source against the same independent tables as the series, and
// a fracture's uniform-flux strips, read on its own interval or on another (its
// wings), against their plain sums (tools/oracles/partial.py), each face kind.
TEST(VerticalSeries, SummedInTimeAgainstThePlainSums) {
    for (const auto& row : test::ReadTable("vertical_series.csv").Rows) {
        SCOPED_TRACE(row.Describe());
        const TVerticalSeriesValue value =
            WellSeries(row.Number("s"), IntervalOf(row), {.Kind = TWellSource::TKind::Line});
        EXPECT_NEAR(value.Sum.Value, row.Number("value"), 1e-11 * row.Number("value"));
    }
    for (const auto& row : test::ReadTable("cylinder_series.csv").Rows) {
        if (row.Number("ld") != 0.0) {
            continue;
        }
        SCOPED_TRACE(row.Describe());
        const TVerticalSeriesValue value =
            WellSeries(row.Number("s"), IntervalOf(row), FiniteRadiusWell);
        EXPECT_NEAR(value.Sum.Value, row.Number("value"), 1e-12 * row.Number("value"));
    }
    const auto strips = test::ReadTable("strip_series.csv");
    ASSERT_GE(strips.Rows.size(), 20u);
    for (const auto& row : strips.Rows) {
        SCOPED_TRACE(row.Describe());
        const TOpenInterval interval = IntervalOf(row);
        const TWellSource source{.Kind = TWellSource::TKind::Strips,
                                 .Weight = {row.Number("w1"), row.Number("w2")},
                                 .Reach = {row.Number("a1"), row.Number("a2")}};
        const double s = row.Number("s");
        const double e1 = row.Number("e1");
        const double e2 = row.Number("e2");
        const TVerticalSeriesValue value = e1 == interval.Z1D && e2 == interval.Z2D
                                               ? WellSeries(s, interval, source)
                                               : WellSeriesBetween(s, interval, e1, e2, source);
        ASSERT_TRUE(value.Sum.HasValue()) << KernelStatusText(value.Sum);
        const double expected = row.Number("value");
        EXPECT_NEAR(value.Sum.Value, expected, 1e-10 * std::abs(expected));
    }
}

// Where the time rule is not used (s above 1e8, a layer thicker than the
// finite-radius source's table reaches) the series sums itself; the two agree
// on both sides of the switch. The wings' interval is checked like the open one.
TEST(VerticalSeries, SummedInTimeMeetsTheSeries) {
    const auto cylinder = [](double e) { return CylinderSource(e); };
    const TOpenInterval interval{.HD = 200.0, .Z1D = 40.0, .Z2D = 140.0};
    for (const double s : {1e6, 0.99e8, 1.01e8, 1e10}) {
        SCOPED_TRACE(s);
        const double series = VerticalSeries(s, interval, cylinder).Sum.Value;
        EXPECT_NEAR(WellSeries(s, interval, FiniteRadiusWell).Sum.Value, series, 1e-10 * series);
    }
    const TOpenInterval thick{.HD = 1e7, .Z1D = 4e6, .Z2D = 6e6};
    for (const double s : {1e-16, 1e-6}) {
        SCOPED_TRACE(s);
        const double series = VerticalSeries(s, thick, cylinder).Sum.Value;
        EXPECT_NEAR(WellSeries(s, thick, FiniteRadiusWell).Sum.Value, series, 1e-10 * series);
    }
    const TWellSource wings{
        .Kind = TWellSource::TKind::Strips, .Weight = {1.0, -1.0}, .Reach = {30.0, 10.0}};
    for (const auto& [e1, e2] : {std::pair{-5.0, 100.0}, std::pair{20.0, 210.0},
                                 std::pair{60.0, 60.0}, std::pair{std::nan(""), 100.0}}) {
        const TVerticalSeriesValue value = WellSeriesBetween(1.0, interval, e1, e2, wings);
        EXPECT_EQ(value.Sum.Status, TKernelStatus::OutOfRange) << e1 << " " << e2;
    }
    const TWellSource bad{.Kind = TWellSource::TKind::Strips, .Weight = {1.0, 0.0}, .Reach = {NAN}};
    EXPECT_EQ(WellSeries(1.0, interval, bad).Sum.Status, TKernelStatus::OutOfRange);
}

TEST(VerticalSeries, RealTimeCurvesAgainstTheSourceFunctionSolution) {
    const auto table = test::ReadTable("vertical_curves.csv");
    ASSERT_GE(table.Rows.size(), 10u);
    for (const auto& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        const double expected = row.Number("pd");
        EXPECT_NEAR(RealTime(row.Number("td"), IntervalOf(row)), expected, 2e-3 * expected);
    }
}

// Fully open from the top, the series is the fully penetrating line source:
// exactly K0(sqrt s) in Laplace space, 1/2 E1(1/4tD) in real time.
TEST(VerticalSeries, FullPenetrationIsTheLineSource) {
    const TOpenInterval full{.HD = 500.0, .Z1D = 0.0, .Z2D = 500.0};
    for (const double s : {1e-7, 1e-3, 1.0, 50.0}) {
        EXPECT_NEAR(LineSeries(s, full), LineSourceK0(std::sqrt(s)),
                    1e-12 * LineSourceK0(std::sqrt(s)));
    }
    for (const double td : {10.0, 1e3, 1e6}) {
        const double expected = 0.5 * tavix::ExpIntegralE1(0.25 / td);
        EXPECT_NEAR(RealTime(td, full), expected, 1e-3 * expected);
    }
}

// A short interval in a thick layer flows spherically between the interval's
// own radial flow and the layer's: the derivative falls with slope -1/2 at the
// level of the spherical-flow solution: the point source's pressure on the
// layer's kh scale, hD/(2 r) erfc(r/sqrt(4 tD)), whose derivative is
// d pD/d ln tD = hD/(4 sqrt(pi tD)).
TEST(VerticalSeries, ShortIntervalShowsSphericalFlow) {
    const TOpenInterval iv{.HD = 20000.0, .Z1D = 9950.0, .Z2D = 10050.0};
    const auto derivative = [&](double td) {
        const double h = 0.02;
        return (RealTime(td * std::exp(h), iv) - RealTime(td * std::exp(-h), iv)) / (2.0 * h);
    };
    for (const double td : {1e5, 3e5, 1e6}) {
        SCOPED_TRACE(td);
        const double expected = iv.HD / (4.0 * std::sqrt(Pi * td));
        EXPECT_NEAR(derivative(td), expected, 0.05 * expected);
    }
    const double slope = std::log(derivative(1e6) / derivative(1e5)) / std::log(10.0);
    EXPECT_NEAR(slope, -0.5, 0.03);
}

// The late pseudo-skin against the converged oracle and the published formula;
// the fixed count falls short by the notes' amounts, the converged sum does not.
TEST(VerticalSeries, LatePseudoSkin) {
    const auto table = test::ReadTable("pseudo_skin.csv");
    ASSERT_GE(table.Rows.size(), 5u);
    for (const auto& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        const TOpenInterval iv{
            .HD = row.Number("hd"), .Z1D = row.Number("z1"), .Z2D = row.Number("z2")};
        const TVerticalSeriesValue value = PartialPenetrationPseudoSkin(iv);
        ASSERT_TRUE(value.Sum.HasValue()) << KernelStatusText(value.Sum);
        EXPECT_NEAR(value.Sum.Value, row.Number("value"), 1e-8 * row.Number("value"));
        EXPECT_NEAR(value.Sum.Value, row.Number("published"), 0.12 * row.Number("published"));
    }
    struct TShortfall {
        double HD, B, Short;
    };
    for (const TShortfall& c : {TShortfall{100.0, 0.5, 0.02}, TShortfall{1000.0, 0.5, 0.11},
                                TShortfall{1000.0, 0.2, 0.16}, TShortfall{5000.0, 0.2, 0.34}}) {
        SCOPED_TRACE(c.HD);
        const double z1 = 0.5 * (1.0 - c.B) * c.HD;
        const TOpenInterval iv{.HD = c.HD, .Z1D = z1, .Z2D = z1 + c.B * c.HD};
        const double converged = PartialPenetrationPseudoSkin(iv).Sum.Value;
        EXPECT_NEAR(converged - FixedPseudoSkin(iv), c.Short, 0.01 + 0.1 * c.Short);
    }
}

TEST(VerticalSeries, RefusesWhatIsNotALayerAndStopsAtItsCap) {
    const auto k0 = [](double x) { return LineSourceK0(x); };
    struct TCase {
        TOpenInterval Interval;
        const char* Text;
    };
    for (const TCase& c :
         {TCase{{.HD = 0.0, .Z1D = 0.0, .Z2D = 0.0}, "layer thickness"},
          TCase{{.HD = 100.0, .Z1D = 50.0, .Z2D = 50.0}, "penetration b"},
          TCase{{.HD = 100.0, .Z1D = 0.0, .Z2D = 250.0}, "penetration b"},
          TCase{{.HD = 100.0, .Z1D = 60.0, .Z2D = 110.0}, "outside the layer"},
          TCase{{.HD = 100.0, .Z1D = -10.0, .Z2D = 40.0}, "outside the layer"},
          TCase{IntervalFromDepths(10.0, 20.0, NAN, TFace::NoFlow, TFace::NoFlow), "layer"}}) {
        const TVerticalSeriesValue value = VerticalSeries(1.0, c.Interval, k0);
        EXPECT_EQ(value.Sum.Status, TKernelStatus::OutOfRange);
        EXPECT_NE(KernelStatusText(value.Sum).find(c.Text), std::string::npos)
            << KernelStatusText(value.Sum);
        EXPECT_EQ(value.DirectTerms, 0);
    }
    const TOpenInterval thick{.HD = 1e4, .Z1D = 3.0, .Z2D = 2003.0};
    const TVerticalSeriesValue capped =
        VerticalSeries(1e-6, thick, k0, {.Tolerance = 1e-10, .Cap = 32});
    EXPECT_EQ(capped.Sum.Status, TKernelStatus::NoConvergence);
    EXPECT_EQ(capped.DirectTerms, 32);
}

// A thick layer converges in a few hundred terms, where a plain sum needs the
// layer's thickness in terms; the interval next to a face in a few thousand.
TEST(VerticalSeries, TailAccelerationKeepsThickLayersShort) {
    const auto k0 = [](double x) { return LineSourceK0(x); };
    const TOpenInterval thick{.HD = 1e4, .Z1D = 4000.0, .Z2D = 6000.0};
    for (const double s : {1e-8, 1e-3, 1.0}) {
        const TVerticalSeriesValue value = VerticalSeries(s, thick, k0);
        ASSERT_TRUE(value.Sum.HasValue());
        EXPECT_LE(value.DirectTerms, 512);
    }
}

} // namespace
