// The fractured-vuggy family's curves against independent references: mpmath's
// inversion of each medium's transcription (tools/oracles/fracturevug.py), the
// drainage-radius physics solved in field units, the homogeneous well in the
// limits where the media reduce to it, the textbook transition valley, the
// circles' late asymptotes, and the early storage line tD/CD.

#include "../../common/tests/PhysicsLimits.h"
#include "MemberChecks.h"
#include "tavix/families/Model34/Models.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavix;

namespace {

using namespace tavix::test;

// Every medium, boundary and storage law against mpmath's inversion of its
// transcription, pD within 0.3 % from tD 0.1 to 1e7 (storage, the valley, the
// circles felt); the two-zone composite under its plain radial-flow codes too.
TEST(Model34Oracle, MembersAgainstMpmathInversion) {
    ExpectCurvesOfTable("member_curves.csv", 120, 3e-3);
}

// At their limits, against the reservoirs written from their physics alone
// (tools/oracles/familylimits.py): the fracture-vug rock in and without its
// circles is Warren and Root's; double permeability with no exchange and kappa
// = omega one rock; the fracture-vug-pore media without exchange the fractures
// on their share of the storage, with the pores shut Warren and Root's rock of
// the vugs; identical zones one zone; the dual-porosity rock between no-flow
// lines Warren and Root's with its images. CD 10, S 1.5 (1 between the lines),
// omega 0.1, lambda 1e-5, circles of 2000 effective well radii, tD 0.1 to 1e7;
// the F and H twins at their neutral storage.
TEST(Model34Oracle, LimitsAgainstThePhysics) {
    ExpectPhysicsLimitsOfTable("physics_limits.csv", 255);
}

// The plain radial-flow codes of the dual-porosity two-zone composite make
// computing members: the fractured-vuggy composite's lists and physics, the
// changing storage neutral at CaD = CD, offered to the selection.
TEST(Model34Oracle, PlainCodesMakeTheTwoZoneComposite) {
    auto composite = Make("TModel3431");
    for (const char* code : {"AAAAAAHAAA", "AAAABAHAAA", "AAAACAHAAA"}) {
        SCOPED_TRACE(code);
        auto model = Make(code);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->ModelCode, code);
        EXPECT_EQ(model->FlowSegments.Count(), 4);
        if (model->DimensionlessParams.FindByCode("60.8") != nullptr) {
            Set(*model, "60.8", model->DimensionlessParams[0].Value);
        }
        for (double s : {1e-6, 1e-2, 1.0, 1e3}) {
            EXPECT_EQ(model->LaplaceSolution(s), composite->LaplaceSolution(s)) << "s " << s;
        }
        const TModelTableEntry* row = FindModelTableEntry(code);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->Offered);
    }
}

// The early line is tD/CD, also at CD 1 where a storage of CD + 1 would halve it.
TEST(Model34Oracle, EarlyStorageLineIsTdOverCd) {
    for (const char* cls :
         {"TModel34", "TModel3401", "TModel3403", "TModel3405", "TModel3406", "TModel3409",
          "TModel3411", "TModel3431", "TModel3434", "TModelMPY23"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        model->DimensionlessParams[0].Value = 1.0;
        EXPECT_NEAR(model->DimensionlessPressure(1e-4), 1e-4, 1e-6);
    }
}

// lambda = 0: the fractures alone with their storativity, the homogeneous well
// on tD/omega with CD/omega; double permeability with kappa = omega: the two
// systems commingled with one diffusivity, the homogeneous well itself.
TEST(Model34Oracle, MediaWithoutExchangeAreTheHomogeneousWell) {
    struct TCase {
        const char* Class;
        const char* Values;
        double Omega; // the flowing storativity
    };
    const TCase cases[] = {
        {"TModel34", "49.6=0 49.5=0.3", 0.3},
        {"TModel3406", "38.4=0 38.5=0 38.1=1 38.2=1 38.3=0.5", 0.2},
        {"TModel3403", "49.6=0 49.5=0.3 20.3=0.3", 1.0},
        {"TModel3409", "38.4=0 38.5=0 43.0=0 38.1=0 38.2=2 38.3=3 20.3=0.6", 1.0},
        {"TModel3431", "47.2=0 47.3=0 38.3=0.3 47.0=0.3 47.1=5 50.9=1", 0.3},
    };
    auto homogeneous = Make("TModel1");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Class);
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(c.Values));
        model->DimensionlessParams[0].Value = 30.0;
        Set(*model, "17.2", 1.5);
        Set(*homogeneous, "9.1", 30.0 / c.Omega);
        Set(*homogeneous, "17.2", 1.5);
        for (double t = 1e-1; t <= 1e7; t *= 100.0) {
            const double p =
                test::InvertedWithTerms(*homogeneous, t / c.Omega, model->StehfestTermCount());
            EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-6 * p) << "tD " << t;
        }
    }
}

// omega 0.01, lambda 1e-6, no storage: the derivative's minimum within one grid
// step of lambda tD = omega ln(1/omega) at the textbook depth, for the
// fracture-vug medium and the fracture-vug-pore medium with the pores shut off.
TEST(Model34Oracle, TheWarrenRootValley) {
    const double omega = 0.01;
    const double lambda = 1e-6;
    for (const char* values :
         {"49.6=1e-6 49.5=0.01", "38.4=1e-6 38.5=0 38.1=0.99 38.2=0 38.3=0.01"}) {
        auto model = Make(values[0] == '4' ? "TModel34" : "TModel3406");
        SCOPED_TRACE(model->ModelCode);
        SetAll(*model, ParseValues(values));
        Set(*model, "9.1", 0.0);
        Set(*model, "17.2", 0.0);
        ExpectWarrenRootValley(*model, omega, lambda);
    }
}

// Late in the circles: closed, pD rises at 1/(R^2/2 + CD), the whole system's
// storativity and the wellbore's taking up the rate (R the physical radius in
// well radii, the effective one times e^-S); at constant pressure pD levels at
// ln R + S, the effective radius's ln.
TEST(Model34Oracle, CircleAsymptotes) {
    const double skin = 1.0;
    const double reD = 500.0; // effective well radii
    const double physical = reD * std::exp(-skin);
    for (const char* cls : {"TModel3402", "TModel3405", "TModel3408", "TModel3411"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        Set(*model, "17.2", skin);
        Set(*model, std::string_view(cls) == "TModel3411" ? "47.29" : "9.3", reD);
        const double t = 1e8;
        const double slope =
            (model->DimensionlessPressure(1.1 * t) - model->DimensionlessPressure(t)) / (0.1 * t);
        const double expected =
            1.0 / (0.5 * physical * physical + model->DimensionlessParams[0].Value);
        EXPECT_NEAR(slope, expected, 1e-3 * expected);
    }
    for (const char* cls : {"TModel3401", "TModel3404", "TModel3407", "TModel3410"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        Set(*model, "17.2", skin);
        Set(*model, std::string_view(cls) == "TModel3401" ? "9.3" : "47.29", reD);
        EXPECT_NEAR(model->DimensionlessPressure(1e9), std::log(reD), 1e-4);
    }
}

// F and H members with the second storage equal to CD are their
// constant-storage members, bit for bit in Laplace space (the tank networks'
// and the chains' twins too).
TEST(Model34Oracle, NeutralChangingStorageIsTheConstantStorageMember) {
    for (const auto& spec : Model34::MemberTable()) {
        if (spec.Invariants.EarlyStorage != "60.8") {
            continue;
        }
        const std::string cls(spec.ClassName);
        SCOPED_TRACE(cls);
        auto member = Make(cls);
        auto sibling = Make(cls.substr(0, cls.size() - 1));
        Set(*member, "60.8", member->DimensionlessParams[0].Value);
        for (double s : {1e-6, 1e-2, 1.0, 1e3}) {
            EXPECT_EQ(member->LaplaceSolution(s), sibling->LaplaceSolution(s)) << "s " << s;
        }
    }
}

// Identical zones (M 1, a2 = omega1, b2 = 1 - omega1, lambda2 = lambda1): the
// two-zone members are one dual-porosity zone, the fracture-vug well.
TEST(Model34Oracle, IdenticalZonesAreOneDualPorosityZone) {
    auto single = Make("TModel34");
    SetAll(*single, ParseValues("9.1=50 17.2=2 49.6=3e-6 49.5=0.05"));
    for (const char* cls : {"TModel3431", "TModel3432", "TModel3433"}) {
        SCOPED_TRACE(cls);
        auto zones = Make(cls);
        SetAll(*zones,
               ParseValues("17.1=50 17.2=2 50.9=1 18.4=30 47.2=3e-6 47.3=3e-6 38.3=0.05 47.0=0.05 "
                           "47.1=0.95"));
        if (std::string_view(cls) != "TModel3431") {
            Set(*zones, "18.12", 1e9);
        }
        ExpectTwinCurve(*zones, *single, 1e-6);
    }
}

// TModel3434 at CD far from 1, taken through its own factors to field units,
// against the same physics solved in field units with mpmath (the reference
// radius in the well radius's place; the well record's radius plays no part).
TEST(Model34Oracle, DrainageRadiusInFieldUnits) {
    const auto rows = ReadCsvRows("drainage_field.csv");
    ASSERT_EQ(rows.size(), 7u);
    auto model = Make("TModel3434");
    const auto& r = rows[0];
    TWellDataRecord well;
    well.h() = std::stod(r[1]);
    well.phi() = std::stod(r[2]);
    well.mu() = std::stod(r[3]);
    well.Ct() = std::stod(r[4]);
    well.q() = std::stod(r[5]);
    well.B() = std::stod(r[6]);
    well.rw() = 0.1;
    model->Params[0].Value = std::stod(r[0]);
    const std::pair<const char*, int> fit[] = {
        {"17.1", 7}, {"19.3", 10}, {"19.2", 11}, {"47.4", 8}, {"47.5", 9}};
    for (const auto& [code, column] : fit) {
        model->Params.FindByCode(code)->Value = std::stod(r[column]);
    }
    model->ToDimensionless(well);
    const double cd = model->DimensionlessParams[0].Value;
    EXPECT_GT(cd, 100.0);
    const double pf = model->PressureFactor(well);
    const double tf = model->TimeFactor(well);
    for (const auto& row : rows) {
        const double t = std::stod(row[12]);
        const double dp = std::stod(row[13]);
        SCOPED_TRACE("t " + row[12]);
        EXPECT_NEAR(model->DimensionlessPressure(tf * t) / pf, dp, 3e-3 * dp);
    }
}

// TModel3434 on its reference radius against the Warren-Root well without skin
// in the closed circle of its drainage radius (tools/oracles/familylimits.py),
// at CD 1 and at CD 500, where a time factor on 2/CD beside a kernel on 2 CD
// would part.
TEST(Model34Oracle, DrainageRadiusAgainstTheWellInItsCircle) {
    ExpectPhysicsLimitsOfTable("drainage_limits.csv", 12);
}

// Values outside the media's domains give no value and say why.
TEST(Model34Oracle, BadInputGivesNoValueAndAStatus) {
    struct TCase {
        const char* Class;
        const char* Values;
    };
    const TCase cases[] = {
        {"TModel34", "49.5=1.5"},   {"TModel34", "49.5=0"},
        {"TModel34", "49.6=-1e-5"}, {"TModel3402", "9.3=0.5"},
        {"TModel3403", "20.3=1"},   {"TModel3403", "49.5=1"},
        {"TModel3406", "38.1=-1"},  {"TModel3406", "38.1=0 38.2=0 38.3=0"},
        {"TModel3431", "18.4=0.5"}, {"TModel3433", "18.12=50 18.4=100"},
        {"TModel3434", "47.5=1"},   {"TModel34F", "60.8=0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + " " + c.Values);
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(c.Values));
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
        EXPECT_EQ(model->Status.rfind("parameters out of range: ", 0), 0u) << model->Status;
    }
}

} // namespace
