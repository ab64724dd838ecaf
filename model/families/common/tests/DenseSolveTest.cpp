// The small dense solve against NumPy, its singular cases, and the promise that
// it never touches the heap.

#include "tavix/families/common/DenseSolve.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <new>
#include <vector>

namespace {
// Raised by the replaced operator new and read just before and after a solve; an unchanged count
// means the solve took nothing through that operator.
std::atomic<long> Allocations{0};
} // namespace

// Counts every allocation of the test program.
void* operator new(std::size_t size) {
    ++Allocations;
    // malloc(0) may return null, which would look like exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// The memory comes from malloc above, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace tavix::families;

namespace {

// The system of tools/oracles/dense.py: the same 64-bit generator, bit for bit.
template <int MaxN>
void Fill(TDenseSystem<MaxN>& system, int n, std::uint64_t seed) {
    std::uint64_t state = seed;
    const auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits fit a double exactly; scaled by 2^-53 they lie in [0, 1), then in [-1,
        // 1).
        return 2.0 * (static_cast<double>(state >> 11) * 0x1.0p-53) - 1.0;
    };
    // The draw order matters: A row by row, then B, all from one running state.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            system.A(i, j) = next();
        }
        // Keeps the system regular: for n = 2 the diagonal is at least 2, while the other entry of
        // the row is at most 1 in size.
        system.A(i, i) += n + 1;
    }
    for (int i = 0; i < n; ++i) {
        system.B(i) = next();
    }
}

TEST(DenseSolve, AgainstNumpy) {
    const auto table = test::ReadTable("dense.csv");
    std::map<int, std::vector<double>> expected;
    for (const auto& row : table.Rows) {
        expected[static_cast<int>(row.Number("n"))].push_back(row.Number("x"));
    }
    // Without this an empty table would pass, as the loop below would check nothing.
    ASSERT_EQ(expected.size(), 99u);
    for (const auto& [n, x] : expected) {
        TDenseSystem<100> system(n);
        Fill(system, n, static_cast<std::uint64_t>(n));
        const TKernelResult r = system.Solve();
        ASSERT_TRUE(r.HasValue()) << n;
        for (int i = 0; i < n; ++i) {
            // Solve leaves the solution in B, in place of the right-hand side.
            EXPECT_NEAR(system.B(i), x[static_cast<std::size_t>(i)], 1e-13) << n << " " << i;
        }
    }
}

TEST(DenseSolve, SingularAndNonFiniteSystemsGiveNoValue) {
    TDenseSystem<4> singular(3);
    singular.A << 1, 2, 3, 2, 4, 6, 1, 0, 1; // second row twice the first
    singular.B << 1, 2, 3;
    EXPECT_EQ(singular.Solve().Status, TKernelStatus::Singular);

    TDenseSystem<4> zero(2);
    zero.A.setZero();
    zero.B << 1, 1;
    EXPECT_EQ(zero.Solve().Status, TKernelStatus::Singular);

    TDenseSystem<4> nan(2);
    nan.A << 1, 0, 0, std::numeric_limits<double>::quiet_NaN();
    nan.B << 1, 1;
    EXPECT_EQ(nan.Solve().Status, TKernelStatus::Singular);

    TDenseSystem<4> tooLarge(5);
    EXPECT_EQ(tooLarge.Solve().Status, TKernelStatus::OutOfRange);

    // Partial pivoting: a tiny leading entry is no trouble.
    TDenseSystem<4> pivot(2);
    // Without a row swap the multiplier 1e25 swamps the second row: B(1) still comes out as 1, but
    // B(0) as (1 - 1) / 1e-25 = 0.
    pivot.A << 1e-25, 1, 1, 1;
    pivot.B << 1, 2;
    ASSERT_TRUE(pivot.Solve().HasValue());
    EXPECT_NEAR(pivot.B(0), 1.0, 1e-15);
    EXPECT_NEAR(pivot.B(1), 1.0, 1e-15);
}

TEST(DenseSolve, NoHeapAllocation) {
    for (int n : {2, 7, 30, 100}) {
        TDenseSystem<100> system(n);
        Fill(system, n, 7);
        // Read after the filling, so that only the solve is counted.
        const long before = Allocations.load();
        const TKernelResult r = system.Solve();
        EXPECT_EQ(Allocations.load(), before) << n;
        EXPECT_TRUE(r.HasValue());
    }
}

// The symmetric solve on symmetric indefinite systems (diagonal of alternating
// sign) against the LU above, on the stack; a singular symmetric system is
// refused.
TEST(DenseSolve, SymmetricSolveAgreesWithLu) {
    for (int n : {1, 2, 7, 30, 100}) {
        TDenseSystem<100> lu(n);
        Fill(lu, n, 11);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < i; ++j) {
                lu.A(j, i) = lu.A(i, j);
            }
            // Flipping odd diagonal entries gives both signs from n = 2 on and leaves their size,
            // so the system stays regular.
            if (i % 2 == 1) {
                lu.A(i, i) = -lu.A(i, i);
            }
        }
        // Copied before the LU solve, which overwrites B.
        TDenseSystem<100> ldlt = lu;
        ASSERT_TRUE(lu.Solve().HasValue()) << n;
        const long before = Allocations.load();
        const TKernelResult r = ldlt.SolveSymmetric();
        EXPECT_EQ(Allocations.load(), before) << n;
        ASSERT_TRUE(r.HasValue()) << n;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(ldlt.B(i), lu.B(i), 1e-13) << n << " " << i;
        }
    }
    TDenseSystem<4> singular(2);
    // The determinant is 1 * 4 - 2 * 2 = 0; B fits the matrix, yet the solution is not unique.
    singular.A << 1, 2, 2, 4;
    singular.B << 1, 2;
    EXPECT_EQ(singular.SolveSymmetric().Status, TKernelStatus::Singular);
}

} // namespace
