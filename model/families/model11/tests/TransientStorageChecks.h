#pragma once
// The checks of the transient dual-porosity families with changing storage
// (model11F, model11H), run by each family's tests with its own law, for both
// block shapes: the pseudo-steady families' checks (model3's tests) on these
// rows.

#include "../../model3/tests/ChangingStorageChecks.h"
#include "tavix/families/model11/Models.h"

namespace tavix::test {

// With CaD = CD every member gives its constant-storage twin of the same block
// shape (TModel11F21 -> TModel1121, TModel11H -> TModel11).
inline void ExpectNeutralStorageGivesTransientTwins(families::TStorageKind kind) {
    const std::vector<std::string_view> rows = ClassNames(model11::ChangingStorageTable(kind));
    ASSERT_EQ(rows.size(), kind == families::TStorageKind::F ? 32u : 31u);
    std::vector<std::string> names;
    for (std::string_view row : rows) {
        names.push_back("TModel11" + std::string(row.substr(9)));
    }
    const std::vector<std::string_view> twins(names.begin(), names.end());
    for (const char* shape : {"1", "2"}) {
        ExpectNeutralStorageGivesTheTwins(rows, twins, shape);
    }
}

// CD 1000 changing to CaD 10 early: pD = tD/CaD early and the twin's curve late,
// in the root and in boundary members alike, slab blocks.
inline void ExpectTheStorageChanges(std::string_view law) {
    for (const char* suffix : {"", "11", "22", "33", "41", "61", "82", "91"}) {
        ExpectTheStorageChange("TModel11" + std::string(law) + suffix,
                               "TModel11" + std::string(suffix), "2");
    }
}

} // namespace tavix::test
