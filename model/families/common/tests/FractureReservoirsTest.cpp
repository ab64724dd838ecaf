// The fracture at the centre of circles and radial zones, fully penetrating or
// partially opened, and the closed circle's fracture row: their reductions to
// one another and to the plane's fractures, their late lines, and what they
// refuse. The comparisons with the independent transcriptions are the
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

// The finite-conductivity fracture's row in a closed circle, as the members
// without a Python identifier take it: the contract, its kernel through the
// member, the conversions on the half-length and their inverse, the changing
// storage's time on the model's time factor and neutral at the second storage
// equal to CD.
const families::TMemberSpec CircleFracture =
    families::ClosedCircleFractureRow("TTestMember", TStorageKey::Constant);
const families::TMemberSpec CircleFractureF =
    families::ClosedCircleFractureRow("TTestMember", TStorageKey::ChangingF, "TTestMember");
const TModelTableEntry CircleFractureEntry =
    tavix::test::TestEntry("AAAAABAKAA", "", "17.3,17.2,17.1,25.2,25.7,10.1");
const TModelTableEntry CircleFractureFEntry =
    tavix::test::TestEntry("AAAABBAKAA", "", "17.3,17.2,17.1,21.5,21.4,25.2,25.7,10.1");

void SetDimensionless(TModel& model, std::string_view code, double value) {
    TParam* p = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(p, nullptr) << code;
    p->Value = value;
}

TEST(ClosedCircleFractureRow, KeepsTheContractAndIsTheFractureInItsCircle) {
    tavix::test::TRepositoryData data;
    auto model = tavix::test::MakeMember(CircleFracture, CircleFractureEntry);
    model->Params[0].Value = 0.05;
    tavix::test::ExpectModelContract(*model);
    SetDimensionless(*model, "17.1", 0.5);
    SetDimensionless(*model, "17.2", 0.2);
    SetDimensionless(*model, "60.12", 5.0);
    SetDimensionless(*model, "10.1", 8.0);
    // The row's kernel is the finite-conductivity fracture in its closed
    // circle with storage and skin.
    const TFractureReservoir circle{.Outer = TOuterBoundary::Closed, .OuterRadius = 8.0};
    for (const double s : {1e-4, 0.3, 100.0}) {
        EXPECT_DOUBLE_EQ(
            model->LaplaceSolution(s),
            StorageSkin(
                s, Value(FractureInReservoir(s, TFractureKind::FiniteConductivity, 5.0, circle)),
                0.5, 0.2));
    }
}

TEST(ClosedCircleFractureRow, ConvertsOnTheHalfLengthAndBack) {
    tavix::test::TRepositoryData data;
    auto model = tavix::test::MakeMember(CircleFractureF, CircleFractureFEntry);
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
    auto constant = tavix::test::MakeMember(CircleFracture, CircleFractureEntry);
    auto changing = tavix::test::MakeMember(CircleFractureF, CircleFractureFEntry);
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

} // namespace
