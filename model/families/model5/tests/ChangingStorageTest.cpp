// The changing-storage families (and, where one table serves all four storage
// families, the leaky and fracture ones) against independent references:
// mpmath's inversion of the root (tools/oracles/storage_roots.py), the
// homogeneous family's curves where the storage is constant, the textbook
// circles, the images composed with the storage law; the conversions of the
// early storage and of the time of the change.

#include "ContractTest.h"
#include "RootTableChecks.h"
#include "tavix/families/model1/Models.h"
#include "tavix/families/model5/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace tavix;
using test::LogDerivative;
using test::MakeByCode;
using test::SetDimensionless;

namespace {

// pD within 0.3 % and its log derivative within 4 % + 0.004 of the table, tD
// from 0.01 to 1e7, the change before, inside and after the storage hump.
TEST(Model5Oracle, RootAgainstMpmathInversion) {
    test::ExpectRootMatchesTable("AAAABAAAAA", 3e-3, 4e-2, 4e-3);
}

// Both laws (F: TModel5, H: TModel6), CD = 100, CaD = 10, alphaD = 100, S = 0:
// the early line tD/CaD, the late constant-storage curve with CD; CaD = CD the
// homogeneous root (the root's twelve Stehfest terms against its eight). The
// descriptors (the closed U), which invert with eight terms for the Python
// road, stay within the eight-term sum's 0.5 % of the root.
TEST(ChangingStorageRoots, EarlyOnTheEarlyStorageLateOnTheConstantOne) {
    TModel1 constant;
    constant.Create();
    SetDimensionless(constant, "9.1", 100.0);
    for (const auto& [root, u] :
         {std::pair{"AAAABAAAAA", "AAAABAADAA"}, std::pair{"AAAACAAAAA", "AAAACAADAA"}}) {
        SCOPED_TRACE(root);
        auto model = MakeByCode(root);
        SetDimensionless(*model, "9.1", 100.0);
        SetDimensionless(*model, "60.8", 10.0);
        SetDimensionless(*model, "60.9", 100.0);
        EXPECT_NEAR(model->DimensionlessPressure(0.01), 0.000999, 2e-6);
        // Late the change fades as 1/tD: 4.5e-4 above the constant-storage 7.3116
        // at 1e6, 4.5e-5 at 1e7 (where the eight-term constant-storage curve is
        // 1.4e-4 low).
        EXPECT_NEAR(model->DimensionlessPressure(1e6), 7.3116, 1e-3);
        EXPECT_NEAR(model->DimensionlessPressure(1e7), constant.DimensionlessPressure(1e7), 2e-4);
        auto descriptor = MakeByCode(u);
        for (const char* code : {"9.4", "9.5", "9.6"}) {
            SetDimensionless(*descriptor, code, 1e7);
        }
        for (double t : {0.01, 1.0, 30.0, 100.0, 1e3, 1e4, 1e6}) {
            const double p = model->DimensionlessPressure(t);
            EXPECT_NEAR(descriptor->DimensionlessPressure(t), p, 5e-3 * p) << t;
        }
        SetDimensionless(*model, "60.8", 100.0);
        for (double t : {0.01, 1.0, 100.0, 1e4, 1e7}) {
            const double p = constant.DimensionlessPressure(t);
            EXPECT_NEAR(model->DimensionlessPressure(t), p, 5e-4 * p) << t;
        }
    }
}

// The early storage converts like C; the time of the change in hours with the
// model's own time factor, permeability included, so the change stays at one tD
// when k changes; both come back unchanged.
TEST(Model5Root, EarlyStorageAndTimeOfTheChangeConvertWithTheirFactors) {
    const TWellDataRecord well = test::ContractWellData();
    auto model = MakeByCode("AAAABAAAAA");
    model->Params.FindByCode("17.1")->Value = 0.5;
    model->Params.FindByCode("21.5")->Value = 0.05;
    model->Params.FindByCode("21.4")->Value = 2.0;
    const double storageUnit = 2.0 * M_PI * 0.2 * 1e-3 * 10.0 * 0.01;
    for (double k : {0.01, 0.1}) {
        model->Params[0].Value = k;
        model->ToDimensionless(well);
        const double timeFactor = 3.6 * k / (0.2 * 1.0 * 1e-3 * 0.01);
        EXPECT_NEAR(model->DimensionlessParams.FindByCode("9.1")->Value, 0.5 / storageUnit,
                    1e-9 * 0.5 / storageUnit);
        EXPECT_NEAR(model->DimensionlessParams.FindByCode("60.8")->Value, 0.05 / storageUnit,
                    1e-9 * 0.05 / storageUnit);
        EXPECT_NEAR(model->DimensionlessParams.FindByCode("60.9")->Value, 2.0 * timeFactor,
                    1e-9 * 2.0 * timeFactor);
        model->Params.FindByCode("21.5")->Value = 0.0;
        model->Params.FindByCode("21.4")->Value = 0.0;
        model->FromDimensionless(well);
        EXPECT_NEAR(model->Params.FindByCode("21.5")->Value, 0.05, 1e-12);
        EXPECT_NEAR(model->Params.FindByCode("21.4")->Value, 2.0, 1e-12);
    }
}

// The circles of the four storage families stand at the physical radius
// whatever the skins (reD the physical radius in well radii, entered through
// the fit value in metres): closed, late pD = 2 tD/reD^2 + ln reD - 3/4 + the
// skins; at constant pressure ln reD + the skins (S, and the fracture face's Sf).
// Each storage beyond C is small beside the circle.
TEST(StorageFamiliesCircles, LateCirclesStandAtThePhysicalRadius) {
    const TWellDataRecord well = test::ContractWellData();
    struct TCase {
        const char* Closed;
        const char* Open;
        std::vector<std::pair<const char*, double>> Values;
        double Skins;
    };
    const TCase cases[] = {
        {"AAAABAAKAA", "AAAABAAKBA", {{"21.5", 1e-4}}, 2.0},
        {"AAAACAAKAA", "AAAACAAKBA", {{"21.5", 1e-4}}, 2.0},
        {"AAAADAAKAA", "AAAADAAKBA", {{"9.17", 0.1}, {"24.2", 0.1}}, 2.0},
        {"AAAAEAAKAA", "AAAAEAAKBA", {{"9.17", 1e-4}, {"23.2", 1.5}}, 3.5},
    };
    const double re = 50.0 * well.rw();
    const double reD = re / well.rw();
    const double t = 1e5;
    for (const TCase& c : cases) {
        for (const char* code : {c.Closed, c.Open}) {
            auto model = MakeByCode(code);
            model->Params[0].Value = 0.05;
            model->Params.FindByCode("17.2")->Value = 2.0;
            model->Params.FindByCode("17.1")->Value = 1e-4;
            model->Params.FindByCode("10.1")->Value = re;
            for (const auto& [fit, value] : c.Values) {
                model->Params.FindByCode(fit)->Value = value;
            }
            model->ToDimensionless(well);
            const double expected = code == c.Closed
                                        ? 2.0 * t / (reD * reD) + std::log(reD) - 0.75 + c.Skins
                                        : std::log(reD) + c.Skins;
            EXPECT_NEAR(model->DimensionlessPressure(t), expected, 2e-3 * expected) << code;
        }
    }
}

} // namespace

namespace {

// Bounded members of the storage families against an independent composition
// of the physics their identities name: the reflection generator's images
// inside storage and skin, the family's law on top, inverted by the fixed
// Talbot method (tools/oracles/storage_roots.py). pD within 0.3 % for the
// twelve-term members; the descriptors, on the Python road's eight terms,
// within 0.5 %.
TEST(StorageFamiliesOracle, BoundedMembersAgainstTheirComposedPhysics) {
    const auto rows = test::ReadCsvRows("bounded_members.csv");
    ASSERT_GE(rows.size(), 40u);
    for (const auto& row : rows) {
        auto model = MakeByCode(row[0]);
        ASSERT_NE(model, nullptr) << row[0];
        std::stringstream values(row[1]);
        std::string item;
        while (std::getline(values, item, ';')) {
            const auto eq = item.find('=');
            SetDimensionless(*model, item.substr(0, eq), std::stod(item.substr(eq + 1)));
        }
        const double t = std::stod(row[2]);
        const double p = std::stod(row[3]);
        const double tolerance = model->PythonModelId.empty() ? 3e-3 : 5e-3;
        EXPECT_NEAR(model->DimensionlessPressure(t), p, tolerance * p) << row[0] << " tD " << t;
    }
}

} // namespace
