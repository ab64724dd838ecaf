#pragma once
// Horizontal wells in a slab: a horizontal well of length L at the elevation zwD
// (a fraction of the thickness h) in a laterally infinite layer whose faces are
// both no-flow, both at constant pressure, or one of each, in a homogeneous or a
// pseudo-steady dual-porosity medium, with constant, F-type or H-type changing
// wellbore storage (the amplitude law), and the low-permeability members with
// the early/late changing storage and the pressure-sensitive transform.
//
// The reservoir's response is the uniform-flux line source of the shared slab
// kernel (tavix/families/common/SlabWell.h) at u = s f(s); the skin is a
// pressure drop at the well, S/(2 LD) in pD on kh h (the skin of the vertical
// radial flow, on sqrt(kh kv) L), so the well's length, the thickness and the
// positions keep their physical values; a skin below 0 is the well of the
// effective radius rw e^-S without skin (the pressure point read at e^-S
// radii from the axis); the storage acts once on the whole.
// tD on rw and the first fit permeability (kh); the low-permeability codes take
// tD/CD as every threshold-gradient code does.
//
// Dimensionless list of every member: "9.1" CD, "17.2" S, "9.13" hD =
// (h/rw) sqrt(kh/kv), "37.2" LD = (L/(2h)) sqrt(kv/kh), "37.3" zwD, "37.4" zD =
// zwD + rw/h (the pressure point one well radius above the axis), then the
// medium's "20.4" omega and "20.5" lambda, the amplitude law's "9.14" CphiD and
// "9.16" alphaD, or the early/late law's "60.8" CaD and "60.9" alphaD, and the
// low-permeability "30.1" gamma. The geometry's four entries come from the fit
// list's k, kv, L and zwD (by their codes) and the well record's h and rw; a
// value that is not positive, or a well outside the layer, gives no curve and
// the status "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>

namespace tavix {

namespace model24 {

std::span<const families::TMemberSpec> MemberTable();

// The geometry entries of the dimensionless list from the fit list and the
// well record, and back (L and zwD; kh and kv keep their values).
void SlabToDimensionless(TModel& model, const TWellDataRecord& well);
void SlabFromDimensionless(TModel& model, const TWellDataRecord& well);

// The horizontal-well straight-line analysis of the vertical radial (segment
// "25"), linear ("26") and pseudo-radial ("27") lines: sqrt(kh kv), kh, kv, the
// anisotropy skin, the skins, the multiphase terms and the effective length,
// written into the segments' results. Nothing else changes.
void EstimateHorizontal(TModel& model, const families::TMemberSpec& spec,
                        const TWellDataRecord& well);

} // namespace model24

// The computing members (their vertical permeability "31.2" is "50.7" for the
// multiphase fluid kinds 4 and 5).
class TModel2401 : public families::TComputingMember {
public:
    TModel2401() : TModel2401("TModel2401") {}
    void DefineParams() override;
    void ToDimensionless(const TWellDataRecord& well) override;
    void FromDimensionless(const TWellDataRecord& well) override;

protected:
    explicit TModel2401(std::string_view className)
        : TComputingMember(model24::MemberTable(), className) {}
};

// The members with a Python model identifier (TModel24, TModel24F, TModel24H).
class THorizontalDescriptor : public families::TDescriptorMember {
public:
    void ToDimensionless(const TWellDataRecord& well) override;
    void FromDimensionless(const TWellDataRecord& well) override;

protected:
    explicit THorizontalDescriptor(std::string_view className)
        : TDescriptorMember(model24::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel24, THorizontalDescriptor)
TAVIX_MEMBER_CLASS(TModel24F, THorizontalDescriptor)
TAVIX_MEMBER_CLASS(TModel24H, THorizontalDescriptor)
TAVIX_MEMBER_CLASS(TModel2401F, TModel2401)
TAVIX_MEMBER_CLASS(TModel2401H, TModel2401)
TAVIX_MEMBER_CLASS(TModel2402, TModel2401)
TAVIX_MEMBER_CLASS(TModel2402F, TModel2401)
TAVIX_MEMBER_CLASS(TModel2402H, TModel2401)
TAVIX_MEMBER_CLASS(TModel2403, TModel2401)
TAVIX_MEMBER_CLASS(TModel2403F, TModel2401)
TAVIX_MEMBER_CLASS(TModel2403H, TModel2401)
TAVIX_MEMBER_CLASS(TModel2413, TModel2401)
TAVIX_MEMBER_CLASS(TModel2414, TModel2401)
TAVIX_MEMBER_CLASS(TModel2416, TModel2401)
TAVIX_MEMBER_CLASS(TModel2404F, TModel2401)
TAVIX_MEMBER_CLASS(TModel2404H, TModel2401)
TAVIX_MEMBER_CLASS(TModel2405F, TModel2401)
TAVIX_MEMBER_CLASS(TModel2405H, TModel2401)
TAVIX_MEMBER_CLASS(TModel2406F, TModel2401)
TAVIX_MEMBER_CLASS(TModel2406H, TModel2401)
TAVIX_MEMBER_CLASS(TModel2407F, TModel2401)
TAVIX_MEMBER_CLASS(TModel2407H, TModel2401)
TAVIX_MEMBER_CLASS(TModel2417, TModel2401)
TAVIX_MEMBER_CLASS(TModel2417F, TModel2401)
TAVIX_MEMBER_CLASS(TModel2417H, TModel2401)

// The fractured horizontal wells (FracturedKernels.h): the multi-stage well,
// the single fracture in trilinear flow, the fractures with a threshold
// gradient and the linear-composite rectangles, on the generic composition.
class TFracturedHorizontal : public families::TComputingMember {
protected:
    explicit TFracturedHorizontal(std::string_view className)
        : TComputingMember(model24::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel2412, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2412F, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2412H, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2409, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2409F, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2409H, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2410, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2410F, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2410H, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2411, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2411F, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2411H, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24082, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24082F, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24082H, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2408, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2408CP, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2408CD, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2408FF, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2408HH, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2408CPF, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2408CPH, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2408CDF, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel2408CDH, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24081, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24081CP, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24081CD, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24081F, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24081H, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24081CPF, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24081CPH, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24081CDF, TFracturedHorizontal)
TAVIX_MEMBER_CLASS(TModel24081CDH, TFracturedHorizontal)

// The multi-stage wells of equal spacing with changing storage and a Python
// identifier, on the multi-stage family's kernel (tavix/families/Model39/Rows.h).
class TMultiStageHorizontal : public families::TDescriptorMember {
protected:
    explicit TMultiStageHorizontal(std::string_view className)
        : TDescriptorMember(model24::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel2408F, TMultiStageHorizontal)
TAVIX_MEMBER_CLASS(TModel2408H, TMultiStageHorizontal)

} // namespace tavix
