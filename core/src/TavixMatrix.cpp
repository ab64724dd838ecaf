#include "tavix/core/TavixMatrix.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace tavix {

namespace {

[[noreturn]] void Raise(std::string_view message) {
    throw EMatrixException(std::string(message));
}

} // namespace

TTavixMatrix1::TTavixMatrix1(int Rows, int Cols) : Cols_(Cols), Rows_(Rows) {
    // The constructor runs this class's SetSize, which checks both counts.
    TTavixMatrix1::SetSize(Rows, Cols);
}

void TTavixMatrix1::CheckRow(int Row) const {
    if (Row < 1 || Row > Rows_) {
        Raise(kMatrixRowOutOfRange);
    }
}

void TTavixMatrix1::CheckCol(int Col) const {
    if (Col < 1 || Col > Cols_) {
        Raise(kMatrixColOutOfRange);
    }
}

void TTavixMatrix1::ResizeStorage(int NRows, int NCols) {
    Cells_.resize(static_cast<std::size_t>(NRows));
    for (auto& row : Cells_) {
        row.resize(static_cast<std::size_t>(NCols), 0.0L);
    }
}

int TTavixMatrix1::FindNonZeroDiagonal(int k) const {
    for (int i = k; i <= Rows_; ++i) {
        if (GetCell(i, i) != 0.0L) {
            return i;
        }
    }
    return 0;
}

long double TTavixMatrix1::GetCell(int Row, int Col) const {
    CheckRow(Row);
    CheckCol(Col);
    // After SetSize the storage may be smaller than Rows x Cols; such a cell is
    // out of range rather than a read past the storage.
    const auto r = static_cast<std::size_t>(Row - 1);
    const auto c = static_cast<std::size_t>(Col - 1);
    if (r >= Cells_.size()) {
        Raise(kMatrixRowOutOfRange);
    }
    if (c >= Cells_[r].size()) {
        Raise(kMatrixColOutOfRange);
    }
    return Cells_[r][c];
}

void TTavixMatrix1::DoNothing() {}

void TTavixMatrix1::SetCell(int Row, int Col, long double Value) {
    CheckRow(Row);
    CheckCol(Col);
    const auto r = static_cast<std::size_t>(Row - 1);
    const auto c = static_cast<std::size_t>(Col - 1);
    if (r >= Cells_.size()) {
        Raise(kMatrixRowOutOfRange);
    }
    if (c >= Cells_[r].size()) {
        Raise(kMatrixColOutOfRange);
    }
    Cells_[r][c] = Value;
}

void TTavixMatrix1::SetColCount(int N) {
    if (N <= 0) {
        Raise(kMatrixColOutOfRange);
    }
    Cols_ = N;
    ResizeStorage(Rows_, N);
}

void TTavixMatrix1::SetRowCount(int N) {
    if (N <= 0) {
        Raise(kMatrixRowOutOfRange);
    }
    Rows_ = N;
    ResizeStorage(N, Cols_);
}

void TTavixMatrix1::SetSize(int NRows, int NCols) {
    if (NRows <= 0) {
        Raise(kMatrixRowOutOfRange);
    }
    if (NCols <= 0) {
        Raise(kMatrixColOutOfRange);
    }
    ResizeStorage(NRows, NCols);
}

void TTavixMatrix1::AddToColumn(int Col, long double x) {
    CheckCol(Col);
    for (int i = 1; i <= Rows_; ++i) {
        SetCell(i, Col, GetCell(i, Col) + x);
    }
}

void TTavixMatrix1::AddVectorToColumn(int Col, const TTavixMatrix1& V) {
    CheckCol(Col);
    if (V.Rows() != Rows_ || V.Cols() != 1) {
        Raise(kMatrixBadVector);
    }
    for (int i = 1; i <= Rows_; ++i) {
        SetCell(i, Col, GetCell(i, Col) + V.GetCell(i, 1));
    }
}

void TTavixMatrix1::AddColumnMultiple(int A, int B, long double x) {
    CheckCol(A);
    CheckCol(B);
    for (int i = 1; i <= Rows_; ++i) {
        SetCell(i, B, GetCell(i, B) + x * GetCell(i, A));
    }
}

void TTavixMatrix1::AddToRow(int Row, long double x) {
    CheckRow(Row);
    for (int j = 1; j <= Cols_; ++j) {
        SetCell(Row, j, GetCell(Row, j) + x);
    }
}

void TTavixMatrix1::AddRowMultiple(int A, int B, long double x) {
    CheckRow(A);
    CheckRow(B);
    for (int j = 1; j <= Cols_; ++j) {
        SetCell(B, j, GetCell(B, j) + x * GetCell(A, j));
    }
}

void TTavixMatrix1::AddVectorToRow(int Row, const TTavixMatrix1& V) {
    CheckRow(Row);
    if (V.Cols() != Cols_ || V.Rows() != 1) {
        Raise(kMatrixBadVector);
    }
    for (int j = 1; j <= Cols_; ++j) {
        SetCell(Row, j, GetCell(Row, j) + V.GetCell(1, j));
    }
}

void TTavixMatrix1::AddMatrix(const TTavixMatrix1& M) {
    if (M.Rows() != Rows_ || M.Cols() != Cols_) {
        Raise(kMatrixCannotJoin);
    }
    for (int i = 1; i <= Rows_; ++i) {
        for (int j = 1; j <= Cols_; ++j) {
            SetCell(i, j, GetCell(i, j) + M.GetCell(i, j));
        }
    }
}

void TTavixMatrix1::Assign(const TTavixMatrix1& M) {
    if (&M == this) {
        return;
    }
    SetRowCount(M.Rows());
    SetColCount(M.Cols());
    for (int i = 1; i <= Rows_; ++i) {
        for (int j = 1; j <= Cols_; ++j) {
            SetCell(i, j, M.GetCell(i, j));
        }
    }
}

void TTavixMatrix1::FillColumn(int Col, long double x) {
    CheckCol(Col);
    for (int i = 1; i <= Rows_; ++i) {
        SetCell(i, Col, x);
    }
}

void TTavixMatrix1::SetColumnVector(int Col, const TTavixMatrix1& V) {
    CheckCol(Col);
    if (V.Rows() != Rows_ || V.Cols() != 1) {
        Raise(kMatrixBadVector);
    }
    for (int i = 1; i <= Rows_; ++i) {
        SetCell(i, Col, V.GetCell(i, 1));
    }
}

void TTavixMatrix1::FillRow(int Row, long double x) {
    CheckRow(Row);
    for (int j = 1; j <= Cols_; ++j) {
        SetCell(Row, j, x);
    }
}

void TTavixMatrix1::SetRowVector(int Row, const TTavixMatrix1& V) {
    CheckRow(Row);
    if (V.Cols() != Cols_ || V.Rows() != 1) {
        Raise(kMatrixBadVector);
    }
    for (int j = 1; j <= Cols_; ++j) {
        SetCell(Row, j, V.GetCell(1, j));
    }
}

void TTavixMatrix1::SwapColumns(int A, int B) {
    CheckCol(A);
    CheckCol(B);
    for (int i = 1; i <= Rows_; ++i) {
        const long double a = GetCell(i, A);
        const long double b = GetCell(i, B);
        SetCell(i, A, b);
        SetCell(i, B, a);
    }
}

void TTavixMatrix1::SwapRows(int A, int B) {
    CheckRow(A);
    CheckRow(B);
    for (int j = 1; j <= Cols_; ++j) {
        const long double a = GetCell(A, j);
        const long double b = GetCell(B, j);
        SetCell(A, j, b);
        SetCell(B, j, a);
    }
}

std::unique_ptr<TTavixMatrix1> TTavixMatrix1::GetColumn(int Col) const {
    CheckCol(Col);
    auto result = std::make_unique<TTavixMatrix1>(Rows_, 1);
    for (int i = 1; i <= Rows_; ++i) {
        result->SetCell(i, 1, GetCell(i, Col));
    }
    return result;
}

std::unique_ptr<TTavixMatrix1> TTavixMatrix1::GetRow(int Row) const {
    CheckRow(Row);
    auto result = std::make_unique<TTavixMatrix1>(1, Cols_);
    for (int j = 1; j <= Cols_; ++j) {
        result->SetCell(1, j, GetCell(Row, j));
    }
    return result;
}

std::unique_ptr<TTavixMatrix1> TTavixMatrix1::AppendColumns(const TTavixMatrix1& M) const {
    if (M.Rows() != Rows_ || M.Cols() != Cols_) {
        Raise(kMatrixCannotJoin);
    }
    auto result = std::make_unique<TTavixMatrix1>(Rows_, Cols_ + M.Cols());
    for (int i = 1; i <= Rows_; ++i) {
        for (int j = 1; j <= Cols_; ++j) {
            result->SetCell(i, j, GetCell(i, j));
        }
        for (int j = 1; j <= M.Cols(); ++j) {
            result->SetCell(i, Cols_ + j, M.GetCell(i, j));
        }
    }
    return result;
}

void TTavixMatrix1::EliminateGaussJordan(TTavixMatrix1& w, int n) {
    for (int j = 1; j <= n; ++j) {
        // Partial pivoting: the row from j down whose cell in column j is largest
        // in magnitude. Taking the first non-zero cell instead loses every digit
        // when it is tiny ([[1e-25, 1], [1, 1]] gave an inverse of [[0, 1], [1, 0]]).
        int p = 0;
        long double largest = 0.0L;
        for (int i = j; i <= n; ++i) {
            const long double size = std::fabs(w.GetCell(i, j));
            if (size > largest) {
                largest = size;
                p = i;
            }
        }
        if (p == 0) {
            Raise(kMatrixNoInverse);
        }
        if (p != j) {
            w.SwapRows(p, j);
        }
        w.ScaleRow(j, 1.0L / w.GetCell(j, j));
        for (int k = 1; k <= n; ++k) {
            if (k != j) {
                w.AddRowMultiple(j, k, -w.GetCell(k, j) / w.GetCell(j, j));
            }
        }
    }
}

std::unique_ptr<TTavixMatrix1> TTavixMatrix1::Inverse() const {
    if (Rows_ != Cols_) {
        Raise(kMatrixNoInverse);
    }
    const int n = Rows_;
    auto result = std::make_unique<TTavixMatrix1>(n, n);
    for (int i = 1; i <= n; ++i) {
        result->SetCell(i, i, 1.0L);
    }
    // W = [self | I]; the elimination turns the left half into I and the right
    // half into the inverse.
    const auto w = AppendColumns(*result);
    EliminateGaussJordan(*w, n);
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= n; ++k) {
            result->SetCell(i, k, w->GetCell(i, k + n));
        }
    }
    return result;
}

std::unique_ptr<TTavixMatrix1> TTavixMatrix1::Solve(const TTavixMatrix1& B) const {
    if (Rows_ != Cols_) {
        Raise(kMatrixNoInverse);
    }
    if (B.Rows() != Rows_) {
        Raise(kMatrixBadFactorMatrix);
    }
    const int n = Rows_;
    const int m = B.Cols();
    // W = [self | B], reduced as in Inverse.
    TTavixMatrix1 w(n, n + m);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            w.SetCell(i, j, GetCell(i, j));
        }
        for (int j = 1; j <= m; ++j) {
            w.SetCell(i, n + j, B.GetCell(i, j));
        }
    }
    EliminateGaussJordan(w, n);
    auto result = std::make_unique<TTavixMatrix1>(n, m);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            result->SetCell(i, j, w.GetCell(i, n + j));
        }
    }
    return result;
}

std::unique_ptr<TTavixMatrix1> TTavixMatrix1::MultiplyRowVector(const TTavixMatrix1& V) const {
    if (V.Rows() != 1 || V.Cols() != Rows_) {
        Raise(kMatrixBadRowVector);
    }
    auto result = std::make_unique<TTavixMatrix1>(1, Cols_);
    for (int j = 1; j <= Cols_; ++j) {
        long double sum = 0.0L;
        for (int i = 1; i <= Rows_; ++i) {
            sum += GetCell(i, j) * V.GetCell(1, i);
        }
        result->SetCell(1, j, sum);
    }
    return result;
}

void TTavixMatrix1::ScaleColumn(int Col, long double x) {
    CheckCol(Col);
    try {
        for (int i = 1; i <= Rows_; ++i) {
            SetCell(i, Col, x * GetCell(i, Col));
        }
    } catch (const std::exception&) {
        Raise(kMatrixBadFactorValue);
    }
}

std::unique_ptr<TTavixMatrix1> TTavixMatrix1::MultiplyColumnVector(const TTavixMatrix1& V) const {
    if (V.Cols() != 1 || V.Rows() != Cols_) {
        Raise(kMatrixBadColVector);
    }
    auto result = std::make_unique<TTavixMatrix1>(Rows_, 1);
    for (int i = 1; i <= Rows_; ++i) {
        long double sum = 0.0L;
        for (int j = 1; j <= Cols_; ++j) {
            sum += GetCell(i, j) * V.GetCell(j, 1);
        }
        result->SetCell(i, 1, sum);
    }
    return result;
}

void TTavixMatrix1::ScaleRow(int Row, long double x) {
    CheckRow(Row);
    try {
        for (int j = 1; j <= Cols_; ++j) {
            SetCell(Row, j, x * GetCell(Row, j));
        }
    } catch (const std::exception&) {
        Raise(kMatrixBadFactorValue);
    }
}

std::unique_ptr<TTavixMatrix1> TTavixMatrix1::Multiply(const TTavixMatrix1& M) const {
    if (Cols_ != M.Rows()) {
        Raise(kMatrixBadFactorMatrix);
    }
    auto result = std::make_unique<TTavixMatrix1>(Rows_, M.Cols());
    for (int i = 1; i <= Rows_; ++i) {
        for (int j = 1; j <= M.Cols(); ++j) {
            long double sum = 0.0L;
            for (int k = 1; k <= Cols_; ++k) {
                sum += GetCell(i, k) * M.GetCell(k, j);
            }
            result->SetCell(i, j, sum);
        }
    }
    return result;
}

void TTavixMatrix1::Scale(long double x) {
    try {
        for (int i = 1; i <= Rows_; ++i) {
            for (int j = 1; j <= Cols_; ++j) {
                SetCell(i, j, x * GetCell(i, j));
            }
        }
    } catch (const std::exception&) {
        Raise(kMatrixBadFactorValue);
    }
}

std::unique_ptr<TTavixMatrix1> TTavixMatrix1::Transpose() const {
    auto result = std::make_unique<TTavixMatrix1>(Cols_, Rows_);
    for (int i = 1; i <= Rows_; ++i) {
        for (int j = 1; j <= Cols_; ++j) {
            result->SetCell(j, i, GetCell(i, j));
        }
    }
    return result;
}

} // namespace tavix
