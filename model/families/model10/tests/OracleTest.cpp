// The double-permeability families' numbers against independent references:
// mpmath's inversion of the two-layer well with storage and skin, the bounded
// wells from the reflection generator's images drawing both modes
// (tools/oracles/crossflow.py), the commingled layers at lambda 0, the
// homogeneous family wherever the two layers act as one (kappa = omega, or
// lambda large), and the boundaries' late asymptotes.

#include "CsvRows.h"
#include "Model10Checks.h"
#include "tavix/families/model1/Models.h"

#include <sstream>
#include <string>

using namespace tavix;

namespace {

using test::Get;
using test::HomogeneousTwin;
using test::LogDerivative;
using test::Make;
using test::ReadCsvRows;
using test::Set;

void SetMedium(TModel& model, double cd, double skin, double omega, double kappa, double lambda) {
    Set(model, "9.1", cd);
    Set(model, "17.2", skin);
    Set(model, "20.4", omega);
    Set(model, "20.3", kappa);
    Set(model, "20.5", lambda);
}

// pD within 5e-4 of mpmath's Talbot inversion at 30 digits for the published
// sets (the first three cases); no storage, a tiny lambda, and a thin layer of
// 5 % of the transmissivity with S 5, whose deep transition valley eight
// Stehfest terms follow to 1e-3.
TEST(Model10Oracle, RootAgainstMpmathInversion) {
    const auto rows = ReadCsvRows("root_inversion.csv");
    ASSERT_EQ(rows.size(), 40u);
    auto model = Make("TModel10");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        SetMedium(*model, std::stod(row[0]), std::stod(row[1]), std::stod(row[2]),
                  std::stod(row[3]), std::stod(row[4]));
        const double t = std::stod(row[5]);
        const double p = std::stod(row[6]);
        SCOPED_TRACE("CD " + row[0] + " S " + row[1] + " kappa " + row[3] + " tD " + row[5]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, (i < 24 ? 5e-4 : 1e-3) * std::abs(p));
    }
}

// lambda 0: the two layers produced together with no cross-flow; the F and H
// roots against their laws on the two-layer well; at kappa = omega the F and H
// roots are the homogeneous well under the same amplitude law (one storage in
// the law and in the well).
TEST(Model10Oracle, CommingledLayersAndTheChangingStorageRoots) {
    const auto rows = ReadCsvRows("limits.csv");
    ASSERT_EQ(rows.size(), 40u);
    for (const auto& row : rows) {
        const std::string& kind = row[0];
        auto model = Make(kind == "commingled" ? "TModel10"
                          : kind[0] == 'F'     ? "Tmodel10F"
                                               : "Tmodel10H");
        SetMedium(*model, std::stod(row[1]), std::stod(row[2]), std::stod(row[3]),
                  std::stod(row[4]), std::stod(row[5]));
        if (kind != "commingled") {
            Set(*model, "9.14", std::stod(row[6]));
            Set(*model, "9.16", std::stod(row[7]));
        }
        const double t = std::stod(row[8]);
        const double p = std::stod(row[9]);
        SCOPED_TRACE(kind + " CD " + row[1] + " tD " + row[8]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 2e-3 * std::abs(p));
    }
}

// The bounded members with storage and cross-flow overlapping their boundaries
// (and the constant-pressure circle three well radii away) against the
// reflection generator's images of the two-layer well, the exact wedge where
// the images do not close and the exact circle.
TEST(Model10Oracle, BoundedMembersAgainstTheReflectionGenerator) {
    const auto rows = ReadCsvRows("member_curves.csv");
    ASSERT_EQ(rows.size(), 65u);
    for (const auto& row : rows) {
        auto model = Make(row[0]);
        std::istringstream values(row[1]);
        for (std::string pair; values >> pair;) {
            const auto eq = pair.find('=');
            Set(*model, pair.substr(0, eq), std::stod(pair.substr(eq + 1)));
        }
        const double t = std::stod(row[2]);
        const double p = std::stod(row[3]);
        SCOPED_TRACE(model->ModelCode + " tD " + row[2]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 3e-3 * std::abs(p));
    }
}

// kappa = omega: one medium whatever lambda, so every member is the homogeneous
// family's member of its boundary, with storage, skin and distances alike.
TEST(Model10Oracle, KappaEqualToOmegaIsTheHomogeneousFamilyForEveryLambda) {
    int compared = 0;
    for (const families::TMemberSpec& row : model10::MemberTable()) {
        const families::TMemberSpec* twin = HomogeneousTwin(row);
        ASSERT_NE(twin, nullptr) << row.ClassName;
        SCOPED_TRACE(std::string(row.ClassName) + " against " + std::string(twin->ClassName));
        auto layered = Make(row.ClassName);
        auto single = Make(twin->ClassName);
        Set(*single, "9.1", 300.0);
        Set(*single, "17.2", 1.5);
        // The homogeneous closed channel holds its distances in effective well
        // radii (the physical ones times e^S).
        bool effective = false;
        for (const families::TConversionRule& rule : twin->Conversion) {
            effective = effective || rule.Kind == families::TConversion::RadiusWithSkin;
        }
        // A rectangle whose first two sides face each other takes the distances
        // upper, lower, left, right.
        const bool facing = row.Boundary.Geometry == families::TGeometry::Rectangle &&
                            twin->Boundary.Layout != row.Boundary.Layout;
        // A 120-degree wedge on the bisector is the twin's wedge with both
        // distances the first.
        const bool bisector = row.Boundary.Geometry == families::TGeometry::Wedge &&
                              row.Boundary.Layout == families::OnTheBisector;
        const auto& codes = row.Boundary.Codes;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const std::size_t from = facing && (i == 1 || i == 2) ? 3 - i : bisector ? 0 : i;
            Set(*single, twin->Boundary.Codes[i],
                Get(*layered, codes[from]) * (effective ? std::exp(1.5) : 1.0));
        }
        const bool sameTerms = layered->StehfestTermCount() == single->StehfestTermCount();
        for (double lambda : {1e-7, 1e-2, 1e3}) {
            SetMedium(*layered, 300.0, 1.5, 0.3, 0.3, lambda);
            for (double t : {1.0, 1e2, 1e4, 1e6}) {
                const double p = single->DimensionlessPressure(t);
                EXPECT_NEAR(layered->DimensionlessPressure(t), p, (sameTerms ? 1e-7 : 2e-3) * p)
                    << "lambda " << lambda << " tD " << t;
            }
        }
        ++compared;
    }
    EXPECT_EQ(compared, 32);
}

// A large lambda ties the layers into one medium of the whole storage and
// transmissivity: the homogeneous root, whatever kappa and omega.
TEST(Model10Oracle, LargeLambdaIsTheHomogeneousWell) {
    auto layered = Make("TModel10");
    auto single = Make("TModel1");
    SetMedium(*layered, 100.0, 2.0, 0.05, 0.8, 1e8);
    Set(*single, "9.1", 100.0);
    Set(*single, "17.2", 2.0);
    for (double t : {1.0, 1e2, 1e4, 1e6}) {
        const double p = single->DimensionlessPressure(t);
        EXPECT_NEAR(layered->DimensionlessPressure(t), p, 1e-3 * p) << "tD " << t;
    }
}

// An image 2 x 200 well radii away is not felt at tD 100 (its arrival is near
// tD = d^2/4 = 40000): the member is the root there to the inversion's noise,
// and once the fault is felt the member departs from the root.
TEST(Model10Oracle, TheImageActsOnlyOnceItCouldArrive) {
    auto root = Make("TModel10");
    auto fault = Make("TModel1011");
    for (TModel* model : {root.get(), fault.get()}) {
        SetMedium(*model, 0.0, 0.0, 0.1, 0.3, 1e-6);
    }
    Set(*fault, "9.3", 200.0);
    EXPECT_NEAR(fault->DimensionlessPressure(100.0), root->DimensionlessPressure(100.0), 1e-9);
    EXPECT_GT(fault->DimensionlessPressure(1e6) - root->DimensionlessPressure(1e6), 0.3);
}

// The late asymptotes with cross-flow over: a sealing fault doubles the
// derivative; a wedge of theta degrees levels it at 180/theta; a closed circle
// or rectangle reaches the unit slope; a constant-pressure side levels pD off.
TEST(Model10Oracle, LateAsymptotesOfTheBoundaries) {
    struct TLate {
        std::string_view Class;
        double Level; // the late derivative, or 0: the unit slope, or -1: pD levels off
    };
    constexpr TLate Cases[] = {{"TModel1011", 1.0}, {"TModel1041", 6.0},  {"TModel1051", 3.0},
                               {"TModel1071", 2.0}, {"TModel1081", 1.5},  {"TModel1061", 0.0},
                               {"TModel1091", 0.0}, {"TModel1012", -1.0}, {"TModel1062", -1.0},
                               {"TModel1092", -1.0}};
    for (const TLate& c : Cases) {
        SCOPED_TRACE(std::string(c.Class));
        auto model = Make(c.Class);
        SetMedium(*model, 100.0, 1.0, 0.1, 0.3, 1e-3);
        for (std::string_view code : {"9.3", "9.4", "9.5", "9.6", "9.7"}) {
            if (model->DimensionlessParams.FindByCode(code) != nullptr) {
                Set(*model, code, 50.0);
            }
        }
        if (model->DimensionlessParams.FindByCode("9.8") != nullptr) {
            Set(*model, "9.8", 100.0);
        }
        const double d7 = LogDerivative(*model, 1e7);
        const double d8 = LogDerivative(*model, 1e8);
        if (c.Level > 0.0) {
            EXPECT_NEAR(d8, c.Level, 0.02 * c.Level);
        } else if (c.Level == 0.0) {
            EXPECT_NEAR(d8 / d7, 10.0, 0.1);
        } else {
            EXPECT_LT(std::abs(d8), 1e-3);
        }
    }
}

} // namespace
