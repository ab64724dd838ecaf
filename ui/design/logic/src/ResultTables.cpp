/*
 * Builds the rows of two result views: the interpretation table of a fitted model, and a tree of
 * analysis results grouped by flow segment. The table lists the shown parameters, quantities
 * derived from them, the stored results of two chart types and a closing section, in that fixed
 * order. Unit lookups and pressure conversions arrive as optional callables; without them the
 * stored numbers and fallback unit records are used. Cells are finished texts, section headers are
 * rows with the fourth field set, and an empty row serves as a spacer.
 */
#include "tavix/design/ResultTables.h"

#include "tavix/core/BoundaryKind.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/StraightLine.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Model.h"
#include "tavix/model/Units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavix {

namespace {

// Ties a model code to its total skin formula and to the position in the model's parameter list of
// the length that formula needs.
struct TSkinCodes {
    std::string_view Code;
    TTotalSkinForm Form;
    int LengthParam;
};

using F = TTotalSkinForm;
// clang-format off
constexpr auto SkinCodes = std::to_array<TSkinCodes>({
    {"AAAAADAAAA", F::UniformFlux, 3},
    {"AAAABDAAAA", F::UniformFlux, 5}, {"AAAACDAAAA", F::UniformFlux, 5},
    {"AAAAACAAAA", F::InfiniteConductivity, 3},
    {"AAAABCAAAA", F::InfiniteConductivity, 5}, {"AAAACCAAAA", F::InfiniteConductivity, 5},
    {"AAAAAEAAAA", F::UniformFlux, 3}, {"AAAABEAAAA", F::UniformFlux, 3},
    {"AAAACEAAAA", F::UniformFlux, 3},
    {"AAAAABAAAA", F::UniformFlux, 3}, {"AAAAAMAAAA", F::UniformFlux, 3},
    {"AAAABMAAAA", F::UniformFlux, 3}, {"AAAACMAAAA", F::UniformFlux, 3},
    {"AAABABLAAA", F::UniformFlux, 3}, {"AAABABNAAA", F::UniformFlux, 3},
    {"AAAABBAAAA", F::UniformFlux, 5}, {"AAAACBAAAA", F::UniformFlux, 5},
    {"AAABBBLAAA", F::UniformFlux, 5}, {"AAABCBLAAA", F::UniformFlux, 5},
    {"AAABBBNAAA", F::UniformFlux, 5}, {"AAABCBNAAA", F::UniformFlux, 5},
    {"AAAAADEAAA", F::SmallFactor, 3},
    {"AAAABDEAAA", F::SmallFactor, 5}, {"AAAACDEAAA", F::SmallFactor, 5},
    {"AAAAADAKAA", F::UniformFlux, 3}, {"AAAAADAKBA", F::UniformFlux, 3},
    {"AAAABDAKAA", F::UniformFlux, 5}, {"AAAACDAKAA", F::UniformFlux, 5},
    {"AAAABDAKBA", F::UniformFlux, 5}, {"AAAACDAKBA", F::UniformFlux, 5},
});
// clang-format on

constexpr std::string_view Blanks = "   ";

// Gives null for a position outside the list, so that a model with fewer parameters loses a row or
// shows no number instead of being read out of bounds.
const TParam* At(const TParamItems& list, int i) {
    return i >= 0 && i < list.Count() ? &list[i] : nullptr;
}

// A value on the pressure scale where its code is a pressure of a document
// analysed on pseudo-pressure, with its pseudo-pressure, labelled, in the unit
// column beside the unit (the cell holds the number alone).
struct TScaled {
    double Value;
    std::string Beside;
};
TScaled OnPressureScale(const TInterpretationInput& input, const std::string& code, double value,
                        const std::function<std::string(double)>& shown,
                        const std::string& unitLabel) {
    // Without a conversion, or with a value that is no number, the stored value passes through
    // with nothing beside it.
    if (!input.PressureScale || !std::isfinite(value)) {
        return {value, ""};
    }
    const double pressure = input.PressureScale(code, value);
    // Exact equality is the sign that the conversion left this code alone, so no pseudo-pressure
    // is written beside the unit.
    if (pressure == value) {
        return {value, ""};
    }
    return {pressure, "  (" + input.PseudoPressureLabel + shown(value) + " " + unitLabel + ")"};
}

void AddStoredSection(std::vector<TResultRow>& rows, const TInterpretationInput& input,
                      const std::string& header, int chartTypeId) {
    // The spacer and the header are written before the records are looked at, so a section without
    // results still shows its header.
    rows.push_back({});
    rows.push_back({header, "", "", true});
    for (const TResultParamRecord& r : input.Stored) {
        if (r.ChartTypeId != chartTypeId || r.AnalMethTypeId != 1) {
            continue;
        }
        // The stored number is in the internal unit (whatever label is stored
        // beside it): shown in the unit system's unit, with its label.
        std::optional<TParamUnitRecord> line =
            input.LineUnit ? input.LineUnit(r.Id, chartTypeId) : std::nullopt;
        // The unit of the line's own plot goes first, then the general unit of the code, then a
        // default record when neither lookup is set.
        const TParamUnitRecord unit = line         ? *line
                                      : input.Unit ? input.Unit(r.Id)
                                                   : TParamUnitRecord{};
        // A result stored without a value shows an empty cell, not a number. A
        // line's pressures are stored on the pressure scale, their normalised
        // pseudo-pressures in rows of their own; a document saved before that
        // holds a gas line's pressure as its pseudo-pressure and no such row,
        // and its value is read on the pressure scale as it was then.
        const std::string_view pseudo = PseudoPressureCodeOf(r.Id);
        // True when the same chart also stores the matching pseudo-pressure. The value is then a
        // pressure already, and converting it again would falsify it.
        const bool beside =
            std::any_of(input.Stored.begin(), input.Stored.end(), [&](const TResultParamRecord& s) {
                return s.Id == pseudo && s.ChartTypeId == chartTypeId && s.AnalMethTypeId == 1;
            });
        const TScaled value =
            pseudo.empty() || beside
                ? TScaled{r.ParamResult, ""}
                : OnPressureScale(
                      input, r.Id, r.ParamResult,
                      [&unit](double v) { return ShownText(unit, v, 6, false); }, unit.UnitLabel);
        // The unit is written even when the number is missing, so the row stays recognisable.
        rows.push_back({r.Name + "(" + r.Symbol + ")",
                        std::isfinite(value.Value)
                            ? std::string(Blanks) + ShownText(unit, value.Value, 6, false)
                            : std::string(),
                        unit.UnitLabel + value.Beside});
    }
}

} // namespace

// The code must match an entry in full. A model without one gets no total skin row.
std::optional<TTotalSkinRule> TotalSkinRuleOf(std::string_view modelCode) {
    for (const TSkinCodes& c : SkinCodes) {
        if (c.Code == modelCode) {
            return TTotalSkinRule{c.Form, c.LengthParam};
        }
    }
    return std::nullopt;
}

// Adds to the skin the logarithm of the well radius over a share of the length, so both must be
// positive and in the same unit. With skin 0, rw 0.1 and length 100 the three forms give about
// -5.91, -6.21 and -13.12.
double TotalSkin(TTotalSkinForm form, double skin, double rw, double length) {
    switch (form) {
    case F::UniformFlux:
        return skin + std::log(rw / (0.37 * length));
    case F::InfiniteConductivity:
        return skin + std::log(2 * rw / length);
    case F::SmallFactor:
        return skin + std::log(0.002 * rw / length);
    }
    // Reached when the form equals none of the cases above.
    return std::nan("");
}

TResultTexts TResultTexts::Of(std::string_view language) {
    TResultTexts t;
    t.Language = language;
    const auto text = [language](const char* key) { return GetMessageText(key, language); };
    t.FitHeader = text("message4061");
    t.InitialPressure = text("message339");
    t.FittedPressure = text("message4062");
    t.TotalSkin = text("message4063");
    t.Kh = text("message4064");
    t.KhMu = text("message4065");
    t.LogLogHeader = text("message4066");
    t.SemiLogHeader = text("message4067");
    t.CommonHeader = text("message4068");
    t.Radius = text("message4069");
    t.Answer = text("message5311");
    t.ModelLabel = text("message5309");
    t.LineLabel = text("message5310");
    return t;
}

// The boundary label goes inside the parentheses, directly after the symbol. With an empty label,
// the name Skin and the symbol S give "Skin(S)".
std::string ResultNameCell(const TModel& model, const TParam& param, std::string_view language) {
    return param.Name + "(" + param.Symbol +
           BoundaryKindLabel(model.ModelCode, model.BorderId, param.Symbol, language) + ")";
}

std::vector<TResultRow> BuildInterpretationTable(TModel& model, const TInterpretationInput& input) {
    std::vector<TResultRow> rows;
    const TResultTexts& t = input.Texts;
    TParamItems& params = model.Params;
    // Decided ahead of the rows, so that the fit header does not stand over an empty section.
    bool anyShown = false;
    for (const auto& p : params) {
        anyShown = anyShown || p->Shown;
    }
    if (anyShown) {
        rows.push_back({t.FitHeader, "", "", true});
        rows.push_back({t.ModelLabel + ": " + t.Answer, "", ""});
    }
    for (auto& p : params) {
        if (!p->Shown) {
            continue;
        }
        // This renames the parameter in the model itself, not just in the table, which is why the
        // model is not const. A second call finds the new name and leaves it.
        if (p->Name == t.InitialPressure) {
            p->Name = t.FittedPressure;
        }
        const TParam& shown = *p;
        // The fitted value is shown, not the current one. The lambda writes the unconverted number
        // in the same format for the text beside the unit.
        const TScaled value = OnPressureScale(
            input, p->Code, p->MatchValue, [&shown](double v) { return shown.ShownNumber(v); },
            p->UnitLabel);
        rows.push_back({ResultNameCell(model, *p, t.Language),
                        std::string(Blanks) + p->ShownNumber(value.Value),
                        p->UnitLabel + value.Beside});
    }
    const TWellDataRecord& w = input.Well;
    if (const std::optional<TTotalSkinRule> rule = TotalSkinRuleOf(model.ModelCode)) {
        // The skin is taken from position 1 and the permeability below from position 0, so the
        // order of the model's parameters matters here. If the skin or the length is absent, the
        // row is left out.
        const TParam* s = At(params, 1);
        const TParam* l = At(params, rule->LengthParam);
        if (s && l) {
            rows.push_back(
                {t.TotalSkin,
                 std::string(Blanks) +
                     FormatNumber(4, TotalSkin(rule->Form, s->MatchValue, w.rw(), l->MatchValue)),
                 ""});
        }
    }
    const TParam* k = At(params, 0);
    // kh (um2 m) and kh/mu (um2 m/(mPa s)) from the internal values, shown in
    // the units of their codes.
    const auto unitOf = [&input](const char* code) {
        return input.Unit ? input.Unit(code) : TParamUnitRecord{};
    };
    // With k = 0.05 um2, h = 10 m and mu = 2 mPa s, kh is 0.5 and kh/mu is 0.25. Without a
    // parameter the product is NaN, and both rows are still added.
    const double kh = k ? k->MatchValue * w.h() : std::nan("");
    const TParamUnitRecord khUnit = unitOf("17.4"), khMuUnit = unitOf("17.5");
    rows.push_back({t.Kh, std::string(Blanks) + ShownText(khUnit, kh, 2, false), khUnit.UnitLabel});
    rows.push_back({t.KhMu, std::string(Blanks) + ShownText(khMuUnit, kh / w.mu(), 2, false),
                    khMuUnit.UnitLabel});
    // The number selects which stored records go under the header: chart type 92 here, 8 in the
    // next call.
    AddStoredSection(rows, input, t.LogLogHeader, 92);
    AddStoredSection(rows, input, t.SemiLogHeader, 8);
    rows.push_back({});
    rows.push_back({t.CommonHeader, "", "", true});
    // Every model holds its permeability in um2; the formula takes mD.
    const double kmd = k ? k->Value * 1000 : std::nan("");
    const TParamUnitRecord radiusUnit = unitOf("17.17");
    // The unit falls back to "m" when the lookup supplies no label, so the radius does not stand
    // without one.
    rows.push_back({t.Radius,
                    std::string(Blanks) + ShownText(radiusUnit,
                                                    RadiusOfInvestigation(kmd, input.PeriodDuration,
                                                                          w.phi(), w.mu(), w.Ct()),
                                                    4, false),
                    radiusUnit.UnitLabel.empty() ? std::string("m") : radiusUnit.UnitLabel});
    return rows;
}

std::vector<TResultRow>
BuildAnalysisTree(const TModel& model,
                  const std::function<double(const std::string&, double)>& toPseudo,
                  const TAnalysisTreeLabels& labels) {
    std::vector<TResultRow> rows;
    const int count = model.FlowSegments.Count();
    for (int i = 0; i < count; ++i) {
        const TFlowSegment& seg = model.FlowSegments[i];
        // A segment that has not been calculated leaves no trace in the tree, neither a header nor
        // a spacer.
        if (!seg.Calced) {
            continue;
        }
        rows.push_back({seg.SegmentName + ":", "", "", true});
        // Appends one parameter list of the segment, starting at a given position. A null list
        // adds nothing, so the caller need not test for it.
        const auto add = [&](const TParamItems* list, int from, const std::string& where,
                             bool logLog) {
            if (!list) {
                return;
            }
            // A first pass looks for at least one row that will be printed, because the header has
            // to be written before the rows.
            bool any = false;
            for (int j = from; j < list->Count(); ++j) {
                any = any || ((*list)[j].Selected && (*list)[j].Shown);
            }
            if (any && !where.empty()) {
                rows.push_back({"  " + where + ":", "", "", true});
            }
            for (int j = from; j < list->Count(); ++j) {
                const TParam& p = (*list)[j];
                if (!p.Selected || !p.Shown) {
                    continue;
                }
                // The cell holds the converted number. Where it differs from the stored one, the
                // stored one is written in parentheses after the unit, provided there is a label
                // for it.
                const double value = toPseudo ? toPseudo(p.Code, p.Value) : p.Value;
                // A line's slope and intercept in its plot's unit; the rest in
                // the parameter's.
                const std::optional<TParamUnitRecord> line =
                    labels.LineUnit ? labels.LineUnit(p.Code, seg, logLog) : std::nullopt;
                const TParamUnitRecord unit = line ? *line : p.Unit();
                // Both numbers go through this one function, so they share the unit and the
                // decimals and can be compared.
                const auto shown = [&](double v) { return ShownText(unit, v, p.Decimals, false); };
                const std::string beside = value == p.Value || labels.PseudoPressure.empty()
                                               ? std::string()
                                               : "  (" + labels.PseudoPressure + shown(p.Value) +
                                                     " " + unit.UnitLabel + ")";
                rows.push_back({ResultNameCell(model, p, labels.Language), shown(value),
                                unit.UnitLabel + beside});
            }
        };
        // The first two line parameters are left out; the result parameters in the next call are
        // taken from the start. Without PlotOf, their rows follow with no header of their own.
        add(seg.LineParams.get(), 2, labels.LogLog, true);
        add(seg.ResultParams.get(), 0, labels.PlotOf ? labels.PlotOf(seg) : std::string(), false);
        // The position in the list is tested, not the rows written: a calculated segment gets a
        // spacer unless it is the last segment of the model.
        if (i != count - 1) {
            rows.push_back({});
        }
    }
    return rows;
}

} // namespace tavix
