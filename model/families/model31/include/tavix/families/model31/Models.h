#pragma once
// Triple porosity: a vertical well with wellbore storage and skin in an
// infinite formation whose fracture system is fed by two matrix systems, each
// with pseudo-steady interporosity flow (TModel31), and its twins with the F- or
// H-type amplitude law of changing storage (TModel31F, TModel31H). Their codes
// have twelve and thirteen characters; the ten-character codes of the same
// letters belong to the Python side's triple-porosity descriptors.
//
// Kernel: the shared triple-porosity medium (Media.h),
//   f(s) = omegaF + omega1 lambda1/(omega1 s + lambda1) + omega2 lambda2/(omega2 s + lambda2),
// in the shared well term 1/(s (x K1(x)/K0(x) + CD s)), x = sqrt(s f(s)) e^-S, on
// tD (the well radius); the amplitude law 1 + CD CphiD s g(tau s),
// tau = |CphiD| CD alphaD, multiplies it on the same base. With omega2 = 0 the
// medium is Warren and Root's with omega = omegaF and lambda = lambda1.
//
// Lists: fit k (by fluid kind), S, C, "38.1" omega1, "38.2" omega2, "38.3"
// omegaF, "38.4" lambda1, "38.5" lambda2 (the F and H twins then "21.1" CphiD,
// "21.2" alphaD, dimensionless); dimensionless "9.1" CD, "17.2" S, the five
// triple-porosity values unchanged, "9.14", "9.16". Segments: storage, first
// and second fracture-system radial flow, total-system radial flow (the
// three-segment analysis, Estimates.h).
//
// Bad input: a storativity below 0, omegaF not in (0, 1], storativities whose
// sum is not in (0, 1], a negative lambda or CD gives no value and the status
// "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model31 {

// TModel31, TModel31F, TModel31H.
std::span<const families::TMemberSpec> MemberTable();

} // namespace model31

class TModel31 : public families::TComputingMember {
public:
    TModel31() : TModel31("TModel31") {}

protected:
    explicit TModel31(std::string_view className)
        : TComputingMember(model31::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel31F, TModel31)
TAVIX_MEMBER_CLASS(TModel31H, TModel31)

} // namespace tavix
