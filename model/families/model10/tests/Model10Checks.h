#pragma once
// What the double-permeability families' tests share: members made by class or
// code, dimensionless values set by code, the log derivative.

#include "tavix/families/model1/Models.h"
#include "tavix/families/model10/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace tavix::test {

inline std::unique_ptr<TModel> Make(std::string_view classOrCode) {
    const TModelTableEntry* entry = FindModelTableClass(classOrCode);
    const std::string code = entry != nullptr ? std::string(entry->Code) : std::string(classOrCode);
    auto model = TModelFactory().CreateModel(code);
    EXPECT_NE(model, nullptr) << classOrCode;
    return model;
}

inline void Set(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << model.ModelCode << " " << code;
    param->Value = value;
}

inline double Get(TModel& model, std::string_view code) {
    const TParam* param = model.DimensionlessParams.FindByCode(code);
    return param != nullptr ? param->Value : NAN;
}

// tD dpD/dtD by a central difference in ln tD.
inline double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

// The homogeneous family's constant-storage member of a row's boundary: same
// geometry, sides and angle, and the same side layout unless all sides are alike.
inline const families::TMemberSpec* HomogeneousTwin(const families::TMemberSpec& row) {
    for (const families::TMemberSpec& candidate : model1::MemberTable()) {
        if (candidate.Kernel.Laplace != nullptr && candidate.Storage.Apply == nullptr &&
            candidate.Boundary.Geometry == row.Boundary.Geometry &&
            candidate.Boundary.Sides == row.Boundary.Sides &&
            candidate.Boundary.Degrees == row.Boundary.Degrees &&
            (candidate.Boundary.Layout == row.Boundary.Layout ||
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
