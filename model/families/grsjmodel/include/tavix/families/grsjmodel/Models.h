#pragma once
// The interference-test models.
//
// TModelgrsjsk: an observation point rD well radii from the active well in an
// infinite dual-porosity reservoir with pseudo-steady interporosity flow, without
// storage or skin: the finite active well's field there, K0(rD u)/(s u K1(u)),
// u = sqrt(s f(s)) (Warren and Root's f), in tD of the well radius. The model's
// own time is the line-source plate's, x = tD/rD^2, the dimensionless time of
// the observation distance: its TimeFactor is the root's on rD rw, and
// DimensionlessPressure(x) inverts the kernel at tD = rD^2 x, so with omega = 1
// the curve is the line source's (1/2) E1(1/(4x)) = (1/2) E1(rD^2/(4 tD)) once the
// active well's radius no longer shows (x of 1 at rD 100). Its type curves
// start at x = 0.2 (pD 0.08), where eight Stehfest terms hold the curve within
// 0.3 %; before x = 0.01 the pressure is below the inversion's noise (1e-10). Its analysis reads
// the fracture-system, transition and total-system semilog lines (segments 11, 12, 13): omega from
// the lines' separation, lambda from the transition's pressure and the total
// line's P0 (its start pressure moved by its skin drop, the skin read on the
// well radius), start values from them.
//
// TModelgrsjsk1: the vertical interference model, its reservoir fixed inside the
// kernel (two layers with crossflow, the well open to the first with storage
// 100, the second connected to it through "9.16"); it reads only "9.16" and the
// response selector of the model's snapshot (0 the well's pressure, 1 the
// second layer's at the well, which the interference window sets with
// SetResponseSelector). Each mode's pressure at the well is its line source's,
// K0(m), so the transform has no pole at s > 0. Its time factor is 1.

#include "tavix/families/common/DescriptorRows.h"

#include <span>

namespace tavix {

namespace grsjmodel {
// Every row of the family.
std::span<const families::TMemberSpec> MemberTable();

// The vertical interference kernel at s for z ("9.16") and the response
// (0 or 1), as the rows use it.
families::TKernelResult VerticalInterference(double s, double z, int response);
} // namespace grsjmodel

using TGrsjMember = families::TComputingOf<&grsjmodel::MemberTable>;

class TModelgrsjsk : public TGrsjMember {
public:
    TModelgrsjsk() : TGrsjMember("TModelgrsjsk") {}
    // The root's 3.6 k/(phi mu Ct rw^2) over rD^2 (the fit list's "9.3"): time on
    // the observation distance.
    double TimeFactor(const TWellDataRecord& well) override;
};

class TModelgrsjsk1 : public TGrsjMember {
public:
    TModelgrsjsk1() : TGrsjMember("TModelgrsjsk1") {}
    // The kernel's time is the model's own dimensionless time: 1 whatever the well.
    double TimeFactor(const TWellDataRecord&) override { return 1.0; }
};

} // namespace tavix
