// The extremum analysis against two-rate line-source responses computed with
// scipy.special.exp1 for eta = 150 (data/make_extremum_cases.py).

#include "tavix/interference/Extremum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace tavix {
namespace {

TEST(Extremum, RecoversTheDiffusivityOfLineSourceResponses) {
    std::ifstream file(TAVIX_TEST_DATA_DIR "/extremum_cases.csv");
    ASSERT_TRUE(file) << "extremum_cases.csv";
    std::string line;
    std::getline(file, line);
    int cases = 0;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        TExtremumInputs e;
        double extraTermEta = 0;
        char comma = 0;
        in >> e.Spacing >> comma >> e.t1 >> comma >> e.t2 >> comma >> e.dq1 >> comma >> e.dq2 >>
            comma >> e.te >> comma >> extraTermEta;
        ASSERT_TRUE(in) << line;
        SCOPED_TRACE(line);
        const TExtremumResult r = ExtremumDiffusivity(e);
        ASSERT_TRUE(r.Diffusivity) << r.MessageKey;
        EXPECT_NEAR(*r.Diffusivity, 150.0, 1e-6);
        // The logarithm with the extra te/t1 lands far from it (44.9 on the first case).
        EXPECT_GT(std::abs(extraTermEta - 150.0), 40.0);
        ++cases;
    }
    EXPECT_EQ(cases, 5);
    // The worked example (r 200 m, t1 10 h, t2 20 h, te 30 h, equal changes):
    // L = ln 2 rather than the ln 6 of the extra te/t1, so 200.4 rather than 77.5.
    const TExtremumResult example = ExtremumDiffusivity({200, 10, 20, 30, 50, 50});
    ASSERT_TRUE(example.Diffusivity);
    EXPECT_NEAR(*example.Diffusivity, 40000.0 * 10 / (14.4 * 20 * 10 * std::log(2.0)), 1e-9);
}

TEST(Extremum, RefusesInputsWithoutAnExtremum) {
    struct Row {
        TExtremumInputs in;
        const char* key;
    };
    const Row rows[] = {
        {{200, 10, 20, 30, 0, 50}, "message4500"},  // no first change
        {{200, 10, 20, 30, 50, -5}, "message4500"}, // a negative second change
        {{200, -1, 20, 30, 50, 50}, "message4501"}, // a negative time
        {{200, 20, 10, 30, 50, 50}, "message4501"}, // the changes out of order
        {{200, 10, 20, 20, 50, 50}, "message4501"}, // the extremum at the second change
        {{0, 10, 20, 30, 50, 50}, "message4502"},
        {{200, 10, 20, 30, 50, 10}, "message4503"}, // L = ln(10 x 20 / (50 x 10)) < 0
    };
    for (const Row& r : rows) {
        const TExtremumResult result = ExtremumDiffusivity(r.in);
        EXPECT_FALSE(result.Diffusivity) << r.key;
        EXPECT_EQ(result.MessageKey, r.key);
    }
}

TEST(Extremum, RateChangeAtOrBeforeATime) {
    TTestDataRecord rates;
    rates.Count = 4;
    rates.Time = {0, 0, 10, 20, 40};
    rates.Value = {0, 0, 50, 0, 30};
    struct Row {
        double x, time, size;
    };
    const Row rows[] = {
        {-3, 0, 50},  // before the first time: the first change
        {5, 0, 50},   // within the first period
        {10, 0, 50},  // on a change time: the first pair that holds it
        {15, 10, 50}, // 50 -> 0
        {25, 20, 30}, // 0 -> 30
        {50, 40, 0},  // after the last time: no change follows
    };
    for (const Row& r : rows) {
        const std::optional<TRateChange> c = RateChangeAtOrBefore(rates, r.x);
        ASSERT_TRUE(c) << r.x;
        EXPECT_EQ(c->Time, r.time) << r.x;
        EXPECT_EQ(c->Size, r.size) << r.x;
    }
    EXPECT_FALSE(RateChangeAtOrBefore(TTestDataRecord{}, 1));
}

} // namespace
} // namespace tavix
