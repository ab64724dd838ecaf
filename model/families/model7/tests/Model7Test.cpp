#include "tavix/families/model7/Models.h"

#include <gtest/gtest.h>

TEST(Model7, Placeholder) {}
