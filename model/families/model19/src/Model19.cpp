#include "tavix/families/model19/Models.h"

#include "tavix/core/BesselFunctions.h"
#include "tavix/model/CharacterDot.h"
#include "tavix/model/FlowSegmentKinds.h"
#include "tavix/model/ModelTable.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace tavix {

namespace {

constexpr std::size_t WellborePressureField = 18;

void AddSegment(TModel& model, int classNumber) {
    model.FlowSegments.Add(CreateFlowSegment(classNumber, model.FluidKind));
}

} // namespace

double SlugKernel(double s, double cd, double skin) {
    const double b = std::exp(-skin) * std::sqrt(s);
    const double d = b >= 300.0 ? 1.0 / b : BesselK0(b) / (b * BesselK1(b));
    return cd * d / (1.0 + cd * s * d);
}

void TModel19::DefineIdentity() {
    // The class's row of the model table.
    const TModelTableEntry* entry = FindModelTableClass("TModel19");
    if (entry == nullptr) {
        throw std::logic_error("TModel19 is not in the model table");
    }
    ModelCode = std::string(entry->DeclaredCode);
    ModelName = std::string(entry->Name);
}

void TModel19::DefineParams() {
    TModel::DefineParams();
    // The multiphase kinds' own permeability only where they are analysed in
    // pseudo-pressure (analysis-method index 0); on plain pressure "17.3".
    const bool multiphase = AnalysisMethod == 0 && (FluidKind == 4 || FluidKind == 5);
    Params.Add(!multiphase ? "17.3" : FluidKind == 4 ? "40.3" : "50.0");
    Params.Add("17.2");
    Params.Add("17.1");
}

void TModel19::DefineDimensionlessParams() {
    TModel::DefineDimensionlessParams();
    DimensionlessParams.Add("9.1").Value = 100.0;
    DimensionlessParams.Add("17.2").Value = 0.0;
}

void TModel19::DefineSecondParams() {
    TModel::DefineSecondParams();
    for (std::string_view code : {"17.3", "17.2", "17.1", "17.20", "17.5", "17.4", "17.13"}) {
        SecondParams.Add(code);
    }
}

void TModel19::DefineCurveFamily() {
    CurveFamilyCount = 20;
    CurveFamily.assign(21, 0.0);
    const double values[] = {0.1, 1.0, 10.0, 100.0, 1000.0};
    for (std::size_t i = 0; i < 5; ++i) {
        CurveFamily[i + 1] = values[i];
    }
    TimeGridCount = 100;
    BuildTimeGrid(0.001);
}

void TModel19::DefineFlowSegments() {
    TModel::DefineFlowSegments();
    AddSegment(*this, 1);
    AddSegment(*this, 2);
}

void TModel19::DefineCharacterDots() {
    TModel::DefineCharacterDots();
    CharacterDots.Add(NewCharacterDot<TCharacterDot1>());
}

void TModel19::DefineZhtzDots() {
    TModel::DefineZhtzDots();
    ZhtzDots.Add(NewCharacterDot<TzhtzCharacterDot1>());
}

double TModel19::PressureFactor(const TWellDataRecord& well) {
    const double difference = Params[Params.Count() - 1].Value - well[WellborePressureField];
    if (difference == 0.0 || !std::isfinite(difference)) {
        return 0.0;
    }
    return 1.0 / difference;
}

double TModel19::SecondPressureFactor(const TWellDataRecord& well) {
    return PressureFactor(well);
}

void TModel19::EstimateFromAnalysis(const TWellDataRecord& well) {
    TModel::EstimateFromAnalysis(well);
    try {
        TFlowSegment& storage = FlowSegments[0];
        TFlowSegment& radial = FlowSegments[1];
        const bool multiphase = FluidKind == 4 || FluidKind == 5;
        const auto result = [](TFlowSegment& segment, std::string_view code) {
            const TParam* param = segment.ResultParams->FindByCode(code);
            if (param == nullptr) {
                throw std::out_of_range("no result");
            }
            return param->Value;
        };
        Params[0].Value = result(radial, multiphase ? "32.12" : "17.3");
        Params[1].Value = result(radial, "17.2");
        Params[2].Value = result(storage, "17.1");
    } catch (const std::exception&) {
        // A segment without the result leaves the start values as they were.
    }
}

double TModel19::LaplaceSolution(double s) {
    return SlugKernel(s, DimensionlessParams[0].Value, DimensionlessParams[1].Value);
}

} // namespace tavix
