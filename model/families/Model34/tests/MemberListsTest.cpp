// The fractured-vuggy family's rows: lists by fluid kind, conversions and the
// frame's named variants.

#include "tavix/families/Model34/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

using namespace tavix;

namespace {

std::unique_ptr<TModel> Make(std::string_view cls) {
    const TModelTableEntry* entry = FindModelTableClass(cls);
    EXPECT_NE(entry, nullptr) << cls;
    auto model = TModelFactory().CreateModel(std::string(entry->Code));
    EXPECT_NE(model, nullptr) << cls;
    return model;
}

TEST(Model34Lists, EveryBuiltRowIsMade) {
    for (const auto& spec : Model34::MemberTable()) {
        EXPECT_NE(Make(spec.ClassName), nullptr);
    }
}

// The rectangle without a cave has a code of its own (letter 8 J, the
// rectangle, as the caved rectangle's); the U keeps the code the rectangle's
// class declared.
TEST(Model34Lists, TheRectangleHasItsOwnCode) {
    auto u = TModelFactory().CreateModel("AAAJAHBDAA");
    ASSERT_NE(u, nullptr);
    EXPECT_NE(dynamic_cast<TModel3424*>(u.get()), nullptr);
    auto rectangle = TModelFactory().CreateModel("AAAJAHBJAA");
    ASSERT_NE(rectangle, nullptr);
    EXPECT_NE(dynamic_cast<TModel3425*>(rectangle.get()), nullptr);
    EXPECT_EQ(rectangle->ModelCode, "AAAJAHBJAA");
}

} // namespace
