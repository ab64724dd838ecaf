#pragma once
// The straight-line estimates of the partially penetrating wells: the radial
// lines' permeability, mobility-thickness and skin into the result list, and from
// the spherical-flow line (segment "21", its slope m against t^-1/2) the vertical
// permeability and the spherical permeability.
//
// The vertical permeability needs the horizontal one: the radial line's "17.3"
// (segment "2") wins over the open interval's "31.3" (segment "19"); with
// neither, the model's number prompt asks for it ("渗透率", "单位: μm^2", "0.1"):
// a text that is not a number asks again, 0 or less is refused with "请输入正确的
// KH 值" and asks again, Cancel ends the estimate without a change to the
// spherical results. Segments are found by their kind's id; one that is missing
// counts as not calculated.

#include "tavix/families/common/MemberSpec.h"

namespace tavix::model22 {

// The shared estimate: the spherical results (selected), then with both radial
// lines calculated their five values copied into the result list (selected).
void EstimateShared(TModel& model, const families::TMemberSpec& spec, const TWellDataRecord& well);
// The same, the five copied values left unselected (the transient column's).
void EstimateSharedUnmarked(TModel& model, const families::TMemberSpec& spec,
                            const TWellDataRecord& well);
// The root's: the shared estimate, and the start values it writes: kv ("60.16")
// from the spherical line, kh ("60.15") and S from the radial line, each widening
// its bounds when it is not 0; C from the storage line, widening its bounds. The
// permeabilities go over as they are: the results and the fit list share one
// unit (the factors read the fit value in it), so no factor of 1000 enters.
void EstimateRoot(TModel& model, const families::TMemberSpec& spec, const TWellDataRecord& well);

} // namespace tavix::model22
