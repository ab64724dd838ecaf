#pragma once
// Early-time models of a vertical well with storage and skin in an infinite
// formation, inverted with sixteen Stehfest terms:
//   - TModel33: homogeneous, Darcy flow. Its curve is its own sixteen-term sum
//     in tD/CD over two closed forms of the well 1/(s (s + z K1(z)/K0(z))),
//     z = sqrt(s/(CD e^2S)): an early rational fit of z K1/K0 while tD/CD is at
//     most tc = 10000 ln2/(4 CD e^2S), a small-z expansion beyond (where every
//     z of the sum stays below 0.08). Its Laplace solution (the framework's
//     own inversion) is the homogeneous family's exact well. It has the
//     homogeneous root's characteristic points and analysis.
//   - TModel3301: low-velocity flow with a threshold pressure gradient
//     (model15's well term, lambdaD per well radius on the pressure factor),
//     its storage start value from the storage line.
//
// Dimensionless lists: "9.1" CD, "17.2" S, ("30.1" lambdaD).
//
// Bad input: CD not above 0 (TModel33) or below 0 (TModel3301), lambdaD below 0
// give no value and the status "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model33 {

// TModel33, TModel3301.
std::span<const families::TMemberSpec> MemberTable();

// z K1(z)/K0(z) by the early rational fit N(z)/D(z) (degrees 8 and 7): relative
// error below 5e-6 for z >= 0.02, the z the early sum reaches; it tends to
// z + 1/2 for large z.
double EarlyBesselRatio(double z);

// z K1(z)/K0(z) by its small-argument expansion in L = ln z, c0 = ln2 - gamma:
// 1/(c0 - L) + z^2 [...]; relative error below 2e-5 for 0 < z <= 0.08.
double LateBesselRatio(double z);

// The early-time sum at t = tD/CD > 0 for CD e^2S > 0: sixteen Stehfest terms
// of 1/(s (s + ratio(z))), the ratio early or late by t against tc.
double EarlyTimePressure(double t, double cde2s);

} // namespace model33

class TModel33 : public families::TComputingMember {
public:
    TModel33() : TComputingMember(model33::MemberTable(), "TModel33") {}
    // tD on the model's own TimeFactor, as every member; the sum runs in tD/CD.
    double DimensionlessPressure(double tD) override;
};

class TModel3301 : public families::TComputingMember {
public:
    TModel3301() : TComputingMember(model33::MemberTable(), "TModel3301") {}
};

} // namespace tavix
