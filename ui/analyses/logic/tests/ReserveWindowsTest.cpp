// The refusals of the reserves and ten-method presenters on a demonstration
// buildup: a missing well value names itself in the lines of the methods that
// read it and leaves the others computed; the parameter dialog's check by fluid
// kind; a band of fewer points than the fit needs.

#include "tavix/analyses/ReserveWindows.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/Param.h"
#include "tavix/model/WellData.h"
#include "tavix/tools/DemoDocument.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

struct TDemo {
    explicit TDemo(TDemoState state = TDemoState::ModelChosen) {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        Session.ModelFactory = [this](const std::string& code, const TModelCreation& m) {
            return Factory.CreateModel(code, m);
        };
        WriteDemoDocument(Session, Folder / "demo.tavix",
                          {.State = state, .Test = TDemoTest::Buildup});
    }
    ~TDemo() { Session.Close(); }
    // Marks the model's semi-log segment as fitted with this line.
    void FitLine(double m, double b, double k, int endPoint) {
        TModel& model = *Session.CurrentModel;
        for (int i = 0; i < model.FlowSegments.Count(); ++i) {
            TFlowSegment& s = model.FlowSegments[i];
            if (s.ChartName != "BDST")
                continue;
            s.Calced = true;
            s.EndDotNum = endPoint;
            (*s.ResultParams)[0].Value = m;
            (*s.ResultParams)[1].Value = b;
            (*s.ResultParams)[TFlowSegment::IndexOfParam(*s.ResultParams, "17.3")].Value = k;
            return;
        }
        FAIL() << "no semi-log segment";
    }

    test::TTempDir Folder;
    TModelFactory Factory;
    TDocumentSession Session;
};

const std::string Zh = "chinese";

TEST(PressureSelectPresenter, AMissingWellValueNamesItselfInTheMethodsThatReadIt) {
    TDemo d;
    TPressureSelectPresenter p(d.Session);
    EXPECT_FALSE(p.Load());
    EXPECT_EQ(p.Problem, "message4891");
    EXPECT_TRUE(p.Evaluate({}, {}, nullptr, Zh).empty());

    d.FitLine(0.4, 28, 0.05, 30);
    std::array<bool, 10> all;
    all.fill(true);
    std::array<std::string, 10> captions;
    for (size_t i = 0; i < 10; ++i)
        captions[i] = TenMethods()[i].Caption;
    const auto rmdp = []() -> std::optional<double> { return 0.01; };
    // Which methods read each value (0-based, in the window's order).
    struct TCase {
        int Index; // WellDataIndex of the value taken away
        const char* Key;
        std::vector<int> Reading;
    };
    const std::vector<TCase> cases = {
        {WellDataIndex::Area, "message4897", {0, 1, 3, 4, 5, 6, 8, 9}},
        {WellDataIndex::ShapeFactor, "message4900", {1, 3, 4, 5}},
        {wdPhi, "message4894", {0, 1, 3, 4, 5, 9}},
        {wdH, "message4898", {6, 8}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        TWellDataRecord& w = d.Session.AnalysisParams;
        const double kept = w[size_t(c.Index)];
        w[size_t(c.Index)] = 0;
        ASSERT_TRUE(p.Load());
        const auto lines = p.Evaluate(all, captions, rmdp, Zh);
        ASSERT_EQ(lines.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            const bool reads = std::count(c.Reading.begin(), c.Reading.end(), i) > 0;
            const bool named =
                lines[size_t(i)].Text.find(GetMessageText(c.Key, Zh)) != std::string::npos;
            EXPECT_EQ(named, reads) << i << ": " << lines[size_t(i)].Text;
            EXPECT_EQ(std::isfinite(lines[size_t(i)].Value), !reads) << i;
        }
        w[size_t(c.Index)] = kept;
    }
}

TEST(MaterialBalancePressure, PiIsTheReadingAtRestWhenTheFirstFlowBegan) {
    // The material balance's pi: the latest reading at or before the start of
    // the first period whose rate is not 0 (the flowing pressures cannot tell
    // pi from the skin); nothing when the record read none by then.
    const auto record = [](std::vector<double> t, std::vector<double> v) {
        TTestDataRecord r;
        r.Count = static_cast<int>(t.size());
        r.Time = {0.0};
        r.Value = {0.0};
        r.Time.insert(r.Time.end(), t.begin(), t.end());
        r.Value.insert(r.Value.end(), v.begin(), v.end());
        return r;
    };
    struct TCase {
        const char* What;
        TTestDataRecord Pressures, Periods;
        std::optional<double> Pi;
    };
    const double nan = std::nan("");
    const std::vector<TCase> cases = {
        {"a reading at the flow's start", record({0, 0.001, 1}, {30, 27.9, 26}),
         record({0, 300}, {0, 100}), 30},
        {"a rest of 10 h: its last reading, not an earlier one or a flowing one",
         record({0, 5, 10, 10.5}, {30.2, 30.1, 30.05, 28}), record({0, 10, 300}, {0, 0, 100}),
         30.05},
        {"an unread (NaN) reading at the start is no reading", record({0, 1}, {nan, 26}),
         record({0, 300}, {0, 100}), std::nullopt},
        {"a record that starts after the flow began", record({1, 2}, {27, 26}),
         record({0, 300}, {0, 100}), std::nullopt},
        {"no flowing period", record({0, 1}, {30, 30}), record({0, 300}, {0, 0}), std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::optional<double> pi = PressureAtRestBeforeFlow(c.Pressures, c.Periods);
        ASSERT_EQ(pi.has_value(), c.Pi.has_value());
        if (pi) {
            EXPECT_DOUBLE_EQ(*pi, *c.Pi);
        }
    }
}

TEST(ReservesPresenter, TheParametersAreCheckedByFluidKindAndABandNeedsTwoPoints) {
    TDemo d(TDemoState::PeriodSelected);
    TReservesPresenter p(d.Session, true);
    ASSERT_TRUE(p.Load());
    const double top = p.LargestPressure();
    struct TCase {
        double Pf, Saturation;
        int Kind;
        std::string Key;
    };
    for (const TCase& c : std::vector<TCase>{{0, 0.8, 0, "message236"},
                                             {top, 0.8, 0, "message139"},
                                             {top + 1, 0, 0, "message376"},
                                             {top + 1, 1.2, 0, "message4916"},
                                             {top + 1, 0, 1, "message400"},
                                             {top + 1, 0.8, 1, ""},
                                             {0, 0, -1, ""}}) {
        SCOPED_TRACE(c.Key + " kind " + std::to_string(c.Kind));
        EXPECT_EQ(p.CheckParameters({c.Pf, c.Saturation, c.Kind}), c.Key);
    }
    // Stored, they pass, and the band is fitted; one point is no band.
    p.StoreParameters({top + 0.5, 0.7, 0});
    EXPECT_FALSE(p.NeedsParameters());
    EXPECT_DOUBLE_EQ(d.Session.DataManager()->BaseData.BaseParams.FindByCode("2.5")->Value, 0.7);
    std::vector<double> x;
    std::vector<int> records;
    const TData& r = p.Record();
    for (int i = 1; i <= r.Count; ++i) {
        x.push_back(r.DT[size_t(i)]);
        records.push_back(i);
    }
    p.SetBandPoints(x, records);
    EXPECT_FALSE(p.Band.SetRange(10, 10));
    EXPECT_FALSE(p.Result().Fitted);
    EXPECT_TRUE(p.Band.SetRange(40, 50));
    EXPECT_TRUE(p.Result().Fitted);
    EXPECT_NEAR(p.Result().Reserve / p.Result().PoreVolume, 0.7, 1e-12);
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// The material balance's grid in field units: the area in ft2, the pore volume
// and the reserve (kept in 10^4 m3) in bbl; the internal system keeps its labels.
TEST(MaterialBalanceRows, TheResultsShowInTheUnitSystemsUnits) {
    TDemo demo;
    TMaterialBalance r;
    r.Computed = true;
    r.FracturePorosity = 0.01;
    r.Area = 282743.3388; // a circle of 300 m
    r.PoreVolume = 565486.7;
    r.Reserve = 400000;
    const auto metric = MaterialBalanceRows(r, "english");
    EXPECT_EQ(metric[2][2], "m^2");
    EXPECT_NEAR(std::stod(metric[3][1]), 56.54867, 1e-4);
    EXPECT_EQ(metric[3][2], "10^4 m^3");
    const auto field = MaterialBalanceRows(r, "english", "FieldUnit");
    EXPECT_EQ(field[2][2], "ft2");
    EXPECT_NEAR(std::stod(field[2][1]), 282743.3388 / (0.3048 * 0.3048), 1.0);
    EXPECT_EQ(field[3][2], "bbl");
    EXPECT_NEAR(std::stod(field[3][1]), 565486.7 / 0.158987294928, 2.0);
    EXPECT_NEAR(std::stod(field[4][1]), 400000 / 0.158987294928, 2.0);
}

} // namespace
} // namespace tavix
