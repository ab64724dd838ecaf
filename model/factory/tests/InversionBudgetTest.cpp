// The Laplace inversion's error budget: 1e-4 of pD over the skins (-5 to 20)
// and storages (1 to 1e4) a fit reaches, on the members a fit lands on most:
// the homogeneous well, its closed circle and its sealing fault, and the
// dual-porosity well at two media, each curve from tD 1e-2 to 1e9 against an
// independent transcription inverted by mpmath at 20 digits
// (tools/oracles/inversion_budget.py writes data/inversion_budget.csv). Every
// point must lie within the budget; the table of the worst point of each
// member and skin is printed. The same members' kernels summed with every
// count of terms give the measured errors the count is chosen from
// (LaplaceInversion.h): eight, ten and twelve terms miss the budget on this
// table, which shows both that the check can fail and that fewer terms would
// not do. The two-zone radial composite's no-flow members (the root, its
// sealing fault and its closed circle) hold the same budget on a table of
// their own (data/inversion_budget_composite.csv, the same script).

#include "CsvRows.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace tavix;

namespace {

constexpr double Budget = 1e-4;

// One curve of the table: the member's class, its dimensionless values
// ("CODE=VALUE ..."), its (tD, pD) points.
struct TCurve {
    std::string Class;
    std::string Values;
    std::vector<std::pair<double, double>> Points;
};

std::vector<TCurve> ReadCurves(const std::string& file = "inversion_budget.csv") {
    std::vector<TCurve> curves;
    for (const auto& row : test::ReadCsvRows(file)) {
        if (row.size() != 4) {
            ADD_FAILURE() << "a row of " << file << " without its four cells";
            continue;
        }
        if (curves.empty() || curves.back().Class != row[0] || curves.back().Values != row[1]) {
            curves.push_back({row[0], row[1], {}});
        }
        curves.back().Points.emplace_back(std::stod(row[2]), std::stod(row[3]));
    }
    return curves;
}

// The value of a code in "CODE=VALUE ..."; NaN without it.
double ValueOf(const std::string& values, const std::string& code) {
    std::istringstream words(values);
    std::string item;
    while (words >> item) {
        if (item.rfind(code + "=", 0) == 0) {
            return std::stod(item.substr(code.size() + 1));
        }
    }
    return std::nan("");
}

// The member of the curve's class with the curve's values.
std::unique_ptr<TModel> MakeCurveModel(const TCurve& curve) {
    const TModelTableEntry* entry = FindModelTableClass(curve.Class);
    if (entry == nullptr) {
        ADD_FAILURE() << "no model class " << curve.Class;
        return nullptr;
    }
    auto model = TModelFactory().CreateModel(std::string(entry->Code));
    if (model == nullptr) {
        ADD_FAILURE() << curve.Class << " is not made";
        return nullptr;
    }
    std::istringstream words(curve.Values);
    std::string item;
    while (words >> item) {
        const std::size_t eq = item.find('=');
        const std::string code = item.substr(0, eq);
        const int index = families::TMemberModel::IndexOfAddress(model->DimensionlessParams, code);
        if (index < 0) {
            ADD_FAILURE() << curve.Class << " has no dimensionless entry " << code;
            return nullptr;
        }
        model->DimensionlessParams[index].Value = std::stod(item.substr(eq + 1));
    }
    return model;
}

struct TWorst {
    double Error = 0.0;
    double Storage = 0.0;
    double Time = 0.0;
    void Take(double error, double storage, double time) {
        if (error > Error) {
            *this = {error, storage, time};
        }
    }
};

// The curves' largest relative error of f(model, tD) against the table's pD.
template <class TValue>
double WorstOver(const std::vector<TCurve>& curves, TValue value) {
    double worst = 0.0;
    for (const TCurve& curve : curves) {
        const auto model = MakeCurveModel(curve);
        if (model == nullptr) {
            return std::nan("");
        }
        for (const auto& [t, p] : curve.Points) {
            worst = std::max(worst, std::abs(value(*model, t) / p - 1.0));
        }
    }
    return worst;
}

} // namespace

TEST(InversionBudget, MembersAFitLandsOnKeepEveryPointWithinTheBudget) {
    const std::vector<TCurve> curves = ReadCurves();
    // four members (the dual-porosity one at two media), 8 skins, 5 storages
    ASSERT_EQ(curves.size(), 200u);
    std::map<std::string, std::map<double, TWorst>> worst; // by class and skin
    std::size_t points = 0;
    for (const TCurve& curve : curves) {
        const auto model = MakeCurveModel(curve);
        ASSERT_NE(model, nullptr);
        const double skin = ValueOf(curve.Values, "17.2");
        const double storage = ValueOf(curve.Values, "9.1");
        for (const auto& [t, p] : curve.Points) {
            const double ours = model->DimensionlessPressure(t);
            const double error = std::abs(ours / p - 1.0);
            EXPECT_LE(error, Budget) << curve.Class << " " << curve.Values << " tD " << t << ": "
                                     << ours << " against " << p;
            worst[curve.Class][skin].Take(error, storage, t);
            ++points;
        }
    }
    EXPECT_EQ(points, curves.size() * 45);
    std::printf("inversion error against mpmath (relative in pD), the worst point of each "
                "member and skin over CD 1 to 1e4 and tD 1e-2 to 1e9:\n");
    std::printf("%-10s %6s %10s %8s %10s\n", "member", "S", "error", "CD", "tD");
    for (const auto& [cls, bySkin] : worst) {
        for (const auto& [skin, w] : bySkin) {
            std::printf("%-10s %6g %10.2e %8g %10.3g\n", cls.c_str(), skin, w.Error, w.Storage,
                        w.Time);
        }
    }
}

// The figures the number of terms is chosen from are what the sums give on
// the same table: each count's worst error within a tenth of the one recorded
// (so that a kernel or a weight that changes shows here), the counts recorded
// as missing the budget missing it, and the members inverting with the count
// the budget chooses.
TEST(InversionBudget, TermsAreChosenFromTheMeasuredErrors) {
    const std::vector<TCurve> curves = ReadCurves();
    ASSERT_FALSE(curves.empty());
    const int chosen = StehfestTermsFor(PressureInversionBudget);
    std::printf("terms  worst error (measured, recorded)\n");
    for (const TStehfestAccuracy& each : MeasuredStehfestAccuracy) {
        const int terms = each.Terms;
        const double measured = WorstOver(curves, [terms](TModel& model, double t) {
            return StehfestSum([&model](double s) { return model.LaplaceSolution(s); }, t, terms);
        });
        std::printf("%5d  %.2e  %.2e\n", terms, measured, each.WorstError);
        EXPECT_NEAR(measured, each.WorstError, 0.1 * each.WorstError) << terms << " terms";
        if (terms < chosen) {
            EXPECT_GT(measured, PressureInversionBudget) << terms << " terms";
        }
    }
    EXPECT_EQ(chosen, 14);
    for (const char* cls : {"TModel1", "TModel161", "TModel111", "TModel3"}) {
        auto model = TModelFactory().CreateModel(std::string(FindModelTableClass(cls)->Code));
        ASSERT_NE(model, nullptr) << cls;
        EXPECT_EQ(model->StehfestTermCount(), chosen) << cls;
    }
    // A tighter budget than any count meets takes the most accurate count; a
    // looser one fewer terms.
    EXPECT_EQ(StehfestTermsFor(1e-6), 16);
    EXPECT_EQ(StehfestTermsFor(3e-5), 16);
    EXPECT_EQ(StehfestTermsFor(1e-3), 10);
    EXPECT_EQ(StehfestTermsFor(1e-2), 8);
}

// The composite's no-flow members through the storage hump, over skins -2 to
// 20, storages 1 to 1e4, two media (M 2 and eta 0.5 inside 20 well radii, M
// 0.2 and eta 2 inside 100), the fault 500 and the circle 1000 well radii
// away, tD 1e-2 to 1e9: every point within the budget at the terms the members
// invert with, which are the budget's; the eight terms they once took miss it
// by more than five times (so that the table shows the fault it guards
// against).
TEST(InversionBudget, CompositeNoFlowMembersKeepEveryPointWithinTheBudget) {
    const std::vector<TCurve> curves = ReadCurves("inversion_budget_composite.csv");
    ASSERT_FALSE(curves.empty());
    std::map<std::string, TWorst> worst;
    for (const TCurve& curve : curves) {
        const auto model = MakeCurveModel(curve);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->StehfestTermCount(), StehfestTermsFor(PressureInversionBudget))
            << curve.Class;
        ASSERT_EQ(curve.Points.size(), 45u) << curve.Class << " " << curve.Values;
        for (const auto& [t, p] : curve.Points) {
            const double ours = model->DimensionlessPressure(t);
            const double error = std::abs(ours / p - 1.0);
            EXPECT_LE(error, Budget) << curve.Class << " " << curve.Values << " tD " << t << ": "
                                     << ours << " against " << p;
            worst[curve.Class].Take(error, ValueOf(curve.Values, "17.1"), t);
        }
    }
    for (const char* cls : {"TModel2", "TModel211", "TModel261"}) {
        EXPECT_TRUE(worst.count(cls) == 1) << cls << " has no curve in the table";
    }
    std::printf("composite inversion error against its transcription (relative in pD):\n");
    std::printf("%-10s %10s %8s %10s\n", "member", "error", "CD", "tD");
    for (const auto& [cls, w] : worst) {
        std::printf("%-10s %10.2e %8g %10.3g\n", cls.c_str(), w.Error, w.Storage, w.Time);
    }
    const double eight = WorstOver(curves, [](TModel& model, double t) {
        return StehfestSum([&model](double s) { return model.LaplaceSolution(s); }, t, 8);
    });
    std::printf("eight terms: %.2e\n", eight);
    EXPECT_GT(eight, 5.0 * Budget);
}
