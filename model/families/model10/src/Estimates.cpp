// The straight-line estimates of the double-permeability families. The first
// radial line (segment "2") gives k1 and the skin, the total system's (segment
// "13") k2; the layer ratio weighs them with the layer table's thicknesses. The
// fault and wedge members read a third line (the boundary's, segments "3", "4",
// "22", "23", "24") against the total system's line, or against the first one
// when the total line is missing; the parallel faults and the U take the root's
// estimate and the channel width. Start values go to the parameters they name.

#include "tavix/families/model10/Estimates.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/StraightLine.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/model/Model.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace tavix::model10 {

namespace {

enum class TPairing : unsigned char { TotalLine, FaultLine };

using families::Calculated;
using families::FindSegment;

bool Multiphase(const TModel& model) {
    return model.FluidKind == 4 || model.FluidKind == 5;
}

double Read(TFlowSegment* segment, std::string_view code) {
    if (segment == nullptr) {
        return 0.0;
    }
    const TParam* p = segment->ResultParams->FindByCode(code);
    return p != nullptr ? p->Value : 0.0;
}

// Writes a result; the analysis entries "17.12", "17.16", "17.4" and "17.13" get
// their values but are never selected.
void Put(TModel& model, std::string_view code, double value) {
    TParam* p = model.ResultParams.FindByCode(code);
    if (p == nullptr) {
        return;
    }
    p->Value = value;
    p->Selected = code != "17.12" && code != "17.16" && code != "17.4" && code != "17.13";
}

void Unselect(TModel& model, std::string_view code) {
    if (TParam* p = model.ResultParams.FindByCode(code)) {
        p->Selected = false;
    }
}

void SetFit(TModel& model, std::string_view code, double value) {
    if (TParam* p = model.Params.FindByCode(code)) {
        p->Value = value;
    }
}

double Result(TModel& model, std::string_view code) {
    const TParam* p = model.ResultParams.FindByCode(code);
    return p != nullptr ? p->Value : 0.0;
}

// A layer's entries of a radial line: its kh/mu and k ("17.5", "17.3").
void PutLayer(TModel& model, TFlowSegment* line, bool first) {
    Put(model, first ? "17.5" : "20.2", Read(line, "17.5"));
    Put(model, first ? "17.3" : "20.1", Read(line, "17.3"));
}

// The line's multiphase entries into "32.12".."32.15" (first) or "32.25".."32.28".
void PutPhases(TModel& model, TFlowSegment* line, bool first) {
    constexpr std::string_view from[] = {"32.12", "32.13", "32.14", "32.15"};
    constexpr std::string_view firstCodes[] = {"32.12", "32.13", "32.14", "32.15"};
    constexpr std::string_view totalCodes[] = {"32.25", "32.26", "32.27", "32.28"};
    for (int i = 0; i < 4; ++i) {
        TParam* p = model.ResultParams.FindByCode(first ? firstCodes[i] : totalCodes[i]);
        if (p != nullptr) {
            p->Value = Read(line, from[i]);
            p->Selected = true;
        }
    }
    Unselect(model, first ? "17.5" : "20.2");
    Unselect(model, first ? "17.3" : "20.1");
}

// The layer ratio from the two lines' permeabilities into "20.3", or the message
// that the layer table lacks the thicknesses (and no ratio: never 0).
void PutLayerRatio(TModel& model, TFlowSegment* first, TFlowSegment* total) {
    const double ratio = LayerRatioOfLayers(model, Read(first, "17.3"), Read(total, "17.3"));
    auto* member = dynamic_cast<families::TMemberModel*>(&model);
    if (std::isfinite(ratio)) {
        Put(model, "20.3", ratio);
        if (member != nullptr) {
            member->LayerThicknessReported = false;
        }
        return;
    }
    // Said once, not on every redraw of the lines.
    if (member != nullptr) {
        if (member->LayerThicknessReported) {
            return;
        }
        member->LayerThicknessReported = true;
    }
    const std::string language =
        member != nullptr && !member->Language().empty() ? member->Language() : "chinese";
    std::string text = GetMessageText("message4290", language);
    if (text.empty()) { // no message file at hand: still say it
        text = "The layer table does not give the thicknesses of the first two layers; the "
               "permeability ratio kappa was not estimated.";
    }
    GetNotifier().ShowMessageBox(GetMessageText("message1", language), text, TMessageKind::Warning);
}

// The root's start values: k1 and k2 from their lines (their multiphase entries
// for the multiphase kinds) and C from the storage line, whether or not they are
// calculated; the skin from the first line, else the total line. The layers'
// permeabilities are the fit list's first two entries, C and S go by code.
void RootStartValues(TModel& model, TFlowSegment* storage, TFlowSegment* first, TFlowSegment* total,
                     TFlowSegment* second = nullptr) {
    if (model.Params.Count() < 2) {
        return;
    }
    if (Calculated(first)) {
        SetFit(model, "17.2", Read(first, "17.2"));
    } else if (Calculated(total)) {
        SetFit(model, "17.2", Read(total, "17.2"));
    }
    const std::string_view k = Multiphase(model) ? "32.12" : "17.3";
    if (first != nullptr) {
        model.Params[0].Value = Read(first, k);
    }
    if (TFlowSegment* line = second != nullptr ? second : total) {
        model.Params[1].Value = Read(line, k);
    }
    if (storage != nullptr) {
        SetFit(model, "17.1", Read(storage, "17.1"));
    }
}

void RootAnalysis(TModel& model) {
    TFlowSegment* storage = FindSegment(model, "1");
    TFlowSegment* first = FindSegment(model, "2");
    TFlowSegment* total = FindSegment(model, "13");
    if (Calculated(first) && Calculated(total)) {
        first->UnselectResults();
        total->UnselectResults();
        for (std::string_view code :
             {"17.15", "17.11", "17.2", "17.12", "17.16", "17.4", "17.13"}) {
            Put(model, code, Read(first, code));
        }
        for (std::string_view code : {"17.9", "17.17", "17.7"}) {
            Put(model, code, Read(total, code));
        }
        PutLayer(model, first, true);
        PutLayer(model, total, false);
        PutLayerRatio(model, first, total);
        if (Multiphase(model)) {
            PutPhases(model, first, true);
            PutPhases(model, total, false);
        }
    }
    RootStartValues(model, storage, first, total);
}

// The fault's or wedge's analysis: the first of the cases (first, total,
// boundary), (first, total), (first, boundary), (total, boundary) whose lines are
// calculated. The second layer's entries ("20.2", "20.1", k2) come from the
// total line, or with TPairing::FaultLine from the fault's line wherever it is
// calculated (its results then stand for the second layer, and the total line
// gives k1 when the first is missing).
void BoundaryAnalysis(TModel& model, const TWellDataRecord& well, bool wedge, TPairing pairing) {
    TFlowSegment* storage = FindSegment(model, "1");
    TFlowSegment* first = FindSegment(model, "2");
    TFlowSegment* total = FindSegment(model, "13");
    TFlowSegment* boundary = families::BoundaryLine(model);
    const bool c1 = Calculated(first);
    const bool c2 = Calculated(total);
    const bool c3 = Calculated(boundary);
    const bool anyCase = (c1 && c2) || (c3 && (c1 || c2));
    const bool faultLine = pairing == TPairing::FaultLine;
    // The second layer's result line and its permeability's line.
    TFlowSegment* secondLayer = faultLine && c1 && c2 && c3 ? boundary : c2 ? total : nullptr;
    TFlowSegment* secondStart = faultLine && c3 ? boundary : secondLayer;
    if (anyCase) {
        for (TFlowSegment* line : {first, total, boundary}) {
            if (Calculated(line)) {
                line->UnselectResults();
            }
        }
        // The radial entries from the first line (the total line without it);
        // "17.9" and "17.7" from the boundary line for a fault, from the total
        // line (the first without it) for a wedge and without a boundary line;
        // "17.17" from the boundary line only when all three lines are there.
        TFlowSegment* early = c1 ? first : total;
        TFlowSegment* late = c3 && !wedge ? boundary : c2 ? total : first;
        for (std::string_view code :
             {"17.15", "17.11", "17.2", "17.12", "17.16", "17.4", "17.13"}) {
            Put(model, code, Read(early, code));
        }
        Put(model, "17.9", Read(late, "17.9"));
        Put(model, "17.7", Read(late, "17.7"));
        Put(model, "17.17",
            Read(c1 && c2 && c3 && !wedge ? boundary
                 : c2                     ? total
                                          : first,
                 "17.17"));
        if (c1) {
            PutLayer(model, first, true);
        }
        if (secondLayer != nullptr) {
            PutLayer(model, secondLayer, false);
        }
        if (c1 && c2) {
            PutLayerRatio(model, first, total);
        }
        if (c3) {
            TFlowSegment* reference = c2 ? total : first;
            const double m1 = Read(reference, "17.15");
            const double m2 = Read(boundary, "17.15");
            Put(model, "11.3", m1);
            Put(model, "11.4", m2);
            Put(model, "11.5", m2 / m1);
            // Where the lines meet, read as an equivalent time on a Horner or
            // superposition plot.
            const double offset = reference != nullptr ? reference->ClockOffset : 0.0;
            const double tx =
                SemilogIntersectionTime(m1, m2, Read(reference, "17.14"), Read(boundary, "17.14")) /
                std::pow(10.0, offset);
            Put(model, "11.2", tx);
            Put(model, "11.1",
                FaultDistanceFromTime(Read(reference, "17.3"), well.mu(), tx, well.phi(),
                                      well.Ct()));
            if (wedge) {
                Put(model, "12.4", WedgeAngleFromSlopes(m1, m2));
            }
        }
        if (Multiphase(model)) {
            if (c1) {
                PutPhases(model, first, true);
            }
            if (secondLayer != nullptr) {
                PutPhases(model, secondLayer, false);
            }
        }
    }
    if (faultLine && !anyCase) {
        if (storage != nullptr) {
            SetFit(model, "17.1", Read(storage, "17.1"));
        }
    } else {
        RootStartValues(model, storage,
                        c1                ? first
                        : faultLine && c2 ? total
                                          : nullptr,
                        c2 ? total : nullptr, secondStart);
    }
    if (!faultLine && !c1 && !c2 && c3) {
        SetFit(model, "17.2", Read(boundary, "17.2"));
    }
    const double distance = Result(model, "11.1");
    if (wedge) {
        SetFit(model, "12.1", distance);
        SetFit(model, "12.2", distance);
    } else {
        SetFit(model, "11.1", distance);
    }
}

void Width(TModel& model, const TWellDataRecord& well, std::string_view linearId,
           std::span<const std::string_view> distances) {
    RootAnalysis(model);
    TFlowSegment* first = FindSegment(model, "2");
    TFlowSegment* total = FindSegment(model, "13");
    TFlowSegment* reference = Calculated(total) ? total : Calculated(first) ? first : nullptr;
    families::ChannelWidth(model, well, reference, linearId, distances);
}

// A thickness of the layer table, or NaN.
double Thickness(const TModel& model, std::size_t row) {
    if (row >= model.Context.LayerInfo_Oil.size()) {
        return NAN;
    }
    const std::string& text = model.Context.LayerInfo_Oil[row].Yxhd;
    char* end = nullptr;
    const double h = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && h > 0.0 && std::isfinite(h) ? h : NAN;
}

} // namespace

double LayerRatioOfLayers(const TModel& model, double k1, double k2) {
    const double h1 = Thickness(model, 0);
    const double h2 = Thickness(model, 1);
    if (std::isnan(h1) || std::isnan(h2)) {
        return NAN;
    }
    return LayerRatio(k1, k2, h1, h2, 1.0);
}

void EstimateDoublePermRoot(TModel& model, const families::TMemberSpec&, const TWellDataRecord&) {
    RootAnalysis(model);
}

void EstimateDoublePermFault(TModel& model, const families::TMemberSpec&,
                             const TWellDataRecord& well) {
    BoundaryAnalysis(model, well, false, TPairing::TotalLine);
}

void EstimateTwoSkinFault(TModel& model, const families::TMemberSpec&,
                          const TWellDataRecord& well) {
    BoundaryAnalysis(model, well, false, TPairing::FaultLine);
}

void EstimateDoublePermWedge(TModel& model, const families::TMemberSpec&,
                             const TWellDataRecord& well) {
    BoundaryAnalysis(model, well, true, TPairing::TotalLine);
}

void EstimateDoublePermChannel(TModel& model, const families::TMemberSpec&,
                               const TWellDataRecord& well) {
    Width(model, well, "5", families::StripFit);
}

void EstimateDoublePermU(TModel& model, const families::TMemberSpec&, const TWellDataRecord& well) {
    Width(model, well, "6", families::UFit);
}

} // namespace tavix::model10
