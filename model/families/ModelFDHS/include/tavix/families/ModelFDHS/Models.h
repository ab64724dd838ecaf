#pragma once
// The cave and reservoir-body family: a well producing through one cave or two
// caves in a row, reached along a line (the vertical caves) or as rings around
// it (the radial caves), the far zone unbounded or ending at a circle closed or
// at constant pressure; from a cylindrical body closed by a circle, the well
// open over part of its height; from a pipe-shaped composite body, linear flow
// through a first region into an unbounded second one; each with constant
// storage and with the F and H early/late laws ("60.8" the early storage,
// "60.9" the time of the change, made dimensionless with the model's own
// TimeFactor, permeability included, like tD). The gravity double cave carries
// its identity, fit list and Python identifier only: the Python side computes
// its curves, the program gives no value and says so.
//
// The members are data: a class's identity (code, display name, fit codes) is
// its row of the model table, everything else its row of the member table
// (Members.cpp), on the families' generic composition. The kernels are one
// linear chain of zones and caves and one ring chain (Chains.h), the shared
// vertical eigen-series and the storage and skin closure; DimensionlessPressure
// takes tD on the model's own TimeFactor.
//
// The scales of each group, where they are the family's own:
// - vertical caves: the reference length L ("5.10"): pD = k L dp/(0.003684 |q|
//   B mu) (linear flow along a tube of cross-section pi L^2), tD on L, the
//   storages on V = pi phi Ct L^3, the faces' positions from the well in L
//   (the fit list holds the successive lengths);
// - radial caves: the base factors, storages on 2 pi phi Ct h rw^2, the radii
//   (rw + the widths so far)/rw e^S in effective well radii;
// - cylindrical body: the mobility "47.30" for k/mu, pD on its thickness h and
//   storage on 2 pi phi Ct h rw^2, the heights and radius on rw, hD = h/rw from
//   the well record;
// - pipe-shaped body: the first region's mobility "47.21" for k/mu and the
//   reference radius rp = sqrt(A/(4 pi)) of its area "47.25":
//   pD = 86.4 lambda A dp/(|q| B rp), tD = 3.6 lambda t/(phi Ct rp^2), storages
//   on A phi Ct rp, delta the second region's conductance relative to the first
//   (one way).
//
// Bad input (faces or radii out of order, a cave reaching the well's face or
// the outer circle, a ratio that is not positive, an open interval outside the
// body, a series at its bound) gives no value (NaN) and a status.

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>

namespace tavix {

namespace ModelFDHS {

std::span<const families::TMemberSpec> MemberTable();

} // namespace ModelFDHS

class TModelFDHSBase : public families::TComputingMember {
protected:
    explicit TModelFDHSBase(std::string_view className)
        : TComputingMember(ModelFDHS::MemberTable(), className) {}
};

// The vertical caves: factors, storages and positions on the reference length.
class TVerticalCaveBase : public TModelFDHSBase {
public:
    double PressureFactor(const TWellDataRecord& well) override;
    void ToDimensionless(const TWellDataRecord& well) override;
    void FromDimensionless(const TWellDataRecord& well) override;
    void SecondToDimensionless(const TWellDataRecord& well) override;
    void SecondFromDimensionless(const TWellDataRecord& well) override;

protected:
    using TModelFDHSBase::TModelFDHSBase;
};

// The radial caves: the widths to radii in effective well radii.
class TRadialCaveBase : public TModelFDHSBase {
public:
    void ToDimensionless(const TWellDataRecord& well) override;
    void FromDimensionless(const TWellDataRecord& well) override;
    void SecondToDimensionless(const TWellDataRecord& well) override;
    void SecondFromDimensionless(const TWellDataRecord& well) override;

protected:
    using TModelFDHSBase::TModelFDHSBase;
};

// The cylindrical body: factors on the mobility, hD from the well record.
class TCylinderBodyBase : public TModelFDHSBase {
public:
    double PressureFactor(const TWellDataRecord& well) override;
    double TimeFactor(const TWellDataRecord& well) override;
    void ToDimensionless(const TWellDataRecord& well) override;

protected:
    using TModelFDHSBase::TModelFDHSBase;
};

// The pipe-shaped body: factors and storages on the first region's mobility,
// area and reference radius.
class TPipeBodyBase : public TModelFDHSBase {
public:
    double PressureFactor(const TWellDataRecord& well) override;
    double TimeFactor(const TWellDataRecord& well) override;
    void ToDimensionless(const TWellDataRecord& well) override;
    void FromDimensionless(const TWellDataRecord& well) override;

protected:
    using TModelFDHSBase::TModelFDHSBase;

private:
    void ConvertStorages(const TWellDataRecord& well, bool toDimensionless);
};

class TGravityDoubleCaveBase : public families::TDescriptorMember {
protected:
    explicit TGravityDoubleCaveBase(std::string_view className)
        : TDescriptorMember(ModelFDHS::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModelFDHS1, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS1F, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS1H, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS2, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS2F, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS2H, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS3, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS3F, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS3H, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS9, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS9F, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS9H, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS13, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS13F, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS13H, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS14, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS14F, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS14H, TVerticalCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS4, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS4F, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS4H, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS5, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS5F, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS5H, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS6, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS6F, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS6H, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS10, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS10F, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS10H, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS11, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS11F, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS11H, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS12, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS12F, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS12H, TRadialCaveBase)
TAVIX_MEMBER_CLASS(TModelFDHS7, TCylinderBodyBase)
TAVIX_MEMBER_CLASS(TModelFDHS7F, TCylinderBodyBase)
TAVIX_MEMBER_CLASS(TModelFDHS7H, TCylinderBodyBase)
TAVIX_MEMBER_CLASS(TModelFDHS8, TPipeBodyBase)
TAVIX_MEMBER_CLASS(TModelFDHS8F, TPipeBodyBase)
TAVIX_MEMBER_CLASS(TModelFDHS8H, TPipeBodyBase)
TAVIX_MEMBER_CLASS(TModelFDHS15, TGravityDoubleCaveBase)

} // namespace tavix
