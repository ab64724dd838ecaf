#pragma once
// The fracture-cave family: wells that produce through caves (dissolution
// cavities) and the fractures that join them, in an infinite layer or a closed
// circle, with constant storage here and with the F and H amplitude laws of
// changing storage in ModelFDF and ModelFDH.
//
// The members are data: a class's identity (code, display name, fit codes) is
// its row of the model table, everything else its row of the member table
// (Members.cpp), on the families' generic composition. The frame every member
// shares:
// - Fit list: the permeability first ("54.4"; "54.0" for fluid kind 4 and
//   "54.2" for kind 5 when the first analysis method is chosen), skin "17.2",
//   storage "17.1", the geometry's codes, the M coefficient "46.5" of the M
//   members, "21.1" CphiD and "21.2" alphaD of the F and H members (both
//   dimensionless, copied unconverted), and the framework's "17.20". The
//   partially penetrating cave holds the pair kh, kv first ("54.4", "54.5").
// - Dimensionless list: "17.1" CD, "17.2" S, the geometry in well radii, "46.5"
//   M, "9.14" CphiD and "9.16" alphaD.
// - Kernel: the sandface function m(s) = S + (the reservoir's term) under the
//   constant storage m/(s + CD s^2 m), in tD; the M members add M/s^2 to that
//   (M tD in time), and the F and H members multiply the whole by the shared
//   amplitude law (1 + CD s^2 phi(s), its H form on the accurate erfcx).
// - DimensionlessPressure takes tD.
// The well-cave system with wave-flow coupling (FD11 closed circle, FD12
// constant-pressure circle, FD13 infinite, each with constant, F and H storage,
// all in this family) has lists of its own: the fit list "17.3" k, "5.12" C,
// "5.4" the cave's storage, ["21.5", "21.4" the early/late storage's second
// storage and time,] "5.5" the cave's height, "5.13" its radius, ["5.10" the
// circle's radius,] "5.6", "5.7" the wave's pressure and exponent, "5.9" S,
// "5.8" the coupling, "5.11" the wave's decay; the dimensionless list "5.3" CD
// first, "5.8" twice (the coupling, then the decay: "5.8#2"). Its F and H
// members take the early/late law on "60.8" and "60.9".
//
// Bad input (a cave not larger than the well, a fracture of no length, a cave
// of no height, a layer series that does not converge) gives no value (NaN) and
// a status "parameters out of range: ..." or the series' non-convergence.

#include "tavix/families/common/MemberModel.h"
#include "tavix/families/common/StorageLaws.h"

#include <span>
#include <string_view>

namespace tavix {

namespace ModelFD {

// The constant-storage rows, and the wave-flow coupling's rows with every storage.
std::span<const families::TMemberSpec> MemberTable();
// The same rows with the F or H amplitude law (ModelFDF, ModelFDH).
std::span<const families::TMemberSpec> ChangingStorageTable(families::TStorageKind kind);

// The partially penetrating cave's lengths: k = (kh^2 kv)^(1/3), z1D, z2D and
// hD = h/rw sqrt(k/kv) (the thickness from the well record), rcD = rc/rw
// sqrt(k/kh); and back (hD has no fit value). A permeability, thickness or
// radius that is not positive writes NaN, which the member then reports.
void ConvertCaveLengths(TModel& model, const TWellDataRecord& well);
void RestoreCaveLengths(TModel& model, const TWellDataRecord& well);

} // namespace ModelFD

// The base of every member of the table Table() returns: the composition, with
// the partially penetrating cave's anisotropic lengths converted by hand where
// the row lists them, and the M members' M tD added exactly.
template <std::span<const families::TMemberSpec> (*Table)()>
class TCaveMember : public families::TComputingMember {
public:
    void ToDimensionless(const TWellDataRecord& well) override {
        TComputingMember::ToDimensionless(well);
        ModelFD::ConvertCaveLengths(*this, well);
    }
    void FromDimensionless(const TWellDataRecord& well) override {
        TComputingMember::FromDimensionless(well);
        ModelFD::RestoreCaveLengths(*this, well);
    }
    // The M members' M tD exactly: M/s^2 is taken out of the inverted value and
    // its transform added as it is (eight Stehfest terms give 1.00015 M tD).
    double DimensionlessPressure(double tD) override {
        const double p = TComputingMember::DimensionlessPressure(tD);
        return tD > 0.0 ? p + LinearCoefficient() * tD : p;
    }
    double InversionTerm(double s) override {
        return TComputingMember::InversionTerm(s) - LinearCoefficient() / (s * s);
    }

protected:
    explicit TCaveMember(std::string_view className) : TComputingMember(Table(), className) {}

private:
    double LinearCoefficient() const {
        const std::string_view code = Spec().LinearTerm;
        const int at = code.empty() ? -1 : IndexOfAddress(DimensionlessParams, code);
        return at >= 0 ? DimensionlessParams[at].Value : 0.0;
    }
};

using TModelFDBase = TCaveMember<&ModelFD::MemberTable>;

TAVIX_MEMBER_CLASS(TModelFD1, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD2, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD3, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD4, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD5, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD6, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD7, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD8, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD9, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD10, TModelFDBase)
// The well-cave system with wave-flow coupling, its F and H members here too.
TAVIX_MEMBER_CLASS(TModelFD11, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD11F, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD11H, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD12, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD12F, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD12H, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD13, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD13F, TModelFDBase)
TAVIX_MEMBER_CLASS(TModelFD13H, TModelFDBase)

} // namespace tavix
