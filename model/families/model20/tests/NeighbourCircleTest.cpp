// The neighbour-circle members: their curves against mpmath's inversion of the
// ring's two-condition system (tools/oracles/multiwell.py), the homogeneous
// family's circles at a zero flux or pressure term, the one physics of the
// inflow and outflow members, the steady state at lambda = 1, the
// conversions and bad input.

#include "../../common/tests/PhysicsLimits.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/families/model20/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

using namespace tavix;

namespace {

std::unique_ptr<TModel> Make(std::string_view cls) {
    const TModelTableEntry* entry = FindModelTableClass(cls);
    EXPECT_NE(entry, nullptr) << cls;
    return entry == nullptr ? nullptr : TModelFactory().CreateModel(std::string(entry->Code));
}

// "CODE=VALUE ..." into the model's dimensionless list.
void SetValues(TModel& model, const std::string& text) {
    std::stringstream stream(text);
    std::string item;
    while (stream >> item) {
        const auto eq = item.find('=');
        TParam* param = model.DimensionlessParams.FindByCode(item.substr(0, eq));
        ASSERT_NE(param, nullptr) << model.ModelCode << " " << item;
        param->Value = std::stod(item.substr(eq + 1));
    }
}

// Eight Stehfest terms (twelve for the pressure circle) against the 20-digit
// inversion, storage, skin of both signs, inflow, outflow and a held pressure.
TEST(Model20Circles, CurvesAgainstTheMpmathInversion) {
    const auto rows = test::ReadCsvRows("circle_curves.csv");
    ASSERT_EQ(rows.size(), 49u);
    for (const auto& row : rows) {
        auto model = Make(row[0]);
        ASSERT_NE(model, nullptr);
        SetValues(*model, row[1]);
        const double t = std::stod(row[2]);
        const double p = std::stod(row[3]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 2e-3 * std::abs(p))
            << row[0] << " " << row[1] << " at " << t << ": " << model->Status;
    }
}

// lambda = 0 and c = 0 are the homogeneous family's closed circle; the pressure
// members at c = 0 its constant-pressure circle; an outflow c is an inflow -c.
// To 1e-6 with eight Stehfest terms. The constant-pressure pair inverts with
// twelve, and the homogeneous circle (the infinite kernel from u reD = 25 on,
// polynomial Bessel functions) is the farther of the two from the 30-digit
// inversion: 6e-4 at tD = 1000 (CD 100, S 1, reD 800) where this family's is
// 3e-5; they agree to 1e-3.
TEST(Model20Circles, ZeroTermsAreTheHomogeneousCircles) {
    struct TPair {
        const char* Member;
        const char* MemberValues;
        const char* Other;
        const char* OtherValues;
    };
    struct TPairTolerance {
        TPair Pair;
        double Tolerance;
    };
    const TPairTolerance pairs[] = {
        {{"TModel20", "9.1=100 17.2=2 32.11=0 9.12=3000", "TModel161", "9.1=100 17.2=2 9.8=3000"},
         1e-6},
        {{"TModel201", "9.1=10 17.2=-1 42.7=0 9.12=500", "TModel161", "9.1=10 17.2=-1 9.8=500"},
         1e-6},
        {{"TModel202", "9.1=100 17.2=1 42.7=0 9.12=800", "TModel162", "9.1=100 17.2=1 9.8=800"},
         1e-3},
        {{"TModel201", "9.1=100 17.2=1 42.7=-0.7 9.12=800", "TModel20",
          "9.1=100 17.2=1 32.11=0.7 9.12=800"},
         1e-12},
    };
    for (const auto& [pair, tolerance] : pairs) {
        auto member = Make(pair.Member);
        auto other = Make(pair.Other);
        SetValues(*member, pair.MemberValues);
        SetValues(*other, pair.OtherValues);
        for (double t = 1e-2; t <= 1e8; t *= 10.0) {
            // the other's kernel under the member's own inversion
            const double p = test::InvertedWithTerms(*other, t, member->StehfestTermCount());
            EXPECT_NEAR(member->DimensionlessPressure(t), p, tolerance * std::max(1.0, std::abs(p)))
                << pair.Member << " against " << pair.Other << " at " << t;
        }
    }
}

// Without a neighbour term the well alone in its circle, against the well in a
// closed or constant-pressure circle written from its physics
// (tools/oracles/familylimits.py): CD 100, S 1, RD 800 effective well radii,
// tD 1e-2 to 1e8 (storage, radial flow, the circle's pseudo-steady rise or
// steady level), the changing-storage twins neutral or without amplitude.
TEST(Model20Circles, WithoutNeighboursTheWellInItsCircle) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 54);
}

// Inflow equal to production: the pressure levels off (its level is in the
// mpmath table); a net outflow rises as pseudo-steady flow does.
TEST(Model20Circles, FullInflowLevelsOffAndOutflowRises) {
    auto full = Make("TModel20");
    SetValues(*full, "9.1=10 17.2=1 32.11=1 9.12=200");
    const double late = full->DimensionlessPressure(1e7);
    EXPECT_NEAR(full->DimensionlessPressure(1e8), late, 1e-6 * late);
    auto outflow = Make("TModel201");
    SetValues(*outflow, "9.1=10 17.2=1 42.7=0.5 9.12=200");
    // Net rate 1.5 out of the area pi reD^2: dpD/dtD = 2 x 1.5 / reD^2 (physical reD).
    const double reD = 200.0 * std::exp(-1.0);
    const double slope =
        (outflow->DimensionlessPressure(2e7) - outflow->DimensionlessPressure(1e7)) / 1e7;
    EXPECT_NEAR(slope, 3.0 / (reD * reD), 1e-2 * slope); // eight terms' difference quotient
}

// Conversions: the radius in effective well radii both ways, the changing
// storage's pairs as their laws say.
TEST(Model20Circles, RadiusConvertsWithTheSkin) {
    auto model = Make("TModel20");
    const TWellDataRecord well = [] {
        TWellDataRecord w{};
        w.phi() = 0.2;
        w.Ct() = 1e-3;
        w.h() = 10.0;
        w.mu() = 1.0;
        w.rw() = 0.1;
        w.q() = 10.0;
        w.B() = 1.0;
        return w;
    }();
    model->Params.FindByCode("17.2")->Value = 2.0;
    model->Params.FindByCode("10.1")->Value = 100.0;
    model->ToDimensionless(well);
    EXPECT_NEAR(model->DimensionlessParams.FindByCode("9.12")->Value, 1000.0 * std::exp(2.0), 1e-9);
    model->Params.FindByCode("10.1")->Value = 0.0;
    model->FromDimensionless(well);
    EXPECT_NEAR(model->Params.FindByCode("10.1")->Value, 100.0, 1e-9);
}

// A circle not outside the well, or a term that is not a number: no value, and why.
TEST(Model20Circles, BadInputGivesNoValue) {
    const struct {
        const char* Class;
        const char* Values;
    } cases[] = {
        {"TModel20", "17.2=1 9.12=2"}, // physical radius 2 e^-1 < 1
        {"TModel202", "9.12=0.5"},     // inside the well
        {"TModel201", "42.7=nan"},
    };
    for (const auto& c : cases) {
        auto model = Make(c.Class);
        SetValues(*model, c.Values);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0))) << c.Class << " " << c.Values;
        EXPECT_FALSE(model->Status.empty()) << c.Class << " " << c.Values;
    }
}

} // namespace
