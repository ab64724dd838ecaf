#pragma once
// Two members of rows the tests write, each reading the document snapshot
// through its kernel call: commingled layers (the layer table) and a line-source
// well beside offset wells (the well table and the current well record).

#include "MemberTestSupport.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace tavix::test {

// The standard library's Bessel functions: accurate to rounding, as the 16-term
// inversion needs (it magnifies errors of the function a thousandfold and more).
inline double K0(double x) {
    return std::cyl_bessel_k(0.0, x);
}
inline double K1(double x) {
    return std::cyl_bessel_k(1.0, x);
}

// Layers of equal permeability producing together into one well without
// storage or skin, communicating only through the wellbore: layer i takes the
// share kappa_i = h_i / sum h of the flow capacity and w_i = phi_i h_i Ct_i /
// sum phi h Ct of the storativity; the common wellbore pressure is
// 1 / (s sum_i kappa_i / F_i) with F_i = K0(z_i) / (z_i K1(z_i)), z_i = sqrt(s w_i / kappa_i).
inline families::TKernelResult LayersKernel(double s, const families::TKernelCall& call) {
    double h = 0.0, storativity = 0.0;
    for (const TContextLayer& layer : call.Context->Layers) {
        h += layer.Thickness;
        storativity += layer.Porosity * layer.Thickness * layer.Compressibility;
    }
    double sum = 0.0;
    for (const TContextLayer& layer : call.Context->Layers) {
        const double kappa = layer.Thickness / h;
        const double w = layer.Porosity * layer.Thickness * layer.Compressibility / storativity;
        const double z = std::sqrt(s * w / kappa);
        sum += kappa * z * K1(z) / K0(z);
    }
    return {1.0 / (s * sum)};
}

// A line source at the well and every offset well at r_k well radii with the
// weight q_k / q (an injector negative): (K0(sqrt s) + sum w_k K0(r_k sqrt s)) / s.
inline families::TKernelResult WellsKernel(double s, const families::TKernelCall& call) {
    const TContextValues& c = *call.Context;
    const double root = std::sqrt(s);
    double p = K0(root);
    for (const TContextWell& well : c.Wells) {
        const double r = std::hypot(well.X, well.Y) / c.Well->rw();
        p += well.Rate / c.Well->q() * K0(r * root);
    }
    return {p / s};
}

// The line source alone.
inline families::TKernelResult LineSourceKernel(double s, const families::TKernelCall&) {
    return {K0(std::sqrt(s)) / s};
}

inline constexpr std::array<families::TListEntry, 1> ContextMemberList = {{{.Code = "17.2"}}};

inline constexpr families::TMemberSpec LayersRow{.ClassName = "TTestMember",
                                                 .Dimensionless = {{ContextMemberList}},
                                                 .Context = {.Entries = ceLayers, .MaxLayers = 10},
                                                 .Kernel = {.Laplace = &LayersKernel},
                                                 .StehfestTerms = 16};

inline constexpr families::TMemberSpec WellsRow{
    .ClassName = "TTestMember",
    .Dimensionless = {{ContextMemberList}},
    .Context = {.Entries = ceWells | ceWellRecord, .MaxWells = 4},
    .Kernel = {.Laplace = &WellsKernel},
    .StehfestTerms = 16};

// A row that reads nothing of the snapshot.
inline constexpr families::TMemberSpec PlainRow{.ClassName = "TTestMember",
                                                .Dimensionless = {{ContextMemberList}},
                                                .Kernel = {.Laplace = &LineSourceKernel},
                                                .StehfestTerms = 16};

inline constexpr TModelTableEntry ContextEntry = TestEntry("AAAAFAKAAC", "", "17.2");

} // namespace tavix::test
