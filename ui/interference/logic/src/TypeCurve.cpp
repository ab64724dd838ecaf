#include "tavix/interference/TypeCurve.h"

#include "JsonFields.h"

#include "tavix/core/BesselFunctions.h"
#include "tavix/core/ExpIntegral.h"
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
    curve.reserve(10001);
    for (int i = 0; i <= 10000; ++i) {
        const double x = std::pow(10.0, -2.0 + i / 2000.0);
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

std::vector<TCurvePoint> MatchPoints(const TTestDataRecord& segment) {
    const TTestDataRecord s = UsableRecord(segment);
    std::vector<TCurvePoint> points;
    for (int i = 2; i <= s.Count; ++i) {
        points.push_back({s.Time[i] - s.Time[1], std::abs(s.Value[i] - s.Value[1])});
    }
    return points;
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
    const TJson j = {{"Excitability", s.Excitability},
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
    // The segment's samples pair up, and so do the points put on the chart from them.
    if (s.Time.size() != s.Data.size() || s.DT.size() != s.DP.size() ||
        s.DT.size() + 1 != std::max<std::size_t>(s.Time.size(), 1)) {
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
    // that a drag after a restore still measures the whole shift.
    TTestDataRecord segment;
    segment.Count = static_cast<int>(State.Time.size());
    segment.Time.assign(1, 0.0);
    segment.Value.assign(1, 0.0);
    segment.Time.insert(segment.Time.end(), State.Time.begin(), State.Time.end());
    segment.Value.insert(segment.Value.end(), State.Data.begin(), State.Data.end());
    TakeReference(MatchPoints(segment));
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

void TTypeCurvePresenter::SetSegment(double start, double end, const TTestDataRecord& samples,
                                     double dq) {
    State.iStart = start;
    State.iEnd = end;
    State.InterferenceQ = dq;
    const TTestDataRecord s = UsableRecord(samples);
    State.Time.assign(s.Time.begin() + 1, s.Time.begin() + 1 + s.Count);
    State.Data.assign(s.Value.begin() + 1, s.Value.begin() + 1 + s.Count);
    const std::vector<TCurvePoint> points = MatchPoints(s);
    State.DT.clear();
    State.DP.clear();
    for (const TCurvePoint& p : points) {
        State.DT.push_back(p.X);
        State.DP.push_back(p.Y);
    }
    TakeReference(points);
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
                                             .UnitSystem = Session_.CurrentState.CurrentUnitName});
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
}

void TTypeCurvePresenter::Move(double xm, double ym) {
    if (!Dragging_ || !(Xc_ != 0) || !(Yc_ != 0)) {
        return;
    }
    for (std::size_t i = 0; i < GrabX_.size(); ++i) {
        State.DT[i] = xm * GrabX_[i] / Xc_;
        State.DP[i] = ym * GrabY_[i] / Yc_;
    }
}

bool TTypeCurvePresenter::Release() {
    Dragging_ = false;
    MessageKey.clear();
    TDataManager* doc = Session_.DataManager();
    if (!doc || !Ref_ || State.DT.size() < 2) {
        MessageKey = "message4508";
        return false;
    }
    const TWellDataRecord& w = Session_.AnalysisParams;
    const TCurvePoint now{State.DT[RefIndex_], State.DP[RefIndex_]};
    const std::optional<TTypeCurveResults> r =
        State.FitPlateType == 3 ? VerticalMatchResults(*Ref_, now, State.InterferenceQ, w.B(),
                                                       w.mu(), w.h(), w.phi(), w.Ct())
                                : TypeCurveMatchResults(*Ref_, now, State.InterferenceQ, w.B(),
                                                        w.mu(), w.h(), State.WellSpacing);
    if (!r) {
        MessageKey = "message4506";
        return false;
    }
    State.Params = {r->FlowCoefficient, r->Permeability, r->StorageCoefficient};
    // The single-well test has no observation well.
    TParam* spacing = doc->BaseData.BaseParams.FindByCode("1.22");
    if (spacing && State.FitPlateType != 3) {
        spacing->Value = State.WellSpacing;
    }
    doc->BaseData.MultiphaseSettings.TITJPJson = TypeCurveStateToJson(State);
    // The results also stand among the document's stored results, where the
    // report finds them; the single-well vertical family's third result is kv.
    if (doc->DocumentFile) {
        SaveMethodResults(*doc->DocumentFile, InterferenceAnalMethTypeId,
                          {{"17.5", State.Params[0]},
                           {"17.3", State.Params[1]},
                           {State.FitPlateType == 3 ? "31.2" : "2.13", State.Params[2]}},
                          Session_.CurrentState.CurrentLanguageName);
    }
    Session_.SetModified(true);
    return true;
}

} // namespace tavix
