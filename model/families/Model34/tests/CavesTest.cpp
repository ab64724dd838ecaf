// The cave members against independent references: mpmath's inversion of each
// member's transcription (tools/oracles/vuggycaves.py), the exact inverse of the
// two-cave network in partial fractions, the networks' expanded rational
// forms, the homogeneous well where the cave shrinks to the well (a skin below 0
// too: the wall's effective radius), and the factors and conversions worked by
// hand.

#include "../../common/tests/PhysicsLimits.h"
#include "ContractTest.h"
#include "EffectiveRadiusCurves.h"
#include "MemberChecks.h"
#include "tavix/families/Model34/Models.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix;

namespace {

using namespace tavix::test;

// Every cave member, boundary and storage law, pD within 0.3 % from tD 0.1 to
// 1e7 (the storage line, the cave's transition, the circles felt).
TEST(Model34Caves, MembersAgainstMpmathInversion) {
    ExpectCurvesOfTable("cave_curves.csv", 155, 3e-3);
}

// The two-cave network with the well in cave 2 at V1 = V2 = a = 1:
// (s + 1)/((2 + s) s^2), whose inverse is tD/2 + (1 - e^(-2 tD))/4.
TEST(Model34Caves, TwoCaveNetworkIsItsPartialFractions) {
    auto model = Make("TModel3415");
    SetAll(*model, ParseValues("43.6=1 43.1=1 43.2=1"));
    EXPECT_NEAR(model->LaplaceSolution(1.0), 2.0 / 3.0, 1e-14);
    for (double t : {0.05, 0.3, 1.0, 3.0, 20.0}) {
        const double exact = t / 2.0 + (1.0 - std::exp(-2.0 * t)) / 4.0;
        EXPECT_NEAR(model->DimensionlessPressure(t), exact, 2e-3 * exact) << "tD " << t;
    }
}

// The node balance equals the expanded rational forms at fixed s: the two
// caves, the wellbore or a third cave with two caves (one form, the well
// node's storage W being CD or V3), and the wellbore with three caves whose
// links to cave 3 are cut (the two-cave form again).
TEST(Model34Caves, NodeBalanceEqualsTheExpandedForms) {
    const double v1 = 3.0, v2 = 5.0, w = 2.0, a1 = 0.7, a2 = 0.2, a3 = 0.4;
    const auto twoCaves = [&](double s) {
        const double n =
            (a2 + a3 + v2 * s) * a1 + (v1 * s + a3) * a2 + ((v1 + v2) * a3 + v1 * v2 * s) * s;
        const double q = (a1 * (a2 + a3) + a2 * a3) * (w + v1 + v2) +
                         s * (a1 * v2 * (w + v1) + a2 * v1 * (w + v2) + a3 * w * (v1 + v2)) +
                         w * v1 * v2 * s * s;
        return n / (q * s * s);
    };
    struct TCase {
        const char* Class;
        const char* Values;
    };
    const TCase cases[] = {
        {"TModel3416", "9.1=2 43.4=0.7 43.5=0.2 43.6=0.4 43.1=3 43.2=5"},
        {"TModel3417", "43.3=2 43.4=0.7 43.5=0.2 43.6=0.4 43.1=3 43.2=5"},
        {"TModel3418", "17.1=2 43.4=0.7 43.5=0.2 43.6=0.4 43.1=3 43.2=5 43.9=0 43.7=0 43.8=0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Class);
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(c.Values));
        for (double s : {1e-4, 0.03, 1.0, 50.0}) {
            EXPECT_NEAR(model->LaplaceSolution(s), twoCaves(s), 1e-12 * twoCaves(s)) << s;
        }
    }
    // The two caves with the well inside one of them.
    auto inside = Make("TModel3415");
    SetAll(*inside, ParseValues("43.6=0.4 43.1=3 43.2=5"));
    for (double s : {1e-4, 0.03, 1.0, 50.0}) {
        const double form = (v1 * s + a3) / (((v1 + v2) * a3 + v1 * v2 * s) * s * s);
        EXPECT_NEAR(inside->LaplaceSolution(s), form, 1e-12 * form) << s;
    }
}

// Late, every network is one tank of all the storages: s^2 pwD -> 1/sum.
TEST(Model34Caves, NetworksEndAsOneTankOfAllStorages) {
    auto model = Make("TModel3418");
    SetAll(*model, ParseValues("17.1=10 43.4=2 43.5=0.5 43.9=0.05 43.6=0.1 43.7=0.02 43.8=0.3 "
                               "43.1=500 43.2=1000 43.3=2000"));
    const double s = 1e-12;
    EXPECT_NEAR(s * s * model->LaplaceSolution(s), 1.0 / 3510.0, 1e-6 / 3510.0);
}

// The chains and the channel: early, s^2 pwD is one over the storage at the
// well (the cave at the well A/(V2 omega_c2), the body at the well Vw w5);
// late, every chain is closed and s^2 pwD is one over its total storage
// (shares of their sums).
TEST(Model34Caves, ChainsStartOnTheirWellsStorageAndEndOnTheTotal) {
    struct TCase {
        const char* Class;
        const char* Values;
        double Early, Late; // the storages
    };
    const char* two = "43.1=800 43.2=300 44.0=2 44.1=0.5 44.4=200 49.7=600 44.2=0.5 44.3=0.2 "
                      "49.8=0.2 49.9=0.1 44.7=0.3";
    const std::string parallel = std::string("9.1=20 ") + two;
    const std::string series = std::string("17.1=20 ") + two;
    // 20 + 800 0.5 + 300 0.2 + 0.2 2 200 + 0.1 0.5 600
    const double twoTotal = 590.0;
    const TCase cases[] = {
        {"TModel3419", "9.1=20 43.1=500 44.0=4 27.3=300 44.2=0.3", 20.0,
         20.0 + 0.7 * 300.0 + 0.3 * 500.0 / 4.0},
        {"TModel3420", parallel.c_str(), 20.0, twoTotal},
        {"TModel3421", series.c_str(), 20.0, twoTotal},
        // shares 0.5, 0.3, 0.2 of 1: A/(V2 omega_c2) = 2/9; late 0.2 150 + (400 + 9)/2
        {"TModel3422", "43.1=800 43.2=30 44.4=150 44.0=2 44.2=0.5 44.3=0.3 49.5=0.2", 4.5,
         0.2 * 150.0 + 409.0 / 2.0},
        // weights of 1.0: Vw w5 = 4; late 4 + 800 0.4 + 300 0.2 + 0.2 2 200 + 0.1 0.5 600
        {"TModel3435",
         "17.3=0.3 47.9=200 48.0=600 47.10=800 47.11=300 47.14=40 47.12=2 47.13=0.5 "
         "47.15=0.2 47.16=0.1 47.17=0.4 47.18=0.2 47.34=0.1",
         4.0, 4.0 + 320.0 + 60.0 + 80.0 + 30.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Class);
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(c.Values));
        const double early = 1e9;
        EXPECT_NEAR(early * early * model->LaplaceSolution(early) * c.Early, 1.0, 1e-3);
        const double late = 1e-13;
        EXPECT_NEAR(late * late * model->LaplaceSolution(late) * c.Late, 1.0, 1e-6);
    }
}

// Branches exchanged (kappa with 1 - kappa): the same parallel chain, another
// series chain.
TEST(Model34Caves, ParallelBranchesCommuteSeriesOnesDoNot) {
    const char* one = "43.1=800 43.2=300 44.0=2 44.1=0.5 44.4=200 49.7=600 44.2=0.5 44.3=0.2 "
                      "49.8=0.2 49.9=0.1 44.7=0.3";
    const char* other = "43.1=300 43.2=800 44.0=0.5 44.1=2 44.4=600 49.7=200 44.2=0.2 44.3=0.5 "
                        "49.8=0.1 49.9=0.2 44.7=0.7";
    for (const char* cls : {"TModel3420", "TModel3421"}) {
        auto a = Make(cls);
        auto b = Make(cls);
        SetAll(*a, ParseValues(one));
        SetAll(*b, ParseValues(other));
        const double pa = a->LaplaceSolution(1e-3);
        const double pb = b->LaplaceSolution(1e-3);
        if (std::string(cls) == "TModel3420") {
            EXPECT_NEAR(pa, pb, 1e-13 * pa);
        } else {
            EXPECT_GT(std::abs(pa - pb), 1e-3 * pa);
        }
    }
}

// The channel without end bodies, its branches long: linear flow, pD on a half
// slope (tD dpD/dtD = pD/2) once the small body at the well is filled.
TEST(Model34Caves, ChannelShowsLinearFlowsHalfSlope) {
    auto model = Make("TModel3435");
    SetAll(*model, ParseValues("17.3=0.4 47.9=1e5 48.0=1e5 47.10=0 47.11=0 47.14=1 47.12=1 "
                               "47.13=1 47.15=0.5 47.16=0.5 47.17=0 47.18=0 47.34=1e-3"));
    for (double t : {1e3, 1e4, 1e5}) {
        EXPECT_NEAR(LogDerivative(*model, t) / model->DimensionlessPressure(t), 0.5, 0.01)
            << "tD " << t;
    }
}

// The closed rectangle late: one tank of its pore volume and the cave, s^2 pwD
// -> 1/(Wa Wb/(2 pi) + Cs), Wa and Wb the sides' sums (lengths on "41.9").
TEST(Model34Caves, RectangleEndsOnItsPoreVolume) {
    auto model = Make("TModel3428");
    SetAll(*model, ParseValues("38.2=50 17.2=1 38.5=1e-5 38.3=0.1 15.1=100 15.2=300 15.3=200 "
                               "15.4=150"));
    const double s = 1e-11;
    const double expected = 1.0 / (300.0 * 450.0 / (2.0 * M_PI) + 50.0);
    EXPECT_NEAR(s * s * model->LaplaceSolution(s), expected, 1e-4 * expected);
}

// The closed rectangle around a well with its own storage: late, the whole
// reservoir drains as one tank (pseudo-steady flow), tD dpD/dtD = 2 pi tD/(Wa
// Wb) with the lengths on rw, a unit slope; the U beside it (one side open)
// stays on linear flow's half slope.
TEST(Model34Caves, ClosedRectangleEndsOnPseudoSteadyFlow) {
    auto rectangle = Make("TModel3425");
    SetAll(*rectangle, ParseValues("17.1=100 17.2=1 38.5=1e-5 38.3=0.1 15.1=100 15.2=300 "
                                   "15.3=200 15.4=150"));
    const double area = 300.0 * 450.0;
    for (double t : {1e6, 3e6, 1e7}) {
        const double expected = 2.0 * M_PI * t / area;
        EXPECT_NEAR(LogDerivative(*rectangle, t), expected, 0.01 * expected) << "tD " << t;
    }
    auto u = Make("TModel3424");
    SetAll(*u, ParseValues("17.1=100 17.2=1 38.5=1e-5 38.3=0.1 14.1=100 14.2=300 14.3=200"));
    for (double t : {1e6, 1e7}) {
        const double slope =
            std::log(LogDerivative(*u, 3 * t) / LogDerivative(*u, t)) / std::log(3.0);
        EXPECT_NEAR(slope, 0.5, 0.05) << "tD " << t;
    }
}

// With the cave's radius the well's (no cave term) and no skin, the well
// drilled into a cave is the homogeneous well with storage.
TEST(Model34Caves, CaveOfTheWellsRadiusIsTheHomogeneousWell) {
    auto cave = Make("TModel3436");
    SetAll(*cave, ParseValues("9.1=300 17.2=0 41.9=1 38.3=7"));
    auto homogeneous = Make("TModel1");
    Set(*homogeneous, "9.1", 300.0);
    Set(*homogeneous, "17.2", 0.0);
    for (double t = 1e-1; t <= 1e7; t *= 100.0) {
        const double p = test::InvertedWithTerms(*homogeneous, t, cave->StehfestTermCount());
        EXPECT_NEAR(cave->DimensionlessPressure(t), p, 1e-6 * p) << "tD " << t;
    }
}

// The wells drilled into a cave without the cave's own drop, infinite and in
// closed and constant-pressure circles of 2000 well radii, against the cave's
// wall as the well's face written from its physics (a cylinder of the cave's
// radius 20 in the rock, the skin 0.5 at the wall, CD 10;
// tools/oracles/familylimits.py, cave_limits.csv).
TEST(Model34Caves, CaveWallAsTheWellsFaceAgainstThePhysics) {
    test::ExpectPhysicsLimitsOfTable("cave_limits.csv", 15);
}

// The other cave members against their physics (tools/oracles/
// familylimits_offset.py, cave_network_limits.csv): the tank networks in real
// time from their eigenvectors (cave 3 cut off, the wellbore and two caves);
// the chains whose fractures hold storage as networks of linear-flow fractures
// (each the two-port of its diffusion), without it as tanks; the channel's two
// linear-flow branches to their end bodies; the well, a fracture and no cave
// the closed strip of linear flow; the cave in the fracture-vug rock as a
// cylinder's wall in Warren and Root's rock, in and out of circles; the large
// cave of changing storage without amplitude; the bounded dual-porosity rock
// with the cave's storage by the strip's images; the changing-storage twins at
// their neutral storage.
TEST(Model34Caves, NetworksChainsAndCavesAgainstThePhysics) {
    test::ExpectPhysicsLimitsOfTable("cave_network_limits.csv", 190);
}

// A skin below 0 at the cave's wall is the wall of the effective radius rcD e^-S
// without skin. The wells drilled into a cave (tD and CD on rw): the same member
// at S 0 with the cave's radius rcD e^-S, and with the cave of the well's radius
// the homogeneous well, which takes such a skin so. The cave in the fracture-vug
// medium (tD and the cave's storage on its own radius): the member at S 0 with
// rcD e^-S, Cc e^2S, at tD e^2S. Each curve positive and rising.
TEST(Model34Caves, NegativeSkinIsTheEffectiveWallRadius) {
    const auto wall = [](TModel& model, double skin, double) {
        Set(model, "41.9", FindEntry(model, "41.9")->Value * std::exp(-skin));
    };
    const auto caveUnits = [&wall](TModel& model, double skin, double cc) {
        wall(model, skin, cc);
        Set(model, "38.2", cc * std::exp(2.0 * skin));
    };
    ExpectEffectiveRadiusCurves("TModel3436", "38.3=0 41.9=20", "9.1", {0.0, 100.0}, false, true,
                                wall);
    for (const char* cls : {"TModel3437", "TModel3438"}) {
        ExpectEffectiveRadiusCurves(cls, "38.3=0 41.9=20 10.1=1e5", "9.1", {0.0, 100.0}, false,
                                    true, wall);
    }
    ExpectEffectiveRadiusCurves("TModel3412", "43.0=1e-4 38.3=0.1 41.9=20", "38.2", {0.0, 100.0},
                                true, true, caveUnits);
    for (const char* cls : {"TModel3413", "TModel3414"}) {
        ExpectEffectiveRadiusCurves(cls, "43.0=1e-4 38.3=0.1 41.9=20 9.3=1e6", "38.2", {0.0, 100.0},
                                    true, true, caveUnits);
    }
    for (double skin : {-1.0, -2.0}) {
        auto cave = Make("TModel3436");
        auto homogeneous = Make("TModel1");
        SetAll(*cave, ParseValues("9.1=100 41.9=1 38.3=0"));
        Set(*cave, "17.2", skin);
        Set(*homogeneous, "9.1", 100.0);
        Set(*homogeneous, "17.2", skin);
        for (double t = 1e-1; t <= 1e7; t *= 100.0) {
            const double p = test::InvertedWithTerms(*homogeneous, t, cave->StehfestTermCount());
            EXPECT_NEAR(cave->DimensionlessPressure(t), p, 1e-6 * p) << skin << " tD " << t;
        }
    }
}

// The changing storage of the large cave made neutral (CphiD = 0): the
// fracture-vug well with the cave's storage, either law.
TEST(Model34Caves, NeutralChangingStorageIsTheConstantStorageCave) {
    auto constant = Make("TModel34");
    SetAll(*constant, ParseValues("9.1=80 17.2=1.5 49.6=1e-6 49.5=0.05"));
    for (const char* cls : {"TModel3429", "TModel3430"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        SetAll(*model, ParseValues("38.2=80 17.2=1.5 43.0=1e-6 38.3=0.05 9.14=0 9.16=3"));
        for (double t = 1e-1; t <= 1e7; t *= 100.0) {
            const double p = constant->DimensionlessPressure(t);
            EXPECT_NEAR(model->DimensionlessPressure(t), p, 2e-3 * p) << "tD " << t;
        }
    }
}

// The networks' factors and conversions: no fit value read, the rate's
// magnitude, C/Ct for the storages, the hours on 3.6/Ct; and the cave term of
// the wells drilled into a cave from |q|, so an injection keeps its sign.
TEST(Model34Caves, FactorsAndConversions) {
    TWellDataRecord well = ContractWellData();
    well.B() = 1.0;
    well.Ct() = 2.0;
    auto tanks = Make("TModel3416F");
    for (double q : {10.0, -10.0}) {
        well.q() = q;
        EXPECT_NEAR(tanks->PressureFactor(well), 8.64, 1e-12);
    }
    EXPECT_NEAR(tanks->TimeFactor(well), 1.8, 1e-12);
    well.Ct() = 0.002;
    EXPECT_NEAR(tanks->TimeFactor(well), 1800.0, 1e-9);
    well.Ct() = 2.0;
    for (const char* code : {"17.1", "21.5", "21.4"}) {
        tanks->Params[tanks->Params.IndexOfCode(code)].Value = 1.0;
    }
    tanks->ToDimensionless(well);
    EXPECT_NEAR(FindEntry(*tanks, "9.1")->Value, 0.5, 1e-15);
    EXPECT_NEAR(FindEntry(*tanks, "60.8")->Value, 0.5, 1e-15);
    EXPECT_NEAR(FindEntry(*tanks, "60.9")->Value, 1.8, 1e-15);
    for (const char* code : {"17.1", "21.5", "21.4"}) {
        tanks->Params[tanks->Params.IndexOfCode(code)].Value = 0.0;
    }
    tanks->FromDimensionless(well);
    for (const char* code : {"17.1", "21.5", "21.4"}) {
        EXPECT_NEAR(tanks->Params[tanks->Params.IndexOfCode(code)].Value, 1.0, 1e-14) << code;
    }

    well = ContractWellData();
    auto cave = Make("TModel3437");
    cave->Params[0].Value = 0.05;
    const double expected =
        0.05 * 0.736832 * 20.0 * well.B() / (well.h() * well.mu() * well.rw() * well.rw());
    for (double q : {20.0, -20.0}) {
        well.q() = q;
        cave->ToDimensionless(well);
        EXPECT_NEAR(FindEntry(*cave, "38.3")->Value, expected, 1e-12 * expected);
    }
}

// The chains' factors on the fractures' conductance and their conversions,
// worked by hand from the well record (rw 0.1 m, phi 0.2, Ct 1e-3, mu 1, B 1.2,
// q 20): two fractures k1 A1 + k2 A2 = 0.1 0.5 + 0.3 0.2 = 0.11; one fracture
// k A = 0.05 4 = 0.2. Lengths on rw, areas on rw^2, volumes on rw^3, the
// storage on phi Ct rw^3 (two fractures) or phi Ct A rw (one), and back.
TEST(Model34Caves, ChainFactorsAndConversions) {
    const TWellDataRecord well = ContractWellData();
    const auto fit = [](TModel& model, const char* code) -> double& {
        return model.Params[model.Params.IndexOfCode(code)].Value;
    };
    auto two = Make("TModel3420");
    for (const auto& [code, value] :
         ParseValues("47.32=0.1 47.33=0.3 17.1=2 43.1=5 43.2=7 44.0=0.5 44.1=0.2 44.4=10 "
                     "49.7=30 44.2=4 44.3=3 49.8=2 49.9=1")) {
        fit(*two, code.c_str()) = value;
    }
    EXPECT_NEAR(two->PressureFactor(well), 0.11 * 86.4 / (20.0 * 1.2 * 0.1), 1e-12);
    EXPECT_NEAR(two->TimeFactor(well), 3.6 * 0.11 / (0.2 * 1e-3 * 1e-4), 1e-6);
    two->ToDimensionless(well);
    EXPECT_NEAR(FindEntry(*two, "44.7")->Value, 0.05 / 0.11, 1e-15);
    EXPECT_NEAR(FindEntry(*two, "9.1")->Value, 2.0 / (0.2 * 1e-3 * 1e-3), 1e-3);
    EXPECT_NEAR(FindEntry(*two, "43.2")->Value, 7000.0, 1e-9);
    EXPECT_NEAR(FindEntry(*two, "44.1")->Value, 20.0, 1e-12);
    EXPECT_NEAR(FindEntry(*two, "49.7")->Value, 300.0, 1e-12);
    EXPECT_NEAR(FindEntry(*two, "44.2")->Value, 4.0, 1e-15);
    for (const char* code : {"17.1", "43.2", "44.1", "49.7"}) {
        fit(*two, code) = 0.0;
    }
    two->FromDimensionless(well);
    EXPECT_NEAR(fit(*two, "17.1"), 2.0, 1e-12);
    EXPECT_NEAR(fit(*two, "43.2"), 7.0, 1e-12);
    EXPECT_NEAR(fit(*two, "44.1"), 0.2, 1e-15);
    EXPECT_NEAR(fit(*two, "49.7"), 30.0, 1e-12);

    auto one = Make("TModel3419");
    for (const auto& [code, value] : ParseValues("46.4=0.05 17.1=2 44.0=4 44.4=10")) {
        fit(*one, code.c_str()) = value;
    }
    EXPECT_NEAR(one->PressureFactor(well), 0.2 * 86.4 / (20.0 * 1.2 * 0.1), 1e-12);
    EXPECT_NEAR(one->TimeFactor(well), 3.6 * 0.05 / (0.2 * 1e-3 * 0.01), 1e-6);
    one->ToDimensionless(well);
    EXPECT_NEAR(FindEntry(*one, "9.1")->Value, 2.0 / (0.2 * 1e-3 * 4.0 * 0.1), 1e-9);
    EXPECT_NEAR(FindEntry(*one, "27.3")->Value, 100.0, 1e-12);
}

// Bad values give no value and say why.
TEST(Model34Caves, BadValuesGiveNoValue) {
    struct TCase {
        const char* Class;
        const char* Values;
    };
    const TCase cases[] = {
        {"TModel3415", "43.1=0"},
        {"TModel3418", "43.7=-1"},
        {"TModel3416", "9.1=-1"},
        {"TModel3416", "9.1=0 43.4=0 43.5=0"},
        {"TModel3436", "41.9=0"},
        {"TModel3413", "41.9=-2"},
        {"TModel3437", "41.9=5000 10.1=3000"},
        {"TModel3429", "38.2=-1"},
        {"TModel3412", "38.3=0"},
        {"TModel3419", "27.3=0"},
        {"TModel3420", "44.7=1"},
        {"TModel3422", "44.2=0 44.3=0 49.5=0"},
        {"TModel3435", "47.12=-1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + " " + c.Values);
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(c.Values));
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
        EXPECT_NE(model->Status.find("parameters out of range"), std::string::npos)
            << model->Status;
    }
}

} // namespace
