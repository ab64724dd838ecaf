#pragma once
// The vertical well cut by one vertical fracture of finite conductivity in a
// rectangle whose rock around the fracture is split into strip-shaped regions
// of linear flow (linear composite): two regions (the fracture and the strip
// beside it), tri-linear flow (an inner and an outer strip stacked away from
// the fracture), three regions (the strip along the fracture fed across the
// tip lines by the regions beyond the tips) and five regions (an inner and an
// outer strip, each with its tip region); each pair of ends beyond the tips
// and each pair of sides parallel to the fracture no-flow, at constant
// pressure or infinite, as the code's sides letter says; the two-, three- and
// five-region members with F-type and H-type changing storage as well.
//
// The members are data: a class's identity (code, display name, fit codes) is
// its row of the model table, the rest its row of the member table
// (Members.cpp), on the families' generic composition.
//
// Frame. tD = 3.6 k t/(phi mu Ct xf^2) and CD = C/(2 pi phi Ct h xf^2), on the
// half-length xf ("37.24", carried in both lists with its length); lengths in
// the dimensionless list are in xf; FCD = kf wf/(k xf). Dimensionless list:
// "17.1" CD, the skin, for the twins "60.8" CaD and "60.9" alphaD (the
// changing-storage time on the model's own TimeFactor, permeability included,
// like tD), "37.24" xf, the member's own entries, "37.23" FCD. Every kernel is
// a strip's root f and reflection R (below) ending in the shared fracture
// shell (FractureLinearFlowShell, Fractures.h): linear flow along the
// fracture with a skin on its faces, tanh psi taken as 1 from psi = 10, and
// the storage. The twins multiply it by the early/late storage law (the
// shared one, on tD; eight Stehfest terms do not follow its change, so they
// invert with twelve).
//
// Codes kept as documents store them, named by the row's keys: the
// three-region members name eta and M "37.21", "37.22" in the fit list and
// "37.27", "37.29" in the dimensionless list, TModelC2 and TModelC4F the other
// way round; the skin is "16.7" in the fit list (the tri-linear members and
// TModelC20F: "17.2") and "17.2" in the dimensionless list (TModelC7F and
// TModelC20F: "16.7"); "16.7" is always the fracture-face skin.
//
// Bad input gives no value and "parameters out of range: ...": a conductivity,
// width or half-length not above 0, a ratio not above 0 (a mobility ratio
// below 0), ends closer than the tips (L < 2, or L = 2 at constant pressure),
// an inner strip or interface beyond the sides.

#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace Model130 {

std::span<const families::TMemberSpec> MemberTable();

// A pair of boundaries of the rectangle.
enum class TSide : unsigned char { NoFlow, ConstantPressure, Infinite };

// The fracture, its faces and the wellbore.
struct TFractureFace {
    double Storage = 0;      // CD >= 0, on xf
    double Skin = 0;         // S, the fracture-face skin
    double Conductivity = 1; // FCD > 0
};

// Two regions: the strip beside the fracture reaching the sides at WD/2.
families::TKernelResult TwoRegionWell(double s, TSide sides, double width,
                                      const TFractureFace& face);

// Tri-linear flow: an inner strip of thickness dD beside the fracture, an outer
// strip (diffusivity ratio eta, mobility ratio M to the inner) to the sides at
// WD/2.
struct TTrilinear {
    double Width = 10;      // WD (finite sides)
    double Interface = 1;   // dD, 0 <= dD <= WD/2
    double Diffusivity = 1; // eta > 0
    double Mobility = 1;    // M >= 0
};
families::TKernelResult TrilinearWell(double s, TSide sides, const TTrilinear& regions,
                                      const TFractureFace& face);

// Three regions: the strip along the fracture to the sides at WD/2, fed
// across the tip lines by the region beyond them (eta, M) to the ends at LD/2.
struct TThreeRegions {
    double Width = 10;      // WD (finite sides)
    double Length = 10;     // LD (finite ends), >= 2, > 2 at constant pressure
    double Diffusivity = 1; // eta > 0
    double Mobility = 1;    // M >= 0
};
families::TKernelResult ThreeRegionWell(double s, TSide ends, TSide sides,
                                        const TThreeRegions& regions, const TFractureFace& face);

// Five regions: the inner strip |x| <= w and the outer strip to WD/2, each fed
// by its tip region beyond the tips to LD/2. Ratios to the inner strip but M4
// (the outer tip region to the outer strip).
struct TFiveRegions {
    double Width = 10;      // WD (finite sides), >= 2 w
    double InnerWidth = 1;  // w >= 0
    double Length = 10;     // LD (finite ends)
    double InnerTip = 1;    // eta2 > 0, the inner tip region
    double OuterStrip = 1;  // eta3 > 0
    double OuterTip = 1;    // eta4 > 0
    double InnerTipM = 1;   // M2 >= 0
    double OuterStripM = 1; // M3 >= 0
    double OuterTipM = 1;   // M4 >= 0
};
families::TKernelResult FiveRegionWell(double s, TSide ends, TSide sides,
                                       const TFiveRegions& regions, const TFractureFace& face);

} // namespace Model130

class TModelC1 : public families::TComputingMember {
public:
    TModelC1() : TModelC1("TModelC1") {}

protected:
    explicit TModelC1(std::string_view className)
        : TComputingMember(Model130::MemberTable(), className) {}
};

#define TAVIX_C_MEMBER(Name)                                                                       \
    TAVIX_MEMBER_CLASS(Name, TModelC1)                                                             \
    TAVIX_MEMBER_CLASS(Name##F, TModelC1)                                                          \
    TAVIX_MEMBER_CLASS(Name##H, TModelC1)

TAVIX_MEMBER_CLASS(TModelC1F, TModelC1)
TAVIX_MEMBER_CLASS(TModelC1H, TModelC1)
TAVIX_C_MEMBER(TModelC2)
TAVIX_C_MEMBER(TModelC3)
TAVIX_C_MEMBER(TModelC4)
TAVIX_MEMBER_CLASS(TModelC5, TModelC1)
TAVIX_C_MEMBER(TModelC6)
TAVIX_C_MEMBER(TModelC7)
TAVIX_C_MEMBER(TModelC8)
TAVIX_C_MEMBER(TModelC9)
TAVIX_C_MEMBER(TModelC10)
TAVIX_C_MEMBER(TModelC11)
TAVIX_C_MEMBER(TModelC12)
TAVIX_MEMBER_CLASS(TModelC13, TModelC1)
TAVIX_C_MEMBER(TModelC14)
TAVIX_C_MEMBER(TModelC15)
TAVIX_C_MEMBER(TModelC16)
TAVIX_C_MEMBER(TModelC17)
TAVIX_C_MEMBER(TModelC18)
TAVIX_C_MEMBER(TModelC19)
TAVIX_C_MEMBER(TModelC20)
TAVIX_MEMBER_CLASS(TModelC21, TModelC1)
TAVIX_C_MEMBER(TModelC22)
TAVIX_C_MEMBER(TModelC23)
TAVIX_C_MEMBER(TModelC24)

#undef TAVIX_C_MEMBER

} // namespace tavix
