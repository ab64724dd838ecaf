#pragma once
// Composites and special physics: a vertical well with wellbore storage and
// skin at the centre of three concentric zones (TModel21; TModel21F and
// TModel21H with F- and H-type changing storage on the early/late law).
//
// The members are rows (Members.cpp) on the families' generic composition over
// the family's kernels (Kernels.h). Time: every kernel takes the Laplace
// variable of tD on the well radius, and DimensionlessPressure takes tD.
//
// Dimensionless list of the three-zone members: "9.1" CD, "17.2" S, [the
// early/late law's "60.8" CaD and "60.9" alphaD], "18.5" M1, "25.6" eta1 (the
// well's zone, 1 and 1), "58.10" R1, "46.2" M2, "25.6#2" eta2, "10.1" R2, "49.3"
// M3, "49.4" eta3, and "10.1#2", which nothing reads. R1 and R2 are in effective
// well radii (radius e^S / rw); the mobilities and diffusivities are relative
// to the fit list's permeability, so the outer zone's semilog derivative is
// 0.5/M3. A radius not beyond the one inside it or a ratio that is not positive
// gives no value and the status "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model21 {

// Every row of the family, the root first.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model21

class TModel21Family : public families::TComputingMember {
protected:
    explicit TModel21Family(std::string_view className)
        : TComputingMember(model21::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel21, TModel21Family)
TAVIX_MEMBER_CLASS(TModel21F, TModel21Family)
TAVIX_MEMBER_CLASS(TModel21H, TModel21Family)
// Thermal recovery with water-heat coupling: the heat-loss power-law composite
// whose inversion adds, at each Stehfest point w, w^2 CD P T Q X to the kernel's
// P (T the core's ThermalCouplingLaplaceTerm of the document's thermal data
// and the fit values "45.1" and "45.2", Q the fluid density "45.7" of the
// thermal data, X the coupling factor "18.12" the fit value "45.7@X" gives).
// X = 0 is the plain inversion; a coupling without a value gives none.
class TModel2101 : public TModel21Family {
public:
    TModel2101() : TModel21Family("TModel2101") {}
    double InversionTerm(double s) override;
};

TAVIX_MEMBER_CLASS(TModel2102, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2103, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2104, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2104F, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2104H, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2105, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2106, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2107, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2108, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2109, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2110, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2111, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2112, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2113, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2116, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2116F, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2116H, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2117, TModel21Family)
TAVIX_MEMBER_CLASS(TModel2118, TModel21Family)

} // namespace tavix
