#include "tavix/matrix/Matrix.h"

#include <Eigen/LU>

#include <cmath>
#include <string>
#include <utility>

namespace tavix {

namespace {

using TStorage = TMatrix::TStorage;
using TVector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;

[[noreturn]] void Raise(std::string_view message) {
    throw EMatrixException(std::string(message));
}

// 2^-e for the exponent e of the largest magnitude in x (frexp: x = f 2^e with
// 0.5 <= |f| < 1), so that the scaled largest entry lies in [0.5, 1). A zero or
// non-finite largest entry means there is nothing sound to solve.
long double PowerOfTwoScale(long double largest) {
    if (!(largest > 0.0L) || !std::isfinite(largest)) {
        Raise(kMatrixNoInverse);
    }
    int exponent = 0;
    std::frexp(largest, &exponent);
    return std::ldexp(1.0L, -exponent);
}

// Solves A X = B for a square A. Rows and columns of A are first scaled by powers
// of two (R A C, both diagonal), the scaled system is factorised by LU with
// partial pivoting, and X = C (R A C)^-1 R B.
TStorage SolveScaled(const TStorage& A, const TStorage& B) {
    const Eigen::Index n = A.rows();
    TVector rowScale(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        rowScale(i) = PowerOfTwoScale(A.row(i).cwiseAbs().maxCoeff());
    }
    TStorage scaled = rowScale.asDiagonal() * A;
    TVector colScale(n);
    for (Eigen::Index j = 0; j < n; ++j) {
        colScale(j) = PowerOfTwoScale(scaled.col(j).cwiseAbs().maxCoeff());
    }
    scaled = scaled * colScale.asDiagonal();

    const Eigen::PartialPivLU<TStorage> lu(scaled);
    const auto pivots = lu.matrixLU().diagonal();
    for (Eigen::Index i = 0; i < n; ++i) {
        if (pivots(i) == 0.0L || !std::isfinite(pivots(i))) {
            Raise(kMatrixNoInverse);
        }
    }
    TStorage X = colScale.asDiagonal() * lu.solve(rowScale.asDiagonal() * B);
    if (!X.allFinite()) {
        Raise(kMatrixNoInverse);
    }
    return X;
}

} // namespace

TMatrix::TMatrix(int Rows, int Cols) {
    if (Rows <= 0) {
        Raise(kMatrixRowOutOfRange);
    }
    if (Cols <= 0) {
        Raise(kMatrixColOutOfRange);
    }
    Cells_ = TStorage::Zero(Rows, Cols);
}

TMatrix::TMatrix(TStorage Cells) {
    if (Cells.rows() <= 0) {
        Raise(kMatrixRowOutOfRange);
    }
    if (Cells.cols() <= 0) {
        Raise(kMatrixColOutOfRange);
    }
    Cells_ = std::move(Cells);
}

long double TMatrix::Get(int Row, int Col) const {
    if (Row < 1 || Row > Rows()) {
        Raise(kMatrixRowOutOfRange);
    }
    if (Col < 1 || Col > Cols()) {
        Raise(kMatrixColOutOfRange);
    }
    return Cells_(Row - 1, Col - 1);
}

void TMatrix::Set(int Row, int Col, long double Value) {
    if (Row < 1 || Row > Rows()) {
        Raise(kMatrixRowOutOfRange);
    }
    if (Col < 1 || Col > Cols()) {
        Raise(kMatrixColOutOfRange);
    }
    Cells_(Row - 1, Col - 1) = Value;
}

void TMatrix::Assign(const TMatrix& Source) {
    Cells_ = Source.Cells_;
}

void TMatrix::SetAt(int Index, long double Value) {
    Set(Index, Index, Value);
}

void TMatrix::Scale(long double Factor) {
    Cells_ *= Factor;
}

std::unique_ptr<TMatrix> TMatrix::Transpose() const {
    return std::make_unique<TMatrix>(TStorage(Cells_.transpose()));
}

std::unique_ptr<TMatrix> TMatrix::Multiply(const TMatrix& Other) const {
    if (Cols() != Other.Rows()) {
        Raise(kMatrixBadFactorMatrix);
    }
    return std::make_unique<TMatrix>(TStorage(Cells_ * Other.Cells_));
}

std::unique_ptr<TMatrix> TMatrix::Inverse() const {
    if (Rows() != Cols()) {
        Raise(kMatrixNoInverse);
    }
    return std::make_unique<TMatrix>(SolveScaled(Cells_, TStorage::Identity(Rows(), Rows())));
}

std::unique_ptr<TMatrix> TMatrix::Solve(const TMatrix& RightHandSide) const {
    if (Rows() != Cols()) {
        Raise(kMatrixNoInverse);
    }
    if (RightHandSide.Rows() != Rows()) {
        Raise(kMatrixBadFactorMatrix);
    }
    return std::make_unique<TMatrix>(SolveScaled(Cells_, RightHandSide.Cells_));
}

std::unique_ptr<TMatrix> GetMatrix(int Rows, int Cols) {
    return std::make_unique<TMatrix>(Rows, Cols);
}

} // namespace tavix
