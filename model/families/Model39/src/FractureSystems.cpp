// The multi-stage fractured horizontal well's systems of fracture rates
// (FractureSystems.h).

#include "tavix/families/Model39/FractureSystems.h"

#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/common/DenseSolve.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/common/KernelChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tavix::Model39 {

using namespace families;

namespace {

// The integrals' tolerance and the threshold that ends a row's integrals.
constexpr double Tolerance = 1e-8;

TKernelResult CheckStages(double s, std::span<const TStage> stages) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (stages.empty()) {
        return OutOfRange("no fracture");
    }
    if (stages.size() > static_cast<std::size_t>(MaxFractures)) {
        return OutOfRange("more fractures than the model holds");
    }
    for (std::size_t k = 0; k < stages.size(); ++k) {
        if (!IsPositive(stages[k].HalfLength)) {
            return OutOfRange("a fracture half-length not a positive number");
        }
        if (!std::isfinite(stages[k].Position)) {
            return OutOfRange("a fracture position not a finite number");
        }
        if (k > 0 && !(stages[k].Position > stages[k - 1].Position)) {
            return OutOfRange("a fracture spacing not a positive number");
        }
    }
    return KernelValue(0.0);
}

// One half-length and one gap between every two fractures next to each other.
bool AllAlike(std::span<const TStage> stages) {
    const double length = stages[0].HalfLength;
    const double gap = stages.size() > 1 ? stages[1].Position - stages[0].Position : 0.0;
    for (std::size_t k = 1; k < stages.size(); ++k) {
        if (stages[k].HalfLength != length ||
            std::abs(stages[k].Position - stages[k - 1].Position - gap) > 1e-12 * gap) {
            return false;
        }
    }
    return true;
}

const TKernelResult NotSettled =
    NoValue(TKernelStatus::NoConvergence, "a fracture's integral of K0 did not settle");

} // namespace

// ---- Uniform flux ------------------------------------------------------------------------

namespace {

using TUniformSystem = TDenseSystem<MaxFractures + 1>;

// The uniform-flux system's matrix (N + 1 unknowns: the rates' shares and the
// wellbore pressure, both times s), its right-hand side 0.
TKernelResult FillUniformFlux(double s, std::span<const TStage> stages, TUniformSystem& system) {
    const int n = static_cast<int>(stages.size());
    const double q = std::sqrt(s);
    TRombergWork work;
    bool settled = true;
    // The integral of K0 along fracture j (its two wings) seen at the centre of
    // fracture i: twice the wing's, the integrand being even.
    const auto coupling = [&](int i, int j) {
        const double y = stages[i].Position - stages[j].Position;
        const double g =
            2.0 * RombergK0Segment(work, s, y * y, 0.0, stages[j].HalfLength, Tolerance);
        settled = settled && work.Settled;
        return g;
    };
    const auto self = [&](int i) { return 2.0 * IntegralK0(q * stages[i].HalfLength) / q; };
    system.A.setZero();
    system.B.setZero();
    if (AllAlike(stages)) {
        // The first row, copied by distance.
        std::array<double, MaxFractures> row{};
        row[0] = self(0);
        for (int j = 1; j < n; ++j) {
            row[j] = coupling(0, j);
            if (row[j] < Tolerance) {
                break;
            }
        }
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                system.A(i, j) = row[std::abs(i - j)];
            }
        }
    } else {
        for (int i = 0; i < n; ++i) {
            system.A(i, i) = self(i);
            for (int j = i + 1; j < n; ++j) {
                system.A(i, j) = coupling(i, j);
                if (system.A(i, j) < Tolerance) {
                    break;
                }
            }
            for (int j = i - 1; j >= 0; --j) {
                system.A(i, j) = coupling(i, j);
                if (system.A(i, j) < Tolerance) {
                    break;
                }
            }
        }
    }
    if (!settled) {
        return NotSettled;
    }
    for (int i = 0; i < n; ++i) {
        system.A(i, n) = -1.0;
        system.A(n, i) = 2.0 * stages[i].HalfLength;
    }
    return KernelValue(0.0);
}

} // namespace

TKernelResult UniformFluxWell(double s, std::span<const TStage> stages, std::span<double> rates) {
    if (const TKernelResult check = CheckStages(s, stages); !check) {
        return check;
    }
    const int n = static_cast<int>(stages.size());
    TUniformSystem system(n + 1);
    if (const TKernelResult filled = FillUniformFlux(s, stages, system); !filled) {
        return filled;
    }
    system.B(n) = 1.0;
    if (const TKernelResult solved = system.Solve(); !solved) {
        return solved;
    }
    for (int j = 0; j < n && j < static_cast<int>(rates.size()); ++j) {
        rates[j] = 2.0 * stages[j].HalfLength * system.B(j);
    }
    return FiniteOrNoValue(system.B(n) / s);
}

TKernelResult UniformFluxWellInField(double s, std::span<const TStage> stages,
                                     std::span<const double> field, double& fieldPressure) {
    if (const TKernelResult check = CheckStages(s, stages); !check) {
        return check;
    }
    const int n = static_cast<int>(stages.size());
    if (field.size() != stages.size()) {
        return OutOfRange("the outside field not given at every fracture");
    }
    TUniformSystem system(n + 1);
    if (const TKernelResult filled = FillUniformFlux(s, stages, system); !filled) {
        return filled;
    }
    // The field's pressure at each centre joins the fractures' own: the rows
    // hold the wellbore pressure less the field there, the rates adding to 0.
    TUniformSystem forced = system;
    for (int i = 0; i < n; ++i) {
        forced.B(i) = -field[static_cast<std::size_t>(i)];
    }
    system.B(n) = 1.0;
    if (const TKernelResult solved = system.Solve(); !solved) {
        return solved;
    }
    if (const TKernelResult solved = forced.Solve(); !solved) {
        return solved;
    }
    fieldPressure = forced.B(n) / s;
    return FiniteOrNoValue(system.B(n) / s);
}

// ---- Segmented fractures -----------------------------------------------------------------

namespace {

struct TSegments {
    int PerWing;
    int Count; // per fracture, 2 PerWing
    std::span<const TStage> Stages;
    double Length(int k) const { return Stages[k].HalfLength / PerWing; }
    // Along fracture k from the well: segment j's start, end and midpoint.
    double Start(int k, int j) const { return j * Length(k) - Stages[k].HalfLength; }
    double End(int k, int j) const { return (j + 1) * Length(k) - Stages[k].HalfLength; }
    double Middle(int k, int j) const { return (j + 0.5) * Length(k) - Stages[k].HalfLength; }
    int Row(int k, int j) const { return k * Count + j; }
};

// The segment of fracture r whose midpoint is nearest to c (the lower one on a tie).
int NearestSegment(const TSegments& g, int r, double c) {
    int best = 0;
    for (int i = 1; i < g.Count; ++i) {
        if (std::abs(c - g.Middle(r, i)) < std::abs(c - g.Middle(r, best))) {
            best = i;
        }
    }
    return best;
}

// Segment i of fracture r seen at the midpoint of segment j of fracture k, by
// Romberg integration; Settled stays true while every integral converged.
struct TSegmentCoupling {
    double S;
    const TSegments& G;
    TRombergWork Work;
    bool Settled = true;
    double operator()(int k, int j, int r, int i) {
        const double y = G.Stages[k].Position - G.Stages[r].Position;
        const double v = RombergK0SegmentShifted(Work, S, y * y, G.Middle(k, j), G.Start(r, i),
                                                 G.End(r, i), Tolerance);
        Settled = Settled && Work.Settled;
        return v;
    }
};

// Each fracture's own segments on one another: a segment at distance d (in
// segments) from the midpoint, in closed form.
void FillSelfTerms(double s, const TSegments& g, int n, THeapDenseSystem& system) {
    const double q = std::sqrt(s);
    const auto selfTerm = [&](int k, int d) {
        const double h = g.Length(k);
        return d == 0 ? 2.0 * IntegralK0Ext(q * 0.5 * h) / q
                      : (IntegralK0Ext(q * (d + 0.5) * h) - IntegralK0Ext(q * (d - 0.5) * h)) / q;
    };
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < g.Count; ++j) {
            for (int i = 0; i < g.Count; ++i) {
                system.A(g.Row(k, j), g.Row(k, i)) = selfTerm(k, std::abs(i - j));
            }
        }
    }
}

// Fractures all alike: segment 1 of fracture 1 against every other fracture,
// copied by the fractures' distance and the segments' offset.
void FillAlikeCouplings(const TSegments& g, int n, TSegmentCoupling& coupling,
                        THeapDenseSystem& system) {
    std::vector<double> row(static_cast<std::size_t>(n * g.Count), 0.0);
    for (int r = 1; r < n; ++r) {
        const double first = coupling(0, 0, r, 0);
        row[r * g.Count] = first;
        if (first <= Tolerance) {
            break;
        }
        for (int i = 1; i < g.Count; ++i) {
            row[r * g.Count + i] = coupling(0, 0, r, i);
            if (row[r * g.Count + i] < Tolerance) {
                break;
            }
        }
    }
    for (int k = 0; k < n; ++k) {
        for (int r = 0; r < n; ++r) {
            if (r == k) {
                continue;
            }
            const int distance = std::abs(r - k);
            for (int j = 0; j < g.Count; ++j) {
                for (int i = 0; i < g.Count; ++i) {
                    system.A(g.Row(k, j), g.Row(r, i)) = row[distance * g.Count + std::abs(i - j)];
                }
            }
        }
    }
}

// Otherwise (one fracture, or fractures not alike): the rows of one wing, from
// the other fractures' nearest segment outwards until the coupling falls below
// the tolerance; the other wing's rows are their mirror images.
void FillCouplingsOutwards(const TSegments& g, int n, TSegmentCoupling& coupling,
                           THeapDenseSystem& system) {
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < g.PerWing; ++j) {
            const double c = g.Middle(k, j);
            for (const int step : {-1, 1}) {
                for (int r = k + step; r >= 0 && r < n; r += step) {
                    const int nearest = NearestSegment(g, r, c);
                    const double v = coupling(k, j, r, nearest);
                    system.A(g.Row(k, j), g.Row(r, nearest)) = v;
                    if (v <= Tolerance) {
                        break;
                    }
                    for (int i = nearest - 1; i >= 0; --i) {
                        const double w = coupling(k, j, r, i);
                        system.A(g.Row(k, j), g.Row(r, i)) = w;
                        if (w < Tolerance) {
                            break;
                        }
                    }
                    for (int i = nearest + 1; i < g.Count; ++i) {
                        const double w = coupling(k, j, r, i);
                        system.A(g.Row(k, j), g.Row(r, i)) = w;
                        if (w < Tolerance) {
                            break;
                        }
                    }
                }
            }
            const int mirror = g.Count - 1 - j;
            for (int r = 0; r < n; ++r) {
                if (r == k) {
                    continue;
                }
                for (int i = 0; i < g.Count; ++i) {
                    system.A(g.Row(k, mirror), g.Row(r, i)) =
                        system.A(g.Row(k, j), g.Row(r, g.Count - 1 - i));
                }
            }
        }
    }
}

// The pressure drop inside a fracture of finite conductivity, from a
// segment's midpoint to the well, by Darcy's law along its wing (CfD on the
// fracture's half-length L, lengths in rw): (2 pi/(CfD L)) times the
// integral from the well to the midpoint of the wing's own flow, which is
// the wing's rate less what enters between the well and the point: each
// segment of the wing adds h |c|, less h^2 times its distance in segments
// from the midpoint where it lies between it and the well (1/8 for the
// segment itself, the half of it on the well's side).
void AddConductivityDrop(const TSegments& g, int n, double conductivity, THeapDenseSystem& system) {
    for (int k = 0; k < n; ++k) {
        const double h = g.Length(k);
        const double scale = 2.0 * std::numbers::pi / (conductivity * g.Stages[k].HalfLength);
        for (int j = 0; j < g.Count; ++j) {
            const bool first = j < g.PerWing;
            for (int i = 0; i < g.Count; ++i) {
                if ((i < g.PerWing) != first) {
                    continue; // the other wing's flow does not pass here
                }
                double between = 0.0;
                if (i == j) {
                    between = 0.125;
                } else if (first ? j < i : i < j) {
                    between = std::abs(i - j);
                }
                system.A(g.Row(k, j), g.Row(k, i)) +=
                    scale * (h * std::abs(g.Middle(k, j)) - h * h * between);
            }
        }
    }
}

// Each fracture's own response refined to the converged fracture: its
// segments' error as a drop in proportion to its rate (half-lengths alike
// share one).
TKernelResult AddRefinement(double s, const TSegments& g, int n, double conductivity,
                            THeapDenseSystem& system) {
    if (g.PerWing > families::SegmentsPerWing) {
        return OutOfRange("more segments a wing than the converged fracture has");
    }
    // A conductivity beyond which the drop inside no longer counts.
    const double cfd = std::isfinite(conductivity) ? conductivity : 1e15;
    double length = 0.0, delta = 0.0;
    for (int k = 0; k < n; ++k) {
        if (k == 0 || g.Stages[k].HalfLength != length) {
            length = g.Stages[k].HalfLength;
            const double sx = s * length * length;
            const TKernelResult converged = FiniteConductivityFracture(sx, cfd);
            const TKernelResult coarse = FiniteConductivityFractureWith(sx, cfd, g.PerWing);
            if (!converged || !coarse) {
                return !converged ? converged : coarse;
            }
            delta = converged.Value - coarse.Value;
        }
        for (int j = 0; j < g.Count; ++j) {
            for (int i = 0; i < g.Count; ++i) {
                system.A(g.Row(k, j), g.Row(k, i)) += delta * g.Length(k);
            }
        }
    }
    return {};
}

// The last unknown is the wellbore pressure, equal at every segment, and the
// last row the segments' rates adding to 1; solved, each fracture's share of
// the rate goes to `rates` and the answer is the wellbore pressure over s.
TKernelResult SolveWithRateBalance(double s, const TSegments& g, int n, THeapDenseSystem& system,
                                   std::span<double> rates) {
    const int last = n * g.Count;
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < g.Count; ++j) {
            system.A(g.Row(k, j), last) = -1.0;
            system.A(last, g.Row(k, j)) = g.Length(k);
        }
    }
    system.B(last) = 1.0;
    if (const TKernelResult solved = system.Solve(); !solved) {
        return solved;
    }
    for (int k = 0; k < n && k < static_cast<int>(rates.size()); ++k) {
        double share = 0.0;
        for (int j = 0; j < g.Count; ++j) {
            share += g.Length(k) * system.B(g.Row(k, j));
        }
        rates[k] = share;
    }
    return FiniteOrNoValue(system.B(last) / s);
}

} // namespace

TKernelResult SegmentedWell(double s, std::span<const TStage> stages, int segmentsPerWing,
                            double conductivity, std::span<double> rates, bool refined) {
    if (const TKernelResult check = CheckStages(s, stages); !check) {
        return check;
    }
    if (segmentsPerWing < 1 || segmentsPerWing > 64) {
        return OutOfRange("segments per wing outside 1 to 64");
    }
    if (!(conductivity > 0.0)) {
        return OutOfRange("fracture conductivity not a positive number");
    }
    const TSegments g{segmentsPerWing, 2 * segmentsPerWing, stages};
    const int n = static_cast<int>(stages.size());
    THeapDenseSystem system(n * g.Count + 1);
    system.A.setZero();
    system.B.setZero();
    FillSelfTerms(s, g, n, system);
    TSegmentCoupling coupling{s, g, {}};
    if (n > 1 && AllAlike(stages)) {
        FillAlikeCouplings(g, n, coupling, system);
    } else {
        FillCouplingsOutwards(g, n, coupling, system);
    }
    if (!coupling.Settled) {
        return NotSettled;
    }
    if (std::isfinite(conductivity)) {
        AddConductivityDrop(g, n, conductivity, system);
    }
    if (refined) {
        if (const TKernelResult added = AddRefinement(s, g, n, conductivity, system); !added) {
            return added;
        }
    }
    return SolveWithRateBalance(s, g, n, system, rates);
}

} // namespace tavix::Model39
