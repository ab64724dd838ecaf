// placeholder
#include <gtest/gtest.h>
TEST(Model16, Builds) {}
