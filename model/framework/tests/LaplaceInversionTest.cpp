// Stehfest inversion: exact inverse pairs, the storage-and-skin kernel against
// mpmath's Talbot inversion, the line source against E1, and the per-class hooks.

#include "ContractTestModels.h"
#include "FrameworkTestSupport.h"

#include "tavix/model/LaplaceInversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace tavix {
namespace {

TEST(LaplaceInversion, WeightsAreStehfestFractions) {
    EXPECT_EQ(StehfestWeights8[0], -1.0 / 3.0);
    EXPECT_EQ(StehfestWeights8[3], 16394.0 / 3.0);
    EXPECT_EQ(StehfestWeights8[7], 8960.0 / 3.0);
    EXPECT_NEAR(StehfestWeights16[0], -1.0 / 2520.0, 1e-15 / 2520.0 * 10);
    EXPECT_NEAR(StehfestWeights16[1], 5377.0 / 2520.0, 1e-14);
    EXPECT_NEAR(StehfestWeights16[15], 299892736.0 / 7.0, 1e-6);
    // The weights of a Stehfest rule sum to 0 (a constant in Laplace space inverts
    // to 0 away from t = 0), and sum_i V_i / i is 1 (1/s inverts to 1).
    for (int n : {8, 10, 12, 14, 16}) {
        double sum = 0.0;
        double first = 0.0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            sum += StehfestWeights(n)[i];
            first += StehfestWeights(n)[i] / static_cast<double>(i + 1);
        }
        // (the larger weights' rounding: to 1.7e8 at fourteen terms)
        EXPECT_NEAR(sum, 0.0, n == 16 ? 1e-5 : n == 14 ? 1e-6 : 1e-8) << n;
        EXPECT_NEAR(first, 1.0, n == 16 ? 1e-5 : 1e-9) << n;
    }
    EXPECT_THROW(StehfestWeights(9), std::invalid_argument);
}

// Exact pairs: 1/s -> 1, 1/s^2 -> t, 1/(s+1) -> exp(-t).
TEST(LaplaceInversion, ExactInversePairs) {
    struct TCase {
        const char* Name;
        double (*F)(double);
        double (*f)(double);
        int Terms;
        double Tolerance; // absolute
    };
    const auto one = [](double) { return 1.0; };
    const TCase cases[] = {
        {"1/s, N=8", [](double s) { return 1.0 / s; }, one, 8, 1e-12},
        {"1/s, N=16", [](double s) { return 1.0 / s; }, one, 16, 1e-6},
        {"1/s^2, N=8", [](double s) { return 1.0 / (s * s); }, [](double t) { return t; }, 8, 2e-4},
        {"1/(s+1), N=8", [](double s) { return 1.0 / (s + 1.0); },
         [](double t) { return std::exp(-t); }, 8, 2e-3},
        {"1/(s+1), N=10", [](double s) { return 1.0 / (s + 1.0); },
         [](double t) { return std::exp(-t); }, 10, 5e-4},
        // Fourteen terms: 1/s^2 to 3.6e-7 (eight steepen the line by 1.5e-4),
        // e^-t to 5e-5 over these times.
        {"1/s^2, N=14", [](double s) { return 1.0 / (s * s); }, [](double t) { return t; }, 14,
         1e-6},
        {"1/(s+1), N=14", [](double s) { return 1.0 / (s + 1.0); },
         [](double t) { return std::exp(-t); }, 14, 1e-4},
        {"1/(s+1), N=16", [](double s) { return 1.0 / (s + 1.0); },
         [](double t) { return std::exp(-t); }, 16, 2e-5},
    };
    for (const TCase& c : cases) {
        for (double t : {0.01, 0.1, 0.5, 1.0, 2.0, 5.0}) {
            const double expected = c.f(t);
            EXPECT_NEAR(StehfestSum(c.F, t, c.Terms), expected,
                        c.Tolerance * std::max(1.0, std::abs(expected)))
                << c.Name << " at t = " << t;
        }
    }
}

struct TReferenceRow {
    std::string Kernel;
    double CD, S, tD, pD;
};

std::vector<TReferenceRow> ReadReference() {
    std::ifstream in(std::string(TAVIX_TEST_DATA_DIR) + "/laplace_inversion_reference.csv");
    std::vector<TReferenceRow> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        TReferenceRow row;
        std::string cell;
        std::getline(fields, row.Kernel, ',');
        double* values[] = {&row.CD, &row.S, &row.tD, &row.pD};
        for (double* v : values) {
            std::getline(fields, cell, ',');
            *v = std::stod(cell);
        }
        rows.push_back(row);
    }
    return rows;
}

// Stehfest with 8 terms on the storage-and-skin kernel (tD from 0.1 to 1e6; CD 0,
// 100, 1000; S 0, 2, 5) against mpmath's Talbot inversion, and the line source
// against E1(1/(4 tD))/2 (tD from 0.05 to 1e4): within 0.3 %, or 1e-5 absolute
// where pD is tiny. At the steep start of the line source (tD <= 0.1) eight terms
// are poor: 3e-4 absolute there.
TEST(LaplaceInversion, AgreesWithIndependentReferences) {
    test::TFrameworkData data;
    const std::vector<TReferenceRow> rows = ReadReference();
    ASSERT_GE(rows.size(), 30u);
    auto homogeneous = NewModel<test::THomogeneousTestModel>();
    auto lineSource = NewModel<test::TLineSourceTestModel>();
    for (const TReferenceRow& row : rows) {
        TModel& model = row.Kernel == "line_source" ? static_cast<TModel&>(*lineSource)
                                                    : static_cast<TModel&>(*homogeneous);
        model.DimensionlessParams[0].Value = row.CD;
        model.DimensionlessParams[1].Value = row.S;
        const double p = model.DimensionlessPressure(row.tD);
        const double floor = row.Kernel == "line_source" && row.tD <= 0.1 ? 3e-4 : 1e-5;
        EXPECT_NEAR(p, row.pD, std::max(3e-3 * row.pD, floor))
            << row.Kernel << " CD=" << row.CD << " S=" << row.S << " tD=" << row.tD;
    }
}

TEST(LaplaceInversion, StartFailureAndHooks) {
    test::TFrameworkData data;
    auto model = NewModel<test::TFunctionTestModel>();
    static int calls = 0;
    model->Function = [](double s) {
        ++calls;
        return 1.0 / (s * s);
    };
    // tD = 0 and before: no pressure change, no kernel call.
    calls = 0;
    EXPECT_EQ(model->StehfestInversion(0.0), 0.0);
    EXPECT_EQ(model->StehfestInversion(-3.0), 0.0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(std::isnan(model->StehfestInversion(std::numeric_limits<double>::quiet_NaN())));
    // The term count hook.
    model->Terms = 16;
    calls = 0;
    EXPECT_NEAR(model->StehfestInversion(3.0), 3.0, 1e-5);
    EXPECT_EQ(calls, 16);
    // A kernel that throws (a list without the item it reads) gives NaN.
    model->Function = [](double) -> double { throw std::out_of_range("no item"); };
    EXPECT_TRUE(std::isnan(model->StehfestInversion(1.0)));

    // The transform hook, as the stress-sensitive models use it.
    struct TStress : test::THomogeneousTestModel {
        double Gamma = 0.0;
        double TransformInverse(double pw) override {
            return StressSensitiveLogTransform(pw, Gamma);
        }
    };
    auto stress = NewModel<TStress>();
    auto plain = NewModel<test::THomogeneousTestModel>();
    const double pw = plain->DimensionlessPressure(1e4);
    stress->Gamma = 0.05;
    EXPECT_NEAR(stress->DimensionlessPressure(1e4), -std::log(1 - 0.05 * pw) / 0.05, 1e-12);
}

TEST(LaplaceInversion, LogTransforms) {
    // Coal-bed: no value for gamma 0 or 1 - gamma pw <= 0.
    // 1 - 0.1 * 2 and 0.8 differ by an ulp of 0.8, which moves the value by
    // u / (0.8 * 0.1) = 1.4e-15; each log rounds by an ulp more.
    EXPECT_NEAR(CoalBedLogTransform(2.0, 0.1), -std::log(0.8) / 0.1, 4e-15);
    EXPECT_TRUE(std::isnan(CoalBedLogTransform(2.0, 0.0)));
    EXPECT_TRUE(std::isnan(CoalBedLogTransform(10.0, 0.1)));
    EXPECT_TRUE(std::isnan(CoalBedLogTransform(10.0, 0.2)));
    // Stress-sensitive: gamma below 1e-5 (0, negative, undefined) becomes 1e-5.
    const double small = -0.5 * std::log((1 - 1e-5 * 3.0) * (1 - 1e-5 * 3.0)) / 1e-5;
    EXPECT_NEAR(StressSensitiveLogTransform(3.0, 0.0), small, 1e-12);
    EXPECT_NEAR(StressSensitiveLogTransform(3.0, -1.0), small, 1e-12);
    EXPECT_NEAR(StressSensitiveLogTransform(3.0, std::numeric_limits<double>::quiet_NaN()), small,
                1e-12);
    EXPECT_NEAR(StressSensitiveLogTransform(3.0, 0.1), -std::log(0.7) / 0.1, 1e-14);
    // No value from 1 - gamma pw = 0 on (the squared form would turn back there).
    EXPECT_TRUE(std::isnan(StressSensitiveLogTransform(10.0, 0.1)));
    EXPECT_TRUE(std::isnan(StressSensitiveLogTransform(30.0, 0.1)));
}

} // namespace
} // namespace tavix
