#include "tavix/interference/TypeCurve.h"

#include "JsonFields.h"

#include "tavix/core/BesselFunctions.h"
#include "tavix/core/ExpIntegral.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/Model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tavix {

std::vector<TCurvePoint> HorizontalInterferenceCurve() {
    std::vector<TCurvePoint> curve;
    curve.reserve(8001);
    for (int i = 0; i <= 8000; ++i) {
        const double x = std::pow(10.0, -2.0 + i / 1000.0);
        curve.push_back({x, 0.5 * ExpIntegralE1(1.0 / (4.0 * x))});
    }
    return curve;
}

std::vector<double> InitTdCd(double first) {
    std::vector<double> t(100);
    const double step = std::pow(10.0, 0.1);
    t[0] = first;
    for (std::size_t i = 1; i < t.size(); ++i) {
        t[i] = t[i - 1] * step;
    }
    return t;
}

namespace {

std::unique_ptr<TModel> MakeCurveModel(const TInterferenceModelMaker& make,
                                       const std::string& code) {
    std::unique_ptr<TModel> model = make ? make(code) : nullptr;
    if (!model) {
        throw std::runtime_error("no model of code " + code);
    }
    return model;
}

void SetDimensionless(TModel& model, const char* code, double value) {
    TParam* p = model.DimensionlessParams.FindByCode(code);
    if (p == nullptr) {
        throw std::runtime_error(model.ModelCode + " has no parameter " + code);
    }
    p->Value = value;
}

} // namespace

const std::vector<double>& DualPorosityLambdas() {
    static const std::vector<double> lambdas = {
        0.001, 0.0001, 0.0003, 0.0004, 0.0005, 0.0006, 0.0007, 0.0008, 0.0009, 1e-5,
        2e-5,  3e-5,   4e-5,   5e-5,   6e-5,   7e-5,   8e-5,   9e-5,   1e-6,   2e-6};
    return lambdas;
}

std::vector<TTypeCurve> DualPorosityInterferenceCurves(const TInterferenceModelMaker& make) {
    std::unique_ptr<TModel> model = MakeCurveModel(make, "CAAAAABAAA");
    SetDimensionless(*model, "9.3", 100.0);
    SetDimensionless(*model, "19.2", 0.0001);
    const std::vector<double> grid = InitTdCd(1e-5);
    std::vector<TTypeCurve> curves;
    for (const double lambda : DualPorosityLambdas()) {
        SetDimensionless(*model, "19.3", lambda);
        TTypeCurve c{.Points = {}, .Role = TTypeCurve::Pressure, .Parameter = lambda};
        for (const double x : grid) {
            const double p = model->DimensionlessPressure(x);
            if (std::isfinite(p)) {
                c.Points.push_back({x, p});
            }
        }
        curves.push_back(std::move(c));
    }
    return curves;
}

std::vector<TTypeCurve> VerticalInterferenceCurves(const TInterferenceModelMaker& make) {
    std::unique_ptr<TModel> model = MakeCurveModel(make, "CBAAAAAAAA");
    auto* member = dynamic_cast<families::TMemberModel*>(model.get());
    if (member == nullptr) {
        throw std::runtime_error("CBAAAAAAAA has no response selector");
    }
    const std::vector<double> grid = InitTdCd(0.1);
    const std::size_t n = grid.size();
    std::vector<TTypeCurve> curves;
    for (const double z : {0.1, 0.05, 0.005}) {
        SetDimensionless(*model, "9.16", z);
        std::vector<double> first(n), second(n);
        member->SetResponseSelector(0);
        for (std::size_t j = 0; j < n; ++j) {
            first[j] = model->DimensionlessPressure(100.0 * grid[j]);
        }
        member->SetResponseSelector(1);
        for (std::size_t j = 0; j < n; ++j) {
            second[j] = model->DimensionlessPressure(100.0 * grid[j]);
        }
        member->SetResponseSelector(0);
        TTypeCurve p{.Points = {}, .Role = TTypeCurve::Pressure, .Parameter = z};
        TTypeCurve d{.Points = {}, .Role = TTypeCurve::Derivative, .Parameter = z};
        TTypeCurve q{.Points = {}, .Role = TTypeCurve::SecondResponse, .Parameter = z};
        const auto add = [](TTypeCurve& c, double x, double y) {
            if (std::isfinite(x) && std::isfinite(y)) {
                c.Points.push_back({x, y});
            }
        };
        for (std::size_t j = 0; j + 2 < n; ++j) {
            add(p, grid[j], first[j]);
            add(d, grid[j + 1], (first[j + 1] - first[j]) / (grid[j + 1] - grid[j]) * grid[j + 1]);
            add(q, grid[j], second[j]);
        }
        curves.push_back(std::move(p));
        curves.push_back(std::move(d));
        curves.push_back(std::move(q));
    }
    return curves;
}

// ---- The single-well vertical family

namespace {

constexpr int VerticalModesSummed = 400;
// The tail's modes end where K0 is below 1e-18 (beta n pi > 40), and at most
// here.
constexpr int VerticalModesAtMost = 2000000;

} // namespace

bool IsValidVerticalGeometry(const TVerticalGeometry& g) {
    const auto inside = [](double z) { return std::isfinite(z) && z >= 0 && z <= 1; };
    return inside(g.SourceTop) && inside(g.SourceBottom) && g.SourceBottom - g.SourceTop > 1e-6;
}

const std::vector<double>& SingleWellVerticalSpacings() {
    static const std::vector<double> spacings = {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8};
    return spacings;
}

std::optional<double> VerticalProbeDepth(const TVerticalGeometry& g, double spacing) {
    if (!IsValidVerticalGeometry(g) || !(spacing > 0)) {
        return std::nullopt;
    }
    if (g.SourceTop - spacing >= -1e-12) {
        return std::max(0.0, g.SourceTop - spacing);
    }
    if (g.SourceBottom + spacing <= 1 + 1e-12) {
        return std::min(1.0, g.SourceBottom + spacing);
    }
    return std::nullopt;
}

TSingleWellVerticalCurve::TSingleWellVerticalCurve(const TVerticalGeometry& g, double probe)
    : Valid_(IsValidVerticalGeometry(g) && probe >= 0 && probe <= 1) {
    if (!Valid_) {
        return;
    }
    constexpr double pi = std::numbers::pi;
    const double length = g.SourceBottom - g.SourceTop;
    const auto weight = [&](double n) {
        const double c = (std::sin(n * pi * g.SourceBottom) - std::sin(n * pi * g.SourceTop)) /
                         (n * pi * length);
        return 2.0 * std::cos(n * pi * probe) * c;
    };
    Weights_.resize(VerticalModesSummed);
    for (int n = 1; n <= VerticalModesSummed; ++n) {
        Weights_[static_cast<std::size_t>(n - 1)] = weight(n);
    }
    // Above the modes summed at each u, n^2 pi^2 >= 1.6e6 is far above the u of
    // the inversion (below 1e4 for x >= 1e-3): K0(beta sqrt(w + u)) to second
    // order in u, the third order below (u/w)^3 ~ 2e-7 of the term.
    for (int n = VerticalModesSummed + 1; n <= VerticalModesAtMost; ++n) {
        const double dn = n;
        const double w = dn * dn * pi * pi;
        const double a = Beta * std::sqrt(w);
        if (a > 40) {
            break;
        }
        const double k0 = BesselKn(0, a), k1 = BesselKn(1, a), c = weight(dn);
        Tail0_ += c * k0;
        Tail1_ += c * (-Beta * k1 / (2 * std::sqrt(w)));
        Tail2_ += c * (Beta * Beta * k0 / (4 * w) + Beta * k1 / (2 * w * std::sqrt(w)));
    }
}

double TSingleWellVerticalCurve::Laplace(double u) const {
    if (!Valid_ || !(u > 0)) {
        return std::nan("");
    }
    constexpr double pi = std::numbers::pi;
    double sum = BesselKn(0, Beta * std::sqrt(u));
    for (int n = 1; n <= VerticalModesSummed; ++n) {
        const double dn = n;
        sum += Weights_[static_cast<std::size_t>(n - 1)] *
               BesselKn(0, Beta * std::sqrt(u + dn * dn * pi * pi));
    }
    sum += Tail0_ + u * Tail1_ + 0.5 * u * u * Tail2_;
    return sum / u;
}

double TSingleWellVerticalCurve::Pressure(double x) const {
    if (!Valid_ || !(x > 0) || !std::isfinite(x)) {
        return std::nan("");
    }
    return StehfestSum([this](double s) { return Laplace(s); }, x, 12);
}

std::vector<TTypeCurve> SingleWellVerticalCurves(const TVerticalGeometry& geometry) {
    if (!IsValidVerticalGeometry(geometry)) {
        return {};
    }
    std::vector<TTypeCurve> curves;
    for (const double spacing : SingleWellVerticalSpacings()) {
        const std::optional<double> probe = VerticalProbeDepth(geometry, spacing);
        if (!probe) {
            continue;
        }
        const TSingleWellVerticalCurve curve(geometry, *probe);
        TTypeCurve c{.Points = {}, .Role = TTypeCurve::Pressure, .Parameter = spacing};
        for (int i = 0; i <= 100; ++i) {
            const double x = std::pow(10.0, -2.0 + i / 20.0);
            const double p = curve.Pressure(x);
            if (std::isfinite(p) && p > 0) {
                c.Points.push_back({x, p});
            }
        }
        curves.push_back(std::move(c));
    }
    return curves;
}

TTestDataRecord SegmentSamples(const TTestDataRecord& pressures, double start, double end) {
    const TTestDataRecord p = UsableRecord(pressures);
    TTestDataRecord r;
    r.Time.assign(1, 0.0);
    r.Value.assign(1, 0.0);
    for (int i = 1; i <= p.Count; ++i) {
        if (start <= p.Time[i] && p.Time[i] <= end) {
            r.Time.push_back(p.Time[i]);
            r.Value.push_back(p.Value[i]);
        }
    }
    r.Count = static_cast<int>(r.Time.size()) - 1;
    return r;
}

double StaticPressure(const TTestDataRecord& pressures, double t0, double fallback) {
    const TTestDataRecord p = UsableRecord(pressures);
    double level = fallback;
    for (int i = 1; i <= p.Count && p.Time[i] <= t0; ++i) {
        level = p.Value[i];
    }
    return level;
}

std::vector<TCurvePoint> MatchPoints(const TTestDataRecord& segment, double t0, double p0) {
    const TTestDataRecord s = UsableRecord(segment);
    std::vector<TCurvePoint> points;
    for (int i = 1; i <= s.Count; ++i) {
        if (s.Time[i] > t0) {
            points.push_back({s.Time[i] - t0, std::abs(s.Value[i] - p0)});
        }
    }
    return points;
}

namespace {

// A segment record from a state's samples.
TTestDataRecord SegmentOf(const TTypeCurveState& s) {
    TTestDataRecord segment;
    segment.Count = static_cast<int>(s.Time.size());
    segment.Time.assign(1, 0.0);
    segment.Value.assign(1, 0.0);
    segment.Time.insert(segment.Time.end(), s.Time.begin(), s.Time.end());
    segment.Value.insert(segment.Value.end(), s.Data.begin(), s.Data.end());
    return segment;
}

} // namespace

std::pair<double, double> PointOrigin(const TTypeCurveState& s) {
    if (s.ChangeTime && s.StaticLevel) {
        return {*s.ChangeTime, *s.StaticLevel};
    }
    return {s.Time.empty() ? 0.0 : s.Time.front(), s.Data.empty() ? 0.0 : s.Data.front()};
}

const std::vector<const char*>& TypeCurveResultCodes(int kind) {
    static const std::vector<const char*> lineSource = {"17.5", "17.3", "2.13"};
    static const std::vector<const char*> storage = {"17.5", "17.3", "17.1"};
    static const std::vector<const char*> singleWell = {"17.5", "17.3", "31.2"};
    return kind == 3 ? singleWell : kind == 2 ? storage : lineSource;
}

bool HasObservationDistance(int kind) {
    return kind == 0 || kind == 1;
}

// ---- The segment dialog

TSegmentSelection::TSegmentSelection(const TTestDataRecord& rates, const TTestDataRecord& pressures)
    : Rates_(UsableRecord(rates)), Pressures_(UsableRecord(pressures)) {}

void TSegmentSelection::TakeRateChange() {
    const std::optional<TRateChange> c = RateChangeAtOrBefore(Rates_, Start_);
    T0_ = c ? c->Time : 0.0;
    Dq_ = c ? c->Size : 0.0;
}

void TSegmentSelection::Preset(double start, double end) {
    Start_ = start;
    End_ = end;
    if (start != -1 && end != -1) {
        State_ = 2;
        TakeRateChange();
    }
}

void TSegmentSelection::Click(double time) {
    if (State_ == -1) {
        Start_ = End_ = time;
        TakeRateChange();
        State_ = 1;
    } else if (State_ == 1) {
        End_ = time;
        if (Start_ > End_) {
            std::swap(Start_, End_);
            TakeRateChange();
        }
        State_ = 2;
    }
}

void TSegmentSelection::Drag(double start, double end) {
    if (State_ != 2) {
        return;
    }
    Start_ = std::min(start, end);
    End_ = std::max(start, end);
    TakeRateChange();
}

std::optional<TTestDataRecord> TSegmentSelection::Record() const {
    if (Start_ == -1 || End_ == -1) {
        return std::nullopt;
    }
    return SegmentSamples(Pressures_, Start_, End_);
}

// ---- The state

std::string TypeCurveStateToJson(const TTypeCurveState& s) {
    TJson j = {{"Excitability", s.Excitability},
               {"WellSpacing", s.WellSpacing},
               {"iStart", s.iStart},
               {"iEnd", s.iEnd},
               {"FitPlateType", s.FitPlateType},
               {"Time", s.Time},
               {"Data", s.Data},
               {"DT", s.DT},
               {"DP", s.DP},
               {"InterferenceParams", s.Params},
               {"InterferenceQ", s.InterferenceQ},
               {"VerticalInterval", {s.Geometry.SourceTop, s.Geometry.SourceBottom}}};
    if (s.ChangeTime && s.StaticLevel) {
        j["ChangeTime"] = *s.ChangeTime;
        j["StaticPressure"] = *s.StaticLevel;
    }
    return j.dump();
}

std::optional<TTypeCurveState> TypeCurveStateFromJson(const std::string& text) {
    const TJson j = TJson::parse(text, nullptr, false);
    if (!j.is_object()) {
        return std::nullopt;
    }
    TTypeCurveState s;
    if (!ReadNumber(j, "Excitability", s.Excitability) ||
        !ReadNumber(j, "WellSpacing", s.WellSpacing) || !ReadNumber(j, "iStart", s.iStart) ||
        !ReadNumber(j, "iEnd", s.iEnd) || !ReadNumber(j, "InterferenceQ", s.InterferenceQ) ||
        !ReadInteger(j, "FitPlateType", s.FitPlateType) || s.FitPlateType < 0 ||
        s.FitPlateType > 3 || !ReadNumbers(j, "Time", s.Time) || !ReadNumbers(j, "Data", s.Data) ||
        !ReadNumbers(j, "DT", s.DT) || !ReadNumbers(j, "DP", s.DP) ||
        !ReadNumbers(j, "InterferenceParams", s.Params)) {
        return std::nullopt;
    }
    // A state saved before the single-well vertical family has none.
    if (j.contains("VerticalInterval")) {
        std::array<double, 2> g{};
        if (!ReadNumbers(j, "VerticalInterval", g)) {
            return std::nullopt;
        }
        s.Geometry = {g[0], g[1]};
        if (!IsValidVerticalGeometry(s.Geometry)) {
            return std::nullopt;
        }
    }
    // Saved since the points are timed from the start of pumping: both or neither.
    if (j.contains("ChangeTime") || j.contains("StaticPressure")) {
        double t0 = 0, p0 = 0;
        if (!ReadNumber(j, "ChangeTime", t0) || !ReadNumber(j, "StaticPressure", p0)) {
            return std::nullopt;
        }
        s.ChangeTime = t0;
        s.StaticLevel = p0;
    }
    // The segment's samples pair up, and so do the points put on the chart from
    // them: one for each sample after the origin (a state saved before the
    // origin was kept has its first sample as the origin and drops it).
    if (s.Time.size() != s.Data.size() || s.DT.size() != s.DP.size()) {
        return std::nullopt;
    }
    const auto [t0, p0] = PointOrigin(s);
    const std::size_t expected = s.ChangeTime ? MatchPoints(SegmentOf(s), t0, p0).size()
                                              : std::max<std::size_t>(s.Time.size(), 1) - 1;
    if (s.DT.size() != expected) {
        return std::nullopt;
    }
    return s;
}

std::optional<TTypeCurveResults> TypeCurveMatchResults(TCurvePoint ref, TCurvePoint now, double dq,
                                                       double B, double mu, double h,
                                                       double spacing) {
    if (!(ref.Y > 0) || !(now.X > 0) || !(h > 0) || !(spacing > 0)) {
        return std::nullopt;
    }
    TTypeCurveResults r;
    r.FlowCoefficient = (now.Y / ref.Y) * 0.001842 * dq * B;
    r.Permeability = r.FlowCoefficient * mu / h;
    r.StorageCoefficient = (ref.X / now.X) * r.FlowCoefficient * 3.6 / (spacing * spacing);
    for (double v : {r.FlowCoefficient, r.Permeability, r.StorageCoefficient}) {
        if (!std::isfinite(v)) {
            return std::nullopt;
        }
    }
    return r;
}

std::optional<TTypeCurveResults> StorageMatchResults(TCurvePoint ref, TCurvePoint now, double dq,
                                                     double B, double mu, double h) {
    if (!(ref.Y > 0) || !(ref.X > 0) || !(now.X > 0) || !(h > 0)) {
        return std::nullopt;
    }
    TTypeCurveResults r;
    r.FlowCoefficient = (now.Y / ref.Y) * 0.001842 * dq * B;
    r.Permeability = r.FlowCoefficient * mu / h;
    // x = tD/CD = 2 pi 3.6 (kh/mu) t / C at the data's time Xref, now at X1.
    r.StorageCoefficient = 2 * std::numbers::pi * 3.6 * r.FlowCoefficient * ref.X / now.X;
    for (double v : {r.FlowCoefficient, r.Permeability, r.StorageCoefficient}) {
        if (!std::isfinite(v) || !(v > 0)) {
            return std::nullopt;
        }
    }
    return r;
}

std::optional<TTypeCurveResults> VerticalMatchResults(TCurvePoint ref, TCurvePoint now, double dq,
                                                      double B, double mu, double h, double phi,
                                                      double Ct) {
    if (!(ref.Y > 0) || !(ref.X > 0) || !(h > 0) || !(phi > 0) || !(Ct > 0) || !(mu > 0)) {
        return std::nullopt;
    }
    TTypeCurveResults r;
    r.FlowCoefficient = (now.Y / ref.Y) * 0.001842 * dq * B;
    r.Permeability = r.FlowCoefficient * mu / h;
    // The third result is kv here.
    r.StorageCoefficient = (now.X / ref.X) * phi * mu * Ct * h * h / 3.6;
    for (double v : {r.FlowCoefficient, r.Permeability, r.StorageCoefficient}) {
        if (!std::isfinite(v) || !(v > 0)) {
            return std::nullopt;
        }
    }
    return r;
}

// ---- The window

TTypeCurvePresenter::TTypeCurvePresenter(TDocumentSession& session) : Session_(session) {
    if (const TDataManager* doc = Session_.DataManager()) {
        Rates_ = UsableRecord(doc->AnalysisData.RateHistory);
        Pressures_ = UsableRecord(doc->AnalysisData.PressureHistory);
    }
}

bool TTypeCurvePresenter::Load() {
    Notice_.clear();
    State = TTypeCurveState{};
    Ref_.reset();
    const TDataManager* doc = Session_.DataManager();
    const std::string text = doc ? doc->BaseData.MultiphaseSettings.TITJPJson : std::string();
    if (text.empty()) {
        return true;
    }
    const std::optional<TTypeCurveState> restored = TypeCurveStateFromJson(text);
    if (!restored) {
        Notice_ = "message4504";
        return false;
    }
    State = *restored;
    // The reference is the segment's own point, not the stored shifted one, so
    // that a drag after a restore still measures the whole shift. A state saved
    // before the origin was kept measured from its first sample and dropped it.
    const auto [t0, p0] = PointOrigin(State);
    std::vector<TCurvePoint> points = MatchPoints(SegmentOf(State), t0, p0);
    if (!State.ChangeTime && !points.empty() && !State.Time.empty() &&
        points.size() == State.Time.size()) {
        points.erase(points.begin());
    }
    TakeReference(points);
    return true;
}

void TTypeCurvePresenter::TakeReference(const std::vector<TCurvePoint>& points) {
    Ref_.reset();
    RefIndex_ = -1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].X > 0 && points[i].Y > 0) {
            Ref_ = points[i];
            RefIndex_ = static_cast<int>(i);
            return;
        }
    }
}

double TTypeCurvePresenter::FirstRateChange() const {
    for (int i = 2; i <= Rates_.Count; ++i) {
        const double change = std::abs(Rates_.Value[i] - Rates_.Value[i - 1]);
        if (change > 0) {
            return change;
        }
    }
    return Rates_.Count >= 2 ? std::abs(Rates_.Value[2]) : 0.0;
}

double TTypeCurvePresenter::ObservationDistance() const {
    const TDataManager* doc = Session_.DataManager();
    const TParam* r = doc ? doc->BaseData.BaseParams.FindByCode("1.22") : nullptr;
    return r ? r->Value : 0.0;
}

void TTypeCurvePresenter::SetSegment(double start, double end, const TTestDataRecord& samples,
                                     double dq, double changeTime) {
    State.iStart = start;
    State.iEnd = end;
    State.InterferenceQ = dq;
    State.Excitability = dq;
    const TTestDataRecord s = UsableRecord(samples);
    State.Time.assign(s.Time.begin() + 1, s.Time.begin() + 1 + s.Count);
    State.Data.assign(s.Value.begin() + 1, s.Value.begin() + 1 + s.Count);
    // A record that starts after the pumping has no reading at rest: the well
    // data's initial pressure stands for it, and without one the first sample.
    const double pi = Session_.AnalysisParams.Fields[wdInitialPressure];
    const double fallback = pi > 0 ? pi : (s.Count > 0 ? s.Value[1] : 0.0);
    State.ChangeTime = changeTime;
    State.StaticLevel = StaticPressure(Pressures_, changeTime, fallback);
    const std::vector<TCurvePoint> points = MatchPoints(s, changeTime, *State.StaticLevel);
    State.DT.clear();
    State.DP.clear();
    for (const TCurvePoint& p : points) {
        State.DT.push_back(p.X);
        State.DP.push_back(p.Y);
    }
    TakeReference(points);
    // The results belong to the segment they were matched on.
    State.Params = {};
    if (TDataManager* doc = Session_.DataManager()) {
        doc->BaseData.MultiphaseSettings.TITJPJson = TypeCurveStateToJson(State);
        if (doc->DocumentFile) {
            SaveMethodResults(*doc->DocumentFile, InterferenceAnalMethTypeId, {},
                              Session_.CurrentState.CurrentLanguageName);
        }
        Session_.SetModified(true);
    }
}

std::vector<TCurvePoint> TTypeCurvePresenter::Points() const {
    std::vector<TCurvePoint> points;
    for (std::size_t i = 0; i < State.DT.size(); ++i) {
        points.push_back({State.DT[i], State.DP[i]});
    }
    return points;
}

std::vector<TTypeCurve> TTypeCurvePresenter::FamilyCurves(int kind) {
    CurveError.clear();
    MessageKey.clear();
    if (kind == 0) {
        return {{.Points = HorizontalInterferenceCurve()}};
    }
    if (kind == 3) {
        std::vector<TTypeCurve> curves = SingleWellVerticalCurves(State.Geometry);
        if (curves.empty()) {
            MessageKey = "message5042";
        }
        return curves;
    }
    const TInterferenceModelMaker make = [this](const std::string& code) {
        std::unique_ptr<TModel> model;
        if (Session_.ModelFactory) {
            model =
                Session_.ModelFactory(code, {.Document = Session_.DataManager(),
                                             .Language = Session_.CurrentState.CurrentLanguageName,
                                             .UnitSystem = Session_.CurrentState.CurrentUnitName,
                                             .Context = Session_.ModelContext()});
        }
        return model;
    };
    try {
        return kind == 1 ? DualPorosityInterferenceCurves(make) : VerticalInterferenceCurves(make);
    } catch (const std::exception& error) {
        MessageKey = "message4920";
        CurveError = error.what();
        return {};
    }
}

void TTypeCurvePresenter::Grab(double xc, double yc) {
    Xc_ = xc;
    Yc_ = yc;
    GrabX_ = State.DT;
    GrabY_ = State.DP;
    Dragging_ = true;
    Moved_ = false;
}

void TTypeCurvePresenter::Move(double xm, double ym) {
    if (!Dragging_ || !(Xc_ != 0) || !(Yc_ != 0)) {
        return;
    }
    Moved_ = Moved_ || xm != Xc_ || ym != Yc_;
    for (std::size_t i = 0; i < GrabX_.size(); ++i) {
        State.DT[i] = xm * GrabX_[i] / Xc_;
        State.DP[i] = ym * GrabY_[i] / Yc_;
    }
}

bool TTypeCurvePresenter::Release() {
    const bool moved = Dragging_ && Moved_;
    Dragging_ = false;
    Moved_ = false;
    MessageKey.clear();
    if (!moved) {
        return false;
    }
    TDataManager* doc = Session_.DataManager();
    if (!doc || !Ref_ || State.DT.size() < 2) {
        MessageKey = "message4508";
        return false;
    }
    const TWellDataRecord& w = Session_.AnalysisParams;
    const TCurvePoint now{State.DT[RefIndex_], State.DP[RefIndex_]};
    // The rate change the results use is the window's (the rate history's at the
    // segment's start unless the user typed another).
    const double dq = State.Excitability;
    // Without a rate change in the analysed segment (a segment after the rate
    // table's last row, or a rate that fell) the match gives no flow capacity:
    // refused, and the results stored before are kept.
    if (!(dq > 0)) {
        MessageKey = "message4703";
        return false;
    }
    const int kind = State.FitPlateType;
    const std::optional<TTypeCurveResults> r =
        kind == 3 ? VerticalMatchResults(*Ref_, now, dq, w.B(), w.mu(), w.h(), w.phi(), w.Ct())
        : kind == 2
            ? StorageMatchResults(*Ref_, now, dq, w.B(), w.mu(), w.h())
            : TypeCurveMatchResults(*Ref_, now, dq, w.B(), w.mu(), w.h(), State.WellSpacing);
    if (!r) {
        MessageKey = "message4506";
        return false;
    }
    State.Params = {r->FlowCoefficient, r->Permeability, r->StorageCoefficient};
    // Only the line-source families have an observation well at a distance.
    TParam* spacing = doc->BaseData.BaseParams.FindByCode("1.22");
    if (spacing && HasObservationDistance(kind)) {
        spacing->Value = State.WellSpacing;
    }
    doc->BaseData.MultiphaseSettings.TITJPJson = TypeCurveStateToJson(State);
    // The results also stand among the document's stored results, where the
    // report finds them, with what they were found from: the distance, the rate
    // change and the match point (the data's dt and dp at the curve's x = 1 and
    // pD = 1).
    if (doc->DocumentFile) {
        const std::vector<const char*>& codes = TypeCurveResultCodes(kind);
        std::vector<std::pair<std::string, double>> stored = {
            {codes[0], State.Params[0]}, {codes[1], State.Params[1]}, {codes[2], State.Params[2]}};
        if (HasObservationDistance(kind)) {
            stored.emplace_back("1.22", State.WellSpacing);
        }
        stored.emplace_back(RateChangeCode, dq);
        stored.emplace_back(TimeMatchCode, Ref_->X / now.X);
        stored.emplace_back(PressureMatchCode, Ref_->Y / now.Y);
        SaveMethodResults(*doc->DocumentFile, InterferenceAnalMethTypeId, stored,
                          Session_.CurrentState.CurrentLanguageName);
    }
    Session_.SetModified(true);
    return true;
}

} // namespace tavix
