#pragma once
// Which members hold a Fennick object: each member of the table is made by its
// class name, and while it lives the library's count of live objects is one
// above the count before it exactly when the member holds one; its curve is a
// number at one time. Every object is freed with its member.

#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"
#include "tavix/specfun/ISpecialFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace tavix::test {

inline void ExpectFennickObjectsHeld(std::initializer_list<std::pair<const char*, bool>> cases) {
    const std::int32_t before = FennickLiveObjects();
    for (const auto& [cls, holds] : cases) {
        const TModelTableEntry* entry = FindModelTableClass(cls);
        ASSERT_NE(entry, nullptr) << cls;
        auto member = TModelFactory().CreateModel(std::string(entry->Code));
        ASSERT_NE(member, nullptr) << cls;
        EXPECT_EQ(FennickLiveObjects(), before + (holds ? 1 : 0)) << cls;
        EXPECT_TRUE(std::isfinite(member->DimensionlessPressure(1e3))) << cls;
    }
    EXPECT_EQ(FennickLiveObjects(), before);
}

} // namespace tavix::test
