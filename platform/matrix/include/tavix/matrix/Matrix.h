#pragma once
// TMatrix: the dense matrix object of the Levenberg-Marquardt matching and of the
// Laplace-space kernels that solve a small linear system (the circular three-zone
// models with a non-Newtonian outer zone and the circular thermal-recovery
// models). GetMatrix(Rows, Cols) hands out a new zero-filled matrix that the
// caller owns; indices run from 1; values are long double (the 80-bit extended
// format on x86-64).
//
// The callers rely on these operations:
//   matching: Get, Set, Assign, SetAt, Inverse, Product, Multiply, Scale, Transpose;
//   kernels:  SetCell, GetCell, Inverse, Multiply, or Solve for A x = b directly.
//
// The linear algebra is Eigen's LU factorisation with partial pivoting, applied
// after the rows and then the columns are scaled by powers of two so that the
// largest entry of each is near 1. The kernels' systems mix Bessel functions of
// very different size (I grows and K decays exponentially with the argument), so
// without the scaling a pivot could be chosen by the size of a row rather than by
// its weight in the solution. The scaling is exact and does not change the
// solution.
//
// Errors raise EMatrixException with the texts of tavix/core/MatrixErrors.h:
// an index out of range ("行数超出范围", "列数超出范围"), a product of matrices
// whose shapes do not fit ("所乘矩阵不合法!"), and the inverse or solution of a
// matrix that is not square, is singular (an exactly zero pivot) or holds a
// non-finite value ("矩阵不合适，无法求逆阵"). A failed operation leaves the
// matrix as it was.

#include "tavix/core/MatrixErrors.h"

#include <Eigen/Core>

#include <memory>

namespace tavix {

class TMatrix {
public:
    using TStorage = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

    // A Rows x Cols matrix of zeros; a count <= 0 raises the range error of its kind.
    TMatrix(int Rows, int Cols);
    // Takes the cells of an Eigen matrix (at least 1 x 1).
    explicit TMatrix(TStorage Cells);

    int Rows() const { return static_cast<int>(Cells_.rows()); }
    int Cols() const { return static_cast<int>(Cells_.cols()); }
    const TStorage& Cells() const { return Cells_; }

    // Cell (Row, Col), 1-based; the row is checked first.
    long double Get(int Row, int Col) const;
    void Set(int Row, int Col, long double Value);
    long double GetCell(int Row, int Col) const { return Get(Row, Col); }
    void SetCell(int Row, int Col, long double Value) { Set(Row, Col, Value); }

    // Takes the shape and the cells of Source.
    void Assign(const TMatrix& Source);
    // Stores Value in the diagonal cell (Index, Index): the matching sets a zero
    // parameter's step this way.
    void SetAt(int Index, long double Value);
    // Multiplies every cell by Factor.
    void Scale(long double Factor);

    // New matrices.
    std::unique_ptr<TMatrix> Transpose() const;
    // this x Other; Cols must equal Other.Rows.
    std::unique_ptr<TMatrix> Multiply(const TMatrix& Other) const;
    // The same product; the matching uses this name for matrix x column vector.
    std::unique_ptr<TMatrix> Product(const TMatrix& Other) const { return Multiply(Other); }
    // The inverse of a square, non-singular matrix.
    std::unique_ptr<TMatrix> Inverse() const;
    // X with this x X = RightHandSide (any number of columns), without forming the
    // inverse. RightHandSide must have Rows rows.
    std::unique_ptr<TMatrix> Solve(const TMatrix& RightHandSide) const;

private:
    TStorage Cells_;
};

// A new Rows x Cols matrix of zeros, owned by the caller.
std::unique_ptr<TMatrix> GetMatrix(int Rows, int Cols);

} // namespace tavix
