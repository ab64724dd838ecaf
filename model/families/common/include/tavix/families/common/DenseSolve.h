#pragma once
// Small dense linear systems (fracture rates, tank networks, interface
// coefficients) solved without touching the heap: Eigen's LU with partial
// pivoting on matrices whose storage is fixed at compile time (MaxN x MaxN
// doubles on the caller's stack, sizes chosen at run time up to MaxN).
//
//   TDenseSystem<8> system(n);       // n <= 8
//   system.A(i, j) = ...; system.B(i) = ...;
//   TKernelResult r = system.Solve(); // system.B holds x when r has a value
//
// SolveSymmetric() does the same for a symmetric A (filled whole) by Eigen's
// LDL^T with pivoting, at about half the LU's cost.
//
// THeapDenseSystem is the same on the heap, for systems of any size (hundreds of
// unknowns, too large for a thread's stack), made for the one evaluation.
//
// A system with a non-finite entry, or whose LU meets a pivot negligible against
// the matrix's norm (singular to working precision), gives no value with the
// status Singular and leaves B undefined.

#include "tavix/families/common/KernelStatus.h"

#include <Eigen/Dense>

#include <cmath>
#include <limits>

namespace tavix::families {

template <int MaxN>
struct TDenseSystem {
    using TMatrix =
        Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor, MaxN, MaxN>;
    using TVector = Eigen::Matrix<double, Eigen::Dynamic, 1, Eigen::ColMajor, MaxN, 1>;

    TMatrix A;
    TVector B;

    // n in 1..MaxN (a larger n is cut to MaxN; Solve then refuses the system);
    // any n >= 1 on the heap.
    explicit TDenseSystem(int n) : A(Clamp(n), Clamp(n)), B(Clamp(n)), Size_(n) {}

    TKernelResult Solve() { return SolveBy<Eigen::PartialPivLU<Eigen::Ref<TMatrix>>>(); }

    TKernelResult SolveSymmetric() {
        return SolveBy<Eigen::LDLT<Eigen::Ref<TMatrix>, Eigen::Lower>>();
    }

private:
    template <class TDecomposition>
    TKernelResult SolveBy() {
        if (Size_ < 1 || (MaxN != Eigen::Dynamic && Size_ > MaxN)) {
            return OutOfRange("system size outside 1 to the solver's capacity");
        }
        if (!A.allFinite() || !B.allFinite()) {
            return NoValue(TKernelStatus::Singular);
        }
        const double norm = A.cwiseAbs().rowwise().sum().maxCoeff();
        TDecomposition decomposition(A); // in place: A holds the factors afterwards
        const double smallest = Pivots(decomposition).cwiseAbs().minCoeff();
        if (!(smallest > Size_ * std::numeric_limits<double>::epsilon() * norm)) {
            return NoValue(TKernelStatus::Singular);
        }
        const TVector x = decomposition.solve(B);
        B = x;
        if (!B.allFinite()) {
            return NoValue(TKernelStatus::Singular);
        }
        return KernelValue(0.0);
    }
    template <class TLu>
    static auto Pivots(const TLu& lu) -> decltype(lu.matrixLU().diagonal()) {
        return lu.matrixLU().diagonal();
    }
    template <class TLdlt>
    static auto Pivots(const TLdlt& ldlt) -> decltype(ldlt.vectorD()) {
        return ldlt.vectorD();
    }
    static int Clamp(int n) { return n < 1 ? 1 : (MaxN != Eigen::Dynamic && n > MaxN ? MaxN : n); }
    int Size_;
};

using THeapDenseSystem = TDenseSystem<Eigen::Dynamic>;

} // namespace tavix::families
