#include "tavix/families/model8/Models.h"

#include <gtest/gtest.h>

TEST(Model8, Placeholder) {}
