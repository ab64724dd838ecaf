// The dual-branch wells: the tail's erfc integral and the branch integrals
// against mpmath quadrature (tools/oracles/dualbranch.py), the members' curves
// against the source-function transcription in real time, coincident branches
// as one branch with the whole rate, one branch as the slab well, the vertical
// series' well-radius cutoff, the second geometry's M tD through the storage,
// the changing-storage laws, the middle lengths from the snapshot, the
// conversions on the mean half-length.

#include "tavix/families/model38/DualBranch.h"
#include "../../common/tests/PhysicsLimits.h"
#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/families/common/SlabWell.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/model38/Models.h"
#include "tavix/model/ModelContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace tavix;
using test::MakeWith;
using test::Set;

namespace {

constexpr double Pi = std::numbers::pi;

TModelContext BranchContext(double first = 100.0, double second = 100.0) {
    TModelContext context;
    context.SetBaseValue("51.9", first);
    context.SetBaseValue("52.0", second);
    return context;
}

double Cell(const std::vector<std::string>& row, std::size_t i) {
    return std::stod(row[i]);
}

// The integrals against mpmath's quadrature, to eight digits: the erfc
// integral (its tolerance 1e-8 absolute), the branch integral in its four
// regions and an end's tail (the erfc fit's 4e-8 and that tolerance).
TEST(Model38Integrals, AgainstQuadrature) {
    const auto erfc = test::ReadCsvRows("erfc_integral.csv");
    ASSERT_EQ(erfc.size(), 9u);
    for (const auto& r : erfc) {
        const double want = Cell(r, 2);
        EXPECT_NEAR(model38::RombergErfcIntegral(Cell(r, 0), Cell(r, 1), 7.0, 1e-8), want,
                    2e-8 + 1e-8 * want)
            << r[0] << " " << r[1];
    }
    const auto branch = test::ReadCsvRows("branch_integral.csv");
    ASSERT_EQ(branch.size(), 12u);
    for (const auto& r : branch) {
        const double want = Cell(r, 4);
        EXPECT_NEAR(model38::BranchIntegral(Cell(r, 0), Cell(r, 1), Cell(r, 2), Cell(r, 3)), want,
                    1e-8 + 1e-8 * std::abs(want))
            << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    }
    const auto tail = test::ReadCsvRows("branch_tail.csv");
    ASSERT_EQ(tail.size(), 7u);
    for (const auto& r : tail) {
        const double want = Cell(r, 3);
        EXPECT_NEAR(model38::BranchEndTail(Cell(r, 0), Cell(r, 1), Cell(r, 2)), want,
                    1e-8 + 1e-8 * std::abs(want))
            << r[0] << " " << r[1] << " " << r[2];
    }
    // The routine's single piece far out, every sweep ended at its first term.
    EXPECT_LT(model38::RombergErfcIntegral(0.0, 2500.0, 7.0, 1e-8), 1e-40);
}

// The members' curves against the real-time source-function transcription
// (Stehfest's eight terms against its eighteen at 30 digits).
TEST(Model38Members, CurvesAgainstTheOracle) {
    const auto rows = test::ReadCsvRows("dualbranch_curves.csv");
    ASSERT_EQ(rows.size(), 12u);
    for (const auto& row : rows) {
        auto values = test::ParseValues(row[1]);
        auto model = MakeWith(row[0], test::TakeContext(values));
        ASSERT_NE(model, nullptr) << row[0];
        test::SetAll(*model, values);
        const double t = Cell(row, 2), p = Cell(row, 3);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 2e-3 * p)
            << row[0] << " " << row[1] << " at " << t << ": " << model->Status;
    }
}

// Two coincident branches are one branch carrying the whole rate; one branch
// (the other of reach 0) is the slab well of the same geometry: the closed
// layer's line source read 0.732 of the half-length from its middle, a well
// radius above its axis, on lengths in L.
TEST(Model38Response, CoincidentBranchesAndTheSlabWell) {
    const double hD = 0.1, beta = 0.5, zw = 0.4, rwD = 0.001;
    const model38::TBranch one[] = {{1.0, 1.0, 0.0}};
    const model38::TBranch twice[] = {{1.0, 1.0, 0.0}, {1.0, 1.0, 0.0}};
    const model38::TBranch withEmpty[] = {{2.0, 2.0, 0.0}, {0.0, 3.0, 1.0}};
    for (double s : {1e-7, 1e-4, 1e-2, 1.0, 100.0, 1e4}) {
        model38::TDualBranchWell well{.Branches = twice,
                                      .Thickness = hD,
                                      .Anisotropy = beta,
                                      .Elevation = zw,
                                      .WellRadius = rwD,
                                      .X = 1.732,
                                      .Y = 0.0};
        const auto both = model38::DualBranchResponse(s, well);
        well.Branches = one;
        const auto single = model38::DualBranchResponse(s, well);
        ASSERT_TRUE(both && single) << s;
        EXPECT_NEAR(both.Value, single.Value, 1e-13 * single.Value) << s;
        // The slab frame: lengths in rw on the isotropic coordinates.
        const double h = hD / beta / rwD, half = 1.0 / rwD;
        const families::TSlabWell slab{families::TSlabFaces::Closed, h, half / h, zw,
                                       zw + rwD / hD};
        const auto reference = families::SlabLineSource(slab, s * rwD * rwD);
        ASSERT_TRUE(reference) << s;
        EXPECT_NEAR(single.Value, reference.Value, 2e-8 * reference.Value) << s;
        // Branch 2 of reach 0 adds nothing; branch 1 is then the whole well.
        well.Branches = withEmpty;
        well.X = 2.0 + 0.732 * 2.0;
        const auto lone = model38::DualBranchResponse(s, well);
        const families::TSlabWell longer{families::TSlabFaces::Closed, h, 2.0 * half / h, zw,
                                         zw + rwD / hD};
        EXPECT_NEAR(lone.Value, families::SlabLineSource(longer, s * rwD * rwD).Value,
                    2e-8 * lone.Value)
            << s;
    }
}

// On its own axis the vertical series is cut off by the well radius: the terms
// fall as 1/n there, so a fixed count of terms sets the pseudo-skin instead of
// the well. The value moves by the radial flow's logarithm of the well radius,
// (hD/(beta 2 sum L)) ln(rw2/rw1) at small s; the first 29 terms (what a
// 29-term cap keeps) fall short of a well of rwD 1e-4 by about 0.09 here.
TEST(Model38Response, WellRadiusCutsTheVerticalSeries) {
    const model38::TBranch one[] = {{1.0, 1.0, 0.0}};
    model38::TDualBranchWell well{
        .Branches = one, .Thickness = 0.1, .Elevation = 0.5, .WellRadius = 1e-3, .X = 1.732};
    const double s = 1e-6;
    const auto coarse = model38::DualBranchResponse(s, well);
    well.WellRadius = 1e-4;
    const auto fine = model38::DualBranchResponse(s, well);
    ASSERT_TRUE(coarse && fine);
    // The vertical radial flow around the well: 2D flow at the axis, the
    // logarithm of the radius over the total length 2 (pD on kh h, L units).
    const double expected = 0.1 / 2.0 * std::log(10.0);
    EXPECT_NEAR(fine.Value - coarse.Value, expected, 0.02 * expected);
    // The 29 first weighted terms against the whole sum: short by a good share
    // of that same logarithm.
    double capped = 0.0;
    for (int n = 1; n <= 29; ++n) {
        const double a = std::sqrt(s + std::pow(n * Pi / 0.1, 2));
        const double weight = std::pow(std::cos(n * Pi * 0.5), 2);
        capped += weight * model38::BranchIntegral(a * a, 0.0, 0.268, 1.732);
    }
    const double cappedValue = (model38::BranchIntegral(s, 0.0, 0.268, 1.732) + 2.0 * capped) / 2.0;
    EXPECT_GT(fine.Value - cappedValue, 0.05);
}

// The second geometry's outer pressure changes at the rate M whatever the
// well's rate: M = 0 is the first geometry's curve; without storage the curve
// is the first geometry's plus M tD; with storage dominating, the wellbore
// takes the change up (the unit slope stays, M tD does not add).
TEST(Model38Members, SecondGeometryAddsMtDThroughTheStorage) {
    auto first = MakeWith("TModel3802", BranchContext());
    auto second = MakeWith("TModel3805", BranchContext());
    for (double t : {1e-2, 1.0, 1e2, 1e4}) {
        EXPECT_DOUBLE_EQ(second->DimensionlessPressure(t), first->DimensionlessPressure(t)) << t;
    }
    const double m = 1e-3;
    Set(*second, "46.5", m);
    const double early = 10.0; // 1e-3 CD
    const double stored = first->DimensionlessPressure(early);
    EXPECT_NEAR(second->DimensionlessPressure(early), stored, 0.01 * stored);
    EXPECT_LT(second->DimensionlessPressure(early) - stored, 0.01 * m * early);
    Set(*first, "17.1", 0.0);
    Set(*second, "17.1", 0.0);
    for (double t : {1e-2, 1.0, 1e2, 1e4, 1e6}) {
        const double p = first->DimensionlessPressure(t) + m * t;
        EXPECT_NEAR(second->DimensionlessPressure(t), p, 1e-3 * p) << t;
    }
}

// Neutral F and H members are their constant-storage siblings; the laws are
// the shared ones at every s (the early/late law of the first geometry on
// "60.8" and "60.9", the amplitude law of the second on "9.14" and "9.16").
TEST(Model38Members, ChangingStorageLaws) {
    const auto context = BranchContext();
    auto base = MakeWith("TModel3802", context);
    auto second = MakeWith("TModel3805", context);
    for (const char* cls : {"TModel3803", "TModel3804"}) {
        auto member = MakeWith(cls, context);
        const auto kind = std::string(cls) == "TModel3803" ? families::TStorageKind::F
                                                           : families::TStorageKind::H;
        for (double s : {1e-5, 1e-2, 1.0, 30.0}) {
            const auto factor = families::EarlyLateStorageFactor(kind, s, 1e4, 10.0, 20.0);
            EXPECT_NEAR(member->LaplaceSolution(s), factor.Value * base->LaplaceSolution(s),
                        1e-12 * member->LaplaceSolution(s))
                << cls << " " << s;
        }
        Set(*member, "60.8", 1e4);
        EXPECT_EQ(member->LaplaceSolution(0.3), base->LaplaceSolution(0.3)) << cls;
    }
    for (const char* cls : {"TModel3806", "TModel3807"}) {
        auto member = MakeWith(cls, context);
        const auto kind = std::string(cls) == "TModel3806" ? families::TStorageKind::F
                                                           : families::TStorageKind::H;
        for (double s : {1e-5, 1e-2, 1.0, 30.0}) {
            const auto factor = families::ChangingStorageMultiplier(kind, -0.2, 1000.0, 1e4, s);
            EXPECT_NEAR(member->LaplaceSolution(s), factor.Value * second->LaplaceSolution(s),
                        1e-12 * std::abs(member->LaplaceSolution(s)))
                << cls << " " << s;
        }
        Set(*member, "9.14", 0.0);
        EXPECT_EQ(member->LaplaceSolution(0.3), second->LaplaceSolution(0.3)) << cls;
    }
}

// The middle lengths come from the snapshot: a zero one gives no curve and a
// status naming it (never a message box while the model is made); negative
// ones are a geometry (the centre behind the junction). The branches' centres
// follow the snapshot through L in metres.
TEST(Model38Members, MiddleLengthsFromTheSnapshot) {
    auto missing = MakeWith("TModel3802", BranchContext(0.0, 120.0));
    EXPECT_TRUE(std::isnan(missing->DimensionlessPressure(10.0)));
    EXPECT_FALSE(missing->Status.empty());
    auto behind = MakeWith("TModel3802", BranchContext(-50.0, 50.0));
    EXPECT_TRUE(std::isfinite(behind->DimensionlessPressure(10.0))) << behind->Status;
    // Doubling L in metres with the snapshot doubled is the same geometry.
    auto a = MakeWith("TModel3802", BranchContext(100.0, 150.0));
    auto b = MakeWith("TModel3802", BranchContext(200.0, 300.0));
    Set(*b, "41.9", 200.0);
    for (double t : {1.0, 1e3}) {
        EXPECT_DOUBLE_EQ(a->DimensionlessPressure(t), b->DimensionlessPressure(t)) << t;
    }
}

// The conversions on L = (L1 + L2)/2: half-lengths 100 and 300 m give L 200,
// "37.3" 0.5 and "51.3" 1.5; hD = h/L, rwD = rw/L, beta = sqrt(kv/k); CD and
// the time factor on L (3.6 k/(phi mu Ct L^2)); "60.9" the hours on that time
// factor; and back.
TEST(Model38Members, ConversionsOnTheMeanHalfLength) {
    auto model = MakeWith("TModel3803", BranchContext());
    const TWellDataRecord well = test::ContractWellData();
    const auto fit = [&](const char* code, double value) {
        model->Params[model->Params.IndexOfCode(code)].Value = value;
    };
    fit("17.3", 0.05);
    fit("31.2", 0.0125);
    fit("17.2", 1.5);
    fit("17.1", 2.0);
    fit("21.5", 0.5);
    fit("21.4", 0.1);
    fit("37.3", 0.3);
    fit("51.4", 100.0);
    fit("51.5", 300.0);
    fit("51.8", 1.0);
    model->ToDimensionless(well);
    const double l = 200.0;
    const double unit = 2.0 * Pi * 0.2 * 1e-3 * 10.0 * l * l;
    const double tf = 3.6 * 0.05 / (0.2 * 1.0 * 1e-3 * l * l);
    EXPECT_NEAR(model->TimeFactor(well), tf, 1e-15 * tf);
    const auto dim = [&](const char* code) { return test::FindEntry(*model, code)->Value; };
    EXPECT_NEAR(dim("17.1"), 2.0 / unit, 1e-15 * dim("17.1"));
    EXPECT_NEAR(dim("60.8"), 0.5 / unit, 1e-15 * dim("60.8"));
    EXPECT_NEAR(dim("60.9"), 0.1 * tf, 1e-15 * dim("60.9"));
    EXPECT_DOUBLE_EQ(dim("37.3"), 0.5);
    EXPECT_DOUBLE_EQ(dim("51.3"), 1.5);
    EXPECT_DOUBLE_EQ(dim("51.2"), 10.0 / l);
    EXPECT_DOUBLE_EQ(dim("37.1"), 0.1 / l);
    EXPECT_DOUBLE_EQ(dim("9.4"), 0.5);
    EXPECT_DOUBLE_EQ(dim("51.1"), 0.3);
    EXPECT_DOUBLE_EQ(dim("41.9"), l);
    fit("17.1", 0.0);
    fit("21.5", 0.0);
    fit("21.4", 0.0);
    model->FromDimensionless(well);
    EXPECT_NEAR(model->Params[model->Params.IndexOfCode("17.1")].Value, 2.0, 1e-14);
    EXPECT_NEAR(model->Params[model->Params.IndexOfCode("21.5")].Value, 0.5, 1e-14);
    EXPECT_NEAR(model->Params[model->Params.IndexOfCode("21.4")].Value, 0.1, 1e-14);
    // A half-length of 0 on both branches: no curve, the list says why.
    fit("51.4", 0.0);
    fit("51.5", 0.0);
    model->ToDimensionless(well);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(1.0)));
    EXPECT_NE(model->Status.find("out of range"), std::string::npos) << model->Status;
}

} // namespace

// Every member as one straight horizontal well once the layer's vertical flow
// is over: branch 2 of reach 0, and two branches back to back (one well of
// twice the reach), against the uniform-flux fracture's closed form and the
// vertical flow's pseudo-skin summed in closed form
// (tools/oracles/familylimits.py, physics_limits.csv).
TEST(Model38Members, OneStraightWellAtItsLimits) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 40);
}

// The changing-storage members of the first geometry, whose storage must be
// above 0, at their neutral storage (CaD = CD = 0.05): the same straight
// horizontal well in Laplace space, the uniform flux's integral of K0 along
// the well with the vertical share and the skin, closed by the storage
// (tools/oracles/familylimits_offset.py, storage_limits.csv).
TEST(Model38Members, OneStraightWellWithStorageAtItsLimits) {
    test::ExpectPhysicsLimitsOfTable("storage_limits.csv", 20);
}
