// The partially penetrating wells of the family: the curves against the
// independent mode sums inverted by de Hoog's method
// (tools/oracles/partial_media.py), their limits (no fracture and no blocks is
// the partially penetrating well; equal zones, or a zone boundary far away, are
// the single zone), the two zones' Laplace values against the outer modes summed
// whole, a skin below 0 (the well's effective radius; none for a fracture), the
// conversions and bad input.

#include "tavix/families/model32/PartialPenetration.h"
#include "ContractTest.h"
#include "MemberChecks.h"
#include "MemberInputChecks.h"
#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// Eight Stehfest terms against de Hoog's inversion: 3e-3, as every member.
TEST(Model32PartialPenetration, CurvesAgainstTheModeSums) {
    test::ExpectCurvesOfTable("partial_curves.csv", 36u, 3e-3);
}

// The two zones at real s against the outer zone's modes summed whole under a
// smooth taper, their overlaps by quadrature (tools/oracles/partial_media.py):
// from the late level, where a fixed count of outer modes leaves the value off
// by up to 0.85 %, to where the boundary is no longer felt.
TEST(Model32PartialPenetration, ZonesAgainstTheWholeOuterSums) {
    test::ExpectLaplaceOfTable("zones_laplace.csv", 25u, 1e-8);
}

// The zones' modes matched across the zone boundary as one system: an outer zone
// a tenth and a half as thick as the inner one (the inner zone's face above and
// below it sealed), a fracture in it, and an inner zone of kv/kh 0.001 (H1 1581)
// 30 well radii across, against the oracle's matching (tools/oracles/zone_modes.py:
// complex s, the overlaps by quadrature, twice the modes, Talbot's inversion):
// 3e-3, the eight Stehfest terms' share with the modes' 5e-4.
TEST(Model32PartialPenetration, MatchedZonesAgainstTheOraclesMatching) {
    test::ExpectRisingCurvesOfTable("zone_modes.csv", 24u, 3e-3);
}

// Flux through the common heights only: at late times the thinner outer zone's
// radial flow, dpD/dln tD = 1/(2 M eta), whatever the sealed part of the inner
// face and the interval's place (a face leaking through the sealed heights, or
// losing flux there, moves the level by the share of those heights).
TEST(Model32PartialPenetration, ThinnerOuterZoneEndsInItsRadialFlow) {
    const struct {
        const char* Values;
        double Eta, M;
    } cases[] = {
        {"19.2=0.1 19.3=5 51.3=0.5 51.1=-0.45 18.4=20", 0.1, 5.0},
        {"19.2=0.5 19.3=0.3 51.3=0.4 51.1=0.2 18.4=50", 0.5, 0.3},
        {"19.2=0.5 19.3=2 51.3=0.4 51.1=-0.1 18.4=30 57.9=1581.14 58.0=158.114", 0.5, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Values);
        auto model = Make("TModel3203");
        ASSERT_TRUE(model);
        test::SetAll(*model, test::ParseValues(c.Values));
        const double slope =
            (model->DimensionlessPressure(1e10) - model->DimensionlessPressure(1e9)) /
            std::log(10.0);
        EXPECT_NEAR(slope, 1.0 / (2.0 * c.M * c.Eta), 5e-3 / (c.M * c.Eta)) << model->Status;
    }
}

// A fracture of no length in blocks that hold nothing (omega 1) is the
// partially penetrating well itself; the integral of K0 that the fracture
// kernels read is 1.24250985 at 1 (the core's, and the family's own).
TEST(Model32PartialPenetration, NoFractureAndNoBlocksIsThePartiallyPenetratingWell) {
    auto well = Make("TModel22");
    ASSERT_TRUE(well);
    const struct {
        const char* Code;
        double Value;
    } common[] = {{"17.1", 300.0}, {"17.2", 1.5}, {"51.1", 30.0}, {"51.2", 90.0}, {"51.3", 0.4}};
    for (const auto& v : common) {
        Set(*well, v.Code, v.Value);
    }
    for (const char* cls : {"TModel3202", "TModel3201"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        ASSERT_TRUE(model);
        for (const auto& v : common) {
            Set(*model, v.Code, v.Value);
        }
        Set(*model, "19.2", 1.0);
        Set(*model, "52.6", 0.0);
        if (test::FindEntry(*model, "52.7") != nullptr) {
            Set(*model, "52.7", 0.0);
        }
        // In Laplace space: the partially penetrating well inverts on more
        // terms than the fractured members.
        for (double s = 1e-10; s <= 1e4; s *= 10.0) {
            const double p = well->LaplaceSolution(s);
            EXPECT_NEAR(model->LaplaceSolution(s), p, 1e-12 * p) << s;
        }
    }
    EXPECT_NEAR(IntegralK0(1.0), 1.24250985, 5e-9);
    EXPECT_NEAR(families::IntegralK0Accurate(1.0), 1.24250985, 5e-9);
}

// Equal zones (eta = M = 1, H2 = H1) reflect nothing: the well is the single
// zone's series (the partially penetrating well of the same interval), the
// fracture its own on that interval, as with the zone boundary far away.
TEST(Model32PartialPenetration, EqualZonesAreTheSingleZone) {
    auto well = Make("TModel22");
    ASSERT_TRUE(well);
    Set(*well, "17.1", 100.0);
    Set(*well, "17.2", 1.0);
    Set(*well, "51.1", 50.0);
    Set(*well, "51.2", 150.0);
    Set(*well, "51.3", 0.5);
    for (const char* cls : {"TModel3203", "TModel3204"}) {
        SCOPED_TRACE(cls);
        auto equal = Make(cls);
        auto far = Make(cls);
        ASSERT_TRUE(equal && far);
        for (TModel* m : {equal.get(), far.get()}) {
            Set(*m, "17.2", 1.0);
            Set(*m, "51.3", 0.5);
            Set(*m, "51.1", 0.25);
            Set(*m, "19.2", 1.0);
        }
        Set(*equal, "19.3", 1.0);
        Set(*far, "19.3", 0.2);
        Set(*far, "18.4", 1e7);
        const bool fracture = std::string(cls) == "TModel3204";
        for (double t = 1e-2; t <= 1e8; t *= 10.0) {
            const double p = far->DimensionlessPressure(t);
            EXPECT_NEAR(equal->DimensionlessPressure(t), p, 1e-10 * p) << t;
        }
        // The single zone in Laplace space (it inverts on more terms).
        for (double s = 1e-10; s <= 1e4 && !fracture; s *= 10.0) {
            const double p = well->LaplaceSolution(s);
            EXPECT_NEAR(equal->LaplaceSolution(s), p, 1e-12 * p) << s;
        }
    }
}

// A skin below 0 on the two zones' well is the well of the effective radius
// e^-S without skin: with equal zones the partially penetrating well of the same
// interval (which takes it so), with and without storage; against the outer
// modes summed whole with the well's radius e^-S (tools/oracles/partial_media.py),
// each curve positive and rising.
TEST(Model32PartialPenetration, NegativeSkinIsTheEffectiveWellRadius) {
    const struct {
        double CD, S;
    } cases[] = {{0.0, -1.0}, {100.0, -1.0}, {0.0, -2.0}, {100.0, -2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.CD) + " " + std::to_string(c.S));
        auto well = Make("TModel22");
        auto zones = Make("TModel3203");
        ASSERT_TRUE(well && zones);
        for (TModel* m : {well.get(), zones.get()}) {
            Set(*m, "17.1", c.CD);
            Set(*m, "17.2", c.S);
            Set(*m, "51.3", 0.5);
        }
        Set(*well, "51.1", 50.0);
        Set(*well, "51.2", 150.0);
        Set(*zones, "51.1", 0.25);
        Set(*zones, "19.2", 1.0);
        Set(*zones, "19.3", 1.0);
        // The well in Laplace space (it inverts on more terms), its curve rising.
        for (double s = 1e-10; s <= 1e4; s *= 10.0) {
            const double p = well->LaplaceSolution(s);
            EXPECT_NEAR(zones->LaplaceSolution(s), p, 1e-10 * p) << s << zones->Status;
        }
        double last = 0.0;
        for (double t = 1e-2; t <= 1e8; t *= 10.0) {
            const double p = zones->DimensionlessPressure(t);
            EXPECT_GT(p, last) << t;
            last = p;
        }
    }
    test::ExpectRisingCurvesOfTable("negative_skin.csv", 24u, 3e-3);
}

// The fracture members' skin is a drop at the fracture's face: below 0 no value
// and a status naming it; at 0 the drop of nothing (without storage the curve
// is the one of S 1 less 1).
TEST(Model32PartialPenetration, FractureSkinBelowZeroHasNoValue) {
    for (const char* cls : {"TModel3201", "TModel3202", "TModel3204"}) {
        test::ExpectOutOfRange(cls, "17.2", -1.0, "parameters out of range: S (17.2) = -1");
        auto none = Make(cls);
        auto one = Make(cls);
        ASSERT_TRUE(none && one);
        for (TModel* m : {none.get(), one.get()}) {
            Set(*m, "17.1", 0.0);
        }
        Set(*none, "17.2", 0.0);
        Set(*one, "17.2", 1.0);
        for (double t : {1e-2, 1e2, 1e6}) {
            const double p = none->DimensionlessPressure(t);
            EXPECT_GT(p, 0.0) << cls << " " << t << " " << none->Status;
            EXPECT_NEAR(one->DimensionlessPressure(t) - 1.0, p, 1e-9 * (1.0 + p)) << cls << t;
        }
    }
}

// The fractured member with equal zones is the single zone's uniform-flux
// fracture over the open interval: the varying-height fracture with no wings
// (L2 = 0) in blocks that hold nothing (omega 1), on the same interval (depths
// 50 to 150 of H 200) and half-length, with and without storage and skin.
TEST(Model32PartialPenetration, EqualZonesFractureIsTheFractureWithoutWings) {
    const struct { double CD, S; } cases[] = {{0.0, 0.0}, {10.0, 2.0}, {1000.0, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CD);
        auto zones = Make("TModel3204");
        auto single = Make("TModel3201");
        ASSERT_TRUE(zones && single);
        for (TModel* m : {zones.get(), single.get()}) {
            Set(*m, "17.1", c.CD);
            Set(*m, "17.2", c.S);
            Set(*m, "51.3", 0.5);
            Set(*m, "52.6", 10.0);
        }
        Set(*zones, "19.2", 1.0);
        Set(*zones, "19.3", 1.0);
        Set(*zones, "57.9", 200.0);
        Set(*zones, "58.0", 200.0);
        Set(*zones, "51.1", 0.25);
        Set(*single, "51.1", 50.0);
        Set(*single, "51.2", 150.0);
        Set(*single, "57.0", 80.0);
        Set(*single, "57.1", 120.0);
        Set(*single, "52.7", 0.0);
        Set(*single, "19.2", 1.0);
        for (double t = 1e-2; t <= 1e8; t *= 100.0) {
            const double p = single->DimensionlessPressure(t);
            EXPECT_NEAR(zones->DimensionlessPressure(t), p, 1e-9 * p) << t;
        }
    }
}

// The depths and the wings' interval on sqrt(kh/kv)/rw, the zones' ratios and
// scaled thicknesses; the outer zone's permeabilities by fluid kind.
TEST(Model32PartialPenetration, Conversions) {
    TWellDataRecord well = test::ContractWellData();
    well.h() = 20.0;
    well.rw() = 0.1;
    auto varying = Make("TModel3201");
    ASSERT_TRUE(varying);
    const test::TFitValue fracture[] = {{"17.3", 0.04}, {"31.2", 0.01}, {"51.1", 5.0},
                                        {"51.3", 0.5},  {"57.0", 2.0},  {"57.1", 18.0},
                                        {"52.6", 3.0},  {"52.7", 4.0},  {"17.2", 1.0}};
    for (const auto& v : fracture) {
        varying->Params.FindByCode(v.Code)->Value = v.Value;
    }
    varying->ToDimensionless(well);
    for (const auto& [code, value] :
         {std::pair{"51.1", 100.0}, std::pair{"51.2", 300.0}, std::pair{"57.0", 40.0},
          std::pair{"57.1", 360.0}, std::pair{"52.6", 30.0}, std::pair{"52.7", 40.0}}) {
        EXPECT_NEAR(test::FindEntry(*varying, code)->Value, value, 1e-12 * value) << code;
    }
    auto zones = Make("TModel3204");
    ASSERT_TRUE(zones);
    const test::TFitValue zone[] = {{"17.3", 0.04}, {"31.2", 0.01}, {"57.3", 0.02},
                                    {"57.4", 0.02}, {"18.4", 5.0},  {"52.6", 1.5},
                                    {"58.0", 30.0}, {"58.1", 6.0},  {"51.3", 0.4}};
    for (const auto& v : zone) {
        zones->Params.FindByCode(v.Code)->Value = v.Value;
    }
    zones->ToDimensionless(well);
    for (const auto& [code, value] :
         {std::pair{"18.4", 50.0}, std::pair{"19.2", 1.5}, std::pair{"19.3", 0.5},
          std::pair{"57.9", 400.0}, std::pair{"58.0", 200.0}, std::pair{"51.1", 0.3},
          std::pair{"52.6", 15.0}, std::pair{"51.3", 0.4}}) {
        EXPECT_NEAR(test::FindEntry(*zones, code)->Value, value, 1e-12 * value) << code;
    }
    const test::TFitValue storage[] = {{"17.1", 0.3}, {"17.2", 1.5}};
    test::ExpectConversionsBothWays(*zones, well, storage);
    // A vertical permeability of 0 gives no value, not a curve of old values.
    zones->Params.FindByCode("57.4")->Value = 0.0;
    zones->ToDimensionless(well);
    EXPECT_TRUE(std::isnan(zones->DimensionlessPressure(10.0)));
    EXPECT_NE(zones->Status.find("parameters out of range"), std::string::npos) << zones->Status;
}

TEST(Model32PartialPenetration, FitCodesByFluidKind) {
    const struct {
        int Kind;
        const char* Codes[4];
    } kinds[] = {{4, {"40.3", "50.7", "57.5", "57.6"}},
                 {5, {"50.0", "50.8", "57.7", "57.8"}},
                 {1, {"17.3", "31.2", "57.3", "57.4"}}};
    for (const auto& k : kinds) {
        for (const char* code : {"AAAAAFAAAA", "AAAAAFNAAA", "AAAAA5IAAA"}) {
            SCOPED_TRACE(std::string(code) + " kind " + std::to_string(k.Kind));
            const test::TFluidDocument document(k.Kind);
            auto model = TModelFactory().CreateModel(code, {.Document = &document});
            ASSERT_TRUE(model);
            const int count = std::string(code) == "AAAAA5IAAA" ? 2 : 4;
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(model->Params[i].Code, k.Codes[i]) << i;
            }
        }
    }
}

// Values outside what the members compute with: no value and a status, before
// any sum runs.
TEST(Model32PartialPenetration, BadInputHasNoValue) {
    const struct {
        const char* Member;
        const char* Code;
        double Value;
    } cases[] = {
        {"TModel3202", "51.3", 1.5},   {"TModel3202", "52.6", -1.0},  {"TModel3202", "19.2", 0.0},
        {"TModel3202", "51.1", 200.0}, {"TModel3201", "57.1", 250.0}, {"TModel3201", "57.0", -5.0},
        {"TModel3201", "52.7", -1.0},  {"TModel3203", "51.1", 0.2},   {"TModel3203", "19.2", 0.2},
        {"TModel3203", "18.4", 1.0},   {"TModel3203", "57.9", NAN},   {"TModel3204", "52.6", 100.0},
        {"TModel3204", "19.3", -1.0}};
    for (const auto& c : cases) {
        test::ExpectOutOfRange(c.Member, c.Code, c.Value);
    }
}

// A layer so thick for its anisotropy, so near the zone boundary, or an outer
// zone so thin, that even the matched system would take minutes a curve: no
// value at the first time asked, with the reason; just inside, a value, on the
// modes' own sums (H1 3000 at R 100) and on the matched system (H1 700 at R 10,
// beyond those sums' work).
TEST(Model32PartialPenetration, ZonesBeyondTheCouplingsWorkHaveNoValueAtOnce) {
    const test::TNoValueCase cases[] = {
        {"TModel3203", "57.9=50000 58.0=50000", "the zones' coupling needs more vertical modes"},
        {"TModel3203", "57.9=3000 18.4=2", "H1 too large for the zone radius R"},
        {"TModel3203", "57.9=3000 18.4=12", "the zones' coupling"},
        {"TModel3204", "57.9=3000 18.4=12 52.6=10", "the zones' coupling"},
        {"TModel3203", "19.2=0.0001 51.1=-0.4", "an outer zone too thin for the inner one"}};
    test::ExpectNoValueAndWhy(cases);
    for (const char* values : {"57.9=3000", "57.9=700 18.4=10"}) {
        auto inside = Make("TModel3203");
        test::SetAll(*inside, test::ParseValues(values));
        double last = 0.0;
        for (double t : {1e-2, 1e3, 1e8}) {
            const double p = inside->DimensionlessPressure(t);
            EXPECT_GT(p, last) << values << " at " << t << " " << inside->Status;
            last = p;
        }
    }
}

} // namespace
