#pragma once
// The checks of the changing-storage dual-porosity families (model3F, model3H),
// written once and run by each family's tests with its own law: the root
// against mpmath's inversion of the Warren-Root kernel times the early/late
// factor; early pD = tD/CaD and late the constant-storage curve, in the root and
// in boundary members alike (every member applies its family's storage law).

#include "CsvRows.h"
#include "tavix/families/model3/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::test {

// Made with the block-shape setting shape (the transient families' "1" spheres,
// "2" slabs; "" none).
inline std::unique_ptr<TModel> MakeClass(std::string_view className, std::string_view shape = "") {
    const TModelTableEntry* entry = FindModelTableClass(className);
    EXPECT_NE(entry, nullptr) << className;
    TModelContext context;
    context.BlockShapeSetting = std::string(shape);
    return entry == nullptr
               ? nullptr
               : TModelFactory().CreateModel(std::string(entry->Code), {.Context = context});
}

inline void SetValue(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << model.ModelCode << " " << code;
    param->Value = value;
}

// The root against the family's table (storage_root.csv): pD within 0.3 %, the
// storage hump of the rows' defaults (tD 3 to 30) included, where the H law
// needs twelve Stehfest terms (eight miss it by 0.6 %).
inline void ExpectRootAgainstMpmath(std::string_view root) {
    const auto rows = ReadCsvRows("storage_root.csv");
    ASSERT_EQ(rows.size(), 26u);
    auto model = MakeClass(root);
    for (const auto& row : rows) {
        SetValue(*model, "9.1", std::stod(row[1]));
        SetValue(*model, "60.8", std::stod(row[2]));
        SetValue(*model, "60.9", std::stod(row[3]));
        SetValue(*model, "17.2", std::stod(row[4]));
        SetValue(*model, "19.2", std::stod(row[5]));
        SetValue(*model, "19.3", std::stod(row[6]));
        const double t = std::stod(row[7]);
        const double p = std::stod(row[8]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 3e-3 * std::abs(p))
            << "CD " << row[1] << " tD " << t;
    }
}

// CD 1000 changing to CaD 10 early with alphaD 1: pD = tD/CaD at tD 0.001 (the
// constant-storage twin there: tD/CD), and from tD 1e5 on the twin's curve; the
// twin itself is the constant-storage family's member. (The law multiplies the
// whole response by 1 + O(alphaD (CD - CaD)/CaD s): it adds that multiple of
// dpD/dtD, which fades as 1/tD in radial flow and stays as a small constant in
// a closed reservoir's depletion.)
inline void ExpectTheStorageChange(std::string_view member, std::string_view twin,
                                   std::string_view shape = "") {
    SCOPED_TRACE(std::string(member) + " against " + std::string(twin));
    auto changing = MakeClass(member, shape);
    auto constant = MakeClass(twin, shape);
    for (TModel* model : {changing.get(), constant.get()}) {
        SetValue(*model, "9.1", 1000.0);
        SetValue(*model, "17.2", 1.0);
    }
    SetValue(*changing, "60.8", 10.0);
    SetValue(*changing, "60.9", 1.0);
    const double t = 0.001;
    EXPECT_NEAR(changing->DimensionlessPressure(t), t / 10.0, 0.01 * t / 10.0);
    EXPECT_NEAR(constant->DimensionlessPressure(t), t / 1000.0, 0.01 * t / 1000.0);
    for (double late : {1e5, 1e6, 1e7}) {
        const double p = constant->DimensionlessPressure(late);
        EXPECT_NEAR(changing->DimensionlessPressure(late), p, 5e-3 * p) << "tD " << late;
    }
}

// With CaD = CD the law is neutral: every member of the family gives its
// constant-storage twin's curve, to 1e-9 where both invert with as many
// Stehfest terms, else to the fewer terms' accuracy (the H family's computing
// members take twelve where their twins take eight, which the contract's
// sibling comparison leaves to this check; the F family's all compare there).
// rows[i] against twins[i], made with the block-shape setting shape.
inline void ExpectNeutralStorageGivesTheTwins(std::span<const std::string_view> rows,
                                              std::span<const std::string_view> twins,
                                              std::string_view shape = "") {
    ASSERT_EQ(rows.size(), twins.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(rows[i]) + " against " + std::string(twins[i]) + " shape \"" +
                     std::string(shape) + "\"");
        auto changing = MakeClass(rows[i], shape);
        auto constant = MakeClass(twins[i], shape);
        ASSERT_TRUE(changing && constant);
        SetValue(*changing, "60.8", changing->DimensionlessParams.FindByCode("9.1")->Value);
        const bool sameTerms = changing->StehfestTermCount() == constant->StehfestTermCount();
        for (double t = 1e-2; t <= 1e8; t *= 10.0) {
            const double p = constant->DimensionlessPressure(t);
            EXPECT_NEAR(changing->DimensionlessPressure(t), p, (sameTerms ? 1e-9 : 2e-3) * p)
                << "tD " << t;
        }
    }
}

// The class names of a member table's rows.
inline std::vector<std::string_view> ClassNames(std::span<const families::TMemberSpec> rows) {
    std::vector<std::string_view> names;
    for (const families::TMemberSpec& row : rows) {
        names.push_back(row.ClassName);
    }
    return names;
}

inline void ExpectNeutralStorageGivesTheTwins(families::TStorageKind kind) {
    ExpectNeutralStorageGivesTheTwins(ClassNames(model3::ChangingStorageTable(kind)),
                                      ClassNames(model3::MemberTable()));
}

} // namespace tavix::test
