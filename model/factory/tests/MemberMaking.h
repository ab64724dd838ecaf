#pragma once
// How the tests over every created row make a member: by its code, with the
// contract's well record and a document snapshot that every row can read (a
// layer table, an offset well, fracture and branch data, gas data, test times).

#include "ContractTest.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tavix::test {

// Made with the block-shape setting shape ("" none), the contract's well record,
// a layer table of two layers, an offset well that does not flow, fracture and
// branch data, and test data whose 51 times reach from tD 0.09 to 1.8e8 on its
// time factor (for the members computed in real time on those times).
inline std::unique_ptr<TModel> MakeMember(std::string_view code, const std::string& shape) {
    TModelContext context;
    context.BlockShapeSetting = shape;
    context.CurrentWellData = ContractWellData();
    // Two layers for the members that read the layer table, an offset well
    // without a rate for those that read the well table.
    context.LayerInfo_Oil = {{"1", "6", "0.2", "1e-3", "30"}, {"2", "4", "0.12", "2e-3", "10"}};
    context.On_WellInfo = {{"W2", "100", "0", "0", "0"}};
    // Three fractures 100 m apart for the members that read the fracture data,
    // branches whose middles lie 100 m from the junction for those that read them.
    context.SetBaseValue("41.8", 3.0);
    // Gas data for the members whose factors read them (gravity, pseudo-critical
    // pressure MPa and temperature degrees C, Bg, viscosity mPa s, cg 1/MPa).
    for (const auto& [code, value] :
         {std::pair{"6.1", 0.65}, std::pair{"6.2", 4.6}, std::pair{"6.3", -80.0},
          std::pair{"6.4", 0.005}, std::pair{"6.5", 0.02}, std::pair{"6.6", 0.05}}) {
        context.SetBaseValue(code, value);
    }
    context.FractureSpacings = {100.0};
    context.SetBaseValue("51.9", 100.0);
    context.SetBaseValue("52.0", 100.0);
    for (int i = 0; i <= 50; ++i) {
        context.TestDataTimes.push_back(1e-6 * std::pow(2e9, i / 50.0));
    }
    return TModelFactory().CreateModel(std::string(code), {.Context = context});
}

inline std::unique_ptr<TModel> MakeMemberClass(std::string_view className,
                                               const std::string& shape) {
    const TModelTableEntry* entry = FindModelTableClass(className);
    return entry == nullptr ? nullptr : MakeMember(entry->Code, shape);
}

} // namespace tavix::test
