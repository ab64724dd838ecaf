// The straight-line analyses of the storage families (the shared strategies)
// on synthetic drawdowns of line sources and their images, computed here from
// the exponential integral, never by the members' kernels: the semilog lines
// and the linear-flow line are fitted by least squares as the plots would, and
// the analyses must give the fault distance and the channel width within 2 %,
// the wedge angle within 2 degrees.

#include "ContractTest.h"
#include "tavix/core/ExpIntegral.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

using namespace tavix;

namespace {

const TWellDataRecord Well = test::ContractWellData();
constexpr double K = 0.05; // um2

// 1/h and 1/MPa of the well and K.
double TimeFactor() {
    return 3.6 * K / (Well.phi() * Well.mu() * Well.Ct() * Well.rw() * Well.rw());
}
double PressureFactor() {
    return K * Well.h() / (0.001842 * std::abs(Well.q()) * Well.mu() * Well.B());
}

// A line source at distance d (well radii): 1/2 E1(d^2 / (4 tD)).
double Source(double d, double tD) {
    return 0.5 * ExpIntegralE1(d * d / (4.0 * tD));
}

struct TLine {
    double Slope;
    double Intercept;
};

// Least squares of dp (MPa) against x(t) over 20 times (hours) between tD from
// and to.
TLine Fit(const std::function<double(double)>& pD, double from, double to,
          const std::function<double(double)>& x) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const int n = 20;
    for (int i = 0; i < n; ++i) {
        const double tD = from * std::pow(to / from, i / (n - 1.0));
        const double xi = x(tD / TimeFactor());
        const double yi = pD(tD) / PressureFactor();
        sx += xi;
        sy += yi;
        sxx += xi * xi;
        sxy += xi * yi;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {slope, (sy - slope * sx) / n};
}

TLine Semilog(const std::function<double(double)>& pD, double from, double to) {
    return Fit(pD, from, to, [](double t) { return std::log10(t); });
}

void SetLine(TFlowSegment& segment, const TLine& line) {
    segment.Calced = true;
    segment.ResultParams->FindByCode("17.15")->Value = line.Slope;
    segment.ResultParams->FindByCode("17.14")->Value = line.Intercept;
    if (TParam* k = segment.ResultParams->FindByCode("17.3")) {
        k->Value = K;
    }
}

TFlowSegment& Segment(TModel& model, std::string_view id) {
    for (auto& segment : model.FlowSegments) {
        if (segment->SegmentId == id) {
            return *segment;
        }
    }
    throw std::runtime_error("no segment " + std::string(id));
}

double Result(TModel& model, std::string_view code) {
    return model.ResultParams.FindByCode(code)->Value;
}

// A sealing fault 50 m away (F, H, leaky and fracture storage members).
TEST(StorageFamiliesEstimates, FaultDistanceFromTheTwoSemilogLines) {
    const double d = 500.0; // 50 m
    const auto pD = [d](double tD) { return Source(1.0, tD) + Source(2.0 * d, tD); };
    for (const char* code : {"AAAABAABAA", "AAAACAABAA", "AAAADAABAA", "AAAAEAABAA"}) {
        auto model = TModelFactory().CreateModel(code);
        ASSERT_NE(model, nullptr) << code;
        SetLine(Segment(*model, "2"), Semilog(pD, 100.0, 1000.0));
        SetLine(Segment(*model, "3"), Semilog(pD, 1e8, 1e9));
        model->EstimateFromAnalysis(Well);
        EXPECT_NEAR(Result(*model, "11.1"), 50.0, 1.0) << code;
        EXPECT_NEAR(model->Params.FindByCode("11.1")->Value, 50.0, 1.0) << code;
        EXPECT_NEAR(Result(*model, "11.5"), 2.0, 0.02) << code;
    }
}

// Closed wedges of 30, 60 and 90 degrees (pi/n: 2n wells on a circle about the
// apex), the well off the bisector.
TEST(StorageFamiliesEstimates, WedgeAngleFromTheSlopeRatio) {
    const std::pair<const char*, int> wedges[] = {
        {"AAAABAAHAA", 6}, {"AAAABAAGAA", 3}, {"AAAADAAFAA", 2}};
    for (const auto& [code, n] : wedges) {
        const double theta = std::numbers::pi / n;
        const double alpha = 0.4 * theta;
        const double r = 300.0;
        const auto pD = [&](double tD) {
            double sum = Source(1.0, tD);
            for (int k = 0; k < n; ++k) {
                for (double sign : {1.0, -1.0}) {
                    const double phi = sign * alpha + 2.0 * k * theta;
                    if (k == 0 && sign > 0) {
                        continue; // the well itself
                    }
                    sum += Source(2.0 * r * std::abs(std::sin((phi - alpha) / 2.0)), tD);
                }
            }
            return sum;
        };
        auto model = TModelFactory().CreateModel(code);
        ASSERT_NE(model, nullptr) << code;
        SetLine(Segment(*model, "2"), Semilog(pD, 100.0, 1000.0));
        SetLine(Segment(*model, model->FlowSegments[2].SegmentId), Semilog(pD, 1e8, 1e9));
        model->EstimateFromAnalysis(Well);
        EXPECT_NEAR(Result(*model, "12.4"), 180.0 / n, 2.0) << code;
    }
}

// A closed channel 60 m wide, the well in its middle: the width from the
// linear-flow line (dp against sqrt t), the distances at half of it.
TEST(StorageFamiliesEstimates, ChannelWidthFromTheLinearFlowLine) {
    const double w = 600.0; // 60 m
    const auto pD = [w](double tD) {
        double sum = Source(1.0, tD);
        for (int n = 1; n < 2000; ++n) {
            sum += 2.0 * Source(n * w, tD);
        }
        return sum;
    };
    for (const char* code : {"AAAABAACAA", "AAAACAACAA", "AAAADAACAA", "AAAAEAACAA"}) {
        auto model = TModelFactory().CreateModel(code);
        ASSERT_NE(model, nullptr) << code;
        SetLine(Segment(*model, "2"), Semilog(pD, 100.0, 1000.0));
        SetLine(Segment(*model, "5"), Fit(pD, 1e7, 1e8, [](double t) { return std::sqrt(t); }));
        model->EstimateFromAnalysis(Well);
        EXPECT_NEAR(Segment(*model, "5").ResultParams->FindByCode("13.3")->Value, 60.0, 1.2)
            << code;
        EXPECT_NEAR(model->Params.FindByCode("13.1")->Value, 30.0, 0.6) << code;
    }
}

} // namespace
