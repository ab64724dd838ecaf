// The rows of the results tables: the total skin of every code of its table
// against the effective-radius form it stands for, Kh, Kh/mu and the radius of
// investigation against their formulas, the stored straight-line results
// filtered by plot and method, and the segments of the analysis tree.

#include "tavix/design/ResultTables.h"

#include "tavix/model/Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace tavix {
namespace {

class TTableSegment : public TFlowSegment {};

class TTableModel : public TModel {
public:
    explicit TTableModel(std::string code) { Code_ = std::move(code); }
    void DefineIdentity() override { ModelCode = Code_; }
    void DefineCurveFamily() override {}

private:
    std::string Code_;
};

TParam& Add(TModel& m, const std::string& code, const std::string& name, double value,
            double factor = 1) {
    auto p = std::make_unique<TParam>(code);
    p->Name = name;
    p->Symbol = name;
    p->Value = value;
    p->MatchValue = value;
    p->UnitFactor = factor;
    p->Decimals = 4;
    p->Shown = true;
    return m.Params.Add(std::move(p));
}

// k 0.05 um2 (50 mD), S 2, C, L1 = 80 m, L2, L3 = 120 m, pi.
std::unique_ptr<TTableModel> Model(const std::string& code) {
    auto m = NewModel<TTableModel>(code);
    m->Params.Clear();
    Add(*m, "17.3", "k", 0.05, 1000);
    Add(*m, "17.2", "S", 2);
    Add(*m, "17.1", "C", 0.1);
    Add(*m, "30.1", "xf", 80);
    Add(*m, "30.2", "x2", 7);
    Add(*m, "30.3", "L", 120);
    Add(*m, "17.20", "原始地层压力", 30).Symbol = "pi";
    return m;
}

TInterpretationInput Input() {
    TInterpretationInput in;
    in.Well.h() = 10;
    in.Well.mu() = 2;
    in.Well.rw() = 0.1;
    in.Well.phi() = 0.2;
    in.Well.Ct() = 1e-3;
    in.PeriodDuration = 48;
    // Field units of k, kh, kh/mu and the radius; the others internal.
    in.Unit = [](const std::string& code) -> TParamUnitRecord {
        if (code == "17.3")
            return {"mD", 1013.25, 0};
        if (code == "17.4")
            return {"mD.ft", 3324.311, 0};
        if (code == "17.5")
            return {"mD.ft/cp", 3324.311, 0};
        if (code == "17.17")
            return {"ft", 3.28084, 0};
        return {};
    };
    return in;
}

const TResultRow* Row(const std::vector<TResultRow>& rows, const std::string& name) {
    for (const TResultRow& r : rows) {
        if (r.Name == name) {
            return &r;
        }
    }
    return nullptr;
}

double Number(const TResultRow* row) {
    return row ? std::stod(row->Value) : std::nan("");
}

TEST(ResultTables, TotalSkinOfEveryCodeIsItsEffectiveRadiusForm) {
    const double rw = 0.1, S = 2;
    // rw' of the forms: L/2 for an infinite-conductivity fracture, L/e (0.37 L)
    // for uniform flux, and the group whose factor is 0.002.
    struct Case {
        const char* Code;
        double L;
        double EffectiveRadius;
    };
    const double e = std::numbers::e;
    for (const Case& c : {Case{"AAAAADAAAA", 80, 0.37 * 80}, Case{"AAAABDAAAA", 120, 0.37 * 120},
                          Case{"AAAAACAAAA", 80, 80 / 2.0}, Case{"AAAACCAAAA", 120, 120 / 2.0},
                          Case{"AAAAAEAAAA", 80, 0.37 * 80}, Case{"AAABCBNAAA", 120, 0.37 * 120},
                          Case{"AAAAADEAAA", 80, 80 / 0.002}, Case{"AAAACDEAAA", 120, 120 / 0.002},
                          Case{"AAAACDAKBA", 120, 0.37 * 120}}) {
        auto m = Model(c.Code);
        const std::vector<TResultRow> rows = BuildInterpretationTable(*m, Input());
        const double expected = S + std::log(rw / c.EffectiveRadius);
        EXPECT_NEAR(Number(Row(rows, "总表皮St")), expected, 1e-4) << c.Code;
    }
    // 0.37 stands for 1/e to within 0.6 % of the radius.
    EXPECT_NEAR(TotalSkin(TTotalSkinForm::UniformFlux, S, rw, 80), S + std::log(rw * e / 80),
                0.006);
    EXPECT_EQ(Row(BuildInterpretationTable(*Model("AAAAAAAAAA"), Input()), "总表皮St"), nullptr);
}

// The name cell of a boundary distance carries the kind of its boundary (the
// model's code and BorderId) in the tables' language.
TEST(ResultTables, BoundaryDistanceNamesCarryTheKindInTheLanguage) {
    auto model = NewModel<TTableModel>("AAAAAAABBA");
    TTableModel& m = *model;
    m.BorderId = 2; // the one boundary at constant pressure
    TParam& d = Add(m, "11.1", "d", 50);
    d.Name = "边界距离";
    EXPECT_EQ(ResultNameCell(m, d, "chinese"), "边界距离(d定压)");
    EXPECT_EQ(ResultNameCell(m, d, "english"), "边界距离(d, constant pressure)");
    m.BorderId = 1;
    EXPECT_EQ(ResultNameCell(m, d, "english"), "边界距离(d, closed)");
    EXPECT_EQ(TResultTexts::Of("english").Language, "english");
    m.BorderId = 0;
    EXPECT_EQ(ResultNameCell(m, d, "chinese"), "边界距离(d)");
}

TEST(ResultTables, KhRadiusAndStoredSections) {
    auto m = Model("AAAAAAAAAA");
    TInterpretationInput in = Input();
    in.Stored = {
        {true, "17.3", "渗透率", "k", "um2", 92, 1, 1, 0.04},
        {true, "17.2", "表皮", "S", "", 92, 1, 2, 9},  // another method
        {true, "17.2", "表皮", "S", "", 8, 1, 1, 1.5}, // semi-log
        {true, "17.1", "储集", "C", "", 93, 1, 1, 7},  // another plot
    };
    const std::vector<TResultRow> rows = BuildInterpretationTable(*m, in);
    EXPECT_EQ(rows.front(), (TResultRow{"拟合分析结果", "", "", true}));
    // One answer: the match's, which the straight lines below check.
    EXPECT_EQ(rows[1].Name, "模型（拟合）: 结果以拟合为准；直线分析结果用于检验。");
    // The initial pressure is shown, and kept, as the fitted pressure.
    EXPECT_NE(Row(rows, "拟合地层压力(pi)"), nullptr);
    EXPECT_EQ(m->Params[6].Name, "拟合地层压力");
    // kh and kh/mu from the internal k (0.05 um2) and h (10 m), shown once in
    // the field units with their labels: 0.5 um2 m = 1662.16 mD ft.
    const double kmd = 50, h = 10, mu = 2, khField = 0.05 * h * 3324.311;
    EXPECT_NEAR(Number(Row(rows, "地层系数 kh")), khField, 0.005);
    EXPECT_EQ(Row(rows, "地层系数 kh")->Unit, "mD.ft");
    EXPECT_NEAR(Number(Row(rows, "流动系数 kh/μ")), khField / mu, 0.005);
    EXPECT_EQ(Row(rows, "流动系数 kh/μ")->Unit, "mD.ft/cp");
    // ri = 0.029 sqrt(k t / (phi mu ct)) ft with ct in 1/psi (k in mD as the
    // formula takes it), shown in ft.
    const double riFeet = 0.029 * std::sqrt(kmd * 48 / (0.2 * mu * 1e-3 / 145.0377));
    EXPECT_NEAR(Number(Row(rows, "探测半径(ri)")), riFeet, 0.001 * riFeet);
    EXPECT_EQ(Row(rows, "探测半径(ri)")->Unit, "ft");
    // The log-log section holds the 92/1 row only (unit factor applied), the
    // semi-log section the 8/1 row.
    const auto at = [&](const std::string& name) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].Name == name) {
                return i;
            }
        }
        return rows.size();
    };
    const std::size_t log = at("直线双对数图分析结果"), semi = at("直线分析半对数图分析结果:");
    ASSERT_LT(semi, rows.size());
    EXPECT_EQ(semi - log, 3u); // header, one row, the empty row
    EXPECT_EQ(rows[log + 1].Name, "渗透率(k)");
    // The stored 0.04 um2 shown in mD with the unit system's label.
    EXPECT_NEAR(std::stod(rows[log + 1].Value), 40.53, 1e-9);
    EXPECT_EQ(rows[log + 1].Unit, "mD");
    EXPECT_EQ(rows[semi + 1].Name, "表皮(S)");

    // Without shown parameters: no fit header, but Kh and the three headers.
    for (auto& p : m->Params) {
        p->Shown = false;
    }
    const std::vector<TResultRow> bare = BuildInterpretationTable(*m, in);
    EXPECT_EQ(Row(bare, "拟合分析结果"), nullptr);
    EXPECT_NE(Row(bare, "地层系数 kh"), nullptr);
    EXPECT_NE(Row(bare, "常用参数解释结果:"), nullptr);
}

// A gas line's p* is stored on the pressure scale with its pseudo-pressure in a
// row of its own; a document saved before that holds the pseudo-pressure under
// the pressure's code and no such row: its value is read on the pressure scale.
TEST(ResultTables, GasLinePressuresOfOldAndNewDocuments) {
    auto m = Model("AAAAAAAAAA");
    TInterpretationInput in = Input();
    in.PressureScale = [](const std::string& code, double v) { return code == "17.7" ? v / 2 : v; };
    in.PseudoPressureLabel = "psi: ";
    const auto pStar = [&] {
        const std::vector<TResultRow> rows = BuildInterpretationTable(*m, in);
        const TResultRow* row = Row(rows, "外推压力(p*)");
        return row ? Number(row) : std::nan("");
    };
    in.Stored = {{true, "17.7", "外推压力", "p*", "MPa", 8, 1, 1, 30.0}};
    EXPECT_DOUBLE_EQ(pStar(), 15.0);
    in.Stored.push_back({true, "17.27", "外推拟压力", "psi*", "MPa", 8, 1, 1, 30.0});
    in.Stored[0].ParamResult = 15.0;
    EXPECT_DOUBLE_EQ(pStar(), 15.0);
}

TEST(ResultTables, AnalysisTreeListsCalculatedSegmentsWithSeparators) {
    auto m = Model("AAAAAAAAAA");
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<TFlowSegment> seg = NewFlowSegment<TTableSegment>(0);
        seg->SegmentName = "seg" + std::to_string(i);
        seg->Calced = i != 1;
        seg->LineParams = std::make_unique<TParamItems>();
        seg->ResultParams = std::make_unique<TParamItems>();
        for (const char* code : {"17.3", "17.2", "17.1"}) { // slope, intercept, one more
            TParam& p = seg->LineParams->Add(code);
            p.Selected = true;
            p.Shown = true;
            p.Value = 1;
            p.UnitFactor = 1;
        }
        TParam& r = seg->ResultParams->Add("17.2");
        r.Selected = i == 0;
        r.Shown = true;
        r.UnitFactor = 1;
        m->FlowSegments.Add(std::move(seg));
    }
    const std::vector<TResultRow> rows =
        BuildAnalysisTree(*m, [](const std::string&, double v) { return 2 * v; });
    // seg0: header, third line parameter, its result, empty row; seg2 (last): no empty row.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (TResultRow{"seg0:", "", "", true}));
    EXPECT_EQ(rows[1].Value.substr(0, 1), "2"); // through the display conversion
    EXPECT_EQ(rows[3], TResultRow{});
    EXPECT_EQ(rows[4].Name, "seg2:");
    EXPECT_FALSE(rows.back().Header);

    // Labelled, each line's results follow the plot and clock they were read
    // on: the log-log line's, then the segment's own plot's (seg2 shows none).
    TAnalysisTreeLabels labels;
    labels.LogLog = "Straight line: Log-log plot (Δte)";
    labels.PlotOf = [](const TFlowSegment& s) {
        return "Straight line: Horner plot, " + s.SegmentName;
    };
    const std::vector<TResultRow> labelled = BuildAnalysisTree(*m, nullptr, labels);
    ASSERT_EQ(labelled.size(), 9u);
    EXPECT_EQ(labelled[1], (TResultRow{"  Straight line: Log-log plot (Δte):", "", "", true}));
    EXPECT_EQ(labelled[3], (TResultRow{"  Straight line: Horner plot, seg0:", "", "", true}));
    EXPECT_EQ(labelled[6].Name, "seg2:");
    EXPECT_EQ(labelled[7].Name, "  Straight line: Log-log plot (Δte):");
}

// The straight lines' results table shows a line's slope and intercept in the
// unit its plot shows (the semi-log plot's 0.4692 MPa/cycle is 68.05 psi/cycle
// by 1 psi = 6894.757293168 Pa), the log-log line's slope as a pure number and
// the other results in their own units, whatever unit the stored slope carries.
TEST(ResultTables, AnalysisTreeShowsTheLinesInTheirPlotsUnits) {
    const double psiPerMpa = 1e6 / 6894.757293168;
    struct Case {
        const char* Units;
        double Factor;
        const char* Pressure;
        const char* Slope;
    };
    const Case cases[] = {{"metric", 1.0, "MPa", "MPa/cycle"},
                          {"field", psiPerMpa, "psi", "psi/cycle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Units);
        auto m = Model("AAAAAAAAAA");
        std::unique_ptr<TFlowSegment> seg = NewFlowSegment<TTableSegment>(0);
        seg->SegmentName = "BU";
        seg->ChartName = "BDST";
        seg->Calced = true;
        seg->LineParams = std::make_unique<TParamItems>();
        seg->ResultParams = std::make_unique<TParamItems>();
        const auto add = [](TParamItems& list, const char* code, double value) {
            TParam& p = list.Add(code);
            p.Selected = p.Shown = true;
            p.Value = value;
            p.UnitFactor = 1;
            p.UnitLabel = "MPa/cycle"; // as stored, whatever the unit system
            p.Decimals = 4;
        };
        for (const char* code : {"17.1", "17.1", "17.15"}) // the log-log line's slope third
            add(*seg->LineParams, code, 0.5);
        add(*seg->ResultParams, "17.15", 0.4692);
        add(*seg->ResultParams, "17.14", 30.0);
        add(*seg->ResultParams, "17.2", 2.5);
        seg->ResultParams->FindByCode("17.2")->UnitLabel = "";
        m->FlowSegments.Add(std::move(seg));
        TAnalysisTreeLabels labels;
        labels.LineUnit = [&c](const std::string& code, const TFlowSegment& s,
                               bool logLog) -> std::optional<TParamUnitRecord> {
            EXPECT_EQ(s.ChartName, "BDST");
            TParamUnitRecord unit;
            unit.UnitFactor = c.Factor;
            if (code == "17.14")
                unit.UnitLabel = c.Pressure;
            else if (code == "17.15" && !logLog)
                unit.UnitLabel = c.Slope;
            else if (code == "17.15")
                unit.UnitFactor = 1;
            else
                return std::nullopt;
            return unit;
        };
        const std::vector<TResultRow> rows = BuildAnalysisTree(*m, nullptr, labels);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[1].Value, "0.5000"); // the log-log slope
        EXPECT_EQ(rows[1].Unit, "");
        EXPECT_NEAR(std::stod(rows[2].Value), 0.4692 * c.Factor, 5e-5);
        EXPECT_EQ(rows[2].Value.size() - rows[2].Value.find('.') - 1, 4u) << rows[2].Value;
        EXPECT_EQ(rows[2].Unit, c.Slope);
        EXPECT_NEAR(std::stod(rows[3].Value), 30.0 * c.Factor, 5e-5);
        EXPECT_EQ(rows[3].Unit, c.Pressure);
        EXPECT_EQ(rows[4].Value, "2.5000"); // the skin keeps its own unit
    }
}

} // namespace
} // namespace tavix
