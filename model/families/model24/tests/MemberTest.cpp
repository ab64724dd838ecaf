// The horizontal wells in a slab: the curves against the real-time
// source-function solution (tools/oracles/slabwell.py), the flow regimes at
// their levels, the mirror image of the two mixed codes, the reductions to the
// homogeneous slab, the skin at the well, the geometry's conversions and bad
// input.

#include "../../common/tests/PhysicsLimits.h"
#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/families/common/SlabWell.h"
#include "tavix/families/model24/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tavix;
using test::LogDerivative;
using test::Make;
using test::Set;

namespace {

// The code of each kind of faces (the real-time table's "NN", "PP", "NP", "PN").
const std::map<std::string, std::string> FacesCode = {
    {"NN", "ABAAAAAAAA"}, {"PP", "ABAAAAAABA"}, {"NP", "ABAAAAAACA"}, {"PN", "ABAAAAAADA"}};

void SetGeometry(TModel& model, double hD, double lD, double zwD, double zD) {
    Set(model, "9.13", hD);
    Set(model, "37.2", lD);
    Set(model, "37.3", zwD);
    Set(model, "37.4", zD);
}

// The member of a row of the oracle's whole-member tables: faces, CD, S, hD,
// LD, zwD, zD (then tD and pD).
std::unique_ptr<TModel> StoredMember(const std::vector<std::string>& row) {
    auto model = Make(FacesCode.at(row[0]));
    Set(*model, "9.1", std::stod(row[1]));
    Set(*model, "17.2", std::stod(row[2]));
    SetGeometry(*model, std::stod(row[3]), std::stod(row[4]), std::stod(row[5]), std::stod(row[6]));
    return model;
}

// Without storage and skin the members are the uniform-flux line source once
// its signal has crossed the well's radius (before, the well's face, the
// cylinder, keeps the pressure rising with the flow the well takes): several
// lengths, thicknesses and positions (one 5 % of the thickness from a face),
// each kind of faces, from linear flow to the late level. Earlier times are
// the kernel's, held to the same source functions in Laplace space below, and
// the whole member's, held to the oracle with its face, skin and storage.
TEST(Model24, CurvesAgainstTheRealTimeSourceFunctions) {
    const auto rows = test::ReadCsvRows("slab_realtime.csv");
    ASSERT_EQ(rows.size(), 25u);
    for (const auto& row : rows) {
        const double t = std::stod(row[5]), p = std::stod(row[6]);
        if (t < 1e4) {
            continue;
        }
        auto model = Make(FacesCode.at(row[0]));
        Set(*model, "9.1", 0.0);
        SetGeometry(*model, std::stod(row[1]), std::stod(row[2]), std::stod(row[3]),
                    std::stod(row[4]));
        // The inversion's eight (twelve) terms: 1e-4 on the flow regimes.
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 2e-4 * p)
            << row[0] << " hD " << row[1] << " LD " << row[2] << " zwD " << row[3] << " at " << t
            << ": " << model->Status;
    }
}

// The whole member, the well's face, its skin and its storage, against the
// oracle's transform of the source functions with the same three, inverted at
// 30 digits: the storage's unit slope from tD 1e-3, the mirrored mixed faces,
// a negative skin (the well of the effective radius).
TEST(Model24, CurvesWithStorageAndSkinAgainstTheOracle) {
    const auto rows = test::ReadCsvRows("slab_curves.csv");
    ASSERT_EQ(rows.size(), 24u);
    for (const auto& row : rows) {
        auto model = StoredMember(row);
        const double t = std::stod(row[7]), p = std::stod(row[8]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-3 * p)
            << row[0] << " CD " << row[1] << " S " << row[2] << " at " << t << ": "
            << model->Status;
    }
}

// The slab's kernel itself, s times the Laplace-space pressure, against the
// Laplace transform of the same source functions: late (the modes), early (the
// images) and between, near a face and with each kind of faces.
TEST(Model24, SlabKernelAgainstTheTransformOfTheSourceFunctions) {
    const std::map<std::string, families::TSlabFaces> faces = {
        {"NN", families::TSlabFaces::Closed},
        {"PP", families::TSlabFaces::ConstantPressure},
        {"NP", families::TSlabFaces::ClosedBelow},
        {"PN", families::TSlabFaces::ClosedAbove}};
    const auto rows = test::ReadCsvRows("slab_laplace.csv");
    ASSERT_EQ(rows.size(), 20u);
    for (const auto& row : rows) {
        const families::TSlabWell well{faces.at(row[0]), std::stod(row[1]), std::stod(row[2]),
                                       std::stod(row[3]), std::stod(row[4])};
        const double g = std::stod(row[6]);
        const families::TKernelResult r = families::SlabLineSource(well, std::stod(row[5]));
        ASSERT_TRUE(r) << families::KernelStatusText(r);
        EXPECT_NEAR(r.Value, g, 1e-8 * g) << row[0] << " hD " << row[1] << " at s " << row[5];
    }
}

// hD 100, Lh = 5000 rw: vertical radial flow at 1/(4 LD) (once the well's
// face is behind it, 1.1 % short at tD 300) until the faces are
// felt, linear flow along the well (half slope) while its ends are not, then
// pseudo-radial flow at 0.5; constant-pressure faces level off.
TEST(Model24, FlowRegimesAtTheirLevels) {
    auto closed = Make("TModel24");
    Set(*closed, "9.1", 0.0);
    SetGeometry(*closed, 100.0, 50.0, 0.5, 0.51);
    EXPECT_NEAR(LogDerivative(*closed, 300.0), 0.25 / 50.0, 0.015 * 0.005) << "vertical radial";
    const double ratio = LogDerivative(*closed, 1e5) / LogDerivative(*closed, 1e4);
    EXPECT_NEAR(ratio, std::sqrt(10.0), 0.05) << "linear flow's half slope";
    EXPECT_NEAR(LogDerivative(*closed, 1e10), 0.5, 0.001) << "pseudo-radial";

    for (const char* open : {"TModel2403", "TModel2401", "TModel2402"}) {
        auto member = Make(open);
        Set(*member, "9.1", 0.0);
        SetGeometry(*member, 100.0, 50.0, 0.5, 0.51);
        EXPECT_NEAR(LogDerivative(*member, 300.0), 0.005, 0.015 * 0.005) << open;
        const double steady = member->DimensionlessPressure(1e8);
        EXPECT_NEAR(member->DimensionlessPressure(1e6), steady, 1e-6 * steady) << open;
        EXPECT_LT(steady, closed->DimensionlessPressure(1e6)) << open;
    }
}

// "C" codes are no-flow below the well and open above, "D" codes the reverse:
// the one is the other with the well (and its pressure point) turned over
// the mid-plane, and at the same place they differ.
TEST(Model24, TheTwoMixedCodesAreMirrorImages) {
    const std::pair<const char*, const char*> pairs[] = {{"TModel2401", "TModel2402"},
                                                         {"TModel2401F", "TModel2402F"},
                                                         {"TModel2407H", "TModel2406H"}};
    for (const auto& [c, d] : pairs) {
        auto below = Make(c);
        auto above = Make(d);
        SetGeometry(*below, 300.0, 1.5, 0.2, 0.21);
        SetGeometry(*above, 300.0, 1.5, 0.8, 0.79);
        for (double t : {1.0, 1e3, 1e5, 1e7}) {
            const double p = below->DimensionlessPressure(t);
            EXPECT_NEAR(above->DimensionlessPressure(t), p, 1e-9 * p) << c << " at " << t;
        }
        SetGeometry(*above, 300.0, 1.5, 0.2, 0.21);
        const double ratio = above->DimensionlessPressure(1e7) / below->DimensionlessPressure(1e7);
        EXPECT_GT(std::abs(ratio - 1.0), 0.1) << c;
    }
}

// The dual-porosity members with omega = 1 are the homogeneous slab; the
// low-permeability member with gamma = 0, asked at tD/CD, is TModel24 at tD.
TEST(Model24, ReductionsToTheHomogeneousSlab) {
    const std::pair<const char*, const char*> twins[] = {
        {"TModel2413", "TModel24"}, {"TModel2414", "TModel2401"}, {"TModel2416", "TModel2403"}};
    for (const auto& [dual, homogeneous] : twins) {
        auto d = Make(dual);
        auto h = Make(homogeneous);
        Set(*d, "20.4", 1.0);
        Set(*d, "20.5", 1e-4);
        for (double t : {1.0, 1e2, 1e4, 1e6, 1e8}) {
            const double p = h->DimensionlessPressure(t);
            EXPECT_NEAR(d->DimensionlessPressure(t), p, 1e-12 * p) << dual << " at " << t;
        }
    }
    auto low = Make("TModel2417");
    auto root = Make("TModel24");
    Set(*low, "30.1", 0.0);
    const double cd = low->DimensionlessParams.FindByCode("9.1")->Value;
    for (double t : {1.0, 1e2, 1e4, 1e6, 1e8}) {
        const double p = root->DimensionlessPressure(t);
        EXPECT_NEAR(low->DimensionlessPressure(t / cd), p, 1e-12 * p) << "at " << t;
    }
    // With gamma the pressure rises faster, and past its limit there is no value.
    Set(*low, "30.1", 0.05);
    EXPECT_GT(low->DimensionlessPressure(1e4 / cd), root->DimensionlessPressure(1e4));
    Set(*low, "30.1", 0.5);
    EXPECT_TRUE(std::isnan(low->DimensionlessPressure(1e6 / cd)));
    EXPECT_NE(low->Status.find("pressure-sensitive"), std::string::npos) << low->Status;
    // Its time is tD/CD: a well without storage has none, and says so.
    Set(*low, "30.1", 0.05);
    Set(*low, "9.1", 0.0);
    for (double t : {1.0, 1e4, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(low->DimensionlessPressure(t))) << t;
        EXPECT_NE(low->Status.find("without wellbore storage (CD = 0)"), std::string::npos)
            << low->Status;
    }
}

// The skin is a pressure drop at the well, S/(2 LD): the derivative, and so the
// start of linear and pseudo-radial flow, stays where it was (a skin that
// scales time by e^2S moves both by e^10 at S = 5).
TEST(Model24, TheSkinActsAtTheWellOnly) {
    for (const char* cls : {"TModel24", "TModel2401", "TModel2413"}) {
        auto clean = Make(cls);
        auto damaged = Make(cls);
        for (auto* m : {clean.get(), damaged.get()}) {
            Set(*m, "9.1", 0.0);
            SetGeometry(*m, 100.0, 10.0, 0.5, 0.51);
        }
        Set(*damaged, "17.2", 5.0);
        for (double t : {10.0, 1e3, 1e5, 1e7}) {
            EXPECT_NEAR(LogDerivative(*damaged, t), LogDerivative(*clean, t), 1e-6) << cls;
            EXPECT_NEAR(damaged->DimensionlessPressure(t) - clean->DimensionlessPressure(t),
                        5.0 / (2.0 * 10.0), 1e-6)
                << cls << " at " << t;
        }
    }
}

// A skin below 0 is the well of the effective radius rw e^-S without skin: the
// curve, with and without storage, is positive and rising and is the oracle's
// well read at e^-S radii; each kind of member is itself at S = 0 with its
// pressure point moved there. A radius that reaches a face gives no value.
TEST(Model24, ANegativeSkinIsTheWellOfTheEffectiveRadius) {
    const auto rows = test::ReadCsvRows("slab_negative_skin.csv");
    ASSERT_EQ(rows.size(), 60u);
    double previous = 0.0;
    for (const auto& row : rows) {
        auto model = StoredMember(row);
        const double t = std::stod(row[7]), p = std::stod(row[8]);
        const double ours = model->DimensionlessPressure(t);
        EXPECT_NEAR(ours, p, 1e-3 * p) << row[0] << " CD " << row[1] << " S " << row[2] << " at "
                                       << t << ": " << model->Status;
        EXPECT_GT(ours, t == 1e-2 ? 0.0 : previous) << row[0] << " CD " << row[1] << " at " << t;
        previous = ours;
    }
    for (const char* cls :
         {"TModel24", "TModel2401F", "TModel2402H", "TModel2413", "TModel2405H", "TModel2417"}) {
        for (const double cd : {0.0, 100.0}) {
            if (cd == 0.0 && std::string_view(cls) == "TModel2417") {
                continue; // its time is tD/CD: no value at CD 0 (above)
            }
            for (const double skin : {-1.0, -2.0}) {
                auto model = Make(cls);
                auto reference = Make(cls);
                Set(*model, "9.1", cd);
                Set(*reference, "9.1", cd);
                Set(*model, "17.2", skin);
                SetGeometry(*model, 300.0, 1.5, 0.4, 0.41);
                SetGeometry(*reference, 300.0, 1.5, 0.4, 0.4 + (0.41 - 0.4) * std::exp(-skin));
                for (const double t : {1e-2, 1.0, 1e2, 1e4, 1e6}) {
                    const double p = reference->DimensionlessPressure(t);
                    EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-12 * p)
                        << cls << " CD " << cd << " S " << skin << " at " << t;
                }
            }
        }
    }
    auto model = Make("TModel24");
    SetGeometry(*model, 200.0, 2.0, 0.98, 0.985);
    Set(*model, "17.2", -2.0);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
    EXPECT_NE(model->Status.find("effective radius"), std::string::npos) << model->Status;
}

// hD = (h/rw) sqrt(kh/kv), LD = (L/2h) sqrt(kv/kh), zD = zwD + rw/h on the well
// record; back, L and zwD (C on rw, as the way there), kh and kv as they were.
TEST(Model24, GeometryConvertsOnTheWellRecord) {
    const TWellDataRecord well = test::ContractWellData(); // h 10 m, rw 0.1 m
    for (const char* cls : {"TModel24", "TModel2401F", "TModel2417H"}) {
        auto model = Make(cls);
        model->Params[0].Value = 0.04; // kh
        TParam* kv = model->Params.FindByCode(std::string(cls) == "TModel24" ? "60.16" : "31.2");
        TParam* length = model->Params.FindByCode(std::string(cls) == "TModel24" ? "60.23" : "1.9");
        TParam* zw = model->Params.FindByCode(std::string(cls) == "TModel24" ? "60.24" : "37.3");
        ASSERT_TRUE(kv && length && zw) << cls;
        kv->Value = 0.01;
        length->Value = 400.0;
        zw->Value = 0.3;
        model->Params.FindByCode("17.1")->Value = 0.5;
        model->ToDimensionless(well);
        const auto dim = [&](const char* code) {
            return model->DimensionlessParams.FindByCode(code)->Value;
        };
        EXPECT_DOUBLE_EQ(dim("9.13"), 200.0) << cls;
        EXPECT_DOUBLE_EQ(dim("37.2"), 10.0) << cls;
        EXPECT_DOUBLE_EQ(dim("37.3"), 0.3) << cls;
        EXPECT_DOUBLE_EQ(dim("37.4"), 0.31) << cls;
        const double cd = dim("9.1");
        length->Value = 0.0;
        zw->Value = 0.0;
        model->FromDimensionless(well);
        EXPECT_NEAR(length->Value, 400.0, 1e-9) << cls;
        EXPECT_DOUBLE_EQ(zw->Value, 0.3) << cls;
        EXPECT_NEAR(model->Params.FindByCode("17.1")->Value, 0.5, 1e-12) << cls;
        model->ToDimensionless(well);
        EXPECT_DOUBLE_EQ(dim("9.1"), cd) << cls;

        // A length that is not positive: no curve, with the reason.
        length->Value = 0.0;
        model->ToDimensionless(well);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0))) << cls;
        EXPECT_EQ(model->Status.rfind("parameters out of range", 0), 0u) << model->Status;
    }
}

// The multiphase fluid kinds hold the vertical permeability under "50.7", and it
// converts as "31.2" does.
TEST(Model24, MultiphaseKindsHoldTheirOwnVerticalPermeability) {
    for (const int kind : {4, 5}) {
        test::TFluidDocument document(kind);
        auto model = TModelFactory().CreateModel("ABAAAABACA", {.Document = &document});
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->Params.IndexOfCode("31.2"), -1);
        ASSERT_EQ(model->Params.IndexOfCode("50.7"), 3) << kind;
        EXPECT_EQ(model->Params[model->Params.Count() - 1].Code, "17.20");
        model->Params[0].Value = 0.04;
        model->Params[3].Value = 0.01;
        model->Params.FindByCode("1.9")->Value = 400.0;
        model->Params.FindByCode("37.3")->Value = 0.5;
        model->ToDimensionless(test::ContractWellData());
        EXPECT_DOUBLE_EQ(model->DimensionlessParams.FindByCode("9.13")->Value, 200.0);
    }
}

// Values outside the layer or not positive give no value and say which before
// any series runs; a well at a tenth of a radius from a face still computes.
TEST(Model24, BadInputGivesNoValueWithItsReason) {
    const struct {
        const char* Class;
        const char* Code;
        double Value;
        const char* Names;
    } cases[] = {
        {"TModel24", "9.13", 0.0, "hD"},       {"TModel24", "37.2", -1.0, "LD"},
        {"TModel2403", "37.3", 1.2, "zwD"},    {"TModel2401", "37.4", 0.0, "zD"},
        {"TModel2413", "20.4", 0.0, "omega"},  {"TModel2405F", "20.5", -1.0, "lambda"},
        {"TModel2417", "30.1", -0.1, "gamma"}, {"TModel24", "9.1", -1.0, "CD"},
        {"TModel2417F", "60.8", 0.0, "CaD"},
    };
    for (const auto& c : cases) {
        auto model = Make(c.Class);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0))) << c.Class << " " << c.Code;
        EXPECT_EQ(model->Status.rfind("parameters out of range", 0), 0u) << model->Status;
        EXPECT_NE(model->Status.find(c.Names), std::string::npos) << model->Status;
    }
    // The pressure point on the well's axis.
    auto model = Make("TModel24");
    Set(*model, "37.4", 0.5);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
    EXPECT_FALSE(model->Status.empty());
    // Near a face.
    SetGeometry(*model, 2000.0, 0.2, 0.0005, 0.001);
    EXPECT_TRUE(std::isfinite(model->DimensionlessPressure(1e6))) << model->Status;
}

// The members at the limits where their reservoir has a solution written from
// its physics alone (tools/oracles/familylimits_m24.py): the dual-porosity slab
// wells of every kind of faces as the uniform-flux well in Warren and Root's
// slab by the layer's vertical modes (hD 10, LD 15, omega 0.1, lambda 1e-6,
// CD 100, S 0.5); the multi-stage well's uniform-flux fractures alone, far
// apart and 2 xf apart at one pressure; the trilinear, threshold-gradient and
// linear-composite fractures with nothing past the tips as the fracture of
// finite conductivity fed across its closed strip (FCD 10, the strip 4 xf).
// TModel2408F and 2408H, on the multi-stage family's rows, as three fractures
// of infinite and of finite conductivity (CfD 5) cut into panels of uniform
// flux (tools/oracles/familylimits_m39_panels.py). The changing-storage twins
// at their neutral storage.
TEST(Model24Limits, MembersAgainstTheirReservoirs) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 55);
    test::ExpectPhysicsLimitsOfTable("fracture_limits.csv", 294);
    test::ExpectPhysicsLimitsOfTable("stage_limits.csv", 10);
}

} // namespace
