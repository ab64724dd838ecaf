/*
 * Checks the core's dense matrix against stored NumPy blocks: operands are copied in from Eigen,
 * one operation runs, and its result is copied back as doubles for a relative or an exact
 * comparison.
 */
#include "tavix/core/TavixMatrix.h"

#include "ReferenceData.h"

#include <gtest/gtest.h>

#include <string>

// The dense matrix of the core against the same NumPy results as the Eigen layer.

namespace tavix {
namespace {

using test::kNumPyInverse;
using test::kNumPyProduct;
using test::ReadMatrixReference;
using test::RelativeError;

// SetCell counts from 1 and Eigen from 0, so entry (0, 0) of the block lands in cell (1, 1).
std::unique_ptr<TTavixMatrix1> FromReference(const Eigen::MatrixXd& m) {
    auto result =
        std::make_unique<TTavixMatrix1>(static_cast<int>(m.rows()), static_cast<int>(m.cols()));
    for (int i = 1; i <= result->Rows(); ++i) {
        for (int j = 1; j <= result->Cols(); ++j) {
            result->SetCell(i, j, m(i - 1, j - 1));
        }
    }
    return result;
}

Eigen::MatrixXd ToDouble(const TTavixMatrix1& m) {
    Eigen::MatrixXd result(m.Rows(), m.Cols());
    for (int i = 1; i <= m.Rows(); ++i) {
        for (int j = 1; j <= m.Cols(); ++j) {
            result(i - 1, j - 1) = static_cast<double>(m.GetCell(i, j));
        }
    }
    return result;
}

TEST(TavixMatrixReference, AgreesWithNumPy) {
    const auto ref = ReadMatrixReference();
    for (const std::string c : {"random3", "random4", "random7"}) {
        const auto a = FromReference(ref.at(c + "/A"));
        const auto b = FromReference(ref.at(c + "/B"));
        EXPECT_LT(RelativeError(ToDouble(*a->Multiply(*b)), ref.at(c + "/AB")), kNumPyProduct) << c;
        // A transpose only moves entries, and a double survives the trip through the wider cell
        // type, so this check can be exact.
        EXPECT_EQ(ToDouble(*a->Transpose()), ref.at(c + "/At")) << c;
        // Gauss-Jordan with partial pivoting, as the Eigen layer's LU.
        EXPECT_LT(RelativeError(ToDouble(*a->Inverse()), ref.at(c + "/Ainv")), kNumPyInverse) << c;
        const auto firstColumn = b->GetColumn(1);
        const auto x = a->Solve(*firstColumn);
        // Only the first column of B was solved for, hence the first column of X.
        EXPECT_LT(RelativeError(ToDouble(*x), ref.at(c + "/X").col(0)), kNumPyInverse) << c;
        // Column 1 of the transpose is row 1 of A; transposing it again gives the row vector. The
        // expected product is computed by Eigen from the same block.
        const auto row = a->Transpose()->GetColumn(1)->Transpose();
        EXPECT_LT(RelativeError(ToDouble(*a->MultiplyRowVector(*row)),
                                ref.at(c + "/A").row(0) * ref.at(c + "/A")),
                  kNumPyProduct)
            << c;
    }
    const auto pq = FromReference(ref.at("rect/P"))->Multiply(*FromReference(ref.at("rect/Q")));
    EXPECT_LT(RelativeError(ToDouble(*pq), ref.at("rect/PQ")), kNumPyProduct);
}

} // namespace
} // namespace tavix
