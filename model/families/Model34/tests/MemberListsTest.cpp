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

// The rectangle without a cave declares the U's code: the code makes the U,
// and nothing makes the rectangle.
TEST(Model34Lists, TheShadowedRectangleIsNeverMade) {
    auto model = TModelFactory().CreateModel("AAAJAHBDAA");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(dynamic_cast<TModel3424*>(model.get()) != nullptr, true);
    EXPECT_EQ(families::FindMemberSpec(Model34::MemberTable(), "TModel3425"), nullptr);
}

} // namespace
