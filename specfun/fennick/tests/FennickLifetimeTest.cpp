// The reference count of the objects GetFennick hands out: each object is
// freed exactly once, when its last reference goes, also when references are
// taken and dropped on several threads at once.

#include "tavix/specfun/ISpecialFunctions.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tavix {
namespace {

TEST(FennickLifetime, LastReleaseFreesTheObject) {
    const std::int32_t before = FennickLiveObjects();
    ISpecialFunctions* raw = nullptr;
    GetFennick(&raw);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(FennickLiveObjects(), before + 1);
    EXPECT_EQ(raw->AddRef(), 2u);
    EXPECT_EQ(raw->Release(), 1u);
    EXPECT_EQ(FennickLiveObjects(), before + 1);
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(FennickLiveObjects(), before);
}

TEST(FennickLifetime, GetFennickReplacesTheHeldObject) {
    const std::int32_t before = FennickLiveObjects();
    ISpecialFunctions* raw = nullptr;
    GetFennick(&raw);
    ISpecialFunctions* first = raw;
    GetFennick(&raw); // releases the first object
    EXPECT_NE(raw, first);
    EXPECT_EQ(FennickLiveObjects(), before + 1);
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(FennickLiveObjects(), before);
    GetFennick(nullptr); // ignored
    EXPECT_EQ(FennickLiveObjects(), before);
}

TEST(FennickLifetime, HoldersShareAndRelease) {
    const std::int32_t before = FennickLiveObjects();
    {
        TIntrusivePtr<ISpecialFunctions> a = NewFennick();
        TIntrusivePtr<ISpecialFunctions> b = a;
        TIntrusivePtr<ISpecialFunctions> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a.Get(), c.Get());
        a.Reset();
        EXPECT_EQ(FennickLiveObjects(), before + 1);
        EXPECT_DOUBLE_EQ(c->BesselI0(0), 1.0);
        GetFennick(c.Put()); // the old object goes, a new one takes its place
        EXPECT_EQ(FennickLiveObjects(), before + 1);
    }
    EXPECT_EQ(FennickLiveObjects(), before);
}

TEST(FennickLifetime, ReferencesFromManyThreads) {
    const std::int32_t before = FennickLiveObjects();
    TIntrusivePtr<ISpecialFunctions> shared = NewFennick();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                TIntrusivePtr<ISpecialFunctions> copy = shared;
                (void)copy->BesselK0(1.5);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(FennickLiveObjects(), before + 1);
    EXPECT_EQ(shared.Get()->AddRef(), 2u);
    EXPECT_EQ(shared.Get()->Release(), 1u);
    shared.Reset();
    EXPECT_EQ(FennickLiveObjects(), before);
}

} // namespace
} // namespace tavix
