// The known-offset-well members: their superposition against mpmath's separate
// inversions of the tested well and a later-starting offset well
// (tools/oracles/multiwell.py), the identities with the homogeneous family's
// faults, a well without rate, the fault members' mirrors, and bad tables.

#include "ContractTest.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "tavix/model/ModelContext.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace tavix;

namespace {

const TWellDataRecord Well = test::ContractWellData(); // rw 0.1 m, q 20 m3/d

std::unique_ptr<TModel> Make(std::string_view cls, std::vector<TContextWellRow> wells) {
    const TModelTableEntry* entry = FindModelTableClass(cls);
    EXPECT_NE(entry, nullptr) << cls;
    TModelContext context;
    context.CurrentWellData = Well;
    context.On_WellInfo = std::move(wells);
    return TModelFactory().CreateModel(std::string(entry->Code), {.Context = context});
}

std::string Text(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

// An offset well d well radii along x with weight times the tested well's rate,
// starting after `hours`.
TContextWellRow Offset(double d, double weight, double hours = 0.0) {
    return {"W2", Text(d * Well.rw()), "0", Text(weight * Well.q()), Text(hours)};
}

void SetDim(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << code;
    param->Value = value;
}

// An offset well starting 10 h after the tested well: the superposition of the
// two separately inverted terms, the offset's shifted by 10 h on the model's
// own time (the permeability set so that 10 h is the table's shift).
TEST(Model20OffsetWells, ShiftedSuperpositionAgainstMpmath) {
    const auto rows = test::ReadCsvRows("offset_curves.csv");
    ASSERT_EQ(rows.size(), 24u);
    for (const auto& row : rows) {
        const double cd = std::stod(row[0]), skin = std::stod(row[1]), d = std::stod(row[2]);
        const double weight = std::stod(row[3]), shift = std::stod(row[4]);
        auto model = Make("TModel203", {Offset(d, weight, 10.0)});
        model->Params[0].Value = 1.0;
        model->Params[0].Value = shift / (10.0 * model->TimeFactor(Well));
        SetDim(*model, "9.1", cd);
        SetDim(*model, "17.2", skin);
        const double t = std::stod(row[5]), p = std::stod(row[6]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 2e-3 * std::abs(p))
            << "CD " << cd << " S " << skin << " d " << d << " w " << weight << " shift " << shift
            << " at " << t << ": " << model->Status;
    }
}

// A producer of the tested well's rate at 2 L is the homogeneous family's
// no-flow fault at L, an injector its constant-pressure fault: exactly without
// storage (the offset well's rate is its own, the fault's image follows the
// tested well's sandface rate, so with storage they part while storage acts);
// a well without rate is the infinite well.
TEST(Model20OffsetWells, EqualWellsAreTheFaultsImages) {
    const double l = 300.0;
    struct TCase {
        const char* Fault;
        double Weight;
        double Tolerance; // the root's K1/K0 agrees to 1e-6
    };
    for (const TCase& c : {TCase{"TModel111", 1.0, 2e-6}, TCase{"TModel112", -1.0, 2e-6},
                           TCase{"TModel1", 0.0, 1e-12}}) {
        auto wells = Make("TModel203", {Offset(2.0 * l, c.Weight)});
        auto fault = TModelFactory().CreateModel(std::string(FindModelTableClass(c.Fault)->Code));
        for (auto* model : {wells.get(), fault.get()}) {
            SetDim(*model, "9.1", 0.0);
            SetDim(*model, "17.2", 1.5);
        }
        if (c.Weight != 0.0) {
            SetDim(*fault, "9.3", l);
        }
        for (double t = 1e-1; t <= 1e8; t *= 10.0) {
            // the fault's kernel under the wells' own inversion
            const double p = test::InvertedWithTerms(*fault, t, wells->StehfestTermCount());
            EXPECT_NEAR(wells->DimensionlessPressure(t), p, c.Tolerance * std::max(1.0, p))
                << c.Fault << " at " << t << ": " << wells->Status;
        }
    }
}

// TModel204 and TModel205 mirror each offset well across the fault (the line
// x = -L): an offset well's share of their curve is TModel203's share of the
// well and its mirror, the mirror with the fault's sign.
TEST(Model20OffsetWells, TheFaultMirrorsEveryWell) {
    const double l = 200.0, x = 150.0, y = 300.0;
    const auto row = [](double xd, double yd, double weight) {
        return TContextWellRow{"W", Text(xd * Well.rw()), Text(yd * Well.rw()),
                               Text(weight * Well.q()), "2"};
    };
    const struct {
        const char* Class;
        double Sign, Tolerance;
    } cases[] = {{"TModel204", 1.0, 1e-9}, {"TModel205", -1.0, 2e-4}};
    for (const auto& [cls, sign, tolerance] : cases) {
        auto fault = Make(cls, {row(x, y, 0.7)});
        auto faultAlone = Make(cls, {row(x, y, 0.0)});
        auto pair = Make("TModel203", {row(x, y, 0.7), row(-2.0 * l - x, y, 0.7 * sign)});
        auto pairAlone = Make("TModel203", {row(x, y, 0.0)});
        for (auto* model : {fault.get(), faultAlone.get(), pair.get(), pairAlone.get()}) {
            model->Params[0].Value = 0.05;
            SetDim(*model, "9.1", 0.0);
            SetDim(*model, "17.2", 1.0);
        }
        SetDim(*fault, "9.3", l);
        SetDim(*faultAlone, "9.3", l);
        for (double t = 1e3; t <= 1e8; t *= 10.0) {
            const double share =
                pair->DimensionlessPressure(t) - pairAlone->DimensionlessPressure(t);
            EXPECT_NEAR(fault->DimensionlessPressure(t) - faultAlone->DimensionlessPressure(t),
                        share, tolerance * std::max(1.0, std::abs(share)))
                << cls << " at " << t << ": " << fault->Status;
        }
    }
}

// Bad tables make no model; the error names the table, the row and the field.
TEST(Model20OffsetWells, BadTablesNameTheWellAndField) {
    const struct {
        TContextWellRow Row;
        const char* Field;
    } cases[] = {
        {{"W2", "abc", "0", "20", "0"}, "X_Pos"},
        {{"W2", "10", "", "20", "0"}, "Y_Pos"},
        {{"W2", "10", "0", "x", "0"}, "Q_Pos"},
        {{"W2", "10", "0", "20", "-1"}, "Tp_Pos"},
    };
    for (const auto& c : cases) {
        TModelContext context;
        context.CurrentWellData = Well;
        context.On_WellInfo = {c.Row};
        try {
            TModelFactory().CreateModel("AAAAAAAAAC", {.Context = context});
            ADD_FAILURE() << c.Field << ": no error";
        } catch (const EModelContextError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find("On_WellInfo"), std::string::npos) << what;
            EXPECT_NE(what.find(c.Field), std::string::npos) << what;
        }
    }
    // An empty table: the model is made, says what is missing and gives no value.
    auto empty = Make("TModel203", {});
    EXPECT_TRUE(std::isnan(empty->DimensionlessPressure(10.0)));
    EXPECT_FALSE(empty->Status.empty());
}

// The offset-well members at limits written from their physics (tools/oracles/
// familylimits_offset.py, offset_limits.csv): without storage the offset wells'
// line sources in real time, E1(d^2/(4 tD))/2 times their rate ratio, beside the
// tested well's own curve; an offset well beyond reach; two wells through the
// tested well's storage and the faults' images of the tested well (inside the
// storage balance) and of the offset well, with and without storage; the changing-
// storage twins at their neutral storage. pD within 0.5 % and the log derivative
// within 3 % + 0.003 at every row.
TEST(Model20OffsetWells, LimitsAgainstThePhysics) {
    const auto rows = test::ReadCsvRows("offset_limits.csv");
    ASSERT_EQ(rows.size(), 60u);
    std::unique_ptr<TModel> model;
    std::string curve;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 7u);
        if (row[0] + "," + row[1] + "," + row[2] != curve) {
            curve = row[0] + "," + row[1] + "," + row[2];
            // "x:y:ratio" in well radii, one an offset well
            std::vector<TContextWellRow> wells;
            std::stringstream offsets(row[2]);
            std::string item;
            while (offsets >> item) {
                const auto a = item.find(':'), b = item.rfind(':');
                wells.push_back({"W" + std::to_string(wells.size() + 2),
                                 Text(std::stod(item.substr(0, a)) * Well.rw()),
                                 Text(std::stod(item.substr(a + 1, b - a - 1)) * Well.rw()),
                                 Text(std::stod(item.substr(b + 1)) * Well.q()), "0"});
            }
            model = Make(row[0], wells);
            ASSERT_NE(model, nullptr) << row[0];
            test::SetAll(*model, test::ParseValues(row[1]));
        }
        const double t = std::stod(row[3]), p = std::stod(row[4]), d = std::stod(row[5]);
        const std::string where =
            row[0] + " " + row[1] + " [" + row[2] + "] (" + row[6] + ") at tD " + row[3];
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 5e-3 * std::abs(p))
            << where << ": " << model->Status;
        EXPECT_NEAR(test::LogDerivative(*model, t), d, 0.03 * std::abs(d) + 3e-3) << where;
    }
}

} // namespace
