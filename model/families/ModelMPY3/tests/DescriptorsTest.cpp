// The descriptors without storage, through the factory: the homogeneous well
// against the line source with skin, zones of equal properties against the
// homogeneous well, three zones against the three-zone composite family, the
// zones against the transfer matrices in mpmath (tools/oracles/multizone.py),
// the circles' late levels, the partially penetrating well open over the whole
// layer, the curves against their transcriptions, bad input and the selection
// look-up of the member whose code letters are swapped.

#include "../../common/tests/PhysicsLimits.h"
#include "MemberChecks.h"
#include "tavix/families/ModelMPY3/Models.h"
#include "tavix/model/ModelFactory.h"

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavix;

namespace {

using test::LogDerivative;
using test::Make;
using test::Set;

constexpr double LaplaceS[] = {1e-8, 1e-5, 1e-2, 1.0, 100.0};

// Without storage, the well on its effective radius tends to the line source
// with skin, (1/2) E1(1/(4 tD)) + S (Boost.Math), once the well's radius no
// longer shows: within 1e-3 from tD 1e4 for S from -1 to 2.
TEST(ModelMPY3, HomogeneousWellIsTheLineSourceWithSkin) {
    auto model = Make("TModelMPY31");
    ASSERT_NE(model, nullptr);
    for (const double skin : {-1.0, 0.0, 2.0}) {
        Set(*model, "17.2", skin);
        for (double t = 1e4; t <= 1e8; t *= 10.0) {
            const double line = 0.5 * boost::math::expint(1, 1.0 / (4.0 * t)) + skin;
            EXPECT_NEAR(model->DimensionlessPressure(t), line, 1e-3 * line)
                << "S " << skin << " tD " << t;
        }
    }
}

// Zones of one mobility and diffusivity are the homogeneous well, infinite or in
// either circle, at the Laplace level.
TEST(ModelMPY3, EqualZonesAreTheHomogeneousWell) {
    const struct {
        const char* Homogeneous;
        const char* Zoned[3];
    } groups[] = {{"TModelMPY31", {"TModelMPY34", "TModelMPY37", "TModelMPY310"}},
                  {"TModelMPY32", {"TModelMPY35", "TModelMPY38", "TModelMPY311"}},
                  {"TModelMPY33", {"TModelMPY36", "TModelMPY39", "TModelMPY312"}}};
    for (const auto& group : groups) {
        auto plain = Make(group.Homogeneous);
        ASSERT_NE(plain, nullptr);
        Set(*plain, "17.2", 1.5);
        if (TParam* re = test::FindEntry(*plain, "9.8")) {
            re->Value = 900.0;
        }
        for (const char* cls : group.Zoned) {
            SCOPED_TRACE(cls);
            auto zoned = Make(cls);
            ASSERT_NE(zoned, nullptr);
            Set(*zoned, "17.2", 1.5);
            for (const char* code : {"50.9", "25.6", "37.22", "60.7", "58.9", "60.10"}) {
                if (TParam* p = test::FindEntry(*zoned, code)) {
                    p->Value = 1.0;
                }
            }
            if (TParam* re = test::FindEntry(*zoned, "9.8")) {
                re->Value = 900.0;
            }
            for (const double s : LaplaceS) {
                const double expected = plain->LaplaceSolution(s);
                EXPECT_NEAR(zoned->LaplaceSolution(s), expected, 1e-10 * expected) << "s " << s;
            }
        }
    }
}

// Three zones are the composite family's three-zone well at the same values,
// its radii in effective well radii (R e^S) and its storage 0.
TEST(ModelMPY3, ThreeZonesAreTheThreeZoneComposite) {
    auto zones = Make("TModelMPY37");
    auto composite = Make("TModel21");
    ASSERT_TRUE(zones && composite);
    const double skin = 0.5, r1 = 40.0, m2 = 0.4, e2 = 0.7, r2 = 250.0, m3 = 3.0, e3 = 2.0;
    for (const auto& [code, value] : {std::pair{"17.2", skin},
                                      {"18.4", r1},
                                      {"50.9", m2},
                                      {"25.6", e2},
                                      {"18.4#2", r2},
                                      {"37.22", m3},
                                      {"60.7", e3}}) {
        Set(*zones, code, value);
    }
    for (const auto& [code, value] : {std::pair{"9.1", 0.0},
                                      {"17.2", skin},
                                      {"18.5", 1.0},
                                      {"25.6", 1.0},
                                      {"58.10", r1 * std::exp(skin)},
                                      {"46.2", m2},
                                      {"25.6#2", e2},
                                      {"10.1", r2 * std::exp(skin)},
                                      {"49.3", m3},
                                      {"49.4", e3}}) {
        Set(*composite, code, value);
    }
    for (const double s : LaplaceS) {
        const double expected = composite->LaplaceSolution(s);
        EXPECT_NEAR(zones->LaplaceSolution(s), expected, 1e-10 * expected) << "s " << s;
    }
}

// Two to four zones in circles against the transfer matrices of
// tools/oracles/multizone.py (mpmath at 30 digits), in Laplace space.
TEST(ModelMPY3, ZonesAgainstTheTransferMatrices) {
    test::ExpectLaplaceOfTable("composite_laplace.csv", 4u * 5u, 1e-9);
}

// Every vertical-well member and the fracture in two zones with their zones
// alike, against the physics alone (tools/oracles/familylimits_mpy3.py): the
// finite-radius well without storage in the infinite rock (S 1.5) or at the
// centre of the closed or constant-pressure circle of 1500 radii (S 0), one
// to four zones (radii 40, 150, 400); the fracture of CfD 3 with CD 0.5 cut
// into panels of uniform flux, its early/late twins at their neutral storage.
TEST(ModelMPY3, AlikeZonesAgainstTheOneRock) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 60);
    test::ExpectPhysicsLimitsOfTable("fracture_limits.csv", 18);
}

// The members' curves against their transcriptions (multizone.py: the zones'
// system in complex double precision by Talbot's method, the partially
// penetrating wells mode by mode by de Hoog's): within the program's 0.3 %.
TEST(ModelMPY3, CurvesAgainstTheirTranscriptions) {
    test::ExpectCurvesOfTable("member_curves.csv", 9u * 5u, 3e-3);
}

// The circles' textbook late behaviour without storage. Closed: pseudo-steady,
// dpD/dtD = 2 / sum_i (R_i^2 - R_(i-1)^2) M_i/eta_i, each zone's pore volume
// on the well zone's storativity (M/eta its ratio). Constant pressure: the
// zones' resistances in series, pD = ln R_1 + sum_(i>1) ln(R_i/R_(i-1))/M_i + S.
TEST(ModelMPY3, CirclesReachTheirLateBehaviour) {
    const double skin = 1.0;
    const double r[] = {1.0, 40.0, 150.0, 400.0, 1000.0}; // the well, the zones, the circle
    const double m[] = {1.0, 0.5, 2.0, 0.25};
    const double eta[] = {1.0, 0.8, 1.5, 0.5};
    const char* radii[] = {"18.4", "18.4#2", "18.4#3"};
    const char* mobility[] = {"50.9", "37.22", "58.9"};
    const char* diffusivity[] = {"25.6", "60.7", "60.10"};
    const struct {
        const char* Closed;
        const char* Open;
        int Zones;
    } cases[] = {{"TModelMPY32", "TModelMPY33", 1},
                 {"TModelMPY35", "TModelMPY36", 2},
                 {"TModelMPY38", "TModelMPY39", 3},
                 {"TModelMPY311", "TModelMPY312", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Closed);
        auto closed = Make(c.Closed);
        auto open = Make(c.Open);
        ASSERT_TRUE(closed && open);
        double volume = 0.0;
        double level = skin;
        for (int i = 0; i < c.Zones; ++i) {
            const double outer = i + 1 < c.Zones ? r[i + 1] : r[4];
            const double inner = i == 0 ? 0.0 : r[i];
            volume += (outer * outer - inner * inner) * m[i] / eta[i];
            level += std::log(outer / (i == 0 ? 1.0 : r[i])) / m[i];
        }
        for (TModel* model : {closed.get(), open.get()}) {
            Set(*model, "17.2", skin);
            Set(*model, "9.8", r[4]);
            for (int i = 0; i + 1 < c.Zones; ++i) {
                Set(*model, radii[i], r[i + 1]);
                Set(*model, mobility[i], m[i + 1]);
                Set(*model, diffusivity[i], eta[i + 1]);
            }
        }
        const double slope = 2.0 / volume;
        const double t = 1e8;
        EXPECT_NEAR(LogDerivative(*closed, t) / t, slope, 2e-3 * slope);
        EXPECT_NEAR(open->DimensionlessPressure(t), level, 1e-4 * level);
    }
}

// Open over the whole layer between closed top and bottom, the partially
// penetrating well is the fully penetrating member of the same zones and
// circle (skin 0: the fully penetrating well takes its skin on the effective
// radius, the partially penetrating one as a pressure drop, the same late).
TEST(ModelMPY3, FullPenetrationIsTheFullyPenetratingWell) {
    for (const auto& [partial, full] : {std::pair{"TModelMPY313", "TModelMPY31"},
                                        {"TModelMPY314", "TModelMPY32"},
                                        {"TModelMPY315", "TModelMPY33"}}) {
        SCOPED_TRACE(partial);
        auto p = Make(partial);
        auto f = Make(full);
        ASSERT_TRUE(p && f);
        Set(*p, "51.1", 0.0);
        Set(*p, "51.2", 300.0);
        Set(*p, "51.3", 1.0);
        for (TModel* model : {p.get(), f.get()}) {
            Set(*model, "17.2", 0.0);
            if (TParam* re = test::FindEntry(*model, "9.8")) {
                re->Value = 800.0;
            }
        }
        for (const double s : LaplaceS) {
            const double expected = f->LaplaceSolution(s);
            EXPECT_NEAR(p->LaplaceSolution(s), expected, 1e-9 * expected) << "s " << s;
        }
    }
}

// The finite-conductivity fracture in two zones of one mobility and diffusivity
// is the finite-conductivity fracture family's root at the same storage, skin
// and conductivity; its F and H members with neutral storage are it.
TEST(ModelMPY3, EqualZonesAreTheHomogeneousFiniteConductivityFracture) {
    auto zones = Make("TModelMPY3");
    auto root = Make("TModel12");
    ASSERT_TRUE(zones && root);
    test::SetHeld(
        *zones,
        {{"9.1", 0.5}, {"17.2", 0.3}, {"60.12", 3.0}, {"18.4", 4.0}, {"50.9", 1.0}, {"25.6", 1.0}});
    test::SetHeld(*root, {{"9.1", 0.5}, {"25.4", 0.3}, {"25.7", 3.0}});
    test::ExpectCurvesAlike(*zones, *root, 1e-10); // the zones' interface to rounding
    test::ExpectNeutralEarlyLateTwin("TModelMPY3", "TModelMPY3F");
    test::ExpectNeutralEarlyLateTwin("TModelMPY3", "TModelMPY3H");
}

// Values outside the members' domains give no value and say why.
TEST(ModelMPY3, BadInputGivesNoValueWithItsReason) {
    const struct {
        const char* Class;
        const char* Code;
        double Value;
        const char* Why;
    } cases[] = {
        {"TModelMPY37", "18.4#2", 20.0, "zone radius not beyond"}, // R2 inside R1 (30)
        {"TModelMPY311", "9.8", 250.0, "zone radius not beyond"},  // the circle inside R3
        {"TModelMPY34", "50.9", 0.0, "M2"},
        {"TModelMPY310", "60.10", -1.0, "eta4"},
        {"TModelMPY313", "51.3", 0.0, "b"},
        {"TModelMPY316", "51.3", 1.5, "b"},
        {"TModelMPY319", "51.1", -10.0, "open interval"}, // above the top of the layer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + " " + c.Code);
        auto model = Make(c.Class);
        ASSERT_NE(model, nullptr);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
        EXPECT_EQ(model->Status.rfind("parameters out of range: ", 0), 0u) << model->Status;
        EXPECT_NE(model->Status.find(c.Why), std::string::npos) << model->Status;
    }
}

// The two-zone infinite member carries the code its letters give, as its
// circle siblings do; the code with letters 4 and 5 swapped that older
// documents store is no key of the factory (the document's load reads it as
// the present code).
TEST(ModelMPY3, TheTwoZoneMembersCarryTheCodesTheirLettersGive) {
    const struct {
        families::TGeometry Geometry;
        const char* Class;
        const char* Code;
    } members[] = {{families::TGeometry::Infinite, "TModelMPY34", "AAAAFAEAAA"},
                   {families::TGeometry::Circle, "TModelMPY35", "AAAAFAEKAA"}};
    for (const auto& m : members) {
        SCOPED_TRACE(m.Class);
        auto model = Make(m.Class);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->ModelCode, m.Code);
        EXPECT_EQ(model->ModelCode.substr(3, 4), "AFAE") << "flow law, no storage, two zones";
        if (m.Geometry == families::TGeometry::Infinite) {
            const TMemberKey key{.Family = "ModelMPY3",
                                 .Geometry = m.Geometry,
                                 .Storage = families::TStorageKey::None,
                                 .Kind = "two zones"};
            EXPECT_EQ(FindMemberCode(key), m.Code);
        }
    }
    EXPECT_EQ(TModelFactory().CreateModel("AAAFAAEAAA"), nullptr);
}

} // namespace
