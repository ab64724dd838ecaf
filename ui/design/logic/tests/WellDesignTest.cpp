// The well-test design: the schedule's check and export, the request sets, the
// reply read whole, the native design against the superposition of the model's
// own single-rate curves (tools/model-curve), and the period plots against
// their textbook values.

#include "tavix/design/WellDesign.h"
#include "tavix/design/DesignPeriod.h"

#include "tavix/core/PythonRequests.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

namespace tavix {
namespace {

std::vector<std::string> Numbers(const std::vector<TScheduleRow>& rows) {
    std::vector<std::string> n;
    for (const TScheduleRow& r : rows) {
        n.push_back(r.Number);
    }
    return n;
}

TEST(DesignSchedule, CheckMarksRepeatedTimesAndSorts) {
    struct Case {
        std::vector<double> Times;
        std::vector<std::string> Numbers;
        bool Valid;
    };
    for (const Case& c : {Case{{}, {}, true}, Case{{24, 0}, {"1", "2"}, true},
                          Case{{0, 24, 24, 48}, {"1", "2", "! 3", "4"}, false},
                          Case{{0, 0}, {"1", "! 2"}, false}}) {
        std::vector<TScheduleRow> rows;
        for (double t : c.Times) {
            rows.push_back({"!-1", t, t, 0});
        }
        EXPECT_EQ(ScheduleIsValid(rows), c.Valid);
        EXPECT_EQ(Numbers(rows), c.Numbers);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_LE(rows[i - 1].Time, rows[i].Time);
        }
    }
    // The two-row schedule is one period of 24 h at 50 m3/d, whatever the row order.
    const TTestDataRecord schedule = ScheduleRecord({{"1", 24, 50, 0}, {"2", 0, 0, 0}});
    const TJson data = DesignDataPar(schedule);
    EXPECT_EQ(data["Flow_Period_Time"], TJson({24.0}));
    EXPECT_EQ(data["Flow_Period_Rate"], TJson({50.0}));
    EXPECT_EQ(data["Flow_Period_Selected"], 0);
    EXPECT_TRUE(data["t"].empty());
}

TEST(DesignSchedule, ExportWritesTitleRowsAndInitialPressure) {
    const std::vector<TScheduleRow> rows = {{"1", 0, 0, 30}, {"2", 24, 50, 27.5}, {"3", 48, 0, 29}};
    const std::string text =
        ExportSchedule(rows, {"时间(h)", "流量(m^3/d)", "压力(MPa)"}, "原始地层压力", 30);
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), rows.size() + 2);
    EXPECT_EQ(lines[2], "24.000000      50.000000      27.500000");
    EXPECT_EQ(lines.back().substr(lines.back().size() - 2), "30");
    EXPECT_EQ(lines.back().find("原始地层压力"), 0u);
}

TEST(DesignReply, RefusedWholeWithItsReason) {
    const std::string good = R"({"Lts4Pressure": [[1, 12, 24], [25, 36, 48]],
        "Lps4Pressure": [[30, 29, 28], [28.5, 29, 29.5]], "WYCYYCPar": {"C0t": 2, "C0p": 3},
        "message": "完成!", "messagecode": [0]})";
    std::string error;
    const std::optional<TDesignResult> r = ReadDesignReply(good, 2, 10, 31, &error);
    ASSERT_TRUE(r) << error;
    // The history starts at the first row's time at the initial pressure, then
    // the reply's nodes.
    EXPECT_EQ(r->History.Count, 7);
    EXPECT_EQ(r->History.Time[1], 10);
    EXPECT_EQ(r->History.Value[1], 31);
    EXPECT_EQ(r->History.Time[5], 35); // the second period's times from the first row
    EXPECT_EQ(r->C0p, 3);
    // Row 1 is the initial pressure (no rate has flowed at its time), not the
    // reply's first node; each later row its period's own end, not a fixed 100
    // points a period.
    EXPECT_EQ(RowPressures(*r, 3), (std::vector<double>{31, 28, 29.5}));
    // The transformation is given each period led by its start: the first at
    // time 0 and the initial pressure, the second at the first one's end.
    const TJson first = DesignCoordinateDataPar(*r, {24, 48}, {50, 0}, 0);
    EXPECT_EQ(JsonNumberArray(first, "xdata"), (std::vector<double>{0, 1, 12, 24}));
    EXPECT_EQ(JsonNumberArray(first, "ydata"), (std::vector<double>{31, 30, 29, 28}));
    const TJson second = DesignCoordinateDataPar(*r, {24, 48}, {50, 0}, 1);
    EXPECT_EQ(JsonNumberArray(second, "xdata"), (std::vector<double>{24, 25, 36, 48}));
    EXPECT_EQ(JsonNumberArray(second, "ydata"), (std::vector<double>{28, 28.5, 29, 29.5}));
    EXPECT_FALSE(ReadDesignReply(good, 2, 10, std::nan(""), &error));
    struct Case {
        const char* Text;
        const char* Reason;
    };
    for (const Case& c : {
             Case{R"({"message": "压力\\流量历史计算异常!", "messagecode": [7]})",
                  "压力\\流量历史计算异常!"},
             Case{R"({"Lts4Pressure": [[0, 1]], "Lps4Pressure": [[30, 29]], "messagecode": [0]})",
                  "fewer periods"},
             Case{R"({"Lts4Pressure": [[0, 1], [0, 1]], "Lps4Pressure": [[30, null], [1, 2]],
                      "messagecode": [0]})",
                  "null"},
             Case{R"({"Lts4Pressure": [[0, 1], [0]], "Lps4Pressure": [[30, 29], [1, 2]],
                      "messagecode": [0]})",
                  "differ"},
             Case{"not json", "no JSON"},
         }) {
        std::string why;
        EXPECT_FALSE(ReadDesignReply(c.Text, 2, 0, 30, &why)) << c.Text;
        EXPECT_NE(why.find(c.Reason), std::string::npos) << why;
    }
}

// The homogeneous model with storage and skin, made by the factory.
struct TDesignFixture {
    TModelFactory Factory;
    std::unique_ptr<TModel> Model = Factory.CreateModel("AAAAAAAAAA");
    TWellDataRecord Well;
    TDesignFixture() {
        Well.h() = 10;
        Well.phi() = 0.2;
        Well.Ct() = 1e-3;
        Well.mu() = 1;
        Well.B() = 1.2;
        Well.rw() = 0.1;
        Well.q() = 10;
        Set("17.3", 0.05); // k, um2
        Set("17.2", 2);    // S
        Set("17.1", 0.01); // C, m3/MPa
        Set("17.20", 30);  // pi, MPa
    }
    void Set(const char* code, double v) {
        TParam* p = Model->Params.FindByCode(code);
        p->Value = v;
        p->MatchValue = v;
    }
    std::unique_ptr<TModel> Copy() {
        std::unique_ptr<TModel> copy = Factory.CreateModel(Model->ModelCode);
        CopyFitParams(*Model, *copy);
        return copy;
    }
};

std::vector<double> ModelCurve(double cd, double skin, const std::vector<double>& tD) {
    std::ostringstream cmd;
    cmd.precision(17);
    cmd << TAVIX_MODEL_CURVE << " AAAAAAAAAA 9.1=" << cd << " 17.2=" << skin << " --exact --tD ";
    for (std::size_t i = 0; i < tD.size(); ++i) {
        cmd << (i ? "," : "") << tD[i];
    }
    std::vector<double> pD;
    FILE* out = ::popen(cmd.str().c_str(), "r");
    if (!out) {
        return pD;
    }
    char line[256];
    bool header = true;
    while (std::fgets(line, sizeof line, out)) {
        double t = 0, p = 0, d = 0;
        if (!header && std::sscanf(line, "%lf,%lf,%lf", &t, &p, &d) == 3) {
            pD.push_back(p);
        }
        header = false;
    }
    ::pclose(out);
    return pD;
}

// p(t) = pi - sum over the rate changes dQ_i at T_i of dQ_i 0.001842 mu B / (k h)
// pD(tD(t - T_i)), pD from the model-curve tool: the design at each period's end.
TEST(NativeDesign, TwoRateScheduleIsTheSuperpositionOfSingleRateCurves) {
    TDesignFixture f;
    const TTestDataRecord schedule =
        ScheduleRecord({{"", 0, 0, 0}, {"", 24, 50, 0}, {"", 72, 20, 0}});
    std::unique_ptr<TModel> copy = f.Copy();
    const TDesignResult design = RunNativeDesign(*copy, f.Well, schedule, nullptr);
    ASSERT_EQ(design.History.Count, 201);
    const double k = 0.05, h = 10, mu = 1, B = 1.2, phi = 0.2, ct = 1e-3, rw = 0.1, C = 0.01;
    const double cd = C / (2 * std::numbers::pi * phi * ct * h * rw * rw);
    EXPECT_NEAR(copy->DimensionlessParams.FindByCode("9.1")->Value, cd, 1e-6 * cd);
    const double tf = 3.6 * k / (phi * mu * ct * rw * rw);
    const double pf = 0.001842 * mu * B / (k * h);
    // The ends of both periods: t = 24 sees the 50 m3/d step; t = 72 also the -30 step.
    const std::vector<double> pD = ModelCurve(cd, 2, {tf * 24, tf * 72, tf * 48});
    ASSERT_EQ(pD.size(), 3u);
    const double end1 = 30 - 50 * pf * pD[0];
    const double end2 = 30 - 50 * pf * pD[1] + 30 * pf * pD[2];
    const std::vector<double> rows = RowPressures(design, 3);
    EXPECT_NEAR(rows[0], 30, 1e-9);
    EXPECT_NEAR(rows[1], end1, 1e-6 * 30);
    EXPECT_NEAR(rows[2], end2, 1e-6 * 30);
    EXPECT_EQ(f.Model->DimensionlessParams.FindByCode("9.1")->Value,
              TDesignFixture().Model->DimensionlessParams.FindByCode("9.1")->Value);
}

TEST(NativeDesign, PseudoPressureOnTheCopyOnly) {
    TDesignFixture f;
    TMPDataRecord table; // pseudo-pressure = 2 p + p^2 / 100 (monotone), 0..40 MPa
    table.Pressure.assign(1, 0.0);
    table.PseudoPressure.assign(1, 0.0);
    for (int i = 0; i <= 400; ++i) {
        const double p = i * 0.1;
        table.Pressure.push_back(p);
        table.PseudoPressure.push_back(2 * p + p * p / 100);
    }
    table.Count = 401;
    const TTestDataRecord schedule = ScheduleRecord({{"", 0, 0, 0}, {"", 24, 5, 0}});
    std::unique_ptr<TModel> copy = f.Copy();
    const TDesignResult design = RunNativeDesign(*copy, f.Well, schedule, &table);
    EXPECT_EQ(f.Model->Params.FindByCode("17.20")->MatchValue, 30);
    EXPECT_EQ(f.Model->Params.FindByCode("17.20")->Value, 30);
    // Pressures, not pseudo-pressures: the start is the initial pressure again.
    EXPECT_NEAR(RowPressures(design, 2)[0], 30, 1e-9);
    EXPECT_LT(RowPressures(design, 2)[1], 30);
    EXPECT_GT(RowPressures(design, 2)[1], 25);
}

TEST(DesignRequest, FitParCarriesEveryParameterButTheInitialPressure) {
    TDesignFixture f;
    const TJson fit = DesignFitPar(*f.Model, 30);
    EXPECT_EQ(fit["Fit_x0"].size(), static_cast<std::size_t>(f.Model->Params.Count() - 1));
    EXPECT_EQ(fit["Fit_Pinitial"], TJson({30.0}));
    EXPECT_EQ(fit["mintime"], TJson({0.0001}));
    EXPECT_TRUE(fit["Filtration"].is_number_integer());
    TBaseDataManager base;
    const TJson basic = DesignBasicPar(*f.Model, f.Well, base);
    EXPECT_EQ(basic["rw"], 0.1);
    EXPECT_EQ(basic["theta1"], 90);
    EXPECT_FALSE(basic.contains("numxf"));
    // Remembered parameters return onto a new model by code.
    const TDesignParamMemory memory = RememberDesignParams(*f.Model);
    std::unique_ptr<TModel> fresh = f.Factory.CreateModel("AAAAAAAAAA");
    RestoreDesignParams(*fresh, memory);
    EXPECT_EQ(fresh->Params.FindByCode("17.1")->Value, 0.01);
}

// A period of a design that follows f(dt) from the initial pressure 30.
TDesignResult PeriodDesign(double (*f)(double)) {
    TDesignResult d;
    d.History.Time = {0, 0};
    d.History.Value = {0, 30};
    for (int i = 1; i <= 100; ++i) {
        const double t = std::pow(10.0, -3 + 4.7 * i / 100); // no step divides 0.1 cycle
        d.History.Time.push_back(t);
        d.History.Value.push_back(30 - f(t));
    }
    d.History.Count = 101;
    return d;
}

// SLPD, the slope of lg|dp/dt| against lg t, of the textbook flow regimes.
TEST(DesignPeriod, SlpdAndPpdOfTheFlowRegimes) {
    struct Case {
        const char* Regime;
        double (*F)(double);
        double Slpd;
    };
    for (const Case& c : {Case{"radial", [](double t) { return 0.5 * std::log(t); }, -1},
                          Case{"storage", [](double t) { return 2 * t; }, 0},
                          Case{"linear", [](double t) { return std::sqrt(t); }, -0.5},
                          Case{"bilinear", [](double t) { return std::pow(t, 0.25); }, -0.75}}) {
        const TDesignResult d = PeriodDesign(c.F);
        TaryDouble x(1, 0.0), y(1, 0.0);
        for (int i = 2; i <= 101; ++i) {
            x.push_back(d.History.Time[i]);
            y.push_back(30 - d.History.Value[i]);
        }
        const TaryDouble s = CalcSlpd(100, x, y);
        for (int i = 10; i <= 90; ++i) {
            EXPECT_NEAR(s[i], c.Slpd, 1e-9) << c.Regime << " at " << x[i];
        }
        const TPeriodPlots plots = NativePeriodPlots(d, 2, 30, false);
        ASSERT_EQ(plots.Slpd.size(), 101u);
        EXPECT_NEAR(plots.Slpd[50], std::fabs(c.Slpd), 1e-9) << c.Regime;
    }
    // PPD of radial flow: dp/dt = m / t (the window's difference quotient, 2 %).
    const TPeriodPlots radial = NativePeriodPlots(
        PeriodDesign([](double t) { return 0.5 * std::log(t) + 5; }), 2, 30, false);
    for (int i = 10; i <= 90; ++i) {
        EXPECT_NEAR(radial.Ppd[i] * radial.Dt[i] / 0.5, 1, 0.02);
        EXPECT_NEAR(radial.Log[i], radial.Ppd[i] * radial.Dt[i], 1e-12);
    }
    EXPECT_EQ(radial.Dt[0], 0);
}

TEST(DesignPeriod, SlugIntegralIsTheCumulativeTrapezoidPlusTheFirstRectangle) {
    std::ifstream in(std::string(TAVIX_TEST_DATA_DIR) + "/slug_integral.csv");
    std::string line;
    std::getline(in, line);
    std::vector<double> x, y, expected;
    while (std::getline(in, line)) {
        double a = 0, b = 0, c = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &a, &b, &c), 3);
        x.push_back(a);
        y.push_back(b);
        expected.push_back(c);
    }
    ASSERT_EQ(x.size(), 41u);
    // A one-period design whose pressure change after the start is y at dt = x.
    TDesignResult d;
    d.History.Time = {0, 0};
    d.History.Value = {0, 30};
    for (int i = 1; i <= 100; ++i) {
        const std::size_t j = std::min<std::size_t>(i - 1, x.size() - 1);
        d.History.Time.push_back(i <= 41 ? x[j] : x.back() + i);
        d.History.Value.push_back(30 - (i <= 41 ? y[j] : 1));
    }
    d.History.Count = 101;
    const TPeriodPlots plots = NativePeriodPlots(d, 2, 30, true);
    EXPECT_TRUE(plots.Ppd.empty());
    EXPECT_TRUE(plots.Slpd.empty());
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(plots.Dp[i + 1], expected[i], 1e-12 * expected[i]) << i;
        EXPECT_NEAR(plots.Log[i + 1], x[i] * y[i], 1e-12) << i;
    }
}

TEST(DesignPeriod, PeriodFromTheClickedTimeAndDpFromThePeriodStart) {
    const TaryDouble times = {0, 0, 24, 72};
    EXPECT_EQ(DesignPeriodPosition(times, 3, -1), 1);
    EXPECT_EQ(DesignPeriodPosition(times, 3, 5), 2);
    EXPECT_EQ(DesignPeriodPosition(times, 3, 24), 3);
    EXPECT_EQ(DesignPeriodPosition(times, 3, 72), 1);
    EXPECT_EQ(PythonPeriodIndex({24, 72}, 0, 30), 1);
    EXPECT_EQ(PythonPeriodIndex({24, 72}, 0, 80), 0);
    // The second period of a two-rate native design starts from its own pressure.
    TDesignFixture f;
    const TTestDataRecord schedule =
        ScheduleRecord({{"", 0, 0, 0}, {"", 24, 50, 0}, {"", 72, 0, 0}});
    std::unique_ptr<TModel> copy = f.Copy();
    const TDesignResult design = RunNativeDesign(*copy, f.Well, schedule, nullptr);
    const TPeriodPlots second = NativePeriodPlots(design, 3, 30, false);
    ASSERT_EQ(second.Dp.size(), 101u);
    EXPECT_EQ(second.Dp[0], 0);
    EXPECT_NEAR(second.Dp.back(), design.History.Value[201] - design.History.Value[101], 1e-12);
    EXPECT_NEAR(NativePeriodPlots(design, 2, 30, false).Dp.back(), 30 - design.History.Value[101],
                1e-12);
}

// A buildup after a drawdown in radial flow, p drawn down by m ln t: on the
// elapsed time its derivative falls as m tp/(tp + dt), like a boundary that is
// not there; on the superposition clock, te = tp dt/(tp + dt), it is m
// throughout (dp = m ln te exactly; 5 % is the windowed difference of the
// coordinate transform, the main window's, which reaches 4 % where te
// crowds towards tp). A drawdown and a period whose rate is
// lowered but not shut in keep dt.
TEST(DesignPeriod, ABuildupAfterFlowIsDrawnOnTheSuperpositionClock) {
    constexpr double m = 0.5, tp = 24;
    const auto drop = [](double t) { return t > 0 ? m * std::log(t / 1e-3) : 0.0; };
    const TTestDataRecord schedule =
        ScheduleRecord({{"", 0, 0, 0}, {"", tp, 100, 0}, {"", 72, 0, 0}});
    TDesignResult d;
    d.History.Time = {0};
    d.History.Value = {0};
    for (int period = 0; period < 2; ++period) {
        const double start = period == 0 ? 0 : tp, length = period == 0 ? tp : 48;
        for (int i = period == 0 ? 0 : 1; i <= 100; ++i) {
            const double t = start + (i == 0 ? 0 : length * std::pow(10.0, -4.0 * (1 - i / 100.0)));
            d.History.Time.push_back(t);
            d.History.Value.push_back(30 - drop(t) + (t > tp ? drop(t - tp) : 0));
        }
    }
    d.History.Count = 201;
    ASSERT_FALSE(DesignPeriodOnSuperposition(schedule, 2));
    ASSERT_TRUE(DesignPeriodOnSuperposition(schedule, 3));
    const TPeriodPlots elapsed = NativePeriodPlots(d, 3, 30, false);
    const TPeriodPlots superposed = NativePeriodPlots(d, 3, 30, false, &schedule);
    ASSERT_EQ(superposed.Dt.size(), superposed.Log.size());
    ASSERT_EQ(superposed.PpdX, elapsed.Dt); // PPD and SLPD keep dt
    int checked = 0;
    for (std::size_t i = 10; i + 10 < superposed.Dt.size(); ++i) {
        const double dt = elapsed.Dt[i];
        EXPECT_NEAR(superposed.Dt[i], tp * dt / (tp + dt), 1e-9 * superposed.Dt[i]);
        EXPECT_NEAR(superposed.Log[i], m, 0.05 * m) << "dt " << dt;
        EXPECT_NEAR(elapsed.Log[i], m * tp / (tp + dt), 0.02 * m) << "dt " << dt;
        ++checked;
    }
    EXPECT_GT(checked, 70);
    // Late in the buildup the elapsed-time derivative has fallen to a third.
    EXPECT_LT(elapsed.Log[elapsed.Log.size() - 2], 0.4 * m);
    // A rate lowered to 50 is no shut-in: it keeps dt.
    const TTestDataRecord lowered =
        ScheduleRecord({{"", 0, 0, 0}, {"", tp, 100, 0}, {"", 72, 50, 0}});
    EXPECT_FALSE(DesignPeriodOnSuperposition(lowered, 3));
    EXPECT_EQ(NativePeriodPlots(d, 3, 30, false, &lowered).Log, elapsed.Log);
}

} // namespace
} // namespace tavix
