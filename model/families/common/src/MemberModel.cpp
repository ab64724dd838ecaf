#include "tavix/families/common/MemberModel.h"

#include "tavix/families/common/BoundaryRows.h"
#include "tavix/families/common/Images.h"

#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/StorageLaws.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/families/common/Media.h"
#include "tavix/model/CharacterDot.h"
#include "tavix/model/FlowSegmentKinds.h"
#include "tavix/model/LaplaceInversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavix::families {

// What the conversions of a time and of a conductivity read besides the lists:
// the model's own TimeFactor (1/h) and its permeability (the first fit value).
struct TConversionScales {
    double TimeFactor = std::numeric_limits<double>::quiet_NaN();
    double Permeability = std::numeric_limits<double>::quiet_NaN();
    double PressureFactor = std::numeric_limits<double>::quiet_NaN();
};

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string Number(double value) {
    return FormatPrintf("%g", value);
}

const TMemberSpec& RequireSpec(std::span<const TMemberSpec> table, std::string_view className) {
    const TMemberSpec* spec = FindMemberSpec(table, className);
    if (spec == nullptr) {
        throw std::logic_error("no member row for " + std::string(className));
    }
    return *spec;
}

const TModelTableEntry& RequireEntry(std::string_view className) {
    const TModelTableEntry* entry = FindModelTableClass(className);
    if (entry == nullptr) {
        throw std::logic_error(std::string(className) + " is not in the model table");
    }
    return *entry;
}

const TModelTableEntry& CheckKind(const TModelTableEntry& entry, TMemberKind kind) {
    const std::string_view className = entry.ClassName;
    if (entry.PythonModelId.empty() != (kind == TMemberKind::Computing)) {
        throw std::logic_error(std::string(className) +
                               (kind == TMemberKind::Computing
                                    ? " computes its curve here but has a Python identifier"
                                    : " is a descriptor without a Python identifier"));
    }
    return entry;
}

// Every entry of a list's parts, in order.
template <class F>
void ForEachEntry(const TListParts& parts, F&& f) {
    for (const auto& part : parts.Parts) {
        for (const TListEntry& entry : part) {
            f(entry);
        }
    }
}

// Whether the multiphase kinds' own permeability codes apply: fluid kind 4
// (oil-water) or 5 (oil-gas-water) analysed in pseudo-pressure (analysis-method
// index 0, the liquid flag off). The same fluid analysed on plain pressure fits
// the single permeability of the row.
bool MultiphaseCodes(int fluidKind, int analysisMethod) {
    return analysisMethod == 0 && (fluidKind == 4 || fluidKind == 5);
}

// The permeability's code by fluid kind and analysis method.
std::string_view PermeabilityCode(int fluidKind, int analysisMethod, std::string_view code) {
    if (!MultiphaseCodes(fluidKind, analysisMethod)) {
        return code;
    }
    return fluidKind == 4 ? "40.3" : "50.0";
}

// The two layers' permeability codes by fluid kind and analysis method (layer 0 or 1).
std::string_view LayerPermeabilityCode(int fluidKind, int analysisMethod, std::size_t layer,
                                       std::string_view code) {
    if (!MultiphaseCodes(fluidKind, analysisMethod)) {
        return code;
    }
    if (fluidKind == 4) {
        return layer == 0 ? "50.5" : "50.6";
    }
    return layer == 0 ? "50.3" : "50.4";
}

void AddSegment(TModel& model, int classNumber) {
    std::unique_ptr<TFlowSegment> segment = CreateFlowSegment(classNumber, model.FluidKind);
    if (!segment) {
        throw std::logic_error(model.ModelCode + ": no flow segment " +
                               std::to_string(classNumber));
    }
    model.FlowSegments.Add(std::move(segment));
}

std::unique_ptr<TzhtzCharacterDot> NewZhtzDot(int number) {
    switch (number) {
    case 1:
        return NewCharacterDot<TzhtzCharacterDot1>();
    case 2:
        return NewCharacterDot<TzhtzCharacterDot2>();
    case 3:
        return NewCharacterDot<TzhtzCharacterDot3>();
    case 4:
        return NewCharacterDot<TzhtzCharacterDot4>();
    default:
        throw std::logic_error("no diagnostic point " + std::to_string(number));
    }
}

TParam* FindAddress(TParamItems& list, std::string_view address) {
    const int i = TMemberModel::IndexOfAddress(list, address);
    return i < 0 ? nullptr : &list[i];
}

// 2 pi phi Ct h L^2 (h left out for the second list).
double StorageUnit(const TWellDataRecord& well, double length, bool withThickness) {
    const double h = withThickness ? well.h() : 1.0;
    return 2.0 * std::numbers::pi * well.phi() * well.Ct() * h * length * length;
}

// The reference length L of a row and, for the area kinds, the area A that sets
// it (NaN where it is not one). The code's value is read from the list given or,
// where that list does not hold it (a second list), from `lengths`.
struct TReference {
    double Length = NaN;
    double Area = NaN;
};
TReference ReferenceOf(const TMemberSpec& spec, TParamItems& fit, const TWellDataRecord& well,
                       TParamItems* lengths = nullptr) {
    const TReferenceLength& r = spec.Length;
    double value = well.rw();
    if (!r.Code.empty()) {
        const TParam* reference = FindAddress(fit, r.Code);
        if (reference == nullptr && lengths != nullptr) {
            reference = FindAddress(*lengths, r.Code);
        }
        value = reference != nullptr ? reference->Value : NaN;
    }
    if (!(r.AreaShape > 0.0)) {
        return {value, NaN};
    }
    const double unit = r.AreaShape * std::numbers::pi;
    if (r.Code.empty()) {
        return {value, unit * value * value};
    }
    return {std::sqrt(value / unit), value};
}

// The unit of the conversions whose dimensionless value is the fit value over
// a unit, and back the dimensionless value times it; none for the other kinds.
std::optional<double> DivisorOf(TConversion kind, const TReference& reference,
                                const TWellDataRecord& well, const TConversionScales& scales) {
    const double length = reference.Length;
    switch (kind) {
    case TConversion::Storage:
    case TConversion::StorageNoThickness:
        return StorageUnit(well, length, kind == TConversion::Storage);
    case TConversion::Conductivity:
        return scales.Permeability * length;
    case TConversion::StorageOnArea:
        return reference.Area * well.phi() * well.Ct() * length;
    case TConversion::ByThickness:
        return well.h();
    case TConversion::Pressure:
        return 1.0 / scales.PressureFactor;
    case TConversion::InversePressure:
        return scales.PressureFactor;
    case TConversion::ReciprocalTime:
        return scales.TimeFactor;
    default:
        return std::nullopt;
    }
}

// The sum of the fit entries of every Share rule of the row.
double ShareTotal(std::span<const TConversionRule> rules, TParamItems& fit) {
    double total = 0.0;
    for (const TConversionRule& member : rules) {
        const TParam* part =
            member.Kind == TConversion::Share ? FindAddress(fit, member.From) : nullptr;
        total += part != nullptr ? part->Value : 0.0;
    }
    return total;
}

// What one rule of a row converts: the entries it joins, in the lists they come
// from, and what the rule reads besides.
struct TRuleConversion {
    std::span<const TConversionRule> Rules;
    TParamItems& Fit;
    TParamItems& Dim;
    const TMemberSpec& Spec;
    const TWellDataRecord& Well;
    const TConversionScales& Scales;
    double Length;
    bool ToDimensionless;
};

// The conversions other than a plain division by a unit (DivisorOf), each
// with its own formula forward and, unless one-way, back.
void ConvertByFormula(const TConversionRule& rule, const TRuleConversion& c, TParam& source,
                      TParam& target) {
    const bool toDimensionless = c.ToDimensionless;
    const double length = c.Length;
    const auto skin = [&] {
        const TParam* s = FindAddress(c.Dim, c.Spec.Skin);
        return s != nullptr ? s->Value : 0.0;
    };
    switch (rule.Kind) {
    case TConversion::Copy:
    case TConversion::Share:
        if (toDimensionless) {
            target.Value = rule.Kind == TConversion::Copy
                               ? source.Value
                               : source.Value / ShareTotal(c.Rules, c.Fit);
        } else {
            source.Value = target.Value;
        }
        break;
    case TConversion::Length:
        if (toDimensionless) {
            const double scale = 1.0 / length;
            target.Value = source.Value * scale;
        } else {
            source.Value = target.Value * length;
        }
        break;
    case TConversion::StorageTime:
        if (toDimensionless) {
            target.Value = DimensionlessStorageTime(source.Value, c.Scales.TimeFactor);
        } else {
            source.Value = target.Value / c.Scales.TimeFactor;
        }
        break;
    case TConversion::LayerShare:
        if (toDimensionless) {
            const int next = TMemberModel::IndexOfAddress(c.Fit, rule.From) + 1;
            target.Value =
                next < c.Fit.Count() ? source.Value / (source.Value + c.Fit[next].Value) : NaN;
        }
        break;
    case TConversion::Ratio:
        if (toDimensionless) {
            const int next = rule.Over.empty() ? TMemberModel::IndexOfAddress(c.Fit, rule.From) + 1
                                               : TMemberModel::IndexOfAddress(c.Fit, rule.Over);
            if (next >= 0 && next < c.Fit.Count() && c.Fit[next].Value != 0.0) {
                target.Value = source.Value / c.Fit[next].Value;
            }
        }
        break;
    case TConversion::SphereRadius: {
        const double cube = length * length * length;
        if (toDimensionless) {
            target.Value = std::cbrt(3.0 * source.Value / (4.0 * std::numbers::pi * cube));
        } else {
            const double r = target.Value;
            source.Value = 4.0 * std::numbers::pi / 3.0 * r * r * r * cube;
        }
        break;
    }
    case TConversion::CylinderRadius: {
        const TParam* height = FindAddress(c.Dim, rule.Over);
        const double cube = length * length * length;
        const double h = height != nullptr ? height->Value : NaN;
        if (toDimensionless) {
            target.Value = std::sqrt(source.Value / cube / (std::numbers::pi * h));
        } else {
            source.Value = std::numbers::pi * target.Value * target.Value * h * cube;
        }
        break;
    }
    case TConversion::PressureGradient: {
        const double unit = c.Scales.PressureFactor * length;
        if (toDimensionless) {
            target.Value = source.Value * unit;
        } else {
            source.Value = target.Value / unit;
        }
        break;
    }
    case TConversion::Degrees:
        if (toDimensionless) {
            target.Value = source.Value * (std::numbers::pi / 180.0);
        } else {
            source.Value = target.Value * (180.0 / std::numbers::pi);
        }
        break;
    case TConversion::ThicknessWithSkin:
        if (toDimensionless) {
            target.Value = c.Well.h() * std::exp(skin()) / length;
        }
        break;
    case TConversion::WellRadius:
        if (toDimensionless) {
            target.Value = c.Well.rw();
        }
        break;
    case TConversion::Product:
        if (toDimensionless) {
            const TParam* with = FindAddress(c.Fit, rule.Over);
            target.Value = with != nullptr ? source.Value * with->Value : NaN;
        } else {
            const TParam* with = FindAddress(c.Dim, rule.Over);
            source.Value = with != nullptr ? target.Value / with->Value : NaN;
        }
        break;
    case TConversion::RadiusWithSkin:
        if (toDimensionless) {
            const double scale = std::exp(skin()) / length;
            target.Value = source.Value * scale;
        } else {
            const double scale = length * std::exp(-skin());
            source.Value = target.Value * scale;
        }
        break;
    default:
        break; // a division by a unit, done by the caller
    }
}

// Applies a row's conversion rules between a fit (or second) list and the
// dimensionless list, in the rules' order (forward) or their inverse. The
// reference length is read from the list converted or, where that list does not
// hold it (a second list), from `lengths`.
void Convert(std::span<const TConversionRule> rules, TParamItems& fit, TParamItems& dim,
             const TMemberSpec& spec, const TWellDataRecord& well, bool toDimensionless,
             const TConversionScales& scales = {}, TParamItems* lengths = nullptr) {
    const TReference reference = ReferenceOf(spec, fit, well, lengths);
    const TRuleConversion conversion{rules,          fit, dim, spec, well, scales, reference.Length,
                                     toDimensionless};
    for (const TConversionRule& rule : rules) {
        TParam* source = FindAddress(fit, rule.From);
        TParam* target = FindAddress(dim, rule.To);
        if (source == nullptr || target == nullptr || (rule.OneWay && !toDimensionless)) {
            continue; // a list without the code has nothing to convert
        }
        if (const std::optional<double> unit = DivisorOf(rule.Kind, reference, well, scales)) {
            if (toDimensionless) {
                target->Value = source->Value / *unit;
            } else {
                source->Value = target->Value * *unit;
            }
        } else {
            ConvertByFormula(rule, conversion, *source, *target);
        }
    }
}

} // namespace

TMemberModel::TMemberModel(std::span<const TMemberSpec> table, std::string_view className,
                           TMemberKind kind)
    : TMemberModel(RequireSpec(table, className), RequireEntry(className), kind) {}

TMemberModel::TMemberModel(const TMemberSpec& spec, const TModelTableEntry& entry, TMemberKind kind)
    : Spec_(&spec), Entry_(&CheckKind(entry, kind)), Kind_(kind) {}

int TMemberModel::IndexOfAddress(const TParamItems& list, std::string_view address) {
    const TAddress wanted = ParseAddress(address);
    int seen = 0;
    for (int i = 0; i < list.Count() && wanted.Entry > 0; ++i) {
        if (list[i].Code == wanted.Code && ++seen == wanted.Entry) {
            return i;
        }
    }
    return -1;
}

// ---- Construction ----------------------------------------------------------------

void TMemberModel::ReadContext(std::string_view language) {
    ContextValues_ = ReadModelContext(Context, Spec_->Context);
    Language_ = std::string(language);
    NoteMissing();
}

void TMemberModel::NoteMissing() {
    MissingStatus_ = ContextValues_.Missing.empty()
                         ? std::string()
                         : MissingContextText(ContextValues_.Missing.front(), Language_);
    ReportMissingContext(ModelCode, ContextValues_.Missing, Language_);
    ReportMissingContext(ModelCode, ContextValues_.Defaulted, Language_);
}

void TMemberModel::RefreshContext(const TModelContext& context) {
    TContextValues values = ReadModelContext(context, Spec_->Context);
    Context = context;
    BaseValues = Context.BaseValues;
    ContextValues_ = std::move(values);
    NoteMissing();
    StepMemo_ = {};
}

void TMemberModel::SetResponseSelector(int selector) {
    TModelContext context = Context;
    context.ResponseSelector = selector;
    ContextValues_.ResponseSelector =
        ReadModelContext(context, {.Entries = ceResponseSelector}).ResponseSelector;
    Context.ResponseSelector = selector;
    StepMemo_ = {};
}

void TMemberModel::NameTheBlockShape() {
    const TBlockShapeSpec& shape = Spec_->BlockShape;
    if (const std::size_t at = ModelName.find(shape.SphereWord);
        IdentifierVariant == 1 && !shape.SphereWord.empty() && at != std::string::npos) {
        ModelName.replace(at, shape.SphereWord.size(), shape.SlabWord);
    }
}

void TMemberModel::SetLanguage(std::string_view language) {
    TModel::SetLanguage(language);
    if (Spec_->Context.Reads(ceBlockShape)) {
        NameTheBlockShape();
    }
}

void TMemberModel::DefineIdentity() {
    ModelCode = std::string(Entry_->DeclaredCode);
    // The first Define... operation: the lists that follow may depend on the snapshot.
    ReadContext(Creation().Language);
    ModelName = std::string(Entry_->Name);
    // The block shape, once, for the model's life: the kernel's medium, the
    // identifier of the pair and the name's words (a model of the other shape is
    // another model).
    if (Spec_->Context.Reads(ceBlockShape)) {
        IdentifierVariant = ContextValues_.BlockShape == 2 ? 1 : 0;
        NameTheBlockShape();
    }
    NumericalModel = Spec_->Numerical;
    IterationCount = Spec_->IterationCount;
    if (Kind_ == TMemberKind::Descriptor) {
        // The identifier of a "|" pair that IdentifierVariant says.
        std::string_view ids = Entry_->PythonModelId;
        if (const std::size_t bar = ids.find('|'); IdentifierVariant == 1 && bar != ids.npos) {
            ids.remove_prefix(bar + 1);
        }
        PythonModelId = std::string(ids.substr(0, ids.find('|')));
        PythonModelType = Spec_->PythonType;
        if (Spec_->Boundary.Geometry == TGeometry::Wedge) {
            Theta1 = Spec_->Boundary.Degrees;
        }
    }
}

void TMemberModel::DefineParams() {
    const TDefineParamsForm form = Spec_->DefineParams;
    if (form == TDefineParamsForm::RequestThenCodes) {
        TModel::DefineParams(); // the list is still empty: nothing is asked
    }
    if (form != TDefineParamsForm::RequestOnly) {
        const std::vector<std::string_view> codes = ModelTableParamCodes(*Entry_);
        bool multiphaseFirst = false; // the first code is a multiphase kind's own
        for (std::size_t i = 0; i < codes.size(); ++i) {
            std::string_view code = codes[i];
            if (IdentifierVariant == 1 && Kind_ == TMemberKind::Computing) {
                for (const TCodeSwap& swap : Spec_->BlockShape.SlabFit) {
                    code = code == swap.From ? swap.To : code;
                }
            }
            if (i == 0 && Spec_->FluidKindPermeability) {
                code = PermeabilityCode(FluidKind, AnalysisMethod, code);
                multiphaseFirst = code != codes[0];
            }
            if (i == 1 && multiphaseFirst && !Spec_->MultiphaseSecondCodes[0].empty()) {
                code = Spec_->MultiphaseSecondCodes[FluidKind == 5 ? 1 : 0];
            }
            if ((i == 2 || i == 3) && multiphaseFirst &&
                !Spec_->MultiphaseFurtherCodes[i - 2][0].empty()) {
                code = Spec_->MultiphaseFurtherCodes[i - 2][FluidKind == 5 ? 1 : 0];
            }
            if (i < 2 && Spec_->FluidKindLayerPermeabilities) {
                const bool multiphase = MultiphaseCodes(FluidKind, AnalysisMethod);
                code = Spec_->MultiphaseLayerCodes[i].empty()
                           ? LayerPermeabilityCode(FluidKind, AnalysisMethod, i, code)
                       : multiphase ? Spec_->MultiphaseLayerCodes[i]
                                    : code;
            }
            if (i < 2 && MultiphaseCodes(FluidKind, AnalysisMethod)) {
                const std::string_view own =
                    Spec_->FirstMethodMultiphaseCodes[i][FluidKind == 5 ? 1 : 0];
                code = own.empty() ? code : own;
            }
            std::string_view key;
            for (const TKeyOverride& o : Spec_->FitKeys) {
                if (IndexOfEntry(codes, o.Code) == static_cast<int>(i)) {
                    key = o.Key;
                }
            }
            Params.Add(code, key);
            if (!Spec_->PerFracture.FitAfter.empty() && codes[i] == Spec_->PerFracture.FitAfter) {
                AddPerFracture(Params);
            }
        }
        if (Spec_->PerFracture.FitAfter.empty()) {
            AddPerFracture(Params);
        }
    }
    if (Spec_->FirstUpperBound > 0.0 && !Params.Empty()) {
        Params[0].MaxValue = Spec_->FirstUpperBound;
    }
    if (form == TDefineParamsForm::CodesThenRequest || form == TDefineParamsForm::RequestOnly) {
        TModel::DefineParams();
    }
}

void TMemberModel::DefineDimensionlessParams() {
    TModel::DefineDimensionlessParams();
    ForEachEntry(Spec_->Dimensionless, [this](const TListEntry& entry) {
        DimensionlessParams.Add(entry.Code, entry.Key).Value = entry.Default;
    });
    PerFractureStart_ = DimensionlessParams.Count();
    AddPerFracture(DimensionlessParams);
    for (int i = PerFractureStart_; i < DimensionlessParams.Count(); ++i) {
        DimensionlessParams[i].Value = Spec_->PerFracture.Entry.Default;
    }
    KernelSlots_ = Resolve(Spec_->Kernel.Inputs);
    StorageSlots_ = Resolve(Spec_->Storage.Inputs);
    BoundarySlots_ = Resolve(Spec_->Boundary.Codes);
    TransformSlots_ = Resolve(Spec_->Transform.Inputs);
    if (Spec_->Kernel.UsesFennick && !Fennick_) {
        Fennick_ = NewFennick();
    }
    LinearSlot_ =
        Spec_->LinearTerm.empty() ? -1 : IndexOfAddress(DimensionlessParams, Spec_->LinearTerm);
    SkinSlot_ = IndexOfAddress(DimensionlessParams, Spec_->Skin);
    PositiveSlot_ = Spec_->Storage.NeedsPositive.empty()
                        ? -1
                        : IndexOfAddress(DimensionlessParams, Spec_->Storage.NeedsPositive);
}

TMemberModel::TSlots TMemberModel::Resolve(std::span<const std::string_view> codes) const {
    if (codes.size() > MaxInputs) {
        throw std::logic_error(ModelCode + ": more than 16 inputs");
    }
    TSlots slots;
    slots.Count = codes.size();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int position = IndexOfAddress(DimensionlessParams, codes[i]);
        if (position < 0) {
            throw std::logic_error(std::string(Spec_->ClassName) + ": input " +
                                   std::string(codes[i]) + " is not in the dimensionless list");
        }
        slots.Position[i] = position;
    }
    return slots;
}

void TMemberModel::DefineSecondParams() {
    TModel::DefineSecondParams();
    ForEachEntry(Spec_->Second,
                 [this](const TListEntry& entry) { SecondParams.Add(entry.Code, entry.Key); });
}

void TMemberModel::DefineResultParams() {
    TModel::DefineResultParams();
    for (const TResultEntry& entry : Spec_->Results) {
        ResultParams.Add(entry.Code).Shown = entry.Shown;
    }
}

void TMemberModel::DefineCurveFamily() {
    const TCurveFamily& curves = Spec_->Curves;
    CurveFamilyCount = curves.Count;
    CurveFamily.assign(static_cast<std::size_t>(std::max(curves.Count, 0)) + 1, 0.0);
    for (std::size_t i = 0; i < curves.Values.size() && i + 1 < CurveFamily.size(); ++i) {
        CurveFamily[i + 1] = curves.Values[i];
    }
    TimeGridCount = curves.GridCount;
    BuildTimeGrid(curves.GridStart);
}

void TMemberModel::DefineFlowSegments() {
    TModel::DefineFlowSegments();
    for (int classNumber : Spec_->Segments) {
        AddSegment(*this, classNumber);
    }
}

void TMemberModel::DefineCharacterDots() {
    TModel::DefineCharacterDots();
    for (int number : Spec_->CharacterDots) {
        if (number != 1) {
            throw std::logic_error("no characteristic point " + std::to_string(number));
        }
        CharacterDots.Add(NewCharacterDot<TCharacterDot1>());
    }
}

void TMemberModel::DefineZhtzDots() {
    TModel::DefineZhtzDots();
    for (int number : Spec_->ZhtzDots) {
        ZhtzDots.Add(NewZhtzDot(number));
    }
}

void TMemberModel::DefineDotResults() {
    TModel::DefineDotResults();
    for (std::string_view code : Spec_->DotResults) {
        DotResults.Add(code);
    }
}

// ---- Factors and conversions ------------------------------------------------------------

namespace {

// A layer's permeability of the LayerSum and LayerMean factors (and the area
// kinds' mobility, layer 0): the fit value of its code, or with no code the fit
// list's entry at its position.
double LayerPermeability(TParamItems& params, const TFactorSpec& f, int layer) {
    if (f.Codes[layer].empty()) {
        return layer < params.Count() ? params[layer].Value : NaN;
    }
    const TParam* p = FindAddress(params, f.Codes[layer]);
    return p != nullptr ? p->Value : NaN;
}

} // namespace

double TMemberModel::PressureFactor(const TWellDataRecord& well) {
    const TFactorSpec& f = Spec_->Factors;
    const auto base = [&well](double k) {
        return k * well.h() / (0.001842 * std::abs(well.q()) * well.mu() * well.B());
    };
    switch (f.Kind) {
    case TFactor::Base:
    case TFactor::ReferenceLength:
        return TModel::PressureFactor(well);
    case TFactor::NoValue:
        return NaN;
    case TFactor::Mobility:
        return Params.Empty()
                   ? NaN
                   : Params[0].Value * well.h() / (0.001842 * std::abs(well.q()) * well.B());
    case TFactor::LayerSum:
        return base(LayerPermeability(Params, f, 0) + LayerPermeability(Params, f, 1));
    case TFactor::LayerMean:
        return base((LayerPermeability(Params, f, 0) + LayerPermeability(Params, f, 1)) / 2.0);
    case TFactor::AreaMobility: {
        const TReference r = ReferenceOf(*Spec_, Params, well);
        return 86.4 * LayerPermeability(Params, f, 0) * r.Area /
               (std::abs(well.q()) * well.B() * r.Length);
    }
    }
    return NaN;
}

double TMemberModel::TimeFactor(const TWellDataRecord& well) {
    const TFactorSpec& f = Spec_->Factors;
    const auto fit = [this](std::string_view code) {
        const TParam* p = FindAddress(Params, code);
        return p != nullptr ? p->Value : NaN;
    };
    const auto onLength = [&well](double k, double length) {
        return 3.6 * k / (well.phi() * well.mu() * well.Ct() * length * length);
    };
    switch (f.Kind) {
    case TFactor::Base:
        return TModel::TimeFactor(well);
    case TFactor::NoValue:
        return NaN;
    case TFactor::ReferenceLength: {
        const double length = fit(f.Codes[0]);
        return Params.Empty() || !(length > 0.0) ? NaN : onLength(Params[0].Value, length);
    }
    case TFactor::Mobility:
        return Params.Empty()
                   ? NaN
                   : 3.6 * Params[0].Value / (well.phi() * well.Ct() * well.rw() * well.rw());
    case TFactor::LayerSum:
        return onLength(LayerPermeability(Params, f, 0) + LayerPermeability(Params, f, 1),
                        well.rw());
    case TFactor::LayerMean:
        return onLength((LayerPermeability(Params, f, 0) + LayerPermeability(Params, f, 1)) / 2.0,
                        well.rw());
    case TFactor::AreaMobility: {
        const double length = ReferenceOf(*Spec_, Params, well).Length;
        return 3.6 * LayerPermeability(Params, f, 0) / (well.phi() * well.Ct() * length * length);
    }
    }
    return NaN;
}

TConversionScales TMemberModel::Scales(const TWellDataRecord& well) {
    return {TimeFactor(well), Params.Empty() ? NaN : Params[0].Value, PressureFactor(well)};
}

void TMemberModel::ToDimensionless(const TWellDataRecord& well) {
    const TConversionScales scales = Scales(well);
    Convert(Spec_->Conversion, Params, DimensionlessParams, *Spec_, well, true, scales);
    Convert(PerFractureRules(), Params, DimensionlessParams, *Spec_, well, true, scales);
}

void TMemberModel::FromDimensionless(const TWellDataRecord& well) {
    // A reference length that the dimensionless list carries as it is (a
    // fracture half-length in both lists) is taken first, so that every
    // conversion back and the time factor they read are on the length the fit
    // list receives.
    const std::string_view length = Spec_->Length.Code;
    for (const TConversionRule& rule : Spec_->Conversion) {
        if (!length.empty() && rule.Kind == TConversion::Copy && rule.From == length) {
            TParam* fit = FindAddress(Params, length);
            const TParam* dim = FindAddress(DimensionlessParams, rule.To);
            if (fit != nullptr && dim != nullptr) {
                fit->Value = dim->Value;
            }
        }
    }
    const TConversionScales scales = Scales(well);
    Convert(Spec_->Conversion, Params, DimensionlessParams, *Spec_, well, false, scales);
    Convert(PerFractureRules(), Params, DimensionlessParams, *Spec_, well, false, scales);
}

int TMemberModel::PerFractureCount() const {
    const TPerFractureSpec& f = Spec_->PerFracture;
    return f.Codes.empty() ? 0
                           : std::min(std::max(ContextValues_.FractureCount, 0),
                                      static_cast<int>(f.Codes.size()));
}

void TMemberModel::AddPerFracture(TParamItems& list) const {
    const TPerFractureSpec& f = Spec_->PerFracture;
    for (int i = 0; i < PerFractureCount(); ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        list.Add(f.Codes[at], at < f.Keys.size() ? f.Keys[at] : std::string_view{});
    }
}

std::vector<TConversionRule> TMemberModel::PerFractureRules() const {
    std::vector<TConversionRule> rules;
    for (int i = 0; i < PerFractureCount(); ++i) {
        const std::string_view code = Spec_->PerFracture.Codes[static_cast<std::size_t>(i)];
        rules.push_back({Spec_->PerFracture.Conversion, code, code});
    }
    return rules;
}

void TMemberModel::SecondToDimensionless(const TWellDataRecord& well) {
    Convert(Spec_->SecondConversion, SecondParams, DimensionlessParams, *Spec_, well, true, {},
            &Params);
}

void TMemberModel::SecondFromDimensionless(const TWellDataRecord& well) {
    Convert(Spec_->SecondConversion, SecondParams, DimensionlessParams, *Spec_, well, false, {},
            &Params);
}

void TMemberModel::EstimateFromAnalysis(const TWellDataRecord& well) {
    TModel::EstimateFromAnalysis(well);
    if (Spec_->Estimate != nullptr) {
        Spec_->Estimate(*this, *Spec_, well);
    }
}

// ---- Domain ----------------------------------------------------------------------------

namespace {

// The boundary's distances that the kernel reads: the ones that must lie beyond
// the row's radius.
std::vector<std::string_view> DistancesBeyond(const TMemberSpec& spec) {
    std::vector<std::string_view> codes;
    if (spec.Boundary.Beyond.empty()) {
        return codes;
    }
    for (const std::string_view code : spec.Boundary.Codes) {
        if (std::find(spec.Kernel.Inputs.begin(), spec.Kernel.Inputs.end(), code) !=
            spec.Kernel.Inputs.end()) {
            codes.push_back(code);
        }
    }
    return codes;
}

// The fit code a dimensionless code is converted from; empty when none.
std::string_view FitCodeOf(const TMemberSpec& spec, std::string_view dimensionless) {
    for (const TConversionRule& rule : spec.Conversion) {
        if (rule.To == dimensionless) {
            return rule.From;
        }
    }
    return {};
}

} // namespace

int TMemberModel::DistanceNotBeyond() const {
    const std::string_view beyond = Spec_->Boundary.Beyond;
    if (beyond.empty()) {
        return -1;
    }
    const int radius = IndexOfAddress(DimensionlessParams, beyond);
    if (radius < 0) {
        return -1;
    }
    // The radius in effective well radii, the distances in well radii.
    const double skin = SkinSlot_ >= 0 ? DimensionlessParams[SkinSlot_].Value : 0.0;
    const double limit = DimensionlessParams[radius].Value * std::exp(-skin);
    for (const std::string_view code : DistancesBeyond(*Spec_)) {
        const int i = IndexOfAddress(DimensionlessParams, code);
        if (i >= 0 && !(DimensionlessParams[i].Value > limit)) {
            return i;
        }
    }
    return -1;
}

std::vector<TModel::TFitFloor> TMemberModel::FitFloors() const {
    std::vector<TFitFloor> floors;
    const int over = IndexOfAddress(Params, FitCodeOf(*Spec_, Spec_->Boundary.Beyond));
    if (Spec_->Boundary.Beyond.empty() || over < 0) {
        return floors;
    }
    for (const std::string_view code : DistancesBeyond(*Spec_)) {
        const std::string_view fit = FitCodeOf(*Spec_, code);
        const int index = fit.empty() ? -1 : IndexOfAddress(Params, fit);
        if (index >= 0) {
            floors.push_back({.Index = index, .Over = over});
        }
    }
    return floors;
}

bool TMemberModel::InsideDomain() const {
    int position = 0;
    bool inside = true;
    const int count = DimensionlessParams.Count();
    ForEachEntry(Spec_->Dimensionless, [&](const TListEntry& entry) {
        inside = inside && position < count &&
                 InDomain(entry.Domain, DimensionlessParams[position].Value);
        ++position;
    });
    for (int i = 0; i < PerFractureCount(); ++i, ++position) {
        inside = inside && position < count &&
                 InDomain(Spec_->PerFracture.Entry.Domain, DimensionlessParams[position].Value);
    }
    if (inside && !Spec_->Storage.NeedsPositive.empty()) {
        inside = PositiveSlot_ >= 0 && PositiveSlot_ < count &&
                 DimensionlessParams[PositiveSlot_].Value > 0.0;
    }
    return inside && position == count && DistanceNotBeyond() < 0;
}

std::string TMemberModel::DomainProblem() const {
    const auto describe = [](const TListEntry& entry, double value, std::string_view text) {
        const std::string_view label = entry.Label.empty() ? entry.Code : entry.Label;
        return "parameters out of range: " + std::string(label) + " (" + std::string(entry.Code) +
               ") = " + Number(value) + " " + std::string(text);
    };
    std::vector<const TListEntry*> entries;
    ForEachEntry(Spec_->Dimensionless, [&](const TListEntry& entry) { entries.push_back(&entry); });
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const TListEntry& entry = *entries[j];
        // The n-th entry of its code in the parts is the n-th in the list.
        int n = 1;
        for (std::size_t i = 0; i < j; ++i) {
            n += entries[i]->Code == entry.Code ? 1 : 0;
        }
        const std::string address = AddressOf(entry.Code, n);
        const int i = IndexOfAddress(DimensionlessParams, address);
        if (i < 0) {
            return "the dimensionless list has no " + address;
        }
        const double value = DimensionlessParams[i].Value;
        if (!std::isfinite(value)) {
            return describe(entry, value, DomainText(TDomain::Any));
        }
        if (!InDomain(entry.Domain, value)) {
            return describe(entry, value, DomainText(entry.Domain));
        }
    }
    for (int i = 0; i < PerFractureCount(); ++i) {
        const int at = PerFractureStart_ + i;
        if (at >= DimensionlessParams.Count()) {
            return "the dimensionless list has no entry of fracture " + std::to_string(i + 1);
        }
        TListEntry entry = Spec_->PerFracture.Entry;
        entry.Code = DimensionlessParams[at].Code;
        const std::string label = std::string(entry.Label.empty() ? "the entry" : entry.Label) +
                                  " of fracture " + std::to_string(i + 1);
        entry.Label = label;
        const double value = DimensionlessParams[at].Value;
        if (!InDomain(entry.Domain, value)) {
            return describe(entry, value,
                            DomainText(std::isfinite(value) ? entry.Domain : TDomain::Any));
        }
    }
    if (const int i = DistanceNotBeyond(); i >= 0) {
        const int radius = IndexOfAddress(DimensionlessParams, Spec_->Boundary.Beyond);
        const double skin = SkinSlot_ >= 0 ? DimensionlessParams[SkinSlot_].Value : 0.0;
        return "parameters out of range: the distance (" + DimensionlessParams[i].Code +
               ") = " + Number(DimensionlessParams[i].Value) +
               " is not beyond the composite radius (" + std::string(Spec_->Boundary.Beyond) +
               ") = " + Number(DimensionlessParams[radius].Value * std::exp(-skin)) +
               ", both in well radii: a boundary lies in the outer zone, and " +
               std::string(FitCodeOf(*Spec_, DimensionlessParams[i].Code)) +
               " must be greater than " + std::string(FitCodeOf(*Spec_, Spec_->Boundary.Beyond));
    }
    if (const std::string_view code = Spec_->Storage.NeedsPositive; !code.empty()) {
        const int i = IndexOfAddress(DimensionlessParams, code);
        if (i < 0) {
            return "the dimensionless list has no " + std::string(code);
        }
        TListEntry named{.Code = code};
        for (const TListEntry* entry : entries) {
            if (entry->Code == code) {
                named = *entry;
                break;
            }
        }
        if (!(DimensionlessParams[i].Value > 0.0)) {
            return describe(named, DimensionlessParams[i].Value,
                            "is not above 0, which a changing storage needs");
        }
    }
    return {};
}

// ---- Evaluation ------------------------------------------------------------------------

void TMemberModel::Gather(const TSlots& slots, std::span<double> out) const {
    const int count = DimensionlessParams.Count();
    for (std::size_t i = 0; i < slots.Count; ++i) {
        const int position = slots.Position[i];
        if (position >= count) {
            throw std::out_of_range(ModelCode + ": the dimensionless list lost its entries");
        }
        out[i] = DimensionlessParams[position].Value;
    }
}

void TMemberModel::NoteProblem(const TKernelResult& result, std::string_view what) {
    if (!Problem_.empty()) {
        return;
    }
    if (result.Status == TKernelStatus::OutOfRange) {
        Problem_ = KernelStatusText(result);
    } else {
        const std::string text =
            result.Detail[0] != '\0' ? result.Detail : KernelStatusText(result);
        Problem_ = std::string(what) + text;
    }
}

void TMemberModel::GatherInputs(TInputs& inputs) const {
    Gather(KernelSlots_, inputs.Kernel);
    inputs.KernelCount = KernelSlots_.Count;
    if (Spec_->Kernel.Prepare != nullptr) {
        inputs.KernelCount = Spec_->Kernel.Prepare(inputs.Kernel, inputs.KernelCount);
    }
    Gather(BoundarySlots_, inputs.Boundary);
    Gather(StorageSlots_, inputs.Storage);
    inputs.Linear = LinearSlot_ >= 0 ? DimensionlessParams[LinearSlot_].Value : 0.0;
    inputs.PerFractureCount = static_cast<std::size_t>(PerFractureCount());
    for (std::size_t i = 0; i < inputs.PerFractureCount; ++i) {
        const int at = PerFractureStart_ + static_cast<int>(i);
        if (at >= DimensionlessParams.Count()) {
            throw std::out_of_range(ModelCode + ": the dimensionless list lost its entries");
        }
        inputs.PerFracture[i] = DimensionlessParams[at].Value;
    }
}

double TMemberModel::LaplaceValue(double s) {
    if (Held_ != nullptr) {
        return LaplaceValue(s, *Held_);
    }
    TInputs inputs;
    GatherInputs(inputs);
    return LaplaceValue(s, inputs);
}

double TMemberModel::LaplaceValue(double s, const TInputs& inputs) {
    if (!HasKernel()) {
        NoteProblem(NoValue(TKernelStatus::NotFinite, NoKernelStatus().data()), "");
        return NaN;
    }
    // The boundary's images, coupled into the kernel's well term.
    const TBoundaryCall boundary{std::span(inputs.Boundary.data(), BoundarySlots_.Count), *Spec_};
    const TImageField field = Spec_->Boundary.Field;
    const auto images = [&boundary, field](double sigma) { return field(sigma, boundary); };
    const TTransfer imageRef(images);
    const bool coupled = Spec_->Boundary.Placement == TPlacement::Coupled && field != nullptr;
    const TKernelCall call{std::span(inputs.Kernel.data(), inputs.KernelCount),
                           *Spec_,
                           IdentifierVariant,
                           Bessel.Get(),
                           Fennick_.Get(),
                           &ContextValues_,
                           coupled ? &imageRef : nullptr,
                           std::span(inputs.PerFracture.data(), inputs.PerFractureCount)};
    const TKernelResult kernel = Spec_->Kernel.Laplace(s, call);
    if (!kernel) {
        NoteProblem(kernel, "");
        return NaN;
    }
    double p = kernel.Value;
    if (LinearSlot_ >= 0) {
        p += inputs.Linear / (s * s);
    }
    if (Spec_->Storage.Apply != nullptr && !LawOff_) {
        const TKernelResult stored =
            Spec_->Storage.Apply(s, p, std::span(inputs.Storage.data(), StorageSlots_.Count));
        if (!stored) {
            NoteProblem(stored, "");
            return NaN;
        }
        p = stored.Value;
    }
    return p;
}

double TMemberModel::LaplaceSolution(double s) {
    return LaplaceValue(s);
}

void TMemberModel::KeepLaplaceTable(const TInputs& inputs) {
    std::vector<double> key(inputs.Kernel.begin(),
                            inputs.Kernel.begin() + std::ptrdiff_t(inputs.KernelCount));
    key.insert(key.end(), inputs.Boundary.begin(),
               inputs.Boundary.begin() + std::ptrdiff_t(BoundarySlots_.Count));
    key.insert(key.end(), inputs.Storage.begin(),
               inputs.Storage.begin() + std::ptrdiff_t(StorageSlots_.Count));
    key.insert(key.end(), inputs.PerFracture.begin(),
               inputs.PerFracture.begin() + std::ptrdiff_t(inputs.PerFractureCount));
    key.push_back(inputs.Linear);
    key.push_back(IdentifierVariant);
    if (key != LaplaceTableKey_) {
        const auto steps = Spec_->Kernel.SteppedAt;
        const bool stepped =
            steps != nullptr && steps(std::span(inputs.Kernel.data(), inputs.KernelCount));
        LaplaceTable_.Clear(stepped ? TLaplaceTable::TPieces::Decade : TLaplaceTable::TPieces::Wide,
                            Spec_->Kernel.TableAccuracy);
        LaplaceTableKey_ = std::move(key);
    }
}

double TMemberModel::InversionTerm(double s) {
    const double value = Spec_->Kernel.Tabulated && Held_ != nullptr && !LawOff_
                             ? LaplaceTable_.At(s, [this](double x) { return LaplaceSolution(x); })
                             : LaplaceSolution(s);
    if (RecordedCount_ < Recorded_.size()) {
        Recorded_[RecordedCount_++] = value;
    }
    return value;
}

TStorageChangeTimes TMemberModel::ChangeTimes() const {
    return Spec_->Storage.Change != nullptr ? Spec_->Storage.Change
                                            : ChangeTimesOf(Spec_->Storage.Apply);
}

int TMemberModel::TermsOverChange() const {
    return ChangeTimes() != nullptr ? std::max(Spec_->StehfestTerms, MinimumTermsOverStorageChange)
                                    : Spec_->StehfestTerms;
}

int TMemberModel::TermsAwayFromChange() const {
    const int away = Spec_->StehfestTermsAwayFromStorageChange;
    return away > 0 && ChangeTimes() != nullptr ? away : Spec_->StehfestTerms;
}

double TMemberModel::StorageChangeWeight(double tau) const {
    if (ChangeTimes() == nullptr || TermsAwayFromChange() == TermsOverChange()) {
        return 1.0;
    }
    return ChangeWindowWeight(tau);
}

double TMemberModel::ChangeWindowWeight(double tau) const {
    const TStorageChangeTimes times = ChangeTimes();
    if (times == nullptr) {
        return 0.0;
    }
    std::array<double, MaxInputs> in{};
    if (Held_ != nullptr) {
        in = Held_->Storage;
    } else {
        Gather(StorageSlots_, in);
    }
    const std::size_t n = StorageSlots_.Count;
    if (!ChangeMemo_.Known || !std::equal(in.begin(), in.begin() + n, ChangeMemo_.In.begin())) {
        ChangeMemo_.Change = times(std::span(in.data(), n));
        ChangeMemo_.In = in;
        ChangeMemo_.Known = true;
    }
    const TStorageChange change = ChangeMemo_.Change;
    if (change.End <= 0.0) {
        return 0.0; // a storage that does not change
    }
    if (change.Start <= tau && tau <= change.End) {
        return 1.0;
    }
    if (tau < 0.5 * change.Start || tau > 2.0 * change.End) {
        return 0.0;
    }
    // How far tau lies outside [Start, End], in factors of two.
    const double outside =
        tau < change.Start ? std::log2(change.Start / tau) : std::log2(tau / change.End);
    if (!(outside > 0.0)) {
        return 1.0; // inputs the kernel will report
    }
    if (outside >= 1.0) {
        return 0.0;
    }
    const double x = 1.0 - outside;
    return x * x * (3.0 - 2.0 * x);
}

namespace {

// The table's first point, a fraction of the window's start: below it P is taken
// as the storage line. (Measured against mpmath on the homogeneous well and the
// two-zone composite: a table starting ten times lower moves the misses by under
// 3e-5; one ten times higher, above the storage line of a change at tD 1e6,
// misses by 4e-3.)
constexpr double StepTableStart = 5e-3;
// How closely the member's inversion term must be the law's factor times its
// value without the law (a class that adds a term of its own outside the law is
// left to Stehfest's sums).
constexpr double StepFactorTolerance = 1e-10;

} // namespace

const TMemberModel::TStepMemo& TMemberModel::StepTable() {
    const std::size_t n = static_cast<std::size_t>(DimensionlessParams.Count());
    bool same =
        StepMemo_.Known && StepMemo_.Variant == IdentifierVariant && StepMemo_.Values.size() == n;
    for (std::size_t i = 0; same && i < n; ++i) {
        same = StepMemo_.Values[i] == DimensionlessParams[static_cast<int>(i)].Value;
    }
    if (same) {
        return StepMemo_;
    }
    StepMemo_ = {};
    StepMemo_.Known = true;
    StepMemo_.Variant = IdentifierVariant;
    StepMemo_.Values.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        StepMemo_.Values[i] = DimensionlessParams[static_cast<int>(i)].Value;
    }
    std::array<double, MaxInputs> in{};
    if (Held_ != nullptr) {
        in = Held_->Storage;
    } else {
        Gather(StorageSlots_, in);
    }
    const std::span<const double> storage(in.data(), StorageSlots_.Count);
    const TStorageStep step = StorageStepOf(Spec_->Storage.Apply, storage);
    (void)ChangeWindowWeight(1.0); // the change times of these inputs
    const TStorageChange change = ChangeMemo_.Change;
    if (!step.Changes || !(change.End > 0.0) || !(change.Start > 0.0)) {
        return StepMemo_;
    }
    struct TRestore {
        TMemberModel& Model;
        std::string Problem;
        ~TRestore() {
            Model.LawOff_ = false;
            Model.Problem_ = std::move(Problem);
        }
    } restore{*this, Problem_};
    // The inversion term must be the law's factor times the term without it.
    const double probe = 1.0 / step.Tau;
    const double full = InversionTerm(probe);
    LawOff_ = true;
    const double bare = InversionTerm(probe);
    LawOff_ = false;
    const TKernelResult factor = Spec_->Storage.Apply(probe, 1.0, storage);
    if (!factor || !std::isfinite(full) ||
        !(std::abs(full - factor.Value * bare) <= StepFactorTolerance * std::abs(full))) {
        return StepMemo_;
    }
    // P on the grid, each point's even abscissae those of the point two before.
    const double first = StepTableStart * change.Start;
    const int count = TLogTable::PointCount(first, 2.0 * change.End);
    const std::span<const double> weights = StehfestWeights(TermsOverChange());
    const std::size_t terms = weights.size();
    std::vector<double> laplace(static_cast<std::size_t>(count) * terms);
    std::vector<double> values(static_cast<std::size_t>(count));
    LawOff_ = true;
    for (int j = 0; j < count; ++j) {
        const double x = TLogTable::PointAt(first, j);
        const double a = std::numbers::ln2 / x;
        double* row = &laplace[static_cast<std::size_t>(j) * terms];
        const double* back =
            j >= TLogTable::PointsPerOctave
                ? &laplace[static_cast<std::size_t>(j - TLogTable::PointsPerOctave) * terms]
                : nullptr;
        double sum = 0.0;
        for (std::size_t i = 0; i < terms; ++i) {
            const std::size_t k = i + 1;
            row[i] = back != nullptr && k % 2 == 0 ? back[k / 2 - 1]
                                                   : InversionTerm(static_cast<double>(k) * a);
            sum += weights[i] * row[i];
        }
        values[static_cast<std::size_t>(j)] = a * sum;
        if (!std::isfinite(values[static_cast<std::size_t>(j)])) {
            return StepMemo_;
        }
    }
    StepMemo_.Rule = TStorageStepRule(step);
    StepMemo_.Table = TLogTable(first, std::move(values));
    return StepMemo_;
}

double TMemberModel::StepPressure(double tau) {
    const TStepMemo& memo = StepTable();
    if (memo.Table.Empty() || !(tau > 0.0 && tau <= memo.Table.Last())) {
        return NaN;
    }
    return TransformInverse(memo.Rule.Pressure(memo.Table, tau));
}

double TMemberModel::StehfestInversion(double tau) {
    const double w = ChangeWindowWeight(tau);
    if (w > 0.0) {
        const double step = StepPressure(tau);
        if (!std::isnan(step)) {
            return w >= 1.0 ? step : SumsInversion(tau) * (1.0 - w) + w * step;
        }
    }
    return SumsInversion(tau);
}

double TMemberModel::SumsInversion(double tau) {
    const double weight = StorageChangeWeight(tau);
    struct TReset {
        TMemberModel& Model;
        ~TReset() {
            Model.TermsNow_ = 0;
            Model.Recorded_ = {};
            Model.RecordedCount_ = 0;
        }
    } reset{*this};
    const int away = TermsAwayFromChange();
    TermsNow_ = weight <= 0.0 ? away : TermsOverChange();
    if (weight <= 0.0 || weight >= 1.0) {
        return TModel::StehfestInversion(tau);
    }
    // Between: the full sum, its Laplace values kept, and the sum of the fewer
    // terms over the first of them (the two sums share their points i ln2/tau).
    std::array<double, 16> values{};
    Recorded_ = values;
    const double full = TModel::StehfestInversion(tau);
    if (!std::isfinite(full) || RecordedCount_ < static_cast<std::size_t>(away)) {
        return full;
    }
    const std::span<const double> weights = StehfestWeights(away);
    double sum = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i] * values[i];
    }
    const double fewer = TransformInverse(std::numbers::ln2 / tau * sum);
    return fewer + weight * (full - fewer);
}

namespace {

// tau / tD of the kernel's time base.
double KernelTimeScale(TTimeArgument time, double cd, double skin) {
    switch (time) {
    case TTimeArgument::TD:
        return 1.0;
    case TTimeArgument::TDOverCD:
        return 1.0 / cd;
    case TTimeArgument::TDTimesE2S:
        return std::exp(2.0 * skin);
    case TTimeArgument::CDTimesTD:
        return cd;
    case TTimeArgument::TDTimesFirstSquared:
        return cd * cd; // the first entry, here a distance
    }
    return NaN;
}

} // namespace

double TMemberModel::KernelTime(double tD) const {
    // tau = scale x tD (the threshold-gradient models take tD/CD already, which
    // the scale then starts from).
    const double cd = DimensionlessParams.Empty() ? NaN : DimensionlessParams[0].Value;
    const double skin = SkinSlot_ >= 0 ? DimensionlessParams[SkinSlot_].Value : 0.0;
    if (UsesStorageScaledTime()) {
        return Spec_->Time == TTimeArgument::TDOverCD
                   ? tD
                   : tD * cd * KernelTimeScale(Spec_->Time, cd, skin);
    }
    return Spec_->Time != TTimeArgument::TD ? tD * KernelTimeScale(Spec_->Time, cd, skin) : tD;
}

TMemberModel::TInversionShare TMemberModel::InversionShareAt(double tD) {
    const double tau = KernelTime(tD);
    const double step = ChangeWindowWeight(tau) > 0.0 && !std::isnan(StepPressure(tau))
                            ? ChangeWindowWeight(tau)
                            : 0.0;
    return {TermsOverChange(), TermsAwayFromChange(), StorageChangeWeight(tau), step};
}

std::vector<double> TMemberModel::StepTableTimes() {
    const TStepMemo& memo = StepTable();
    std::vector<double> times;
    const double scale = KernelTime(1.0);
    for (int j = 0; j < memo.Table.Count(); ++j) {
        times.push_back(TLogTable::PointAt(memo.Table.First(), j) / scale);
    }
    return times;
}

double TMemberModel::StorageLawFactor(double s) {
    if (Spec_->Storage.Apply == nullptr) {
        return 1.0;
    }
    std::array<double, MaxInputs> in{};
    Gather(StorageSlots_, in);
    const double scale = KernelTime(1.0);
    const TKernelResult factor =
        Spec_->Storage.Apply(s / scale, 1.0, std::span(in.data(), StorageSlots_.Count));
    return factor ? factor.Value : NaN;
}

double TMemberModel::StepPressureOver(std::span<const double> table, double tD) {
    const TStepMemo& memo = StepTable();
    if (memo.Table.Empty() || table.size() != static_cast<std::size_t>(memo.Table.Count())) {
        return NaN;
    }
    const TLogTable given(memo.Table.First(), std::vector<double>(table.begin(), table.end()));
    return TransformInverse(memo.Rule.Pressure(given, KernelTime(tD)));
}

double TMemberModel::DimensionlessPressure(double tD) {
    if (tD <= 0.0) {
        Status.clear();
        return 0.0; // no pressure change before or at the start of the flow
    }
    if (!HasKernel()) {
        Status = std::string(NoKernelStatus());
        return NaN;
    }
    if (!ContextValues_.Missing.empty()) {
        Status = MissingStatus_;
        return NaN;
    }
    if (!InsideDomain()) {
        try {
            if (std::string problem = DomainProblem(); !problem.empty()) {
                Status = std::move(problem);
                return NaN;
            }
        } catch (const std::exception& error) {
            Status = error.what();
            return NaN;
        }
    }
    if (UsesStorageScaledTime() && !DimensionlessParams.Empty() &&
        DimensionlessParams[0].Value == 0.0) {
        // The argument is tD/CD, which a well without storage does not have
        // (the program's tD/CD is then not a number).
        Status = "no value: this model's solution runs on the time tD/CD, which has no value "
                 "without wellbore storage (CD = 0); give CD a positive value";
        return NaN;
    }
    const double tau = KernelTime(tD);
    Problem_.clear();
    // Every Laplace point of this time reads the same inputs: gathered once.
    TInputs inputs;
    GatherInputs(inputs);
    struct THold {
        const TInputs*& Held;
        ~THold() { Held = nullptr; }
    } hold{Held_ = &inputs};
    if (Spec_->Kernel.Tabulated) {
        KeepLaplaceTable(inputs);
    }
    double p = NaN;
    if (LateLineOn_ && Spec_->LateLine && Spec_->Storage.Apply == nullptr &&
        Spec_->Transform.Apply == nullptr) {
        p = LateLineAt(tau);
    }
    if (std::isnan(p)) {
        p = StehfestInversion(tau);
    }
    const auto fail = [&](std::string text) {
        Status = std::move(text);
        return NaN;
    };
    const auto at = [&tD] { return "no value at tD = " + Number(tD) + ": "; };
    if (std::isnan(p)) {
        if (!Problem_.empty()) {
            return fail(Problem_.starts_with("parameters out of range") ? Problem_
                                                                        : at() + Problem_);
        }
        return p; // the inversion said why
    }
    if (Spec_->Transform.Apply != nullptr) {
        std::array<double, MaxInputs> in{};
        Gather(TransformSlots_, in);
        const TKernelResult transformed =
            Spec_->Transform.Apply(p, std::span(in.data(), TransformSlots_.Count));
        if (!transformed) {
            NoteProblem(transformed, "");
            return fail(transformed.Status == TKernelStatus::OutOfRange ? Problem_
                                                                        : at() + Problem_);
        }
        p = transformed.Value;
    }
    return p;
}

namespace {

// How closely the three inversions must lie on one line: far below the
// families' limits and above what the inversion itself changes between
// neighbouring times (its rounding: some 1e-12 of the pressure with up to
// twelve terms, some 1e-9 with fourteen, whose weights are twenty times
// larger).
double LateLineTolerance(int terms) {
    return terms > 12 ? 1e-8 : 1e-10;
}
constexpr int LateLineAttempts = 8;

} // namespace

double TMemberModel::LateLineAt(double tau) {
    const std::size_t n = static_cast<std::size_t>(DimensionlessParams.Count());
    bool same = LateLine_.Known && LateLine_.Values.size() == n;
    for (std::size_t i = 0; same && i < n; ++i) {
        same = LateLine_.Values[i] == DimensionlessParams[static_cast<int>(i)].Value;
    }
    if (!same) {
        LateLine_ = {};
        LateLine_.Known = true;
        LateLine_.Values.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            LateLine_.Values[i] = DimensionlessParams[static_cast<int>(i)].Value;
        }
        TInputs inputs;
        GatherInputs(inputs);
        const TBoundaryCall call{std::span(inputs.Boundary.data(), BoundarySlots_.Count), *Spec_};
        const TLattice lattice = RowLattice(call);
        LateLine_.Settled = CheckLattice(lattice) ? LatticeSettlingTime(lattice) : INFINITY;
    }
    if (!(tau >= LateLine_.Settled)) {
        return NaN;
    }
    if (!LateLine_.Tried) {
        LateLine_.Tried = true;
        double t = LateLine_.Settled;
        double p1 = StehfestInversion(t);
        double p2 = StehfestInversion(2.0 * t);
        for (int attempt = 0; attempt < LateLineAttempts && std::isfinite(p1 + p2); ++attempt) {
            const double p4 = StehfestInversion(4.0 * t);
            const double p8 = StehfestInversion(8.0 * t);
            // p = p1 + m (tau - t) + c ln(tau/t) through t, 2t, 4t; 8t checks it.
            const double rise = p4 - 2.0 * p2 + p1; // m t
            const double log = (p2 - p1 - rise) / std::numbers::ln2;
            const double predicted = p1 + 7.0 * rise + 3.0 * log * std::numbers::ln2;
            if (std::isfinite(p4 + p8) &&
                std::abs(p8 - predicted) <= LateLineTolerance(StehfestTermCount()) * std::abs(p8)) {
                LateLine_.Valid = true;
                LateLine_.Start = t;
                LateLine_.Pressure = p1;
                LateLine_.Slope = rise / t;
                LateLine_.Log = log;
                break;
            }
            t *= 4.0;
            p1 = p4;
            p2 = p8;
        }
        Problem_.clear(); // a failed try leaves the time to the inversion, which reports
    }
    if (!LateLine_.Valid || tau < LateLine_.Start) {
        return NaN;
    }
    return LateLine_.Pressure + LateLine_.Slope * (tau - LateLine_.Start) +
           LateLine_.Log * std::log(tau / LateLine_.Start);
}

double TMemberModel::PythonRoadLaplace(double s) {
    Problem_.clear();
    Status.clear();
    if (!HasKernel()) {
        Status = std::string(NoKernelStatus());
        return NaN;
    }
    if (!ContextValues_.Missing.empty()) {
        Status = MissingStatus_;
        return NaN;
    }
    if (!InsideDomain()) {
        Status = DomainProblem();
        return NaN;
    }
    const TBoundarySpec& b = Spec_->Boundary;
    if (b.Placement == TPlacement::Coupled && b.Field == nullptr) {
        Status = "the boundary has no image field";
        return NaN;
    }
    // The Laplace transform in tD of a kernel written in tau = c tD is
    // (1/c) F(s/c).
    const double cd = DimensionlessParams[0].Value;
    const double skin = SkinSlot_ >= 0 ? DimensionlessParams[SkinSlot_].Value : 0.0;
    const double c = KernelTimeScale(Spec_->Time, cd, skin);
    double value = NaN;
    try {
        value = c == 1.0 ? LaplaceValue(s) : LaplaceValue(s / c) / c;
    } catch (const std::exception& error) {
        Status = error.what();
        return NaN;
    }
    if (std::isnan(value)) {
        Status = Problem_.empty() ? "no value at s = " + Number(s) : Problem_;
    }
    return value;
}

bool AddWellCharacterPoints(TModel& model, std::string_view language, std::string_view unitSystem) {
    if (model.ZhtzDots.Count() > 0) {
        return true;
    }
    const TParamItems& p = model.Params;
    if (p.Count() < 3 || p[0].Code != "17.3" || p[1].Code != "17.2" || p[2].Code != "17.1") {
        return false;
    }
    for (int number : {1, 2, 3}) {
        model.ZhtzDots.Add(NewZhtzDot(number));
    }
    if (model.DotResults.Count() == 0) {
        for (std::string_view code : {"17.1", "17.3", "17.2", "17.3", "17.2"}) {
            model.DotResults.Add(code);
        }
    }
    model.ZhtzDots.SetLanguage(language);
    model.ZhtzDots.SetUnitSystem(unitSystem);
    model.DotResults.SetLanguage(language);
    model.DotResults.SetUnitSystem(unitSystem);
    return true;
}

} // namespace tavix::families
