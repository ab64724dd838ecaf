// Bad arguments and iterations that run out of steps: IBessel returns NaN and
// tells the handler set with SetDurmontErrorHandler, on the calling thread; it
// never shows anything itself.

#include "tavix/specfun/IBessel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavix {
namespace {

struct TReport {
    ESpecfunError Kind;
    std::string Function;
    std::string Message;
};

struct TRecorder {
    std::mutex Lock;
    std::vector<TReport> Reports;

    static void Handle(void* context, ESpecfunError kind, const char* function,
                       const char* message) {
        auto* self = static_cast<TRecorder*>(context);
        std::lock_guard<std::mutex> guard(self->Lock);
        self->Reports.push_back({kind, function, message});
    }
};

class DurmontErrors : public ::testing::Test {
protected:
    void SetUp() override { SetDurmontErrorHandler(&TRecorder::Handle, &Recorder); }
    void TearDown() override { SetDurmontErrorHandler(nullptr, nullptr); }

    TRecorder Recorder;
    TIntrusivePtr<IBessel> B = NewDurmont();
};

TEST_F(DurmontErrors, NonPositiveArgumentIsADomainError) {
    for (double x : {0.0, -1.0, std::nan("")}) {
        double i = 1;
        double k = 1;
        B->BesselIKnu(i, k, x, 0.3);
        EXPECT_TRUE(std::isnan(i)) << x;
        EXPECT_TRUE(std::isnan(k)) << x;
    }
    ASSERT_EQ(Recorder.Reports.size(), 3u);
    EXPECT_EQ(Recorder.Reports[0].Kind, ESpecfunError::DomainError);
    EXPECT_EQ(Recorder.Reports[0].Function, "BesselIKnu");
    EXPECT_EQ(Recorder.Reports[0].Message, "参数不合适");
}

TEST_F(DurmontErrors, PoleOfK1IsReported) {
    // Combination 2 divides K1 by K0 at x; K1 has its pole at 0.
    EXPECT_TRUE(std::isnan(B->BesselIntegralCombination2(0, 1, 1, 1, 1)));
    ASSERT_EQ(Recorder.Reports.size(), 1u);
    EXPECT_EQ(Recorder.Reports[0].Kind, ESpecfunError::DomainError);
    EXPECT_EQ(Recorder.Reports[0].Message, "贝塞尔函数的变量不能为0");
}

// Below a few units of x the asymptotic series never reach 1e-9: their terms
// grow again first. NaN and a report instead of an endless loop.
TEST_F(DurmontErrors, AsymptoticSumsAtSmallArgumentsDoNotConverge) {
    EXPECT_TRUE(std::isnan(B->AsymptoticSum(0.3, 0.5)));
    EXPECT_TRUE(std::isnan(B->AsymptoticSumNoFactorial(0.3, 2)));
    EXPECT_TRUE(std::isnan(B->AsymptoticSum(0.3, 0)));
    ASSERT_EQ(Recorder.Reports.size(), 3u);
    EXPECT_EQ(Recorder.Reports[0].Kind, ESpecfunError::NoConvergence);
    EXPECT_EQ(Recorder.Reports[1].Function, "AsymptoticSumNoFactorial");
    EXPECT_EQ(Recorder.Reports[2].Kind, ESpecfunError::DomainError);
    // A large order holds the terms up at first; the sum still converges.
    EXPECT_NEAR(B->AsymptoticSum(6.5, 400), 1.0, 0.2);
    EXPECT_EQ(Recorder.Reports.size(), 3u);
}

TEST_F(DurmontErrors, OrdersAndArgumentsBeyondTheRange) {
    double i = 0;
    double k = 0;
    B->BesselIKnu(i, k, 1.0, 1e9);
    EXPECT_TRUE(std::isnan(i));
    ASSERT_EQ(Recorder.Reports.size(), 1u);
    EXPECT_EQ(Recorder.Reports[0].Kind, ESpecfunError::DomainError);
    // The recurrences overflow: NaN, reported.
    B->BesselIKnu(i, k, 1.0, 300);
    EXPECT_TRUE(std::isnan(i));
    EXPECT_TRUE(std::isnan(k));
    ASSERT_EQ(Recorder.Reports.size(), 2u);
    EXPECT_EQ(Recorder.Reports[1].Kind, ESpecfunError::NoConvergence);
    // Overflow of I and underflow of K at large x are values, not errors.
    B->BesselIKnu(i, k, 800, 0.3);
    EXPECT_EQ(i, std::numeric_limits<double>::infinity());
    EXPECT_EQ(k, 0.0);
    EXPECT_EQ(Recorder.Reports.size(), 2u);
}

TEST_F(DurmontErrors, WithoutHandlerNothingIsReported) {
    SetDurmontErrorHandler(nullptr, nullptr);
    double i = 0;
    double k = 0;
    B->BesselIKnu(i, k, 0.0, 1.0);
    EXPECT_TRUE(std::isnan(k));
    EXPECT_TRUE(Recorder.Reports.empty());
}

// Worker threads hit errors while the handler is switched between two
// recorders: every report reaches one of them, whole.
TEST_F(DurmontErrors, HandlerMayChangeWhileThreadsCompute) {
    TRecorder other;
    constexpr int kThreads = 4;
    constexpr int kCalls = 2000;
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            TIntrusivePtr<IBessel> own = NewDurmont();
            while (!go.load()) {
            }
            for (int n = 0; n < kCalls; ++n) {
                double i = 0;
                double k = 0;
                own->BesselIKnu(i, k, -1.0, 0.5);
            }
        });
    }
    go = true;
    for (int n = 0; n < 500; ++n) {
        SetDurmontErrorHandler(&TRecorder::Handle, n % 2 ? &other : &Recorder);
    }
    for (auto& w : workers) {
        w.join();
    }
    EXPECT_EQ(Recorder.Reports.size() + other.Reports.size(),
              static_cast<std::size_t>(kThreads * kCalls));
    for (const auto& r : other.Reports) {
        EXPECT_EQ(r.Message, "参数不合适");
    }
}

// A window that goes away takes its handler off and frees the context: the
// change must wait for a report already inside the old handler, or that report
// would go on using freed memory.
TEST_F(DurmontErrors, ChangingTheHandlerWaitsForRunningReports) {
    struct TSlowContext {
        std::atomic<bool> Entered{false};
        std::atomic<bool> Finished{false};
        static void Handle(void* context, ESpecfunError, const char*, const char*) {
            auto* self = static_cast<TSlowContext*>(context);
            self->Entered = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            self->Finished = true;
        }
    };
    TSlowContext slow;
    SetDurmontErrorHandler(&TSlowContext::Handle, &slow);
    std::thread worker([] {
        TIntrusivePtr<IBessel> own = NewDurmont();
        double i = 0;
        double k = 0;
        own->BesselIKnu(i, k, -1.0, 0.5);
    });
    while (!slow.Entered) {
        std::this_thread::yield();
    }
    SetDurmontErrorHandler(nullptr, nullptr);
    EXPECT_TRUE(slow.Finished);
    worker.join();

    // A handler that takes itself off does not wait for itself.
    struct TSelfRemoving {
        static void Handle(void* context, ESpecfunError, const char*, const char*) {
            SetDurmontErrorHandler(nullptr, nullptr);
            ++*static_cast<int*>(context);
        }
    };
    int calls = 0;
    SetDurmontErrorHandler(&TSelfRemoving::Handle, &calls);
    double i = 0;
    double k = 0;
    B->BesselIKnu(i, k, -1.0, 0.5);
    B->BesselIKnu(i, k, -1.0, 0.5);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace tavix
