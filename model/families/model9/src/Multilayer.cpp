// The layered members (Multilayer.h).

#include "tavix/families/model9/Multilayer.h"

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/model/FlowSegment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tavix::model9 {

using namespace families;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The first fit code of a layer: its permeability, by fluid kind ("40.3", "50.0"
// for the multiphase kinds analysed as such).
std::string_view LayerPermeabilityCode(int fluidKind, int analysisMethod) {
    if (analysisMethod == 0 && fluidKind == 4) {
        return "40.3";
    }
    if (analysisMethod == 0 && fluidKind == 5) {
        return "50.0";
    }
    return "17.3";
}

int PhaseCount(int fluidKind) {
    return fluidKind == 5 ? 3 : fluidKind == 4 ? 2 : 0;
}

constexpr std::string_view PhaseCodes[] = {"32.13", "32.14", "32.15"};

} // namespace

TKernelResult CommingledWell(double s, double cd, std::span<const TLayerValues> layers,
                             int selected) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (const TKernelResult check = CheckStorageAndSkin(cd, 0.0); !check) {
        return check;
    }
    if (layers.empty()) {
        return OutOfRange("the layer table has no layer");
    }
    if (selected < 0 || selected > static_cast<int>(layers.size())) {
        return OutOfRange("the selected layer is not a layer of the table");
    }
    double smin = layers[0].Skin;
    for (const TLayerValues& layer : layers) {
        if (!std::isfinite(layer.Skin)) {
            return OutOfRange("a layer's skin is not a finite number");
        }
        if (!(layer.Share > 0.0) || !(layer.Weight > 0.0) || !std::isfinite(layer.Share)) {
            return OutOfRange("a layer's share of kh or of phi h Ct is not above 0");
        }
        smin = std::min(smin, layer.Skin);
    }
    const double scale = std::exp(-2.0 * smin) * s;
    double sigma = 0.0, selectedImpedance = 0.0, selectedResidual = 0.0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const TLayerValues& layer = layers[i];
        // K0(z)/(z K1(z)) from the well's admittance z K1/K0 (no cut-off: the
        // scaled functions hold at every z).
        const double impedance = 1.0 / BesselXK1OverK0(scale * layer.Weight / layer.Share);
        const double residual = layer.Skin - smin;
        sigma += layer.Share / (residual + impedance);
        if (static_cast<int>(i) + 1 == selected) {
            selectedImpedance = impedance;
            selectedResidual = residual;
        }
    }
    const double pw = 1.0 / (s * (cd * s + sigma));
    return FiniteOrNoValue(
        selected == 0 ? pw : pw * selectedImpedance / (selectedResidual + selectedImpedance));
}

TKernelResult LayeredKernel(double, const TKernelCall&) {
    return NoValue(TKernelStatus::NotFinite, "the layered members compute in their class");
}

// ---- Lists ----------------------------------------------------------------------------

void TMultilayerMember::DefineParams() {
    TComputingMember::DefineParams();
    FitHead_ = Params.Count();
    const std::string_view k = LayerPermeabilityCode(FluidKind, AnalysisMethod);
    for (int i = 1; i <= LayerCount(); ++i) {
        Params.Add(k);
        Params.Add("17.2");
    }
}

void TMultilayerMember::DefineDimensionlessParams() {
    TComputingMember::DefineDimensionlessParams();
    DimHead_ = DimensionlessParams.Count();
    const std::span<const TContextLayer> layers = ContextValues().Layers;
    double h = 0.0, storativity = 0.0;
    for (const TContextLayer& layer : layers) {
        h += layer.Thickness;
        storativity += layer.Porosity * layer.Thickness * layer.Compressibility;
    }
    Weights_.clear();
    for (const TContextLayer& layer : layers) {
        DimensionlessParams.Add("17.2").Value = 0.0;
        DimensionlessParams.Add("33.2").Value = layer.Thickness / h;
        Weights_.push_back(layer.Porosity * layer.Thickness * layer.Compressibility / storativity);
    }
    const std::span<const std::string_view> inputs = Spec().Storage.Inputs;
    for (std::size_t i = 0; i < 3; ++i) {
        StorageSlots_[i] = i < inputs.size() ? IndexOfAddress(DimensionlessParams, inputs[i]) : -1;
    }
}

void TMultilayerMember::DefineSecondParams() {
    TComputingMember::DefineSecondParams();
    SecondParams.Add("17.1");
    for (int i = 1; i <= LayerCount(); ++i) {
        SecondParams.Add("17.3");
        SecondParams.Add("17.2");
    }
    SecondParams.Add("17.20");
}

// The phase shares live in the fit list, per layer, hidden: for the multiphase
// kinds whatever the analysis method (they are split only when it is 0).
void TMultilayerMember::CreatePhaseParams() {
    PhaseParams = TParamItems();
    const int m = PhaseCount(FluidKind);
    for (int i = 1; i <= LayerCount(); ++i) {
        for (int j = 0; j < m; ++j) {
            Params.Add(PhaseCodes[j]).Shown = false;
        }
    }
}

void TMultilayerMember::SplitPhaseParams(const TWellDataRecord& well) {
    const int m = PhaseCount(FluidKind);
    const double divisor = well[21];
    if (m == 0 || AnalysisMethod != 0 || divisor == 0.0 || !std::isfinite(divisor)) {
        return; // nothing to split, or no share divisor: the shares keep their values
    }
    const auto v = [this](std::string_view code) { return BaseValueOf(code); };
    const double q = well.q();
    const double a = v("4.7") * q;
    const double b = q - a;
    const double c = (v("4.5") - v("4.4")) * b;
    const double shares[3] = {v("4.1") * b / divisor, v("5.1") * a / divisor,
                              v("6.4") * c / divisor};
    const int first = IndexOfParam(Params, "17.20") + 1;
    for (int i = 1; i <= LayerCount(); ++i) {
        const double k = Params[FitPermeability(i)].Value;
        for (int j = 0; j < m; ++j) {
            const int at = first + (i - 1) * m + j;
            if (at < Params.Count()) {
                Params[at].Value = k * shares[j];
                Params[at].MatchValue = Params[at].Value;
            }
        }
    }
}

// ---- Factors and conversions ---------------------------------------------------------------

double TMultilayerMember::SumKh() const {
    double kh = 0.0;
    const std::span<const TContextLayer> layers = ContextValues().Layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        kh += layers[i].Thickness * Params[FitPermeability(static_cast<int>(i) + 1)].Value;
    }
    return layers.empty() ? NaN : kh;
}

double TMultilayerMember::SumStorativity() const {
    double sum = 0.0;
    for (const TContextLayer& layer : ContextValues().Layers) {
        sum += layer.Porosity * layer.Thickness * layer.Compressibility;
    }
    return sum;
}

// Without the layer table the factors have no k h to stand on: no number,
// and the status says what to enter.
bool TMultilayerMember::LayersMissing() {
    if (ContextValues().Missing.empty()) {
        return false;
    }
    Status = MissingContextText(ContextValues().Missing.front(), Language());
    return true;
}

double TMultilayerMember::PressureFactor(const TWellDataRecord& well) {
    if (LayersMissing()) {
        return NaN;
    }
    return SumKh() / (std::abs(well.q()) * 0.001842 * well.B() * well.mu());
}

double TMultilayerMember::TimeFactor(const TWellDataRecord& well) {
    if (LayersMissing()) {
        return NaN;
    }
    return 3.6 * SumKh() / (well.rw() * well.rw() * well.mu() * SumStorativity());
}

void TMultilayerMember::FromDimensionless(const TWellDataRecord& well) {
    for (int i = 1; i <= LayerCount(); ++i) {
        Params[FitPermeability(i) + 1].Value = DimensionlessParams[DimSkin(i)].Value;
    }
    const double unit = 2.0 * std::numbers::pi * well.rw() * well.rw() * SumStorativity();
    Params[0].Value = unit * DimensionlessParams[0].Value;
}

void TMultilayerMember::ToDimensionless(const TWellDataRecord& well) {
    // A layer whose permeability is no positive number gets no share (its
    // evaluation then names it); the others share the rest's k h.
    const std::span<const TContextLayer> layers = ContextValues().Layers;
    const auto valid = [this](int i) {
        const double k = Params[FitPermeability(i)].Value;
        return k > 0.0 && std::isfinite(k);
    };
    double kh = 0.0;
    for (int i = 1; i <= LayerCount(); ++i) {
        kh += valid(i) ? layers[static_cast<std::size_t>(i) - 1].Thickness *
                             Params[FitPermeability(i)].Value
                       : 0.0;
    }
    for (int i = 1; i <= LayerCount(); ++i) {
        DimensionlessParams[DimSkin(i)].Value = Params[FitPermeability(i) + 1].Value;
        DimensionlessParams[DimSkin(i) + 1].Value =
            valid(i) ? layers[static_cast<std::size_t>(i) - 1].Thickness *
                           Params[FitPermeability(i)].Value / kh
                     : NaN;
    }
    const double unit = 2.0 * std::numbers::pi * well.rw() * well.rw() * SumStorativity();
    DimensionlessParams[0].Value = Params[0].Value / unit;
    // The changing storage: the early storage like C, its time with the model's
    // own time factor; the amplitude law's values copied.
    if (TParam* early = Params.FindByCode("21.5")) {
        DimensionlessParams.FindByCode("60.8")->Value = early->Value / unit;
        DimensionlessParams.FindByCode("60.9")->Value =
            DimensionlessStorageTime(Params.FindByCode("21.4")->Value, TimeFactor(well));
    }
    if (TParam* amplitude = Params.FindByCode("21.1")) {
        DimensionlessParams.FindByCode("9.14")->Value = amplitude->Value;
        DimensionlessParams.FindByCode("9.16")->Value = Params.FindByCode("21.2")->Value;
    }
}

void TMultilayerMember::EstimateFromAnalysis(const TWellDataRecord& well) {
    TModel::EstimateFromAnalysis(well);
    TFlowSegment* radial = FindSegment(*this, "2");
    if (!Calculated(radial) || LayerCount() == 0) {
        return;
    }
    const std::span<const TContextLayer> layers = ContextValues().Layers;
    double h = 0.0, q = 0.0;
    for (const TContextLayer& layer : layers) {
        h += layer.Thickness;
        q += layer.Rate;
    }
    const double k = radial->ResultParams->FindByCode("17.3")->Value;
    const double skin = radial->ResultParams->FindByCode("17.2")->Value;
    std::vector<double> w;
    double sum = 0.0;
    for (const TContextLayer& layer : layers) {
        const double kh = layer.Rate * h * k / q;
        const double eta = kh / (layer.Porosity * layer.Thickness * well.mu() * well.Ct());
        w.push_back(layer.Rate *
                    (2.0 * skin + std::log(4.0 * eta / (well.rw() * well.rw() * 1.731645)) +
                     std::log(100.0)));
        sum += w.back();
    }
    for (int i = 1; i <= LayerCount(); ++i) {
        TParam& ki = Params[FitPermeability(i)];
        ki.Value = h * k * w[static_cast<std::size_t>(i) - 1] /
                   (layers[static_cast<std::size_t>(i) - 1].Thickness * sum);
        ki.Selected = false;
        Params[FitPermeability(i) + 1].Value = skin;
    }
    if (TFlowSegment* storage = FindSegment(*this, "1"); storage != nullptr) {
        if (const TParam* c = storage->ResultParams->FindByCode("17.1")) {
            Params[0].Value = c->Value;
        }
    }
}

// ---- Kernel ---------------------------------------------------------------------------

double TMultilayerMember::LaplaceSolution(double s) {
    std::vector<TLayerValues> layers(Weights_.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const int at = DimSkin(static_cast<int>(i) + 1);
        layers[i] = {DimensionlessParams[at].Value, DimensionlessParams[at + 1].Value, Weights_[i]};
        // A layer's value outside its domain: the status names the layer.
        const char* problem = !std::isfinite(layers[i].Skin) ? "its skin is not a number"
                              : !(layers[i].Share > 0.0 && std::isfinite(layers[i].Share))
                                  ? "its share of k h is not above 0 (its permeability not a "
                                    "positive number)"
                                  : nullptr;
        if (problem != nullptr) {
            NoteProblem(NoValue(TKernelStatus::NotFinite, problem),
                        "parameters out of range: layer " + std::to_string(i + 1) + ": ");
            return NaN;
        }
    }
    const double cd = DimensionlessParams[0].Value;
    TKernelResult p = CommingledWell(s, cd, layers, LayerIndex);
    if (p && Spec().Storage.Apply != nullptr) {
        double in[3] = {};
        for (int i = 0; i < 3; ++i) {
            in[i] = StorageSlots_[i] >= 0 ? DimensionlessParams[StorageSlots_[i]].Value : NaN;
        }
        p = Spec().Storage.Apply(s, p.Value, std::span<const double>(in));
    }
    if (!p) {
        NoteProblem(p, "");
        return NaN;
    }
    return p.Value;
}

} // namespace tavix::model9
