// Which matched curves go through the coordinate-transformation requests, and
// the members those requests carry.

#include "tavix/automatch/CoordinateRequests.h"

#include "tavix/matching/MatchedCurves.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

// A rate, then a shut-in (period 2) or a second rate.
TMatchedCurveSet Set(int system, double secondRate, int points = 3) {
    TMatchedCurveSet set;
    set.CoordinateSystem = system;
    // Counts from one: 2 picks the second entry of Rates, so secondRate alone decides between a
    // shut-in (0) and a flowing period.
    set.CurrentPeriod = 2;
    set.Periods.Ends = {10, 20};
    set.Periods.Rates = {50, secondRate};
    // Three points give times 10, 11, 12 and pressures 30, 29, 28, starting where the first period
    // ends; the DataPar test below expects exactly these numbers.
    for (int i = 0; i < points; ++i) {
        set.ModelPeriodT.push_back(10 + i);
        set.ModelPeriodP.push_back(30 - i);
    }
    return set;
}

TEST(CoordinateRequests, HornerTypeClocksOnAShutInAndSuperpositionAlwaysGoThroughThem) {
    struct Case {
        int System;
        double SecondRate;
        int Points;
        bool Uses;
    };
    // Columns are system, second rate, model points and expected answer. Systems 2 to 4 need a
    // zero second rate, 5 takes either, and a single point is too few even on a shut-in.
    const Case cases[] = {
        {1, 0, 3, false}, // elapsed time: drawn here
        {2, 0, 3, true},   {3, 0, 3, true},   {4, 0, 3, true},
        {2, 20, 3, false}, {3, 20, 3, false}, {4, 20, 3, false}, // no Horner clock while flowing
        {5, 20, 3, true},  {5, 0, 3, true},   {2, 0, 1, false},  // no model curve to send
        {6, 0, 3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsesCoordinateRequests(Set(c.System, c.SecondRate, c.Points)), c.Uses)
            << c.System << " " << c.SecondRate << " " << c.Points;
    }
}

TEST(CoordinateRequests, DataParCarriesThePeriodsPointsAndTheZeroBasedPeriod) {
    TMatchedCurveSet set = Set(2, 0);
    set.C0t = 3;
    set.C0p = 4;
    // Differs from the model curve in length and values, so mixing up the two settings of the flag
    // would fail the checks.
    set.DataPeriodT = {10, 10.5};
    set.DataPeriodP = {25, 26};
    const TJson model = CoordinateDataPar(set, true);
    EXPECT_EQ(model["xdata"], TJson({10, 11, 12}));
    EXPECT_EQ(model["ydata"], TJson({30, 29, 28}));
    EXPECT_EQ(model["Flow_Period_Time"], TJson({10, 20}));
    EXPECT_EQ(model["Flow_Period_Rate"], TJson({50, 0}));
    EXPECT_EQ(model["Flow_Period_Selected"], 1.0);
    EXPECT_EQ(model["C0t"], 3.0);
    EXPECT_EQ(model["C0p"], 4.0);
    const TJson data = CoordinateDataPar(set, false);
    EXPECT_EQ(data["xdata"], TJson({10, 10.5}));
    EXPECT_EQ(data["ydata"], TJson({25, 26}));
    // Compared as text, so key order and number format count too: 30 must not become 30.0.
    EXPECT_EQ(CoordinateFitPar(30, 4, 2).dump(),
              R"({"Filtration":30,"S_method":4,"X_method":1,"Y_method":2,"nexponent":0.51})");
}

} // namespace
} // namespace tavix
