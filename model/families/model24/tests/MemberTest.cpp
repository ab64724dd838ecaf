// Placeholder replaced below.
#include "tavix/families/model24/Models.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

TEST(Model24, Creates) {
    auto model = tavix::TModelFactory().CreateModel("ABAAAAAAAA");
    ASSERT_NE(model, nullptr);
}
