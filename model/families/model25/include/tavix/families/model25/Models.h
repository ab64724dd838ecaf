#pragma once
// The moving-boundary threshold-gradient well (TModel25, with the amplitude
// multiplier's F or H law TModel25F and TModel25H, "21.1" and "21.2" copied as
// they are): a vertical well with storage and skin in an infinite reservoir
// whose fluid moves only above the threshold pressure gradient GD ("30.1", per
// well radius on the pressure factor). The disturbance ends at a front R where
// the pressure drop is 0 and the gradient has fallen to the threshold, so that
// no fluid crosses it. In Laplace space (s of tD) the front is searched for each
// s by Newton's steps on the log of its distance from the well face, kept in
// the bracket the residual's signs set (MovingBoundaryWell; the residual's
// slope from the same Bessel and Struve values), the region behind it solved
// exactly (the low-velocity family's Struve difference for the threshold's
// particular solution), the storage balance at the well face; the changing
// storage's law multiplies that, and the whole is inverted once on tD. GD = 0
// has no front: the homogeneous well with the same storage.
//
// The coal-bed methane wells: a vertical well with storage and skin in a coal
// seam whose fracture system is fed by gas desorbing from the coal matrix,
// pseudo-steady (TModel2522, 2533, 2544: f = omega + (1 - omega) beta/(s tau + 1))
// or transient (spherical diffusion: TModel2555, 2566, 2577), in an infinite
// seam, inside a closed circle or a constant-pressure circle (its radius "15.1"
// or "11.1" in well radii, the physical one for both desorption kinds), each
// with constant storage or the amplitude multiplier's F or H law ("21.1",
// "21.2" copied as they are). The medium is the families' desorption medium on
// the well radius, the skin on the effective radius (so it acts with or
// without storage), the circles exact.
//
// The conversions use the coal storage group of the document's base gas data
// (values, never their limits):
//   G = k Tc Z h psc/(|q| 0.001842 Tsc Bg pc) + phi mu cg,
// with the document's standard conditions psc (MPa) and Tsc (K), "6.2" pc, "6.3" Tc (held in
// degrees C, taken in K), "6.4" Bg, "6.6" cg and "6.7" Z, in place of phi mu Ct: TimeFactor 3.6
// k/(rw^2 G), CD = C mu/(2 pi G h rw^2) both ways (so a round trip keeps C, and G = phi mu Ct gives
// the usual factors), the same for every member. Gas data that give no positive G (pc or Bg not
// above 0) give no factor, so no curve in hours, and a status telling the user to enter them (once
// to the notifier as well), and leave the dimensionless storage as it was. The
// desorption time constant tau is the reciprocal of fit "19.3"; "39.3" is carried and read by
// nothing.

#include "tavix/families/common/MemberModel.h"

#include <optional>
#include <span>

namespace tavix {

namespace model25 {

std::span<const families::TMemberSpec> MemberTable();

// The moving-boundary well's Laplace-space pressure (tD base) with storage cd,
// skin and threshold gradient lambda (per well radius); frontRadius, when given,
// receives the front's radius in well radii (infinity for lambda = 0). A front
// held at the well face or a search that reaches its bound gives no value with
// the status NoConvergence.
families::TKernelResult MovingBoundaryWell(double s, double cd, double skin, double lambda,
                                           double* frontRadius = nullptr);

// The coal storage group of the snapshot's base gas data, k the permeability;
// NaN when the data give no positive finite group.
double CoalStorageGroup(const TModelContext& context, double k, const TWellDataRecord& well);
// The gas data the group cannot do without (a critical pressure "6.2" and a gas
// formation volume factor "6.4" above 0), when the snapshot lacks them: what
// the user is told to enter.
std::optional<TContextMissing> MissingCoalGasData(const TModelContext& context);

} // namespace model25

class TModel25 : public families::TComputingMember {
public:
    TModel25() : TModel25("TModel25") {}

protected:
    explicit TModel25(std::string_view className)
        : TComputingMember(model25::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel25F, TModel25)
TAVIX_MEMBER_CLASS(TModel25H, TModel25)

class TModel2522 : public families::TComputingMember {
public:
    TModel2522() : TModel2522("TModel2522") {}
    // The row's identity, then the report of missing gas data.
    void DefineIdentity() override;
    double TimeFactor(const TWellDataRecord& well) override;
    // A time that is no number (a time factor without gas data): no value, with
    // the status naming the missing gas data.
    double DimensionlessPressure(double tD) override;
    // The row's conversions, then CD on the coal storage group and tau = 1/"19.3".
    void ToDimensionless(const TWellDataRecord& well) override;
    // The row's conversions back, then C on the same group.
    void FromDimensionless(const TWellDataRecord& well) override;

protected:
    explicit TModel2522(std::string_view className)
        : TComputingMember(model25::MemberTable(), className) {}

private:
    // The group, or NaN with the status saying which gas data are missing.
    double Group(const TWellDataRecord& well);
};

TAVIX_MEMBER_CLASS(TModel2533, TModel2522)
TAVIX_MEMBER_CLASS(TModel2544, TModel2522)
TAVIX_MEMBER_CLASS(TModel2522F, TModel2522)
TAVIX_MEMBER_CLASS(TModel2533F, TModel2522)
TAVIX_MEMBER_CLASS(TModel2544F, TModel2522)
TAVIX_MEMBER_CLASS(TModel2522H, TModel2522)
TAVIX_MEMBER_CLASS(TModel2533H, TModel2522)
TAVIX_MEMBER_CLASS(TModel2544H, TModel2522)
TAVIX_MEMBER_CLASS(TModel2555, TModel2522)
TAVIX_MEMBER_CLASS(TModel2566, TModel2522)
TAVIX_MEMBER_CLASS(TModel2577, TModel2522)
TAVIX_MEMBER_CLASS(TModel2555F, TModel2522)
TAVIX_MEMBER_CLASS(TModel2566F, TModel2522)
TAVIX_MEMBER_CLASS(TModel2577F, TModel2522)
TAVIX_MEMBER_CLASS(TModel2555H, TModel2522)
TAVIX_MEMBER_CLASS(TModel2566H, TModel2522)
TAVIX_MEMBER_CLASS(TModel2577H, TModel2522)

} // namespace tavix
