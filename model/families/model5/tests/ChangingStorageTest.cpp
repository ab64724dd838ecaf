#include "tavix/families/model5/Models.h"

#include <gtest/gtest.h>

TEST(ChangingStorage, Placeholder) {}
