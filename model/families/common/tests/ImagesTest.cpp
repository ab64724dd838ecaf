// The image library against the reflection generator of tools/oracles/images.py
// (image sets, Laplace-space fields, the exact wedge's series and the coupled
// wells of a dual-porosity medium inverted in complex double precision), the
// geometry the families' models give in numbers, and its refusals.

#include "tavix/families/common/Images.h"
#include "TestSupport.h"
#include "tavix/core/ExpIntegral.h"
#include "tavix/core/ImageWell.h"
#include "tavix/model/LaplaceInversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

using namespace tavix;
using namespace tavix::families;
using test::ReadTable;
using test::TRow;
using test::Value;

namespace {

constexpr double Pi = std::numbers::pi;

std::vector<double> Distances(const TRow& row) {
    std::vector<double> d;
    for (const char* column : {"d1", "d2", "d3", "d4"}) {
        if (row.Number(column) > 0.0) {
            d.push_back(row.Number(column));
        }
    }
    return d;
}

TStraightShape Shape(const std::string& geometry) {
    if (geometry == "line") {
        return TStraightShape::Line;
    }
    if (geometry == "strip") {
        return TStraightShape::Channel;
    }
    return geometry == "U" ? TStraightShape::U : TStraightShape::Rectangle;
}

// The field of a row of the generator's tables.
TKernelResult FieldOf(const TRow& row, double sigma) {
    const std::string geometry = row.Text("geometry");
    const std::string sides = row.Text("sides");
    const std::vector<double> d = Distances(row);
    if (geometry == "wedge") {
        return WedgeField(sigma, row.Number("degrees"), sides[0], sides[1], d[0], d[1]);
    }
    return LatticeImageField(sigma,
                             MakeLattice(Shape(geometry), sides, d, row.Number("layout") == 1.0));
}

// Every image of every shape carries the product of the signs of the sides it
// was reflected in, whatever the side kinds.
TEST(Images, EveryImagesSignIsTheProductOfTheSidesItCrosses) {
    const double d[] = {30.0, 70.0, 45.0, 110.0};
    int checked = 0;
    for (const char* sides : {"NNNN", "PPPP", "NPNP", "PNNP", "NNPN"}) {
        for (TStraightShape shape : {TStraightShape::Line, TStraightShape::Channel,
                                     TStraightShape::U, TStraightShape::Rectangle}) {
            const TLattice lattice = MakeLattice(shape, sides, d);
            for (long k = 0; k <= 4; ++k) {
                for (const TImage& image : LatticeShell(lattice, k)) {
                    int sign = 1;
                    for (int side = 0; side < 4; ++side) {
                        if (image.Reflections[side] % 2 == 1) {
                            sign *= SideSign(sides[side]);
                        }
                    }
                    EXPECT_EQ(image.Sign, sign) << sides << " shell " << k;
                    EXPECT_GT(image.Distance, 0.0);
                    ++checked;
                }
            }
        }
        for (int n : {1, 2, 3, 6}) {
            for (const TImage& image : WedgeImages(n, sides[0], sides[1], 40.0, 90.0)) {
                const int sign = (image.Reflections[0] % 2 ? SideSign(sides[0]) : 1) *
                                 (image.Reflections[1] % 2 ? SideSign(sides[1]) : 1);
                EXPECT_EQ(image.Sign, sign) << sides << " N " << n;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

// A channel's images are the parallel-boundary series on either side, made by
// reflecting alternately: image n beyond side A lies 2 (A ((n + 1) div 2) +
// B (n div 2)) away after (n + 1) div 2 reflections in A and n div 2 in B; beyond
// B, 2 (B ((n + 1) div 2) + A (n div 2)). (With A = 1, B = 10 the half-distances
// are 1, 11, 12, 22 beyond A and 10, 11, 21, 22 beyond B.)
TEST(Images, AChannelsImagesAreTheParallelSeries) {
    const double d[] = {70.0, 110.0};
    const TLattice channel = MakeLattice(TStraightShape::Channel, "PN", d);
    std::vector<TImage> all;
    for (long k = 0; k <= 6; ++k) {
        for (const TImage& image : LatticeShell(channel, k)) {
            all.push_back(image);
        }
    }
    for (int n = 1; n <= 10; ++n) {
        for (const bool beyondA : {true, false}) {
            const double near = beyondA ? d[0] : d[1];
            const double far = beyondA ? d[1] : d[0];
            const double expected = 2.0 * (near * ((n + 1) / 2) + far * (n / 2));
            const int inA = beyondA ? (n + 1) / 2 : n / 2;
            const int inB = beyondA ? n / 2 : (n + 1) / 2;
            const int sign = inA % 2 == 1 ? -1 : 1; // side A at constant pressure
            const auto found = std::find_if(all.begin(), all.end(), [&](const TImage& image) {
                return std::abs(image.Distance - expected) < 1e-9 && image.Reflections[0] == inA &&
                       image.Reflections[1] == inB;
            });
            ASSERT_NE(found, all.end()) << n << (beyondA ? " beyond A" : " beyond B");
            EXPECT_EQ(found->Sign, sign) << n;
        }
    }
}

// A rectangle's first shells against the images the reflection generator finds
// (distances and signs of the generator for this rectangle, nearest first).
TEST(Images, TheRectanglesNearestImagesAreTheGenerators) {
    const double d[] = {100.0, 300.0, 200.0, 150.0};
    const TLattice lattice = MakeLattice(TStraightShape::Rectangle, "PNNN", d, true);
    std::vector<TImage> all;
    for (long k = 0; k <= 3; ++k) {
        for (const TImage& image : LatticeShell(lattice, k)) {
            all.push_back(image);
        }
    }
    std::sort(all.begin(), all.end(),
              [](const TImage& a, const TImage& b) { return a.Distance < b.Distance; });
    // The mirrors in the sides 100 (P), 150, 200 and 300 away, the corners, the
    // translation across the 350-wide strip.
    ASSERT_GE(all.size(), 8u);
    const struct {
        double Distance;
        int Sign;
    } expected[] = {{200.0, -1},
                    {300.0, 1},
                    {2.0 * std::hypot(100.0, 150.0), -1},
                    {400.0, 1},
                    {2.0 * std::hypot(100.0, 200.0), -1},
                    {600.0, 1},
                    {2.0 * std::hypot(300.0, 150.0), 1},
                    {700.0, 1}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(all[i].Distance, expected[i].Distance, 1e-9) << i;
        EXPECT_EQ(all[i].Sign, expected[i].Sign) << i;
    }
}

// The wedge geometry the models give in numbers, the two constructions of a
// closed wedge, and the core's image routines.
// The image integral keeps what does not depend on sigma from one call to the
// next for the same lattice: lattices that differ only in one distance or one
// side kind, asked for in turn, each give the value they give asked alone.
TEST(Images, LatticesAskedInTurnGiveTheirOwnFields) {
    const double d[] = {100.0, 300.0, 200.0, 150.0};
    const double moved[] = {100.0, 300.0, 200.0, 151.0};
    const TLattice lattices[] = {MakeLattice(TStraightShape::Rectangle, "NNNN", d),
                                 MakeLattice(TStraightShape::Rectangle, "NNNN", moved),
                                 MakeLattice(TStraightShape::Rectangle, "NNNP", d),
                                 MakeLattice(TStraightShape::U, "NNN", d)};
    const double sigmas[] = {1e-8, 1e-5, 1e-3};
    double alone[4][3];
    for (int l = 0; l < 4; ++l) {
        for (int k = 0; k < 3; ++k) {
            alone[l][k] = LatticeImageField(sigmas[k], lattices[l]).Value;
        }
    }
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 3; ++k) {
            for (int l = 0; l < 4; ++l) {
                EXPECT_EQ(LatticeImageField(sigmas[k], lattices[l]).Value, alone[l][k])
                    << l << " " << k;
            }
        }
    }
    // Each differs from the others, so that a value kept for the wrong lattice shows.
    for (int l = 1; l < 4; ++l) {
        EXPECT_NE(alone[0][0], alone[l][0]) << l;
    }
}

TEST(Images, WedgeGeometryOfTheParts) {
    const auto distances = [](const std::vector<TImage>& images) {
        std::vector<double> d;
        for (const TImage& image : images) {
            d.push_back(image.Distance);
        }
        return d;
    };
    // 30 degrees, d1 = d2 = 1: the well on the bisector, 2 R0 = 7.727407 = (sqrt 6 + sqrt 2).
    const std::vector<double> thirty = distances(WedgeImages(6, 'N', 'N', 1.0, 1.0));
    const double expected30[] = {2,        3.863703, 5.464102, 6.692130, 7.464102, 7.727407,
                                 7.464102, 6.692130, 5.464102, 3.863703, 2};
    ASSERT_EQ(thirty.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_NEAR(thirty[i], expected30[i], 5e-7) << i;
    }
    EXPECT_NEAR(WedgeWellPosition(Pi / 6, 1.0, 1.0).Theta, Pi / 12, 1e-15);
    // The same set in closed form: 2d, R, (2 + 2 sqrt 3) d, sqrt 3 R, (4 + 2 sqrt 3) d,
    // 2R, ... with R = (sqrt 6 + sqrt 2) d.
    const double r = std::sqrt(6.0) + std::sqrt(2.0);
    const double s3 = std::sqrt(3.0);
    const double closed[] = {2.0, r, 2.0 + 2.0 * s3, s3 * r, 4.0 + 2.0 * s3, 2.0 * r};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(thirty[i], closed[i], 1e-13) << i;
        EXPECT_NEAR(thirty[10 - i], closed[i], 1e-13) << i;
    }
    // 60 degrees, d1 = 1, d2 = 2: theta = 19.106605 degrees.
    const std::vector<double> sixty = distances(WedgeImages(3, 'N', 'N', 1.0, 2.0));
    const double expected60[] = {2, 5.291503, 6, 5.291503, 4};
    EXPECT_NEAR(WedgeWellPosition(Pi / 3, 1.0, 2.0).Theta * 180.0 / Pi, 19.106605, 5e-7);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(sixty[i], expected60[i], 5e-7) << i;
    }
    // 90 degrees, D1 = 100, D2 = 170: 200, 394.46, 340.
    const std::vector<double> ninety = distances(WedgeImages(2, 'N', 'P', 100.0, 170.0));
    EXPECT_NEAR(ninety[0], 200.0, 1e-12);
    EXPECT_NEAR(ninety[1], 394.46, 5e-3);
    EXPECT_NEAR(ninety[2], 340.0, 1e-12);
    // The half-angle construction, the sorted-angle construction and the core's
    // routines give the same set; exchanging d1 and d2 reverses it.
    for (int n : {2, 3, 4, 6}) {
        for (const auto& [d1, d2] : {std::pair{1.0, 1.0}, {100.0, 300.0}, {37.0, 5.0}}) {
            std::vector<double> a = distances(WedgeImages(n, 'N', 'N', d1, d2));
            std::vector<double> b = distances(WedgeImagesByAngle(n, 'N', 'N', d1, d2));
            std::vector<double> swapped = distances(WedgeImages(n, 'N', 'N', d2, d1));
            std::vector<double> core;
            WedgeImageDistances(n, core, d1, d2);
            ASSERT_EQ(core.size(), static_cast<std::size_t>(2 * n + 1));
            std::vector<double> c(core.begin() + 1, core.end() - 1);
            std::reverse(swapped.begin(), swapped.end());
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_NEAR(swapped[i], a[i], 1e-9 * a[i]) << n << " " << i;
            }
            for (auto* v : {&a, &b, &c}) {
                std::sort(v->begin(), v->end());
            }
            ASSERT_EQ(a.size(), b.size());
            ASSERT_EQ(a.size(), c.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_NEAR(b[i], a[i], 1e-9 * a[i]) << n << " " << d1 << " " << d2;
                EXPECT_NEAR(c[i], a[i], 1e-9 * a[i]) << n << " " << d1 << " " << d2;
            }
        }
    }
}

// The image part sum sign 1/2 E1(r^2/(4 tD)) of the 30-degree wedges at L1D = 100,
// L2D = 300, tD = 1e5: both no-flow, both constant pressure, mixed, and mixed
// with the distances exchanged.
TEST(Images, ThirtyDegreeImagePartInRealTime) {
    const auto part = [](char k1, char k2, double d1, double d2) {
        double sum = 0.0;
        for (const TImage& image : WedgeImages(6, k1, k2, d1, d2)) {
            sum += image.Sign * 0.5 * ExpIntegralE1(image.Distance * image.Distance / 4e5);
        }
        return sum;
    };
    EXPECT_NEAR(part('N', 'N', 100.0, 300.0), 1.16138, 5e-6);
    EXPECT_NEAR(part('P', 'P', 100.0, 300.0), -0.96289, 5e-6);
    EXPECT_NEAR(part('N', 'P', 100.0, 300.0), 0.67093, 5e-6);
    EXPECT_NEAR(part('N', 'P', 300.0, 100.0), -0.86169, 5e-6);
}

// The Laplace-space fields, shell by shell and through the heat-kernel
// integral at small sigma, against the generator's explicit sums.
TEST(Images, FieldsAgainstTheReflectionGenerator) {
    const auto table = ReadTable("image_fields.csv");
    ASSERT_GT(table.Rows.size(), 80u);
    for (const TRow& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        const double expected = row.Number("field");
        EXPECT_NEAR(Value(FieldOf(row, row.Number("sigma"))), expected,
                    1e-10 + 1e-9 * std::abs(expected));
    }
}

// The exact wedge against its eigenfunction series summed by mpmath, and
// against the image systems where they close (their images lie on the ray
// opposite the well, where the closed form's jumps must cancel). The rows hold
// the well at 30 degrees in a 120-degree wedge, whose mirror lies on that ray.
TEST(Images, ExactWedgeAgainstItsSeriesAndTheClosedImages) {
    const auto table = ReadTable("exact_wedges.csv");
    ASSERT_GT(table.Rows.size(), 10u);
    for (const TRow& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        const double degrees = row.Number("degrees");
        const std::string sides = row.Text("sides");
        const double d1 = row.Number("d1");
        const double d2 = row.Number("d2");
        const double z = std::sqrt(row.Number("sigma"));
        const TWedgePosition well = WedgeWellPosition(degrees * Pi / 180.0, d1, d2);
        const double expected = row.Number("field");
        EXPECT_NEAR(Value(WedgeBoundaryField(z, degrees * Pi / 180.0, sides[0], sides[1], well.R0,
                                             well.Theta)),
                    expected, 1e-9 + 2e-8 * std::abs(expected)); // the series' extrapolation
    }
    for (const auto& [degrees, sides] : {std::pair{90.0, "NP"},
                                         {60.0, "NN"},
                                         {30.0, "PN"},
                                         {90.0, "PP"},
                                         {45.0, "NN"},
                                         {36.0, "PP"}}) {
        for (double sigma : {1e-3, 1e-5, 1e-7}) {
            const double images =
                Value(WedgeImageField(sigma, degrees, sides[0], sides[1], 60, 90));
            const TWedgePosition well = WedgeWellPosition(degrees * Pi / 180.0, 60.0, 90.0);
            const double exact = Value(WedgeBoundaryField(std::sqrt(sigma), degrees * Pi / 180.0,
                                                          sides[0], sides[1], well.R0, well.Theta));
            EXPECT_NEAR(exact, images, 1e-12 + 1e-9 * std::abs(images))
                << degrees << sides << " sigma " << sigma;
        }
    }
    // Through the ray opposite the well the field is continuous: an image
    // crossing it is met by the diffraction integral's jump.
    for (const char* sides : {"NP", "NN", "PN"}) {
        const double alpha = 2.0 * Pi / 3.0;
        const double at = Value(WedgeBoundaryField(0.01, alpha, sides[0], sides[1], 150.0, Pi / 6));
        for (double shift : {-1e-9, 1e-9}) {
            EXPECT_NEAR(
                Value(WedgeBoundaryField(0.01, alpha, sides[0], sides[1], 150.0, Pi / 6 + shift)),
                at, 1e-7 * std::abs(at))
                << sides << shift;
        }
    }
}

// Between two points of a wedge (the regular part a source at one sends to the
// other): where the angle closes, the images of the source by the sides'
// reflection group (2N - 1 of them, each with the product of its sides' signs),
// K0 by the standard library; points at different radii and angles, and two
// points a thousandth of a radian apart (the plane's source left out). Held to
// 1e-9 of the largest image term (the diffraction rule's claimed accuracy).
// The regular part is symmetric in its two points. The Laplace variables reach
// from z (r1 + r2) far below the floor of K0's series over the near nodes
// (summed one by one) through the series alone to where it is not used. All
// the pairs of a case at once (WedgePairFields, the far nodes' K0 from one
// table over ln x) give the sums one by one to a few units of rounding in each
// K0: 1e-12 of the sum.
TEST(Images, WedgeBetweenTwoPointsIsTheClosedImages) {
    struct TCase {
        int N;
        const char* Sides;
    };
    for (const TCase c : {TCase{2, "NP"}, {3, "NN"}, {3, "PP"}, {2, "PN"}, {6, "NN"}, {4, "NP"}}) {
        const double alpha = Pi / c.N;
        const double s1 = c.Sides[0] == 'N' ? 1.0 : -1.0;
        const double s2 = c.Sides[1] == 'N' ? 1.0 : -1.0;
        const std::pair<double, double> points[][2] = {
            {{150.0, 0.3 * alpha}, {180.0, 0.6 * alpha}},
            {{90.0, 0.8 * alpha}, {200.0, 0.15 * alpha}},
            {{120.0, 0.5 * alpha}, {120.0, 0.5 * alpha + 1e-3}},
        };
        // The closed angle's diffraction integral is 0: the batch is held on an
        // open angle of the same sides (1.7 times as wide) as well.
        std::vector<TWedgePair> tables;
        for (const double a : {alpha, 1.7 * alpha}) {
            for (const auto& pair : points) {
                const auto [r1, t1] = pair[0];
                const auto [r2, t2] = pair[1];
                tables.push_back(MakeWedgePair(a, c.Sides[0], c.Sides[1], r1, t1, r2, t2));
                tables.push_back(MakeWedgePair(a, c.Sides[0], c.Sides[1], r2, t2, r1, t1));
            }
        }
        std::vector<const TWedgePair*> all;
        for (const TWedgePair& t : tables) {
            all.push_back(&t);
        }
        for (const double z : {1e-13, 1e-6, 1e-3, 1e-2, 0.05, 0.3}) {
            std::vector<double> together(all.size());
            ASSERT_TRUE(WedgePairFields(z, all, together));
            for (std::size_t k = 0; k < all.size(); ++k) {
                const double alone = Value(WedgePairField(z, *all[k]));
                EXPECT_NEAR(together[k], alone, 1e-12 * std::abs(alone))
                    << c.N << c.Sides << " pair " << k << " z " << z;
            }
        }
        for (const auto& pair : points) {
            const auto [r1, t1] = pair[0];
            const auto [r2, t2] = pair[1];
            const std::complex<double> x = std::polar(r1, t1);
            for (const double z : {1e-13, 1e-6, 1e-3, 1e-2, 0.05}) {
                double images = 0.0;
                double largest = 0.0;
                for (int k = 0; k < c.N; ++k) {
                    const double rotation = k % 2 == 0 ? 1.0 : s1 * s2;
                    for (const bool mirrored : {false, true}) {
                        if (k == 0 && !mirrored) {
                            continue;
                        }
                        const double angle = 2.0 * k * alpha + (mirrored ? -t2 : t2);
                        const double term =
                            rotation * (mirrored ? s1 : 1.0) *
                            std::cyl_bessel_k(0.0, z * std::abs(x - std::polar(r2, angle)));
                        images += term;
                        largest = std::max(largest, std::abs(term));
                    }
                }
                const TWedgePair there =
                    MakeWedgePair(alpha, c.Sides[0], c.Sides[1], r1, t1, r2, t2);
                const TWedgePair back =
                    MakeWedgePair(alpha, c.Sides[0], c.Sides[1], r2, t2, r1, t1);
                const double ours = Value(WedgePairField(z, there));
                EXPECT_NEAR(ours, images, 1e-9 * largest)
                    << c.N << c.Sides << " r " << r1 << "," << r2 << " z " << z;
                EXPECT_NEAR(Value(WedgePairField(z, back)), ours, 1e-12 * largest);
            }
        }
    }
}

// Bad distances, angles and side kinds give no value and say why, before any
// loop: nothing hangs on zero, NaN or infinite input.
TEST(Images, BadInputIsRefusedBeforeAnyLoop) {
    const double bad[] = {0.0, -5.0, double(NAN), double(INFINITY)};
    for (double x : bad) {
        const double d[] = {100.0, x, 50.0, 60.0};
        for (TStraightShape shape :
             {TStraightShape::Channel, TStraightShape::U, TStraightShape::Rectangle}) {
            const TKernelResult r = LatticeImageField(1e-6, MakeLattice(shape, "NNNN", d));
            EXPECT_EQ(r.Status, TKernelStatus::OutOfRange) << x;
            EXPECT_EQ(KernelStatusText(r),
                      "parameters out of range: a boundary distance not a positive number");
        }
        const TKernelResult w = WedgeField(1e-6, 60.0, 'N', 'P', x, 50.0);
        EXPECT_EQ(w.Status, TKernelStatus::OutOfRange) << x;
    }
    const double d[] = {100.0, 200.0, 50.0, 60.0};
    const TKernelResult kind = LatticeImageField(1e-6, MakeLattice(TStraightShape::U, "NXN", d));
    EXPECT_EQ(KernelStatusText(kind),
              "parameters out of range: a side kind other than no-flow and constant pressure");
    for (double degrees : {0.0, -30.0, 360.0, 400.0, double(NAN)}) {
        EXPECT_EQ(KernelStatusText(WedgeField(1e-6, degrees, 'N', 'N', 50.0, 60.0)),
                  "parameters out of range: wedge angle outside (0, 360) degrees")
            << degrees;
    }
    EXPECT_EQ(WedgeField(1e-6, 90.0, 'N', 'Q', 50.0, 60.0).Status, TKernelStatus::OutOfRange);
    // An angle so small that the exact wedge would hold billions of images.
    EXPECT_EQ(WedgeField(1e-6, 1.1e-7, 'N', 'P', 50.0, 60.0).Status, TKernelStatus::NoConvergence);
    // And one that closes (180/degrees a whole number past the int range): refused
    // before any image is made.
    for (double degrees : {180.0 / 4e9, 180.0 / 1048576.0}) {
        EXPECT_EQ(WedgeField(1e-6, degrees, 'N', 'N', 50.0, 60.0).Status,
                  TKernelStatus::NoConvergence)
            << degrees;
    }
    EXPECT_EQ(LatticeImageField(NAN, MakeLattice(TStraightShape::Line, "N", d)).Status,
              TKernelStatus::OutOfRange);
    // A strip so narrow that the integral would need more panels than its bound.
    const double narrow[] = {1e-300, 1e-300};
    EXPECT_EQ(LatticeImageField(1e-9, MakeLattice(TStraightShape::Channel, "NN", narrow)).Status,
              TKernelStatus::NoConvergence);
}

// Without images the bounded well is the medium's well term.
TEST(Images, WithoutImagesTheBoundedWellIsTheWell) {
    const auto none = [](double) { return KernelValue(0.0); };
    const TPseudoSteadyDualPorosity dual{.Omega = 0.05, .Lambda = 1e-5};
    for (double s : {1e-9, 1e-4, 1.0, 1e4}) {
        for (const auto& [cd, skin] : {std::pair{0.0, 0.0}, {100.0, 5.0}, {1e4, -2.0}}) {
            const double homogeneous = Value(WellTerm(s, THomogeneousMedium{}, cd, skin));
            EXPECT_NEAR(Value(BoundedWellTerm(s, THomogeneousMedium{}, cd, skin, none)),
                        homogeneous, 1e-13 * homogeneous);
            const double fractured = Value(WellTerm(s, dual, cd, skin));
            EXPECT_NEAR(Value(BoundedWellTerm(s, dual, cd, skin, none)), fractured,
                        1e-13 * fractured);
        }
    }
    EXPECT_EQ(BoundedWellTerm(1.0, THomogeneousMedium{}, -1.0, 0.0, none).Status,
              TKernelStatus::OutOfRange);
}

// The pseudo-steady dual-porosity medium with the closed wedges' images inside
// storage and skin, against the generator's images inverted in complex double
// precision; late, radial flow in the wedge's share of the plane.
TEST(Images, DualPorosityWedgesAgainstTheGenerator) {
    const TPseudoSteadyDualPorosity medium{.Omega = 0.1, .Lambda = 1e-4};
    const auto pressure = [&medium](double degrees, const std::string& sides, double d1, double d2,
                                    double cd, double skin, double t) {
        return StehfestSum(
            [&](double s) {
                const auto field = [&](double sigma) {
                    return WedgeField(sigma, degrees, sides[0], sides[1], d1, d2);
                };
                return Value(BoundedWellTerm(s, medium, cd, skin, field));
            },
            t);
    };
    const auto table = ReadTable("dual_porosity_wedges.csv");
    ASSERT_GT(table.Rows.size(), 15u);
    const double h = 0.05;
    for (const TRow& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        const auto at = [&](double t) {
            return pressure(row.Number("degrees"), row.Text("sides"), row.Number("d1"),
                            row.Number("d2"), row.Number("CD"), row.Number("S"), t);
        };
        const double t = row.Number("tD");
        const double p = row.Number("pD");
        const double dp = row.Number("dpD");
        EXPECT_NEAR(at(t), p, 3e-3 * p);
        EXPECT_NEAR((at(t * std::exp(h)) - at(t * std::exp(-h))) / (2 * h), dp,
                    0.04 * std::abs(dp) + 0.004);
    }
    // Late derivatives of the closed wedges: 0.5 x 360/(2 x degrees).
    for (const auto& [degrees, level] :
         {std::pair{30.0, 6.0}, {60.0, 3.0}, {90.0, 2.0}, {120.0, 1.5}}) {
        const auto at = [&](double t) {
            return pressure(degrees, "NN", 50.0, 80.0, 100.0, 1.0, t);
        };
        const double t = 1e9;
        EXPECT_NEAR((at(t * std::exp(h)) - at(t * std::exp(-h))) / (2 * h), level, 0.01 * level)
            << degrees;
    }
    // The 120-degree wedge with both sides at constant pressure levels off at a
    // positive value; the 60-degree mixed wedge feels its no-flow side (its
    // derivative rises above radial flow's 0.5) before it levels off.
    const double p7 = pressure(120.0, "PP", 50.0, 80.0, 100.0, 1.0, 1e7);
    const double p9 = pressure(120.0, "PP", 50.0, 80.0, 100.0, 1.0, 1e9);
    EXPECT_GT(p9, 0.0);
    EXPECT_NEAR(p9, p7, 1e-3 * p7);
    const auto mixed = [&](double t) { return pressure(60.0, "NP", 20.0, 2000.0, 1.0, 0.0, t); };
    double highest = 0.0;
    for (double t = 1e4; t < 1e7; t *= 1.5) {
        highest = std::max(highest, (mixed(t * std::exp(h)) - mixed(t * std::exp(-h))) / (2 * h));
    }
    EXPECT_GT(highest, 0.75);
    EXPECT_NEAR(mixed(1e11), mixed(1e10), 1e-3 * mixed(1e10));
}

} // namespace
