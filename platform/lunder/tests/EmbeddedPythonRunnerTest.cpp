// The embedded runner with small test modules (tests/data/modules and
// tests/data/outside). One interpreter serves the whole process, so the suite
// shares one runner; the last suite ends it.

#include "EmbeddedRunnerTestSupport.h"

#include "tavix/core/PythonRequests.h"

#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tavix {
namespace {

namespace fs = std::filesystem;

using namespace lundertest;

// The suite ends the interpreter in its last test.
TSuiteRunner& Suite() {
    static TSuiteRunner suite({.FolderPrefix = "tavix-lunder",
                               .ModuleRoots = {fs::path(TAVIX_TEST_DATA_DIR) / "modules",
                                               fs::path(TAVIX_TEST_DATA_DIR) / "outside"},
                               .FailWhenTaken = true,
                               .EndAfterLastTest = false});
    return suite;
}

const TPythonRunnerConfig& TestConfig() {
    return Suite().Config();
}

// The one runner of the process, loaded on first use.
TEmbeddedPythonRunner& Runner() {
    return Suite().Runner();
}

TPythonReply Send(const TJson& request) {
    return Runner().RunPython(request.dump());
}

TJson AnswerOf(const TPythonReply& reply) {
    EXPECT_TRUE(reply.Ran) << reply.Error;
    return TJson::parse(reply.Answer, nullptr, false);
}

TEST(EmbeddedPythonRunner, NonAsciiTextRoundTripsAndRepliesArePlainJson) {
    TJson basic = {{"theta1", 0.5}, {"type", 1}, {"numxf", 3}, {"well", "井-1 完成!"}};
    TPythonReply reply = Send(WTMGetInformationRequest("完成!", basic));
    // The answer holds the characters themselves, not escape sequences.
    EXPECT_NE(reply.Answer.find("完成!"), std::string::npos) << reply.Answer;
    const TJson answer = AnswerOf(reply);
    ASSERT_TRUE(answer.is_object()) << reply.Answer;
    EXPECT_EQ(answer["ModelName"], "完成!");
    EXPECT_EQ(answer["BasicPar"]["well"], "井-1 完成!");
    EXPECT_TRUE(answer["BasicPar"]["numxf"].is_number_integer());
    // NumPy arrays and scalars come back as plain numbers; NaN and infinity as null.
    EXPECT_EQ(answer["VarLb"], TJson::parse("[0.001, 0.0, null]"));
    EXPECT_EQ(answer["Varx0"], TJson::parse("[1.0, null, 2.5]"));
    EXPECT_TRUE(answer["count"].is_number_integer());
    EXPECT_EQ(JsonMessageCode(answer), 0);
    EXPECT_TRUE(IsJsonText(reply.Answer));
}

TEST(EmbeddedPythonRunner, IntegersArriveAsIntegers) {
    TJson fit = {{"Fit_maxiter", 200}, {"Filtration", 15}, {"Fit_tol", 1e-6}, {"Obj_ord", 2.0}};
    const TJson answer = AnswerOf(Send(WTMStartTypeCurveMatchingRequest(
        "V___C_R_fA_A_fLQQO____", TJson::object(), fit, TJson::object())));
    EXPECT_EQ(answer["types"]["Fit_maxiter"], "int");
    EXPECT_EQ(answer["types"]["Filtration"], "int");
    EXPECT_EQ(answer["types"]["Fit_tol"], "float");
    EXPECT_EQ(answer["types"]["Obj_ord"], "float");
}

TEST(EmbeddedPythonRunner, PythonExceptionFailsWithTracebackInLog) {
    const TPythonReply reply = Send(WTMStartTypeCurveMatchingRequest(
        "模型-7", TJson::object(), TJson::object(), {{"raise", true}}));
    EXPECT_FALSE(reply.Ran);
    EXPECT_TRUE(reply.Answer.empty());
    EXPECT_NE(reply.Error.find("ValueError: the fit went wrong: 模型-7"), std::string::npos)
        << reply.Error;
    const std::string log = ReadAll(TestConfig().LogFileName);
    EXPECT_NE(log.find("Brinnet.WTM.start_TypeCurveMatching"), std::string::npos) << log;
    EXPECT_NE(log.find("Traceback (most recent call last)"), std::string::npos) << log;
    EXPECT_NE(log.find("Brinnet.py"), std::string::npos) << log;
    EXPECT_NE(log.find("the fit went wrong: 模型-7"), std::string::npos) << log;
}

TEST(EmbeddedPythonRunner, WhatAModulePrintsGoesToTheLog) {
    const TPythonReply reply = Send(WTMStartTypeCurveMatchingRequest(
        "V___C_R_fA_A_fLQQO____", TJson::object(), TJson::object(), {{"print", "井 7"}}));
    EXPECT_TRUE(reply.Ran) << reply.Error;
    const std::string log = ReadAll(TestConfig().LogFileName);
    EXPECT_NE(log.find("python: [0.05, 2.0, '井 7']"), std::string::npos) << log;
}

TEST(EmbeddedPythonRunner, NoReplyIsFailure) {
    // A function that returns nothing, and a property key the module does not know.
    EXPECT_FALSE(Send(WTMStartWellTestDesignRequest("x", {}, {}, {})).Ran);
    EXPECT_FALSE(Send(PVTRequest("Gas_PVT.Unknown", {{"P", 10.0}})).Ran);
    // A module that asks to end the process only ends its request.
    const TPythonReply exited = Send(PVTRequest("exit", TJson::object()));
    EXPECT_FALSE(exited.Ran);
    EXPECT_NE(exited.Error.find("SystemExit"), std::string::npos) << exited.Error;
    // A known key: the bare result goes under "R".
    EXPECT_EQ(AnswerOf(Send(PVTRequest("Gas_PVT.Z", {{"P", 10.0}}))), TJson::parse(R"({"R":0.5})"));
}

TEST(EmbeddedPythonRunner, UnknownMidIsRefusedWithoutImport) {
    const fs::path marker = TestConfig().StopFileName.parent_path() / "evil-was-imported";
    const std::string refused[] = {
        R"({"MID":"Evil","par":{}})",
        R"({"MID":"brinnet.wtm.get_Information","par":{"WellTestModelID":"a","BasicPar":{}}})",
        R"({"MID":"Brinnet.WTM.__init__","par":{}})",
        R"({"MID":"os.system","par":{"command":"true"}})",
        R"({"MID":"","par":{}})",
    };
    for (const std::string& request : refused) {
        const TPythonReply reply = Runner().RunPython(request);
        EXPECT_FALSE(reply.Ran) << request;
        EXPECT_NE(reply.Error.find("未知的 Python 请求"), std::string::npos) << reply.Error;
    }
    EXPECT_FALSE(fs::exists(marker));

    // Malformed envelopes and missing members are refused too, naming what is wrong.
    struct Case {
        std::string Request, Expect;
    } cases[] = {
        {"", "不是 JSON 对象"},
        {"[1,2]", "不是 JSON 对象"},
        {R"({"par":{}})", "\"MID\""},
        {R"({"MID":"PVT","par":[]})", "\"par\""},
        {R"({"MID":"PVT","par":{"IFModelID":"Gas_PVT.Z"}})", "\"BasicPar\""},
    };
    for (const Case& c : cases) {
        const TPythonReply reply = Runner().RunPython(c.Request);
        EXPECT_FALSE(reply.Ran) << c.Request;
        EXPECT_NE(reply.Error.find(c.Expect), std::string::npos) << reply.Error;
    }
}

TEST(EmbeddedPythonRunner, TwoThreadsRunRequestsAtOnce) {
    // The test module lets each request through only when the other one is inside
    // the interpreter too, so both must run at the same time.
    TPythonReply replies[2];
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = std::thread([i, &replies] {
            replies[i] = Send(WTMStartDataThinningRequest({{"who", i}}, {{"Filtration", 15}}));
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (int i = 0; i < 2; ++i) {
        const TJson answer = AnswerOf(replies[i]);
        EXPECT_EQ(answer["who"], i);
        EXPECT_EQ(answer["met"], true);
    }
}

TEST(EmbeddedPythonRunner, SearchPathAndStopMarkerComeFromTheConfiguration) {
    const TPythonRunnerConfig& config = TestConfig();
    const TJson answer = AnswerOf(Send(WTMStartCoordinateTransformationRequest({}, {})));
    const TJson& path = answer["sys_path"];
    ASSERT_TRUE(path.is_array());
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path[0], config.ModuleRoots[0].string());
    EXPECT_EQ(path[1], config.ModuleRoots[1].string());
    bool distPackages = false;
    for (const TJson& entry : path) {
        const std::string p = entry.get<std::string>();
        EXPECT_TRUE(fs::path(p).is_absolute()) << p;
        EXPECT_NE(fs::path(p), fs::current_path()) << p;
        distPackages = distPackages || p == "/usr/lib/python3/dist-packages";
    }
    EXPECT_TRUE(distPackages) << path.dump();
    EXPECT_EQ(answer["stop_file"], config.StopFileName.string());
    EXPECT_EQ(answer["log_file"], config.LogFileName.string());
    // BLAS's thread count is set (1 where the user's environment gave none)
    // before NumPy loads it.
    const char* threads = std::getenv("OPENBLAS_NUM_THREADS");
    ASSERT_NE(threads, nullptr);
    EXPECT_EQ(answer["blas_threads"], threads);

    // The marker is seen by the Python side as long as it exists.
    EXPECT_EQ(answer["stopped"], true);
    CreateStopMarker(config.StopFileName);
    EXPECT_EQ(AnswerOf(Send(WTMStartCoordinateTransformationRequest({}, {})))["stopped"], false);
    DeleteStopMarker(config.StopFileName);
    EXPECT_FALSE(fs::exists(config.StopFileName));
    struct stat st {};
    ASSERT_EQ(::stat(config.StopFileName.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(EmbeddedPythonRunner, TdmModelSendsThroughTheRunner) {
    TBorrowedRunner borrowed(Runner());
    TdmModel dm(borrowed, TestConfig().LogFileName);
    EXPECT_TRUE(dm.PythonLoaded());

    double xmin = -1, xmax = -1;
    int num = -1;
    ASSERT_TRUE(dm.CallGetTickLabel(4, 8, 3.0, 47.0, xmin, xmax, num));
    EXPECT_EQ(xmin, 0.0);
    EXPECT_EQ(xmax, 50.0);
    EXPECT_EQ(num, 5);
    // "num" 0: the data range with five divisions.
    ASSERT_TRUE(dm.CallGetTickLabel(4, 8, 7.0, 7.0, xmin, xmax, num));
    EXPECT_EQ(xmin, 7.0);
    EXPECT_EQ(xmax, 7.0);
    EXPECT_EQ(num, 5);

    // A module of the second root.
    std::string answer;
    ASSERT_TRUE(dm.CallMFProcess("Frac_Pressure_G", {{"t", {1.0, 2.0, 3.0}}}, answer));
    EXPECT_EQ(TJson::parse(answer)["n"], 3);

    // A failing request: False, empty answer, the program's message given and
    // the runner's reason logged.
    std::string error;
    EXPECT_FALSE(dm.CallWTMStartWellTestDesign("x", {}, {}, {}, answer, &error));
    EXPECT_TRUE(answer.empty());
    EXPECT_EQ(error, PythonFailureText(TPythonFailure::Failed));
    EXPECT_NE(ReadFileBytes(dm.LogFileName()).find("gave no reply"), std::string::npos);
}

TEST(EmbeddedPythonRunner, SecondInterpreterIsRefused) {
    Runner();
    TPythonRunnerConfig config = TestConfig();
    TEmbeddedPythonRunner second(config);
    std::string error;
    EXPECT_FALSE(second.LoadPython(error));
    EXPECT_FALSE(error.empty());
    const TPythonReply reply = second.RunPython(PVTRequest("Gas_PVT.Z", {{"P", 1.0}}).dump());
    EXPECT_FALSE(reply.Ran);
    EXPECT_NE(reply.Error.find("没有加载"), std::string::npos) << reply.Error;
}

TEST(PythonMethodTable, BuildersAndTableAgree) {
    // Every request the program builds has an entry; names are unique.
    const std::string_view built[] = {
        PythonMID::WTMGetInformation,
        PythonMID::WTMStartTypeCurveMatching,
        PythonMID::ZOZIStartTypeCurveMatching,
        PythonMID::WTMStartWellTestDesign,
        PythonMID::ZOZIStartWellTestDesign,
        PythonMID::WTMStartCoordinateTransformation,
        PythonMID::WTMStartDataThinning,
        PythonMID::MFProcess,
        PythonMID::GetTickLabel,
        PythonMID::PVT,
        PythonMID::SingleDeconvo,
        PythonMID::MP,
        PythonMID::ProductivityEvaluation,
        PythonMID::GastrelNumericalPwD,
    };
    for (std::string_view mid : built) {
        EXPECT_NE(FindPythonMethod(mid), nullptr) << mid;
    }
    std::set<std::string_view> seen;
    for (const TPythonMethod& m : PythonMethodTable()) {
        EXPECT_TRUE(seen.insert(m.MID).second) << m.MID;
        EXPECT_TRUE(m.WholePar == m.Keys.empty()) << m.MID;
    }
    EXPECT_EQ(FindPythonMethod("pvt"), nullptr);
    const TPythonMethod* zozi = FindPythonMethod(PythonMID::ZOZIStartTypeCurveMatching);
    ASSERT_NE(zozi, nullptr);
    EXPECT_EQ(zozi->Module, "Hollyn");
}

TEST(PythonMethodTable, DefaultConfigurationUsesTheProgramFolders) {
    TFolders folders{"/opt/tavix/share/tavix", "/home/u/.config/tavix",
                     "/home/u/.local/share/tavix", "/run/user/1000/tavix"};
    const TPythonRunnerConfig config = DefaultPythonRunnerConfig(folders);
    ASSERT_EQ(config.ModuleRoots.size(), 2u);
    EXPECT_EQ(config.ModuleRoots[0], fs::path("/opt/tavix/share/tavix/Python/SolLibs"));
    EXPECT_EQ(config.ModuleRoots[1], fs::path("/opt/tavix/share/tavix/Python/outside"));
    EXPECT_EQ(config.StopFileName, fs::path("/run/user/1000/tavix/stop.txt"));
    EXPECT_EQ(config.LogFileName, fs::path("/home/u/.local/share/tavix/log.txt"));
}

// Runs last: ends the interpreter; later requests fail and it cannot come back.
TEST(EmbeddedPythonRunnerEnd, UnloadEndsTheInterpreterForGood) {
    TEmbeddedPythonRunner& runner = Runner();
    runner.UnLoadPython();
    EXPECT_FALSE(runner.IsLoaded());
    EXPECT_FALSE(runner.RunPython(PVTRequest("Gas_PVT.Z", {{"P", 1.0}}).dump()).Ran);
    std::string error;
    EXPECT_FALSE(runner.LoadPython(error));
}

// The program reserves the interpreter's environment names before it starts
// any thread; preparing the interpreter later, beside the window system's
// threads, then only replaces their texts and never moves the array another
// thread's getenv may be reading.
TEST(EmbeddedPythonRunner, PreparingAfterTheReservationLeavesTheEnvironmentInPlace) {
    for (const char* name :
         {"OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "TAVIX_STOP_FILE", "TAVIX_LOG_FILE"}) {
        ::unsetenv(name);
    }
    ReservePythonEnvironment();
    char** const before = environ;
    const std::string firstEntry = environ[0];
    TPythonRunnerConfig config = TestConfig();
    TEmbeddedPythonRunner runner(config);
    runner.PrepareLoad();
    EXPECT_EQ(environ, before);
    EXPECT_EQ(firstEntry, environ[0]);
    EXPECT_STREQ(std::getenv("OPENBLAS_NUM_THREADS"), "1");
    EXPECT_EQ(std::string(std::getenv("TAVIX_STOP_FILE")), config.StopFileName.string());
    EXPECT_EQ(std::string(std::getenv("TAVIX_LOG_FILE")), config.LogFileName.string());
}

} // namespace
} // namespace tavix
