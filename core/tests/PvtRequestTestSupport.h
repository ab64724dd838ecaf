#pragma once
// Comparison of a request the code sent with the expected one of a golden file:
// the same keys in the same order, integers where integers are expected, and
// numbers equal to the last bits.

#include "tavix/core/PythonBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tavix::testing {

inline void ExpectSameJson(const TJson& actual, const TJson& expected, const std::string& path) {
    if (expected.is_object()) {
        ASSERT_TRUE(actual.is_object()) << path << " should be an object";
        auto a = actual.begin();
        for (auto e = expected.begin(); e != expected.end(); ++e, ++a) {
            ASSERT_TRUE(a != actual.end()) << path << " lacks \"" << e.key() << "\"";
            ASSERT_EQ(a.key(), e.key()) << "in " << path;
            ExpectSameJson(a.value(), e.value(), path + "/" + e.key());
        }
        EXPECT_TRUE(a == actual.end()) << path << " has the extra key \"" << a.key() << "\"";
    } else if (expected.is_array()) {
        ASSERT_TRUE(actual.is_array()) << path << " should be a list";
        ASSERT_EQ(actual.size(), expected.size()) << path;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ExpectSameJson(actual[i], expected[i], path + "[" + std::to_string(i) + "]");
        }
    } else if (expected.is_number_integer()) {
        EXPECT_TRUE(actual.is_number_integer()) << path << " should be an integer";
        EXPECT_EQ(actual, expected) << path;
    } else if (expected.is_number_float()) {
        ASSERT_TRUE(actual.is_number_float()) << path << " should be a double";
        const double e = expected.get<double>();
        EXPECT_NEAR(actual.get<double>(), e, 1e-14 * std::fabs(e)) << path;
    } else {
        EXPECT_EQ(actual, expected) << path;
    }
}

} // namespace tavix::testing
