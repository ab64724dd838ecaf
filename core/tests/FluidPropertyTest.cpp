#include "tavix/core/FluidProperty.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/core/PvtRequest.h"

#include "FluidPropertyTestSupport.h"

#include <gtest/gtest.h>

using namespace tavix;
using tavix::testing::TFakePropertyEngine;
using Strings = std::vector<std::string>;

namespace {

// A new document with a few base values: 30 MPa, 90 C, oil gravity 0.85, gas
// gravity 0.7, entered pseudo-criticals 4.6 MPa and -70 C, z 0.88.
TPvtDocumentData Document() {
    TPvtDocumentData d = TPvtDocumentData::NewDocument();
    d.BaseValues[PvtBase::InitialPressure] = 30.0;
    d.BaseValues[PvtBase::Temperature] = 90.0;
    d.BaseValues[PvtBase::OilGravity] = 0.85;
    d.BaseValues[PvtBase::GasGravity] = 0.7;
    d.BaseValues[PvtBase::PseudoCriticalP] = 4.6;
    d.BaseValues[PvtBase::PseudoCriticalT] = -70.0;
    d.BaseValues[PvtBase::GasZ] = 0.88;
    d.BaseValues[PvtBase::SaturationGor] = 80.0;
    d.GasMoleFractions = {0.01, 0.02, 0.0, 0.9, 0.05, 0.02};
    d.GasMolecularWeights = {28.0, 44.0, 34.0, 16.0, 30.0, 44.0};
    return d;
}

} // namespace

TEST(FluidPropertyGetters, EnteredValuesSendNothing) {
    TFakePropertyEngine engine;
    TPvtDocumentData doc = Document();
    doc.ArrPVTParams[PvtSetting::GasZ] = 1;
    TFluidProperties f(*engine.Dm, doc);
    EXPECT_EQ(f.GetGasZFactor(0, 20.0), 0.88);
    EXPECT_EQ(f.GetGasZDerivative(0, 20.0), 0.0);
    // A new document takes the gas gravity from the base data.
    EXPECT_EQ(f.GetGasGravity(1), 0.7);
    EXPECT_EQ(engine.Fake.RequestCount(), 0u);
}

TEST(FluidPropertyGetters, ZFactorFromTheGravityCorrelation) {
    TFakePropertyEngine engine;
    engine.Numbers = {{"Gas_PVT.Ppc", 4.5}, {"Gas_PVT.Tpc", 200.0}, {"Gas_PVT.Z", 0.91}};
    const TPvtDocumentData doc = Document();
    TFluidProperties f(*engine.Dm, doc);
    EXPECT_EQ(f.GetGasZFactor(2, 20.0), 0.91);
    EXPECT_EQ(engine.Ids(), (Strings{"Gas_PVT.Ppc", "Gas_PVT.Tpc", "Gas_PVT.Z"}));
    const TJson ppc = engine.Last("Gas_PVT.Ppc");
    EXPECT_EQ(ppc["GasType"], "CondensateGas");
    EXPECT_EQ(ppc["PpcTpc_method"], "Standing");
    EXPECT_EQ(ppc["PCTA_method"], "Wichert-Aziz");
    EXPECT_EQ(ppc["rg"], 0.7);
    const TJson z = engine.Last("Gas_PVT.Z");
    EXPECT_EQ(z["Z_method"], "DAK");
    EXPECT_EQ(z["Ppc"], 4.5);
    EXPECT_NEAR(z["Tpc"].get<double>(), 200.0, 1e-9); // the Celsius reply back in kelvin
    EXPECT_NEAR(z["T"].get<double>(), 363.15, 1e-12);
    EXPECT_EQ(z["P"], 20.0);
    EXPECT_TRUE(z["MaxIter"].is_number_integer());
    EXPECT_EQ(z["MaxIter"], 10000);
    EXPECT_EQ(z["Tol"], 0.0001);
}

TEST(FluidPropertyGetters, PseudoCriticalsEnteredOrFromComposition) {
    {
        TFakePropertyEngine engine;
        TPvtDocumentData doc = Document();
        doc.ArrPVTParams[PvtSetting::PseudoCriticalP] = 1;
        doc.ArrPVTParams[PvtSetting::PseudoCriticalT] = 1;
        TFluidProperties f(*engine.Dm, doc);
        f.GetGasZFactor(0, 20.0);
        EXPECT_EQ(engine.Ids(), Strings{"Gas_PVT.Z"});
        EXPECT_EQ(engine.Last("Gas_PVT.Z")["Ppc"], 4.6);
        EXPECT_NEAR(engine.Last("Gas_PVT.Z")["Tpc"].get<double>(), 203.15, 1e-12);
    }
    {
        TFakePropertyEngine engine;
        TPvtDocumentData doc = Document();
        doc.ArrPVTParams[PvtSetting::GasGravity] = 0; // the gravity would cost requests
        doc.ArrPVTParams[PvtSetting::CompositionKnown] = 1;
        TFluidProperties f(*engine.Dm, doc);
        f.GetGasZDerivative(1, 20.0);
        EXPECT_EQ(engine.Ids(), (Strings{"Gas_PVT.Ppc", "Gas_PVT.Tpc", "Gas_PVT.dZdP"}));
        EXPECT_EQ(engine.Last("Gas_PVT.Ppc")["Pci"].size(), 6u);
        EXPECT_EQ(engine.Last("Gas_PVT.Tpc")["Tci"].size(), 6u);
        EXPECT_EQ(engine.Last("Gas_PVT.Ppc")["PpcTpc_method"], "Compositionpt");
    }
}

TEST(FluidPropertyGetters, KindsChooseTheCorrelation) {
    TFakePropertyEngine engine;
    const TPvtDocumentData doc = Document();
    TFluidProperties f(*engine.Dm, doc);

    // Every non-zero oil kind takes the saturated-oil volume factor ...
    engine.Fake.ClearRequests();
    f.GetOilFormationFactor(2, 0, 20.0);
    EXPECT_EQ(engine.Last("Oil_PVT.Bo")["OilType"], "SaturatedOil");
    EXPECT_EQ(engine.Last("Oil_PVT.Bo")["Bo_method"], "Standing-Vasquez-Beggs");
    // ... but only oil kind 1 has a viscosity.
    engine.Fake.ClearRequests();
    EXPECT_EQ(f.GetOilViscosity(2, 0, 20.0), 0.0);
    EXPECT_EQ(engine.Fake.RequestCount(), 0u);

    // Dew point of a condensate gas, bubble point of an oil with dry gas.
    engine.Numbers["Gas_PVT.Pd"] = 29.0;
    EXPECT_EQ(f.GetSaturationPressure(1, 2), 29.0);
    const TJson pd = engine.Last("Gas_PVT.Pd");
    EXPECT_EQ(pd["Pd_method"], "Nemeth-Kennedy");
    EXPECT_NEAR(pd["T"].get<double>(), 363.15, 1e-12);
    EXPECT_EQ(pd["yi"].size(), 6u);
    EXPECT_EQ(pd["Mi"].size(), 6u);
    f.GetSaturationPressure(1, 0);
    EXPECT_EQ(engine.Last("Oil_PVT.Pb")["Pb_method"], "Standing");

    // Water kinds.
    engine.Fake.ClearRequests();
    EXPECT_EQ(f.GetWaterViscosity(3, 20.0), 0.0);
    f.GetWaterGasSolubility(0, 20.0);
    f.GetWaterGasSolubility(1, 20.0);
    EXPECT_EQ(engine.Ids(), (Strings{"Water_PVT.Rsw", "Water_PVT.Rsw"}));
    EXPECT_EQ(engine.Last("Water_PVT.Rsw")["Rsw_method"], "McCain");
}

TEST(FluidPropertyGetters, GravityOfWetAndCondensateGas) {
    TFakePropertyEngine engine;
    engine.Numbers["Oil_PVT.Mo"] = 120.0;
    TPvtDocumentData doc = Document();
    doc.ArrPVTParams[PvtSetting::GasGravity] = 0;
    TFluidProperties f(*engine.Dm, doc);
    f.GetGasGravity(2);
    EXPECT_EQ(engine.Ids(), (Strings{"Oil_PVT.Mo", "Gas_PVT.rg"}));
    EXPECT_EQ(engine.Last("Oil_PVT.Mo")["OilType"], "SaturatedOil");
    EXPECT_EQ(engine.Last("Gas_PVT.rg")["rg_method"], "Whitson");
    EXPECT_EQ(engine.Last("Gas_PVT.rg")["Mo"], 120.0);
    f.GetGasGravity(0);
    EXPECT_EQ(engine.Last("Gas_PVT.rg")["rg_method"], "Compositionpt");
}

TEST(FluidPropertyGetters, CondensateRatioAndItsDerivativeUseTheDewPoint) {
    TFakePropertyEngine engine;
    engine.Numbers = {{"Gas_PVT.Pd", 29.0}, {"Gas_PVT.CGR", 300.0}};
    const TPvtDocumentData doc = Document();
    TFluidProperties f(*engine.Dm, doc);
    f.GetVolatileOilRatio(2, 20.0);
    EXPECT_EQ(engine.Last("Gas_PVT.Rv")["PSat"], 29.0);
    EXPECT_EQ(engine.Last("Gas_PVT.Rv")["CGR"], 300.0);
    EXPECT_EQ(engine.Last("Gas_PVT.Rv")["Rv_method"], "Ovalle");
    f.GetVolatileOilRatioDerivative(2, 20.0);
    EXPECT_EQ(engine.Last("Gas_PVT.dRvdP")["PSat"], 29.0);
}

TEST(FluidPropertyGetters, AFailedRequestIsNotAZero) {
    TFakePropertyEngine engine;
    engine.Failing = {"Gas_PVT.Tpc"};
    const TPvtDocumentData doc = Document();
    TFluidProperties f(*engine.Dm, doc);
    EXPECT_THROW(f.GetGasViscosity(0, 20.0), EPvtRequestError);
    // Nothing downstream of the failure was sent.
    EXPECT_EQ(engine.Count("Gas_PVT.Z"), 0u);
    EXPECT_EQ(engine.Count("Gas_PVT.miug"), 0u);
}

TEST(FluidPropertyGetters, BasePositionsMatchTheCodeTable) {
    const std::pair<int, const char*> positions[] = {
        {PvtBase::Porosity, "2.2"},
        {PvtBase::RockCompressibility, "2.4"},
        {PvtBase::WaterSaturation, "2.6"},
        {PvtBase::GasSaturation, "2.7"},
        {PvtBase::InitialPressure, "2.8"},
        {PvtBase::Temperature, "2.9"},
        {PvtBase::OilFvf, "4.1"},
        {PvtBase::OilViscosity, "4.2"},
        {PvtBase::SolutionGor, "4.4"},
        {PvtBase::SaturationPressure, "4.8"},
        {PvtBase::WaterFvf, "5.1"},
        {PvtBase::WaterViscosity, "5.2"},
        {PvtBase::GasGravity, "6.1"},
        {PvtBase::PseudoCriticalP, "6.2"},
        {PvtBase::PseudoCriticalT, "6.3"},
        {PvtBase::GasFvf, "6.4"},
        {PvtBase::GasViscosity, "6.5"},
        {PvtBase::GasZ, "6.7"},
        {PvtBase::CondensateGasRatio, "6.9"},
        {PvtBase::WaterGasSolubility, "5.34"},
        {PvtBase::OilGravity, "4.9"},
        {PvtBase::SeparatorT, "4.10"},
        {PvtBase::SeparatorP, "4.11"},
        {PvtBase::SeparatorGor, "4.12"},
        {PvtBase::SeparatorGasGravity, "4.13"},
        {PvtBase::SaturationGor, "4.14"},
        {PvtBase::WaterSalinity, "5.35"},
    };
    for (const auto& [position, code] : positions) {
        EXPECT_EQ(IndexOfBaseParamCode(code), position) << code;
    }
}
