#pragma once
// The checks of the transient dual-porosity families with changing storage
// (model11F, model11H), written once and run by each family's tests with its
// own law, for both block shapes.

#include "../../model3/tests/ChangingStorageChecks.h"
#include "tavix/families/model11/Models.h"

namespace tavix::test {

inline std::unique_ptr<TModel> MakeShaped(std::string_view className, std::string_view shape) {
    const TModelTableEntry* entry = FindModelTableClass(className);
    EXPECT_NE(entry, nullptr) << className;
    TModelContext context;
    context.BlockShapeSetting = std::string(shape);
    return entry == nullptr
               ? nullptr
               : TModelFactory().CreateModel(std::string(entry->Code), {.Context = context});
}

// With CaD = CD the law is neutral: every member gives its constant-storage
// twin's curve of the same block shape, to 1e-9 where both invert with as many
// Stehfest terms, else to the fewer terms' accuracy.
inline void ExpectNeutralStorageGivesTransientTwins(families::TStorageKind kind) {
    const auto rows = model11::ChangingStorageTable(kind);
    ASSERT_EQ(rows.size(), kind == families::TStorageKind::F ? 32u : 31u);
    for (const char* shape : {"1", "2"}) {
        for (const families::TMemberSpec& row : rows) {
            // TModel11F21 -> TModel1121, TModel11H -> TModel11.
            const std::string twin = "TModel11" + std::string(row.ClassName.substr(9));
            SCOPED_TRACE(std::string(row.ClassName) + " against " + twin + " shape " + shape);
            auto changing = MakeShaped(row.ClassName, shape);
            auto constant = MakeShaped(twin, shape);
            ASSERT_TRUE(changing && constant);
            SetValue(*changing, "60.8", changing->DimensionlessParams.FindByCode("9.1")->Value);
            const bool sameTerms = changing->StehfestTermCount() == constant->StehfestTermCount();
            for (double t = 1e-2; t <= 1e8; t *= 100.0) {
                const double p = constant->DimensionlessPressure(t);
                EXPECT_NEAR(changing->DimensionlessPressure(t), p, (sameTerms ? 1e-9 : 2e-3) * p)
                    << "tD " << t;
            }
        }
    }
}

// CD 1000 changing to CaD 10 early: pD = tD/CaD early and the twin's curve late,
// in the root and in boundary members alike, slab blocks.
inline void ExpectTheStorageChanges(std::string_view law) {
    for (const char* suffix : {"", "11", "22", "33", "41", "61", "82", "91"}) {
        const std::string member = "TModel11" + std::string(law) + suffix;
        const std::string twin = "TModel11" + std::string(suffix);
        SCOPED_TRACE(member + " against " + twin);
        auto changing = MakeShaped(member, "2");
        auto constant = MakeShaped(twin, "2");
        ASSERT_TRUE(changing && constant);
        for (TModel* model : {changing.get(), constant.get()}) {
            SetValue(*model, "9.1", 1000.0);
            SetValue(*model, "17.2", 1.0);
        }
        SetValue(*changing, "60.8", 10.0);
        SetValue(*changing, "60.9", 1.0);
        const double t = 0.001;
        EXPECT_NEAR(changing->DimensionlessPressure(t), t / 10.0, 0.01 * t / 10.0);
        for (double late : {1e5, 1e6, 1e7}) {
            const double p = constant->DimensionlessPressure(late);
            EXPECT_NEAR(changing->DimensionlessPressure(late), p, 5e-3 * p) << "tD " << late;
        }
    }
}

} // namespace tavix::test
