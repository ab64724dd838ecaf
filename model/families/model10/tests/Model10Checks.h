#pragma once
// What the double-permeability families' tests share beyond MemberChecks.h: a
// dimensionless value by code, the homogeneous twin of a row, neutral storage.

#include "MemberChecks.h"
#include "tavix/families/model1/Models.h"
#include "tavix/families/model10/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace tavix::test {

inline double Get(TModel& model, std::string_view code) {
    const TParam* param = model.DimensionlessParams.FindByCode(code);
    return param != nullptr ? param->Value : NAN;
}

// The homogeneous family's constant-storage member of a row's boundary: same
// geometry, sides and angle, and for a rectangle the same side layout unless
// all sides are alike.
inline const families::TMemberSpec* HomogeneousTwin(const families::TMemberSpec& row) {
    for (const families::TMemberSpec& candidate : model1::MemberTable()) {
        if (candidate.Kernel.Laplace != nullptr && candidate.Storage.Apply == nullptr &&
            candidate.Boundary.Geometry == row.Boundary.Geometry &&
            candidate.Boundary.Sides == row.Boundary.Sides &&
            candidate.Boundary.Degrees == row.Boundary.Degrees &&
            (row.Boundary.Geometry != families::TGeometry::Rectangle ||
             candidate.Boundary.Layout == row.Boundary.Layout ||
             row.Boundary.Sides.find_first_not_of(row.Boundary.Sides[0]) == std::string_view::npos))
            return &candidate;
    }
    return nullptr;
}

// With CphiD 0 the amplitude law is neutral: every member of the F or H family
// gives its constant-storage twin's curve.
inline void ExpectNeutralStorageGivesTheTwins(families::TStorageKind kind) {
    const auto rows = model10::ChangingStorageTable(kind);
    const auto twins = model10::MemberTable();
    ASSERT_EQ(rows.size(), twins.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(rows[i].ClassName) + " against " +
                     std::string(twins[i].ClassName));
        auto changing = Make(rows[i].ClassName);
        auto constant = Make(twins[i].ClassName);
        ASSERT_TRUE(changing && constant);
        Set(*changing, "9.14", 0.0);
        for (double t = 1e-1; t <= 1e8; t *= 100.0) {
            const double p = constant->DimensionlessPressure(t);
            EXPECT_NEAR(changing->DimensionlessPressure(t), p, 1e-12 * std::abs(p)) << "tD " << t;
        }
    }
}

} // namespace tavix::test
