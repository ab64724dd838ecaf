#pragma once
// The rows of the two results tables: the interpretation results (the shown fit
// parameters, the total skin of the fractured and horizontal models, Kh and Kh/mu,
// the stored straight-line results of the log-log and semi-log plots, the radius
// of investigation) and the analysis results of the selected flow segments. Each
// row is name, value and unit; a header row has a name only.

#include "tavix/core/StraightLineWellData.h"
#include "tavix/document/TavixFile.h"
#include "tavix/model/ConfigFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TFlowSegment;
class TModel;
class TParam;

// The effective-radius forms the total skin stands for, with L the fracture or
// horizontal length: rw' = 0.37 L (uniform flux, rw' ~ L/e), rw' = L/2 (infinite
// conductivity) and the 0.002 form of the "AAAAADEAAA" group.
enum class TTotalSkinForm { UniformFlux, InfiniteConductivity, SmallFactor };
struct TTotalSkinRule {
    TTotalSkinForm Form;
    int LengthParam; // position of L in the fit list (3 or 5)
};
// The rule of a model code; nothing for a code without a total-skin row.
std::optional<TTotalSkinRule> TotalSkinRuleOf(std::string_view modelCode);
// St = S + ln(rw / rw'): S + ln(rw / (0.37 L)), S + ln(2 rw / L) or S + ln(0.002 rw / L).
double TotalSkin(TTotalSkinForm form, double skin, double rw, double length);

struct TResultRow {
    std::string Name, Value, Unit;
    bool Header = false; // a section or segment header (name only)
    bool operator==(const TResultRow&) const = default;
};

// The texts of the tables in one language (message keys of the data set).
struct TResultTexts {
    std::string FitHeader = "拟合分析结果";
    std::string InitialPressure = "原始地层压力";
    std::string FittedPressure = "拟合地层压力";
    std::string TotalSkin = "总表皮St";
    std::string Kh = "地层系数 kh";
    std::string KhMu = "流动系数 kh/μ";
    std::string LogLogHeader = "直线双对数图分析结果";
    std::string SemiLogHeader = "直线分析半对数图分析结果:";
    std::string CommonHeader = "常用参数解释结果:";
    std::string Radius = "探测半径(ri)";
    // One answer: the match's results are the answer, the straight lines' check
    // it; the labels of either.
    std::string Answer = "结果以拟合为准；直线分析结果用于检验。";
    std::string ModelLabel = "模型（拟合）";
    std::string LineLabel = "直线分析";
    std::string Language = "chinese"; // of the texts
    static TResultTexts Of(std::string_view language);
};

// name + "(" + symbol + boundary kind + ")", the kind (closed or constant
// pressure, by the model's code and BorderId) in the language.
std::string ResultNameCell(const TModel& model, const TParam& param, std::string_view language);

struct TInterpretationInput {
    TaryResultParams Stored;   // the document's stored result rows
    TWellDataRecord Well;      // h, mu, rw, phi and Ct of the well record
    double PeriodDuration = 0; // the current flow period's duration, h
    // The unit of a result code in the current unit system (Units.h; the
    // internal unit when unknown): every number of the table is shown in it,
    // with its label.
    std::function<TParamUnitRecord(const std::string& code)> Unit;
    // The unit of a stored line's slope ("17.15") or intercept ("17.14") on the
    // plot of a chart type id (8 the semi-log plot, 92 the log-log plot): its
    // plot's, with a label (psi/cycle, psi); unset, or nothing given: Unit's.
    std::function<std::optional<TParamUnitRecord>(const std::string& code, int chartTypeId)>
        LineUnit;
    // The pressure a value of a pressure code stands for (a gas well analysed
    // on pseudo-pressure: its normalised pseudo-pressure read through the
    // document's table; none: the value itself). A converted value is shown on
    // the pressure scale with its pseudo-pressure beside it, labelled
    // (PseudoPressureLabel).
    std::function<double(const std::string& code, double value)> PressureScale;
    std::string PseudoPressureLabel;
    TResultTexts Texts;
};
// The interpretation table: the match's results first, headed as the model's
// and followed by the note that they are the answer (the straight lines' stored
// results, below, check them). A shown fit parameter named as the initial
// pressure is renamed the fitted pressure in the model itself.
std::vector<TResultRow> BuildInterpretationTable(TModel& model, const TInterpretationInput& input);

// The analysis tree: for each selected flow segment a header (its name + ":"),
// its line parameters from the third on and its result parameters that are
// selected and shown, and an empty row unless it is the model's last segment.
// toPseudo: the pressure of a stored pseudo-pressure value (code, value), before
// the value is shown in its unit.
//
// With labels, each segment's rows say where they come from: a header
// "LogLog:" before its log-log line's results and "PlotOf(segment):" (the
// straight line's plot and clock) before those of its own plot's line.
struct TAnalysisTreeLabels {
    std::string LogLog;
    std::function<std::string(const TFlowSegment&)> PlotOf;
    // Beside a value toPseudo converted: its pseudo-pressure with this label.
    std::string PseudoPressure;
    // The language of the boundary kinds beside the names.
    std::string Language = "chinese";
    // The unit a line's slope ("17.15") or intercept ("17.14") is shown in on
    // the segment's plot (logLog: the log-log line's), with its label: the
    // plot's, as its note writes it; nothing: the parameter's own unit.
    std::function<std::optional<TParamUnitRecord>(const std::string& code,
                                                  const TFlowSegment& segment, bool logLog)>
        LineUnit;
};
std::vector<TResultRow>
BuildAnalysisTree(const TModel& model,
                  const std::function<double(const std::string&, double)>& toPseudo,
                  const TAnalysisTreeLabels& labels = {});

} // namespace tavix
