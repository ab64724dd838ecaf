// The first descriptor family through the factory: the finite-conductivity fracture in
// a closed circle at its limits, the fractures in constant-pressure
// circles at their steady levels and in equal zones as the homogeneous
// fracture, the composites of three and four zones against the transfer
// matrices in mpmath and their curves, the
// square against the reflection generator, neutral changing storage, the bounds
// request of the descriptors that send it, the rows nothing defines, and triple
// porosity (the reductions, the two valleys, the linear solve in mpmath, the
// storativity shares and the permeability share, the factors).

#include "../../common/tests/PhysicsLimits.h"
#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/families/ModelMPY/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

using namespace tavix;

namespace {

using test::LogDerivative;
using test::Make;
using test::Set;

// Three and four zones against the transfer matrices of
// tools/oracles/multizone.py (mpmath, 30 digits), with their storage law.
TEST(ModelMPY, ZonesAgainstTheTransferMatrices) {
    test::ExpectLaplaceOfTable("composite_laplace.csv", 6u * 5u, 1e-9);
}

// The composites' and the square's curves against their transcriptions (the
// zones' system in complex double precision by Talbot's method; the square's
// images by the reflection generator, the strip's modes beyond tD 1e5): within
// the program's 0.3 %.
TEST(ModelMPY, CurvesAgainstTheirTranscriptions) {
    test::ExpectCurvesOfTable("member_curves.csv", 9u * 5u, 3e-3);
}

// The square closed on three sides and at constant pressure on the fourth
// levels off at the steady pressure; with the constant-pressure side far away
// it is the closed square's pseudo-steady state until that side is felt.
TEST(ModelMPY, TheSquareLevelsOff) {
    auto square = Make("TModelMPY27");
    ASSERT_NE(square, nullptr);
    const double p7 = square->DimensionlessPressure(1e7);
    const double p8 = square->DimensionlessPressure(1e8);
    EXPECT_NEAR(p8, p7, 1e-6 * p7);
    EXPECT_LT(std::abs(LogDerivative(*square, 1e7)), 1e-4);
}

// The F and H members with their early storage equal to CD are their
// constant-storage siblings, curve for curve.
TEST(ModelMPY, NeutralChangingStorageIsTheConstantStorageMember) {
    const struct {
        const char* Constant;
        const char* Twins[2];
    } groups[] = {{"TModelMPY7", {"TModelMPY8", "TModelMPY9"}},
                  {"TModelMPY13", {"TModelMPY14", "TModelMPY15"}},
                  {"TModelMPY19", {"TModelMPY20", "TModelMPY21"}},
                  {"TModelMPY27", {"TModelMPY27F", "TModelMPY27H"}},
                  {"TModelMPY2", {"TModelMPY2F", "TModelMPY2H"}},
                  {"TModelMPY4", {"TModelMPY4F", "TModelMPY4H"}},
                  {"TModelMPY5", {"TModelMPY5F", "TModelMPY5H"}},
                  {"TModelMPY6", {"TModelMPY6F", "TModelMPY6H"}}};
    for (const auto& group : groups) {
        for (const char* twin : group.Twins) {
            test::ExpectNeutralEarlyLateTwin(group.Constant, twin);
        }
    }
    // Triple porosity's twins invert with twelve terms: in Laplace space.
    for (const auto& [base, twins] :
         {std::pair{"TModelMPY24", std::pair{"TModelMPY24F", "TModelMPY24H"}},
          {"TModelMPY26", std::pair{"TModelMPY26F", "TModelMPY26H"}}}) {
        auto constant = Make(base);
        ASSERT_NE(constant, nullptr);
        for (const char* cls : {twins.first, twins.second}) {
            SCOPED_TRACE(cls);
            auto twin = Make(cls);
            ASSERT_NE(twin, nullptr);
            Set(*twin, "60.8", test::FindEntry(*twin, "9.1")->Value);
            for (const double s : {1e-8, 1e-4, 1.0, 1e3}) {
                const double expected = constant->LaplaceSolution(s);
                EXPECT_EQ(twin->LaplaceSolution(s), expected) << "s " << s;
            }
        }
    }
}

// The composite, square and fracture descriptors ask the Python side once for
// their bounds, with their identifier, after their codes; the reply lands on the
// codes in order and "17.20" keeps the symbol file's. Triple porosity and the
// fracture in a closed circle ask nothing.
TEST(ModelMPY, TheDescriptorsAskForTheirBoundsOnce) {
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("modelmpy-bridge-" + std::to_string(getpid()));
    std::string lb, ub, x0;
    for (int i = 0; i < 15; ++i) {
        lb += (i ? "," : "") + std::to_string(i);
        ub += (i ? "," : "") + std::to_string(100 + i);
        x0 += (i ? "," : "") + std::to_string(10 + i);
    }
    TFakePythonRunner runner;
    runner.SetAnswer(std::string(PythonMID::WTMGetInformation), R"({"VarLb": [)" + lb +
                                                                    R"(], "VarUb": [)" + ub +
                                                                    R"(], "Varx0": [)" + x0 + "]}");
    {
        TdmModel bridge(runner, log);
        auto model = TModelFactory().CreateModel("AAAABAGKAA", {.Python = &bridge}); // MPY17
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(runner.RequestCount(), 1u);
        EXPECT_EQ(runner.LastRequest()["par"]["WellTestModelID"],
                  "V___F_R_fA_A_A_A_A_A_A_A_fLQQOQ___");
        ASSERT_EQ(model->Params.Count(), 16);
        // In the module's units (a permeability in mD) read into the program's.
        for (int i = 0; i < 15; ++i) {
            const double f = PythonModelUnitFactor(model->Params[i]);
            EXPECT_EQ(model->Params[i].MinValue, i / f);
            EXPECT_EQ(model->Params[i].MaxValue, (100 + i) / f);
            EXPECT_EQ(model->Params[i].Value, (10 + i) / f);
        }
        EXPECT_EQ(model->Params[15].Code, "17.20");
        EXPECT_NE(model->Params[15].Value, 25.0);
        ASSERT_NE(TModelFactory().CreateModel("AAAAAAKAAA", {.Python = &bridge}), nullptr);
        EXPECT_EQ(runner.RequestCount(), 1u);
        // The fracture in a constant-pressure circle with F-type storage: its
        // eight codes take the reply in order.
        auto fracture = TModelFactory().CreateModel("AAAABBAKBA", {.Python = &bridge}); // MPY2F
        ASSERT_NE(fracture, nullptr);
        EXPECT_EQ(runner.RequestCount(), 2u);
        EXPECT_EQ(runner.LastRequest()["par"]["WellTestModelID"], "VF_FF_R_fA_A_fLQQOP___");
        EXPECT_EQ(test::ParamCodes(fracture->Params),
                  (std::vector<std::string>{"17.25", "17.2", "17.1", "60.8", "60.9", "25.2",
                                            "60.12", "10.1", "17.20"}));
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(fracture->Params[i].Value,
                      (10 + i) / PythonModelUnitFactor(fracture->Params[i]));
        }
        // The fracture in a closed circle has no identifier: it asks nothing.
        for (const char* code : {"AAAAABAKAA", "AAAABBAKAA", "AAAACBAKAA"}) {
            ASSERT_NE(TModelFactory().CreateModel(code, {.Python = &bridge}), nullptr);
        }
        EXPECT_EQ(runner.RequestCount(), 2u);
    }
    std::filesystem::remove(log);
}

// The four rows that nothing defines: creatable for their codes, "17.20" their
// only fit entry, one storage segment, no value with their status, and left out
// of the selection.
TEST(ModelMPY, TheRowsNothingDefinesHaveNoValue) {
    for (const char* cls : {"TModelMPY22", "TModelMPY25", "TModelMPY25F", "TModelMPY25H"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->Params.Count(), 1);
        EXPECT_EQ(model->Params[0].Code, "17.20");
        EXPECT_EQ(model->FlowSegments.Count(), 1);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(1.0)));
        EXPECT_EQ(model->Status, "no parameters defined for this model");
        EXPECT_TRUE(std::isnan(model->PressureFactor(test::ContractWellData())));
        const TModelTableEntry* row = FindModelTableClass(cls);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->Offered);
    }
}

// The finite-conductivity fracture in a closed circle, on the half-length,
// without storage and skin: before the circle is felt, the plane's fracture of
// the same conductivity (the fracture family's root, TModel12) at every
// conductivity; a rise of ln(10)/2 = 1.1513 a decade in pseudo-radial flow (CfD
// 100, reD 1000); at high conductivity the early linear flow sqrt(pi tD); in a
// circle of 5 half-lengths the pseudo-steady rise of 2/reD^2 a unit of tD (the
// circle's area pi reD^2 on the half-length). Its values against the fracture
// solved on graded segments with the circle's exact field are the twin table's
// (model/factory/tests, TwinTable_ModelMPY).
TEST(ModelMPY, TheFiniteConductivityFractureInAClosedCircle) {
    auto model = Make("TModelMPY1");
    auto plane = Make("TModel12");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(plane, nullptr);
    Set(*model, "17.1", 0.0);
    Set(*model, "17.2", 0.0);
    Set(*model, "10.1", 1000.0);
    test::SetHeld(*plane, {{"9.1", 0.0}, {"25.4", 0.0}});
    for (const double cfd : {0.5, 5.0, 100.0}) {
        Set(*model, "60.12", cfd);
        Set(*plane, "25.7", cfd);
        for (const double t : {1e-3, 0.1, 10.0}) {
            EXPECT_NEAR(model->DimensionlessPressure(t), plane->DimensionlessPressure(t),
                        1e-9 * plane->DimensionlessPressure(t))
                << "CfD " << cfd << " tD " << t;
        }
    }
    Set(*model, "60.12", 100.0);
    for (const double t : {1e2, 1e3, 1e4}) {
        EXPECT_NEAR(model->DimensionlessPressure(10.0 * t) - model->DimensionlessPressure(t),
                    0.5 * std::log(10.0), 2e-3)
            << "tD " << t;
    }
    // (By tD 1e-3 the flux drawn to the tips lowers it by 1.2 %.)
    Set(*model, "60.12", 1e4);
    const double linear = std::sqrt(std::numbers::pi * 1e-4);
    EXPECT_NEAR(model->DimensionlessPressure(1e-4), linear, 1e-2 * linear);
    Set(*model, "60.12", 100.0);
    Set(*model, "10.1", 5.0);
    const double slope =
        (model->DimensionlessPressure(400.0) - model->DimensionlessPressure(200.0)) / 200.0;
    EXPECT_NEAR(slope, 2.0 / 25.0, 1e-3 * 2.0 / 25.0);
    // Its lists: seven fit entries ending in "17.20" (nine with changing
    // storage), the characteristic point in the constant-storage member only.
    EXPECT_EQ(test::ParamCodes(model->Params),
              (std::vector<std::string>{"17.3", "17.2", "17.1", "25.2", "25.7", "10.1", "17.20"}));
    EXPECT_EQ(model->CharacterDots.Count(), 1);
    for (const char* cls : {"TModelMPY1F", "TModelMPY1H"}) {
        auto twin = Make(cls);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(test::ParamCodes(twin->Params),
                  (std::vector<std::string>{"17.3", "17.2", "17.1", "21.5", "21.4", "25.2", "25.7",
                                            "10.1", "17.20"}));
        EXPECT_EQ(twin->CharacterDots.Count(), 0);
    }
}

// In a constant-pressure circle the fractures settle where the steady field of
// their elements does, ln(reD/|x - x'|) averaged over the fracture and read where
// each is read: the infinite-conductivity fracture (uniform flux read at
// x = 0.732 half-lengths) at ln reD + 1 - ((1 + x) ln(1 + x) + (1 - x) ln(1 - x))/2
// + S; the finite-conductivity fracture of high conductivity at the
// infinite-conductivity fracture's ln(2 reD) + S (its effective radius xf/2).
TEST(ModelMPY, FracturesInConstantPressureCirclesLevelOff) {
    const double reD = 20.0, skin = 0.3, x = 0.732;
    auto infinite = Make("TModelMPY5");
    auto finite = Make("TModelMPY2");
    ASSERT_TRUE(infinite && finite);
    for (TModel* model : {infinite.get(), finite.get()}) {
        Set(*model, "9.1", 0.1);
        Set(*model, "17.2", skin);
        Set(*model, "9.8", reD);
    }
    Set(*finite, "60.12", 1e4);
    const double read =
        std::log(reD) + 1.0 - 0.5 * ((1 + x) * std::log(1 + x) + (1 - x) * std::log(1 - x)) + skin;
    EXPECT_NEAR(infinite->DimensionlessPressure(1e5), read, 1e-4 * read);
    const double effective = std::log(2.0 * reD) + skin;
    EXPECT_NEAR(finite->DimensionlessPressure(1e5), effective, 1e-4 * effective);
}

// The infinite-conductivity fracture in a closed or constant-pressure circle
// without storage is the second descriptor family's member of that fracture and
// circle without a wellbore (both read the uniform-flux fracture at 0.732
// half-lengths, with the same circle term): curve for curve, from tD 1e-3 to 1e8.
TEST(ModelMPY, FracturesInCirclesAreTheSecondFamilysMembersWithoutStorage) {
    for (const auto& [member, other] :
         {std::pair{"TModelMPY4", "TModelMPY56F"}, {"TModelMPY5", "TModelMPY56H"}}) {
        SCOPED_TRACE(member);
        auto circle = Make(member);
        auto twin = Make(other);
        ASSERT_TRUE(circle && twin);
        test::SetHeld(*circle, {{"9.1", 0.0}, {"17.2", 0.3}, {"9.8", 6.0}});
        test::SetHeld(*twin, {{"17.2", 0.3}, {"9.8", 6.0}});
        test::ExpectCurvesAlike(*circle, *twin, 1e-9);
    }
}

// Zones of one mobility and diffusivity are the homogeneous fracture: the
// infinite-conductivity fracture family's root at the same storage and skin
// (the root reads its fracture by a rational fit, within 3e-6).
TEST(ModelMPY, EqualZonesAreTheHomogeneousFracture) {
    auto zones = Make("TModelMPY6");
    auto root = Make("TModel13");
    ASSERT_TRUE(zones && root);
    test::SetHeld(*zones,
                  {{"9.1", 0.5}, {"17.2", 0.3}, {"18.4", 3.0}, {"50.9", 1.0}, {"25.6", 1.0}});
    test::SetHeld(*root, {{"9.1", 0.5}, {"26.2", 0.3}});
    test::ExpectCurvesAlike(*zones, *root, 3e-6);
}

void SetTriple(TModel& model, double w1, double l1, double w2, double l2, double wf) {
    Set(model, "38.1", w1);
    Set(model, "38.4", l1);
    Set(model, "38.2", w2);
    Set(model, "38.5", l2);
    Set(model, "38.3", wf);
}

// With the second matrix system cut off (lambda2 0) single permeability is
// Warren and Root's medium over the first matrix: the dual-porosity root
// TModel3 with omega = omegaF/c, the same lambda, on the time tD/c and the storage
// CD/c, c = omegaF + omega1 the storativity left in the flow. Compared in
// Laplace space, p(s) = c pdual(c s): the root inverts with twelve Stehfest terms
// (its transition's dip), the triple-porosity member with eight.
TEST(ModelMPY, SinglePermeabilityWithoutTheSecondSystemIsDualPorosity) {
    auto triple = Make("TModelMPY24");
    auto dual = Make("TModel3");
    ASSERT_TRUE(triple && dual);
    const double w1 = 0.5, wf = 0.2, w2 = 0.3, c = w1 + wf, lambda = 1e-5, cd = 100.0;
    SetTriple(*triple, w1, lambda, w2, 0.0, wf);
    Set(*triple, "9.1", cd);
    Set(*triple, "17.2", 1.0);
    Set(*dual, "9.1", cd / c);
    Set(*dual, "17.2", 1.0);
    Set(*dual, "19.2", wf / c);
    Set(*dual, "19.3", lambda);
    for (double s = 1e-9; s <= 1e2; s *= 10.0) {
        const double expected = c * dual->LaplaceSolution(c * s);
        EXPECT_NEAR(triple->LaplaceSolution(s), expected, 1e-9 * expected) << "s " << s;
    }
}

// Two matrix systems far apart in lambda give two derivative valleys between
// three radial-flow levels; with CD 0 there is no storage line at all (the
// model's own unit storage of the rule is gone).
TEST(ModelMPY, SinglePermeabilityShowsTwoValleys) {
    auto model = Make("TModelMPY24");
    ASSERT_NE(model, nullptr);
    SetTriple(*model, 0.15, 1e-5, 0.8, 1e-10, 0.05);
    Set(*model, "9.1", 0.0);
    Set(*model, "17.2", 0.0);
    // Radial flow of the fractures, the first valley, radial flow of fractures
    // and first matrix, the second valley, the whole's.
    const double first = LogDerivative(*model, 30.0);
    const double valley1 = LogDerivative(*model, 1e4);
    const double middle = LogDerivative(*model, 3e5);
    const double valley2 = LogDerivative(*model, 3e9);
    const double late = LogDerivative(*model, 1e12);
    EXPECT_NEAR(first, 0.5, 0.01);
    EXPECT_NEAR(middle, 0.5, 0.01);
    EXPECT_NEAR(late, 0.5, 0.01);
    EXPECT_LT(valley1, 0.6 * first);
    EXPECT_LT(valley2, 0.6 * middle);
    // No storage line with CD 0: far above tD early (a unit storage would give tD).
    EXPECT_GT(model->DimensionlessPressure(1e-3), 20.0 * 1e-3);
}

// Double permeability against the linear solve of tools/oracles/triplemedia.py
// (the flowing media's modes and the well's three conditions, mpmath at 30
// digits); the rule's closed form, in the table beside it, is not that
// solution.
TEST(ModelMPY, DoublePermeabilityAgainstTheLinearSolve) {
    const auto rows = test::ReadCsvRows("double_permeability_laplace.csv");
    ASSERT_EQ(rows.size(), 3u * 5u);
    for (const auto& row : rows) {
        const auto values = test::ParseValues(row[0]);
        std::vector<double> in = {0.0};
        for (const char* code : {"17.2", "38.4", "38.5", "43.0", "38.1", "38.2", "38.3", "20.3"}) {
            in.push_back(values.at(code));
        }
        const double s = std::stod(row[1]);
        const double expected = std::stod(row[2]);
        const families::TKernelResult p = ModelMPY::DoublePermeabilityTriple(s, in);
        ASSERT_TRUE(p) << families::KernelStatusText(p);
        EXPECT_NEAR(p.Value, expected, 1e-8 * expected) << row[0] << " at s " << row[1];
        if (s >= 1.0) {
            EXPECT_GT(std::abs(std::stod(row[3]) / expected - 1.0), 0.1);
        }
    }
}

// Both media against their transcriptions in real time, with storage and skin
// and one twin of each.
TEST(ModelMPY, TriplePorosityCurvesAgainstTheirTranscriptions) {
    test::ExpectCurvesOfTable("triple_curves.csv", 4u * 5u, 3e-3);
}

// The fit storativities 2, 3 and 5 are the shares 0.2, 0.3 and 0.5, and the
// shares go back; k1 3 and k2 1 give kappa 0.75 and the factors of the
// permeability 4.
TEST(ModelMPY, StorativitySharesAndThePermeabilityShare) {
    TWellDataRecord well = test::ContractWellData();
    auto model = Make("TModelMPY26");
    ASSERT_NE(model, nullptr);
    for (const auto& [code, value] : {std::pair{"42.8", 3.0},
                                      {"42.9", 1.0},
                                      {"38.1", 2.0},
                                      {"38.2", 3.0},
                                      {"38.3", 5.0},
                                      {"17.1", 0.1}}) {
        model->Params.FindByCode(code)->Value = value;
    }
    model->ToDimensionless(well);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "38.1")->Value, 0.2);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "38.2")->Value, 0.3);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "38.3")->Value, 0.5);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "20.3")->Value, 0.75);
    model->FromDimensionless(well);
    EXPECT_DOUBLE_EQ(model->Params.FindByCode("38.1")->Value, 0.2);
    EXPECT_DOUBLE_EQ(model->Params.FindByCode("38.2")->Value, 0.3);
    EXPECT_DOUBLE_EQ(model->Params.FindByCode("38.3")->Value, 0.5);
    EXPECT_NEAR(model->Params.FindByCode("17.1")->Value, 0.1, 1e-15);
    EXPECT_DOUBLE_EQ(model->Params.FindByCode("42.8")->Value, 3.0);
    const double h = well.h(), q = well.q(), mu = well.mu(), b = well.B();
    EXPECT_NEAR(model->PressureFactor(well), 4.0 * h / (0.001842 * q * mu * b), 1e-9);
    EXPECT_NEAR(model->TimeFactor(well), 3.6 * 4.0 / (well.phi() * mu * well.Ct() * 0.01), 1e-9);
}

// The permeability codes follow the fluid kind.
TEST(ModelMPY, PermeabilityCodesFollowTheFluidKind) {
    const auto first = [](int kind, const char* code) {
        test::TFluidDocument document(kind);
        auto model = TModelFactory().CreateModel(code, {.Document = &document});
        return std::pair{model->Params[0].Code, model->Params[1].Code};
    };
    EXPECT_EQ(first(4, "AAAAAAJAAA"), (std::pair<std::string, std::string>{"32.12", "32.25"}));
    EXPECT_EQ(first(0, "AAAAAAJAAA"), (std::pair<std::string, std::string>{"42.8", "42.9"}));
    EXPECT_EQ(first(4, "AAAAAAKAAA").first, "40.3");
    EXPECT_EQ(first(0, "AAAAAAKAAA").first, "46.4");
}

// Storativities outside (0, 1] give no value and say so.
TEST(ModelMPY, StorativitiesOutsideTheirRangeHaveNoValue) {
    for (const auto& [cls, code, value] : {std::tuple{"TModelMPY24", "38.1", 0.0},
                                           {"TModelMPY24", "38.3", 1.5},
                                           {"TModelMPY26", "38.2", -0.1},
                                           {"TModelMPY26", "20.3", 1.0}}) {
        SCOPED_TRACE(std::string(cls) + " " + code);
        auto model = Make(cls);
        ASSERT_NE(model, nullptr);
        Set(*model, code, value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
        EXPECT_EQ(model->Status.rfind("parameters out of range: ", 0), 0u) << model->Status;
    }
}

} // namespace

// The triple-porosity members at their limits of fewer media
// (tools/oracles/familylimits.py, physics_limits.csv): two matrices of one rate
// per storage as Warren and Root's rock, the second matrix shut as the fissures
// with one matrix, the double-permeability triple without exchange and with
// kappa at the flowing media's share of the storage as one rock.
TEST(ModelMPYTriple, FewerMediaAtTheirLimits) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 45);
}

// The radial composites at their limits (tools/oracles/familylimits_composites.py,
// composite_limits.csv): three and four zones with every zone alike as the
// single zone, infinite or in the closed or constant-pressure circle, and with
// every zone beyond the first alike as the two-zone composite solved from its
// interface and circle; the dual-porosity two-zone composite of identical zones,
// and with its inner zone beyond the radius of investigation, as one
// Warren-Root zone; the F and H members at their neutral storage.
TEST(ModelMPYComposites, FewerZonesAtTheirLimits) {
    test::ExpectPhysicsLimitsOfTable("composite_limits.csv", 255);
}
