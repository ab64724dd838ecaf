// The extremum window's logic on the demonstration interference test (50 m3/d
// for 24 h, then shut in; observation well 200 m away, diffusivity 250,
// k = 0.05 um2): the extremum after the shut-in gives them back, in either click
// order; a refusal stores nothing; the saved state is checked.

#include "tavix/interference/ExtremumWindow.h"

#include "DemoFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

struct TDemo : test::TDemoFixture {
    TDemo() : TDemoFixture(TDemoTest::Interference) {}
};

// The sample at time t, and the sample of the lowest pressure after the shut-in.
int SampleAt(const TTestDataRecord& p, double t) {
    for (int i = 1; i <= p.Count; ++i) {
        if (std::abs(p.Time[i] - t) < 1e-9) {
            return i;
        }
    }
    return 0;
}
int Extremum(const TTestDataRecord& p) {
    int best = 0;
    for (int i = 1; i <= p.Count; ++i) {
        if (p.Time[i] > 24 && (best == 0 || p.Value[i] < p.Value[best])) {
            best = i;
        }
    }
    return best;
}

TEST(ExtremumWindow, TheExtremumGivesTheDiffusivityBackInEitherOrder) {
    for (bool extremumFirst : {false, true}) {
        SCOPED_TRACE(extremumFirst);
        TDemo demo;
        TExtremumPresenter p(demo.Session);
        ASSERT_TRUE(p.Load());
        const int start = SampleAt(p.Pressures(), 10.0), end = Extremum(p.Pressures());
        EXPECT_FALSE(p.Click(extremumFirst ? end : start));
        ASSERT_TRUE(p.Click(extremumFirst ? start : end)) << p.MessageKey();
        const auto& r = p.State.Params;
        // Samples every 0.1 h place the extremum within 0.05 h.
        EXPECT_NEAR(r[0], 250, 5);
        EXPECT_NEAR(r[1], 0.05, 0.001); // k = eta mu phi Ct
        EXPECT_EQ(r[2], 0);             // t1
        EXPECT_EQ(r[3], 24);            // t2
        EXPECT_EQ(r[4], 10);            // ts
        EXPECT_EQ(r[6], 50);
        EXPECT_EQ(r[7], 50);
        EXPECT_EQ(p.State.StartPE, 10);
        EXPECT_TRUE(demo.Session.IsModified());
        const auto saved = ExtremumStateFromJson(demo.Saved().TITEAJson);
        ASSERT_TRUE(saved);
        EXPECT_EQ(*saved, p.State);
        // A third click does nothing.
        EXPECT_FALSE(p.Click(start));
        EXPECT_EQ(p.ClickState(), 2);
    }
}

// A fresh window starts the spacing at the document's observation distance, and
// at 200 m with a notice only when the document has none.
TEST(ExtremumWindow, AFreshWindowStartsAtTheDocumentsObservationDistance) {
    const struct {
        double Distance; // the document's observation distance, m
        double Spacing;
        const char* Notice;
    } cases[] = {{350, 350, ""}, {0, 200, "message4704"}, {std::nan(""), 200, "message4704"}};
    for (const auto& c : cases) {
        TDemo demo;
        TParam* r = demo.Session.DataManager()->BaseData.BaseParams.FindByCode("1.22");
        ASSERT_NE(r, nullptr);
        r->Value = c.Distance;
        TExtremumPresenter p(demo.Session);
        EXPECT_TRUE(p.Load());
        EXPECT_EQ(p.State.WellSpacing, c.Spacing) << c.Distance;
        EXPECT_EQ(p.Notice(), c.Notice) << c.Distance;
    }
}

TEST(ExtremumWindow, ARefusalStoresNothing) {
    TDemo demo;
    TExtremumPresenter p(demo.Session);
    p.Load();
    // Both points in the first period: one rate change only.
    p.Click(SampleAt(p.Pressures(), 5.0));
    EXPECT_FALSE(p.Click(SampleAt(p.Pressures(), 20.0)));
    EXPECT_EQ(p.MessageKey(), "message4501");
    EXPECT_FALSE(p.HasResults);
    EXPECT_TRUE(demo.Saved().TITEAJson.empty());
    // A drag onto the extremum computes.
    EXPECT_TRUE(p.Drag(p.Pressures().Time[Extremum(p.Pressures())], 5.0));
    EXPECT_NEAR(p.State.Params[0], 250, 5);
}

TEST(ExtremumWindow, AMalformedSavedStateGivesANoticeAndAFreshWindow) {
    TDemo demo;
    for (const char* text :
         {R"({"WellSpacing":200,"StartPE":1,"EndPE":2,"InterferenceParams":[1]})",
          R"({"WellSpacing":"x","StartPE":1,"EndPE":2,)"
          R"("InterferenceParams":[1,2,3,4,5,6,7,8]})",
          "[]"}) {
        EXPECT_FALSE(ExtremumStateFromJson(text)) << text;
        demo.Saved().TITEAJson = text;
        TExtremumPresenter p(demo.Session);
        EXPECT_FALSE(p.Load());
        EXPECT_EQ(p.Notice(), "message4504");
        EXPECT_EQ(p.ClickState(), -1);
        EXPECT_FALSE(p.HasResults);
    }
}

} // namespace
} // namespace tavix
