// The threshold-gradient kernels against mpmath (tools/oracles/lowvelocity.py):
// the Struve difference I0 - L0 and its derivative, the line source, and the
// well terms with images and circles, whose coefficients the oracle solves as a
// linear system from the boundary conditions.

#include "CsvRows.h"
#include "tavix/core/ImageWell.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/model15/LowVelocity.h"
#include "tavix/specfun/ISpecialFunctions.h"
#include "tavix/specfun/kernels/RefCountedObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace tavix;
using namespace tavix::families;
using namespace tavix::model15;
using test::ReadCsvRows;

namespace {

TEST(LowVelocityKernel, StruveDifferenceAgainstMpmath) {
    const auto rows = ReadCsvRows("struve.csv");
    ASSERT_EQ(rows.size(), 22u);
    for (const auto& row : rows) {
        const double x = std::stod(row[0]);
        const TStruveDifference m = StruveDifference(x);
        EXPECT_NEAR(m.Value, std::stod(row[1]), 2e-15 * std::abs(std::stod(row[1]))) << "x " << x;
        EXPECT_NEAR(m.Slope, std::stod(row[2]), 2e-15 * std::abs(std::stod(row[2]))) << "x " << x;
    }
    EXPECT_TRUE(std::isnan(StruveDifference(-1.0).Value));
}

// lambda 0 is the line source K0(r sqrt(s))/s exactly; with a threshold, the
// mpmath values.
TEST(LowVelocityKernel, SourcePressureIsTheLineSourcePlusTheThresholdsParticularSolution) {
    for (double s : {1e-6, 1e-2, 1.0, 1e2}) {
        for (double r : {1.0, 30.0, 700.0}) {
            const double x = r * std::sqrt(s);
            const double k0 = ScaledBesselK0(x) * std::exp(-x) / s;
            const TKernelResult p = LowVelocitySourcePressure(s, 0.0, r);
            ASSERT_TRUE(p);
            EXPECT_NEAR(p.Value, k0, 1e-15 * k0 + 1e-300) << "s " << s << " r " << r;
        }
    }
    const auto rows = ReadCsvRows("sources.csv");
    ASSERT_EQ(rows.size(), 36u);
    for (const auto& row : rows) {
        const double expected = std::stod(row[3]);
        const TKernelResult p =
            LowVelocitySourcePressure(std::stod(row[0]), std::stod(row[1]), std::stod(row[2]));
        ASSERT_TRUE(p);
        EXPECT_NEAR(p.Value, expected, 1e-12 * std::abs(expected) + 1e-300)
            << "s " << row[0] << " lambda " << row[1] << " r " << row[2];
    }
    EXPECT_FALSE(LowVelocitySourcePressure(1.0, -1e-3, 10.0));
    EXPECT_FALSE(LowVelocitySourcePressure(1.0, 1e-3, 0.0));
}

// The images of each boundary as the C++ members build them: a line's mirror at
// twice its distance, a wedge's by the sorted-angle construction.
std::vector<TImage> ImagesOf(const std::string& code, const std::map<std::string, double>& g) {
    const char shape = code[7];
    const char side = code[8];
    if (shape == 'B') {
        return {{.Distance = 2.0 * g.at("9.3"), .Sign = side == 'A' ? 1 : -1}};
    }
    if (shape == 'A' || shape == 'K') {
        return {};
    }
    const int n = shape == 'H' ? 6 : shape == 'G' ? 3 : 2;
    const char* sides = side == 'A' ? "NN" : side == 'B' ? "PP" : side == 'C' ? "PN" : "NP";
    return WedgeImagesByAngle(n, sides[0], sides[1], g.at("9.4"), g.at("9.5"));
}

// A Fennick object that counts the K0 values asked of it and forwards every
// operation to the library's own object.
class TCountingFennick final : public specfun::TRefCountedObject<ISpecialFunctions> {
public:
    int K0Calls = 0;
    double BesselI0(double x) override { return F->BesselI0(x); }
    double BesselK0(double x) override {
        ++K0Calls;
        return F->BesselK0(x);
    }
    double BesselI1(double x) override { return F->BesselI1(x); }
    double BesselK1(double x) override { return F->BesselK1(x); }
    double AsymptoticSeries(std::int32_t k, std::int32_t n, double x) override {
        return F->AsymptoticSeries(k, n, x);
    }
    double IntegralK0(double x) override { return F->IntegralK0(x); }
    double IntegralK0Tail(double x) override { return F->IntegralK0Tail(x); }
    double IntegralI0(double x) override { return F->IntegralI0(x); }
    double IntegralI0Tail(double x) override { return F->IntegralI0Tail(x); }
    double ExpIntegralE1(double x) override { return F->ExpIntegralE1(x); }
    double LnGamma(double x) override { return F->LnGamma(x); }
    double StruveL1Series(double x) override { return F->StruveL1Series(x); }
    double StruveL1(double x) override { return F->StruveL1(x); }
    double K0TimesL1(double x) override { return F->K0TimesL1(x); }
    double K1TimesL0(double x) override { return F->K1TimesL0(x); }
    double LnGammaHalf(std::int32_t n) override { return F->LnGammaHalf(n); }
    std::int32_t Factorial(std::int32_t n) override { return F->Factorial(n); }
    double BesselIPowerSeries(double nu, double x) override { return F->BesselIPowerSeries(nu, x); }
    double BesselIPowerSeriesSum(double nu, double x) override {
        return F->BesselIPowerSeriesSum(nu, x);
    }
    double LogGamma(double x) override { return F->LogGamma(x); }
    double Erf(double x) override { return F->Erf(x); }
    double Erfc(double x) override { return F->Erfc(x); }
    double ErfcScaled(double x) override { return F->ErfcScaled(x); }
    double GammaQ(double a, double x) override { return F->GammaQ(a, x); }
    double GammaP(double a, double x) override { return F->GammaP(a, x); }
    void GammaSeries(double& g, double& gln, double a, double x) override {
        F->GammaSeries(g, gln, a, x);
    }
    void GammaContinuedFraction(double& g, double& gln, double a, double x) override {
        F->GammaContinuedFraction(g, gln, a, x);
    }
    double BesselIntegralCombination1(double x, double y, double c, double q, double r) override {
        return F->BesselIntegralCombination1(x, y, c, q, r);
    }
    double BesselIntegralCombination2(double x, double y, double c, double q, double r) override {
        return F->BesselIntegralCombination2(x, y, c, q, r);
    }

private:
    TIntrusivePtr<ISpecialFunctions> F = NewFennick();
};

std::map<std::string, double> GeometryOf(const std::string& text) {
    std::map<std::string, double> geometry;
    std::stringstream stream(text);
    std::string item;
    while (stream >> item) {
        geometry[item.substr(0, item.find('='))] = std::stod(item.substr(item.find('=') + 1));
    }
    return geometry;
}

// The line and wedge members take their images' K0 from their Fennick object:
// each image's K0 is asked of it, and the well term is still the mpmath
// solution of the boundary conditions.
TEST(LowVelocityKernel, ImagesTakeTheirK0FromTheFennickObject) {
    const TIntrusivePtr<TCountingFennick> counting(new TCountingFennick);
    int imageRows = 0;
    int asked = 0;
    std::size_t imageCount = 0;
    for (const auto& row : ReadCsvRows("wells.csv")) {
        const std::string& code = row[1];
        if (code[7] == 'K' || code[7] == 'A') {
            continue;
        }
        const std::vector<TImage> images = ImagesOf(code, GeometryOf(row[2]));
        ASSERT_FALSE(images.empty()) << row[0];
        const double s = std::stod(row[3]);
        const double expected = std::stod(row[7]);
        counting->K0Calls = 0;
        const TKernelResult p = LowVelocityWellTerm(s, std::stod(row[4]), std::stod(row[5]),
                                                    std::stod(row[6]), images, counting.Get());
        ASSERT_TRUE(p) << row[0];
        EXPECT_NEAR(p.Value, expected, 1e-11 * std::abs(expected)) << row[0] << " s " << s;
        // The face's own K0 and the images within its reach: those far beyond
        // it (e^(u - x) below the smallest double) are not asked for.
        EXPECT_LE(counting->K0Calls, static_cast<int>(images.size()) + 1) << row[0];
        asked += counting->K0Calls;
        imageCount += images.size();
        ++imageRows;
    }
    EXPECT_GT(imageRows, 20);
    EXPECT_GT(asked, static_cast<int>(imageCount / 4));
}

// Without threshold the well term with one image is the classical
//   (K0(u) + sign K0(x)) / (s e^-2S (CD s (K0(u) + sign K0(x)) + u K1(u))) e^-2S,
// u = sqrt(s) e^-S, x = d sqrt(s). Where the well face's scale e^u overflows
// (u = 2718 and 2009 below) the image still counts, from the scaled K0, with the
// object given or not; the values are mpmath's at 60 digits.
TEST(LowVelocityKernel, AnImageBesideAnEffectiveWellFarBeyondTheObjectsRange) {
    struct TCase {
        double S, CD, Skin, Distance;
        int Sign;
        double Expected;
    };
    const TCase cases[] = {
        {1e6, 0, -1, 2.72, 1, 4.3377412875673204e-10},
        {1e6, 0, -1, 2.72, -1, 3.0184945562948717e-10},
        {1e6, 100, -1, 2.72, -1, 9.999668720001527e-15},
        {1e4, 0, -3, 25.0, -1, 4.9774679232545689e-8},
        {1.0, 0, 0, 3.0, 1, 0.7571996476560709},
    };
    const TIntrusivePtr<ISpecialFunctions> fennick = NewFennick();
    for (const TCase& c : cases) {
        const TImage image{.Distance = c.Distance, .Sign = c.Sign};
        for (ISpecialFunctions* special :
             {static_cast<ISpecialFunctions*>(nullptr), fennick.Get()}) {
            const TKernelResult p =
                LowVelocityWellTerm(c.S, c.CD, c.Skin, 0.0, std::span(&image, 1), special);
            ASSERT_TRUE(p) << c.S << " " << c.Skin;
            EXPECT_NEAR(p.Value, c.Expected, 1e-12 * c.Expected)
                << "s " << c.S << " CD " << c.CD << " S " << c.Skin << " sign " << c.Sign
                << (special ? " with the object" : "");
        }
    }
}

// Every well term, infinite, circle, line and wedge, without a special-function
// object and with one (the members that hold a Fennick object): the same mpmath
// solution, and with the object its Bessel values are asked of it.
TEST(LowVelocityKernel, WellTermsAgainstTheBoundaryConditionsSolvedInMpmath) {
    const auto rows = ReadCsvRows("wells.csv");
    ASSERT_EQ(rows.size(), 54u);
    const TIntrusivePtr<TCountingFennick> counting(new TCountingFennick);
    for (const auto& row : rows) {
        for (TCountingFennick* special :
             {static_cast<TCountingFennick*>(nullptr), counting.Get()}) {
            counting->K0Calls = 0;
            const std::map<std::string, double> geometry = GeometryOf(row[2]);
            const double s = std::stod(row[3]);
            const double cd = std::stod(row[4]);
            const double skin = std::stod(row[5]);
            const double lambda = std::stod(row[6]);
            const double expected = std::stod(row[7]);
            const std::string& code = row[1];
            const TKernelResult p =
                code[7] == 'K'
                    ? LowVelocityCircleWellTerm(s, cd, skin, lambda, geometry.at("9.12"),
                                                code[8] == 'A' ? TOuterBoundary::Closed
                                                               : TOuterBoundary::ConstantPressure,
                                                special)
                    : LowVelocityWellTerm(s, cd, skin, lambda, ImagesOf(code, geometry), special);
            ASSERT_TRUE(p) << row[0];
            EXPECT_NEAR(p.Value, expected, 1e-11 * std::abs(expected))
                << row[0] << " s " << s << " CD " << cd << " S " << skin << " lambda " << lambda
                << (special ? " with the object" : "");
            // Every row's face argument sqrt(s) e^-S is within the object's range.
            EXPECT_EQ(counting->K0Calls > 0, special != nullptr) << row[0];
            if (code[7] == 'A') {
                // The homogeneous medium's well term is the infinite well.
                counting->K0Calls = 0;
                const TKernelResult medium =
                    LowVelocityMediumWellTerm(s, THomogeneousMedium{}, cd, skin, lambda, special);
                ASSERT_TRUE(medium) << row[0];
                EXPECT_NEAR(medium.Value, expected, 1e-11 * std::abs(expected)) << row[0];
                EXPECT_EQ(counting->K0Calls > 0, special != nullptr) << row[0];
            }
        }
    }
}

// The wedge's images of the sorted-angle construction are the core's image
// distances, each signed by the sides crossed: for 90 degrees with D1 = 100 and
// D2 = 170 the distances 200, 394.46, 340 and the well's own radius 1, and the
// four sums' signs (no-flow +++, constant pressure -+-, first side at constant
// pressure --+, second -- the well always +).
TEST(LowVelocityKernel, WedgeImagesAreTheCoresDistancesWithTheSignsOfTheSidesCrossed) {
    std::vector<double> d;
    WedgeImageDistances(2, d, 100.0, 170.0);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_NEAR(d[1], 200.0, 1e-9);
    EXPECT_NEAR(d[2], 394.46, 5e-3);
    EXPECT_NEAR(d[3], 340.0, 1e-9);
    EXPECT_EQ(d[4], 1.0);
    struct TCase {
        int N;
        const char* Sides;
        double D1, D2;
    };
    for (const TCase c : {TCase{2, "NN", 100, 170}, TCase{2, "PP", 100, 170},
                          TCase{2, "PN", 100, 170}, TCase{2, "NP", 100, 170},
                          TCase{6, "NN", 40, 90}, TCase{6, "PP", 40, 90}, TCase{6, "PN", 40, 90},
                          TCase{6, "NP", 40, 90}, TCase{3, "NN", 50, 50}, TCase{3, "PP", 70, 20}}) {
        SCOPED_TRACE(std::to_string(c.N) + " " + c.Sides);
        WedgeImageDistances(c.N, d, c.D1, c.D2);
        const std::vector<TImage> images =
            WedgeImagesByAngle(c.N, c.Sides[0], c.Sides[1], c.D1, c.D2);
        ASSERT_EQ(images.size(), static_cast<std::size_t>(2 * c.N - 1));
        // The core's arrangement: odd entries behind an odd number of sides,
        // d[1] across the first side, d[2N - 1] across the second. Signs: every
        // side no-flow +; both at constant pressure (-1)^j; the first at constant
        // pressure (-1)^k on the pair (2k - 1, 2k); the second (-1)^(k+1) on
        // d[2k - 1] and its negative on d[2k].
        std::vector<std::pair<double, int>> core;
        for (int j = 1; j < 2 * c.N; ++j) {
            const int k = (j + 1) / 2;
            int sign = 1;
            if (c.Sides == std::string("PP")) {
                sign = j % 2 == 0 ? 1 : -1;
            } else if (c.Sides == std::string("PN")) {
                sign = k % 2 == 0 ? 1 : -1;
            } else if (c.Sides == std::string("NP")) {
                sign = (k % 2 == 1 ? 1 : -1) * (j % 2 == 1 ? 1 : -1);
            }
            core.emplace_back(d[j], sign);
        }
        for (const auto& [distance, sign] : core) {
            bool found = false;
            for (const TImage& image : images) {
                found = found || (std::abs(image.Distance - distance) < 1e-9 * distance &&
                                  image.Sign == sign);
            }
            EXPECT_TRUE(found) << "distance " << distance << " sign " << sign;
        }
    }
}

TEST(LowVelocityKernel, BadInputGivesNoValue) {
    EXPECT_EQ(LowVelocityWellTerm(1.0, 100.0, 0.0, -1e-3, {}).Status, TKernelStatus::OutOfRange);
    EXPECT_EQ(LowVelocityWellTerm(1.0, -1.0, 0.0, 1e-3, {}).Status, TKernelStatus::OutOfRange);
    const TImage bad{.Distance = 0.0, .Sign = 1};
    EXPECT_EQ(LowVelocityWellTerm(1.0, 100.0, 0.0, 1e-3, std::span(&bad, 1)).Status,
              TKernelStatus::OutOfRange);
    EXPECT_EQ(LowVelocityCircleWellTerm(1.0, 100.0, 0.0, 1e-3, 0.5, TOuterBoundary::Closed).Status,
              TKernelStatus::OutOfRange);
}

} // namespace
