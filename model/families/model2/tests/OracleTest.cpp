// The family's curves against the oracle package's independent two-zone
// transcription (tools/oracles/twozone.py): the root inverted by mpmath's Talbot
// method at 25 digits, the bounded members with the reflection generator's
// images, the circles exactly; and the faults, closed wedges, channels and U's
// against the unfolded plane's interface modes (tools/oracles/twozone_modes.py),
// near the composite radius and far from it; and the wedges whose images do not
// close against a boundary integral on their second side
// (tools/oracles/twozone_wedge.py).

#include "CsvRows.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using test::ReadCsvRows;

// The member a table row names (its code first), with the row's
// "code=value" items set in its dimensionless list; none, with a failure
// named, when the code or an item is unknown.
auto MemberOfRow(const std::vector<std::string>& row)
    -> decltype(TModelFactory().CreateModel(row[0])) {
    auto model = TModelFactory().CreateModel(row[0]);
    if (!model) {
        ADD_FAILURE() << "no member " << row[0];
        return model;
    }
    std::stringstream items(row[1]);
    std::string item;
    while (items >> item) {
        const auto eq = item.find('=');
        TParam* param = model->DimensionlessParams.FindByCode(item.substr(0, eq));
        if (!param) {
            ADD_FAILURE() << "no parameter " << item;
            return nullptr;
        }
        param->Value = std::stod(item.substr(eq + 1));
    }
    return model;
}

double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

// Every row of an oracle table (member, values, tD, pD, log derivative): pD
// within 0.3 % and the log derivative within 4 % + 0.004, the families' limits.
void ExpectMembersWithinTheLimits(const char* file) {
    const auto rows = ReadCsvRows(file);
    ASSERT_GT(rows.size(), 100u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " " + row[1] + " tD " + row[2]);
        auto model = MemberOfRow(row);
        ASSERT_NE(model, nullptr);
        const double t = std::stod(row[2]);
        const double p = std::stod(row[3]);
        const double dp = std::stod(row[4]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 3e-3 * std::abs(p));
        EXPECT_NEAR(LogDerivative(*model, t), dp, 4e-2 * std::abs(dp) + 4e-3);
    }
}

// pD within 0.3 % and its log derivative within 3 % (+ 0.005, the steep fall
// after the storage hump to a level 0.05 at M = 10), the families' limits
// (the inversion's own budget, 1e-4 of pD, is InversionBudgetTest's), several
// (CD, S, M, eta, RD) with a negative skin and M on both sides of 1; the late
// derivative is 0.5/M (0.25 at M = 2).
TEST(TwoZoneOracle, RootAgainstMpmathInversion) {
    const auto rows = ReadCsvRows("root_inversion.csv");
    ASSERT_GT(rows.size(), 40u);
    auto model = TModelFactory().CreateModel("AAAAAAEAAA");
    ASSERT_NE(model, nullptr);
    for (const auto& row : rows) {
        for (int i = 0; i < 5; ++i) {
            model->DimensionlessParams[i].Value = std::stod(row[i]);
        }
        const double t = std::stod(row[5]);
        const double p = std::stod(row[6]);
        const double dp = std::stod(row[7]);
        SCOPED_TRACE("CD " + row[0] + " S " + row[1] + " M " + row[2] + " eta " + row[3] + " RD " +
                     row[4] + " tD " + row[5]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 3e-3 * std::abs(p));
        EXPECT_NEAR(LogDerivative(*model, t), dp, 3e-2 * std::abs(dp) + 5e-3);
        if (t == 1e8) {
            EXPECT_NEAR(dp, 0.5 / std::stod(row[2]), 0.01 * 0.5 / std::stod(row[2]));
        }
    }
}

// The bounded members and circles: pD within 0.2 % of their transcription (its
// images keep the zones' uniform mode, which the boundaries of this table, a
// dozen composite radii away and more, leave within it).
TEST(TwoZoneOracle, MembersAgainstTheTranscription) {
    const auto rows = ReadCsvRows("member_curves.csv");
    ASSERT_GT(rows.size(), 40u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " " + row[1] + " tD " + row[2]);
        auto model = MemberOfRow(row);
        ASSERT_NE(model, nullptr);
        const double p = std::stod(row[3]);
        EXPECT_NEAR(model->DimensionlessPressure(std::stod(row[2])), p, 2e-3 * std::abs(p));
    }
}

// The faults, the closed wedges, the channels and the U's against the
// interface-mode solution of the unfolded plane (collocation on the interface,
// every order to 1e-10, fixed Talbot inversion; a channel's or a U's mirrors
// beyond twenty composite radii by their uniform parts): sides from 1.2 to 20
// composite radii away, sealing, at constant pressure and mixed, M on both
// sides of 1, storage from 0 to 1000 and skins -1 to 2. pD within 0.3 % and the log derivative
// within 4 % + 0.004 (the families' limits; the oracle's derivative is the
// same central difference over +-0.05 in ln tD).
TEST(TwoZoneOracle, FaultsAndWedgesAgainstTheInterfaceModes) {
    ExpectMembersWithinTheLimits("interface_modes.csv");
}

// The mixed 60-degree wedge and the 120-degree wedges (the well on the
// bisector), whose images do not close, against the boundary-integral solution
// of the outer zone (the first side by the half-plane's Green function, the
// second by Nystrom's method on graded panels, every interface mode to 1e-9,
// fixed Talbot inversion): sides from 1.2 to 20 composite radii away, M 0.2 to
// 10, storage 0 to 1000, skins -1 to 2. The families' limits, as above.
TEST(TwoZoneOracle, OpenWedgesAgainstTheBoundaryIntegral) {
    ExpectMembersWithinTheLimits("open_wedges.csv");
}

// The open wedges' inversion reads a table of their Laplace values over ln s
// (LaplaceTable.h): at every case of the table above and the defaults, on the
// type-curve grid (every fourth time), it gives the curve of the kernel's own
// values, inverted with the same terms, within 5e-7: the fourteen terms of
// the members weigh the kernel's values by up to 1.7e8, and the table's values differ from the
// kernel's by some 1e-14 (the largest difference of the curves 1.2e-8 of the value; the open
// wedges' limits against their independent solution, above, are 3e-3).
TEST(TwoZoneOracle, OpenWedgesTableGivesTheKernelsCurve) {
    std::vector<std::vector<std::string>> cases;
    for (const char* code : {"AAAAAAEGCA", "AAAAAAEEAA", "AAAAAAEEBA", "AAAAAAEECA"}) {
        cases.push_back({code, ""});
    }
    for (const auto& row : ReadCsvRows("open_wedges.csv")) {
        if (cases.back()[0] != row[0] || cases.back()[1] != row[1]) {
            cases.push_back({row[0], row[1]});
        }
    }
    ASSERT_GT(cases.size(), 16u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0] + " " + c[1]);
        auto model = MemberOfRow(c);
        ASSERT_NE(model, nullptr);
        for (int i = 1; i <= model->TimeGridCount; i += 4) {
            const double t = model->TimeGrid[static_cast<std::size_t>(i)];
            const double direct = StehfestSum([&](double s) { return model->LaplaceSolution(s); },
                                              t, model->StehfestTermCount());
            EXPECT_NEAR(model->DimensionlessPressure(t), direct, 5e-7 * std::abs(direct))
                << "tD " << t;
        }
    }
}

} // namespace
