// The micro-injection requests answered end to end: the core's builders and
// readers, the embedded interpreter and the repository's fracture-pressure
// module behind "MF_Process", once per MFModelID on a synthetic fall-off with
// a known closure, and a request the module cannot answer.
//
// The suite has its own runner (see EmbeddedRunnerTestSupport.h); when the
// process has another suite's interpreter its tests are skipped.

#include "EmbeddedRunnerTestSupport.h"

#include "tavix/core/PythonBridge.h"
#include "tavix/core/SpecialTestRequests.h"

#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tavix {
namespace {

using namespace lundertest;

TSuiteRunner& MicroInjection() {
    static TSuiteRunner suite({.FolderPrefix = "tavix-microinjection",
                               .ModuleRoots = RepositoryModuleRoots(true),
                               .MakeLogFolder = true});
    return suite;
}

constexpr double kTp = 10.0;      // pumping time, min
constexpr double kPisip = 42.0;   // MPa
constexpr double kPstar = 1.6;    // MPa
constexpr double kClosureD = 1.5; // shut-in time at closure / tp

// Nolte's G for a fracture area growing linearly in time (alpha = 1).
double G1(double d) {
    return 4.0 / std::numbers::pi *
           (4.0 / 3.0 * (std::pow(1 + d, 1.5) - std::pow(d, 1.5)) - 4.0 / 3.0);
}

// Shut-in points from the start of pumping (h): linear in G until closure, then
// the late-time decline of an injection line source, joined at closure.
struct TFalloff {
    std::vector<double> Times{0.0}, Pressures{0.0};
    TMicroInjectionPoints Points() const {
        return {Times, Pressures, static_cast<int>(Times.size()) - 1, 0.0};
    }
};

TFalloff Falloff() {
    const double tc = kTp * (1 + kClosureD);
    const double pc = kPisip - kPstar * G1(kClosureD);
    const auto radial = [](double t) { return 0.5 * std::log(t / (t - kTp)); };
    TFalloff f;
    for (int i = 0; i < 120; ++i) {
        const double d = 0.02 * std::pow(1500.0, i / 119.0);
        const double t = kTp * (1 + d);
        f.Times.push_back(t / 60.0);
        f.Pressures.push_back(d <= kClosureD ? kPisip - kPstar * G1(d)
                                             : pc - 2.0 * (radial(tc) - radial(t)));
    }
    return f;
}

TEST(MicroInjectionEndToEnd, EachRequestIsAnswered) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, MicroInjection());
    TBorrowedRunner borrowed(*runner);
    TdmModel dm(borrowed, MicroInjection().Config().LogFileName);
    ASSERT_TRUE(dm.PythonLoaded());
    const TFalloff falloff = Falloff();
    const TMicroInjectionPoints points = falloff.Points();
    const double Gc = G1(kClosureD), tc = kTp * (1 + kClosureD);

    std::string error;
    TFracPressureGResult g;
    ASSERT_TRUE(RunFracPressureG(dm, points, kTp, 1.0, g, &error)) << error;
    EXPECT_EQ(g.G.size(), 120u);
    EXPECT_EQ(g.newG.size(), g.neg_GdpdG.size());
    EXPECT_EQ(g.newst.size(), g.De_stdpdst_st.size());
    EXPECT_NEAR(g.pstar, kPstar, 1e-3 * kPstar);
    EXPECT_NEAR(g.Gc, Gc, 0.03 * Gc);

    TFracPressureGGcResult c;
    ASSERT_TRUE(RunFracPressureGGc(dm, points, g, Gc, kTp, c, &error)) << error;
    EXPECT_NEAR(c.tc, tc, 0.01 * tc);
    EXPECT_NEAR(c.pISP, kPisip, 1e-6 * kPisip);
    EXPECT_NEAR(c.pz, kPisip - c.pC, 1e-9);

    // The closure from its time comes back at the same moment.
    TFracPressureGTcResult back;
    ASSERT_TRUE(RunFracPressureGTc(dm, points, g, c.tc, kTp, back, &error)) << error;
    EXPECT_NEAR(back.Gc, Gc, 1e-6 * Gc);
    EXPECT_EQ(back.tc, c.tc);

    TFracPressureACAResult a;
    ASSERT_TRUE(RunFracPressureACALtRt(dm, points, c.tc, a, &error)) << error;
    ASSERT_FALSE(a.p.empty());
    EXPECT_EQ(a.Lt.size(), a.p.size());
    EXPECT_EQ(a.Rt.size(), a.p.size());
    // Nolte's time functions: F_L = 2/pi asin(sqrt(tc/t)), at the last point.
    const double tLast = falloff.Times.back() * 60.0;
    EXPECT_NEAR(a.Lt.back(), 2 / std::numbers::pi * std::asin(std::sqrt(c.tc / tLast)), 1e-12);

    // PKN: Lf = V E' / (4 p* g_c hf^2), g_c = pi/4 Gc + g0.
    TFracPressureACAInputs in;
    in.tc = c.tc, in.Gc = Gc, in.pstar = g.pstar, in.V = 2.0, in.tp = kTp, in.h = 10.0;
    in.hf = 20.0, in.n = 0.6, in.v = 0.25, in.E = 25000.0, in.a = 0.35, in.ka = 1.5;
    in.Ct = 0.002, in.fai = 0.12, in.miu = 0.8, in.alpha = 1.0, in.fmodel = "PKN";
    in.Lt_m = 1.0, in.Rt_m = 0.5;
    TFracPressureACAFracture f;
    ASSERT_TRUE(RunFracPressureACA(dm, in, f, &error)) << error;
    const double gc = std::numbers::pi / 4 * Gc + 4.0 / 3.0;
    const double Ep = in.E / (1 - in.v * in.v);
    EXPECT_NEAR(f.Lf, in.V * Ep / (4 * g.pstar * gc * in.hf * in.hf), 1e-9 * f.Lf);
    EXPECT_GT(f.wf, 0.0);
    EXPECT_GT(f.Lk, 0.0);
    EXPECT_GT(f.Rk, 0.0);
}

TEST(MicroInjectionEndToEnd, ARequestItCannotAnswerKeepsTheResults) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, MicroInjection());
    TBorrowedRunner borrowed(*runner);
    TdmModel dm(borrowed, MicroInjection().Config().LogFileName);
    const TFalloff falloff = Falloff();
    TFracPressureGResult g;
    g.pstar = 1.6;
    TFracPressureGTcResult c;
    c.Gc = 0.5;
    std::string error;
    // No G values sent back: the module cannot place the closure.
    // The program's message is told; the module's own words are in the log.
    EXPECT_FALSE(RunFracPressureGTc(dm, falloff.Points(), g, 25.0, kTp, c, &error));
    EXPECT_EQ(error, PythonFailureText(TPythonFailure::NoResult));
    EXPECT_NE(ReadFileBytes(dm.LogFileName()).find("one length"), std::string::npos);
    EXPECT_EQ(c.Gc, 0.5);

    TFracPressureACAInputs in;
    in.fmodel = "Ellipse";
    TFracPressureACAFracture f;
    f.Lf = 7.0;
    EXPECT_FALSE(RunFracPressureACA(dm, in, f, &error));
    EXPECT_EQ(error, PythonFailureText(TPythonFailure::NoResult));
    EXPECT_NE(ReadFileBytes(dm.LogFileName()).find("fmodel"), std::string::npos);
    EXPECT_EQ(f.Lf, 7.0);
}

} // namespace
} // namespace tavix
