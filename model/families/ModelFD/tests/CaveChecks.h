#pragma once
// What the fracture-cave families' tests share: every F or H member with no
// storage-change amplitude is its constant-storage twin, value for value.

#include "MemberChecks.h"
#include "tavix/families/ModelFD/Models.h"

#include <gtest/gtest.h>

namespace tavix::test {

inline void ExpectNoAmplitudeGivesTheTwins(families::TStorageKind kind) {
    const auto table = ModelFD::ChangingStorageTable(kind);
    ASSERT_EQ(table.size(), 10u);
    for (const families::TMemberSpec& spec : table) {
        SCOPED_TRACE(std::string(spec.ClassName));
        auto member = Make(spec.ClassName);
        auto twin = Make(spec.Invariants.ConstantStorageSibling);
        ASSERT_NE(member, nullptr);
        ASSERT_NE(twin, nullptr);
        Set(*member, "9.14", 0.0);
        Set(*member, "9.16", 50.0);
        for (double t = 1e-2; t <= 1e8; t *= 100.0) {
            const double p = twin->DimensionlessPressure(t);
            EXPECT_EQ(member->DimensionlessPressure(t), p) << "tD " << t;
        }
    }
}

} // namespace tavix::test
