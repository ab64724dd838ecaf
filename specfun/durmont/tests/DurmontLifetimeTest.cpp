// Both libraries loaded through their exports: IBessel objects are freed
// exactly once, two objects are independent, and the eight operations IBessel
// shares with ISpecialFunctions give the same values in both libraries.

#include "tavix/specfun/IBessel.h"
#include "tavix/specfun/ISpecialFunctions.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tavix {
namespace {

TEST(DurmontLifetime, LastReleaseFreesTheObject) {
    const std::int32_t before = DurmontLiveObjects();
    IBessel* raw = nullptr;
    GetDurmont(&raw);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(DurmontLiveObjects(), before + 1);
    EXPECT_EQ(raw->AddRef(), 2u);
    EXPECT_EQ(raw->Release(), 1u);
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(DurmontLiveObjects(), before);
    GetDurmont(nullptr);
    EXPECT_EQ(DurmontLiveObjects(), before);
}

TEST(DurmontLifetime, TwoObjectsAreIndependent) {
    const std::int32_t before = DurmontLiveObjects();
    IBessel* first = nullptr;
    IBessel* second = nullptr;
    GetDurmont(&first);
    GetDurmont(&second);
    EXPECT_NE(first, second);
    EXPECT_EQ(DurmontLiveObjects(), before + 2);
    first->Release();
    EXPECT_EQ(DurmontLiveObjects(), before + 1);
    double i = 0;
    double k = 0;
    second->BesselIKnu(i, k, 1.0, 0.5);
    EXPECT_NEAR(k, 0.46106850444789, 1e-9);
    // GetDurmont on a variable that holds an object releases that object.
    GetDurmont(&second);
    EXPECT_EQ(DurmontLiveObjects(), before + 1);
    second->Release();
    EXPECT_EQ(DurmontLiveObjects(), before);
}

TEST(DurmontLifetime, ReferencesFromManyThreads) {
    const std::int32_t before = DurmontLiveObjects();
    TIntrusivePtr<IBessel> shared = NewDurmont();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&shared] {
            for (int n = 0; n < 5000; ++n) {
                TIntrusivePtr<IBessel> copy = shared;
                double i = 0;
                double k = 0;
                copy->BesselIKnu(i, k, 1.5, 0.25);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(DurmontLiveObjects(), before + 1);
    shared.Reset();
    EXPECT_EQ(DurmontLiveObjects(), before);
}

TEST(DurmontLifetime, InterfaceIdentifiers) {
    constexpr TGuid expected{
        0x1FA1D1AB, 0xA92B, 0x49DD, {0x89, 0xC6, 0x2A, 0x19, 0x03, 0x6E, 0x8A, 0x91}};
    static_assert(IBessel::IID == expected);
    static_assert(!(ISpecialFunctions::IID == IBessel::IID));
}

TEST(DurmontSharedOperations, SameValuesAsFennick) {
    TIntrusivePtr<IBessel> b = NewDurmont();
    TIntrusivePtr<ISpecialFunctions> f = NewFennick();
    for (double x : {0.3, 2.0, 7.5, 10.0, 14.0, 15.5, 50.0, 299.0, 301.0, 650.0}) {
        EXPECT_EQ(b->IntegralK0(x), f->IntegralK0(x)) << x;
        EXPECT_EQ(b->IntegralK0Tail(x), f->IntegralK0Tail(x)) << x;
        EXPECT_EQ(b->IntegralI0(x), f->IntegralI0(x)) << x;
        EXPECT_EQ(b->IntegralI0Tail(x), f->IntegralI0Tail(x)) << x;
        for (std::int32_t kind : {0, 1}) {
            EXPECT_EQ(b->AsymptoticSeries(kind, 1, x), f->AsymptoticSeries(kind, 1, x)) << x;
        }
        const double y = x > 15 ? 0.8 * x : 0.5 * x;
        EXPECT_EQ(b->BesselIntegralCombination1(x, y, 1e-3, 2, 3),
                  f->BesselIntegralCombination1(x, y, 1e-3, 2, 3))
            << x;
        EXPECT_EQ(b->BesselIntegralCombination2(x, y, 1e-3, 2, 3),
                  f->BesselIntegralCombination2(x, y, 1e-3, 2, 3))
            << x;
    }
    for (std::int32_t n : {-1, 0, 5, 12, 13}) {
        EXPECT_EQ(b->Factorial(n), f->Factorial(n)) << n;
    }
}

} // namespace
} // namespace tavix
