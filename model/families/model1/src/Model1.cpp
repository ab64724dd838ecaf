// The two composing classes of the homogeneous family. Each operation is the
// framework's step followed by what the member row asks for.

#include "tavix/families/model1/MemberBehaviour.h"
#include "tavix/families/model1/Models.h"
#include "tavix/model/CharacterDot.h"

namespace tavix {

using model1::TMemberInfo;

namespace {

// The permeability's code by fluid kind: the multiphase kinds carry their own.
std::string_view PermeabilityCode(int fluidKind) {
    if (fluidKind == 4) {
        return "40.3";
    }
    if (fluidKind == 5) {
        return "50.0";
    }
    return "17.3";
}

} // namespace

// ---- TModel1 -------------------------------------------------------------------

TModel1::TModel1() : TModel1("TModel1") {}

TModel1::TModel1(std::string_view className) : Info_(&model1::RequireMember(className)) {}

void TModel1::DefineIdentity() {
    ModelCode = std::string(Info_->Code);
    ModelName = std::string(Info_->Name);
}

void TModel1::DefineParams() {
    TModel::DefineParams();
    Params.Add(PermeabilityCode(FluidKind));
    Params.Add("17.2");
    Params.Add("17.1");
    for (std::string_view code : model1::BoundaryFitCodes(Info_->Geometry)) {
        Params.Add(code);
    }
}

void TModel1::DefineDimensionlessParams() {
    TModel::DefineDimensionlessParams();
    model1::DefineMemberDimensionless(*this, *Info_);
}

void TModel1::DefineSecondParams() {
    TModel::DefineSecondParams();
    model1::DefineMemberSecond(*this, *Info_);
}

void TModel1::DefineResultParams() {
    TModel::DefineResultParams();
    model1::DefineMemberResults(*this, *Info_);
}

void TModel1::DefineCurveFamily() {
    model1::DefineMemberCurveFamily(*this);
}

void TModel1::DefineFlowSegments() {
    TModel::DefineFlowSegments();
    model1::AddSegment(*this, 1);
    model1::AddSegment(*this, 2);
    if (Info_->Segment > 0) {
        model1::AddSegment(*this, Info_->Segment);
    }
}

void TModel1::DefineCharacterDots() {
    TModel::DefineCharacterDots();
    CharacterDots.Add(NewCharacterDot<TCharacterDot1>());
}

void TModel1::DefineZhtzDots() {
    TModel::DefineZhtzDots();
    ZhtzDots.Add(NewCharacterDot<TzhtzCharacterDot1>());
    ZhtzDots.Add(NewCharacterDot<TzhtzCharacterDot2>());
    ZhtzDots.Add(NewCharacterDot<TzhtzCharacterDot3>());
}

void TModel1::DefineDotResults() {
    TModel::DefineDotResults();
    for (std::string_view code : {"17.1", "17.3", "17.2", "17.3", "17.2"}) {
        DotResults.Add(code);
    }
}

void TModel1::FromDimensionless(const TWellDataRecord& well) {
    TModel::FromDimensionless(well);
    model1::MemberFromDimensionless(*this, *Info_, well, false);
}

void TModel1::ToDimensionless(const TWellDataRecord& well) {
    TModel::ToDimensionless(well);
    model1::MemberToDimensionless(*this, *Info_, well, false);
}

void TModel1::SecondFromDimensionless(const TWellDataRecord& well) {
    TModel::SecondFromDimensionless(well);
    model1::MemberFromDimensionless(*this, *Info_, well, true);
}

void TModel1::SecondToDimensionless(const TWellDataRecord& well) {
    TModel::SecondToDimensionless(well);
    model1::MemberToDimensionless(*this, *Info_, well, true);
}

void TModel1::EstimateFromAnalysis(const TWellDataRecord& well) {
    TModel::EstimateFromAnalysis(well);
    model1::RootEstimate(*this, well);
    model1::MemberEstimate(*this, *Info_, well, true);
}

double TModel1::DimensionlessPressure(double tD) {
    return model1::MemberPressure(*this, *Info_, TModel::DimensionlessPressure(tD), tD);
}

double TModel1::LaplaceSolution(double s) {
    return model1::MemberKernel(*Info_, DimensionlessParams, s);
}

// ---- THomogeneousDescriptor ------------------------------------------------------

THomogeneousDescriptor::THomogeneousDescriptor(std::string_view className)
    : Info_(&model1::RequireMember(className)) {}

void THomogeneousDescriptor::DefineIdentity() {
    ModelCode = std::string(Info_->Code);
    ModelName = std::string(Info_->Name);
    PythonModelId = std::string(Info_->PythonId);
    if (Info_->Geometry == model1::TGeometry::Wedge) {
        Theta1 = Info_->WedgeDegrees;
    }
}

void THomogeneousDescriptor::DefineParams() {
    Params.Add("17.25");
    Params.Add("17.2");
    Params.Add("17.1");
    if (Info_->Storage != 0) {
        Params.Add("60.8");
        Params.Add("60.9");
    }
    for (std::string_view code : model1::BoundaryFitCodes(Info_->Geometry)) {
        Params.Add(code);
    }
    // Bounds and start values from the Python side's model information.
    TModel::DefineParams();
}

void THomogeneousDescriptor::DefineDimensionlessParams() {
    TModel::DefineDimensionlessParams();
    model1::DefineMemberDimensionless(*this, *Info_);
}

void THomogeneousDescriptor::DefineSecondParams() {
    TModel::DefineSecondParams();
    model1::DefineMemberSecond(*this, *Info_);
}

void THomogeneousDescriptor::DefineResultParams() {
    TModel::DefineResultParams();
    model1::DefineMemberResults(*this, *Info_);
}

void THomogeneousDescriptor::DefineCurveFamily() {
    model1::DefineMemberCurveFamily(*this);
}

void THomogeneousDescriptor::DefineFlowSegments() {
    TModel::DefineFlowSegments();
    model1::AddSegment(*this, Info_->Segment);
}

void THomogeneousDescriptor::FromDimensionless(const TWellDataRecord& well) {
    TModel::FromDimensionless(well);
    model1::MemberFromDimensionless(*this, *Info_, well, false);
}

void THomogeneousDescriptor::ToDimensionless(const TWellDataRecord& well) {
    TModel::ToDimensionless(well);
    model1::MemberToDimensionless(*this, *Info_, well, false);
}

void THomogeneousDescriptor::SecondFromDimensionless(const TWellDataRecord& well) {
    TModel::SecondFromDimensionless(well);
    model1::MemberFromDimensionless(*this, *Info_, well, true);
}

void THomogeneousDescriptor::SecondToDimensionless(const TWellDataRecord& well) {
    TModel::SecondToDimensionless(well);
    model1::MemberToDimensionless(*this, *Info_, well, true);
}

void THomogeneousDescriptor::EstimateFromAnalysis(const TWellDataRecord& well) {
    TModel::EstimateFromAnalysis(well);
    model1::MemberEstimate(*this, *Info_, well, false);
}

double THomogeneousDescriptor::DimensionlessPressure(double tD) {
    return model1::MemberPressure(*this, *Info_, TModel::DimensionlessPressure(tD), tD);
}

double THomogeneousDescriptor::LaplaceSolution(double s) {
    return model1::MemberKernel(*Info_, DimensionlessParams, s);
}

} // namespace tavix
