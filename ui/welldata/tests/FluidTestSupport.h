#pragma once
// What the tests of the fluid property form share: a private TAVIX_HOME on the
// build's program data, forms of every fluid kind with typical values, and a
// fake runner whose answers are fixed per property (with more than 4 decimals,
// so that rounding shows) and which fails or counts on demand.

#include "GuiTestSupport.h"
#include "TempDir.h"
#include "tavix/core/Folders.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/welldata/FluidCalculation.h"
#include "tavix/welldata/FluidPropertyModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tavix::test {

// Every test of the executable runs in a fresh TAVIX_HOME without share/: the
// program data are the build's.
class TFluidHomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Home_ = std::make_unique<TTempDir>();
        Env_ = std::make_unique<TScopedEnv>("TAVIX_HOME", Home_->Path().string());
        ResetFolders();
    }
    void TearDown() override {
        Env_.reset();
        Home_.reset();
        ResetFolders();
    }

private:
    std::unique_ptr<TTempDir> Home_;
    std::unique_ptr<TScopedEnv> Env_;
};

[[maybe_unused]] inline ::testing::Environment* const gFluidHome =
    ::testing::AddGlobalTestEnvironment(new TFluidHomeEnvironment);

using F = TFluidField;
using B = TCalcBox;

// A form of the kind with typical values; every box checked (all calculated)
// or none.
inline TFluidFormState TypicalForm(int kind, bool allCalculated = true) {
    TFluidFormState s;
    s.FluidKind = kind;
    const std::pair<F, double> values[] = {
        {F::h, 10},     {F::Phi, 0.2},   {F::Ct, 0.001},   {F::Cf, 0.0005},  {F::So, 0.6},
        {F::Sw, 0.2},   {F::Sg, 0.2},    {F::pF, 30},      {F::Tf, 80},      {F::Bo, 1.2},
        {F::MuO, 1.5},  {F::Co, 0.0012}, {F::Rso, 60},     {F::Pb, 20},      {F::Ro, 0.85},
        {F::Bw, 1.02},  {F::MuW, 0.5},   {F::Cw, 0.00045}, {F::Fw, 0.1},     {F::Rsw, 2},
        {F::Ws, 20000}, {F::Rg, 0.7},    {F::Pc, 4.6},     {F::Tc, -60},     {F::Bg, 0.004},
        {F::MuG, 0.02}, {F::Cg, 0.03},   {F::Zg, 0.9},     {F::CGR, 0.0002}, {F::Pd, 0},
    };
    for (const auto& [f, v] : values) {
        s[f] = v;
    }
    s.Separator = DefaultSeparator;
    s.Checked.fill(allCalculated);
    return s;
}

// A composition of methane with a little of the heavier components.
inline TGasCompositionInput TypicalComposition() {
    TGasCompositionInput c;
    c.yi = {0.01, 0.02, 0.0, 0.9, 0.04, 0.02, 0.005, 0.005, 0, 0, 0, 0};
    c.Mi = {28.013, 44.01,  34.081, 16.043, 30.069, 44.096,
            58.122, 58.122, 72.149, 72.149, 86.175, 100.202};
    c.yN2 = 0.01;
    c.yCO2 = 0.02;
    return c;
}

// The fixed answer of each property request ("R"); the pseudo-critical
// temperature comes back in kelvin.
inline const std::map<std::string, double>& FakeAnswers() {
    static const std::map<std::string, double> answers = {
        {"Oil_PVT.Mo", 200.123456},      {"Oil_PVT.Bo", 1.23456},
        {"Oil_PVT.Co", 0.00123456},      {"Oil_PVT.miuo", 1.23456789},
        {"Oil_PVT.Rso", 51.234567},      {"Oil_PVT.Pb", 15.6789012},
        {"Gas_PVT.rg", 0.712345678},     {"Gas_PVT.Ppc", 4.61234567},
        {"Gas_PVT.Tpc", 210.123456},     {"Gas_PVT.Z", 0.912345678},
        {"Gas_PVT.dZdP", -0.00812345},   {"Gas_PVT.Bg", 0.00412345678},
        {"Gas_PVT.miug", 0.0212345},     {"Gas_PVT.Cg", 0.0312345678},
        {"Gas_PVT.CGR", 0.000212345},    {"Gas_PVT.dBgdP", -0.000123456},
        {"Gas_PVT.dRvdP", 1.23456e-6},   {"Water_PVT.Bw", 1.0234567},
        {"Water_PVT.dBwdP", -4.5678e-4}, {"Water_PVT.Cw", 4.56789e-4},
        {"Water_PVT.miuw", 0.456789},    {"Water_PVT.Rsw", 2.345678},
        {"Water_PVT.dRswdP", 0.0123456}, {"Rock_PVT.V", 0.00123456},
        {"Rock_PVT.dVdP", 0.0001234},    {"Ct", 0.00123456789},
        {"Miut.Oil", 1.51234567},        {"Miut.Water", 0.51234567},
        {"Miut.Gas", 0.0251234567},
    };
    return answers;
}

// The fake runner answering FakeAnswers(); a property listed in Fail fails.
struct TFakePvt {
    TFakePvt() {
        Runner.SetHandler([this](const TJson& request) -> std::optional<TPythonReply> {
            const std::string id = request["par"]["IFModelID"].get<std::string>();
            if (id == Fail) {
                return TPythonReply{false, {}, "the module raised an error"};
            }
            auto it = FakeAnswers().find(id);
            if (it == FakeAnswers().end()) {
                return TPythonReply{false, {}, "no fake answer for " + id};
            }
            return TPythonReply{true, TJson{{"R", it->second}}.dump(), {}};
        });
    }
    // The requests sent, as {"IFModelID", "BasicPar"} objects in order.
    TJson Sent() const {
        TJson list = TJson::array();
        for (const std::string& text : Runner.Requests()) {
            const TJson r = TJson::parse(text);
            list.push_back(
                {{"IFModelID", r["par"]["IFModelID"]}, {"BasicPar", r["par"]["BasicPar"]}});
        }
        return list;
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const TJson& r : Sent()) {
            ids.push_back(r["IFModelID"].get<std::string>());
        }
        return ids;
    }

    TFakePythonRunner Runner;
    std::string Fail;
    TTempDir LogFolder;
    TdmModel Dm{Runner, LogFolder / "log.txt"};
};

// A host that stops after a number of requests and records the composition dialog.
struct TTestHost : IFluidCalcHost {
    explicit TTestHost(const TFakePythonRunner* runner = nullptr, size_t stopAfter = SIZE_MAX)
        : Runner(runner), StopAfter(stopAfter) {}
    bool StopRequested() override { return Runner && Runner->RequestCount() >= StopAfter; }
    std::optional<TGasCompositionInput> EditComposition() override {
        ++CompositionDialogs;
        return Composition;
    }
    const TFakePythonRunner* Runner;
    size_t StopAfter;
    int CompositionDialogs = 0;
    std::optional<TGasCompositionInput> Composition;
};

// The message keys of an outcome.
inline std::vector<std::string> Keys(const std::vector<TFormMessage>& messages) {
    std::vector<std::string> keys;
    for (const TFormMessage& m : messages) {
        keys.push_back(m.Key);
    }
    return keys;
}

} // namespace tavix::test
