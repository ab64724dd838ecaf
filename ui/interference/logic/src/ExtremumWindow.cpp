#include "tavix/interference/ExtremumWindow.h"

#include "JsonFields.h"
#include "StartSpacing.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

double Base(const TDataManager& doc, const char* code) {
    const TParam* p = doc.BaseData.BaseParams.FindByCode(code);
    return p ? p->Value : 0.0;
}

// A time as the edits show it: reduced to four decimals.
double FourDecimals(double t) {
    return std::round(t * 1e4) / 1e4;
}

} // namespace

std::string ExtremumStateToJson(const TExtremumState& s) {
    return TJson{{"WellSpacing", s.WellSpacing},
                 {"StartPE", s.StartPE},
                 {"EndPE", s.EndPE},
                 {"InterferenceParams", s.Params}}
        .dump();
}

std::optional<TExtremumState> ExtremumStateFromJson(const std::string& text) {
    const TJson j = TJson::parse(text, nullptr, false);
    TExtremumState s;
    if (!j.is_object() || !ReadNumber(j, "WellSpacing", s.WellSpacing) ||
        !ReadNumber(j, "StartPE", s.StartPE) || !ReadNumber(j, "EndPE", s.EndPE) ||
        !ReadNumbers(j, "InterferenceParams", s.Params)) {
        return std::nullopt;
    }
    return s;
}

TExtremumPresenter::TExtremumPresenter(TDocumentSession& session) : Session_(session) {
    if (const TDataManager* doc = Session_.DataManager()) {
        Rates_ = UsableRecord(doc->AnalysisData.RateHistory);
        Pressures_ = UsableRecord(doc->AnalysisData.PressureHistory);
    }
}

bool TExtremumPresenter::Load() {
    Notice_.clear();
    State = TExtremumState{};
    HasResults = false;
    ClickState_ = -1;
    const TDataManager* doc = Session_.DataManager();
    const std::string text = doc ? doc->BaseData.MultiphaseSettings.TITEAJson : std::string();
    if (text.empty()) {
        StartSpacing(doc, State.WellSpacing, Notice_);
        return true;
    }
    const std::optional<TExtremumState> restored = ExtremumStateFromJson(text);
    if (!restored) {
        Notice_ = "message4504";
        StartSpacing(doc, State.WellSpacing, Notice_);
        return false;
    }
    State = *restored;
    HasResults = true;
    ClickState_ = 2;
    return true;
}

bool TExtremumPresenter::Click(int sample) {
    if (sample < 1 || sample > Pressures_.Count || ClickState_ == 2) {
        return false;
    }
    const double t = Pressures_.Time[sample];
    if (ClickState_ == -1) {
        FirstTime_ = t;
        State.StartPE = State.EndPE = FourDecimals(t);
        ClickState_ = 1;
        return false;
    }
    ClickState_ = 2;
    return Compute(std::min(FirstTime_, t), std::max(FirstTime_, t));
}

bool TExtremumPresenter::Drag(double start, double end) {
    if (ClickState_ != 2) {
        return false;
    }
    return Compute(std::min(start, end), std::max(start, end));
}

bool TExtremumPresenter::Compute(double ts, double te) {
    MessageKey_.clear();
    State.StartPE = FourDecimals(ts);
    State.EndPE = FourDecimals(te);
    TDataManager* doc = Session_.DataManager();
    const std::optional<TRateChange> first = RateChangeAtOrBefore(Rates_, ts);
    const std::optional<TRateChange> second = RateChangeAtOrBefore(Rates_, te);
    if (!doc || !first || !second) {
        MessageKey_ = "message4500";
        return false;
    }
    const TExtremumInputs in{State.WellSpacing, first->Time, second->Time, te,
                             first->Size,       second->Size};
    const TExtremumResult r = ExtremumDiffusivity(in);
    if (!r.Diffusivity) {
        MessageKey_ = r.MessageKey;
        return false;
    }
    const double eta = *r.Diffusivity;
    const double k = eta * Base(*doc, "3.3") * Base(*doc, "2.2") * Base(*doc, "2.3");
    if (Session_.CurrentModel) {
        if (TParam* p = Session_.CurrentModel->Params.FindBySymbol("K")) {
            p->Value = k;
        }
    }
    State.Params = {eta, k, in.t1, in.t2, ts, te, in.dq1, in.dq2};
    HasResults = true;
    if (TParam* spacing = doc->BaseData.BaseParams.FindByCode("1.22")) {
        spacing->Value = State.WellSpacing;
    }
    doc->BaseData.MultiphaseSettings.TITEAJson = ExtremumStateToJson(State);
    Session_.SetModified(true);
    return true;
}

} // namespace tavix
