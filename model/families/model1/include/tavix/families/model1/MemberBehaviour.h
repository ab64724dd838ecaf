#pragma once
// What the two composing classes of the homogeneous family (TModel1 and
// THomogeneousDescriptor) share, written once as functions of the model and its
// member row.

#include "tavix/families/model1/Models.h"

namespace tavix::model1 {

// The row of a class; a class without a row is a programming error (logic_error).
const TMemberInfo& RequireMember(std::string_view className);

// The family's entries of the lists (the framework's empty lists first).
void DefineMemberDimensionless(TModel& model, const TMemberInfo& info);
void DefineMemberSecond(TModel& model, const TMemberInfo& info);
void DefineMemberResults(TModel& model, const TMemberInfo& info);
void DefineMemberCurveFamily(TModel& model);
// Appends a created flow segment of that class number.
void AddSegment(TModel& model, int classNumber);

// The boundary distances, after the framework's conversion of storage and skin
// (Second: between the dimensionless list and the fit list in the second pair).
void MemberFromDimensionless(TModel& model, const TMemberInfo& info, const TWellDataRecord& well,
                             bool second);
void MemberToDimensionless(TModel& model, const TMemberInfo& info, const TWellDataRecord& well,
                           bool second);

// The inverted kernel plus the boundary's real-time terms; 0 for tD <= 0, NaN
// ("no value") for a boundary the lists cannot describe.
double MemberPressure(TModel& model, const TMemberInfo& info, double inverted, double tD);

// The estimates of EstimateFromAnalysis after the framework's step.
// The root's characteristic-point estimates and straight-line start values.
void RootEstimate(TModel& model, const TWellDataRecord& well);
void RootStartValues(TModel& model);
// The member's own analysis (fault, channel, circle, U or wedge).
void MemberEstimate(TModel& model, const TMemberInfo& info, const TWellDataRecord& well,
                    bool computing);

} // namespace tavix::model1
