// The analyses of the flow-segment kinds: a table of every kind x test kind x
// coordinate system x fluid kind written by an independent script
// (tests/data/segments/make_segment_results.py), synthetic well tests from the
// line-source solution (make_line_source_tests.py: E1 from SciPy), the guard
// that ends an analysis at its first error, and the worked numbers of the
// straight-line rules.

#include "FrameworkTestSupport.h"

#include "tavix/core/Errors.h"
#include "tavix/core/StraightLine.h"
#include "tavix/model/FlowSegmentKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tavix {
namespace {

using test::TFakeDocument;
using test::TFrameworkData;

const std::string kDataDir = std::string(TAVIX_TEST_DATA_DIR) + "/segments/";

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

bool SameValue(double actual, double expected) {
    if (std::isnan(expected)) {
        return std::isnan(actual);
    }
    if (std::isinf(expected)) {
        return actual == expected;
    }
    // The formulas run in long double, the script in double.
    return std::fabs(actual - expected) <= 1e-12 + 1e-10 * std::fabs(expected);
}

// ---- The table of every kind ------------------------------------------------------------

// The inputs of make_segment_results.py.
struct TTableInputs {
    TFakeDocument Document;
    TFittedLine Line;

    explicit TTableInputs(int fluid) {
        Document.Fluid = fluid;
        const std::map<int, double> base = {{1, 250000.0}, {33, 1.3},  {36, 60.0},  {37, 90.0},
                                            {39, 0.35},    {41, 1.02}, {47, 0.004}, {92, 35.0}};
        for (const auto& [position, value] : base) {
            Document.Base[static_cast<std::size_t>(position)] = value;
        }
        TWellDataRecord& w = Line.Well;
        w.Ct() = 2.0e-3;
        w.q() = 80.0;
        w.tp() = 120.0;
        w.phi() = 0.18;
        w.h() = 12.0;
        w.B() = 1.25;
        w.mu() = 1.6;
        w.rw() = 0.09;
        w[WellDataIndex::Area] = 250000.0;
        w[WellDataIndex::ShapeFactor] = 31.6;
        w[WellDataIndex::OilSaturation] = 0.7;
        w[WellDataIndex::Field20] = 0.3;
        w[WellDataIndex::PhaseDivisor] = 150.0;
        w.L() = 400.0;
        Line.Slope = 0.8;
        Line.Intercept = 24.5;
        Line.PressureA = 21.0;
        Line.PressureB = 26.0;
        Line.PeriodIndex = 2;
        Line.Document = &Document;
        // Ten points; the last fitted one (number 6) sits at index 7.
        Line.SemilogTime.assign(11, 0.05);
        Line.ElapsedTime.assign(11, 1.0);
        Line.SemilogTime[7] = 0.35;
        Line.ElapsedTime[7] = 12.5;
        Line.FlowPeriods.Count = 4;
        Line.FlowPeriods.Time = {0, 0, 120, 180, 230};
        Line.FlowPeriods.Value = {0, 0, 80, 0, 80};
        Line.RateHistory.Count = 3;
        Line.RateHistory.Time = {0, 0, 120, 180};
        Line.RateHistory.Value = {0, 40, 80, 0};
        Line.PerforatedThickness = 4.0;
    }
};

// Whether a line of that kind on its own plot is refused on that clock: the
// semi-log radial kinds read a drawdown on elapsed time, later flowing periods
// also on the superposition clocks, shut-ins on all five; the radial kinds
// bounded by faults and wedges read elapsed time, and a shut-in's Horner and
// equivalent time.
bool RefusedClock(int kind, int periodType, int coordinateKind) {
    const std::set<int> semilog = {2, 9, 10, 11, 13, 17, 18, 29, 31, 32};
    const std::set<int> bounded = {3, 4, 22, 23, 24};
    const int pt = periodType, ck = coordinateKind;
    if (semilog.count(kind)) {
        const bool computing = (pt == 1 && ck == 1) ||
                               ((pt == 2 || pt == 4) && ck >= 1 && ck <= 5) ||
                               (pt == 3 && (ck == 1 || ck == 4 || ck == 5));
        return !computing;
    }
    if (bounded.count(kind)) {
        const bool computing =
            (ck == 1 && pt >= 1 && pt <= 4) || ((ck == 2 || ck == 3) && (pt == 2 || pt == 4));
        return !computing;
    }
    return false;
}

void FillSentinels(TParamItems& list) {
    for (int i = 0; i < list.Count(); ++i) {
        list[i].Value = 1000.0 + i;
        list[i].Selected = true;
    }
}

TEST(FlowSegmentAnalyses, EveryKindTestKindCoordinateSystemAndFluid) {
    TFrameworkData data;
    std::ifstream in(kDataDir + "segment_results.csv");
    ASSERT_TRUE(in) << "missing segment_results.csv";
    std::string row;
    int rows = 0;
    while (std::getline(in, row)) {
        if (row.empty() || row[0] == '#' || row.rfind("kind,", 0) == 0) {
            continue;
        }
        const std::vector<std::string> f = Split(row, ',');
        ASSERT_GE(f.size(), 5u) << row;
        const int kind = std::stoi(f[0]);
        const bool logLog = f[1] == "loglog";
        const int pt = std::stoi(f[2]);
        const int ck = std::stoi(f[3]);
        const int fluid = std::stoi(f[4]);
        std::map<int, std::pair<double, bool>> expected;
        if (f.size() > 5) {
            for (const std::string& item : Split(f[5], '|')) {
                const auto colon = item.find(':');
                const bool selected = item.back() == '*';
                const std::string value =
                    item.substr(colon + 1, item.size() - colon - 1 - (selected ? 1 : 0));
                expected[std::stoi(item.substr(0, colon))] = {std::stod(value), selected};
            }
        }

        auto segment = CreateFlowSegment(kind, fluid);
        ASSERT_NE(segment, nullptr) << kind;
        segment->StartDotNum = 4;
        segment->EndDotNum = 6;
        TParamItems& list = logLog ? *segment->LineParams : *segment->ResultParams;
        FillSentinels(*segment->ResultParams);
        FillSentinels(*segment->LineParams);
        TTableInputs inputs(fluid);
        inputs.Line.PeriodType = pt;
        inputs.Line.CoordinateKind = ck;
        if (logLog) {
            segment->AnalyseLogLogLine(inputs.Line);
        } else {
            segment->AnalyseLine(inputs.Line);
        }
        // A clock the period is not read on is said, with the values the table
        // gives (the line, and what the branch wrote) left as they are.
        const bool refused = !logLog && RefusedClock(kind, pt, ck);
        EXPECT_EQ(segment->AnalysisErrorKey, refused ? "message5753" : "") << row;
        EXPECT_EQ(segment->AnalysisError.empty(), !refused) << row;
        for (int i = 0; i < list.Count(); ++i) {
            const auto it = expected.find(i);
            const double value = it != expected.end() ? it->second.first : 1000.0 + i;
            const bool selected = it != expected.end() && it->second.second;
            EXPECT_TRUE(SameValue(list[i].Value, value))
                << row << "\n  position " << i << " (" << list[i].Code << "): " << list[i].Value
                << " expected " << value;
            EXPECT_EQ(list[i].Selected, selected)
                << row << "\n  position " << i << " (" << list[i].Code << ")";
        }
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

// ---- Synthetic well tests ---------------------------------------------------------------

struct TSynthetic {
    std::map<std::string, double> Params;
    std::map<std::string, std::vector<std::pair<double, double>>> Series; // (t, p)
};

TSynthetic ReadSynthetic() {
    TSynthetic d;
    std::ifstream in(kDataDir + "line_source_tests.csv");
    EXPECT_TRUE(in) << "missing line_source_tests.csv";
    std::string row;
    while (std::getline(in, row)) {
        if (row.rfind("# ", 0) == 0) {
            const auto eq = row.find(" = ");
            if (eq != std::string::npos) {
                d.Params[row.substr(2, eq - 2)] = std::stod(row.substr(eq + 3));
            }
            continue;
        }
        const std::vector<std::string> f = Split(row, ',');
        if (f.size() == 3 && f[0] != "series") {
            d.Series[f[0]].emplace_back(std::stod(f[1]), std::stod(f[2]));
        }
    }
    return d;
}

class SegmentSynthetic : public ::testing::Test {
protected:
    void SetUp() override {
        Data = ReadSynthetic();
        ASSERT_EQ(Data.Series.size(), 5u);
    }
    double P(const char* name) const { return Data.Params.at(name); }

    // What the chart layer hands over for the points of a series with t in
    // [t1, t2] on the semi-log plot of the time function X: the least-squares
    // line of p on lg X, the time function and the elapsed times of every point,
    // the segment's fitted range.
    TFittedLine Fit(TFlowSegment& segment, const char* series, double t1, double t2,
                    const std::function<double(double)>& X) {
        TFittedLine line;
        TWellDataRecord& w = line.Well;
        w.Ct() = P("Ct");
        w.q() = P("q");
        w.tp() = P("tp");
        w.phi() = P("phi");
        w.h() = P("h");
        w.B() = P("B");
        w.mu() = P("mu");
        w.rw() = P("rw");
        line.SemilogTime.push_back(0);
        line.ElapsedTime.push_back(0);
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        int number = 0;
        segment.StartDotNum = -1;
        for (const auto& [t, p] : Data.Series.at(series)) {
            line.SemilogTime.push_back(X(t));
            line.ElapsedTime.push_back(t);
            if (t >= t1 && t <= t2) {
                if (segment.StartDotNum < 0) {
                    segment.StartDotNum = number;
                }
                segment.EndDotNum = number;
                const double x = std::log10(X(t));
                n += 1;
                sx += x;
                sy += p;
                sxx += x * x;
                sxy += x * p;
            }
            ++number;
        }
        EXPECT_GE(n, 5) << "too few points in the fit window";
        line.Slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        line.Intercept = (sy - line.Slope * sx) / n;
        return line;
    }

    double Value(const TFlowSegment& segment, const char* code) const {
        const TParam* item = segment.ResultParams->FindByCode(code);
        EXPECT_NE(item, nullptr) << code;
        return item != nullptr ? item->Value : std::numeric_limits<double>::quiet_NaN();
    }
    bool Selected(const TFlowSegment& segment, const char* code) const {
        const TParam* item = segment.ResultParams->FindByCode(code);
        return item != nullptr && item->Selected;
    }

    TSynthetic Data;
};

TEST_F(SegmentSynthetic, DrawdownGivesBackPermeabilityAndSkin) {
    TFrameworkData data;
    auto segment = NewFlowSegment<TFlowSegment2>(0);
    TFittedLine line = Fit(*segment, "drawdown", 0.5, 50, [](double t) { return t; });
    line.PeriodIndex = 1;
    line.PeriodType = 1;
    line.CoordinateKind = 1;
    line.FlowPeriods.Time = {0, 0, 50};
    // Oil: in a falling period PressureA is the largest pressure, the initial one.
    line.PressureA = P("pi");
    line.PressureB = Data.Series.at("drawdown").back().second;
    segment->AnalyseLine(line);
    EXPECT_EQ(segment->AnalysisError, "");
    EXPECT_LT(line.Slope, 0);
    EXPECT_NEAR(Value(*segment, "17.3"), P("k"), 0.01 * P("k"));
    EXPECT_NEAR(Value(*segment, "17.2"), P("S"), 0.01 * P("S"));
    EXPECT_NEAR(Value(*segment, "17.5"), P("k") * P("h") / P("mu"),
                0.01 * P("k") * P("h") / P("mu"));
    for (const char* code : {"17.11", "17.5", "17.3", "17.2", "17.12", "17.17"}) {
        EXPECT_TRUE(Selected(*segment, code)) << code;
    }
    // Kind "2" reaches as far as the period lasted: 50 h.
    EXPECT_NEAR(Value(*segment, "17.17"),
                InvestigationRadius(Value(*segment, "17.3"), P("mu"), P("phi"), P("Ct"), 50), 1e-9);
}

TEST_F(SegmentSynthetic, BuildupGivesBackPermeabilityAndSkinOnEveryTimeAxis) {
    TFrameworkData data;
    const double tp = P("tp");
    struct Case {
        int CoordinateKind;
        std::function<double(double)> X;
        double T1, T2; // the fit window in elapsed time, h
    };
    const Case cases[] = {
        {1, [](double dt) { return dt; }, 1, 8},                      // dt, dt << tp
        {2, [tp](double dt) { return dt / (tp + dt); }, 1, 100},      // Horner ratio
        {3, [tp](double dt) { return tp * dt / (tp + dt); }, 1, 100}, // equivalent time
    };
    for (const Case& c : cases) {
        for (int kind : {2, 17, 29}) {
            auto segment = CreateFlowSegment(kind, 0);
            TFittedLine line = Fit(*segment, "buildup", c.T1, c.T2, c.X);
            line.PeriodIndex = 2;
            line.PeriodType = 2;
            line.CoordinateKind = c.CoordinateKind;
            line.FlowPeriods.Time = {0, 0, tp, tp + 100};
            // Oil: in a rising period PressureA is the smallest, the flowing
            // pressure at the shut-in.
            line.PressureA = P("pwf_tp");
            line.PressureB = Data.Series.at("buildup").back().second;
            segment->AnalyseLine(line);
            SCOPED_TRACE("kind " + std::to_string(kind) + ", coordinate system " +
                         std::to_string(c.CoordinateKind));
            EXPECT_EQ(segment->AnalysisError, "");
            EXPECT_NEAR(Value(*segment, "17.3"), P("k"), 0.01 * P("k"));
            EXPECT_NEAR(Value(*segment, "17.2"), P("S"), 0.01 * P("S"));
            EXPECT_TRUE(Selected(*segment, "17.3"));
            EXPECT_TRUE(Selected(*segment, "17.2"));
            if (c.CoordinateKind == 2) {
                // The Horner line extrapolates to the initial pressure: its
                // intercept, shown as the extrapolated pressure p*.
                EXPECT_NEAR(Value(*segment, "17.9"), P("pi"), 1e-3);
                EXPECT_NEAR(Value(*segment, "17.7"), P("pi"), 1e-3);
                EXPECT_TRUE(Selected(*segment, "17.7"));
            }
            if (kind != 2) {
                // The radius of investigation at the last fitted point's elapsed
                // time on every axis, the Horner ratio included.
                const double dt =
                    line.ElapsedTime[static_cast<std::size_t>(segment->EndDotNum) + 1];
                EXPECT_NEAR(Value(*segment, "17.17"),
                            InvestigationRadius(Value(*segment, "17.3"), P("mu"), P("phi"), P("Ct"),
                                                c.CoordinateKind == 3 ? c.X(dt) : dt),
                            1e-9);
                EXPECT_GT(Value(*segment, "17.17"), 10.0);
            }
        }
    }
}

// The measured pressure of a series at an elapsed time, by linear
// interpolation in lg t between its points.
double PressureAt(const std::vector<std::pair<double, double>>& series, double t) {
    for (std::size_t i = 1; i < series.size(); ++i) {
        if (series[i].first >= t) {
            const auto& [t0, p0] = series[i - 1];
            const auto& [t1, p1] = series[i];
            const double f = std::log10(t / t0) / std::log10(t1 / t0);
            return p0 + f * (p1 - p0);
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// A buildup read on each of its clocks gives back k, S, the pressure at an
// infinite shut-in (pi in an infinite reservoir) and the pressure at 1 h, after
// one rate and after four. The clocks are written here from their definitions:
// elapsed time (MDH, only while dt << tp), the Horner ratio and Agarwal's
// equivalent time on the producing time tp = Np / q_last, and the superposition
// time (4) and superposition equivalent time (5) of the whole rate history.
TEST_F(SegmentSynthetic, ShutInClocksGiveKSkinPStarAndP1h) {
    TFrameworkData data;
    struct History {
        const char* Series;
        const char* Pwf;
        std::vector<double> T; // boundary times, h; the last is the shut-in
        std::vector<double> Q; // the rate of each period, m3/d
    };
    const double tp1 = P("tp");
    const History histories[] = {
        {"buildup", "pwf_tp", {0, tp1}, {P("q")}},
        {"buildup4", "pwf4", {0, 20, 50, 90, 140}, {40, 80, 60, 100}},
    };
    for (const History& h : histories) {
        const std::size_t n = h.Q.size();
        const double shut = h.T.back();
        double volume = 0;
        for (std::size_t j = 0; j < n; ++j) {
            volume += h.Q[j] * (h.T[j + 1] - h.T[j]);
        }
        const double qLast = h.Q.back();
        const double tp = volume / qLast;
        // lg of the superposition equivalent time: sum_j (dQ_j / q_last) lg(t - T_j).
        const auto superposed = [&](double dt, bool atShutIn) {
            double sum = 0, before = 0;
            for (std::size_t j = 0; j < n; ++j) {
                sum += (h.Q[j] - before) / qLast * std::log10(shut + (atShutIn ? 0 : dt) - h.T[j]);
                before = h.Q[j];
            }
            return sum;
        };
        struct Clock {
            int Kind;
            std::function<double(double)> X;
            double T1, T2;    // the fit window in elapsed time, h
            double K, S, Pst; // tolerances: relative, absolute, MPa (Pst 0: no p*)
        };
        const Clock clocks[] = {
            {1, [](double dt) { return dt; }, 0.5, 3, 0.03, 0.15, 0},
            {2, [tp](double dt) { return dt / (tp + dt); }, 1, 100, 0.01, 0.05, 0.01},
            {3, [tp](double dt) { return tp * dt / (tp + dt); }, 1, 100, 0.01, 0.05, 0.01},
            {4, [&](double dt) { return std::pow(10.0, std::log10(dt) - superposed(dt, false)); },
             1, 100, 0.01, 0.05, 0.01},
            {5,
             [&](double dt) {
                 return std::pow(10.0,
                                 std::log10(dt) - superposed(dt, false) + superposed(dt, true));
             },
             1, 100, 0.01, 0.05, 0.01},
        };
        for (Clock c : clocks) {
            SCOPED_TRACE(std::string(h.Series) + " on coordinate system " + std::to_string(c.Kind));
            if (n > 1 && (c.Kind == 2 || c.Kind == 3)) {
                // After several rates the Horner and Agarwal forms take the
                // history as one rate for tp = Np / q_last: an approximation
                // (here 2 % in k and 0.16 in S on a last rate of 50 h read from
                // 1 to 100 h), which the superposition clocks do not make.
                c.K = 0.03;
                c.S = 0.25;
                c.Pst = 0.05;
            }
            auto segment = NewFlowSegment<TFlowSegment2>(0);
            TFittedLine line = Fit(*segment, h.Series, c.T1, c.T2, c.X);
            line.Well.q() = qLast;
            line.Well.tp() = tp;
            line.PeriodIndex = static_cast<int>(n) + 1;
            line.PeriodType = n == 1 ? 2 : 4;
            line.CoordinateKind = c.Kind;
            // Row m + 1 holds the end of period m and its rate; the shut-in is
            // period n + 1 (rate 0).
            line.RateHistory.Count = static_cast<int>(n) + 2;
            line.RateHistory.Time = {0, 0};
            line.RateHistory.Value = {0, 0};
            for (std::size_t j = 0; j < n; ++j) {
                line.RateHistory.Time.push_back(h.T[j + 1]);
                line.RateHistory.Value.push_back(h.Q[j]);
            }
            line.RateHistory.Time.push_back(shut + 1000);
            line.RateHistory.Value.push_back(0);
            line.FlowPeriods = line.RateHistory;
            line.PressureA = P(h.Pwf);
            line.PressureB = Data.Series.at(h.Series).back().second;
            segment->AnalyseLine(line);
            EXPECT_EQ(segment->AnalysisError, "");
            EXPECT_GT(line.Slope, 0);
            EXPECT_NEAR(Value(*segment, "17.3"), P("k"), c.K * P("k"));
            EXPECT_NEAR(Value(*segment, "17.2"), P("S"), c.S);
            EXPECT_TRUE(Selected(*segment, "17.3"));
            EXPECT_TRUE(Selected(*segment, "17.2"));
            if (c.Pst > 0) {
                EXPECT_NEAR(Value(*segment, "17.7"), P("pi"), c.Pst);
                EXPECT_TRUE(Selected(*segment, "17.7"));
            } else {
                EXPECT_FALSE(Selected(*segment, "17.7")) << "elapsed time gives no p*";
            }
            // p1h on the line is the measured pressure an hour after the shut-in.
            EXPECT_NEAR(Value(*segment, "17.8"), PressureAt(Data.Series.at(h.Series), 1.0), 0.01);
            EXPECT_TRUE(Selected(*segment, "17.8"));
        }
    }
}

TEST_F(SegmentSynthetic, SealingFaultDoublesTheSlopeAndGivesItsDistance) {
    TFrameworkData data;
    const auto identity = [](double t) { return t; };
    auto radial = NewFlowSegment<TFlowSegment2>(0);
    auto fault = NewFlowSegment<TFlowSegment3>(0);
    TFittedLine early = Fit(*radial, "fault", 0.05, 0.5, identity);
    TFittedLine late = Fit(*fault, "fault", 2e4, 1e6, identity);
    for (TFittedLine* line : {&early, &late}) {
        line->PeriodIndex = 1;
        line->PeriodType = 1;
        line->CoordinateKind = 1;
        line->FlowPeriods.Time = {0, 0, 1e5};
        line->PressureA = P("pi");
        line->PressureB = Data.Series.at("fault").back().second;
    }
    radial->AnalyseLine(early);
    fault->AnalyseLine(late);
    EXPECT_NEAR(Value(*fault, "17.15") / Value(*radial, "17.15"), 2.0, 0.01);
    // Both segments give back the permeability: the fault's halves its slope.
    EXPECT_NEAR(Value(*radial, "17.3"), P("k"), 0.01 * P("k"));
    EXPECT_NEAR(Value(*fault, "17.3"), P("k"), 0.01 * P("k"));
    // The fault's distance from the time at which the two lines meet.
    const double tx = SemilogIntersectionTime(Value(*radial, "17.15"), Value(*fault, "17.15"),
                                              Value(*radial, "17.14"), Value(*fault, "17.14"));
    const double distance =
        FaultDistanceFromTime(Value(*radial, "17.3"), P("mu"), tx, P("phi"), P("Ct"));
    EXPECT_NEAR(distance, P("fault"), 0.01 * P("fault"));
}

TEST_F(SegmentSynthetic, RightAngleWedgeQuadruplesTheSlope) {
    TFrameworkData data;
    const auto identity = [](double t) { return t; };
    auto radial = NewFlowSegment<TFlowSegment2>(0);
    auto wedge = NewFlowSegment<TFlowSegment23>(0);
    TFittedLine early = Fit(*radial, "wedge90", 0.05, 0.5, identity);
    TFittedLine late = Fit(*wedge, "wedge90", 4e4, 1e6, identity);
    for (TFittedLine* line : {&early, &late}) {
        line->PeriodIndex = 1;
        line->PeriodType = 1;
        line->CoordinateKind = 1;
        line->FlowPeriods.Time = {0, 0, 1e6};
        line->PressureA = P("pi");
        line->PressureB = Data.Series.at("wedge90").back().second;
    }
    radial->AnalyseLine(early);
    wedge->AnalyseLine(late);
    EXPECT_NEAR(WedgeAngleFromSlopes(Value(*radial, "17.15"), Value(*wedge, "17.15")), 90, 0.9);
    EXPECT_NEAR(Value(*radial, "17.3"), P("k"), 0.01 * P("k"));
    EXPECT_NEAR(Value(*wedge, "17.3"), P("k"), 0.01 * P("k"));
    EXPECT_TRUE(Selected(*wedge, "17.3"));
}

TEST_F(SegmentSynthetic, DerivativePlateauOnTheLogLogPlot) {
    TFrameworkData data;
    // The log-log line of radial flow is the derivative plateau q mu B / (4 pi k h).
    // The plots show the pressure change itself on every clock, the
    // superposition ones too: the plateau is the same level on each.
    for (int kind : {2, 13, 18, 29}) {
        for (int ck : {1, 3, 4, 5}) {
            auto segment = CreateFlowSegment(kind, 0);
            TFittedLine line = Fit(*segment, "drawdown", 0.5, 50, [](double t) { return t; });
            line.CoordinateKind = ck;
            line.Slope = 0;
            line.Intercept = P("plateau");
            segment->AnalyseLogLogLine(line);
            const TParamItems& l = *segment->LineParams;
            EXPECT_NEAR(l[3].Value, P("k"), 0.01 * P("k")) << kind << " " << ck;
            EXPECT_NEAR(l[2].Value, P("k") * P("h") / P("mu"), 0.01 * P("k") * P("h") / P("mu"));
            EXPECT_TRUE(l[2].Selected && l[3].Selected);
        }
    }
}

// ---- The guard ----------------------------------------------------------------------------

TEST(FlowSegmentAnalyses, GuardEndsTheAnalysisAndKeepsWhatWasWritten) {
    TFrameworkData data;
    TTableInputs inputs(0);
    inputs.Line.PeriodType = 4;
    inputs.Line.CoordinateKind = 4;
    inputs.Line.PeriodIndex = 7; // beyond the rate history: the superposition skin fails
    auto segment = NewFlowSegment<TFlowSegment17>(0);
    segment->EndDotNum = 6;
    FillSentinels(*segment->ResultParams);
    segment->AnalyseLine(inputs.Line);
    EXPECT_TRUE(segment->Calced);
    EXPECT_NE(segment->AnalysisError, "");
    // The rate history forms no superposition clock for the period: said so.
    EXPECT_EQ(segment->AnalysisErrorKey, "message5752");
    const TParamItems& r = *segment->ResultParams;
    // Written before the skin: pressures, mobility-thickness and permeability.
    EXPECT_EQ(r[2].Value, 21.0);
    EXPECT_EQ(r[3].Value, 26.0);
    EXPECT_NEAR(r[6].Value, 0.002121 * 80 * 1.25 / 0.8, 1e-12);
    EXPECT_NEAR(r[7].Value, r[6].Value * 1.6 / 12, 1e-12);
    // The rest keeps its previous values, and the branch's selection is not made.
    EXPECT_EQ(r[8].Value, 1008.0);
    EXPECT_EQ(r[11].Value, 1011.0);
    for (int i = 1; i < r.Count(); ++i) {
        EXPECT_FALSE(r[i].Selected) << r[i].Code;
    }
    EXPECT_TRUE(r[0].Selected);

    // The next analysis that runs through clears the message.
    inputs.Line.PeriodIndex = 2;
    segment->AnalyseLine(inputs.Line);
    EXPECT_EQ(segment->AnalysisError, "");
    EXPECT_TRUE(r[8].Selected);
}

TEST(FlowSegmentAnalyses, MissingDocumentDataEndTheAnalysisQuietly) {
    TFrameworkData data;
    TTableInputs inputs(0);
    inputs.Line.PeriodType = 1;
    inputs.Line.CoordinateKind = 1;
    struct Case {
        int Kind;
        std::function<void(TFittedLine&)> Spoil;
        std::set<int> Written; // the positions the analysis writes before it stops
    };
    const Case cases[] = {
        // No document: the interference and horizontal-well kinds read base values first.
        {30, [](TFittedLine& l) { l.Document = nullptr; }, {}},
        {27, [](TFittedLine& l) { l.Document = nullptr; }, {}},
        // The last fitted point outside the period's points.
        {17, [](TFittedLine& l) { l.SemilogTime.resize(3); }, {}},
        {27, [](TFittedLine& l) { l.SemilogTime.clear(); }, {}},
        // The flow period outside the flow periods: "2" has no investigation time.
        {2, [](TFittedLine& l) { l.PeriodIndex = 4; }, {}},
        // The fault kinds read the end time for the radius, after the skin.
        {23, [](TFittedLine& l) { l.SemilogTime.resize(2); }, {2, 3, 4, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        auto segment = CreateFlowSegment(c.Kind, 0);
        segment->EndDotNum = 6;
        FillSentinels(*segment->ResultParams);
        TFittedLine line = inputs.Line;
        c.Spoil(line);
        EXPECT_NO_THROW(segment->AnalyseLine(line)) << c.Kind;
        EXPECT_NE(segment->AnalysisError, "") << c.Kind;
        const TParamItems& r = *segment->ResultParams;
        EXPECT_EQ(r[0].Value, 0.8);
        for (int i = 1; i < r.Count(); ++i) {
            EXPECT_FALSE(r[i].Selected) << c.Kind << " " << r[i].Code;
        }
        for (int i = 2; i < r.Count(); ++i) {
            EXPECT_EQ(r[i].Value != 1000.0 + i, c.Written.count(i) == 1)
                << c.Kind << " " << r[i].Code;
        }
    }
    // The branches of the systems 4 and 5 compute no radius and need no time.
    for (int kind : {2, 17}) {
        auto segment = CreateFlowSegment(kind, 0);
        TFittedLine line = inputs.Line;
        line.PeriodType = 3;
        line.CoordinateKind = 5;
        line.SemilogTime.clear();
        line.ElapsedTime.clear();
        line.FlowPeriods = TTestDataRecord{};
        segment->AnalyseLine(line);
        EXPECT_EQ(segment->AnalysisError, "") << kind;
        EXPECT_TRUE((*segment->ResultParams)[8].Selected) << "skin of " << kind;
    }
    // EndDotNum unset (-1) is no point either.
    auto segment = NewFlowSegment<TFlowSegment9>(0);
    segment->AnalyseLine(inputs.Line);
    EXPECT_NE(segment->AnalysisError, "");
}

TEST(FlowSegmentAnalyses, PerforatedThicknessMustBePositive) {
    TFrameworkData data;
    TTableInputs inputs(0);
    inputs.Line.PeriodType = 1;
    inputs.Line.CoordinateKind = 1;
    for (double hp : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        auto segment = NewFlowSegment<TFlowSegment19>(0);
        inputs.Line.PerforatedThickness = hp;
        EXPECT_THROW(segment->AnalyseLine(inputs.Line), ETavixError) << hp;
    }
    // The default is the one the question offers.
    EXPECT_EQ(TFittedLine{}.PerforatedThickness, 10.0);
    auto segment = NewFlowSegment<TFlowSegment19>(0);
    inputs.Line.PerforatedThickness = 10.0;
    segment->AnalyseLine(inputs.Line);
    EXPECT_NEAR((*segment->ResultParams)[3].Value, 0.002121 * 80 * 1.25 / 0.8 * 1.6 / 10, 1e-12);
    // With PeriodType 1 on the Horner plot only the line is stored.
    inputs.Line.CoordinateKind = 2;
    auto other = NewFlowSegment<TFlowSegment19>(0);
    other->AnalyseLine(inputs.Line);
    EXPECT_EQ((*other->ResultParams)[2].Value, 0.0);
}

// ---- Worked numbers ----------------------------------------------------------------------

TEST(FlowSegmentAnalyses, WorkedNumbers) {
    TFrameworkData data;
    TFittedLine line;
    line.Well.q() = 100;
    line.Well.B() = 1.2;
    line.Well.mu() = 2;
    line.Well.h() = 10;
    line.Slope = 0.5;
    line.Intercept = 20;
    line.PeriodType = 1;
    line.CoordinateKind = 1;
    line.SemilogTime = {0, 5};
    line.ElapsedTime = {0, 5};
    // Mobility-thickness of the fault and wedge kinds: 0.002121 q B / m times
    // 2, 12, 6, 4 and 3.
    const std::pair<int, double> bounded[] = {
        {3, 1.01808}, {4, 6.10848}, {22, 3.05424}, {23, 2.03616}, {24, 1.52712}};
    for (const auto& [kind, kh] : bounded) {
        for (double slope : {0.5, -0.5}) {
            auto segment = CreateFlowSegment(kind, 0);
            segment->EndDotNum = 0;
            line.Slope = slope;
            segment->AnalyseLine(line);
            const TParamItems& r = *segment->ResultParams;
            EXPECT_NEAR(r[6].Value, kh, 1e-12) << kind;
            EXPECT_NEAR(r[7].Value, kh * 0.2, 1e-12) << kind;
            EXPECT_NEAR(r[11].Value, kh * 2, 1e-12) << kind;
            // A log-log line changes nothing.
            segment->Calced = false;
            segment->AnalyseLogLogLine(line);
            EXPECT_FALSE(segment->Calced);
            EXPECT_EQ((*segment->LineParams)[0].Value, 0.0);
        }
    }
    line.Slope = 0.5;

    // Storage: q 100, B 1.2 and 0.5 MPa/h give 10 m3/MPa.
    auto storage = NewFlowSegment<TFlowSegment1>(0);
    storage->AnalyseLine(line);
    EXPECT_NEAR((*storage->ResultParams)[2].Value, 10.0, 1e-12);
    EXPECT_TRUE((*storage->ResultParams)[2].Selected);
    // The unit-slope line on the log-log plot: the pressure change at 1 h, on
    // the superposition clock too (whose plot shows the change itself), and a
    // negative rate gives the same storage.
    line.Well.q() = -100;
    line.Intercept = 0.5;
    line.CoordinateKind = 4;
    storage->AnalyseLogLogLine(line);
    EXPECT_NEAR((*storage->LineParams)[2].Value, 10.0, 1e-12);
    line.Well.q() = 100;
    line.CoordinateKind = 1;

    // Interference: 0.9077 - b / m = 0 makes "2.13" = "17.5" / r^2.
    TFakeDocument doc;
    doc.Set("1.22", 10);
    auto interference = NewFlowSegment<TFlowSegment30>(0);
    line.Slope = 2;
    line.Intercept = 1.8154;
    line.Document = &doc;
    interference->AnalyseLine(line);
    const TParamItems& r = *interference->ResultParams;
    EXPECT_NEAR(r[4].Value, r[2].Value / 100, 1e-12);
    EXPECT_NEAR(r[2].Value, 0.002121 * 100 * 1.2 / 2, 1e-12);
}

// The transition's level "19.1" is its line's pressure at the centre of its
// points in lg X (the mean of its points' pressures, which a least-squares line
// passes through), whatever the plot's clock; points off the plot end it.
TEST(FlowSegmentAnalyses, TransitionKeepsItsLineAtTheCentreOfItsPoints) {
    TFrameworkData data;
    TTableInputs inputs(0);
    inputs.Line.PeriodType = 2;
    inputs.Line.CoordinateKind = 2;
    inputs.Line.Slope = 0.05;
    inputs.Line.Intercept = 24.0;
    inputs.Line.SemilogTime = {0, 0.001, 0.01, 0.1, 1};
    auto transition = NewFlowSegment<TFlowSegment12>(0);
    transition->StartDotNum = 1; // X 0.01 and 0.1: lg X -2 and -1
    transition->EndDotNum = 2;
    transition->AnalyseLine(inputs.Line);
    EXPECT_EQ(transition->AnalysisError, "");
    EXPECT_TRUE(transition->Calced);
    const TParam& level = *transition->ResultParams->FindByCode("19.1");
    EXPECT_NEAR(level.Value, 24.0 + 0.05 * -1.5, 1e-12);
    EXPECT_TRUE(level.Selected);
    transition->EndDotNum = 7;
    transition->AnalyseLine(inputs.Line);
    EXPECT_NE(transition->AnalysisError, "");
    EXPECT_FALSE(transition->ResultParams->FindByCode("19.1")->Selected);
}

// A placed line is refused when it cannot stand for its segment: too few
// points, no slope, or a radial line against the period's own direction, which
// a water injector's fall-off (pressure falling, its PressureA and PressureB
// kept low first) must pass like a producer's drawdown.
TEST(FlowSegmentAnalyses, LinesThatCannotStandForTheirSegmentAreRefused) {
    TFrameworkData data;
    struct TCase {
        int Kind;
        int First, Last;
        double Slope;
        bool Falls;
        double PressureA, PressureB; // as the chart layer fills them
        const char* Refusal;
    };
    const TCase cases[] = {
        {2, 4, 6, 0.5, false, 20, 26, ""},            // a buildup's radial line
        {2, 4, 5, 0.5, false, 20, 26, "message5301"}, // two points
        {2, 4, 4, 0.5, false, 20, 26, "message5301"},
        {2, 4, 9, 0.0, false, 20, 26, "message5302"}, // flat
        {2, 4, 9, std::numeric_limits<double>::quiet_NaN(), false, 20, 26, "message5302"},
        {2, 4, 9, -0.5, false, 20, 26, "message5303"},  // falling in a buildup
        {2, 4, 9, 0.5, true, 26, 20, "message5303"},    // rising in a drawdown
        {2, 4, 9, -0.5, true, 26, 20, ""},              // a drawdown's radial line
        {2, 4, 9, -0.5, true, 20, 26, ""},              // a water injector's fall-off
        {2, 4, 9, 0.5, false, 26, 20, ""},              // a water injector's injection
        {13, 4, 9, -0.5, false, 20, 26, "message5303"}, // the total system's line
        {3, 4, 9, -0.5, false, 20, 26, "message5303"},  // a bounded radial line
        {12, 4, 9, 0.0, false, 20, 26, ""},             // the transition is flat by nature
        {12, 4, 5, 0.0, false, 20, 26, "message5301"},
        {5, 4, 9, -0.5, false, 20, 26, ""}, // not radial: no direction asked
    };
    for (const TCase& c : cases) {
        auto segment = CreateFlowSegment(c.Kind, 0);
        ASSERT_NE(segment, nullptr) << c.Kind;
        TFittedLine line;
        line.Slope = c.Slope;
        line.PressureA = c.PressureA;
        line.PressureB = c.PressureB;
        EXPECT_EQ(SegmentLineRefusal(*segment, line, c.First, c.Last, c.Falls), c.Refusal)
            << "kind " << c.Kind << " points " << c.First << ".." << c.Last << " slope " << c.Slope
            << (c.Falls ? " falling" : " rising");
    }
}

TEST(FlowSegmentAnalyses, KindsThatDoNothingLeaveTheSegmentAsItWas) {
    TFrameworkData data;
    TTableInputs inputs(0);
    inputs.Line.PeriodType = 2;
    inputs.Line.CoordinateKind = 1;
    // Log-log lines of the linear and boundary-dominated kinds.
    for (int kind : {5, 6, 7, 8}) {
        auto segment = CreateFlowSegment(kind, 0);
        segment->AnalyseLogLogLine(inputs.Line);
        EXPECT_FALSE(segment->Calced) << kind;
        EXPECT_EQ((*segment->LineParams)[0].Value, 0.0) << kind;
    }
    // The steady kind computes exactly what the pseudo-steady one does.
    auto pss = NewFlowSegment<TFlowSegment7>(0);
    auto steady = NewFlowSegment<TFlowSegment8>(0);
    inputs.Line.Slope = -0.02;
    pss->AnalyseLine(inputs.Line);
    steady->AnalyseLine(inputs.Line);
    for (int i = 0; i < pss->ResultParams->Count(); ++i) {
        EXPECT_EQ((*pss->ResultParams)[i].Value, (*steady->ResultParams)[i].Value);
        EXPECT_EQ((*pss->ResultParams)[i].Selected, (*steady->ResultParams)[i].Selected);
        EXPECT_TRUE((*pss->ResultParams)[i].Selected || i == 1) << i;
    }
}

} // namespace
} // namespace tavix
