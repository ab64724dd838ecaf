// Every member's curve as recorded in tests/data/member_curves.csv and
// member_grid_curves.csv (make_member_curves.py): how the members are put
// together may change, their curves may not, beyond the rounding of the
// inversion. The unbounded members' rows are those written before the members
// became rows of the families' generic composition; the bounded members' were
// written again when their images moved inside storage and skin.
//
// The record was written by the program on one machine; another processor's
// libm (its FMA or SSE2 variants of exp, log, pow) rounds the kernels' Bessel
// functions differently in the last bit, and the eight-term Stehfest sum
// multiplies that rounding by up to the size of its weights (5.4e4 in all),
// more where the bounded members' late-time kernels cancel: run with the libm
// of a processor without FMA, pD moved by up to 8e-14 of itself and the points
// of the central difference by up to 7e-11 of pD. So pD is held to 1e-9 of
// itself and dpD, a difference of two such values over 2h, to 1e-9 pD / h:
// far below any change of physics, which moves a curve by 1e-6 and more. The
// members that invert with more terms than twelve multiply the same rounding
// by their larger weights: their tolerance grows with the weights' sum of
// magnitudes over twelve terms' (23 times at fourteen, still below 3e-8 of pD).

#include "CsvRows.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace tavix;

namespace {

struct TRecordedPoint {
    double T, P, Dp;
};

double Number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_EQ(*end, '\0') << text;
    return value;
}

// The inversion's rounding on another machine, relative to pD, with up to
// twelve terms (see above).
constexpr double kInversionRounding = 1e-9;

double SumOfMagnitudes(int terms) {
    double sum = 0.0;
    for (const double v : StehfestWeights(terms)) {
        sum += std::abs(v);
    }
    return sum;
}

// The rounding for a member that inverts with `terms` terms.
double InversionRounding(int terms) {
    return kInversionRounding * std::max(1.0, SumOfMagnitudes(terms) / SumOfMagnitudes(12));
}

// Sets "code=value;code=value" in the dimensionless list.
void SetValues(TModel& model, const std::string& values) {
    std::stringstream items(values);
    std::string item;
    while (std::getline(items, item, ';')) {
        const auto eq = item.find('=');
        TParam* param = model.DimensionlessParams.FindByCode(item.substr(0, eq));
        ASSERT_NE(param, nullptr) << item;
        param->Value = Number(item.substr(eq + 1));
    }
}

// Every curve of a record: (code, values set) -> its points, compared within the
// inversion's rounding.
void ExpectRecordedCurves(const char* file, std::size_t valueSets, std::size_t times) {
    // (code, values) -> points, in file order.
    std::map<std::pair<std::string, std::string>, std::vector<TRecordedPoint>> curves;
    std::vector<std::pair<std::string, std::string>> order;
    for (const auto& cells : test::ReadCsvRows(file)) {
        ASSERT_EQ(cells.size(), 6u);
        const auto key = std::make_pair(cells[1], cells[2]);
        if (curves.find(key) == curves.end()) {
            order.push_back(key);
        }
        curves[key].push_back({Number(cells[3]), Number(cells[4]), Number(cells[5])});
    }
    // 43 members, each with its sets of values.
    ASSERT_EQ(order.size(), 43u * valueSets);
    const double h = 0.05;
    for (const auto& key : order) {
        SCOPED_TRACE(key.first + " " + key.second);
        std::unique_ptr<TModel> model = TModelFactory().CreateModel(key.first);
        ASSERT_NE(model, nullptr);
        SetValues(*model, key.second);
        const auto& points = curves[key];
        ASSERT_EQ(points.size(), times);
        int differing = 0;
        for (const TRecordedPoint& point : points) {
            const double p = model->DimensionlessPressure(point.T);
            const double dp = (model->DimensionlessPressure(point.T * std::exp(h)) -
                               model->DimensionlessPressure(point.T * std::exp(-h))) /
                              (2.0 * h);
            const double tolerance =
                InversionRounding(model->StehfestTermCount()) * std::abs(point.P);
            if (!(std::abs(p - point.P) <= tolerance) ||
                !(std::abs(dp - point.Dp) <= tolerance / h)) {
                if (++differing <= 3) {
                    ADD_FAILURE() << std::setprecision(17) << "tD " << point.T << ": pD " << p
                                  << " (recorded " << point.P << "), dpD " << dp << " (recorded "
                                  << point.Dp << ")";
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// Three sets of storage and skin, 45 times from tD 1e-2 to 1e9.
TEST(Model1MemberCurves, EveryMemberGivesItsRecordedCurve) {
    ExpectRecordedCurves("member_curves.csv", 3, 45);
}

// Each member's own values at the 100 times of its type-curve grid.
TEST(Model1MemberCurves, EveryMemberGivesItsRecordedGridCurve) {
    ExpectRecordedCurves("member_grid_curves.csv", 1, 100);
}

} // namespace
