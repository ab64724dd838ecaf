#include "tavix/interference/PulseWindow.h"

#include "JsonFields.h"
#include "StartSpacing.h"

#include "tavix/document/DataManager.h"
#include "tavix/interference/Extremum.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

namespace P = PulseField;

bool IsInt(const TJson& j) {
    return j.is_number_integer();
}

} // namespace

std::string PulseStateToJson(const TPulseState& s) {
    TJson segments = TJson::array();
    for (const TPulseSegment& g : s.Segments) {
        segments.push_back(
            {g.Number, g.StartTime, g.StartRate, g.EndTime, g.EndRate, g.Selected, g.Band});
    }
    TJson points = TJson::array();
    for (const TParallelPoint& p : s.Points) {
        points.push_back({p.X, p.Y, p.Tangent});
    }
    const TJson j = {{"WellSpacing", s.WellSpacing},
                     {"TAPSData", segments},
                     {"IStartHoldup", s.IStartHoldup},
                     {"IEndHoldup", s.IEndHoldup},
                     {"TAPP", points},
                     {"AnalyticalMethod", s.AnalyticalMethod},
                     {"PulsePeriodID", s.PulsePeriodID},
                     {"ImpluseParams", s.Params}};
    return j.dump();
}

std::optional<TPulseState> PulseStateFromJson(const std::string& text) {
    const TJson j = TJson::parse(text, nullptr, false);
    if (!j.is_object()) {
        return std::nullopt;
    }
    TPulseState s;
    if (!ReadNumber(j, "WellSpacing", s.WellSpacing) ||
        !ReadNumber(j, "IStartHoldup", s.IStartHoldup) ||
        !ReadNumber(j, "IEndHoldup", s.IEndHoldup) ||
        !ReadInteger(j, "AnalyticalMethod", s.AnalyticalMethod) ||
        !ReadInteger(j, "PulsePeriodID", s.PulsePeriodID) ||
        !ReadNumbers(j, "ImpluseParams", s.Params)) {
        return std::nullopt;
    }
    if (s.AnalyticalMethod < 0 || s.AnalyticalMethod > 1 || s.PulsePeriodID < 0 ||
        s.PulsePeriodID >= PulseNumberCount) {
        return std::nullopt;
    }
    const auto segments = j.find("TAPSData");
    if (segments == j.end() || !segments->is_array()) {
        return std::nullopt;
    }
    int bands[3] = {0, 0, 0};
    for (const TJson& g : *segments) {
        if (!g.is_array() || g.size() != 7 || !IsInt(g[0]) || !g[5].is_boolean() || !IsInt(g[6])) {
            return std::nullopt;
        }
        for (int i = 1; i <= 4; ++i) {
            if (!g[i].is_number()) {
                return std::nullopt;
            }
        }
        TPulseSegment seg{g[0].get<int>(),    g[1].get<double>(), g[2].get<double>(),
                          g[3].get<double>(), g[4].get<double>(), g[5].get<bool>(),
                          g[6].get<int>()};
        // Bands 1 and 2 at most once each, and only on a ticked segment.
        if (seg.Band < 0 || seg.Band > 2 ||
            (seg.Band != 0 && (!seg.Selected || ++bands[seg.Band] > 1))) {
            return std::nullopt;
        }
        s.Segments.push_back(seg);
    }
    const auto points = j.find("TAPP");
    if (points == j.end() || !points->is_array() || points->size() > 3) {
        return std::nullopt;
    }
    for (const TJson& p : *points) {
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
            !p[2].is_boolean()) {
            return std::nullopt;
        }
        s.Points.push_back({p[0].get<double>(), p[1].get<double>(), p[2].get<bool>()});
    }
    return s;
}

int NearestInTime(const TaryDouble& times, int count, double x) {
    const int n = std::min<int>(count, static_cast<int>(times.size()) - 1);
    if (n < 1) {
        return 0;
    }
    if (x <= times[1]) {
        return 1;
    }
    if (x >= times[n]) {
        return n;
    }
    int i = 1;
    while (i < n && times[i + 1] < x) {
        ++i;
    }
    // times[i] < x <= times[i + 1]
    return x - times[i] < times[i + 1] - x ? i : i + 1;
}

TPulseTestPresenter::TPulseTestPresenter(TDocumentSession& session) : Session_(session) {
    if (const TDataManager* doc = Session_.DataManager()) {
        Rates_ = UsableRecord(doc->AnalysisData.RateHistory);
        Pressures_ = UsableRecord(doc->AnalysisData.PressureHistory);
    }
}

TWellDataRecord& TPulseTestPresenter::Well() {
    return Session_.AnalysisParams;
}

std::vector<double> TPulseTestPresenter::RateCurveValues() const {
    std::vector<double> v(Rates_.Value.begin(), Rates_.Value.begin() + Rates_.Count + 1);
    if (Rates_.Count >= 2) {
        v[1] = v[2];
    }
    return v;
}

bool TPulseTestPresenter::Load() {
    Notice_.clear();
    const TDataManager* doc = Session_.DataManager();
    const std::string text = doc ? doc->BaseData.MultiphaseSettings.TPTJson : std::string();
    std::optional<TPulseState> restored;
    if (!text.empty()) {
        restored = PulseStateFromJson(text);
        if (!restored) {
            Notice_ = "message4504";
        }
    }
    if (restored) {
        State = *restored;
    } else {
        State = TPulseState{};
        for (int i = 1; i < Rates_.Count; ++i) {
            State.Segments.push_back({i, Rates_.Time[i], Rates_.Value[i], Rates_.Time[i + 1],
                                      Rates_.Value[i + 1], false, 0});
        }
    }
    const bool readable = Notice_.empty();
    if (!restored) {
        StartSpacing(doc, State.WellSpacing, Notice_);
    }
    for (const TPulseSegment& s : State.Segments) {
        if (s.Selected && s.Band == 1) {
            DrawBand(s);
        }
    }
    for (const TPulseSegment& s : State.Segments) {
        if (s.Selected && s.Band == 2) {
            DrawBand(s);
        }
    }
    TWellDataRecord& w = Well();
    w[P::TimeLag] = std::abs(State.IStartHoldup - State.IEndHoldup);
    w[P::TimeLagRatio] = w[P::PulseCycle] != 0 ? w[P::TimeLag] / w[P::PulseCycle] : 0.0;
    w[P::PulseAmplitude] = Amplitude();
    LagStart_ = FirstSampleAtOrAfter(State.IStartHoldup);
    LagEnd_ = FirstSampleAtOrAfter(State.IEndHoldup);
    return readable;
}

void TPulseTestPresenter::DrawBand(const TPulseSegment& s) {
    TWellDataRecord& w = Well();
    if (s.Band == 1) {
        w[P::Period1Time] = std::abs(s.EndTime - s.StartTime);
        w[P::Rate1] = s.StartRate;
        w[P::Rate2] = s.EndRate;
    } else if (s.Band == 2) {
        w[P::Period2Time] = std::abs(s.EndTime - s.StartTime);
        if (w[P::Period1Time] != 0 && w[P::Period2Time] != 0) {
            w[P::PulseCycle] = w[P::Period1Time] + w[P::Period2Time];
            w[P::PulseRatio1] = w[P::Period1Time] / w[P::PulseCycle];
            w[P::PulseRatio2] = w[P::Period2Time] / w[P::PulseCycle];
        } else {
            w[P::PulseCycle] = w[P::PulseRatio1] = w[P::PulseRatio2] = 0;
        }
    }
}

bool TPulseTestPresenter::TickSegment(int index, bool tick) {
    if (index < 0 || index >= static_cast<int>(State.Segments.size())) {
        return false;
    }
    TPulseSegment& seg = State.Segments[index];
    int others = 0;
    for (int i = 0; i < static_cast<int>(State.Segments.size()); ++i) {
        others += i != index && State.Segments[i].Selected;
    }
    if (tick) {
        if (others >= 2) {
            return false;
        }
        seg.Selected = true;
        if (others == 0) {
            seg.Band = 1;
            FreedBand_ = 0;
        } else {
            seg.Band = FreedBand_ != 0 ? FreedBand_ : 2;
        }
        DrawBand(seg);
    } else {
        seg.Selected = false;
        if (seg.Band != 0) {
            FreedBand_ = seg.Band;
        }
        seg.Band = 0;
    }
    return true;
}

int TPulseTestPresenter::FirstSampleAtOrAfter(double x) const {
    for (int i = 1; i <= Pressures_.Count; ++i) {
        if (Pressures_.Time[i] >= x) {
            return i;
        }
    }
    return -1;
}

void TPulseTestPresenter::SetLag(int start, int end) {
    TWellDataRecord& w = Well();
    if (start > end) {
        std::swap(start, end);
    }
    if (start != end) {
        w[P::TimeLag] = std::abs(Pressures_.Time[end] - Pressures_.Time[start]);
    }
    w[P::TimeLagRatio] = w[P::PulseCycle] != 0 ? w[P::TimeLag] / w[P::PulseCycle] : 0.0;
    LagStart_ = start;
    LagEnd_ = end;
    State.IStartHoldup = Pressures_.Time[start];
    State.IEndHoldup = Pressures_.Time[end];
}

void TPulseTestPresenter::LagClick(int sample) {
    if (sample < 1 || sample > Pressures_.Count) {
        return;
    }
    if (!LagWaitsForEnd_) {
        const int change = NearestInTime(Rates_.Time, Rates_.Count, Pressures_.Time[sample]);
        const int start = change > 0 ? FirstSampleAtOrAfter(Rates_.Time[change]) : -1;
        if (start < 1) {
            return; // no sample at the rate change: keep waiting for a first click
        }
        LagStart_ = LagEnd_ = start;
        State.IStartHoldup = State.IEndHoldup = Pressures_.Time[start];
        LagWaitsForEnd_ = true;
        return;
    }
    SetLag(LagStart_, sample);
    LagWaitsForEnd_ = false;
}

void TPulseTestPresenter::SnapLagBand(double start, double end) {
    const int a = FirstSampleAtOrAfter(start), b = FirstSampleAtOrAfter(end);
    if (a < 1 || b < 1 || a >= b) {
        return; // an edge after the last sample, or crossed edges: the lag stays
    }
    SetLag(a, b);
}

bool TPulseTestPresenter::AddParallelPoint(int sample) {
    if (State.Points.size() >= 3 || sample < 1 || sample > Pressures_.Count) {
        return false;
    }
    const bool tangent = State.Points.size() < 2;
    State.Points.push_back({Pressures_.Time[sample], Pressures_.Value[sample], tangent});
    Well()[P::PulseAmplitude] = Amplitude();
    return true;
}

void TPulseTestPresenter::DropParallelPoint(int point, double x) {
    if (point < 0 || point >= static_cast<int>(State.Points.size())) {
        return;
    }
    const int i = NearestInTime(Pressures_.Time, Pressures_.Count, x);
    if (i < 1) {
        return;
    }
    State.Points[point].X = Pressures_.Time[i];
    State.Points[point].Y = Pressures_.Value[i];
    Well()[P::PulseAmplitude] = Amplitude();
}

bool TPulseTestPresenter::SetTangentFlag(int point, bool flag) {
    if (point < 0 || point >= static_cast<int>(State.Points.size())) {
        return false;
    }
    int others = 0;
    for (int i = 0; i < static_cast<int>(State.Points.size()); ++i) {
        others += i != point && State.Points[i].Tangent;
    }
    if (flag && others >= 2) {
        return false;
    }
    State.Points[point].Tangent = flag;
    return true;
}

double TPulseTestPresenter::Amplitude() const {
    if (State.Points.size() != 3) {
        return 0;
    }
    const TParallelPoint &a = State.Points[0], &b = State.Points[1], &c = State.Points[2];
    if (b.X == a.X) {
        return 0;
    }
    return std::abs((b.Y - a.Y) * (c.X - b.X) / (b.X - a.X) + b.Y - c.Y);
}

std::vector<TConstructionLine> TPulseTestPresenter::ConstructionLines() {
    std::vector<const TParallelPoint*> flagged, other;
    for (const TParallelPoint& p : State.Points) {
        (p.Tangent ? flagged : other).push_back(&p);
    }
    if (flagged.size() != 2 || flagged[0]->X == flagged[1]->X) {
        return {};
    }
    const TParallelPoint &a = *flagged[0], &b = *flagged[1];
    const double k = (b.Y - a.Y) / (b.X - a.X), intercept = a.Y - k * a.X;
    Well()[P::TangentSlope] = k;
    const double d = std::abs(a.X - b.X) / 2;
    const double lo = std::min(a.X, b.X) - d, hi = std::max(a.X, b.X) + d;
    std::vector<TConstructionLine> lines{{lo, k * lo + intercept, hi, k * hi + intercept}};
    if (other.size() == 1) {
        const TParallelPoint& p = *other[0];
        lines.push_back({p.X - d, p.Y - k * d, p.X + d, p.Y + k * d});
    }
    return lines;
}

TPulseOutcome TPulseTestPresenter::ComputeResults() {
    TWellDataRecord& w = Well();
    const TPulseOutcome outcome =
        CalcPulseTestResults(w, State.WellSpacing, State.PulsePeriodID + 1);
    if (outcome == TPulseOutcome::Done) {
        State.Params = {w[P::FlowCoefficient], w[P::PulsePermeability], w[P::StorageCoefficient],
                        w[P::PulseDiffusivity]};
    }
    return outcome;
}

TPulseOutcome TPulseTestPresenter::Analyse() {
    TDataManager* doc = Session_.DataManager();
    if (!doc) {
        return TPulseOutcome::Undefined;
    }
    const TPulseOutcome outcome = ComputeResults();
    if (outcome != TPulseOutcome::Done) {
        return outcome;
    }
    if (TParam* spacing = doc->BaseData.BaseParams.FindByCode("1.22")) {
        spacing->Value = State.WellSpacing;
    }
    doc->BaseData.MultiphaseSettings.TPTJson = PulseStateToJson(State);
    Session_.SetModified(true);
    return outcome;
}

} // namespace tavix
