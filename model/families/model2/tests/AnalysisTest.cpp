// The family's straight-line analyses: the zone lines fitted on a synthetic
// drawdown of the oracle package (tools/oracles/twozone.py, an mpmath inversion of
// an independent two-zone solution) and analysed by the real radial segments give
// back the reservoir in the family's convention; the boundary lines' cases and
// the rule that the first line to give the skin keeps it.

#include "CsvRows.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tavix;

namespace {

// The drawdown's well and reservoir (twozone.py DRAWDOWN_BASIC and DRAWDOWN).
TWellDataRecord DrawdownWell() {
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.rw() = 0.1;
    well.h() = 10.0;
    well.B() = 1.0;
    well.q() = 20.0;
    well.tp() = 2000.0;
    return well;
}
constexpr double K1 = 0.05, Skin = 1.0, M = 0.5, Eta = 0.5, R = 100.0;
constexpr double InitialPressure = 30.0; // MPa

std::unique_ptr<TModel> Create(const char* code) {
    auto model = TModelFactory().CreateModel(code);
    if (model == nullptr) {
        throw std::runtime_error(std::string("no model ") + code);
    }
    return model;
}

TFlowSegment& Segment(TModel& model, std::string_view id) {
    TFlowSegment* segment = families::FindSegment(model, id);
    if (segment == nullptr) {
        throw std::runtime_error("no segment " + std::string(id));
    }
    return *segment;
}

TParam& Fit(TModel& model, std::string_view code) {
    return *model.Params.FindByCode(code);
}

TParam& Result(TModel& model, std::string_view code) {
    return *model.ResultParams.FindByCode(code);
}

struct TDrawdown {
    std::vector<double> Hours, Pressure; // the flowing pressure, MPa
};

TDrawdown ReadDrawdown() {
    TDrawdown d;
    for (const auto& row : test::ReadCsvRows("drawdown.csv")) {
        d.Hours.push_back(std::stod(row[0]));
        d.Pressure.push_back(InitialPressure - std::stod(row[1]));
    }
    return d;
}

// The semilog line through the points between from and to hours (least squares
// of p on lg t), handed to the segment as the chart layer hands a fitted line of
// a drawdown on the time plot; the segment runs its own analysis.
void FitLine(TFlowSegment& segment, const TDrawdown& d, double from, double to,
             const TWellDataRecord& well) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0, first = -1, last = -1;
    for (std::size_t i = 0; i < d.Hours.size(); ++i) {
        if (d.Hours[i] < from || d.Hours[i] > to) {
            continue;
        }
        const double x = std::log10(d.Hours[i]);
        sx += x;
        sy += d.Pressure[i];
        sxx += x * x;
        sxy += x * d.Pressure[i];
        ++n;
        first = first < 0 ? static_cast<int>(i) : first;
        last = static_cast<int>(i);
    }
    ASSERT_GT(n, 4);
    TFittedLine line;
    line.PeriodIndex = 1;
    line.PeriodType = 1;
    line.CoordinateKind = 1;
    line.Well = well;
    line.Slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    line.Intercept = (sy - line.Slope * sx) / n;
    line.PressureA = InitialPressure;
    line.PressureB = d.Pressure.back();
    line.SemilogTime.push_back(0.0);
    line.SemilogTime.insert(line.SemilogTime.end(), d.Hours.begin(), d.Hours.end());
    line.ElapsedTime = line.SemilogTime;
    segment.StartDotNum = first;
    segment.EndDotNum = last;
    segment.AnalyseLine(line);
    ASSERT_TRUE(segment.Calced);
    ASSERT_TRUE(segment.AnalysisError.empty()) << segment.AnalysisError;
}

// The inner line where the derivative holds its first level (0.2 h to 1 h, after
// storage, before the outer zone is felt), the outer line over the last decade.
TEST(TwoZoneAnalysis, DrawdownGivesBackTheReservoir) {
    const TDrawdown d = ReadDrawdown();
    ASSERT_GT(d.Hours.size(), 50u);
    const TWellDataRecord well = DrawdownWell();
    auto model = Create("AAAAAAEAAA");
    FitLine(Segment(*model, "9"), d, 0.2, 1.0, well);
    FitLine(Segment(*model, "10"), d, 200.0, 2000.0, well);
    model->EstimateFromAnalysis(well);

    // Results: k1/k2 as the mobility ratio, the composite radius, both offered.
    EXPECT_NEAR(Result(*model, "18.5").Value, 1.0 / M, 0.05 / M);
    EXPECT_NEAR(Result(*model, "18.4").Value, R, 0.1 * R);
    EXPECT_TRUE(Result(*model, "18.5").Selected);
    EXPECT_TRUE(Result(*model, "18.4").Selected);
    // Start values in the family's convention: M and eta outer zone to inner.
    EXPECT_NEAR(Fit(*model, "50.1").Value, K1, 0.03 * K1);
    EXPECT_NEAR(Fit(*model, "17.2").Value, Skin, 0.15);
    EXPECT_NEAR(Fit(*model, "50.9").Value, M, 0.05 * M);
    EXPECT_NEAR(Fit(*model, "25.6").Value, Eta, 0.05 * Eta);
    EXPECT_NEAR(Fit(*model, "18.4").Value, R, 0.1 * R);
    EXPECT_EQ(model->SkinSource, 3);
    std::printf("k1 %.5g S %.4g M %.4g eta %.4g R %.4g (k1/k2 %.4g)\n", Fit(*model, "50.1").Value,
                Fit(*model, "17.2").Value, Fit(*model, "50.9").Value, Fit(*model, "25.6").Value,
                Fit(*model, "18.4").Value, Result(*model, "18.5").Value);
}

// The line the inner line does not hand over: with a later line only, the skin
// comes from it while no earlier line gave one, and never replaces the inner's.
TEST(TwoZoneAnalysis, TheFirstLineToGiveTheSkinKeepsIt) {
    const TWellDataRecord well = DrawdownWell();
    auto setSkin = [](TFlowSegment& segment, double skin) {
        segment.Calced = true;
        segment.ResultParams->FindByCode("17.2")->Value = skin;
    };
    auto model = Create("AAAAAAEEAA"); // the closed 120-degree wedge
    TFlowSegment& inner = Segment(*model, "9");
    TFlowSegment& wedge = Segment(*model, "24");
    setSkin(wedge, 4.0);
    model->EstimateFromAnalysis(well);
    EXPECT_EQ(Fit(*model, "17.2").Value, 4.0);
    EXPECT_EQ(model->SkinSource, 2);
    setSkin(inner, 2.0);
    wedge.Calced = false;
    model->EstimateFromAnalysis(well);
    EXPECT_EQ(Fit(*model, "17.2").Value, 2.0);
    EXPECT_EQ(model->SkinSource, 3);
    inner.Calced = false;
    setSkin(Segment(*model, "10"), 7.0);
    model->EstimateFromAnalysis(well);
    EXPECT_EQ(Fit(*model, "17.2").Value, 2.0);
    // Only one line: no result is written or offered.
    for (const auto& result : model->ResultParams) {
        EXPECT_FALSE(result->Selected) << result->Code;
    }
}

// The boundary line against the outer line (the inner without it): m_a = 10,
// b_a = 100, m_b = 40, b_b = 70 meet at 10 h; a 90-degree wedge; L =
// 1.422 sqrt(k t / (phi mu Ct)) with the reference line's k. Without the inner
// line the angle is written and not offered. The distance starts both faults.
TEST(TwoZoneAnalysis, BoundaryLineCases) {
    const TWellDataRecord well = DrawdownWell();
    struct TCase {
        bool Inner, Outer;
        double KReference;
        bool AngleOffered;
    };
    const TCase cases[] = {
        {true, true, 2.5, true}, {true, false, 10.0, true}, {false, true, 2.5, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Inner ? "inner " : "") + (c.Outer ? "outer" : ""));
        auto model = Create("AAAAAAEFAA"); // the closed 90-degree wedge
        const auto line = [](TFlowSegment& s, double m, double b, std::string_view kCode,
                             double k) {
            s.Calced = true;
            s.ResultParams->FindByCode("17.15")->Value = m;
            s.ResultParams->FindByCode("17.14")->Value = b;
            s.ResultParams->FindByCode(kCode)->Value = k;
            s.ResultParams->FindByCode("17.13")->Value = k / (0.1 * 1.0 * 1e-3);
        };
        if (c.Inner) {
            line(Segment(*model, "9"), 10.0, 100.0, "17.3", 10.0);
        }
        if (c.Outer) {
            line(Segment(*model, "10"), 10.0, 100.0, "18.1", 2.5);
        }
        line(Segment(*model, "23"), 40.0, 70.0, "17.3", 10.0);
        model->EstimateFromAnalysis(well);
        EXPECT_NEAR(Result(*model, "11.2").Value, 10.0, 1e-9);
        EXPECT_NEAR(Result(*model, "11.5").Value, 4.0, 1e-12);
        EXPECT_NEAR(Result(*model, "12.4").Value, 90.0, 1e-9);
        EXPECT_EQ(Result(*model, "12.4").Selected, c.AngleOffered);
        const double L = 1.422 * std::sqrt(c.KReference * 10.0 / (0.1 * 1.0 * 1e-3));
        EXPECT_NEAR(Result(*model, "11.1").Value, L, 1e-9 * L);
        EXPECT_TRUE(Result(*model, "11.1").Selected);
        EXPECT_EQ(Fit(*model, "12.1").Value, Result(*model, "11.1").Value);
        EXPECT_EQ(Fit(*model, "12.2").Value, Result(*model, "11.1").Value);
        // Both zone lines: k1/k2 written, offered only without the boundary
        // line, and M = k2/k1 its start value all the same.
        if (c.Inner && c.Outer) {
            EXPECT_EQ(Result(*model, "18.5").Value, 4.0);
            EXPECT_FALSE(Result(*model, "18.5").Selected);
            EXPECT_EQ(Fit(*model, "50.9").Value, 0.25);
            EXPECT_EQ(Fit(*model, "25.6").Value, 0.25);
        }
    }
}

// The channel's width from its linear line against the inner line; both side
// distances start at half of it.
TEST(TwoZoneAnalysis, ChannelDistancesAtHalfTheWidth) {
    const TWellDataRecord well = DrawdownWell();
    for (const char* code : {"AAAAAAECAA", "AAAAAAEDAA"}) {
        auto model = Create(code);
        SCOPED_TRACE(code);
        TFlowSegment& inner = Segment(*model, "9");
        inner.Calced = true;
        inner.ResultParams->FindByCode("17.3")->Value = K1;
        TFlowSegment& linear = model->FlowSegments[3];
        linear.Calced = true;
        linear.ResultParams->FindByCode("17.15")->Value = 0.5;
        model->EstimateFromAnalysis(well);
        const double width = linear.ResultParams->FindByCode("13.3")->Value;
        const double expected =
            std::sqrt(1.0 / (0.1 * 1e-3 * K1)) * std::abs(0.01239 * 20.0 / (10.0 * 0.5));
        EXPECT_NEAR(width, expected, 1e-9 * expected);
        const bool u = linear.SegmentId == "6";
        for (std::string_view fit : u ? std::vector<std::string_view>{"14.1", "14.2", "14.3"}
                                      : std::vector<std::string_view>{"12.1", "12.2"}) {
            EXPECT_EQ(Fit(*model, fit).Value, width / 2.0) << fit;
        }
    }
}

} // namespace
