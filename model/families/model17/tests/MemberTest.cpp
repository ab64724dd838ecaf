// The power-law members.

#include "MemberChecks.h"
#include "CsvRows.h"
#include "tavix/families/common/MemberModel.h"

#include <gtest/gtest.h>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

TEST(Model17Members, RootIsCreated) {
    auto model = Make("TModel17");
    ASSERT_NE(model, nullptr);
    EXPECT_GT(model->DimensionlessPressure(100.0), 0.0) << model->Status;
}

} // namespace
