#include "tavix/model/Model.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/core/Constants.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/DocumentView.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/ModelCode.h"
#include "tavix/model/Superposition.h"
#include "tavix/specfun/IBessel.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <set>
#include <stdexcept>
#include <utility>

namespace tavix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// 2 pi phi Ct h rw^2 (m3/MPa per unit CD); h is left out (set to 1) for the
// second list's conversions.
double StorageUnit(const TWellDataRecord& well, bool withThickness) {
    const double h = withThickness ? well.h() : 1.0;
    return 2.0 * std::numbers::pi * well.phi() * well.Ct() * h * well.rw() * well.rw();
}

// kh/(0.001842 |q| mu B).
double PressureFactorOf(double k, const TWellDataRecord& well) {
    return k * well.h() / (0.001842 * std::abs(well.q()) * well.mu() * well.B());
}

// 3.6 k/(phi mu Ct rw^2).
double TimeFactorOf(double k, const TWellDataRecord& well) {
    return 3.6 * k / (well.phi() * well.mu() * well.Ct() * well.rw() * well.rw());
}

// The number of phases a multiphase parameter is split into.
int PhaseCount(int fluidKind) {
    return fluidKind == 4 ? 2 : 3;
}

bool IsMultiphaseSplitting(int fluidKind, int analysisMethod) {
    return analysisMethod == 0 && (fluidKind == 4 || fluidKind == 5);
}

const TModelCreation NoCreation{};

} // namespace

// ---- TBesselHolder -----------------------------------------------------------

TBesselHolder::~TBesselHolder() {
    Reset();
}

void TBesselHolder::Obtain() {
    Reset();
    GetDurmont(&Object_);
}

void TBesselHolder::Reset() {
    if (Object_ != nullptr) {
        IBessel* old = Object_;
        Object_ = nullptr;
        old->Release();
    }
}

// ---- TModel ------------------------------------------------------------------

TModel::TModel() = default;
TModel::~TModel() = default;

void TModel::SetLanguage(std::string_view language) {
    ModelName = ReadModelName(ModelCode, language);
    Params.SetLanguage(language);
    ResultParams.SetLanguage(language);
    FlowSegments.SetLanguage(language);
    DimensionlessParams.SetLanguage(language);
    CharacterDots.SetLanguage(language);
    SecondParams.SetLanguage(language);
    ZhtzDots.SetLanguage(language);
    DotResults.SetLanguage(language);
}

void TModel::SetUnitSystem(std::string_view unitSystem) {
    Params.SetUnitSystem(unitSystem);
    ResultParams.SetUnitSystem(unitSystem);
    FlowSegments.SetUnitSystem(unitSystem);
    DimensionlessParams.SetUnitSystem(unitSystem);
    CharacterDots.SetUnitSystem(unitSystem);
    SecondParams.SetUnitSystem(unitSystem);
    ZhtzDots.SetUnitSystem(unitSystem);
    DotResults.SetUnitSystem(unitSystem);
}

// The construction sequence. Its order is part of the contract: the families'
// Define... operations may rely on what the earlier steps set.
void TModel::Create(const TModelCreation& creation) {
    if (Created_) {
        throw std::logic_error("TModel::Create: the model has been constructed already");
    }
    Created_ = true;
    // The Define... operations below may read the creation; only while they run.
    struct TDuringCreate {
        const TModelCreation*& Slot;
        ~TDuringCreate() { Slot = nullptr; }
    } during{Creation_};
    Creation_ = &creation;
    // 1. Plain fields.
    PythonModelId.clear();
    Theta1 = 90;
    IterationCount = 100;
    NumericalModel = false;
    // 2. The document's fluid kind, analysis method and base values, and the
    // model's own copy of the snapshot (its base values those of the snapshot
    // when it holds them, else the document's).
    const IDocumentView* document = creation.Document;
    FluidKind = document != nullptr ? document->FluidKind() : 0;
    AnalysisMethod = document != nullptr ? document->AnalysisMethod() : 0;
    Context = creation.Context;
    if (Context.BaseValues.empty() && document != nullptr) {
        Context.BaseValues = BaseValuesOf(*document);
    }
    BaseValues = Context.BaseValues;
    // 3. An empty parameter list, so that DefineParams may append at once.
    NewParamList();
    // 4. Identity.
    DefineIdentity();
    DefaultModelName = ModelName;
    // 5. The dimensionless and second lists, then the fit parameters.
    DefineDimensionlessParams();
    DefineSecondParams();
    DefineParams();
    // 6. The initial pressure is always the last fit parameter.
    Params.Add("17.20");
    // 7. The other lists.
    CreatePhaseParams();
    DefineResultParams();
    DefineCurveFamily();
    DefineFlowSegments();
    DefineCharacterDots();
    DefineZhtzDots();
    DefineDotResults();
    // 8. Layer and segment selection.
    LayerIndex = 0;
    FlowSegments.CurrentIndex = 0;
    // 9. Every fit parameter selected.
    for (auto& param : Params) {
        param->Selected = true;
    }
    // 10. The Bessel object of the Durmont library.
    Bessel.Obtain();
    // 11. The caller's language and unit system.
    if (!creation.Language.empty()) {
        SetLanguage(creation.Language);
    }
    if (!creation.UnitSystem.empty()) {
        SetUnitSystem(creation.UnitSystem);
    }
}

const TModelCreation& TModel::Creation() const {
    return Creation_ != nullptr ? *Creation_ : NoCreation;
}

double TModel::BaseValueOf(std::string_view code) const {
    const int position = IndexOfBaseParamCode(code);
    if (position < 0 || static_cast<std::size_t>(position) >= BaseValues.size()) {
        return 0.0;
    }
    return BaseValues[static_cast<std::size_t>(position)];
}

void TModel::AddPhaseSubParams(std::string_view code) {
    const int n = PhaseCount(FluidKind);
    for (int i = 1; i <= n; ++i) {
        TParam& param = PhaseParams.Add(SubCode(code, i));
        param.Shown = false;
    }
}

namespace {

// The identifiers whose bounds request went wrong, each reported once in the
// process however many models of it are made.
std::mutex gBoundsReportsMutex;
std::set<std::pair<std::string, std::string>> gBoundsReports;

void ReportBoundsOnce(const std::string& modelId, std::string_view key,
                      const std::string& language) {
    {
        const std::lock_guard lock(gBoundsReportsMutex);
        if (!gBoundsReports.emplace(modelId, std::string(key)).second) {
            return;
        }
    }
    const std::string lang = language.empty() ? CurrentLanguageName() : language;
    GetNotifier().ShowMessageBox(GetMessageText("message1", lang),
                                 GetMessageText(key, lang) + modelId, TMessageKind::Warning);
}

} // namespace

void ResetBoundsReports() {
    const std::lock_guard lock(gBoundsReportsMutex);
    gBoundsReports.clear();
}

double PythonModelUnitFactor(const TParam& param) {
    TParamUnitRecord unit;
    const bool permeability =
        FindParamUnit(param.Key.empty() ? param.Code : param.Key, "StandUnit", unit) &&
        (unit.UnitLabel == "µm²" || unit.UnitLabel == "um2"); // the older label of the unit
    return permeability ? kMilliDarcyPerSquareMicrometre : 1.0;
}

void TModel::DefineParams() {
    if (PythonModelId.empty() || Params.Empty()) {
        return;
    }
    TdmModel* dm = Creation().Python;
    if (dm == nullptr) {
        return; // no bridge: the bounds and start values of the symbol file stay
    }
    TJson basicPar = TJson::object();
    basicPar["theta1"] = Theta1;
    basicPar["type"] = PythonModelType;
    basicPar["numxf"] = BaseValueOf("41.8");
    if (const TContextNeeds needs = ContextNeeds(); needs.Entries != 0) {
        const TJson entries = TJson::parse(ModelContextToJson(Context, needs));
        for (const auto& [key, value] : entries.items()) {
            basicPar[key] = value;
        }
    }
    std::string answer;
    const bool sent = dm->CallWTMGetInformation(PythonModelId, basicPar, answer);
    const std::optional<TJson> reply = sent ? ParseJsonText(answer) : std::nullopt;
    // A failed request, a reply that is not a JSON object or one that carries a
    // failure code ("model not found" and the like) keeps the symbol file's values.
    const auto code = reply && reply->is_object() ? JsonMessageCode(*reply) : std::nullopt;
    if (!reply || !reply->is_object() || (code && *code != 0)) {
        ReportBoundsOnce(PythonModelId, "message3901", Creation().Language);
        return;
    }
    // Each array fills the leading parameters it has entries for, in the
    // module's units (a permeability in mD) read into the program's; a null or
    // non-number entry keeps the item's value from the symbol file. An array
    // longer than the list gives its first entries, and is reported.
    bool longer = false;
    const auto copy = [this, &longer](const std::vector<double>& values, double TParam::*field) {
        const int count = std::min(static_cast<int>(values.size()), Params.Count());
        longer = longer || static_cast<int>(values.size()) > Params.Count();
        for (int i = 0; i < count; ++i) {
            if (std::isfinite(values[static_cast<std::size_t>(i)])) {
                Params[i].*field =
                    values[static_cast<std::size_t>(i)] / PythonModelUnitFactor(Params[i]);
            }
        }
    };
    copy(JsonNumberArray(*reply, "VarLb"), &TParam::MinValue);
    copy(JsonNumberArray(*reply, "VarUb"), &TParam::MaxValue);
    copy(JsonNumberArray(*reply, "Varx0"), &TParam::Value);
    if (longer) {
        ReportBoundsOnce(PythonModelId, "message3902", Creation().Language);
    }
}

double TModel::PressureFactor(const TWellDataRecord& well) {
    try {
        const double k = Params.GetItem(0).Value;
        if (k == 0.0) {
            return 0.0;
        }
        return PressureFactorOf(k, well);
    } catch (const std::exception&) {
        return 0.0;
    }
}

double TModel::TimeFactor(const TWellDataRecord& well) {
    try {
        return TimeFactorOf(Params.GetItem(0).Value, well);
    } catch (const std::exception&) {
        return 0.0;
    }
}

void TModel::FromDimensionless(const TWellDataRecord& well) {
    Params.GetItem(2).Value = StorageUnit(well, true) * DimensionlessParams.GetItem(0).Value;
    Params.GetItem(1).Value = DimensionlessParams.GetItem(1).Value;
}

void TModel::ToDimensionless(const TWellDataRecord& well) {
    try {
        DimensionlessParams.GetItem(0).Value = Params.GetItem(2).Value / StorageUnit(well, true);
        DimensionlessParams.GetItem(1).Value = Params.GetItem(1).Value;
    } catch (const std::exception&) {
        // A model without these items has nothing to convert.
    }
}

void TModel::CalculateResults(const TWellDataRecord& well) {
    EstimateFromAnalysis(well);
    SelectValidResults();
}

void TModel::CalculateLineResults(const TWellDataRecord& well) {
    struct TKept {
        double Value, MinValue, MaxValue, MatchValue;
        bool Selected;
    };
    const auto keep = [](const TParamItems& list) {
        std::vector<TKept> kept;
        for (int i = 0; i < list.Count(); ++i) {
            const TParam& p = list.GetItem(i);
            kept.push_back({p.Value, p.MinValue, p.MaxValue, p.MatchValue, p.Selected});
        }
        return kept;
    };
    const auto restore = [](TParamItems& list, const std::vector<TKept>& kept) {
        for (int i = 0; i < list.Count() && static_cast<std::size_t>(i) < kept.size(); ++i) {
            TParam& p = list.GetItem(i);
            const TKept& k = kept[static_cast<std::size_t>(i)];
            p.Value = k.Value;
            p.MinValue = k.MinValue;
            p.MaxValue = k.MaxValue;
            p.MatchValue = k.MatchValue;
            p.Selected = k.Selected;
        }
    };
    const std::vector<TKept> params = keep(Params);
    const std::vector<TKept> dimensionless = keep(DimensionlessParams);
    const std::vector<TKept> second = keep(SecondParams);
    // The segments' own results stay shown (an analysis of two lines unselects
    // them, its results standing for theirs); what it selects there is added.
    std::vector<std::vector<bool>> segments;
    for (int i = 0; i < FlowSegments.Count(); ++i) {
        std::vector<bool>& shown = segments.emplace_back();
        if (const TParamItems* results = FlowSegments.GetItem(i).ResultParams.get())
            for (int j = 0; j < results->Count(); ++j)
                shown.push_back(results->GetItem(j).Selected);
    }
    LineProblems.clear();
    LineEstimates.clear();
    try {
        CalculateResults(well);
    } catch (const std::exception& error) {
        // The results stay as far as the estimate got; the window says why.
        ReportLineProblem(kAnalysisStoppedKey, error.what());
    }
    // What the estimate made of the fit values is kept for the matching
    // window's start column before they are put back.
    for (int i = 0; i < Params.Count() && static_cast<std::size_t>(i) < params.size(); ++i) {
        const TParam& p = Params.GetItem(i);
        if (std::isfinite(p.Value) && p.Value != params[static_cast<std::size_t>(i)].Value)
            LineEstimates.emplace_back(p.Code, p.Value);
    }
    restore(Params, params);
    restore(DimensionlessParams, dimensionless);
    restore(SecondParams, second);
    for (int i = 0; i < FlowSegments.Count() && static_cast<std::size_t>(i) < segments.size();
         ++i) {
        const std::vector<bool>& shown = segments[static_cast<std::size_t>(i)];
        if (TParamItems* results = FlowSegments.GetItem(i).ResultParams.get())
            for (int j = 0; j < results->Count() && static_cast<std::size_t>(j) < shown.size(); ++j)
                results->GetItem(j).Selected =
                    results->GetItem(j).Selected || shown[static_cast<std::size_t>(j)];
    }
}

void TModel::ReportLineProblem(std::string key, std::string detail) {
    for (const TLineProblem& problem : LineProblems) {
        if (problem.Key == key && problem.Detail == detail) {
            return;
        }
    }
    LineProblems.push_back({std::move(key), std::move(detail)});
}

void TModel::EstimateFromAnalysis(const TWellDataRecord&) {
    ResultParams.UnselectAll();
}

void TModel::SelectValidResults() {
    if (FluidKind == 4) {
        for (std::string_view code : SpecialFluidParamCodes) {
            if (IndexOfParam(ResultParams, code) >= 0) {
                UnselectThirdPhaseResult(code);
            }
        }
    }
    for (auto& param : ResultParams) {
        if (param->Selected && !IsValidResultValue(param->Value)) {
            param->Selected = false;
        }
    }
}

void TModel::SplitPhaseParams(const TWellDataRecord& well) {
    if (!IsMultiphaseSplitting(FluidKind, AnalysisMethod)) {
        return;
    }
    for (std::string_view code : SpecialFluidParamCodes) {
        if (IndexOfParam(Params, code) >= 0) {
            SplitPhaseParam(code, well);
        }
    }
}

void TModel::SplitPhaseParam(std::string_view code, const TWellDataRecord& well) {
    const int index = IndexOfParam(Params, code);
    const double divisor = well[21];
    if (index < 0 || divisor == 0.0 || !std::isfinite(divisor)) {
        return; // nothing to split, or no share divisor: the shares keep their values
    }
    const auto V = [this](std::string_view c) { return BaseValueOf(c); };
    const double q = well.q();
    const double qA = V("4.7") * q;
    const double qB = q - qA;
    const double qC = (V("4.5") - V("4.4")) * qB;
    const double shares[3] = {V("4.1") * qB / divisor, V("5.1") * qA / divisor,
                              V("6.4") * qC / divisor};
    const double value = Params[index].Value;
    const int n = PhaseCount(FluidKind);
    for (int i = 1; i <= n; ++i) {
        if (TParam* phase = PhaseParams.FindByCode(SubCode(code, i))) {
            phase->Value = value * shares[i - 1];
            phase->MatchValue = phase->Value;
        }
    }
}

void TModel::DefineDimensionlessParams() {
    DimensionlessParams = TParamItems();
}

double TModel::DimensionlessPressure(double tD) {
    return StehfestInversion(tD);
}

double TModel::PressureResponse(int coordinateNumber, int periodIndex, double x, int testKind,
                                const TTestDataRecord& history, const TTestDataRecord&,
                                const TWellDataRecord& well) {
    if (UsesStorageScaledTime()) {
        return ThresholdGradientResponse(*this, coordinateNumber, periodIndex, x, testKind, history,
                                         well);
    }
    return GeneralSuperposition(*this, x, history, well);
}

void TModel::UnselectThirdPhaseResult(std::string_view code) {
    tavix::UnselectThirdPhaseResult(ResultParams, code);
}

void TModel::DefineCharacterDots() {
    CharacterDots = TCharacterDotItems();
}
void TModel::DefineResultParams() {
    ResultParams = TParamItems();
}
void TModel::DefineFlowSegments() {
    FlowSegments = TFlowSegmentItems();
}

double TModel::LaplaceSolution(double) {
    throw ENoLaplaceSolution("model " + ModelCode + " has no Laplace-space solution");
}

int TModel::IndexOfParam(const TParamItems& list, std::string_view code) const {
    return tavix::IndexOfParam(list, code);
}

void TModel::CreatePhaseParams() {
    PhaseParams = TParamItems();
    if (!IsMultiphaseSplitting(FluidKind, AnalysisMethod)) {
        return;
    }
    for (std::string_view code : SpecialFluidParamCodes) {
        if (IndexOfParam(Params, code) >= 0) {
            AddPhaseSubParams(code);
        }
    }
}

void TModel::BuildTimeGrid(double start) {
    // The point index of the type curves is an 8-bit counter.
    if (TimeGridCount > 255) {
        TimeGridCount = 255;
    }
    const int count = std::max(TimeGridCount, 1);
    TimeGrid.assign(static_cast<std::size_t>(count) + 1, 0.0);
    TimeGrid[1] = start;
    if (TimeGridCount < 2) {
        return;
    }
    const double ratio = std::pow(10.0, 10.0 / TimeGridCount);
    for (int i = 2; i <= TimeGridCount; ++i) {
        TimeGrid[static_cast<std::size_t>(i)] = TimeGrid[static_cast<std::size_t>(i) - 1] * ratio;
    }
}

void TModel::NewParamList() {
    Params = TParamItems();
}

void TModel::DefineSecondParams() {
    SecondParams = TParamItems();
}

double TModel::SecondPressureFactor(const TWellDataRecord& well) {
    try {
        return PressureFactorOf(SecondParams.GetItem(0).Value, well);
    } catch (const std::exception&) {
        return 0.0;
    }
}

double TModel::StehfestInversion(double tD) {
    Status.clear();
    if (std::isnan(tD) || tD == std::numeric_limits<double>::infinity()) {
        Status = "no value: the time " + FormatPrintf("%g", tD) + " is not a finite number";
        return NaN;
    }
    if (tD <= 0.0) {
        return 0.0; // no pressure change before or at the start of the flow
    }
    try {
        const double pw =
            StehfestSum([this](double s) { return InversionTerm(s); }, tD, StehfestTermCount());
        const double p = TransformInverse(pw);
        if (std::isnan(p)) {
            Status = "no value at tD = " + FormatPrintf("%g", tD) +
                     ": the Laplace-space solution has none there (a series reached its term "
                     "bound or a value left its domain)";
        }
        return p;
    } catch (const std::exception& error) {
        // No kernel, or a parameter list without the item the kernel reads.
        Status = error.what();
        return NaN;
    }
}

double TModel::SecondTimeFactor(const TWellDataRecord& well) {
    try {
        return TimeFactorOf(SecondParams.GetItem(0).Value, well);
    } catch (const std::exception&) {
        return 0.0;
    }
}

void TModel::SecondFromDimensionless(const TWellDataRecord& well) {
    SecondParams.GetItem(2).Value = StorageUnit(well, false) * DimensionlessParams.GetItem(0).Value;
    SecondParams.GetItem(1).Value = DimensionlessParams.GetItem(1).Value;
}

void TModel::SecondToDimensionless(const TWellDataRecord& well) {
    DimensionlessParams.GetItem(0).Value = SecondParams.GetItem(2).Value / StorageUnit(well, false);
    DimensionlessParams.GetItem(1).Value = SecondParams.GetItem(1).Value;
}

void TModel::EmptyHook(void*) {}

void TModel::ResetZhtzDots() {
    ZhtzDots.ResetPicked();
}

void TModel::DefineZhtzDots() {
    ZhtzDots = TzhtzCharacterDotItems();
}

void TModel::UnselectDotResults() {
    DotResults.UnselectAll();
}

void TModel::DefineDotResults() {
    DotResults = TParamItems();
}

bool TModel::UsesStorageScaledTime() const {
    return IsThresholdGradientModelCode(ModelCode);
}

} // namespace tavix
