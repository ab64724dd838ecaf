// The commingled layers with layer rates: the per-layer curve export gives a
// layer's own pressure, as the commingled family's does (the model9 tests hold
// both families' curves against the oracle, lists, factors and layer split).

#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/families/model9/Multilayer.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

using namespace tavix;

namespace {

std::unique_ptr<TModel> MakeTwoLayers(std::string_view className) {
    TModelContext context;
    context.LayerInfo_Oil = {{"1", "6", "0.2", "1e-3", "30"}, {"2", "4", "0.12", "2e-3", "10"}};
    auto model = TModelFactory().CreateModel(std::string(FindModelTableClass(className)->Code),
                                             {.Context = context});
    auto& layered = dynamic_cast<model9::TMultilayerMember&>(*model);
    model->DimensionlessParams[layered.DimSkin(1)].Value = 4.0;
    model->DimensionlessParams[layered.DimSkin(2)].Value = 0.5;
    return model;
}

TEST(Model18Members, TheSelectedLayerGivesThatLayersPressure) {
    auto withRates = MakeTwoLayers("TModel18");
    auto commingled = MakeTwoLayers("TModel9");
    for (double t : {10.0, 1e4, 1e7}) {
        withRates->LayerIndex = 0;
        const double whole = withRates->DimensionlessPressure(t);
        for (int layer : {1, 2}) {
            withRates->LayerIndex = commingled->LayerIndex = layer;
            const double own = withRates->DimensionlessPressure(t);
            EXPECT_EQ(own, commingled->DimensionlessPressure(t)) << layer << " at " << t;
            // Behind a residual skin the layer's sandface pressure is below the
            // well's; the layer with the smallest skin sees the well's.
            if (layer == 1) {
                EXPECT_LT(own, whole) << t;
            } else {
                EXPECT_NEAR(own, whole, 1e-12 * whole) << t;
            }
        }
    }
}

} // namespace
