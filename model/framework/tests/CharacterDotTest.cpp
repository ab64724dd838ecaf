#include "FrameworkTestSupport.h"

#include "tavix/model/CharacterDot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

using test::TFrameworkData;

TWellDataRecord Well(double q = 100.0) {
    TWellDataRecord w;
    w.q() = q; // m3/d
    w.B() = 1.2;
    w.mu() = 2.0; // mPa s
    w.h() = 10.0; // m
    w.phi() = 0.2;
    w.Ct() = 0.002; // 1/MPa
    w.rw() = 0.1;   // m
    return w;
}

// Pressure change and derivative of infinite-acting radial flow by the
// semi-log approximation of the line source, in the internal units:
//   pD = 0.5 (ln tD + 0.80907) + S,  tD = 3.6 k t / (phi mu Ct rw^2),
//   dp = pD qB mu 0.001842 / (k h),  dp' = 0.5 qB mu 0.001842 / (k h).
struct TRadialPoint {
    double Dp;
    double Derivative;
};
TRadialPoint RadialFlow(const TWellDataRecord& w, double k, double skin, double t) {
    double tD = 3.6 * k * t / (w.phi() * w.mu() * w.Ct() * w.rw() * w.rw());
    double unit = 0.001842 * std::fabs(w.q()) * w.B() * w.mu() / (k * w.h());
    return {(0.5 * (std::log(tD) + 0.80907) + skin) * unit, 0.5 * unit};
}

TEST(CharacterDotFormulas, RecoverStorageAndRadialFlowParameters) {
    TWellDataRecord w = Well();
    // A unit-slope point dp = q B t / (24 C) of C = 10 m3/MPa at t = 1 h.
    EXPECT_NEAR(StorageFromPoint(w, 1.0, 100 * 1.2 / 24 / 10), 10.0, 1e-12);
    EXPECT_NEAR(StorageFromPointPerRate(w, 1.0, 1.2 / 24 / 10), 10.0, 1e-12);

    for (double q : {100.0, -100.0}) {
        TWellDataRecord wq = Well(q);
        for (double k : {0.005, 0.2}) {
            for (double skin : {-3.0, 0.0, 7.5}) {
                TRadialPoint p = RadialFlow(wq, k, skin, 12.0);
                double kEst = PermFromDerivativeLevel(wq, p.Derivative);
                EXPECT_NEAR(kEst, k, 1e-12 * k);
                EXPECT_NEAR(SkinFromRadialPointLn(wq, p.Dp, p.Derivative, kEst, 12.0), skin, 1e-4)
                    << "q " << q << " k " << k;
            }
        }
    }
    TRadialPoint p = RadialFlow(w, 0.05, 2.0, 3.0);
    EXPECT_NEAR(PermFromDerivativeLevelPerRate(w, p.Derivative / 100.0), 0.05, 1e-14);
    // With q = -100 the rate-based estimates stay positive.
    EXPECT_GT(StorageFromPoint(Well(-100), 1.0, 0.5), 0.0);
    EXPECT_GT(PermFromDerivativeLevel(Well(-100), 0.02), 0.0);
}

TEST(CharacterDotFormulas, FamilyEstimates) {
    TWellDataRecord w = Well();
    // Values of the closed forms, evaluated separately.
    EXPECT_NEAR(CharPointStorageTerm(w, 3, 0.4, 5, 2), 0.114204, 1e-12);
    EXPECT_NEAR(CharPointStorageTerm2(w, 3, 0.4, 2, 0.05), 0.4940306666666667, 1e-12);
    EXPECT_NEAR(CharPointRateTerm(w, 3, 0.4, 5), 13.37582949958941, 1e-11);
    EXPECT_NEAR(CharPointRateTerm2(w, 3, 0.4, 5), 1.1739130434782605, 1e-12);
    EXPECT_NEAR(CharPointPermeability(w, 3, 0.4, 0.02), 0.08439272727272727, 1e-14);
    EXPECT_NEAR(CharPointSkin(w, 3, 0.4, 5), 3.500184859717818, 1e-12);
    EXPECT_NEAR(CharPointSkin2(w, 3, 2, 0.05), 3.077969745498476, 1e-12);
    EXPECT_NEAR(SkinFromRadialPoint(w, 3, 0.4, 0.05, 7), -1.9976584458928803, 1e-12);
}

TEST(CharacterDotFormulas, InRange) {
    struct Case {
        double Value, Max, Min;
        bool Expected;
    };
    const Case cases[] = {
        {0, 10, 0, false},  {0.5, 10, 0, true},   {10, 10, 1, true},
        {1, 10, 1, true},   {0.99, 10, 1, false}, {10.01, 10, 0, false},
        {-1, 10, -2, true}, {-2, 10, -2, true},   {-1e-300, 10, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InRange(c.Value, c.Max, c.Min), c.Expected)
            << c.Value << " in [" << c.Min << ", " << c.Max << "]";
    }
}

TEST(CharacterDots, IdentityResultsAndNames) {
    TFrameworkData data;
    auto dot1 = NewCharacterDot<TCharacterDot1>();
    EXPECT_EQ(dot1->Id, "1");
    EXPECT_EQ(dot1->Name, "");
    ASSERT_EQ(dot1->Results->Count(), 2);
    EXPECT_EQ((*dot1->Results)[0].Code, "1.4");
    EXPECT_EQ((*dot1->Results)[1].Code, "1.4");
    EXPECT_NE(&(*dot1->Results)[0], &(*dot1->Results)[1]);
    dot1->SetLanguage("chinese");
    EXPECT_EQ(dot1->Name, "特征点");
    dot1->Calculate(0, 0, Well());
    EXPECT_TRUE(dot1->Picked);

    auto d1 = NewCharacterDot<TzhtzCharacterDot1>();
    auto d2 = NewCharacterDot<TzhtzCharacterDot2>();
    auto d3 = NewCharacterDot<TzhtzCharacterDot3>();
    auto d4 = NewCharacterDot<TzhtzCharacterDot4>();
    struct Row {
        TzhtzCharacterDot* Dot;
        const char* Id;
        const char* DefaultName;
        std::vector<std::string> Codes;
        const char* Name; // from zhtzCharacterDotName.ini
    };
    const Row rows[] = {
        {d1.get(), "1", "井筒储存特征点", {"17.1"}, "井筒储存点"},
        {d2.get(), "2", "导数峰值特征点", {"17.3", "17.2"}, "导数峰值点"},
        {d3.get(), "3", "径向流特征点", {"17.3", "17.2"}, "径向流点"},
        {d4.get(), "4", "双线性流", {}, "双线性流点"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.Dot->Id, r.Id);
        EXPECT_EQ(r.Dot->Name, r.DefaultName);
        EXPECT_FALSE(r.Dot->Picked);
        std::vector<std::string> codes;
        for (const auto& p : *r.Dot->Results) {
            codes.push_back(p->Code);
        }
        EXPECT_EQ(codes, r.Codes) << r.Id;
        r.Dot->SetLanguage("chinese");
        EXPECT_EQ(r.Dot->Name, r.Name);
    }
    d4->Calculate(0, 1, Well());
    EXPECT_TRUE(d4->Picked);
    EXPECT_TRUE(data.Notifier.Messages().empty());
}

TEST(CharacterDots, StoragePointByTestKind) {
    TFrameworkData data;
    auto dot = NewCharacterDot<TzhtzCharacterDot1>();
    dot->PointY = 1.0; // h
    dot->PointX = 0.5; // MPa
    TParam& c = (*dot->Results)[0];
    for (int kind : {0, 1, 2}) {
        c.Value = 0;
        c.Selected = false;
        dot->Calculate(0, kind, Well());
        EXPECT_NEAR(c.Value, 10.0, 1e-12) << kind;
        EXPECT_TRUE(c.Selected);
    }
    for (int kind : {3, 4}) {
        dot->Calculate(0, kind, Well());
        EXPECT_NEAR(c.Value, 0.1, 1e-14) << "per unit rate, kind " << kind;
    }
    c.Value = 42;
    c.Selected = false;
    dot->Calculate(0, 5, Well());
    EXPECT_EQ(c.Value, 42.0) << "other kinds keep the value";
    EXPECT_TRUE(c.Selected) << "but select it";
    EXPECT_TRUE(dot->Picked);
}

TEST(CharacterDots, RadialPointsEstimatePermeabilityAndSkin) {
    TFrameworkData data;
    TWellDataRecord w = Well();
    TRadialPoint p = RadialFlow(w, 0.08, 4.0, 5.0);
    std::vector<std::unique_ptr<TzhtzCharacterDot>> dots;
    dots.push_back(NewCharacterDot<TzhtzCharacterDot2>());
    dots.push_back(NewCharacterDot<TzhtzCharacterDot3>());
    for (auto& dot : dots) {
        dot->PointDerivative = p.Derivative;
        dot->PointY = p.Dp;
        dot->PointX = 5.0;
        dot->Calculate(0, 2, w);
        EXPECT_NEAR((*dot->Results)[0].Value, 0.08, 1e-12);
        EXPECT_NEAR((*dot->Results)[1].Value, 4.0, 1e-4);
        EXPECT_TRUE((*dot->Results)[0].Selected);
        EXPECT_TRUE((*dot->Results)[1].Selected);
        dot->UnselectResults();
        EXPECT_FALSE((*dot->Results)[0].Selected);
    }
}

TEST(CharacterDots, ListsForwardAndOwn) {
    TFrameworkData data;
    TzhtzCharacterDotItems list;
    list.Add(NewCharacterDot<TzhtzCharacterDot1>());
    list.Add(NewCharacterDot<TzhtzCharacterDot2>());
    list.SetUnitSystem("FieldUnit");
    (*list[0].Results)[0].Value = 10;  // m3/MPa
    (*list[1].Results)[0].Value = 0.1; // um2
    // The results keep their internal values and show in the list's units.
    EXPECT_EQ((*list[0].Results)[0].Value, 10);
    EXPECT_NEAR((*list[0].Results)[0].ToDisplay(10), 0.433667, 1e-12);
    EXPECT_NEAR((*list[1].Results)[0].ToDisplay(0.1), 101.325, 1e-10);
    list[0].Picked = list[1].Picked = true;
    list.ResetPicked();
    EXPECT_FALSE(list[0].Picked || list[1].Picked);
    EXPECT_THROW(list.GetItem(2), std::out_of_range);

    TCharacterDotItems dots;
    dots.Add(NewCharacterDot<TCharacterDot1>());
    dots.SetLanguage("english"); // no CharacterDotName.ini there
    EXPECT_EQ(dots[0].Name, "");
}

} // namespace
} // namespace tavix
