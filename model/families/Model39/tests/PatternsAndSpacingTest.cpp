// The multi-stage wells' second share: the five-spot and seven-spot patterns'
// neighbour wells against the real-time superposition of their line sources
// (tools/oracles/multistage.py), their table from the snapshot; unequal
// spacing against equal spacing and its per-fracture codes; the horizontal
// well in cylindrical blocks against the slab well; the two horizontal-well
// members on the multi-stage kernel.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/families/Model39/Models.h"
#include "tavix/families/common/SlabWell.h"
#include "tavix/model/ModelContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace tavix;
using test::MakeWith;
using test::Set;

namespace {

// N fractures, the contract's well record, the neighbour wells given.
TModelContext PatternContext(double count, std::vector<TContextWellRow> wells) {
    TModelContext context;
    context.SetBaseValue("41.8", count);
    context.CurrentWellData = test::ContractWellData();
    context.On_WellInfo = std::move(wells);
    return context;
}

std::string Text(double x) {
    std::ostringstream out;
    out.precision(17);
    out << x;
    return out.str();
}

// A pattern with its neighbour wells without rate is the fracture system
// alone (the member with the snapshot's spacing); a five-spot member and its
// seven-spot twin given the same table agree; the per-fracture and the shared
// half-length members agree where the half-lengths do.
TEST(Model39Patterns, ZeroRateNeighboursAreTheWellAlone) {
    const auto still =
        PatternContext(3.0, {{"W1", "150", "80", "0", "0"}, {"W2", "-40", "0", "0", "3"}});
    auto five = MakeWith("TModel3918", still);
    auto seven = MakeWith("TModel3924", still);
    auto shared = MakeWith("TModel3921", still);
    TModelContext spaced;
    spaced.SetBaseValue("41.8", 3.0);
    spaced.FractureSpacings = {100.0};
    auto alone = MakeWith("TModel3909", spaced);
    for (auto* m : {five.get(), seven.get(), shared.get()}) {
        m->Params[0].Value = 0.05;
    }
    Set(*shared, "52.6", 100.0);
    for (double t : {1e2, 1e4, 1e6, 1e8}) {
        const double p = alone->DimensionlessPressure(t);
        EXPECT_NEAR(five->DimensionlessPressure(t), p, 1e-12 * p) << t;
        EXPECT_EQ(seven->DimensionlessPressure(t), five->DimensionlessPressure(t)) << t;
        EXPECT_NEAR(shared->DimensionlessPressure(t), p, 1e-12 * p) << t;
    }
}

// Neighbour wells with their signed rates and their start times against the
// line sources superposed in real time on the fractures (their pressure taken
// at every fracture, the fractures sharing it out): an injector reduces the
// drawdown from its start on and not before; without storage. The snapshot
// holds metres, m3/d and hours: rw 0.1 m, q 20 m3/d, k 0.05 um2 (tD 9e4 an hour).
TEST(Model39Patterns, NeighboursAgainstTheRealTimeSuperposition) {
    const auto rows = test::ReadCsvRows("pattern_neighbours.csv");
    ASSERT_EQ(rows.size(), 12u);
    const TWellDataRecord well = test::ContractWellData();
    for (const auto& row : rows) {
        std::vector<double> lengths;
        std::stringstream stages(row[1]);
        std::string item;
        double spacing = 0.0, previous = 0.0;
        while (stages >> item) {
            const auto colon = item.find(':');
            const double at = std::stod(item.substr(0, colon));
            spacing = at - previous;
            previous = at;
            lengths.push_back(std::stod(item.substr(colon + 1)));
        }
        auto model =
            MakeWith("TModel3918", PatternContext(lengths.size(), {{"W", "1", "0", "0", "0"}}));
        model->Params[0].Value = 0.05;
        const double tf = model->TimeFactor(well);
        std::vector<TContextWellRow> wells;
        std::stringstream neighbours(row[2]);
        while (neighbours >> item) {
            double v[4];
            std::stringstream cells(item);
            for (double& x : v) {
                std::string cell;
                std::getline(cells, cell, ':');
                x = std::stod(cell);
            }
            wells.push_back({"N", Text(v[0] * well.rw()), Text(v[1] * well.rw()),
                             Text(v[2] * well.q()), Text(v[3] / tf)});
        }
        model = MakeWith("TModel3918", PatternContext(lengths.size(), wells));
        model->Params[0].Value = 0.05;
        Set(*model, "17.1", 0.0);
        Set(*model, "39.7", spacing);
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            Set(*model, Model39::HalfLengthCode(static_cast<int>(i) + 1), lengths[i]);
        }
        const double t = std::stod(row[3]), p = std::stod(row[4]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 2e-3 * p)
            << row[0] << " at " << t << ": " << model->Status;
    }
}

// The neighbour table from the snapshot: a text that is no number, a start
// time below 0 or more rows than the pattern holds make no model (the error
// names the table, row and field); no table gives no curve and a status, never
// an empty list reaching the callers; no well record likewise.
TEST(Model39Patterns, NeighbourTableErrors) {
    const TContextWellRow well = {"W", "100", "50", "10", "0"};
    const struct {
        const char* Class;
        std::vector<TContextWellRow> Wells;
        const char* Names;
    } refused[] = {{"TModel3918", {{"W", "x", "0", "1", "0"}}, "X_Pos"},
                   {"TModel3918", {{"W", "100", "0", "1", "-2"}}, "Tp_Pos"},
                   {"TModel3921", std::vector<TContextWellRow>(5, well), "On_WellInfo"},
                   {"TModel3927", std::vector<TContextWellRow>(7, well), "On_WellInfo"}};
    for (const auto& c : refused) {
        const TModelTableEntry* entry = FindModelTableClass(c.Class);
        try {
            TModelFactory().CreateModel(std::string(entry->Code),
                                        {.Context = PatternContext(3.0, c.Wells)});
            ADD_FAILURE() << c.Class << " made";
        } catch (const EModelContextError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Names), std::string::npos) << error.what();
        }
    }
    // Six rows fit a seven-spot member.
    EXPECT_NE(MakeWith("TModel3924", PatternContext(3.0, std::vector<TContextWellRow>(6, well))),
              nullptr);
    auto empty = MakeWith("TModel3918", PatternContext(3.0, {}));
    EXPECT_TRUE(std::isnan(empty->DimensionlessPressure(10.0)));
    EXPECT_FALSE(empty->Status.empty());
    TModelContext noRecord = PatternContext(3.0, {well});
    noRecord.CurrentWellData.reset();
    auto unrecorded = MakeWith("TModel3918", noRecord);
    EXPECT_TRUE(std::isnan(unrecorded->DimensionlessPressure(10.0)));
    EXPECT_FALSE(unrecorded->Status.empty());
}

// Unequal spacing takes one gap each (or one for all): another count is
// refused with the reason (its equal gaps are the equal member: MultiStageTest).
TEST(Model39Spacing, GapsThatDoNotMatchTheCount) {
    TModelContext three;
    three.SetBaseValue("41.8", 3.0);
    three.FractureSpacings = {50.0, 60.0, 70.0};
    auto wrong = MakeWith("TModel39091", three);
    EXPECT_TRUE(std::isnan(wrong->DimensionlessPressure(10.0)));
    EXPECT_NE(wrong->Status.find("do not match the count"), std::string::npos) << wrong->Status;
}

// Three fractures with three half-length codes: the fit list holds one code a
// fracture and the conductivity after them; the conversions divide each by rw
// and back and never read or write "17.20".
TEST(Model39Spacing, PerFractureCodesConvertWithoutTheInitialPressure) {
    TModelContext context;
    context.SetBaseValue("41.8", 3.0);
    context.FractureSpacings = {30.0, 40.0};
    auto model = MakeWith("TModel39151", context);
    EXPECT_EQ(test::ParamCodes(model->Params),
              (std::vector<std::string>{"17.25", "17.2", "17.1", "52.6", "52.7", "52.8", "60.2",
                                        "17.20"}));
    const TWellDataRecord well = test::ContractWellData();
    const double values[] = {0.05, 1.0, 0.2, 20.0, 35.0, 50.0, 4.0};
    for (int i = 0; i < 7; ++i) {
        model->Params[i].Value = values[i];
    }
    model->Params[7].Value = std::numeric_limits<double>::quiet_NaN();
    model->ToDimensionless(well);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "52.6")->Value, 200.0);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "52.8")->Value, 500.0);
    EXPECT_DOUBLE_EQ(test::FindEntry(*model, "25.3")->Value, 4.0);
    for (const auto& p : model->DimensionlessParams) {
        EXPECT_TRUE(std::isfinite(p->Value)) << p->Code;
    }
    EXPECT_TRUE(std::isfinite(model->DimensionlessPressure(1e4))) << model->Status;
    for (int i = 3; i < 7; ++i) {
        model->Params[i].Value = 0.0;
    }
    model->FromDimensionless(well);
    for (int i = 3; i < 7; ++i) {
        EXPECT_NEAR(model->Params[i].Value, values[i], 1e-12) << model->Params[i].Code;
    }
    EXPECT_TRUE(std::isnan(model->Params[7].Value));
}

// The two horizontal-well members on the multi-stage kernel read their own
// codes only: "17.20" (the initial pressure) reaches no dimensionless value.
TEST(Model39Spacing, HorizontalWellMembersReadNoInitialPressure) {
    TModelContext context;
    context.SetBaseValue("41.8", 3.0);
    context.FractureSpacings = {50.0};
    const TWellDataRecord well = test::ContractWellData();
    for (const char* cls : {"TModel2408F", "TModel2408H"}) {
        auto a = MakeWith(cls, context);
        auto b = MakeWith(cls, context);
        for (int i = 0; i + 1 < a->Params.Count(); ++i) {
            a->Params[i].Value = b->Params[i].Value = 0.1 * (i + 1);
        }
        a->Params[a->Params.Count() - 1].Value = 30.0;
        b->Params[b->Params.Count() - 1].Value = -7e5;
        a->ToDimensionless(well);
        b->ToDimensionless(well);
        for (int i = 0; i < a->DimensionlessParams.Count(); ++i) {
            EXPECT_EQ(a->DimensionlessParams[i].Value, b->DimensionlessParams[i].Value)
                << cls << " " << a->DimensionlessParams[i].Code;
        }
        EXPECT_DOUBLE_EQ(test::FindEntry(*a, "27.3")->Value, 0.6 / 0.1) << cls;
    }
}

// The horizontal well in cylindrical blocks with omega = 1 (no matrix) is the
// homogeneous closed slab's well: the slab's line source at u = s, lengths in
// L (rw inside), the point one well radius above the axis on the isotropic
// coordinates.
TEST(Model39Cylinders, HomogeneousIsTheSlabWell) {
    auto model = MakeWith("TModel3931", {});
    Set(*model, "9.1", 0.0);
    Set(*model, "17.2", 0.0);
    Set(*model, "19.2", 1.0);
    const double ld = 25.0, rwd = 2e-4, zw = 0.4;
    Set(*model, "37.2", ld);
    Set(*model, "37.1", rwd);
    Set(*model, "37.3", zw);
    const families::TSlabWell slab{families::TSlabFaces::Closed, 1.0 / (rwd * ld), ld, zw,
                                   zw + rwd * ld};
    for (double s : {1e-8, 1e-4, 1e-1, 10.0}) {
        const auto g = families::SlabLineSource(slab, s * rwd * rwd);
        ASSERT_TRUE(g) << s;
        EXPECT_NEAR(model->LaplaceSolution(s), g.Value / s, 1e-12 * g.Value / s) << s;
    }
}

} // namespace
