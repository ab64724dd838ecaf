#pragma once
// The synthetic buildup of the matching tests: 24 h at 50 m3/d, then 48 h shut
// in, the homogeneous model with storage and skin (mpmath's inversion of the
// kernel, tests/data/make_references.py), clean and with seeded noise.

#include "FitTestSupport.h"

#include "tavix/matching/FitInputs.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavix::test {

// What make_references.py generated the buildup with.
constexpr double TrueK = 0.05; // um2
constexpr double TrueS = 3.0;
constexpr double TrueC = 0.5;            // m3/MPa
constexpr double ShutIn = 24.0;          // h, after 24 h at 50 m3/d; 48 h of buildup
constexpr double FlowingPressure = 25.0; // MPa at the shut-in

inline TWellDataRecord BuildupWell() {
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.B() = 1.2;
    well.rw() = 0.1;
    well.h() = 10.0;
    well.q() = 50.0;
    well.tp() = ShutIn;
    return well;
}

inline TFitInputs BuildupInputs(const char* column) {
    std::vector<double> t, dt, dp, p;
    for (const auto& row : ReadTable("buildup.csv")) {
        t.push_back(row.at("t_h"));
        dt.push_back(row.at("dt_h"));
        dp.push_back(row.at(column));
        p.push_back(FlowingPressure + row.at(column));
    }
    TFitInputs in;
    in.Data = MakeFitData(t, p, dt, dp);
    in.RateHistory.Count = 3;
    in.RateHistory.Time = {0, 0, ShutIn, ShutIn + 48};
    in.RateHistory.Value = {0, 0, 50, 0};
    in.PeriodNo = 2;
    in.TestKind = 2;
    in.Well = BuildupWell();
    in.PeriodStart = ShutIn;
    return in;
}

// k, S and C start well away from the generating values (k x 10, S + 5,
// C x 0.1) and are fitted; pi is not. The single-fault member ("AAAAAAABAA")
// has its fault 100 km away and not fitted, so that its generating model is
// the infinite one.
inline std::unique_ptr<TModel> BuildupModel(const std::string& code = "AAAAAAABAA") {
    auto model = TModelFactory().CreateModel(code);
    EXPECT_NE(model, nullptr);
    TParamItems& p = model->Params;
    const auto set = [&p](const char* name, double value, double lower, double upper,
                          bool selected) {
        TParam* item = p.FindByCode(name);
        if (item == nullptr)
            return false;
        item->Value = item->MatchValue = value;
        item->MinValue = lower;
        item->MaxValue = upper;
        item->Selected = selected;
        return true;
    };
    EXPECT_TRUE(set("17.3", TrueK * 10, 1e-3, 5.0, true));
    EXPECT_TRUE(set("17.2", TrueS + 5, -4.0, 20.0, true));
    EXPECT_TRUE(set("17.1", TrueC * 0.1, 1e-3, 10.0, true));
    set("11.1", 1e5, 1.0, 1e6, false);
    EXPECT_TRUE(set("17.20", 30.0, 0.0, 200.0, false));
    EXPECT_EQ(p.FindBySymbol("pi"), p.FindByCode("17.20"));
    return model;
}

} // namespace tavix::test
