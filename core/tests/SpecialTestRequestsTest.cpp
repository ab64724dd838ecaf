#include "tavix/core/SpecialTestRequests.h"
#include "TempDir.h"
#include "tavix/core/Errors.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

using test::TTempDir;

class SpecialTestRequests : public ::testing::Test {
protected:
    TTempDir Dir;
    TFakePythonRunner Fake;
    TdmModel Dm{Fake, Dir / "log.txt"};

    // Pumping started at 10 h; the fall-off points at 10.5, 11 and 12 h.
    std::vector<double> Times{0.0, 10.5, 11.0, 12.0};
    std::vector<double> Pressures{0.0, 40.0, 38.5, 37.25};
    TMicroInjectionPoints Points{Times, Pressures, 3, 10.0};

    TJson LastPar() const { return Fake.LastRequest()["par"]; }
};

TEST_F(SpecialTestRequests, MicroInjectionParameterObjects) {
    EXPECT_EQ(FracPressureGParams(Points, 30.0, 0.5).dump(),
              R"({"t":[30.0,60.0,120.0],"p":[40.0,38.5,37.25],"tp":30.0,"alpha":0.5})");

    TFracPressureGResult g;
    g.G = {0.1, 0.2};
    g.newG = {0.15};
    g.newp_G = {39.0};
    g.neg_GdpdG = {1.0, 2.0, 3.0};
    g.GdpdG = {9.0}; // not sent
    g.pstar = 36.5;
    EXPECT_EQ(FracPressureGGcParams(Points, g, 0.75, 30.0).dump(),
              R"({"t":[30.0,60.0,120.0],"p":[40.0,38.5,37.25],"G":[0.1,0.2],"newG":[0.15],)"
              R"("newp_G":[39.0],"neg_GdpdG":[1.0,2.0,3.0],"Gc":0.75,"tp":30.0,"pstar":36.5})");

    // After closure: the points strictly later than tc, from position 0.
    EXPECT_EQ(FracPressureACAParams(Points, 60.0).dump(), R"({"t":[120.0],"p":[37.25],"tc":60.0})");
    EXPECT_EQ(FracPressureACAParams(Points, 59.0).dump(),
              R"({"t":[60.0,120.0],"p":[38.5,37.25],"tc":59.0})");
    EXPECT_EQ(FracPressureACAParams(Points, 500.0).dump(), R"({"t":[],"p":[],"tc":500.0})");

    // A count that does not fit the arrays is refused.
    TMicroInjectionPoints bad = Points;
    bad.Count = 4;
    EXPECT_THROW(FracPressureGParams(bad, 30.0, 0.5), ETavixError);
}

TEST_F(SpecialTestRequests, GFunctionRequestAndReply) {
    Fake.SetAnswer("MF_Process", R"({"G":[0.0,0.5],"newG":[0.25],"newp_G":[39.5],"GdpdG":[1.0],
        "neg_GdpdG":[null],"De_GdpdG_G":[2.0],"newst":[1.0],"newp_st":[39.0],"stdpdst":[0.5],
        "neg_stdpdst":[0.25],"Gc":0.8,"pstar":null,"message":"完成!","messagecode":[0]})");
    TFracPressureGResult r;
    ASSERT_TRUE(RunFracPressureG(Dm, Points, 30.0, 0.5, r));
    EXPECT_EQ(Fake.LastRequest()["MID"], "MF_Process");
    EXPECT_EQ(Fake.LastRequest()["par"]["MFModelID"], "Frac_Pressure_G");
    EXPECT_EQ(Fake.LastRequest()["par"]["BasicPar"]["t"], TJson::parse("[30.0,60.0,120.0]"));
    EXPECT_EQ(r.G, (std::vector<double>{0.0, 0.5}));
    EXPECT_EQ(r.newp_G, std::vector<double>{39.5});
    ASSERT_EQ(r.neg_GdpdG.size(), 1u);
    EXPECT_TRUE(std::isnan(r.neg_GdpdG[0])); // null: no value
    EXPECT_TRUE(r.De_stdpdst_st.empty());    // missing key: empty
    EXPECT_EQ(r.Gc, 0.8);
    EXPECT_TRUE(std::isnan(r.pstar));

    // Failures leave the result as it was; the caller gets the program's
    // message, the module's own words stay in the log.
    const struct {
        const char* Answer;
        TPythonFailure Kind;
        const char* Logged;
    } failures[] = {
        {"", TPythonFailure::Unreadable, "答复是空的"},
        {"[1]", TPythonFailure::Unreadable, "不是 JSON 对象"},
        {R"({"message":"no closure found: G dp/dG does not leave its tangent line",)"
         R"("messagecode":[3]})",
         TPythonFailure::NoResult, "Python 模块报告错误 3: no closure found: G dp/dG"},
    };
    for (const auto& f : failures) {
        Fake.SetAnswer("MF_Process", f.Answer);
        std::string error;
        EXPECT_FALSE(RunFracPressureG(Dm, Points, 30.0, 0.5, r, &error));
        EXPECT_EQ(error, PythonFailureText(f.Kind)) << f.Logged;
        EXPECT_NE(ReadFileBytes(Dir / "log.txt").find(f.Logged), std::string::npos) << f.Logged;
        EXPECT_EQ(r.G, (std::vector<double>{0.0, 0.5}));
    }
}

TEST_F(SpecialTestRequests, ClosureAndAfterClosureReplies) {
    TFracPressureGResult g;
    g.pstar = 36.0;
    Fake.SetAnswer("MF_Process", R"({"tc":45.5,"pz":1.0,"pC":37.0,"pISP":41.0})");
    TFracPressureGGcResult c;
    ASSERT_TRUE(RunFracPressureGGc(Dm, Points, g, 0.75, 30.0, c));
    EXPECT_EQ(LastPar()["MFModelID"], "Frac_Pressure_G_Gc");
    EXPECT_EQ(c.tc, 45.5);
    EXPECT_EQ(c.pC, 37.0);
    EXPECT_EQ(c.pISP, 41.0);

    Fake.SetAnswer("MF_Process", R"({"Lt":[0.1,0.2],"Rt":[1.0,2.0],"p":[37.0,36.9]})");
    TFracPressureACAResult a;
    ASSERT_TRUE(RunFracPressureACALtRt(Dm, Points, 1000.0, a));
    EXPECT_EQ(LastPar()["MFModelID"], "Frac_Pressure_ACA_Lt_Rt");
    EXPECT_EQ(LastPar()["BasicPar"].dump(), R"({"t":[],"p":[],"tc":1000.0})");
    EXPECT_EQ(a.Lt, (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(a.p, (std::vector<double>{37.0, 36.9}));
}

TEST_F(SpecialTestRequests, ClosureFromTimeAndFractureRequests) {
    TFracPressureGResult g;
    g.G = {0.1, 0.2, 0.4};
    g.newG = {0.1, 0.2, 0.4};
    g.newp_G = {40.0, 38.5, 37.25};
    g.neg_GdpdG = {1.5, 3.0, 6.0};
    g.pstar = 15.0;
    Fake.SetAnswer("MF_Process", R"({"Gc":0.3,"tc":90.0,"pz":2.5,"pC":38.0,"pISP":40.5,)"
                                 R"("message":"done","messagecode":[0]})");
    TFracPressureGTcResult c;
    ASSERT_TRUE(RunFracPressureGTc(Dm, Points, g, 90.0, 30.0, c));
    EXPECT_EQ(LastPar().dump(),
              R"({"MFModelID":"Frac_Pressure_G_Tc","BasicPar":{"t":[30.0,60.0,120.0],)"
              R"("p":[40.0,38.5,37.25],"G":[0.1,0.2,0.4],"newG":[0.1,0.2,0.4],)"
              R"("newp_G":[40.0,38.5,37.25],"neg_GdpdG":[1.5,3.0,6.0],"tc":90.0,"tp":30.0,)"
              R"("pstar":15.0}})");
    EXPECT_EQ(c.Gc, 0.3);
    EXPECT_EQ(c.tc, 90.0);
    EXPECT_EQ(c.pz, 2.5);
    EXPECT_EQ(c.pC, 38.0);
    EXPECT_EQ(c.pISP, 40.5);

    TFracPressureACAInputs in;
    in.tc = 90.0, in.Gc = 0.3, in.pstar = 15.0, in.V = 1.0, in.tp = 30.0, in.h = 10.0;
    in.hf = 20.0, in.n = 0.6, in.v = 0.25, in.E = 25000.0, in.a = 0.35, in.ka = 1.5;
    in.Ct = 0.002, in.fai = 0.12, in.miu = 0.8, in.alpha = 0.75, in.fmodel = "KGD";
    in.Lt_m = 1.25, in.Rt_m = 2.5;
    Fake.SetAnswer(
        "MF_Process",
        R"({"Lf":31.5,"wf":0.002,"Lk":0.4,"Rk":null,"message":"done","messagecode":[0]})");
    TFracPressureACAFracture f;
    ASSERT_TRUE(RunFracPressureACA(Dm, in, f));
    EXPECT_EQ(LastPar()["MFModelID"], "Frac_Pressure_ACA");
    EXPECT_EQ(LastPar()["BasicPar"].dump(),
              R"({"tc":90.0,"Gc":0.3,"pstar":15.0,"V":1.0,"tp":30.0,"h":10.0,"hf":20.0,"n":0.6,)"
              R"("v":0.25,"E":25000.0,"a":0.35,"ka":1.5,"Ct":0.002,"fai":0.12,"miu":0.8,)"
              R"("alpha":0.75,"fmodel":"KGD","Lt_m":1.25,"Rt_m":2.5})");
    EXPECT_EQ(f.Lf, 31.5);
    EXPECT_EQ(f.wf, 0.002);
    EXPECT_EQ(f.Lk, 0.4);
    EXPECT_TRUE(std::isnan(f.Rk)); // null: no value

    // No answer, an error reply, or no object: false and the results as they were.
    for (const char* answer : {"", R"({"message":"no closure found","messagecode":[3]})", "7"}) {
        Fake.SetAnswer("MF_Process", answer);
        std::string error;
        EXPECT_FALSE(RunFracPressureGTc(Dm, Points, g, 90.0, 30.0, c, &error)) << answer;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(c.Gc, 0.3);
        EXPECT_EQ(c.tc, 90.0);
        EXPECT_FALSE(RunFracPressureACA(Dm, in, f, &error)) << answer;
        EXPECT_EQ(f.Lf, 31.5);
    }
}

TEST_F(SpecialTestRequests, DataThinningRequestAndReply) {
    // Three periods from 100 h: boundaries 100, 110, 130, 160 h with their rates.
    TTestDataRecord periods{4, {0.0, 100.0, 110.0, 130.0, 160.0}, {0.0, 0.0, 50.0, 0.0, 20.0}};
    TTestDataRecord pressures{3, {0.0, 101.0, 112.0, 131.0}, {0.0, 30.0, 28.0, 29.5}};
    Fake.SetAnswer(
        "Brinnet.WTM.start_Data_Thinning",
        R"({"t":[[1.0,5.0],[],[31.0]],"p":[[30.0,29.0],[],[29.5]],"dt":[],"dp":[],"dpdt":[]})");
    TTestDataRecord result;
    ASSERT_TRUE(RunDataThinning(Dm, pressures, periods, 15, result));
    EXPECT_EQ(LastPar().dump(),
              R"({"DataPar":{"t":[1.0,12.0,31.0],"p":[30.0,28.0,29.5],)"
              R"("Flow_Period_Time":[10.0,30.0,60.0],"Flow_Period_Rate":[50.0,0.0,20.0]},)"
              R"("FitPar":{"Filtration":15}})");
    EXPECT_EQ(result.Count, 3);
    EXPECT_EQ(result.Time, (std::vector<double>{0.0, 101.0, 105.0, 131.0}));
    EXPECT_EQ(result.Value, (std::vector<double>{0.0, 30.0, 29.0, 29.5}));

    // A point without value is left out; malformed replies and no reply give an empty result.
    Fake.SetAnswer("Brinnet.WTM.start_Data_Thinning", R"({"t":[[1.0,null]],"p":[[30.0,29.0]]})");
    ASSERT_TRUE(RunDataThinning(Dm, pressures, periods, 15, result));
    EXPECT_EQ(result.Count, 1);
    const char* bad[] = {
        R"({"t":[[1.0,2.0]],"p":[[30.0]]})",
        R"({"t":[[1.0]],"p":[[30.0]],"extra":1, "t2":0})"
        "x",
        R"({"t":[[1.0]]})",
        R"({"message":"基础参数或拟合参数解析错误!","messagecode":[1]})",
    };
    for (const char* answer : bad) {
        Fake.SetAnswer("Brinnet.WTM.start_Data_Thinning", answer);
        std::string error;
        EXPECT_FALSE(RunDataThinning(Dm, pressures, periods, 15, result, &error)) << answer;
        EXPECT_EQ(result.Count, 0);
        EXPECT_EQ(result.Time.size(), 1u);
        EXPECT_FALSE(error.empty());
    }
    // No period boundary at all: refused before sending.
    const std::size_t sent = Fake.RequestCount();
    EXPECT_FALSE(RunDataThinning(Dm, pressures, TTestDataRecord{}, 15, result));
    EXPECT_EQ(Fake.RequestCount(), sent);
}

} // namespace
} // namespace tavix
