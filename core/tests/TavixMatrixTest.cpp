/*
 * Checks a matrix of long double cells, addressed from 1, by comparing whole shapes and cell
 * values with literal tables. Most tests build their input from nested rows, apply operations and
 * read the result back as nested rows, so a wrong count fails the comparison just as a wrong cell
 * does. Expected failures are turned into message strings, which shows which check fired and not
 * merely that one did. The later tests measure the inverse and the solver against reference cells
 * read from a data file, and a final subclass overrides cell reading to show that operations pass
 * through it.
 */
#include "tavix/core/TavixMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace tavix {
namespace {

using TRows = std::vector<std::vector<long double>>;

// The column count comes from the first row, so the table must hold at least one row. A longer
// later row would end in the column range error of SetCell; a shorter one leaves zeros in its
// missing cells.
std::unique_ptr<TTavixMatrix1> MakeMatrix(const TRows& rows) {
    auto m = std::make_unique<TTavixMatrix1>(static_cast<int>(rows.size()),
                                             static_cast<int>(rows.front().size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            m->SetCell(static_cast<int>(i + 1), static_cast<int>(j + 1), rows[i][j]);
        }
    }
    return m;
}

// Reads through GetCell and within Rows() and Cols(), not from the raw storage. After SetSize has
// enlarged the storage, the extra cells therefore do not show up here.
TRows CellsOf(const TTavixMatrix1& m) {
    TRows rows(static_cast<std::size_t>(m.Rows()));
    for (int i = 1; i <= m.Rows(); ++i) {
        for (int j = 1; j <= m.Cols(); ++j) {
            rows[static_cast<std::size_t>(i - 1)].push_back(m.GetCell(i, j));
        }
    }
    return rows;
}

// Runs the action and returns the message of the EMatrixException it raises
// ("" when it raises nothing).
std::string MatrixError(const std::function<void()>& action) {
    // Only EMatrixException becomes a string. Another exception type passes through and fails the
    // running test.
    try {
        action();
    } catch (const EMatrixException& e) {
        return e.what();
    }
    return {};
}

// These are std::string objects at namespace scope, so the case table further down can hold
// references to them for as long as it runs.
const std::string kRow(kMatrixRowOutOfRange);
const std::string kCol(kMatrixColOutOfRange);
const std::string kVector(kMatrixBadVector);
const std::string kJoin(kMatrixCannotJoin);
const std::string kNoInverse(kMatrixNoInverse);

TEST(TavixMatrix, CreatesZeroMatrixAndChecksCounts) {
    TTavixMatrix1 m(2, 3);
    EXPECT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.Cols(), 3);
    EXPECT_EQ(CellsOf(m), (TRows{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(MatrixError([] { TTavixMatrix1(0, 3); }), kRow);
    EXPECT_EQ(MatrixError([] { TTavixMatrix1(2, 0); }), kCol);
    // Both counts are bad here, and the row message wins.
    EXPECT_EQ(MatrixError([] { TTavixMatrix1(-1, -1); }), kRow);
    // The error is a core error like every other.
    EXPECT_THROW(TTavixMatrix1(0, 1), ETavixError);
}

TEST(TavixMatrix, CellAccessChecksRowBeforeColumn) {
    TTavixMatrix1 m(2, 3);
    EXPECT_EQ(MatrixError([&] { m.GetCell(0, 1); }), kRow);
    // Row 3 and column 4 both lie outside the 2 x 3 matrix, so the row message proves the order of
    // the two checks.
    EXPECT_EQ(MatrixError([&] { m.GetCell(3, 4); }), kRow);
    EXPECT_EQ(MatrixError([&] { m.GetCell(1, 4); }), kCol);
    EXPECT_EQ(MatrixError([&] { m.GetCell(1, 0); }), kCol);
    EXPECT_EQ(MatrixError([&] { m.SetCell(3, 1, 1); }), kRow);
    EXPECT_EQ(MatrixError([&] { m.SetCell(2, 4, 1); }), kCol);
    m.SetCell(2, 3, 1.25L);
    EXPECT_EQ(m.GetCell(2, 3), 1.25L);
}

TEST(TavixMatrix, CellsKeepExtendedPrecision) {
    TTavixMatrix1 m(1, 1);
    const long double third = 1.0L / 3.0L;
    m.SetCell(1, 1, third);
    EXPECT_EQ(m.GetCell(1, 1), third);
    // One third has no finite binary form, so passing it through double changes the value. This
    // holds only where long double is wider than double.
    EXPECT_NE(m.GetCell(1, 1), static_cast<long double>(static_cast<double>(third)));
}

TEST(TavixMatrix, ResizingKeepsOldCellsAndZeroesNewOnes) {
    auto m = MakeMatrix({{1, 2, 3}, {4, 5, 6}});
    m->SetColCount(5);
    EXPECT_EQ(m->Cols(), 5);
    EXPECT_EQ(CellsOf(*m), (TRows{{1, 2, 3, 0, 0}, {4, 5, 6, 0, 0}}));
    EXPECT_EQ(MatrixError([&] { m->SetColCount(0); }), kCol);
    // A refused resize must leave the old count in place.
    EXPECT_EQ(m->Cols(), 5);
    m->SetRowCount(1);
    EXPECT_EQ(CellsOf(*m), (TRows{{1, 2, 3, 0, 0}}));
    EXPECT_EQ(MatrixError([&] { m->SetRowCount(-2); }), kRow);
    EXPECT_EQ(m->Rows(), 1);
}

TEST(TavixMatrix, SetSizeResizesStorageOnly) {
    auto m = MakeMatrix({{1, 2}, {3, 4}});
    m->SetSize(3, 3);
    EXPECT_EQ(m->Rows(), 2);
    EXPECT_EQ(m->Cols(), 2);
    // The storage now has a cell (3, 3), but the counts are still 2 x 2 and it is they that refuse
    // the access.
    EXPECT_EQ(MatrixError([&] { m->GetCell(3, 3); }), kRow);
    EXPECT_EQ(m->Cells().size(), 3u);
    EXPECT_EQ(CellsOf(*m), (TRows{{1, 2}, {3, 4}}));
    EXPECT_EQ(MatrixError([&] { m->SetSize(0, 1); }), kRow);
    EXPECT_EQ(MatrixError([&] { m->SetSize(1, 0); }), kCol);
}

TEST(TavixMatrix, ShrunkStorageGivesRangeErrorNotStrayRead) {
    // Rows and Cols stay 2 while the storage is 1 x 1: cells (1, 2) and (2, 1) lie
    // inside the counts but outside the storage.
    auto m = MakeMatrix({{1, 2}, {3, 4}});
    m->SetSize(1, 1);
    EXPECT_EQ(m->GetCell(1, 1), 1.0L);
    EXPECT_EQ(MatrixError([&] { m->GetCell(2, 1); }), kRow);
    EXPECT_EQ(MatrixError([&] { m->GetCell(1, 2); }), kCol);
    EXPECT_EQ(MatrixError([&] { m->SetCell(2, 2, 9); }), kRow);
    // The column message shows that cell (1, 2) is reached before (2, 1), which would give the row
    // message: the source is read along its rows.
    EXPECT_EQ(MatrixError([&] { m->Transpose(); }), kCol);
}

TEST(TavixMatrix, RowAndColumnOperations) {
    auto m = MakeMatrix({{1, 10}, {2, 20}});
    // The arguments are source, target and factor: column 2 gains 2 times column 1, so 10 + 2 * 1
    // = 12 and 20 + 2 * 2 = 24.
    m->AddColumnMultiple(1, 2, 2);
    EXPECT_EQ(CellsOf(*m), (TRows{{1, 12}, {2, 24}}));

    m = MakeMatrix({{1, 2}, {3, 4}});
    // Row 2 gains -3 times row 1: 3 - 3 = 0 and 4 - 6 = -2, the usual elimination step.
    m->AddRowMultiple(1, 2, -3);
    EXPECT_EQ(CellsOf(*m), (TRows{{1, 2}, {0, -2}}));

    m = MakeMatrix({{1, 2, 3}, {4, 5, 6}});
    m->AddToColumn(2, 10);
    // Cell (1, 2) lies in both the column and the row, so it collects both amounts: 2 + 10 + 100 =
    // 112.
    m->AddToRow(1, 100);
    EXPECT_EQ(CellsOf(*m), (TRows{{101, 112, 103}, {4, 15, 6}}));
    m->FillColumn(3, -1);
    m->FillRow(2, 7);
    EXPECT_EQ(CellsOf(*m), (TRows{{101, 112, -1}, {7, 7, 7}}));
    m->SwapColumns(1, 3);
    m->SwapRows(1, 2);
    EXPECT_EQ(CellsOf(*m), (TRows{{7, 7, 7}, {-1, 112, 101}}));
    // Swapping a row with itself must change nothing.
    m->SwapRows(2, 2);
    m->ScaleColumn(2, 0.5);
    // Cell (1, 2) goes 7, 3.5, 7 through the two scalings. The factors are powers of two, so the
    // exact comparison is sound.
    m->ScaleRow(1, 2);
    EXPECT_EQ(CellsOf(*m), (TRows{{14, 7, 14}, {-1, 56, 101}}));
    m->Scale(0);
    EXPECT_EQ(CellsOf(*m), (TRows{{0, 0, 0}, {0, 0, 0}}));
}

TEST(TavixMatrix, VectorOperations) {
    auto m = MakeMatrix({{1, 2, 3}, {4, 5, 6}});
    const auto col = MakeMatrix({{10}, {20}});
    const auto row = MakeMatrix({{-1, -2, -3}});
    m->AddVectorToColumn(1, *col);
    // Cell (2, 1) receives both vectors: 4 + 20 - 1 = 23.
    m->AddVectorToRow(2, *row);
    EXPECT_EQ(CellsOf(*m), (TRows{{11, 2, 3}, {23, 3, 3}}));
    m->SetColumnVector(3, *col);
    // The order matters at cell (1, 3): the column vector puts 10 there and the row vector then
    // replaces it with -3.
    m->SetRowVector(1, *row);
    EXPECT_EQ(CellsOf(*m), (TRows{{-1, -2, -3}, {23, 3, 20}}));
    EXPECT_EQ(CellsOf(*m->GetColumn(2)), (TRows{{-2}, {3}}));
    EXPECT_EQ(CellsOf(*m->GetRow(2)), (TRows{{23, 3, 20}}));
}

TEST(TavixMatrix, ChecksComeBeforeAnyCellIsTouched) {
    auto m = MakeMatrix({{1, 2, 3}, {4, 5, 6}});
    const TRows before = CellsOf(*m);
    const auto goodCol = MakeMatrix({{1}, {1}});
    const auto goodRow = MakeMatrix({{1, 1, 1}});
    // A 1 x 2 shape fits neither a column (2 x 1) nor a row (1 x 3) of this matrix, so it is a bad
    // vector for both kinds of call.
    const auto wrong = MakeMatrix({{1, 1}});
    struct TCase {
        const char* name;
        std::function<void()> action;
        // Held by reference, so the string named in a case must outlive the table; a temporary
        // would dangle.
        const std::string& message;
    };
    const std::vector<TCase> cases = {
        // The index is tested before the vector's shape.
        {"AddVectorToColumn index first", [&] { m->AddVectorToColumn(0, *wrong); }, kCol},
        {"AddVectorToColumn shape", [&] { m->AddVectorToColumn(1, *goodRow); }, kVector},
        {"SetColumnVector shape", [&] { m->SetColumnVector(3, *wrong); }, kVector},
        {"AddVectorToRow index first", [&] { m->AddVectorToRow(3, *wrong); }, kRow},
        {"AddVectorToRow shape", [&] { m->AddVectorToRow(1, *goodCol); }, kVector},
        {"SetRowVector shape", [&] { m->SetRowVector(2, *wrong); }, kVector},
        {"AddToColumn", [&] { m->AddToColumn(4, 1); }, kCol},
        {"FillColumn", [&] { m->FillColumn(0, 1); }, kCol},
        {"ScaleColumn", [&] { m->ScaleColumn(4, 2); }, kCol},
        {"GetColumn", [&] { m->GetColumn(4); }, kCol},
        {"AddToRow", [&] { m->AddToRow(0, 1); }, kRow},
        {"FillRow", [&] { m->FillRow(3, 1); }, kRow},
        {"ScaleRow", [&] { m->ScaleRow(3, 2); }, kRow},
        {"GetRow", [&] { m->GetRow(0); }, kRow},
        {"AddColumnMultiple A", [&] { m->AddColumnMultiple(4, 1, 1); }, kCol},
        {"AddColumnMultiple B", [&] { m->AddColumnMultiple(1, 4, 1); }, kCol},
        {"SwapColumns", [&] { m->SwapColumns(1, 4); }, kCol},
        {"AddRowMultiple A", [&] { m->AddRowMultiple(3, 1, 1); }, kRow},
        {"AddRowMultiple B", [&] { m->AddRowMultiple(1, 3, 1); }, kRow},
        {"SwapRows", [&] { m->SwapRows(0, 1); }, kRow},
        {"AddMatrix", [&] { m->AddMatrix(*goodRow); }, kJoin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatrixError(c.action), c.message) << c.name;
        // All cases share one matrix, so the cells are compared after each call. A call that wrote
        // something before it failed is caught under its own name.
        EXPECT_EQ(CellsOf(*m), before) << c.name;
    }
}

TEST(TavixMatrix, AddMatrixAndAssign) {
    auto m = MakeMatrix({{1, 2}, {3, 4}});
    m->AddMatrix(*MakeMatrix({{10, 20}, {30, 40}}));
    EXPECT_EQ(CellsOf(*m), (TRows{{11, 22}, {33, 44}}));
    // The target takes over the shape of its source, here from 2 x 2 to 1 x 3.
    m->Assign(*MakeMatrix({{5, 6, 7}}));
    EXPECT_EQ(m->Rows(), 1);
    EXPECT_EQ(m->Cols(), 3);
    EXPECT_EQ(CellsOf(*m), (TRows{{5, 6, 7}}));
    // Source and target are the same object, so clearing the target before copying would lose the
    // cells.
    m->Assign(*m);
    EXPECT_EQ(CellsOf(*m), (TRows{{5, 6, 7}}));
}

TEST(TavixMatrix, AppendColumnsJoinsOnlyTheSameShape) {
    const auto a = MakeMatrix({{1, 2}, {3, 4}});
    EXPECT_EQ(CellsOf(*a->AppendColumns(*MakeMatrix({{5, 6}, {7, 8}}))),
              (TRows{{1, 2, 5, 6}, {3, 4, 7, 8}}));
    // The row counts agree, so the join would be possible in principle, yet a differing column
    // count is refused as well.
    EXPECT_EQ(MatrixError([&] { a->AppendColumns(*MakeMatrix({{1, 2, 3}, {4, 5, 6}})); }), kJoin);
}

TEST(TavixMatrix, Products) {
    const auto a = MakeMatrix({{1, 2}, {3, 4}, {5, 6}}); // 3 x 2
    // The vector stands on the left: 1 * 1 + 0 * 3 - 1 * 5 = -4 and 1 * 2 + 0 * 4 - 1 * 6 = -4.
    EXPECT_EQ(CellsOf(*a->MultiplyRowVector(*MakeMatrix({{1, 0, -1}}))), (TRows{{-4, -4}}));
    EXPECT_EQ(MatrixError([&] {
                  // Three cells are the right number, but they stand in a column; orientation
                  // counts, not just length.
                  a->MultiplyRowVector(*MakeMatrix({{1}, {2}, {3}}));
              }),
              std::string(kMatrixBadRowVector));
    EXPECT_EQ(CellsOf(*a->MultiplyColumnVector(*MakeMatrix({{1}, {-1}}))),
              (TRows{{-1}, {-1}, {-1}}));
    EXPECT_EQ(MatrixError([&] {
                  a->MultiplyColumnVector(*MakeMatrix({{1, -1}}));
              }),
              std::string(kMatrixBadColVector));

    const auto b = MakeMatrix({{1, 2, 3}, {4, 5, 6}});                     // 2 x 3
    const auto c = MakeMatrix({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}); // 3 x 4
    // The last column of c is all ones, so it yields the row sums 1 + 2 + 3 = 6 and 4 + 5 + 6 =
    // 15.
    EXPECT_EQ(CellsOf(*b->Multiply(*c)), (TRows{{1, 2, 3, 6}, {4, 5, 6, 15}}));
    EXPECT_EQ(MatrixError([&] { b->Multiply(*b); }), std::string(kMatrixBadFactorMatrix));

    const auto t = b->Transpose();
    EXPECT_EQ(CellsOf(*t), (TRows{{1, 4}, {2, 5}, {3, 6}}));
}

TEST(TavixMatrix, InverseByGaussJordan) {
    EXPECT_EQ(CellsOf(*MakeMatrix({{0, 1}, {1, 0}})->Inverse()), (TRows{{0, 1}, {1, 0}}));
    EXPECT_EQ(CellsOf(*MakeMatrix({{2, 0}, {0, 4}})->Inverse()), (TRows{{0.5, 0}, {0, 0.25}}));
    // The second row is twice the first, so elimination leaves an exact zero and no pivot. A
    // matrix that is not square gets the same message.
    EXPECT_EQ(MatrixError([] { MakeMatrix({{1, 2}, {2, 4}})->Inverse(); }), kNoInverse);
    EXPECT_EQ(MatrixError([] { MakeMatrix({{1, 2, 3}, {4, 5, 6}})->Inverse(); }), kNoInverse);
    EXPECT_EQ(MatrixError([] { TTavixMatrix1(3, 3).Inverse(); }), kNoInverse);

    // A zero in the first pivot place needs a row exchange; the product with the
    // matrix gives the identity to the last bits of the extended format.
    const auto a = MakeMatrix({{0, 2, 1}, {1, 1, 0}, {3, 0, 1}});
    const auto product = a->Multiply(*a->Inverse());
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            // Neighbouring doubles near 1 lie about 1e-16 apart, so with this tolerance a diagonal
            // cell must round to exactly 1.0, while the others may keep a residue of up to 1e-17.
            // The determinant is -5, and fifths are inexact in binary, which rules out a plain
            // equality test.
            EXPECT_NEAR(static_cast<double>(product->GetCell(i, j)), i == j ? 1.0 : 0.0, 1e-17);
        }
    }
}

// A coefficient matrix that is not square or is singular gives the no-inverse message, while a
// wrong row count on the right-hand side gives the factor message. In the last case the first
// right-hand side (2, 8) means 2y = 2 and 4x = 8, hence the first result column (2, 1).
TEST(TavixMatrix, SolveChecksItsOperands) {
    const auto b = MakeMatrix({{1}, {2}});
    EXPECT_EQ(MatrixError([&] { MakeMatrix({{1, 2, 3}, {4, 5, 6}})->Solve(*b); }), kNoInverse);
    EXPECT_EQ(MatrixError([&] { MakeMatrix({{1, 2}, {2, 4}})->Solve(*b); }), kNoInverse);
    EXPECT_EQ(MatrixError([] {
                  MakeMatrix({{1, 0}, {0, 1}})->Solve(*MakeMatrix({{1}, {2}, {3}}));
              }),
              std::string(kMatrixBadFactorMatrix));
    // Several right-hand sides at once; a zero first pivot needs a row exchange.
    EXPECT_EQ(CellsOf(*MakeMatrix({{0, 2}, {4, 0}})->Solve(*MakeMatrix({{2, 4}, {8, -4}}))),
              (TRows{{2, -1}, {1, 2}}));
}

// The reference cells of data/matrix/pivoting.csv (mpmath at 60 digits) for one
// case and kind ("inverse" or "solve"), as rows.
TRows ReadPivotingReference(const std::string& name, const std::string& kind) {
    std::ifstream in(std::string(TAVIX_TEST_DATA_DIR) + "/matrix/pivoting.csv");
    TRows rows;
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string caseName, caseKind, row, col, value;
        std::getline(fields, caseName, ',');
        std::getline(fields, caseKind, ',');
        std::getline(fields, row, ',');
        std::getline(fields, col, ',');
        std::getline(fields, value, ',');
        // Filtering comes before the number parsing, so lines of other cases need not have numeric
        // fields.
        if (caseName != name || caseKind != kind) {
            continue;
        }
        const auto i = static_cast<std::size_t>(std::stoi(row));
        const auto j = static_cast<std::size_t>(std::stoi(col));
        // Row and column numbers count from 1. The table grows to the largest index met, so the
        // lines may come in any order.
        rows.resize(std::max(rows.size(), i));
        rows[i - 1].resize(std::max(rows[i - 1].size(), j));
        // Parsing as long double matters: rounding through double would bring in errors near
        // 1e-16, far above the 1e-18 tolerance used below.
        rows[i - 1][j - 1] = std::strtold(value.c_str(), nullptr);
    }
    // A file that cannot be opened simply yields no lines, so this check is what reports it.
    EXPECT_FALSE(rows.empty()) << name << " " << kind;
    return rows;
}

// The largest relative difference of the cells (the shapes must agree).
long double LargestRelativeError(const TRows& value, const TRows& reference) {
    EXPECT_EQ(value.size(), reference.size());
    long double worst = 0.0L;
    // The size checks do not stop the test, so the loops run only over the part both tables share.
    for (std::size_t i = 0; i < std::min(value.size(), reference.size()); ++i) {
        EXPECT_EQ(value[i].size(), reference[i].size()) << "row " << i + 1;
        for (std::size_t j = 0; j < std::min(value[i].size(), reference[i].size()); ++j) {
            // The reference cell is the divisor and must not be zero.
            worst = std::max(worst,
                             std::fabs(value[i][j] - reference[i][j]) / std::fabs(reference[i][j]));
        }
    }
    return worst;
}

TEST(TavixMatrix, InverseAndSolvePivotOnTheLargestEntry) {
    // With the first non-zero cell as pivot, 1 - 1e25 rounds to -1e25 and the
    // inverse comes out as [[0, 1], [1, -1e-25]]: cell (1, 1) wholly wrong.
    const auto a = MakeMatrix({{1e-25, 1}, {1, 1}});
    const auto b = MakeMatrix({{1}, {2}});
    // With the second row as pivot row the multiplier is only 1e-25, and 1 - 1e-25 rounds
    // harmlessly to 1. The inverse is then close to [[-1, 1], [1, -1e-25]].
    EXPECT_LT(LargestRelativeError(CellsOf(*a->Inverse()),
                                   ReadPivotingReference("tiny-pivot", "inverse")),
              1e-18L);
    EXPECT_LT(
        LargestRelativeError(CellsOf(*a->Solve(*b)), ReadPivotingReference("tiny-pivot", "solve")),
        1e-18L);
}

TEST(TavixMatrix, HilbertInverseAndSolveAgreeWithMpmath) {
    // The 10 x 10 Hilbert matrix scaled to integer cells (exact in binary);
    // condition number 1.6e13, so extended precision (eps 5.4e-20) may leave up
    // to about 1e-6. Measured: 3.1e-8 in the inverse.
    constexpr int n = 10;
    constexpr long double scale = 232792560.0L; // lcm(1, ..., 19)
    TTavixMatrix1 h(n, n);
    auto ones = std::make_unique<TTavixMatrix1>(n, 1);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // The divisor runs from 1 at (1, 1) to 19 at (10, 10), which is why the scale has to
            // be a multiple of 1 to 19.
            h.SetCell(i, j, scale / (i + j - 1));
        }
        ones->SetCell(i, 1, 1.0L);
    }
    // The limit is about three times the measured error and tighter than the bound from the
    // condition number, so a moderate loss of accuracy already fails.
    EXPECT_LT(
        LargestRelativeError(CellsOf(*h.Inverse()), ReadPivotingReference("hilbert10", "inverse")),
        1e-7L);
    EXPECT_LT(
        LargestRelativeError(CellsOf(*h.Solve(*ones)), ReadPivotingReference("hilbert10", "solve")),
        1e-7L);
}

TEST(TavixMatrix, FindNonZeroDiagonal) {
    const auto m = MakeMatrix({{0, 1, 1}, {1, 0, 1}, {1, 1, 5}});
    EXPECT_EQ(m->FindNonZeroDiagonal(1), 3);
    // A start beyond the last diagonal cell is no error. The result 0 can mean "none found"
    // because indices start at 1.
    EXPECT_EQ(m->FindNonZeroDiagonal(4), 0);
    EXPECT_EQ(MakeMatrix({{0, 1}, {1, 0}})->FindNonZeroDiagonal(1), 0);
}

// A descendant whose cell access fails on one cell: every operation goes through
// the virtual access, and the scaling operations report their own message.
class TFailingCell : public TTavixMatrix1 {
public:
    using TTavixMatrix1::TTavixMatrix1;
    long double GetCell(int Row, int Col) const override {
        if (Row == 2 && Col == 2) {
            throw EMatrixException("cell (2, 2) is unreadable");
        }
        // The qualified name calls the base version; an unqualified call would recurse into this
        // override.
        return TTavixMatrix1::GetCell(Row, Col);
    }
};

TEST(TavixMatrix, OperationsUseTheVirtualCellAccess) {
    TFailingCell m(2, 2);
    const std::string badFactor(kMatrixBadFactorValue);
    // Scaling replaces the message of the failed read with its own, whereas Transpose and AddToRow
    // let the original through.
    EXPECT_EQ(MatrixError([&] { m.Scale(2); }), badFactor);
    EXPECT_EQ(MatrixError([&] { m.ScaleRow(2, 2); }), badFactor);
    EXPECT_EQ(MatrixError([&] { m.ScaleColumn(2, 2); }), badFactor);
    EXPECT_EQ(MatrixError([&] { m.Transpose(); }), "cell (2, 2) is unreadable");
    EXPECT_EQ(MatrixError([&] { m.AddToRow(2, 1); }), "cell (2, 2) is unreadable");
    // Row 1 does not include the failing cell, so scaling it succeeds: only the cells of the named
    // row are read.
    EXPECT_EQ(MatrixError([&] { m.ScaleRow(1, 2); }), "");
}

} // namespace
} // namespace tavix
