// The table of Laplace values over ln s against the functions it is made from:
// the homogeneous well with storage and skin (a Stieltjes function with every
// feature of a pressure transform: the storage hump, the radial flow's ln s)
// at points between the nodes over fourteen decades, and the fall-back to the
// function itself where a piece cannot be made or the function is not smooth.

#include "tavix/families/common/LaplaceTable.h"
#include "tavix/families/common/ScaledBessel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tavix::families {
namespace {

// pwD of the well of radius 1 with storage CD and skin S: (K0(u) + S u K1(u)) /
// (s u K1(u) + CD s^2 (K0(u) + S u K1(u))), u = sqrt(s).
double Well(double s, double cd, double skin) {
    const double u = std::sqrt(s);
    const TScaledBessel b = ScaledBessel(u);
    const double m = b.K0 + skin * u * b.K1;
    return m / (s * u * b.K1 + cd * s * s * m);
}

// At the table's finest (accuracy 0) and at declared accuracies of F, with
// the fewer nodes each takes (the kernel's calls a piece).
TEST(LaplaceTable, GivesTheFunctionBetweenItsNodes) {
    struct TCase {
        double Cd, Skin;
    };
    struct TAccuracy {
        double Declared, Within;
        int Nodes;
    };
    const TAccuracy accuracies[] = {{0.0, 3e-13, 48}, {1e-10, 1e-10, 40}, {1e-5, 1e-5, 24}};
    for (const TAccuracy a : accuracies) {
        for (const TCase c :
             {TCase{0.0, 0.0}, TCase{100.0, 2.0}, TCase{1e4, 10.0}, TCase{1e3, -2.0}}) {
            SCOPED_TRACE("CD " + std::to_string(c.Cd) + " S " + std::to_string(c.Skin) +
                         " accuracy " + std::to_string(a.Declared));
            const double scale = std::exp(2.0 * c.Skin); // the skin's effective radius e^-S
            TLaplaceTable table;
            table.Clear(TLaplaceTable::TPieces::Wide, a.Declared);
            EXPECT_EQ(table.Nodes(), a.Nodes);
            int calls = 0;
            const auto f = [&](double s) {
                ++calls;
                return c.Skin < 0.0 ? scale * Well(s * scale, c.Cd / scale, 0.0)
                                    : Well(s, c.Cd, c.Skin);
            };
            double worst = 0.0;
            for (double v = -9.0; v < 5.0; v += 0.0137) {
                const double s = std::pow(10.0, v);
                const double direct = f(s);
                const double tabulated = table.At(s, f);
                worst = std::max(worst, std::abs(tabulated / direct - 1.0));
            }
            // At the finest, rounding: ln(s F) reaches 25, the series takes it to
            // ~1e-14 of that.
            EXPECT_LT(worst, a.Within);
            EXPECT_EQ(table.PieceCount(), 5u); // s 1e-9 to 1e5: from 1e-12 to 1e8
            // Once made, the table calls the function no more.
            calls = 0;
            table.At(3.3e-4, f);
            EXPECT_EQ(calls, 0);
            table.Clear(TLaplaceTable::TPieces::Wide, a.Declared);
            table.At(3.3e-4, f);
            EXPECT_EQ(calls, a.Nodes);
        }
    }
}

TEST(LaplaceTable, TakesTheFunctionWherePiecesCannotBeMade) {
    // A value not above 0 or NaN at a node of the piece [1e-4, 1): that piece
    // is the function itself, the others the table.
    const auto f = [](double s) {
        if (s > 0.3 && s < 0.5) {
            return s < 0.4 ? -1.0 : std::numeric_limits<double>::quiet_NaN();
        }
        return 1.0 / (s * (1.0 + std::sqrt(s)));
    };
    TLaplaceTable table;
    EXPECT_EQ(table.At(0.35, f), -1.0);
    EXPECT_TRUE(std::isnan(table.At(0.45, f)));
    EXPECT_EQ(table.At(0.2, f), f(0.2));
    EXPECT_NEAR(table.At(2.0, f), f(2.0), 1e-14 * f(2.0));
    EXPECT_EQ(table.PieceCount(), 1u);
    EXPECT_EQ(table.At(0.0, f), f(0.0));
    EXPECT_TRUE(std::isinf(table.At(0.0, f)));

    // A step of 1e-9 of the value at s = 30 (a series that takes one term more
    // from there): the piece that holds it is the function's own, which the
    // series through it would miss by about the step; pieces of one decade
    // leave only [10, 100) to it.
    const auto stepped = [](double s) {
        return (s < 30.0 ? 1.0 : 1.0 + 1e-9) / (s * (1.0 + std::sqrt(s)));
    };
    // A table declared good to 1e-7 keeps the piece: the step is far below
    // what it must resolve, and its series gives the function to that.
    struct TStepCase {
        TLaplaceTable::TPieces Pieces;
        double Accuracy;
        std::vector<double> Own, Tabulated; // points the function gives, the table
        std::size_t Made;
    };
    const TStepCase stepCases[] = {
        {TLaplaceTable::TPieces::Wide, 0.0, {1.5, 29.0, 31.0, 5e3}, {0.3, 2e4}, 2},
        {TLaplaceTable::TPieces::Decade, 0.0, {12.0, 29.0, 31.0, 95.0}, {3.0, 150.0}, 2},
        {TLaplaceTable::TPieces::Wide, 1e-7, {}, {0.3, 1.5, 29.0, 31.0, 5e3, 2e4}, 3}};
    for (const TStepCase& c : stepCases) {
        SCOPED_TRACE("accuracy " + std::to_string(c.Accuracy));
        TLaplaceTable steps;
        steps.Clear(c.Pieces, c.Accuracy);
        for (const double s : c.Own) {
            EXPECT_EQ(steps.At(s, stepped), stepped(s)) << s;
        }
        const double within = std::max(c.Accuracy, 1e-13);
        for (const double s : c.Tabulated) {
            EXPECT_NEAR(steps.At(s, stepped), stepped(s), within * stepped(s)) << s;
        }
        EXPECT_EQ(steps.PieceCount(), c.Made);
    }
}

} // namespace
} // namespace tavix::families
