// The fracture at the centre of circles and radial zones, fully penetrating or
// partially opened, and the four-segment fracture in a closed circle: their
// reductions to one another and to the plane's fractures, their late lines, and
// what they refuse. The comparisons with the independent transcriptions are the
// families' tests (ModelMPY5 ... ModelPO).

#include "tavix/families/common/FractureReservoirs.h"
#include "ContractTest.h"
#include "MemberTestSupport.h"
#include "TestSupport.h"
#include "tavix/families/common/FractureDescriptorRows.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/model/LaplaceInversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

using namespace tavix;
using namespace tavix::families;

namespace {

constexpr double Pi = std::numbers::pi;

double Value(const TKernelResult& r) {
    EXPECT_TRUE(r.HasValue()) << KernelStatusText(r);
    return r.Value;
}

// pD of the four-segment fracture in a closed circle, storage and skin added.
double ClosedCircle(double t, double cd, double skin, double cfd, double reD,
                    int perWing = ClosedCircleSegmentsPerWing) {
    return StehfestSum(
        [&](double s) {
            return StorageSkin(s, Value(SegmentedFractureInClosedCircle(s, cfd, reD, perWing)), cd,
                               skin);
        },
        t);
}

TEST(SegmentedFractureInClosedCircle, TheFourSegmentWellsKnownValuesAndLines) {
    // CD 0, S 0, CfD 100, reD 1000: 0.185 at tD 0.01, then half ln 10 a decade
    // of pseudo-radial flow.
    EXPECT_NEAR(ClosedCircle(0.01, 0.0, 0.0, 100.0, 1000.0), 0.185, 1e-3);
    for (double t = 100.0; t <= 1e4; t *= 10.0) {
        EXPECT_NEAR(ClosedCircle(10.0 * t, 0.0, 0.0, 100.0, 1000.0) -
                        ClosedCircle(t, 0.0, 0.0, 100.0, 1000.0),
                    0.5 * std::log(10.0), 3e-3)
            << t;
    }
    // High conductivity: the fracture's linear flow sqrt(pi tD) early.
    for (double t : {1e-4, 1e-3}) {
        EXPECT_NEAR(ClosedCircle(t, 0.0, 0.0, 1e4, 1000.0), std::sqrt(Pi * t),
                    0.02 * std::sqrt(Pi * t))
            << t;
    }
    // The closed circle of 5 half-lengths: pseudo-steady, 2/reD^2 a unit of tD.
    const double slope =
        (ClosedCircle(200.0, 0.0, 0.0, 100.0, 5.0) - ClosedCircle(100.0, 0.0, 0.0, 100.0, 5.0)) /
        100.0;
    EXPECT_NEAR(slope, 2.0 / 25.0, 1e-3);
    // CD = 0 gives P + S/s: the skin adds S to pD.
    EXPECT_NEAR(ClosedCircle(1.0, 0.0, 2.0, 100.0, 1000.0) -
                    ClosedCircle(1.0, 0.0, 0.0, 100.0, 1000.0),
                2.0, 1e-9);
}

TEST(SegmentedFractureInClosedCircle, FourSegmentsAgainstFifty) {
    // The four-segment system against 50 segments a wing: the coarse flux reads
    // pD high, by 0.004 to 0.04 (growing until pseudo-radial flow, nearly
    // constant after), at most 2.6 % (CfD 100, tD 1; 1.1 % at CfD 1), less
    // against the growing pD of pseudo-radial flow.
    for (double cfd : {1.0, 10.0, 100.0}) {
        for (double t : {1e-2, 1.0, 100.0}) {
            const double four = ClosedCircle(t, 0.0, 0.0, cfd, 1000.0);
            const double fifty = ClosedCircle(t, 0.0, 0.0, cfd, 1000.0, 50);
            EXPECT_GT(four, fifty) << "CfD " << cfd << " tD " << t;
            EXPECT_NEAR(four, fifty, 0.03 * fifty) << "CfD " << cfd << " tD " << t;
        }
    }
}

TEST(SegmentedFractureInClosedCircle, AFarCircleNoLongerCountsAndBadInputIsRefused) {
    // reD sqrt(s) at and beyond 25: the circle's term is below a double's
    // resolution against the fracture's, the same value for any reD.
    const double s = 1.0;
    EXPECT_NEAR(Value(SegmentedFractureInClosedCircle(s, 10.0, 25.0)),
                Value(SegmentedFractureInClosedCircle(s, 10.0, 400.0)), 1e-12);
    EXPECT_NE(Value(SegmentedFractureInClosedCircle(s, 10.0, 2.0)),
              Value(SegmentedFractureInClosedCircle(s, 10.0, 400.0)));
    for (const auto& [cfd, reD] :
         {std::pair{0.0, 10.0}, {-1.0, 10.0}, {10.0, 1.0}, {10.0, 0.5}, {NAN, 10.0}, {10.0, NAN}}) {
        const TKernelResult r = SegmentedFractureInClosedCircle(s, cfd, reD);
        EXPECT_EQ(r.Status, TKernelStatus::OutOfRange) << cfd << " " << reD;
    }
}

TEST(FractureInReservoir, TheCircleTermIsTheFracturesFamilysAndEqualZonesAreOneZone) {
    const TFractureReservoir plane{};
    const TFractureReservoir closed{.Outer = TOuterBoundary::Closed, .OuterRadius = 8.0};
    const TFractureReservoir open{.Outer = TOuterBoundary::ConstantPressure, .OuterRadius = 8.0};
    for (double s : {1e-4, 1e-2, 1.0, 100.0}) {
        const double u = std::sqrt(s);
        // The infinite-conductivity fracture read at 0.732 with the circle's term
        // of the uniform-flux family's circle members, and read at the centre.
        for (const auto& [r, isClosed] : {std::pair{closed, true}, {open, false}}) {
            EXPECT_NEAR(Value(FractureInReservoir(s, TFractureKind::InfiniteConductivity, 0, r)),
                        UniformFluxFracture(u, EquivalentReadPoint) +
                            CircleCorrection(u, 8.0, EquivalentReadPoint, isClosed),
                        1e-12 * std::abs(UniformFluxFracture(u, 0.732)));
            EXPECT_NEAR(Value(FractureInReservoir(s, TFractureKind::UniformFlux, 0, r)),
                        UniformFluxFracture(u, 0.0) + CircleCorrection(u, 8.0, 0.0, isClosed),
                        1e-12 * UniformFluxFracture(u, 0.0));
        }
        // Two zones alike: the one zone, inside its circle or without.
        for (TOuterBoundary outer :
             {TOuterBoundary::Infinite, TOuterBoundary::Closed, TOuterBoundary::ConstantPressure}) {
            const TFractureReservoir one{.Outer = outer, .OuterRadius = 8.0};
            const TFractureReservoir two{
                .TwoZones = true, .ZoneRadius = 3.0, .Outer = outer, .OuterRadius = 8.0};
            for (TFractureKind kind :
                 {TFractureKind::UniformFlux, TFractureKind::InfiniteConductivity,
                  TFractureKind::FiniteConductivity}) {
                const double a = Value(FractureInReservoir(s, kind, 5.0, one));
                EXPECT_NEAR(Value(FractureInReservoir(s, kind, 5.0, two)), a, 1e-12 * a);
            }
        }
        // The plane: the fracture families' own fractures.
        EXPECT_EQ(Value(FractureInReservoir(s, TFractureKind::FiniteConductivity, 5.0, plane)),
                  Value(FiniteConductivityFracture(s, 5.0)));
        EXPECT_EQ(Value(FractureInReservoir(s, TFractureKind::UniformFlux, 0, plane)),
                  UniformFluxFracture(u, 0.0));
    }
}

TEST(FractureInReservoir, RefusesRadiiNotBeyondTheTipOrTheZoneAndRatiosNotPositive) {
    const TFractureReservoir cases[] = {
        {.Outer = TOuterBoundary::Closed, .OuterRadius = 1.0},
        {.Outer = TOuterBoundary::ConstantPressure, .OuterRadius = NAN},
        {.TwoZones = true, .ZoneRadius = 0.8},
        {.TwoZones = true, .ZoneRadius = 3.0, .Mobility = 0.0},
        {.TwoZones = true, .ZoneRadius = 3.0, .Diffusivity = -1.0},
        {.TwoZones = true, .ZoneRadius = 3.0, .Outer = TOuterBoundary::Closed, .OuterRadius = 3.0},
    };
    for (const TFractureReservoir& r : cases) {
        EXPECT_EQ(FractureInReservoir(1.0, TFractureKind::UniformFlux, 0.0, r).Status,
                  TKernelStatus::OutOfRange);
    }
    EXPECT_EQ(FractureInReservoir(1.0, TFractureKind::FiniteConductivity, 0.0, {}).Status,
              TKernelStatus::OutOfRange);
}

TEST(PartiallyOpenedFracture, OpenOverTheWholeNoFlowLayerIsTheFullyPenetratingFracture) {
    const TFractureReservoir reservoirs[] = {
        {},
        {.Outer = TOuterBoundary::Closed, .OuterRadius = 6.0},
        {.TwoZones = true, .ZoneRadius = 3.0, .Mobility = 2.0, .Diffusivity = 0.5}};
    const TOpenInterval whole{.HD = 2.0, .Z1D = 0.0, .Z2D = 2.0};
    // Open over almost all of it, through the series itself.
    const TOpenInterval nearly{.HD = 2.0, .Z1D = 1e-9, .Z2D = 2.0};
    for (const TFractureReservoir& r : reservoirs) {
        for (TFractureKind kind : {TFractureKind::UniformFlux, TFractureKind::InfiniteConductivity,
                                   TFractureKind::FiniteConductivity}) {
            for (double s : {1e-3, 1.0, 100.0}) {
                const double full = Value(FractureInReservoir(s, kind, 5.0, r));
                EXPECT_EQ(Value(PartiallyOpenedFracture(s, kind, 5.0, r, whole)), full);
                EXPECT_NEAR(Value(PartiallyOpenedFracture(s, kind, 5.0, r, nearly)), full,
                            1e-6 * full)
                    << static_cast<int>(kind) << " s " << s;
            }
        }
    }
}

TEST(PartiallyOpenedFracture, ThePartialOpeningAddsItsPseudoSkinAndBadIntervalsAreRefused) {
    // Half the height open in the middle of a thin layer: late, the same radial
    // line as the fully penetrating fracture plus a constant (s p larger by s
    // times a pseudo-skin that no longer changes).
    const TOpenInterval half{.HD = 1.0, .Z1D = 0.25, .Z2D = 0.75};
    for (TFractureKind kind : {TFractureKind::UniformFlux, TFractureKind::FiniteConductivity}) {
        const auto extra = [&](double s) {
            return Value(PartiallyOpenedFracture(s, kind, 10.0, {}, half)) -
                   Value(FractureInReservoir(s, kind, 10.0, {}));
        };
        EXPECT_GT(extra(1e-6), 0.0);
        EXPECT_NEAR(extra(1e-8), extra(1e-7), 1e-3 * extra(1e-7));
    }
    const TOpenInterval bad[] = {{.HD = 1.0, .Z1D = -0.1, .Z2D = 0.5},
                                 {.HD = 1.0, .Z1D = 0.6, .Z2D = 1.2},
                                 {.HD = 0.0, .Z1D = 0.0, .Z2D = 0.0},
                                 {.HD = 1.0, .Z1D = 0.5, .Z2D = 0.5}};
    for (const TOpenInterval& iv : bad) {
        EXPECT_EQ(PartiallyOpenedFracture(1.0, TFractureKind::UniformFlux, 0.0, {}, iv).Status,
                  TKernelStatus::OutOfRange);
    }
}

// A value read back from the thread's remembered ones belongs to every input
// it was asked with: after the base case, each case differing in one input
// gives what a thread that never saw the base computes, and differs from the
// base (so that an input the memory left out would show).
TEST(PartiallyOpenedFracture, AValueReadBackIsThatOfAllItsInputs) {
    struct TCase {
        double S = 0.3;
        TFractureKind Kind = TFractureKind::FiniteConductivity;
        double Cfd = 5.0;
        TFractureReservoir Reservoir{.TwoZones = true,
                                     .ZoneRadius = 3.0,
                                     .Mobility = 2.0,
                                     .Diffusivity = 0.5,
                                     .Outer = TOuterBoundary::Closed,
                                     .OuterRadius = 6.0};
        TOpenInterval Interval{.HD = 2.0, .Z1D = 0.5, .Z2D = 1.5};
    };
    const auto ask = [](const TCase& c) {
        return Value(PartiallyOpenedFracture(c.S, c.Kind, c.Cfd, c.Reservoir, c.Interval));
    };
    const auto fresh = [&ask](const TCase& c) {
        double v = NAN;
        std::thread([&] { v = ask(c); }).join();
        return v;
    };
    const TCase base;
    std::vector<std::pair<const char*, TCase>> cases;
    const auto vary = [&](const char* name, auto change) {
        TCase c;
        change(c);
        cases.emplace_back(name, c);
    };
    vary("s", [](TCase& c) { c.S = 0.31; });
    vary("kind", [](TCase& c) { c.Kind = TFractureKind::InfiniteConductivity; });
    vary("conductivity", [](TCase& c) { c.Cfd = 6.0; });
    vary("one zone", [](TCase& c) { c.Reservoir.TwoZones = false; });
    vary("zone radius", [](TCase& c) { c.Reservoir.ZoneRadius = 3.5; });
    vary("mobility", [](TCase& c) { c.Reservoir.Mobility = 3.0; });
    vary("diffusivity", [](TCase& c) { c.Reservoir.Diffusivity = 0.4; });
    vary("outer kind", [](TCase& c) { c.Reservoir.Outer = TOuterBoundary::ConstantPressure; });
    vary("outer radius", [](TCase& c) { c.Reservoir.OuterRadius = 5.0; });
    vary("thickness", [](TCase& c) { c.Interval.HD = 2.5; });
    vary("top of opening", [](TCase& c) { c.Interval.Z1D = 0.4; });
    vary("bottom of opening", [](TCase& c) { c.Interval.Z2D = 1.6; });
    vary("top face", [](TCase& c) { c.Interval.Top = TFace::ConstantPressure; });
    vary("bottom face", [](TCase& c) { c.Interval.Bottom = TFace::ConstantPressure; });
    const double first = ask(base);
    for (const auto& [name, c] : cases) {
        ASSERT_EQ(ask(base), first) << name;
        const double v = ask(c);
        EXPECT_EQ(v, fresh(c)) << name;
        EXPECT_NE(v, first) << name;
    }
    EXPECT_EQ(fresh(base), first);
}

// The four-segment fracture's row, as the closed-circle members without a Python
// identifier take it: the contract, the known values through the member, the
// conversions on the half-length and their inverse, the changing storage's
// time on the model's time factor and neutral at the second storage equal to CD.
const families::TMemberSpec FourSegment =
    families::ClosedCircleFractureRow("TTestMember", TStorageKey::Constant);
const families::TMemberSpec FourSegmentF =
    families::ClosedCircleFractureRow("TTestMember", TStorageKey::ChangingF, "TTestMember");
const TModelTableEntry FourSegmentEntry =
    tavix::test::TestEntry("AAAAABAKAA", "", "17.3,17.2,17.1,25.2,25.7,10.1");
const TModelTableEntry FourSegmentFEntry =
    tavix::test::TestEntry("AAAABBAKAA", "", "17.3,17.2,17.1,21.5,21.4,25.2,25.7,10.1");

void SetDimensionless(TModel& model, std::string_view code, double value) {
    TParam* p = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(p, nullptr) << code;
    p->Value = value;
}

TEST(ClosedCircleFractureRow, KeepsTheContractAndTheKnownValues) {
    tavix::test::TRepositoryData data;
    auto model = tavix::test::MakeMember(FourSegment, FourSegmentEntry);
    model->Params[0].Value = 0.05;
    tavix::test::ExpectModelContract(*model);
    SetDimensionless(*model, "17.1", 0.0);
    SetDimensionless(*model, "17.2", 0.0);
    SetDimensionless(*model, "60.12", 100.0);
    SetDimensionless(*model, "10.1", 1000.0);
    EXPECT_NEAR(model->DimensionlessPressure(0.01), 0.185, 1e-3);
    // The row's kernel is the four-segment system with storage and skin.
    const double s = 0.3;
    EXPECT_DOUBLE_EQ(
        model->LaplaceSolution(s),
        StorageSkin(s, Value(SegmentedFractureInClosedCircle(s, 100.0, 1000.0)), 0.0, 0.0));
}

TEST(ClosedCircleFractureRow, ConvertsOnTheHalfLengthAndBack) {
    tavix::test::TRepositoryData data;
    auto model = tavix::test::MakeMember(FourSegmentF, FourSegmentFEntry);
    const TWellDataRecord well = tavix::test::ContractWellData();
    // k 0.05 um2, C 0.2 m3/MPa, the second storage 0.5, its time 0.1 h, xf 40 m,
    // kf w 20 um2 m, the circle 800 m away.
    const std::pair<std::string_view, double> fit[] = {
        {"17.3", 0.05}, {"17.2", 1.5},  {"17.1", 0.2},  {"21.5", 0.5},
        {"21.4", 0.1},  {"25.2", 40.0}, {"25.7", 20.0}, {"10.1", 800.0}};
    for (const auto& [code, value] : fit) {
        model->Params.FindByCode(code)->Value = value;
    }
    model->ToDimensionless(well);
    const double unit = 2.0 * std::numbers::pi * 0.2 * 1e-3 * 10.0 * 40.0 * 40.0;
    const double timeFactor = 3.6 * 0.05 / (0.2 * 1.0 * 1e-3 * 40.0 * 40.0);
    EXPECT_NEAR(model->TimeFactor(well), timeFactor, 1e-12 * timeFactor);
    EXPECT_NEAR(model->DimensionlessParams.FindByCode("17.1")->Value, 0.2 / unit, 1e-12);
    EXPECT_NEAR(model->DimensionlessParams.FindByCode("60.8")->Value, 0.5 / unit, 1e-12);
    // The time of the change on tD's own factor (with k).
    EXPECT_NEAR(model->DimensionlessParams.FindByCode("60.9")->Value, 0.1 * timeFactor,
                1e-12 * timeFactor);
    EXPECT_NEAR(model->DimensionlessParams.FindByCode("60.12")->Value, 20.0 / (0.05 * 40.0), 1e-12);
    EXPECT_NEAR(model->DimensionlessParams.FindByCode("10.1")->Value, 20.0, 1e-12);
    // Back again, storage on the half-length as forward.
    for (auto& p : model->Params) {
        if (p->Code != "25.2" && p->Code != "17.3") {
            p->Value = -1.0;
        }
    }
    model->FromDimensionless(well);
    for (const auto& [code, value] : fit) {
        EXPECT_NEAR(model->Params.FindByCode(code)->Value, value, 1e-12 * std::abs(value)) << code;
    }
    // Twice the half-length: a quarter of the time factor.
    model->Params.FindByCode("25.2")->Value = 80.0;
    EXPECT_NEAR(model->TimeFactor(well), timeFactor / 4.0, 1e-12 * timeFactor);
}

TEST(ClosedCircleFractureRow, NeutralChangingStorageIsTheConstantStorageMember) {
    tavix::test::TRepositoryData data;
    auto constant = tavix::test::MakeMember(FourSegment, FourSegmentEntry);
    auto changing = tavix::test::MakeMember(FourSegmentF, FourSegmentFEntry);
    for (TModel* m : {constant.get(), changing.get()}) {
        SetDimensionless(*m, "17.1", 2.0);
        SetDimensionless(*m, "60.12", 5.0);
        SetDimensionless(*m, "10.1", 8.0);
    }
    SetDimensionless(*changing, "60.8", 2.0);
    for (double t = 1e-2; t <= 1e6; t *= 10.0) {
        EXPECT_NEAR(changing->DimensionlessPressure(t), constant->DimensionlessPressure(t),
                    1e-12 * constant->DimensionlessPressure(t));
    }
}

TEST(SegmentedFractureInClosedCircle, TheKernelAgainstItsTranscription) {
    // The four-segment system with the single-order circle term at 40 digits
    // (tools/oracles/fracturereservoirs.py); against the full azimuthal series
    // beside it in the table, the single-order term's own error: below 3e-5 in
    // circles of 3 half-lengths and more, 1.4e-3 in one of 2 (at s 1).
    const auto table = families::test::ReadTable("four_segment_circle.csv");
    ASSERT_EQ(table.Rows.size(), 16u);
    for (const auto& row : table.Rows) {
        const double single = row.Number("single");
        const double series = row.Number("series");
        const double p = Value(
            SegmentedFractureInClosedCircle(row.Number("s"), row.Number("CfD"), row.Number("reD")));
        EXPECT_NEAR(p, single, 1e-8 * single) // the core's integral of K0: about 3e-9
            << row.Describe();
        EXPECT_NEAR(p, series, (row.Number("reD") >= 3.0 ? 3e-5 : 1.5e-3) * series)
            << row.Describe();
    }
}

} // namespace
