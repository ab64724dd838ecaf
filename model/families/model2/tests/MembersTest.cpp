// The two-zone composite members against the homogeneous family when the zones
// are alike, against the textbook limits of their boundaries, and their
// conversions and bad input.

#include "tavix/families/common/MemberModel.h"
#include "tavix/families/model2/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace tavix;
using namespace tavix::families;

namespace {

std::unique_ptr<TModel> Make(std::string_view className) {
    const TModelTableEntry* entry = FindModelTableClass(className);
    EXPECT_NE(entry, nullptr) << className;
    if (entry == nullptr) {
        return nullptr;
    }
    return TModelFactory().CreateModel(std::string(entry->Code));
}

void Set(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << model.ModelCode << " " << code;
    param->Value = value;
}

void SetAll(TModel& model, const std::map<std::string, double>& values) {
    for (const auto& [code, value] : values) {
        Set(model, code, value);
    }
}

// tD dpD/dtD by a central difference in ln tD.
double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

// M = eta = 1: every member is the homogeneous member of its geometry, with
// the same storage, skin and boundaries (the homogeneous closed channel reads
// its distances in effective well radii, the homogeneous closed rectangle faces
// its first two sides, the homogeneous 120-degree wedge takes both distances).
TEST(TwoZoneMembers, AlikeZonesGiveTheHomogeneousMember) {
    struct TCase {
        std::string_view Composite, Homogeneous;
        std::map<std::string, double> Values, HomogeneousDistances;
    };
    const std::map<std::string, double> two = {{"9.4", 200}, {"9.5", 300}};
    const std::map<std::string, double> three = {{"9.4", 200}, {"9.5", 300}, {"9.6", 400}};
    const std::map<std::string, double> four = {
        {"9.4", 200}, {"9.5", 300}, {"9.6", 400}, {"9.7", 500}};
    const double e = std::exp(1.0); // S = 1
    const std::vector<TCase> cases = {
        {"TModel2", "TModel1", {}, {}},
        {"TModel211", "TModel111", {{"9.3", 300}}, {{"9.3", 300}}},
        {"TModel212", "TModel112", {{"9.3", 300}}, {{"9.3", 300}}},
        {"TModel221", "TModel121", two, {{"9.4", 200 * e}, {"9.5", 300 * e}}},
        {"TModel222", "TModel122", two, two},
        {"TModel223", "TModel123", two, two},
        {"TModel231", "TModel131", three, three},
        {"TModel232", "TModel132", three, three},
        {"TModel233", "TModel133", three, three},
        {"TModel234", "TModel134", three, three},
        {"TModel235", "TModel135", three, three},
        {"TModel236", "TModel136", three, three},
        {"TModel241", "TModel141", two, two},
        {"TModel242", "TModel142", two, two},
        {"TModel243", "TModel143", two, two},
        {"TModel251", "TModel151", two, two},
        {"TModel252", "TModel152", two, two},
        {"TModel253", "TModel153", two, two},
        {"TModel261", "TModel161", {{"10.1", 2000}}, {{"9.8", 2000}}},
        {"TModel262", "TModel162", {{"10.1", 2000}}, {{"9.8", 2000}}},
        {"TModel271", "TModel171", two, two},
        {"TModel272", "TModel172", two, two},
        {"TModel273", "TModel173", two, two},
        {"TModel281", "TModel181", two, {{"9.4", 200}, {"9.5", 200}}},
        {"TModel282", "TModel182", two, {{"9.4", 200}, {"9.5", 200}}},
        {"TModel283", "TModel183", two, {{"9.4", 200}, {"9.5", 200}}},
        {"TModel291J", "TModel191", four, {{"9.4", 200}, {"9.5", 400}, {"9.6", 300}, {"9.7", 500}}},
        {"TModel292", "TModel192", four, four},
        {"TModel293", "TModel195", four, four},
        {"TModel294", "TModel193", four, four},
        {"TModel295", "TModel194", four, four},
        {"TModel296", "TModel196", four, four},
    };
    ASSERT_EQ(cases.size(), tavix::model2::MemberTable().size());
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Composite) + " against " + std::string(c.Homogeneous));
        auto composite = Make(c.Composite);
        auto homogeneous = Make(c.Homogeneous);
        ASSERT_TRUE(composite && homogeneous);
        SetAll(*composite, {{"17.1", 100}, {"17.2", 1.0}, {"50.9", 1}, {"25.6", 1}, {"18.4", 50}});
        SetAll(*composite, c.Values);
        SetAll(*homogeneous, {{"9.1", 100}, {"17.2", 1.0}});
        SetAll(*homogeneous, c.HomogeneousDistances);
        // Inverted with the same number of terms: to the kernels' accuracy; else
        // to the fewer terms' accuracy. The bounded members solve the interface
        // modes (the unfolded plane, where each mirrored well face is an
        // equipotential of its own, or the open wedge's regular part), whose
        // well face scatters the boundary's field; the homogeneous members take
        // each image as the finite well's field alone. The two part by that
        // scattering, of the order (rw e^-S/2d)^2 of the image terms: about
        // 4e-7 for the fault and the wedges here; the others keep within 1e-7
        // at these distances.
        const bool same = composite->StehfestTermCount() == homogeneous->StehfestTermCount();
        const std::string_view name = c.Composite;
        const bool unfolded = name.starts_with("TModel21") || name.starts_with("TModel24") ||
                              name.starts_with("TModel25") || name.starts_with("TModel27") ||
                              name.starts_with("TModel28");
        const double tolerance = !same ? 2e-3 : unfolded ? 2e-6 : 1e-7;
        for (double t = 1.0; t <= 1e8; t *= 10.0) {
            const double p = homogeneous->DimensionlessPressure(t);
            EXPECT_NEAR(composite->DimensionlessPressure(t), p, tolerance * p) << "tD " << t;
        }
    }
}

// The outer zone's level 0.5/M; a sealing fault in the outer zone doubles it;
// a constant-pressure fault's derivative falls as (1 - e^-x)/(2M),
// x = (2L)^2/(4 eta tD), the outer zone's line source; both faults give the
// root's curve before they are felt.
TEST(TwoZoneMembers, FaultsInTheOuterZone) {
    for (double m : {0.5, 2.0}) {
        SCOPED_TRACE("M " + std::to_string(m));
        auto root = Make("TModel2");
        auto sealing = Make("TModel211");
        auto open = Make("TModel212");
        for (TModel* model : {root.get(), sealing.get(), open.get()}) {
            SetAll(*model, {{"17.1", 100}, {"17.2", -1}, {"50.9", m}, {"25.6", 2}, {"18.4", 30}});
        }
        Set(*sealing, "9.3", 500);
        Set(*open, "9.3", 500);
        EXPECT_NEAR(LogDerivative(*root, 1e8), 0.5 / m, 0.01 * 0.5 / m);
        EXPECT_NEAR(LogDerivative(*sealing, 1e8), 1.0 / m, 0.01 / m);
        const double x = 1000.0 * 1000.0 / (4.0 * 2.0 * 1e8);
        const double falling = 0.5 / m * -std::expm1(-x);
        EXPECT_NEAR(LogDerivative(*open, 1e8), falling, 0.05 * falling);
        for (double t = 1.0; t <= 3e3; t *= 10.0) {
            const double p = root->DimensionlessPressure(t);
            EXPECT_NEAR(sealing->DimensionlessPressure(t), p, 1e-6 * p);
            EXPECT_NEAR(open->DimensionlessPressure(t), p, 2e-3 * p);
        }
    }
}

// A closed outer boundary: pseudo-steady flow with the pore volume of both zones,
// dpD/dtD = 2 pi/(pi R^2 + (M/eta)(A - pi R^2)) (areas in well radii squared);
// a constant-pressure circle: the steady two-zone pressure
// ln(RD) + ln(reD/RD)/M + CD-free, in effective well radii.
TEST(TwoZoneMembers, ClosedAndOpenOuterBoundaries) {
    const double m = 2.0, eta = 0.5, skin = 0.5, rd = 80.0;
    const double face = std::exp(-skin);
    const double r = rd * face; // the physical composite radius
    const std::map<std::string, double> head = {
        {"17.1", 10}, {"17.2", skin}, {"50.9", m}, {"25.6", eta}, {"18.4", rd}};
    const auto pseudoSteadySlope = [&](double area) {
        const double inner = std::numbers::pi * r * r;
        return 2.0 * std::numbers::pi / (inner + m / eta * (area - inner));
    };
    struct TCase {
        std::string_view Class;
        std::map<std::string, double> Values;
        double Area;
    };
    const double reD = 1500.0; // effective well radii
    const double re = reD * face;
    const std::vector<TCase> closed = {
        {"TModel261", {{"10.1", reD}}, std::numbers::pi * re * re},
        {"TModel291J", {{"9.4", 300}, {"9.5", 400}, {"9.6", 500}, {"9.7", 600}}, 800.0 * 1000.0},
    };
    for (const TCase& c : closed) {
        SCOPED_TRACE(c.Class);
        auto model = Make(c.Class);
        SetAll(*model, head);
        SetAll(*model, c.Values);
        const double t = 1e8;
        const double slope =
            (model->DimensionlessPressure(t * 1.01) - model->DimensionlessPressure(t / 1.01)) /
            (t * (1.01 - 1.0 / 1.01));
        EXPECT_NEAR(slope, pseudoSteadySlope(c.Area), 5e-3 * pseudoSteadySlope(c.Area));
    }
    auto open = Make("TModel262");
    SetAll(*open, head);
    Set(*open, "10.1", reD);
    const double steady = std::log(rd) + std::log(reD / rd) / m;
    EXPECT_NEAR(open->DimensionlessPressure(1e8), steady, 1e-4 * steady);
}

// RD below 2 (effective well radii) is evaluated at 2.
TEST(TwoZoneMembers, CompositeRadiusBelowTwoIsTakenAtTwo) {
    auto near = Make("TModel2");
    auto two = Make("TModel2");
    Set(*near, "18.4", 1.3);
    Set(*two, "18.4", 2.0);
    for (double t : {1.0, 1e2, 1e4, 1e6}) {
        EXPECT_EQ(near->DimensionlessPressure(t), two->DimensionlessPressure(t));
    }
}

// Every member: the composite radius in effective well radii, R e^S/rw, and the
// round trip of its fit values.
TEST(TwoZoneMembers, ConversionsCarryTheSkinInTheCompositeRadius) {
    TWellDataRecord well;
    well.phi() = 0.2;
    well.Ct() = 1e-3;
    well.h() = 10.0;
    well.rw() = 0.1;
    for (const TMemberSpec& spec : tavix::model2::MemberTable()) {
        SCOPED_TRACE(std::string(spec.ClassName));
        auto model = Make(spec.ClassName);
        model->Params.FindByCode("17.2")->Value = 2.0;
        model->Params.FindByCode("18.4")->Value = 100.0;
        model->Params.FindByCode("50.9")->Value = 0.7;
        model->Params.FindByCode("25.6")->Value = 3.0;
        model->ToDimensionless(well);
        EXPECT_NEAR(model->DimensionlessParams.FindByCode("18.4")->Value, 7389.056, 1e-3);
        EXPECT_EQ(model->DimensionlessParams.FindByCode("50.9")->Value, 0.7);
        EXPECT_EQ(model->DimensionlessParams.FindByCode("25.6")->Value, 3.0);
        std::vector<double> before;
        for (const auto& p : model->Params) {
            before.push_back(p->Value);
        }
        model->FromDimensionless(well);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(model->Params[i].Value, before[i], 1e-12 * std::abs(before[i]))
                << model->Params[i].Code;
        }
    }
}

// M or eta not positive, RD not above 1, a distance not positive or a boundary
// inside the composite radius: no value and why.
TEST(TwoZoneMembers, BadValuesGiveNoValueWithTheReason) {
    struct TCase {
        std::string_view Class, Code;
        double Value;
        std::string_view Reason;
    };
    const std::vector<TCase> cases = {
        {"TModel2", "50.9", 0.0, "M"},
        {"TModel231", "50.9", -2.0, "M"},
        {"TModel2", "25.6", -1.0, "eta"},
        {"TModel261", "18.4", 1.0, "RD"},
        {"TModel211", "9.3", 0.0, "distance"},
        {"TModel291J", "9.6", -5.0, "distance"},
        {"TModel211", "9.3", 10.0, "composite radius"},
        {"TModel261", "10.1", 15.0, "radius"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + " " + std::string(c.Code));
        auto model = Make(c.Class);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
        EXPECT_EQ(model->Status.rfind("parameters out of range: ", 0), 0u) << model->Status;
        EXPECT_NE(model->Status.find(c.Reason), std::string::npos) << model->Status;
    }
}

// The boundaries lie in the outer zone: each distance the kernel reads is held
// above the composite radius in the fit list (the 120-degree wedges read their
// first distance only; the circle's radius is its outer boundary, not a
// mirror), and a stored distance at or inside it says so, naming both fit
// codes, where the skin moves the effective radius but not the physical one.
TEST(TwoZoneMembers, BoundaryDistancesAreHeldBeyondTheCompositeRadius) {
    struct TCase {
        std::string_view Class;
        std::vector<std::string> Held; // fit codes held above "18.4"
    };
    const std::vector<TCase> cases = {
        {"TModel2", {}},
        {"TModel211", {"11.1"}},
        {"TModel221", {"12.1", "12.2"}},
        {"TModel223", {"12.1", "12.2"}},
        {"TModel231", {"14.1", "14.2", "14.3"}},
        {"TModel251", {"12.1", "12.2"}},
        {"TModel281", {"12.1"}},
        {"TModel291J", {"15.1", "15.2", "15.3", "15.4"}},
        {"TModel261", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Class));
        auto model = Make(c.Class);
        std::vector<std::string> held;
        for (const TModel::TFitFloor& f : model->FitFloors()) {
            EXPECT_EQ(model->Params[f.Over].Code, "18.4");
            held.push_back(model->Params[f.Index].Code);
        }
        EXPECT_EQ(held, c.Held);
    }

    TWellDataRecord well;
    well.phi() = 0.2;
    well.Ct() = 1e-3;
    well.h() = 10.0;
    well.rw() = 0.1;
    auto model = Make("TModel221");
    model->Params.FindByCode("50.1")->Value = 0.05;
    model->Params.FindByCode("17.1")->Value = 0.01;
    model->Params.FindByCode("50.9")->Value = 2.0;
    model->Params.FindByCode("25.6")->Value = 0.5;
    const auto at = [&](double skin, double radius, double l1) {
        model->Params.FindByCode("17.2")->Value = skin;
        model->Params.FindByCode("18.4")->Value = radius;
        model->Params.FindByCode("12.1")->Value = l1;
        model->Params.FindByCode("12.2")->Value = 6.0;
        model->ToDimensionless(well);
        return model->DimensionlessPressure(1e4);
    };
    for (const double skin : {0.0, 3.0}) {
        SCOPED_TRACE(skin);
        EXPECT_TRUE(std::isfinite(at(skin, 2.0, 2.2))) << model->Status;
        EXPECT_TRUE(model->Status.empty()) << model->Status;
        for (const double l1 : {2.0, 1.5}) {
            EXPECT_TRUE(std::isnan(at(skin, 2.0, l1)));
            EXPECT_EQ(model->Status.rfind("parameters out of range: the distance (9.4)", 0), 0u)
                << model->Status;
            EXPECT_NE(model->Status.find("12.1 must be greater than 18.4"), std::string::npos)
                << model->Status;
        }
    }
}

} // namespace
