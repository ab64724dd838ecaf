#include "tavix/families/model6/Models.h"

#include <gtest/gtest.h>

TEST(ChangingStorage, Placeholder) {}
