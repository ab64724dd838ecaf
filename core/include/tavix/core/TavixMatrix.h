#pragma once
// TTavixMatrix1: a small dense matrix of extended-precision cells (long double,
// the 80-bit format on x86-64) with 1-based row and column indices.
//
// Every operation reads and writes the cells through the virtual GetCell and
// SetCell, so their range checks guard every access and a descendant that
// overrides them changes all operations. Operations that build a matrix return a
// new one that the caller owns. Every failure raises EMatrixException with one of
// the fixed messages below; a failed check leaves the matrix as it was.
//
// The working matrices of the multi-segment horizontal-well models are 4 x 4 and
// 4 x 1 (or (N+1) x (N+1) for N fractures), so plain loops are all that is needed.

#include "tavix/core/Errors.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tavix {

// The error of every matrix operation; the message is one of the texts below.
class EMatrixException : public ETavixError {
public:
    using ETavixError::ETavixError;
};

// Messages of EMatrixException, shown to the user as they stand.
inline constexpr std::string_view kMatrixRowOutOfRange = "行数超出范围";
inline constexpr std::string_view kMatrixColOutOfRange = "列数超出范围";
inline constexpr std::string_view kMatrixBadVector = "向量格式不正确";
inline constexpr std::string_view kMatrixCannotJoin = "无法合并，格式不正确";
inline constexpr std::string_view kMatrixNoInverse = "矩阵不合适，无法求逆阵";
inline constexpr std::string_view kMatrixBadRowVector = "行向量不正确";
inline constexpr std::string_view kMatrixBadColVector = "列向量不正确";
inline constexpr std::string_view kMatrixBadFactorMatrix = "所乘矩阵不合法!";
inline constexpr std::string_view kMatrixBadFactorValue = "所乘数值不合法!";

class TTavixMatrix1 {
public:
    // Rows of cells; cell (Row, Col) is element Col-1 of row Row-1.
    using TArrCells = std::vector<std::vector<long double>>;

    // A Rows x Cols matrix of zeros; a non-positive count raises as SetSize does.
    TTavixMatrix1(int Rows, int Cols);
    virtual ~TTavixMatrix1() = default;

    // Matrices are handed around by pointer; Assign copies one into another.
    TTavixMatrix1(const TTavixMatrix1&) = delete;
    TTavixMatrix1& operator=(const TTavixMatrix1&) = delete;

    int Rows() const { return Rows_; }
    int Cols() const { return Cols_; }
    const TArrCells& Cells() const { return Cells_; }

    // The first i in k..Rows whose cell (i, i) is not zero; 0 when there is none
    // (or k > Rows). The cells are read through GetCell, so a diagonal cell past
    // the last column of a tall matrix raises "列数超出范围".
    virtual int FindNonZeroDiagonal(int k) const;
    // Row is checked first ("行数超出范围"), then Col ("列数超出范围").
    virtual long double GetCell(int Row, int Col) const;
    virtual void DoNothing();
    virtual void SetCell(int Row, int Col, long double Value);
    // Change one count and the storage with it; cells in both shapes are kept,
    // new cells are 0. A count <= 0 raises and changes nothing.
    virtual void SetColCount(int N);
    virtual void SetRowCount(int N);
    // Resizes the storage alone: Rows and Cols keep their values. A cell inside
    // Rows x Cols but outside the storage raises the range error of its index.
    virtual void SetSize(int NRows, int NCols);

    virtual void AddToColumn(int Col, long double x);
    // column Col := column Col + V, V being Rows x 1.
    virtual void AddVectorToColumn(int Col, const TTavixMatrix1& V);
    // column B := column B + x * column A.
    virtual void AddColumnMultiple(int A, int B, long double x);
    virtual void AddToRow(int Row, long double x);
    // row B := row B + x * row A.
    virtual void AddRowMultiple(int A, int B, long double x);
    // row Row := row Row + V, V being 1 x Cols.
    virtual void AddVectorToRow(int Row, const TTavixMatrix1& V);
    // Cell-by-cell sum with a matrix of the same shape.
    virtual void AddMatrix(const TTavixMatrix1& M);
    // Takes the shape and the cells of M.
    virtual void Assign(const TTavixMatrix1& M);
    virtual void FillColumn(int Col, long double x);
    virtual void SetColumnVector(int Col, const TTavixMatrix1& V);
    virtual void FillRow(int Row, long double x);
    virtual void SetRowVector(int Row, const TTavixMatrix1& V);
    virtual void SwapColumns(int A, int B);
    virtual void SwapRows(int A, int B);
    // New Rows x 1 and 1 x Cols matrices holding one column or row.
    virtual std::unique_ptr<TTavixMatrix1> GetColumn(int Col) const;
    virtual std::unique_ptr<TTavixMatrix1> GetRow(int Row) const;
    // New Rows x (Cols + M.Cols) matrix: these columns, then those of M. Only a
    // matrix of the same shape can be joined.
    virtual std::unique_ptr<TTavixMatrix1> AppendColumns(const TTavixMatrix1& M) const;
    // Inverse by Gauss-Jordan elimination with partial pivoting: the pivot of each
    // column is its largest cell (in magnitude) on or below the diagonal. A
    // non-square or singular matrix (a column whose candidates are all exactly
    // zero) raises "矩阵不合适，无法求逆阵".
    virtual std::unique_ptr<TTavixMatrix1> Inverse() const;
    // X with self * X = B, by the same elimination on [self | B]: a new
    // Rows x B.Cols matrix. B with another number of rows raises "所乘矩阵不合法!";
    // a non-square or singular matrix raises as Inverse does.
    virtual std::unique_ptr<TTavixMatrix1> Solve(const TTavixMatrix1& B) const;
    // V * self for a 1 x Rows vector V: a new 1 x Cols matrix.
    virtual std::unique_ptr<TTavixMatrix1> MultiplyRowVector(const TTavixMatrix1& V) const;
    virtual void ScaleColumn(int Col, long double x);
    // self * V for a Cols x 1 vector V: a new Rows x 1 matrix.
    virtual std::unique_ptr<TTavixMatrix1> MultiplyColumnVector(const TTavixMatrix1& V) const;
    virtual void ScaleRow(int Row, long double x);
    // self * M: a new Rows x M.Cols matrix.
    virtual std::unique_ptr<TTavixMatrix1> Multiply(const TTavixMatrix1& M) const;
    virtual void Scale(long double x);
    // A new Cols x Rows matrix.
    virtual std::unique_ptr<TTavixMatrix1> Transpose() const;

private:
    // Gauss-Jordan elimination with partial pivoting of the first n columns of
    // the working matrix w (n rows); its other columns follow the row operations.
    static void EliminateGaussJordan(TTavixMatrix1& w, int n);
    void CheckRow(int Row) const;
    void CheckCol(int Col) const;
    void ResizeStorage(int NRows, int NCols);

    TArrCells Cells_;
    int Cols_ = 0;
    int Rows_ = 0;
};

} // namespace tavix
