// The models' snapshot of the in-memory document: equal to the document's
// tables field by field, and a model's own copy that the document's edits do
// not reach until the model is refreshed, also while a worker thread evaluates it.

#include "ContextMembers.h"
#include "DocumentTestSupport.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/document/DataManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tavix {
namespace {

// A populated in-memory document and the current well record.
struct TPopulated {
    TPopulated() {
        well.rw() = 0.1;
        well.q() = 20;
        Populate(d);
    }
    static void Populate(TDataManager& d);
    test::TDocumentEnv env;
    TDataManager d{std::make_unique<testing_fake::FakeTavixFile>()};
    TWellDataRecord well;
};

void TPopulated::Populate(TDataManager& d) {
    TBaseDataManager& b = d.BaseData;
    b.BaseParams[IndexOfBaseParamCode("41.8")].Value = 3;
    b.BaseParams[IndexOfBaseParamCode("51.9")].Value = 40;
    b.BaseParams[IndexOfBaseParamCode("6.5")].Value = 0.02;
    b.LayerInfoOil = {
        {"L1", "1", "1200", "5", "4", "30", "0.2", "1e-3", "p", "c", "h", "r", "10", "g"},
        {"L2", "2", "1210", "7.5", "6", "31", "0.15", "2e-3", "", "", "", "", "5", ""}};
    b.OnWellInfo = {{"W2", "6", "8", "20", "100"}, {"W3", "0", "-8", "-10", "50"}};
    b.FractureSpacings = {50, 60};
    b.FractureHalfLengths = {40, 40, 45};
    b.GasBuildup = {.C1 = 0.9, .C2 = 0.03, .C3 = 0.01, .N2 = 0.02, .H2S = 0.01, .CO2 = 0.03};
}

TEST(ModelSnapshot, EqualsTheDocumentsTablesFieldByField) {
    TPopulated doc;
    TDataManager& d = doc.d;
    const TWellDataRecord& well = doc.well;
    const TModelContext c = TakeModelContext(d, "1", &well);

    ASSERT_EQ(c.BaseValues.size(), static_cast<std::size_t>(BaseParamCount));
    for (int i = 0; i < BaseParamCount; ++i) {
        EXPECT_EQ(c.BaseValues[static_cast<std::size_t>(i)], d.BaseData.BaseParams[i].Value) << i;
    }
    const TBaseDataManager& b = d.BaseData;
    ASSERT_EQ(c.LayerInfo_Oil.size(), b.LayerInfoOil.size());
    for (std::size_t i = 0; i < b.LayerInfoOil.size(); ++i) {
        const TLayerInfo_OilRecord& r = b.LayerInfoOil[i];
        EXPECT_EQ(c.LayerInfo_Oil[i],
                  (TContextLayerRow{r.LayerName, r.Yxhd, r.Kxd, r.Zhysxs, r.Czll}));
    }
    ASSERT_EQ(c.On_WellInfo.size(), b.OnWellInfo.size());
    for (std::size_t i = 0; i < b.OnWellInfo.size(); ++i) {
        const TOn_WellInfoRecord& r = b.OnWellInfo[i];
        EXPECT_EQ(c.On_WellInfo[i],
                  (TContextWellRow{r.WellName, r.X_Pos, r.Y_Pos, r.Q_Pos, r.Tp_Pos}));
    }
    EXPECT_EQ(c.FractureSpacings, b.FractureSpacings);
    EXPECT_EQ(c.FractureHalfLengths, b.FractureHalfLengths);
    const TGasBuildupRecord& g = b.GasBuildup;
    EXPECT_EQ(*c.GasBuildup, (TContextGasComposition{g.C1, g.C2, g.C3, g.iC4, g.nC4, g.iC5, g.nC5,
                                                     g.C6, g.C7, g.N2, g.H2S, g.CO2}));
    EXPECT_EQ(c.BlockShapeSetting, "1");
    EXPECT_EQ(c.CurrentWellData, well);
    // Read into numbers, and through the JSON form, it stays the document's.
    const TContextValues v = ReadModelContext(c, {.Entries = ceLayers | ceFractureCount});
    EXPECT_EQ(v.Layers[1].Thickness, 7.5);
    EXPECT_EQ(v.FractureCount, 3);
    EXPECT_EQ(ModelContextFromJson(ModelContextToJson(c)), c);
}

TEST(ModelSnapshot, TheDocumentsEditsReachAModelOnlyWhenItIsRefreshed) {
    TPopulated doc;
    TDataManager& d = doc.d;
    const TWellDataRecord& well = doc.well;
    auto model = test::MakeMember(test::WellsRow, test::ContextEntry,
                                  {.Document = &d, .Context = TakeModelContext(d, {}, &well)});
    const std::vector<double> times = {1e2, 1e3, 1e4, 1e5};
    std::vector<double> reference;
    for (double t : times) {
        reference.push_back(model->DimensionlessPressure(t));
    }

    // A worker draws the curve over and over while the document is edited.
    std::atomic<bool> stop{false};
    std::atomic<int> curves{0}, differing{0};
    std::thread worker([&] {
        while (!stop.load() || curves.load() < 20) {
            for (std::size_t i = 0; i < times.size(); ++i) {
                differing += model->DimensionlessPressure(times[i]) != reference[i] ? 1 : 0;
            }
            ++curves;
        }
    });
    for (int edit = 0; edit < 2000; ++edit) {
        d.BaseData.OnWellInfo[0].Q_Pos = std::to_string(edit);
        d.BaseData.OnWellInfo.push_back({"W", "1", "1", "1", "1"});
        d.BaseData.OnWellInfo.resize(2);
    }
    d.BaseData.OnWellInfo[0] = {"W2", "6", "8", "60", "100"};
    stop = true;
    worker.join();
    EXPECT_GE(curves.load(), 20);
    EXPECT_EQ(differing.load(), 0);

    // The window refreshes the model: now it draws the edited table's curve.
    model->RefreshContext(TakeModelContext(d, {}, &well));
    auto fresh = test::MakeMember(test::WellsRow, test::ContextEntry,
                                  {.Context = TakeModelContext(d, {}, &well)});
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_EQ(model->DimensionlessPressure(times[i]), fresh->DimensionlessPressure(times[i]));
    }
    EXPECT_GT(model->DimensionlessPressure(1e5), reference[3] + 0.5);
}

} // namespace
} // namespace tavix
