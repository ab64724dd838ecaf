// The pulse-test functions against the example values of their description and
// against a brute-force line-source superposition over the pulse train
// (data/make_pulse_oracle.py, mpmath).

#include "tavix/interference/PulseTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace tavix {
namespace {

namespace P = PulseField;

TEST(PulseTest, ExampleRootsAndAmplitudeGroups) {
    struct Row {
        int pulse;
        double ratio, root, amplitude;
    };
    // F' and pulse number; tauL = 0.2 throughout.
    const Row rows[] = {
        {1, 0.5, 0.09669, 0.00300}, {2, 0.5, 0.09768, 0.00241}, {3, 0.5, 0.09682, 0.00282},
        {1, 0.3, 0.12956, 0.00319}, {2, 0.3, 0.07663, 0.00117}, {3, 0.3, std::nan(""), 0.00299},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "pulse " << r.pulse << " F' " << r.ratio);
        const std::optional<double> root = SolvePulseTimeLagGroup(r.pulse, r.ratio, 0.2);
        ASSERT_TRUE(root);
        if (!std::isnan(r.root)) {
            EXPECT_NEAR(*root, r.root, 1e-5);
        }
        // The root is a sign change of the lag equation within the bisection's width.
        EXPECT_LE(PulseLagEquation(r.pulse, *root - 1e-6, r.ratio, 0.2) *
                      PulseLagEquation(r.pulse, *root + 1e-6, r.ratio, 0.2),
                  0.0);
        const std::optional<double> amplitude = PulseAmplitudeGroup(r.pulse, r.ratio, 0.2);
        ASSERT_TRUE(amplitude);
        // The example gives three figures (0.00117 for 0.0011649, mpmath).
        EXPECT_NEAR(*amplitude, r.amplitude, 6e-6);
    }
}

TEST(PulseTest, AllPulsesAgreeWithBruteForceSuperposition) {
    std::ifstream file(TAVIX_TEST_DATA_DIR "/pulse_oracle.csv");
    ASSERT_TRUE(file) << "pulse_oracle.csv";
    std::string line;
    std::getline(file, line);
    int rows = 0, pulsesSeen = 0;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        int pulse = 0;
        double ratio = 0, lagRatio = 0, lagGroup = 0, amplitudeGroup = 0;
        char comma = 0;
        in >> pulse >> comma >> ratio >> comma >> lagRatio >> comma >> lagGroup >> comma >>
            amplitudeGroup;
        ASSERT_TRUE(in) << line;
        SCOPED_TRACE(line);
        const std::optional<double> root = SolvePulseTimeLagGroup(pulse, ratio, lagRatio);
        ASSERT_TRUE(root);
        // E1 carries an absolute error of 2e-7, the bisection a width of 1e-6.
        EXPECT_NEAR(*root, lagGroup, 2e-5);
        const std::optional<double> amplitude = PulseAmplitudeGroup(pulse, ratio, lagRatio);
        ASSERT_TRUE(amplitude);
        EXPECT_NEAR(*amplitude, amplitudeGroup, 2e-3 * amplitudeGroup);
        pulsesSeen |= 1 << pulse;
        ++rows;
    }
    EXPECT_GE(rows, 30);
    EXPECT_EQ(pulsesSeen, 0x1FE); // every pulse number 1 to 8
}

TEST(PulseTest, AnIntervalWithoutARootIsNoSolution) {
    // A pulse of 0.9 cycle with a lag of 0.1 cycle has its root below 0.05 (the
    // equation is negative over the whole interval); an undefined pulse number or
    // lag gives no root either.
    EXPECT_FALSE(SolvePulseTimeLagGroup(1, 0.9, 0.1));
    EXPECT_FALSE(PulseAmplitudeGroup(1, 0.9, 0.1));
    EXPECT_FALSE(SolvePulseTimeLagGroup(9, 0.5, 0.2));
    EXPECT_FALSE(SolvePulseTimeLagGroup(1, 0.5, 0.0));

    TWellDataRecord well;
    well[P::PulseRatio1] = 0.9;
    well[P::TimeLagRatio] = 0.1;
    well[P::FlowCoefficient] = 7;
    EXPECT_EQ(CalcPulseTestResults(well, 200, 1), TPulseOutcome::NoSolution);
    EXPECT_EQ(well[P::FlowCoefficient], 7);
}

TWellDataRecord ExampleWell() {
    TWellDataRecord well;
    well[P::PulseCycle] = 10;
    well[P::TimeLag] = 2;
    well[P::PulseAmplitude] = 0.05;
    well[P::PulseRatio1] = 0.5;
    well[P::TimeLagRatio] = 0.2;
    well[P::Rate1] = 20;
    well[P::Rate2] = 70; // |q1 - q2| = 50
    well.B() = 1.2;
    well.mu() = 2;
    well.h() = 10;
    return well;
}

TEST(PulseTest, ResultsOfTheExample) {
    TWellDataRecord well = ExampleWell();
    ASSERT_EQ(CalcPulseTestResults(well, 200, 1), TPulseOutcome::Done);
    EXPECT_NEAR(well[P::AmplitudeGroup] / 0.04, 0.07508, 5e-5); // dpD
    EXPECT_NEAR(well[P::FlowCoefficient], 0.16596, 1e-4);
    EXPECT_NEAR(well[P::PulsePermeability], 0.033191, 2e-5);
    EXPECT_NEAR(well[P::StorageCoefficient], 3.0894e-4, 2e-7);
    EXPECT_NEAR(well[P::PulseDiffusivity], 537.17, 0.3);
    // The rate change counts by its size only.
    TWellDataRecord swapped = ExampleWell();
    std::swap(swapped[P::Rate1], swapped[P::Rate2]);
    ASSERT_EQ(CalcPulseTestResults(swapped, 200, 1), TPulseOutcome::Done);
    EXPECT_DOUBLE_EQ(swapped[P::FlowCoefficient], well[P::FlowCoefficient]);
}

TEST(PulseTest, InputsWithoutAFiniteResultLeaveTheRecord) {
    for (std::size_t zeroed : {P::PulseAmplitude, std::size_t{wdH}}) {
        TWellDataRecord well = ExampleWell();
        well[zeroed] = 0;
        const TWellDataRecord before = well;
        EXPECT_EQ(CalcPulseTestResults(well, 200, 1), TPulseOutcome::Undefined);
        EXPECT_EQ(well, before);
    }
    TWellDataRecord well = ExampleWell();
    EXPECT_EQ(CalcPulseTestResults(well, 0, 1), TPulseOutcome::Undefined);
}

} // namespace
} // namespace tavix
