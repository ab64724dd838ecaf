// The two-zone composite members against the homogeneous family and the
// textbook limits of their boundaries.

#include "tavix/families/common/MemberModel.h"
#include "tavix/families/model2/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace tavix;
using namespace tavix::families;

namespace {

std::unique_ptr<TModel> Make(std::string_view className) {
    const TModelTableEntry* entry = FindModelTableClass(className);
    if (entry == nullptr) {
        return nullptr;
    }
    return TModelFactory().CreateModel(std::string(entry->Code));
}

void Set(TModel& model, std::string_view code, double value) {
    const int i = TMemberModel::IndexOfAddress(model.DimensionlessParams, code);
    ASSERT_GE(i, 0) << code;
    model.DimensionlessParams[i].Value = value;
}

TEST(TwoZoneMembers, EveryClassIsCreated) {
    for (const TMemberSpec& spec : tavix::model2::MemberTable()) {
        EXPECT_NE(Make(spec.ClassName), nullptr) << spec.ClassName;
    }
}

} // namespace
