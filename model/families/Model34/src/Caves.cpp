// The cave members' kernels.

#include "Caves.h"

#include "tavix/families/common/DenseSolve.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/StorageLaws.h"

#include <array>
#include <cmath>

namespace tavix::Model34 {

using namespace families;

namespace {

TOuterBoundary OuterOf(const TMemberSpec& spec) {
    if (spec.Boundary.Geometry != TGeometry::Circle) {
        return TOuterBoundary::Infinite;
    }
    return spec.Boundary.Sides[0] == 'N' ? TOuterBoundary::Closed
                                         : TOuterBoundary::ConstantPressure;
}

// The well whose face is the wall of a cylinder of radius a (in the kernel's
// length unit), in a medium, infinite or inside the circle of radius reD: the
// wall's pressure 1/(s q a (K1 - c I1)/(K0 + c I0)) at q = sqrt(s f(s)), the
// skin (any drop at the wall) added as skin/s, and the storage acting once on
// the whole, p/(1 + CD s^2 p); a drop below 0 the wall of radius a e^-skin.
template <class Medium>
TKernelResult CylinderWell(double s, const Medium& medium, double a, TOuterBoundary outer,
                           double reD, double cd, double skin) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (!IsPositive(a)) {
        return OutOfRange("the cave radius not positive");
    }
    if (outer != TOuterBoundary::Infinite && !(reD > a)) {
        return OutOfRange("the outer circle not beyond the cave");
    }
    if (!std::isfinite(skin)) {
        return OutOfRange("skin or cave term not a finite number");
    }
    // A drop below 0 at the wall is no drop: the wall of the effective radius
    // a e^-skin without it, in the same units (its time and storage unchanged).
    if (skin < 0.0) {
        a *= std::exp(-skin);
        skin = 0.0;
        if (outer != TOuterBoundary::Infinite && !(reD > a)) {
            return OutOfRange("the outer circle not beyond the effective radius of the cave's "
                              "wall, e^-S times its radius");
        }
    }
    const TKernelResult f = medium(s);
    if (!f) {
        return f;
    }
    if (!IsPositive(f.Value)) {
        return OutOfRange("the medium's f(s) not a positive number");
    }
    const double q = std::sqrt(s * f.Value);
    const double u = q * a;
    const double c =
        outer == TOuterBoundary::Infinite ? 0.0 : OuterCircleCoefficient(outer, q * reD, u);
    const double admittance = RadialAdmittance(u, c);
    if (!(admittance > 0.0)) {
        return OutOfRange("the cave wall's admittance not positive");
    }
    return StorageSkinClosure(s, 1.0 / (s * admittance), cd, skin);
}

} // namespace

TKernelResult CaveInHomogeneous(double s, const TKernelCall& call) {
    const double cd = call.In[0];
    const double rc = call.In[2];
    const TOuterBoundary outer = OuterOf(call.Spec);
    const double reD = outer == TOuterBoundary::Infinite ? INFINITY : call.In[4];
    if (!IsPositive(rc)) {
        return OutOfRange("the cave radius not positive");
    }
    const double caveTerm = (1.0 - 1.0 / (rc * rc)) * call.In[3];
    return CylinderWell(s, THomogeneousMedium{}, rc, outer, reD, cd, call.In[1] + caveTerm);
}

TKernelResult CaveInFractureVug(double s, const TKernelCall& call) {
    const double rc = call.In[4];
    if (!IsPositive(rc)) {
        return OutOfRange("the cave radius not positive");
    }
    const TOuterBoundary outer = OuterOf(call.Spec);
    const double reD = outer == TOuterBoundary::Infinite ? INFINITY : call.In[5] / rc;
    const TPseudoSteadyDualPorosity medium{.Omega = call.In[3], .Lambda = call.In[1] * rc * rc};
    return CylinderWell(s, medium, 1.0, outer, reD, call.In[2], call.In[0]);
}

TKernelResult CaveWellDualPorosity(double s, const TKernelCall& call) {
    const TPseudoSteadyDualPorosity medium{.Omega = call.In[3], .Lambda = call.In[2]};
    return WellTerm(s, medium, call.In[0], call.In[1]);
}

TKernelResult DualPorosityBounded(double s, const TKernelCall& call) {
    const TPseudoSteadyDualPorosity medium{.Omega = call.In[3], .Lambda = call.In[2]};
    if (call.Images == nullptr) {
        return WellTerm(s, medium, call.In[0], call.In[1]);
    }
    return BoundedWellTerm(s, medium, call.In[0], call.In[1], *call.Images);
}

TKernelResult TankNetwork(double s, const TKernelCall& call) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    struct TEdge {
        int From, To;
        double Conductance;
    };
    std::array<double, 4> storage{};
    std::array<TEdge, 6> edges{};
    int nodes = 0;
    int count = 0;
    int well = 0;
    const auto& in = call.In;
    switch (static_cast<TTankNetwork>(call.Spec.Kernel.Variant)) {
    case TTankNetwork::TwoCavesWellInCave: // caves 1, 2; the well in cave 2
        nodes = 2, well = 1;
        storage = {in[1], in[2]};
        edges[count++] = {0, 1, in[0]};
        break;
    case TTankNetwork::TwoCavesWellOutside:    // the wellbore (0), caves 1, 2
    case TTankNetwork::ThreeCavesWellInCave: { // cave 3 (0) as the well node, caves 1, 2
        const bool inCave = call.Spec.Kernel.Variant == int(TTankNetwork::ThreeCavesWellInCave);
        nodes = 3, well = 0;
        storage = {inCave ? in[5] : in[0], inCave ? in[3] : in[4], inCave ? in[4] : in[5]};
        const int a = inCave ? 0 : 1;
        edges[count++] = {0, 1, in[a]};
        edges[count++] = {0, 2, in[a + 1]};
        edges[count++] = {1, 2, in[a + 2]};
        break;
    }
    case TTankNetwork::ThreeCavesWellOutside: // the wellbore (0), caves 1, 2, 3
        nodes = 4, well = 0;
        storage = {in[0], in[7], in[8], in[9]};
        edges[count++] = {0, 1, in[1]};
        edges[count++] = {0, 2, in[2]};
        edges[count++] = {0, 3, in[3]};
        edges[count++] = {1, 2, in[4]};
        edges[count++] = {1, 3, in[5]};
        edges[count++] = {2, 3, in[6]};
        break;
    }
    // Each node: V s P + sum a (P - P_other) = 1/s at the well, 0 elsewhere.
    TDenseSystem<4> system(nodes);
    system.A.setZero();
    system.B.setZero();
    for (int i = 0; i < nodes; ++i) {
        if (!IsNonNegative(storage[i])) {
            return OutOfRange("a cave volume or the well's storage negative");
        }
        system.A(i, i) = storage[i] * s;
    }
    for (int e = 0; e < count; ++e) {
        const TEdge& edge = edges[e];
        if (!IsNonNegative(edge.Conductance)) {
            return OutOfRange("a fracture's conductance negative");
        }
        system.A(edge.From, edge.From) += edge.Conductance;
        system.A(edge.To, edge.To) += edge.Conductance;
        system.A(edge.From, edge.To) -= edge.Conductance;
        system.A(edge.To, edge.From) -= edge.Conductance;
    }
    system.B(well) = 1.0 / s;
    if (!system.Solve()) {
        return OutOfRange("the node system of the caves is singular");
    }
    return FiniteOrNoValue(system.B(well));
}

double FractureAdmittance(double share, double gamma, double length, double load) {
    const double x = gamma * length;
    if (x < 1e-6) {
        // tanh(x) = x here: the fracture is a conductance in series with the load.
        return share * (load + share * gamma * gamma * length) / (share + load * length);
    }
    const double e = std::exp(-2.0 * x);
    const double g = share * gamma;
    return g * (load * (1.0 + e) + g * (1.0 - e)) / (g * (1.0 + e) + load * (1.0 - e));
}

namespace {

// Storage shares of their sum (the fit values on any scale).
template <std::size_t N>
TKernelResult ShareOfSum(std::array<double, N>& w) {
    double sum = 0.0;
    for (double v : w) {
        if (!IsNonNegative(v)) {
            return OutOfRange("a storage share negative");
        }
        sum += v;
    }
    if (!IsPositive(sum)) {
        return OutOfRange("the storage shares not summing above 0");
    }
    for (double& v : w) {
        v /= sum;
    }
    return KernelValue(0.0);
}

TKernelResult CheckChain(double s, std::initializer_list<double> positive,
                         std::initializer_list<double> nonNegative) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    for (double v : positive) {
        if (!IsPositive(v)) {
            return OutOfRange("a fracture's length or area not positive");
        }
    }
    for (double v : nonNegative) {
        if (!IsNonNegative(v)) {
            return OutOfRange("a cave volume or storage negative");
        }
    }
    return KernelValue(0.0);
}

TKernelResult WellWithAdmittance(double s, double admittance) {
    if (!(admittance > 0.0)) {
        return OutOfRange("the well's admittance not positive");
    }
    return FiniteOrNoValue(1.0 / (s * admittance));
}

// The two branches: conductance shares kappa and 1 - kappa, each loaded by its
// cave; in parallel, or fracture 1 behind cave 2. w: the storage shares of
// cave 1, cave 2, fracture 1, fracture 2.
TKernelResult TwoBranches(double s, double wellStorage, double v1, double v2, double a1, double a2,
                          double l1, double l2, std::array<double, 4> w, double kappa,
                          bool series) {
    if (const TKernelResult check = CheckChain(s, {a1, a2, l1, l2}, {wellStorage, v1, v2});
        !check) {
        return check;
    }
    if (!(kappa > 0.0 && kappa < 1.0)) {
        return OutOfRange("the conductance share kappa not inside (0, 1)");
    }
    const double g1 = std::sqrt(w[2] * s * a1 / kappa);
    const double g2 = std::sqrt(w[3] * s * a2 / (1.0 - kappa));
    const double y1 = FractureAdmittance(kappa, g1, l1, v1 * s * w[0]);
    const double cave2 = v2 * s * w[1];
    const double y = series ? FractureAdmittance(1.0 - kappa, g2, l2, cave2 + y1)
                            : y1 + FractureAdmittance(1.0 - kappa, g2, l2, cave2);
    return WellWithAdmittance(s, wellStorage * s + y);
}

} // namespace

TKernelResult WellFractureCave(double s, const TKernelCall& call) {
    const auto& in = call.In;
    const double omega = in[4];
    if (const TKernelResult check = CheckChain(s, {in[2], in[3]}, {in[0], in[1]}); !check) {
        return check;
    }
    if (!(omega >= 0.0 && omega < 1.0)) {
        return OutOfRange("the cave's storativity ratio not in [0, 1)");
    }
    const double gamma = std::sqrt((1.0 - omega) * s);
    const double y = FractureAdmittance(1.0, gamma, in[3], in[1] / in[2] * s * omega);
    return WellWithAdmittance(s, in[0] * s + y);
}

TKernelResult WellCaveFractureCave(double s, const TKernelCall& call) {
    const auto& in = call.In;
    if (const TKernelResult check = CheckChain(s, {in[2], in[3]}, {in[0], in[1]}); !check) {
        return check;
    }
    std::array<double, 3> w = {in[4], in[5], in[6]};
    if (const TKernelResult check = ShareOfSum(w); !check) {
        return check;
    }
    const double gamma = std::sqrt(w[2] * s);
    const double y = FractureAdmittance(1.0, gamma, in[2], in[0] / in[3] * s * w[0]);
    return WellWithAdmittance(s, in[1] / in[3] * s * w[1] + y);
}

TKernelResult TwoFractureChain(double s, const TKernelCall& call) {
    const auto& in = call.In;
    std::array<double, 4> w = {in[7], in[8], in[9], in[10]};
    if (const TKernelResult check = ShareOfSum(w); !check) {
        return check;
    }
    return TwoBranches(s, in[0], in[1], in[2], in[3], in[4], in[5], in[6], w, in[11],
                       call.Spec.Kernel.Variant == 1);
}

TKernelResult Channel(double s, const TKernelCall& call) {
    const auto& in = call.In;
    // Weights: w1, w2 the branches, w3, w4 their end bodies, w5 the body at the well.
    std::array<double, 5> w = {in[8], in[9], in[10], in[11], in[12]};
    if (const TKernelResult check = ShareOfSum(w); !check) {
        return check;
    }
    return TwoBranches(s, in[5] * w[4], in[3], in[4], in[6], in[7], in[1], in[2],
                       {w[2], w[3], w[0], w[1]}, in[0], false);
}

} // namespace tavix::Model34
