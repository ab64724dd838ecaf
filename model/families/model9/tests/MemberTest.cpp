// The commingled layers (model9, model18): their curves against mpmath's
// inversion of the layers' admittances added in Laplace space
// (tools/oracles/multilayer.py), the whole well and one layer; equal layers as
// one; the lists sized by the layer table, its factors, conversions and layer
// split; a malformed or empty layer table.

#include "ContractTest.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "SegmentResults.h"
#include "tavix/families/model9/Multilayer.h"
#include "tavix/model/DocumentView.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace tavix;
using model9::TMultilayerMember;
using test::ReadCsvRows;

namespace {

TContextLayerRow Layer(const std::string& h, const std::string& phi, const std::string& ct,
                       const std::string& rate = "10") {
    return {"", h, phi, ct, rate};
}

std::unique_ptr<TModel> MakeLayered(std::string_view code, std::vector<TContextLayerRow> layers) {
    TModelContext context;
    context.LayerInfo_Oil = std::move(layers);
    const TModelTableEntry* entry = FindModelTableClass(code);
    return TModelFactory().CreateModel(
        entry != nullptr ? std::string(entry->Code) : std::string(code), {.Context = context});
}

TMultilayerMember& Layered(TModel& model) {
    return dynamic_cast<TMultilayerMember&>(model);
}

// Sets layer i's (from 1) dimensionless skin and share.
void SetLayer(TModel& model, int i, double skin, double share) {
    const int at = Layered(model).DimSkin(i);
    model.DimensionlessParams[at].Value = skin;
    model.DimensionlessParams[at + 1].Value = share;
}

// Stehfest's eight terms (twelve for the early/late law's hump) against the
// 30-digit inversion: within 1e-3; the whole well and each layer's pressure
// behind its residual skin, with skins 3 and -1 (the effective radius on the
// smaller).
TEST(MultilayerMembers, TwoLayersAgainstTheMpmathInversion) {
    const auto rows = ReadCsvRows("member_curves.csv");
    ASSERT_EQ(rows.size(), 28u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " " + row[2] + " " + row[3] + " layer " + row[4] + " at " + row[5]);
        std::vector<TContextLayerRow> table;
        std::vector<std::pair<double, double>> values;
        std::stringstream layers(row[2]);
        std::string item;
        while (layers >> item) {
            std::vector<std::string> cell;
            std::stringstream parts(item);
            std::string part;
            while (std::getline(parts, part, '/')) {
                cell.push_back(part);
            }
            table.push_back(Layer(cell[0], cell[1], cell[2]));
            values.emplace_back(std::stod(cell[3]), std::stod(cell[4]));
        }
        auto model = MakeLayered(row[0], table);
        ASSERT_NE(model, nullptr);
        test::Set(*model, "9.1", std::stod(row[1]));
        for (std::size_t i = 0; i < values.size(); ++i) {
            SetLayer(*model, static_cast<int>(i) + 1, values[i].first, values[i].second);
        }
        test::SetAll(*model, test::ParseValues(row[3]));
        model->LayerIndex = std::stoi(row[4]);
        const double p = std::stod(row[6]);
        EXPECT_NEAR(model->DimensionlessPressure(std::stod(row[5])), p, 1e-3 * p) << model->Status;
    }
}

// Equal layers are one layer: the homogeneous well of the whole thickness (its
// skin on the effective radius, as the layers'), and each layer's own pressure
// is the whole well's when the skins are equal (to 1e-8: the root's Bessel
// ratio is computed another way at the earliest times).
TEST(MultilayerMembers, EqualLayersGiveTheSingleLayerCurve) {
    auto single = test::Make("TModel1");
    test::Set(*single, "9.1", 300.0);
    test::Set(*single, "17.2", 2.0);
    for (const char* name : {"TModel9", "TModel18"}) {
        SCOPED_TRACE(name);
        auto layered = MakeLayered(name, {Layer("5", "0.2", "1e-3"), Layer("5", "0.2", "1e-3"),
                                          Layer("5", "0.2", "1e-3")});
        ASSERT_NE(layered, nullptr);
        test::Set(*layered, "9.1", 300.0);
        for (int i = 1; i <= 3; ++i) {
            SetLayer(*layered, i, 2.0, 1.0 / 3.0);
        }
        for (double t = 1e-2; t <= 1e8; t *= 10.0) {
            const double p = test::InvertedWithTerms(*single, t, layered->StehfestTermCount());
            layered->LayerIndex = 0;
            EXPECT_NEAR(layered->DimensionlessPressure(t), p, 1e-8 * p) << "tD " << t;
            layered->LayerIndex = 2;
            EXPECT_NEAR(layered->DimensionlessPressure(t), p, 1e-8 * p) << "layer 2 at tD " << t;
        }
    }
}

// The lists follow the layer table: the fit list's head (the storage law's
// codes after C), each layer's permeability and skin, "17.20"; the
// dimensionless list's head, each layer's skin and share; the second list.
TEST(MultilayerMembers, ListsAreSizedByTheLayerTable) {
    auto model = MakeLayered("TModel9F", {Layer("6", "0.2", "1e-3"), Layer("4", "0.12", "2e-3")});
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(test::ParamCodes(model->Params),
              (std::vector<std::string>{"17.1", "21.5", "21.4", "17.3", "17.2", "17.3", "17.2",
                                        "17.20"}));
    EXPECT_EQ(test::ParamCodes(model->DimensionlessParams),
              (std::vector<std::string>{"9.1", "60.8", "60.9", "17.2", "33.2", "17.2", "33.2"}));
    EXPECT_EQ(test::ParamCodes(model->SecondParams),
              (std::vector<std::string>{"17.1", "17.3", "17.2", "17.3", "17.2", "17.20"}));
    auto amplitude = MakeLayered("TModel18H", {Layer("6", "0.2", "1e-3")});
    EXPECT_EQ(test::ParamCodes(amplitude->Params),
              (std::vector<std::string>{"17.1", "21.1", "21.2", "17.3", "17.2", "17.20"}));
}

// The factors sum the layers' k h; ToDimensionless gives each layer its share
// of k h and its skin, CD on the layers' sum of phi h Ct, and back.
TEST(MultilayerMembers, FactorsAndConversionsSumTheLayers) {
    auto model = MakeLayered("TModel9", {Layer("6", "0.2", "1e-3"), Layer("4", "0.12", "2e-3")});
    const TWellDataRecord well = test::ContractWellData();
    auto& fit = model->Params;
    fit[0].Value = 0.3;                      // C
    fit[1].Value = 0.05, fit[2].Value = 2.0; // k1, S1
    fit[3].Value = 0.2, fit[4].Value = -1.0; // k2, S2
    const double kh = 6 * 0.05 + 4 * 0.2;
    const double storativity = 6 * 0.2 * 1e-3 + 4 * 0.12 * 2e-3;
    EXPECT_NEAR(model->PressureFactor(well),
                kh / (std::abs(well.q()) * 0.001842 * well.B() * well.mu()), 1e-12);
    EXPECT_NEAR(model->TimeFactor(well),
                3.6 * kh / (well.rw() * well.rw() * well.mu() * storativity), 1e-9);
    model->ToDimensionless(well);
    const auto& dim = model->DimensionlessParams;
    const double unit = 2.0 * std::numbers::pi * well.rw() * well.rw() * storativity;
    EXPECT_NEAR(dim[0].Value, 0.3 / unit, 1e-9 * dim[0].Value);
    EXPECT_EQ(dim[1].Value, 2.0);
    EXPECT_NEAR(dim[2].Value, 0.3 / kh, 1e-15);
    EXPECT_EQ(dim[3].Value, -1.0);
    EXPECT_NEAR(dim[4].Value, 0.8 / kh, 1e-15);
    fit[0].Value = fit[2].Value = 0.0;
    model->FromDimensionless(well);
    EXPECT_NEAR(fit[0].Value, 0.3, 1e-12);
    EXPECT_EQ(fit[2].Value, 2.0);
}

// The layer split shares the radial line's permeability among the layers by
// their rates (equal layers: every layer the line's k), each layer's skin the
// line's, not to be fitted afterwards; C from the storage line.
TEST(MultilayerMembers, LayerSplitByRates) {
    const TWellDataRecord well = test::ContractWellData();
    for (const char* name : {"TModel9", "TModel18H"}) {
        SCOPED_TRACE(name);
        auto equal =
            MakeLayered(name, {Layer("5", "0.2", "1e-3", "20"), Layer("5", "0.2", "1e-3", "20")});
        auto unequal =
            MakeLayered(name, {Layer("5", "0.2", "1e-3", "30"), Layer("5", "0.2", "1e-3", "10")});
        for (TModel* m : {equal.get(), unequal.get()}) {
            TFlowSegment& radial = test::Segment(*m, "2");
            radial.Calced = true;
            test::SetResult(radial, "17.3", 0.08);
            test::SetResult(radial, "17.2", 1.5);
            test::SetResult(test::Segment(*m, "1"), "17.1", 0.4);
            m->EstimateFromAnalysis(well);
        }
        const int k1 = Layered(*equal).FitPermeability(1);
        for (TModel* m : {equal.get(), unequal.get()}) {
            EXPECT_EQ(m->Params[k1 + 1].Value, 1.5);
            EXPECT_EQ(m->Params[k1 + 3].Value, 1.5);
            EXPECT_FALSE(m->Params[k1].Selected);
            EXPECT_EQ(m->Params[0].Value, 0.4);
        }
        EXPECT_NEAR(equal->Params[k1].Value, 0.08, 1e-12);
        EXPECT_NEAR(equal->Params[k1 + 2].Value, 0.08, 1e-12);
        // The higher-rate layer takes the larger share; the k h still sums to
        // the line's.
        EXPECT_GT(unequal->Params[k1].Value, unequal->Params[k1 + 2].Value);
        EXPECT_NEAR(5 * (unequal->Params[k1].Value + unequal->Params[k1 + 2].Value), 10 * 0.08,
                    1e-12);
    }
}

// A layer table with a thickness that is no number makes no model and the
// error names the row and the field; an empty one makes a model whose curve
// has no value and says why; so do a layer's permeability that is no number
// (naming the layer) and a selected layer beyond the table.
TEST(MultilayerMembers, MalformedOrEmptyLayerTables) {
    try {
        MakeLayered("TModel9", {Layer("6", "0.2", "1e-3"), Layer("4m", "0.12", "2e-3")});
        ADD_FAILURE() << "a model was made";
    } catch (const EModelContextError& error) {
        EXPECT_NE(std::string(error.what()).find("row 2, field Yxhd"), std::string::npos)
            << error.what();
    }
    auto empty = MakeLayered("TModel18", {});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(std::isnan(empty->DimensionlessPressure(100.0)));
    EXPECT_FALSE(empty->Status.empty());
    auto twoLayers =
        MakeLayered("TModel9", {Layer("6", "0.2", "1e-3"), Layer("4", "0.12", "2e-3")});
    const TWellDataRecord well = test::ContractWellData();
    twoLayers->Params[1].Value = 0.05;         // the first layer's permeability
    twoLayers->Params[3].Value = std::nan(""); // the second's
    twoLayers->ToDimensionless(well);
    EXPECT_TRUE(std::isnan(twoLayers->DimensionlessPressure(100.0)));
    EXPECT_NE(twoLayers->Status.find("parameters out of range: layer 2"), std::string::npos)
        << twoLayers->Status;
    auto model = MakeLayered("TModel9", {Layer("6", "0.2", "1e-3")});
    model->LayerIndex = 2;
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
    EXPECT_NE(model->Status.find("selected layer"), std::string::npos) << model->Status;
}

} // namespace

namespace {

// The changing-storage members with their storage made neutral (CaD = CD;
// CphiD = 0) are their constant-storage twins, in Laplace space (the
// early/late law's members invert with more terms than their twins).
TEST(MultilayerMembers, NeutralStorageGivesTheConstantStorageTwin) {
    const char* pairs[][2] = {{"TModel9F", "TModel9"},
                              {"TModel9H", "TModel9"},
                              {"TModel18F", "TModel18"},
                              {"TModel18H", "TModel18"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair[0]) + " against " + pair[1]);
        const std::vector<TContextLayerRow> table = {Layer("6", "0.2", "1e-3"),
                                                     Layer("4", "0.12", "2e-3")};
        auto changing = MakeLayered(pair[0], table);
        auto constant = MakeLayered(pair[1], table);
        for (TModel* m : {changing.get(), constant.get()}) {
            SetLayer(*m, 1, 2.0, 0.7);
            SetLayer(*m, 2, -0.5, 0.3);
        }
        if (changing->DimensionlessParams.FindByCode("60.8") != nullptr) {
            test::Set(*changing, "60.8", 100.0);
        } else {
            test::Set(*changing, "9.14", 0.0);
        }
        for (double s = 1e-9; s <= 1e3; s *= 10.0) {
            const double p = constant->LaplaceSolution(s);
            EXPECT_NEAR(changing->LaplaceSolution(s), p, 1e-14 * p) << "s " << s;
        }
    }
}

} // namespace

namespace {

// The multiphase kinds: each layer's permeability under the kind's code and,
// after "17.20", its hidden phase shares; analysed as multiphase, each share is
// the layer's permeability times the phase's fraction of the rate.
class TGasDocument : public IDocumentView {
public:
    int FluidKind() const override { return 5; }
    int AnalysisMethod() const override { return 0; }
    double BaseValue(int) const override { return 0.0; }
    double RateHistoryWaterCut(int) const override { return 0.0; }
    double RateHistoryGasOilRatio(int) const override { return 0.0; }
};

TEST(MultilayerMembers, PhaseSharesPerLayer) {
    TGasDocument document;
    TModelContext context;
    context.SetBaseValue("4.7", 0.25);
    context.SetBaseValue("4.1", 1.2);
    context.SetBaseValue("5.1", 0.9);
    context.SetBaseValue("4.5", 100.0);
    context.SetBaseValue("4.4", 20.0);
    context.SetBaseValue("6.4", 0.004);
    context.LayerInfo_Oil = {Layer("6", "0.2", "1e-3"), Layer("4", "0.12", "2e-3")};
    auto model =
        TModelFactory().CreateModel("AAAAAARAAA", {.Document = &document, .Context = context});
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(test::ParamCodes(model->Params),
              (std::vector<std::string>{"17.1", "50.0", "17.2", "50.0", "17.2", "17.20", "32.13",
                                        "32.14", "32.15", "32.13", "32.14", "32.15"}));
    EXPECT_FALSE(model->Params[6].Shown);
    model->Params[1].Value = 0.05;
    model->Params[3].Value = 0.2;
    TWellDataRecord well = test::ContractWellData();
    well[21] = 2.0;
    model->SplitPhaseParams(well);
    const double q = well.q();
    const double a = 0.25 * q, b = q - a, c = (100.0 - 20.0) * b;
    const double shares[] = {1.2 * b / 2.0, 0.9 * a / 2.0, 0.004 * c / 2.0};
    for (int layer = 0; layer < 2; ++layer) {
        const double k = layer == 0 ? 0.05 : 0.2;
        for (int phase = 0; phase < 3; ++phase) {
            const TParam& share = model->Params[6 + 3 * layer + phase];
            EXPECT_NEAR(share.Value, k * shares[phase], 1e-12 * std::abs(k * shares[phase]));
            EXPECT_EQ(share.MatchValue, share.Value);
        }
    }
}

} // namespace
