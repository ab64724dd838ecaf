// The unfolded plane's interface modes: the order each curve takes against the
// sum carried to the largest order, over contrasts, distances and Laplace
// values; the mirrors of the faults and wedges; the bad and too-near boundaries;
// the wedges whose images do not close, by the wedge's regular part between
// points of the interface.

#include "tavix/families/model2/Kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace tavix::model2;
using namespace tavix::families;

namespace {

// The order rule claims 1e-6 of the converged sum: held to it against order 32
// (the sum converged to about 1e-9 even for the nearest side here, 1.04 R) for
// mobility contrasts up to 1e3 either way, sides from 1.04 to 20 composite
// radii away, sealing and open, a fault and the 30- and 90-degree wedges, s
// over the type curves' range.
TEST(TwoZoneModes, TheCurvesOrderHoldsTheConvergedSum) {
    for (const double m : {1e-3, 0.2, 5.0, 1e3}) {
        for (const double away : {1.04, 1.2, 2.0, 20.0}) {
            const TTwoZones zones{
                .Storage = 0, .Skin = 0.5, .Mobility = m, .Diffusivity = 0.5, .Radius = 20};
            const double d = away * zones.Radius;
            const TMirrorSet sets[] = {FaultMirrors(d, 'N'), FaultMirrors(d, 'P'),
                                       WedgeMirrors(90, 'N', 'P', d, 1.5 * d),
                                       WedgeMirrors(30, 'N', 'N', d, 2.0 * d)};
            for (const TMirrorSet& mirrors : sets) {
                ASSERT_GT(mirrors.Count, 0);
                const int order = ModalOrder(zones, NearestMirror(mirrors));
                ASSERT_GT(order, 0);
                for (const double s : {1e-9, 1e-6, 1e-3, 0.1}) {
                    SCOPED_TRACE("M " + std::to_string(m) + " d/R " + std::to_string(away) +
                                 " mirrors " + std::to_string(mirrors.Count) + " order " +
                                 std::to_string(order) + " s " + std::to_string(s));
                    const auto ours = ModalTwoZoneWellTerm(s, zones, mirrors);
                    const auto converged = ModalTwoZoneWellTerm(s, zones, mirrors, 32);
                    ASSERT_TRUE(ours && converged);
                    EXPECT_NEAR(ours.Value, converged.Value, 1e-6 * std::abs(converged.Value));
                }
            }
        }
    }
}

// The mirrors: a fault's is the well reflected in it; a wedge of 180/N degrees
// has 2N - 1, each the well's image at its distance (the 90-degree wedge's at
// 2 d1, 2 d2 and 2 sqrt(d1^2 + d2^2)) with the product of its sides' signs;
// mixed sides close only for even N, other angles not at all.
TEST(TwoZoneModes, Mirrors) {
    const TMirrorSet fault = FaultMirrors(30, 'P');
    ASSERT_EQ(fault.Count, 1);
    EXPECT_EQ(fault.Items[0].Sign, -1);
    EXPECT_NEAR(std::abs(fault.Items[0].Centre), 60.0, 1e-12);

    const TMirrorSet wedge = WedgeMirrors(90, 'N', 'P', 30, 40);
    ASSERT_EQ(wedge.Count, 3);
    double product = 1.0;
    for (int j = 0; j < wedge.Count; ++j) {
        const double d = std::abs(wedge.Items[j].Centre);
        const int expected = std::abs(d - 60.0) < 1e-9 ? 1 : std::abs(d - 80.0) < 1e-9 ? -1 : -1;
        EXPECT_TRUE(std::abs(d - 60.0) < 1e-9 || std::abs(d - 80.0) < 1e-9 ||
                    std::abs(d - 100.0) < 1e-9)
            << d;
        EXPECT_EQ(wedge.Items[j].Sign, expected) << d;
        product *= d;
    }
    EXPECT_NEAR(product, 60.0 * 80.0 * 100.0, 1e-6);
    EXPECT_EQ(WedgeMirrors(30, 'N', 'N', 30, 40).Count, 11);
    EXPECT_EQ(WedgeMirrors(60, 'N', 'P', 30, 40).Count, 0);
    EXPECT_EQ(WedgeMirrors(120, 'N', 'N', 30, 40).Count, 0);
    EXPECT_EQ(FaultMirrors(-1, 'N').Count, 0);
    EXPECT_EQ(FaultMirrors(30, 'X').Count, 0);
}

// A lattice's nearest mirrors are the lattice's images (LatticeShell, shell by
// shell) within the radius, with their signs: a mixed channel and a U.
TEST(TwoZoneModes, LatticeMirrorsAreTheLatticesImages) {
    const double channel[] = {30, 45};
    const double u[] = {25, 40, 30};
    const TLattice lattices[] = {MakeLattice(TStraightShape::Channel, "NP", channel),
                                 MakeLattice(TStraightShape::U, "PNP", u)};
    for (const TLattice& lattice : lattices) {
        const double radius = 400;
        const TMirrorSet mirrors = LatticeMirrors(lattice, radius);
        std::vector<std::pair<double, int>> ours, theirs;
        for (int j = 0; j < mirrors.Count; ++j) {
            ours.emplace_back(std::round(std::abs(mirrors.Items[j].Centre) * 1e6) / 1e6,
                              mirrors.Items[j].Sign);
        }
        for (long k = 0; k < 20; ++k) {
            for (const TImage& image : LatticeShell(lattice, k)) {
                if (image.Distance <= radius) {
                    theirs.emplace_back(std::round(image.Distance * 1e6) / 1e6, image.Sign);
                }
            }
        }
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        ASSERT_FALSE(ours.empty());
        EXPECT_EQ(ours, theirs);
    }
}

// A side at or inside the composite radius is out of range; one just beyond it
// (within about 1.023 R), where the zones' coupling would need more than 32
// orders, gives no value with its reason rather than an unconverged sum.
TEST(TwoZoneModes, SidesAtTheInterface) {
    const TTwoZones zones{.Storage = 10, .Skin = 0, .Mobility = 2, .Diffusivity = 1, .Radius = 20};
    EXPECT_EQ(ModalTwoZoneWellTerm(1e-4, zones, FaultMirrors(20, 'N')).Status,
              TKernelStatus::OutOfRange);
    const auto touching = ModalTwoZoneWellTerm(1e-4, zones, FaultMirrors(20.2, 'N'));
    EXPECT_FALSE(touching);
    EXPECT_EQ(touching.Status, TKernelStatus::NoConvergence);
    EXPECT_TRUE(ModalTwoZoneWellTerm(1e-4, zones, FaultMirrors(21, 'N')));
}

// Where the angle closes, the wedge's regular part sampled on the interface
// (OpenWedgeTwoZoneWellTerm, the diffraction integral between two points) is
// the unfolded plane's mirrors carried by Graf's theorem: two computations that
// share only the zones' modes, held to 1e-7 (each order's truncation is 1e-6 of
// the sum at the curve's order; here both take order 32, where they leave about
// 1e-9). Sides 1.2 to 5 composite radii away, both contrasts, sealing, open and
// mixed; and the order the open wedges take holds the converged sum to 1e-6.
// With the well on the bisector of sides of one kind (equal distances) the
// pairs mirrored in the bisector share one table, which the mirrors check too.
TEST(TwoZoneModes, OpenWedgeIsTheMirrorsWhereTheAngleCloses) {
    for (const double m : {0.2, 5.0}) {
        for (const auto& [away, spread] :
             {std::pair{1.2, 1.5}, {5.0, 1.5}, {1.2, 1.0}, {5.0, 1.0}}) {
            const TTwoZones zones{
                .Storage = 0, .Skin = 0.5, .Mobility = m, .Diffusivity = 0.5, .Radius = 20};
            const double d1 = away * zones.Radius;
            const double d2 = spread * d1;
            for (const auto& [degrees, sides] :
                 {std::pair{90, "NP"}, {60, "NN"}, {60, "PP"}, {90, "PN"}}) {
                const TMirrorSet mirrors = WedgeMirrors(degrees, sides[0], sides[1], d1, d2);
                ASSERT_GT(mirrors.Count, 0);
                for (const double s : {1e-8, 1e-5, 1e-3, 0.03}) {
                    SCOPED_TRACE("M " + std::to_string(m) + " d/R " + std::to_string(away) +
                                 " d2/d1 " + std::to_string(spread) + " " +
                                 std::to_string(degrees) + sides + " s " + std::to_string(s));
                    const auto images = ModalTwoZoneWellTerm(s, zones, mirrors, 32);
                    const auto open =
                        OpenWedgeTwoZoneWellTerm(s, zones, degrees, sides[0], sides[1], d1, d2, 32);
                    ASSERT_TRUE(images && open);
                    EXPECT_NEAR(open.Value, images.Value, 1e-7 * std::abs(images.Value));
                    const auto ours =
                        OpenWedgeTwoZoneWellTerm(s, zones, degrees, sides[0], sides[1], d1, d2);
                    ASSERT_TRUE(ours);
                    EXPECT_NEAR(ours.Value, open.Value, 1e-6 * std::abs(open.Value));
                }
            }
        }
    }
}

} // namespace
