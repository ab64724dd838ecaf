// Descriptors: which DefineParams forms ask the Python side for bounds and start
// values, where the reply lands, what a failing or oversized reply leaves and
// how often it is reported, and that a descriptor without a kernel gives no
// value.

#include "MemberTestSupport.h"

#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace tavix;
using namespace tavix::families;

namespace {

constexpr std::string_view Codes = "17.25,17.2,17.1";

struct TBridge {
    explicit TBridge(const std::filesystem::path& log) : Model(Runner, log) {}
    TFakePythonRunner Runner;
    TdmModel Model;
};

TEST(Descriptors, TheDefineParamsFormSaysWhetherTheBoundsAreAsked) {
    test::TRepositoryData data;
    const struct {
        TDefineParamsForm Form;
        std::string_view Id;
        std::size_t Requests;
        int FitCodes; // before "17.20"
    } cases[] = {
        {TDefineParamsForm::CodesThenRequest, "V___C_R_fA_A_fLQQOQ___", 1, 3},
        {TDefineParamsForm::CodesOnly, "V___C_R_fA_A_fLQQOQ___", 0, 3},
        {TDefineParamsForm::RequestThenCodes, "V___C_R_fA_A_fLQQOQ___", 0, 3},
        {TDefineParamsForm::RequestOnly, "V___C_R_fA_A_fLQQOQ___", 0, 0},
        // A computing member asks nothing, whatever its form.
        {TDefineParamsForm::CodesThenRequest, "", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Form));
        TBridge bridge(data.Temp / "log.txt");
        bridge.Runner.SetAnswer(std::string(PythonMID::WTMGetInformation),
                                // the module's units: the permeability in mD
                                R"({"VarLb": [2, -3], "VarUb": [9000, 30], "Varx0": [300, 1]})");
        const TMemberSpec spec{.ClassName = "TTestMember", .DefineParams = c.Form};
        const TModelTableEntry entry = test::TestEntry("AAAAFAKAAA", c.Id, Codes);
        auto model = test::MakeMember(spec, entry, {.Python = &bridge.Model});
        auto plain = test::MakeMember(spec, entry);
        EXPECT_EQ(bridge.Runner.RequestCount(), c.Requests);
        ASSERT_EQ(model->Params.Count(), c.FitCodes + 1);
        // "17.20" is last and keeps the symbol file's bounds and value.
        const TParam& pi = model->Params[c.FitCodes];
        EXPECT_EQ(pi.Code, "17.20");
        EXPECT_EQ(pi.MinValue, plain->Params[c.FitCodes].MinValue);
        EXPECT_EQ(pi.MaxValue, plain->Params[c.FitCodes].MaxValue);
        EXPECT_EQ(pi.Value, plain->Params[c.FitCodes].Value);
        if (c.Requests == 0) {
            continue;
        }
        const TJson request = bridge.Runner.LastRequest();
        EXPECT_EQ(request["par"]["WellTestModelID"], c.Id);
        EXPECT_EQ(request["par"]["BasicPar"]["theta1"], 90);
        // The reply lands by position; the third code keeps the symbol file's.
        EXPECT_EQ(model->Params[0].MinValue, 0.002);
        EXPECT_EQ(model->Params[0].MaxValue, 9.0);
        EXPECT_EQ(model->Params[0].Value, 0.3);
        EXPECT_EQ(model->Params[1].MinValue, -3.0);
        EXPECT_EQ(model->Params[1].Value, 1.0);
        EXPECT_EQ(model->Params[2].MinValue, plain->Params[2].MinValue);
        EXPECT_EQ(model->Params[2].MaxValue, plain->Params[2].MaxValue);
    }
}

// A request that fails, an answer that is no JSON object and the Python side's
// failure reply keep the symbol file's bounds; an array longer than the list
// gives its first entries. Each is reported once per identifier, however many
// models of it are made.
TEST(Descriptors, AFailingOrOversizedReplyIsReportedOncePerIdentifier) {
    test::TRepositoryData data;
    const struct {
        const char* Answer; // nullptr: the request fails
        bool Kept;
        const char* Report;
    } cases[] = {
        {nullptr, true, "gave no parameter bounds"},
        {"oops, no JSON", true, "gave no parameter bounds"},
        {"[1, 2]", true, "gave no parameter bounds"},
        {R"({"message": "模型函数调用错误!请检查基础参数BasicPar!", "messagecode": [45]})", true,
         "gave no parameter bounds"},
        {R"({"VarLb": [500, -4, 0.001, 3, 4], "VarUb": [5000], "Varx0": [1000]})", false,
         "more parameter bounds"},
    };
    SetCurrentLanguageName("english");
    const std::string id = "V___C_R_fA_A_fLQQOQ___";
    const double lower[] = {0.5, -4.0, 0.001};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer == nullptr ? "failed request" : c.Answer);
        ResetBoundsReports();
        data.Notifier.Clear();
        TBridge bridge(data.Temp / "log.txt");
        const std::string mid(PythonMID::WTMGetInformation);
        if (c.Answer == nullptr) {
            bridge.Runner.SetFailure(mid, "Traceback: no module");
        } else {
            bridge.Runner.SetAnswer(mid, c.Answer);
        }
        // Two models of one identifier.
        const TMemberSpec spec{.ClassName = "TTestMember"};
        const TModelTableEntry entry = test::TestEntry("AAAAFAKAAA", id, Codes);
        auto plain = test::MakeMember(spec, entry);
        for (int copy = 0; copy < 2; ++copy) {
            auto model = test::MakeMember(spec, entry, {.Python = &bridge.Model});
            for (int i = 0; i < plain->Params.Count(); ++i) {
                const TParam& p = model->Params[i];
                const TParam& q = plain->Params[i];
                const bool first = i == 0 && !c.Kept;
                const bool listed = i < 3 && !c.Kept;
                EXPECT_EQ(p.MinValue, listed ? lower[i] : q.MinValue) << p.Code;
                EXPECT_EQ(p.MaxValue, first ? 5.0 : q.MaxValue) << p.Code;
                EXPECT_EQ(p.Value, first ? 1.0 : q.Value) << p.Code;
            }
        }
        EXPECT_EQ(bridge.Runner.RequestCount(), 2u);
        const auto texts = data.Notifier.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.Report), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find(id), std::string::npos) << texts[0];
    }
    SetCurrentLanguageName("");
}

// Until its family gives it a kernel, a descriptor computes no curve: no value
// with its status, never 0, and no Laplace-space value for the Python road.
TEST(Descriptors, ADescriptorWithoutAKernelGivesNoValueAndItsStatus) {
    test::TRepositoryData data;
    const TMemberSpec spec{.ClassName = "TTestMember"};
    auto model =
        test::MakeMember(spec, test::TestEntry("AAAAFAKAAA", "V___N_R_fA_A_fLQQOQ___", Codes));
    EXPECT_FALSE(model->HasKernel());
    for (double t : {1e-3, 1.0, 1e6}) {
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(t))) << t;
        EXPECT_EQ(model->Status, PythonSideOnlyStatus);
    }
    EXPECT_TRUE(std::isnan(model->PythonRoadLaplace(1.0)));
    EXPECT_EQ(model->Status, PythonSideOnlyStatus);
    // What its rows give: the identifier, the standard curve family and time grid.
    EXPECT_EQ(model->PythonModelId, "V___N_R_fA_A_fLQQOQ___");
    EXPECT_EQ(model->CurveFamilyCount, 20);
    EXPECT_EQ(model->CurveFamily[5], 1000.0);
    EXPECT_EQ(model->TimeGridCount, 100);
    EXPECT_NEAR(model->TimeGrid[11], 0.01, 1e-15);
}

} // namespace

// A descriptor that reads the document snapshot sends the entries it reads in
// BasicPar under the snapshot's names, and nothing else of it.
TEST(Descriptors, TheBoundsRequestCarriesTheSnapshotEntriesTheRowReads) {
    test::TRepositoryData data;
    TBridge bridge(data.Temp / "log.txt");
    bridge.Runner.SetAnswer(std::string(PythonMID::WTMGetInformation), R"({"VarLb": [0.002]})");
    TModelContext context;
    context.SetBaseValue("41.8", 3);
    context.SetBaseValue("1.1", 25);
    context.On_WellInfo = {{"W2", "100", "0", "20", "5"}};
    context.LayerInfo_Oil = {{"1", "not read", "", "", ""}};
    const TMemberSpec spec{.ClassName = "TTestMember",
                           .Context = {.Entries = ceWells | ceFractureCount}};
    const TModelTableEntry entry = test::TestEntry("AAAAFAKAAA", "V___C_R_fA_A_fLQQOQ___", Codes);
    auto model = test::MakeMember(spec, entry, {.Python = &bridge.Model, .Context = context});
    const TJson basic = bridge.Runner.LastRequest()["par"]["BasicPar"];
    EXPECT_EQ(basic["On_WellInfo"], TJson::parse(R"([{"WellName": "W2", "X_Pos": "100",
        "Y_Pos": "0", "Q_Pos": "20", "Tp_Pos": "5"}])"));
    EXPECT_EQ(basic["BaseParams"], TJson::parse(R"({"41.8": 3.0})"));
    EXPECT_FALSE(basic.contains("LayerInfo_Oil"));
    EXPECT_EQ(basic["numxf"], 3.0);
    // The snapshot reads back from BasicPar as the model's own entries.
    EXPECT_EQ(
        ModelContextFromJson(basic["On_WellInfo"].dump().insert(0, R"({"On_WellInfo": )") + "}")
            .On_WellInfo,
        model->Context.On_WellInfo);
}
