#include "tavix/core/PythonRequests.h"
#include "TempDir.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace tavix {
namespace {

using test::TTempDir;

class PythonRequests : public ::testing::Test {
protected:
    TTempDir Dir;
    TFakePythonRunner Fake;
    std::filesystem::path Log = Dir / "data" / "log.txt";
};

// Every builder, sent through TdmModel, gives exactly this request text: the MID,
// the "par" members in order, UTF-8 as it is, integers as integers, non-finite
// numbers as null.
TEST_F(PythonRequests, RequestsMatchGoldenText) {
    TdmModel dm(Fake, Log);
    const TJson data = {{"t", {0.5, 1.0}},
                        {"p", {30.25, std::numeric_limits<double>::quiet_NaN()}},
                        {"Flow_Period_Selected", 2}};
    const TJson fit = {
        {"Fit_method", "SLSQP"}, {"Fit_maxiter", 200},
        {"Filtration", 15},      {"Fit_tol", 1e-06},
        {"Obj_ord", 2.0},        {"Fit_Lb", {std::numeric_limits<double>::infinity()}}};
    const TJson basic = {{"theta1", 0.5}, {"type", 1}, {"numxf", 3}};
    const std::string D = R"({"t":[0.5,1.0],"p":[30.25,null],"Flow_Period_Selected":2})";
    const std::string F =
        R"({"Fit_method":"SLSQP","Fit_maxiter":200,"Filtration":15,"Fit_tol":1e-06,"Obj_ord":2.0,"Fit_Lb":[null]})";
    const std::string B = R"({"theta1":0.5,"type":1,"numxf":3})";
    const std::string id = "V___C_R_fA_A_fLQQO____";
    const std::string model = R"({"WellTestModelID":")" + id + R"(","DataPar":)" + D +
                              R"(,"FitPar":)" + F + R"(,"BasicPar":)" + B + "}";

    struct Case {
        std::function<bool(std::string&)> Call;
        std::string Golden;
    } cases[] = {
        {[&](std::string& a) { return dm.CallWTMGetInformation("模型完成!", basic, a); },
         R"({"MID":"Brinnet.WTM.get_Information","par":{"WellTestModelID":"模型完成!","BasicPar":)" +
             B + "}}"},
        {[&](std::string& a) { return dm.CallWTMStartTypeCurveMatching(id, data, fit, basic, a); },
         R"({"MID":"Brinnet.WTM.start_TypeCurveMatching","par":)" + model + "}"},
        {[&](std::string& a) { return dm.CallZOZIStartTypeCurveMatching(id, data, fit, basic, a); },
         R"({"MID":"Brinnet.ZOZI.start_TypeCurveMatching","par":)" + model + "}"},
        {[&](std::string& a) { return dm.CallWTMStartWellTestDesign(id, data, fit, basic, a); },
         R"({"MID":"Brinnet.WTM.start_WellTestDesign","par":)" + model + "}"},
        {[&](std::string& a) { return dm.CallZOZIStartWellTestDesign(id, data, fit, basic, a); },
         R"({"MID":"Brinnet.ZOZI.start_WellTestDesign","par":)" + model + "}"},
        {[&](std::string& a) { return dm.CallWTMStartCoordinateTransformation(data, fit, a); },
         R"({"MID":"Brinnet.WTM.start_Coordinate_Transformation","par":{"DataPar":)" + D +
             R"(,"FitPar":)" + F + "}}"},
        {[&](std::string& a) { return dm.CallWTMStartDataThinning(data, fit, a); },
         R"({"MID":"Brinnet.WTM.start_Data_Thinning","par":{"DataPar":)" + D + R"(,"FitPar":)" + F +
             "}}"},
        {[&](std::string& a) { return dm.CallMFProcess("Frac_Pressure_G", basic, a); },
         R"({"MID":"MF_Process","par":{"MFModelID":"Frac_Pressure_G","BasicPar":)" + B + "}}"},
        {[&](std::string& a) { return dm.CallPVT("Gas_PVT.Z", basic, a); },
         R"({"MID":"PVT","par":{"IFModelID":"Gas_PVT.Z","BasicPar":)" + B + "}}"},
        {[&](std::string& a) { return dm.CallSingleDeconvo(basic, a); },
         R"({"MID":"DE","par":{"MFModelID":"single_deconvo","BasicPar":)" + B + "}}"},
        {[&](std::string& a) { return dm.CallMP("Profile_permeability", basic, a); },
         R"({"MID":"MP","par":{"ModelID":"Profile_permeability","BasicPar":)" + B + "}}"},
        {[&](std::string& a) { return dm.CallProductivityEvaluation(basic, a); },
         R"({"MID":"Productivity_Evaluation","par":)" + B + "}"},
        {[&](std::string&) {
             double xmin = 0, xmax = 0;
             int num = 0;
             return dm.CallGetTickLabel(4, 10, 3.0, 47.5, xmin, xmax, num);
         },
         R"({"MID":"GetTickLabel","par":{"xa":3.0,"xb":47.5,"minnum":4,"maxnum":10,"left":-1,"right":1,"flag":1,"iprint":0}})"},
    };
    Fake.SetDefaultReply({true, R"({"xmin":0.0,"xmax":50.0,"num":5})", ""});
    for (const Case& c : cases) {
        std::string answer;
        EXPECT_TRUE(c.Call(answer));
        EXPECT_EQ(Fake.LastRequestText(), c.Golden);
    }
    EXPECT_EQ(Fake.RequestCount(), std::size(cases));
}

// A failed request gives an empty answer and the program's message of its
// kind; the runner's or the module's own text is kept in the log only.
TEST_F(PythonRequests, FailuresGiveEmptyAnswerReasonAndLogLine) {
    TdmModel dm(Fake, Log);
    struct Case {
        TPythonReply Reply;
        TPythonFailure Kind;
        const char* Logged;
    } cases[] = {
        {{false, "", "Python 模块出错 (PVT): KeyError: 'P'"},
         TPythonFailure::Failed,
         "Python 请求 PVT 失败: Python 模块出错 (PVT): KeyError: 'P'"},
        {{true, "", ""}, TPythonFailure::Unreadable, "Python 模块的答复是空的"},
        {{true, "\n\n", ""}, TPythonFailure::Unreadable, "Python 模块的答复是空的"},
        {{true, "R=0.85", ""}, TPythonFailure::Unreadable, "不是有效的 JSON"},
    };
    for (const Case& c : cases) {
        Fake.SetDefaultReply(c.Reply);
        std::string answer = "stale";
        std::string error;
        EXPECT_FALSE(dm.CallPVT("Gas_PVT.Z", TJson::object(), answer, &error));
        EXPECT_TRUE(answer.empty());
        EXPECT_EQ(error, PythonFailureText(c.Kind)) << c.Logged;
        EXPECT_NE(ReadFileBytes(Log).find(c.Logged), std::string::npos) << c.Logged;
    }

    // An array answer is a JSON value and is accepted as it stands.
    Fake.SetAnswer("PVT", "[0.5, 0.25]");
    std::string answer;
    EXPECT_TRUE(dm.CallPVT("Rock_PVT.RP_OilWater", TJson::object(), answer));
    EXPECT_EQ(answer, "[0.5, 0.25]");

    // A productivity object that is not an object cannot be sent.
    std::string error;
    EXPECT_FALSE(dm.CallProductivityEvaluation(TJson::array(), answer, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PythonRequests, InvalidUtf8TextIsRefusedNotSent) {
    TdmModel dm(Fake, Log);
    std::string answer;
    std::string error;
    EXPECT_FALSE(dm.CallWTMGetInformation("\xff\xfe", TJson::object(), answer, &error));
    EXPECT_EQ(error, PythonFailureText(TPythonFailure::Failed));
    EXPECT_NE(ReadFileBytes(Log).find("UTF-8"), std::string::npos);
    EXPECT_EQ(Fake.RequestCount(), 0u);
}

TEST_F(PythonRequests, TickLabelReplies) {
    TdmModel dm(Fake, Log);
    struct Case {
        const char* Answer;
        bool Ok;
        double XMin, XMax;
        int Num;
    } cases[] = {
        {R"({"xmin":0.0,"xmax":50.0,"step":10.0,"num":5,"minf":1.5})", true, 0.0, 50.0, 5},
        {R"({"xmin":-2.0,"xmax":8.0,"num":5.0})", true, -2.0, 8.0, 5},
        // No scale computed: the data range with five divisions.
        {R"({"xmin":0.0,"xmax":0.0,"step":0.0,"num":0,"minf":0.0})", true, 3.0, 47.0, 5},
        // Answers without the numbers fail and leave the outputs alone.
        {R"({"xmin":null,"xmax":50.0,"num":5})", false, -9, -9, -9},
        {R"({"xmin":0.0,"xmax":50.0})", false, -9, -9, -9},
        {R"({"xmin":0.0,"xmax":50.0,"num":-3})", false, -9, -9, -9},
        {R"([0.0, 50.0, 5])", false, -9, -9, -9},
        {"", false, -9, -9, -9},
    };
    for (const Case& c : cases) {
        Fake.SetAnswer("GetTickLabel", c.Answer);
        double xmin = -9, xmax = -9;
        int num = -9;
        EXPECT_EQ(dm.CallGetTickLabel(4, 10, 3.0, 47.0, xmin, xmax, num), c.Ok) << c.Answer;
        EXPECT_EQ(xmin, c.XMin) << c.Answer;
        EXPECT_EQ(xmax, c.XMax) << c.Answer;
        EXPECT_EQ(num, c.Num) << c.Answer;
    }
}

TEST_F(PythonRequests, TdmModelLoadsAndUnloadsOnce) {
    {
        TdmModel dm(Fake, Log);
        EXPECT_TRUE(dm.PythonLoaded());
        EXPECT_EQ(TdmModel::Instance(), &dm);
        EXPECT_EQ(Fake.LoadCount(), 1);
        EXPECT_EQ(Fake.UnloadCount(), 0);
    }
    EXPECT_EQ(TdmModel::Instance(), nullptr);
    EXPECT_EQ(Fake.UnloadCount(), 1);

    // A failed load is logged; the program goes on, and requests fail with the runner's reason.
    TFakePythonRunner broken;
    broken.SetLoadResult(false, "libpython missing");
    TdmModel dm(broken, Log);
    EXPECT_FALSE(dm.PythonLoaded());
    EXPECT_EQ(dm.LoadError(), "libpython missing");
    EXPECT_NE(ReadFileBytes(Log).find("libpython missing"), std::string::npos);
}

// The program's bridge stays the instance while it lives: a second program
// bridge and a window's own stand-in, made and destroyed meanwhile, neither
// take its place nor clear it, and requests through the instance still run.
TEST_F(PythonRequests, OneBridgeStaysTheInstanceWhileItLives) {
    Fake.SetAnswer("GetTickLabel", R"({"xmin":0.0,"xmax":10.0,"num":5})");
    TdmModel program(Fake, Log);
    for (const TdmModel::TScope scope : {TdmModel::TScope::Program, TdmModel::TScope::Local}) {
        TFakePythonRunner other;
        {
            TdmModel later(other, Log, TdmModel::TStart::Now, scope);
            EXPECT_EQ(TdmModel::Instance(), &program);
        }
        ASSERT_EQ(TdmModel::Instance(), &program);
        double xmin = 0, xmax = 0;
        int num = 0;
        EXPECT_TRUE(TdmModel::Instance()->CallGetTickLabel(4, 8, 0.3, 9.7, xmin, xmax, num));
        EXPECT_EQ(xmax, 10.0);
    }
    EXPECT_EQ(Fake.LoadCount(), 1);
}

TEST_F(PythonRequests, AWindowsStandInIsNeverTheInstance) {
    ASSERT_EQ(TdmModel::Instance(), nullptr);
    {
        TdmModel standIn(Fake, Log, TdmModel::TStart::Now, TdmModel::TScope::Local);
        EXPECT_EQ(TdmModel::Instance(), nullptr);
    }
    // The program's bridge made after it is the instance.
    TdmModel program(Fake, Log);
    EXPECT_EQ(TdmModel::Instance(), &program);
}

// A runner whose load waits until the test lets it go, recording the threads
// its load, unload and requests run on.
class TSlowLoadRunner : public TFakePythonRunner {
public:
    void PrepareLoad() override { PreparedOn = std::this_thread::get_id(); }
    bool LoadPython(std::string& error) override {
        LoadedOn = std::this_thread::get_id();
        std::unique_lock lock(M);
        Go.wait(lock, [this] { return Released; });
        return TFakePythonRunner::LoadPython(error);
    }
    void UnLoadPython() override {
        UnloadedOn = std::this_thread::get_id();
        TFakePythonRunner::UnLoadPython();
    }
    void Release() {
        {
            std::lock_guard lock(M);
            Released = true;
        }
        Go.notify_all();
    }
    std::thread::id PreparedOn, LoadedOn, UnloadedOn;

private:
    std::mutex M;
    std::condition_variable Go;
    bool Released = false;
};

// Started in the background, the constructor returns while the load is still
// running; a request made meanwhile waits for it and then runs; the load and
// the unload happen on one thread that is not the caller's, the environment is
// prepared on the caller's; a failed background load is reported as a failed
// load is (the log, PythonLoaded, LoadError) and a request then fails at once.
TEST_F(PythonRequests, TdmModelLoadsInTheBackground) {
    TSlowLoadRunner slow;
    slow.SetAnswer("GetTickLabel", R"({"xmin":0.0,"xmax":10.0,"num":5})");
    std::atomic<bool> answered{false};
    {
        TdmModel dm(slow, Log, TdmModel::TStart::Background);
        EXPECT_EQ(slow.PreparedOn, std::this_thread::get_id());
        std::thread request([&] {
            double xmin = 0, xmax = 0;
            int num = 0;
            EXPECT_TRUE(dm.CallGetTickLabel(4, 8, 0.3, 9.7, xmin, xmax, num));
            EXPECT_EQ(xmax, 10.0);
            answered = true;
        });
        // Checked once the request has reached the load's wait, however slow
        // the machine.
        EXPECT_TRUE(dm.WaitForWaiter(std::chrono::seconds(60)));
        EXPECT_FALSE(answered) << "the request waits for the load";
        EXPECT_EQ(slow.LoadCount(), 0);
        slow.Release();
        request.join();
        EXPECT_TRUE(answered);
        EXPECT_TRUE(dm.PythonLoaded());
        EXPECT_EQ(slow.LoadCount(), 1);
        EXPECT_FALSE(dm.WaitForWaiter(std::chrono::milliseconds(0))) << "the load has ended";
    }
    EXPECT_EQ(slow.UnloadCount(), 1);
    EXPECT_EQ(slow.LoadedOn, slow.UnloadedOn);
    EXPECT_NE(slow.LoadedOn, std::this_thread::get_id());

    TSlowLoadRunner broken;
    broken.SetLoadResult(false, "libpython missing in the background");
    broken.Release();
    TdmModel dm(broken, Log, TdmModel::TStart::Background);
    std::string answer, why;
    EXPECT_FALSE(dm.Send(GetTickLabelRequest(4, 8, 0.3, 9.7), answer, &why));
    EXPECT_FALSE(dm.PythonLoaded());
    EXPECT_EQ(dm.LoadError(), "libpython missing in the background");
    EXPECT_NE(ReadFileBytes(Log).find("libpython missing in the background"), std::string::npos);
}

} // namespace
} // namespace tavix
