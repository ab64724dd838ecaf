#pragma once
// The first family of the Python side's descriptors:
//
// - the radial composites of three zones in a closed or constant-pressure
//   circle and of four zones, infinite or in a circle, and the square whose
//   lower side is at constant pressure and the others closed, with constant,
//   F-type or H-type storage: each row its identifier decoded onto the shared
//   kernels (tavix/families/common/DescriptorRows.h);
// - seven rows that nothing defines (two-zone composites of dual and triple
//   porosity, a two-zone rectangle): no parameters, no curve ("no parameters
//   defined for this model"), left out of the selection by their notes;
// - triple porosity with pseudo-steady interporosity flow, which computes its
//   curves here: single permeability (one fracture system fed by two matrix
//   systems, the shared medium in the shared well term: no unit storage of its
//   own, CD = 0 gives no storage line), and double permeability (two flowing
//   media exchanging fluid with each other and with a third that feeds both,
//   the third eliminated into the two-layer exchange of the shared two-mode
//   well; factors on k1 + k2, "20.3" the first one's share); the F and H members
//   with the early/late law. The media's storativities are made shares of their
//   total, and the shares are written back.
//
// - the vertical fractures in circles and in two zones (TModelMPY2 finite
//   conductivity in a constant-pressure circle, TModelMPY4 and 5 infinite
//   conductivity in a closed or constant-pressure circle, TModelMPY6 infinite
//   conductivity in two infinite zones, each with its F and H members): their
//   identifiers decoded with the fracture blocks (FractureDescriptorRows.h),
//   lengths and tD on the half-length;
// - the finite-conductivity fracture in a closed circle without an identifier
//   (TModelMPY1, 1F, 1H), which computes its curve here: the shared segmented
//   fracture, converged, with the circle's reflected field (as TModelMPY2's in
//   its constant-pressure circle), storage, time and conductivity on the
//   half-length (ClosedCircleFractureRow).

#include "tavix/families/common/DescriptorRows.h"
#include "tavix/families/common/FractureDescriptorRows.h"

#include <span>

namespace tavix {

namespace ModelMPY {
// Every row of the family.
std::span<const families::TMemberSpec> MemberTable();

// The triple-porosity kernels, in the rows' inputs (exposed for the family's
// tests). Single permeability, In: CD, S, lambda1, lambda2, omega1, omega2,
// omegaF; double permeability, In: CD, S, lambda1 (medium 1 to the fractures),
// lambda2 (fractures to medium 2), lambda3 (medium 1 to medium 2), omega1,
// omega2, omegaF, kappa (the fractures' share of k1 + k2).
families::TKernelResult SinglePermeabilityTriple(double s, std::span<const double> in);
families::TKernelResult DoublePermeabilityTriple(double s, std::span<const double> in);
} // namespace ModelMPY

using TModelMPYDescriptor = families::TDescriptorOf<&ModelMPY::MemberTable>;
using TModelMPYComputing = families::TComputingOf<&ModelMPY::MemberTable>;

// Fractures in circles and two zones.
TAVIX_MEMBER_CLASS(TModelMPY2, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY2F, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY2H, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY4, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY4F, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY4H, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY5, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY5F, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY5H, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY6, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY6F, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY6H, TModelMPYDescriptor)
// Three and four zones.
TAVIX_MEMBER_CLASS(TModelMPY7, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY8, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY9, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY10, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY11, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY12, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY13, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY14, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY15, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY16, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY17, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY18, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY19, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY20, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY21, TModelMPYDescriptor)
// The square with one constant-pressure side.
TAVIX_MEMBER_CLASS(TModelMPY27, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY27F, TModelMPYDescriptor)
TAVIX_MEMBER_CLASS(TModelMPY27H, TModelMPYDescriptor)
// The dual-porosity two-zone composite (the fractured-vuggy family's rows).
TAVIX_MEMBER_CLASS(TModelMPY23, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY23F, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY23H, TModelMPYComputing)
// Nothing defines them.
TAVIX_MEMBER_CLASS(TModelMPY22, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY25, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY25F, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY25H, TModelMPYComputing)
// Triple porosity.
TAVIX_MEMBER_CLASS(TModelMPY24, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY24F, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY24H, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY26, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY26F, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY26H, TModelMPYComputing)

// The finite-conductivity fracture in a closed circle.
TAVIX_MEMBER_CLASS(TModelMPY1, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY1F, TModelMPYComputing)
TAVIX_MEMBER_CLASS(TModelMPY1H, TModelMPYComputing)

} // namespace tavix
