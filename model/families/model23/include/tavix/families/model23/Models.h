#pragma once
// The gas cap and bottom water reservoir (TModel23): a vertical well open over the
// whole layer, the top held by the gas cap and the bottom by the water at the
// initial pressure, laterally infinite. Its kernel is the vertical eigen-series
// with both faces at constant pressure, a finite-radius well (radius 1) per mode,
// the skin and the storage acting once on the whole response; the pressure levels
// off once the faces are felt, at the series' value at s -> 0. The thickness
// comes from the well record and the vertical permeability ("31.2") follows the
// permeability, skin and storage in the fit list, so hD = h/rw sqrt(kh/kv); with
// kv -> 0 the faces are never felt and the well is the homogeneous one.

#include "tavix/families/model22/Models.h"

#include <span>

namespace tavix {

namespace model23 {

std::span<const families::TMemberSpec> MemberTable();

} // namespace model23

class TModel23 : public families::TComputingMember {
public:
    TModel23() : TComputingMember(model23::MemberTable(), "TModel23") {}
    // The member's conversions, then hD from the permeabilities and the thickness.
    void ToDimensionless(const TWellDataRecord& well) override {
        TComputingMember::ToDimensionless(well);
        model22::ConvertDepths(*this, well);
    }
};

} // namespace tavix
