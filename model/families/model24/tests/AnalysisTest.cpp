// The horizontal-well straight-line analysis on lines drawn through a
// synthetic drawdown of the slab well (kh, kv and L known): the vertical radial,
// linear and pseudo-radial slopes read off the model's own regimes give back
// kh, kv and the effective length; the segments that are not calculated leave
// their results alone.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "SegmentResults.h"
#include "tavix/core/StraightLine.h"
#include "tavix/families/model24/Models.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix;
using test::LogDerivative;
using test::Make;
using test::Segment;

namespace {

constexpr double Kh = 0.05, Kv = 0.02, Length = 1000.0;

struct TDrawdown {
    std::unique_ptr<TModel> Model = Make("TModel24");
    TWellDataRecord Well = test::ContractWellData();
    double PF = 0, TF = 0;

    TDrawdown() {
        Well.L() = Length;
        Model->Params.FindByCode("60.15")->Value = Kh;
        Model->Params.FindByCode("60.16")->Value = Kv;
        Model->Params.FindByCode("60.23")->Value = Length;
        Model->Params.FindByCode("60.24")->Value = 0.5;
        Model->Params.FindByCode("17.1")->Value = 0.0;
        Model->Params.FindByCode("17.2")->Value = 0.0;
        Model->ToDimensionless(Well);
        PF = Model->PressureFactor(Well);
        TF = Model->TimeFactor(Well);
    }
    // The semilog slope (MPa per cycle) and intercept (at 1 h) of the line through tD.
    std::pair<double, double> Semilog(double tD) {
        const double m = std::log(10.0) * LogDerivative(*Model, tD) / PF;
        const double p = Model->DimensionlessPressure(tD) / PF;
        return {m, p - m * std::log10(tD / TF)};
    }
    // The slope against sqrt(t) (MPa per sqrt(h)) at tD.
    double Linear(double tD) { return 2.0 * LogDerivative(*Model, tD) * std::sqrt(TF / tD) / PF; }
};

void Line(TFlowSegment& segment, double m, double b) {
    (*segment.ResultParams)[0].Value = m;
    (*segment.ResultParams)[1].Value = b;
    segment.Calced = true;
}

TEST(Model24Analysis, SyntheticLinesGiveBackKhKvAndTheLength) {
    TDrawdown d;
    const auto [m25, b25] = d.Semilog(500.0); // vertical radial flow
    const auto [m27, b27] = d.Semilog(1e11);  // pseudo-radial flow
    const double m26 = d.Linear(3e4);         // linear flow
    TModel& model = *d.Model;
    TFlowSegment& vertical = Segment(model, "25");
    TFlowSegment& linear = Segment(model, "26");
    TFlowSegment& radial = Segment(model, "27");
    Line(vertical, m25, b25);
    Line(linear, m26, 0.0);
    Line(radial, m27, b27);
    (*radial.ResultParams)[3].Value =
        SemilogPermeability(d.Well.q() * d.Well.B() * d.Well.mu(), m27, d.Well.h());
    model.EstimateFromAnalysis(d.Well);

    const auto& v = *vertical.ResultParams;
    EXPECT_NEAR(v[13].Value, std::sqrt(Kh * Kv), 0.05 * std::sqrt(Kh * Kv)) << "sqrt(kh kv)";
    EXPECT_NEAR(v[2].Value, Kh, 0.05 * Kh) << "kh";
    EXPECT_NEAR(v[3].Value, Kv, 0.05 * Kv) << "kv";
    EXPECT_NEAR(v[4].Value, AnisotropySkin(Kh, Kv), 0.05) << "anisotropy skin";
    for (int p : {2, 3, 4, 5, 6, 13}) {
        EXPECT_TRUE(v[p].Selected) << p;
    }
    EXPECT_FALSE(v[7].Selected);
    EXPECT_NEAR((*linear.ResultParams)[2].Value, Length, 0.05 * Length) << "effective length";
    EXPECT_TRUE((*linear.ResultParams)[2].Selected);
}

// Only the vertical radial line: sqrt(kh kv) alone. Only the linear and
// pseudo-radial lines: the length alone. A zero slope marks nothing.
TEST(Model24Analysis, WhatEachSetOfLinesGives) {
    {
        TDrawdown d;
        const auto [m, b] = d.Semilog(500.0);
        Line(Segment(*d.Model, "25"), m, b);
        d.Model->EstimateFromAnalysis(d.Well);
        const auto& v = *Segment(*d.Model, "25").ResultParams;
        EXPECT_TRUE(v[13].Selected);
        for (int p : {2, 3, 4, 5, 6}) {
            EXPECT_FALSE(v[p].Selected) << p;
            EXPECT_EQ(v[p].Value, 0.0) << p;
        }
    }
    {
        TDrawdown d;
        Line(Segment(*d.Model, "26"), d.Linear(3e4), 0.0);
        TFlowSegment& radial = Segment(*d.Model, "27");
        Line(radial, 1.0, 0.0);
        (*radial.ResultParams)[3].Value = Kh;
        d.Model->EstimateFromAnalysis(d.Well);
        EXPECT_TRUE((*Segment(*d.Model, "26").ResultParams)[2].Selected);
        EXPECT_FALSE((*Segment(*d.Model, "25").ResultParams)[13].Selected);
    }
    {
        TDrawdown d;
        Line(Segment(*d.Model, "25"), 0.0, 1.0);
        d.Model->EstimateFromAnalysis(d.Well);
        EXPECT_FALSE((*Segment(*d.Model, "25").ResultParams)[13].Selected);
    }
}

} // namespace
